#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for: `--help`, `--version`, `--data-dir DIR` and a results
// file to open.
struct TCommandLine {
    enum TAction { Run, ShowHelp, ShowVersion, Refuse } Action = Run;
    QString DataDir;
    QString ResultsFile;
    QString Output;  // what to print: the help, the version, or the one line of a refusal
};

// The program's version, as the About box shows it.
constexpr int ProgramVersionMajor = 4;
constexpr int ProgramVersionMinor = 0;

// Reads the arguments (the program's name first). A bad argument is refused with one line
// ("analysis: ..."); the program then ends with exit code 2.
TCommandLine ParseCommandLine(const QStringList &arguments);
