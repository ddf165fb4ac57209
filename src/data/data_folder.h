#pragma once

#include <QSettings>
#include <QString>
#include <memory>

// The one folder that holds every file the program keeps: the results and the guesses,
// their backups and recovery records, the temporaries of a save, and the settings in
// portable mode. It is decided once, at the start:
// - `--data-dir DIR` on the command line: DIR, for that run;
// - a results file named on the command line: the folder that file is in (its guesses,
//   backup and recovery files beside it), and that file as the results file;
// - otherwise, portable mode when the executable's folder holds LOTNUM.INI, GUESSES.INI or
//   a file named "portable": that folder, as a program run from its build has always used;
// - otherwise the desktop's folder for an application's data (on Linux
//   ~/.local/share/<program name>/), made at the first save.
// Nothing is ever moved or copied between folders.
struct TDataFolder {
    QString Directory;     // absolute, ending in '/'
    QString ResultsFile;   // absolute: the results file, LOTNUM.INI in Directory unless named
    bool Portable = false; // beside the executable
};

// The choice for an executable's folder and the command line's options (empty: not given).
TDataFolder ChooseDataFolder(const QString &exeDirectory, const QString &dataDirOption, const QString &resultsFile);

// The folder in use: the one set, else the choice made from the executable's folder alone.
const TDataFolder &DataFolder();
void SetDataFolder(const TDataFolder &folder);
// Back to the choice from the executable's folder (made again at the next use).
void ResetDataFolder();

// A file of the folder in use; the results file as chosen.
QString DataPath(const QString &name);
QString ResultsFilePath();
// The results file's own name, as questions and messages name it ("LOTNUM.INI").
QString ResultsFileShownName();

// Makes the folder in use where it does not exist yet; false where that fails.
bool EnsureDataFolder();

// The one store of the program's settings (never its data): in portable mode beside the data
// ("analysis.conf" in the data folder), otherwise in the desktop's configuration folder (on
// Linux ~/.config/analysis/analysis.conf). Tests isolate it with QStandardPaths' test mode.
std::unique_ptr<QSettings> OpenSettings();
