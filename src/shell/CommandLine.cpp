#include "shell/CommandLine.h"

#include <QCommandLineParser>

TCommandLine ParseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Analyses the results of a number lottery and checks your guesses."));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help and ends."));
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the program's version and ends."));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Reads and writes the results, the guesses and their backups in DIR for this run."),
                                     QStringLiteral("DIR"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(dataDir);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A results file to open (its guesses beside it)."),
                                 QStringLiteral("[file]"));

    TCommandLine line;
    const auto refuse = [&](const QString &why) {
        line.Action = TCommandLine::Refuse;
        QString text = why;
        if (!text.endsWith(QLatin1Char('.')))
            text += QLatin1Char('.');
        line.Output = QStringLiteral("analysis: %1 Try analysis --help.\n").arg(text);
        return line;
    };
    if (!parser.parse(arguments))
        return refuse(parser.errorText());
    if (parser.isSet(help)) {
        line.Action = TCommandLine::ShowHelp;
        // The program's own name, however it was started (the parser takes argv[0]).
        line.Output = parser.helpText();
        const qsizetype options = line.Output.indexOf(QStringLiteral(" [options]"));
        if (line.Output.startsWith(QStringLiteral("Usage: ")) && options > 0)
            line.Output.replace(7, options - 7, QStringLiteral("analysis"));
        return line;
    }
    if (parser.isSet(version)) {
        line.Action = TCommandLine::ShowVersion;
        line.Output = QStringLiteral("analysis %1.%2\n").arg(ProgramVersionMajor).arg(ProgramVersionMinor);
        return line;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return refuse(QStringLiteral("one results file at most, not %1").arg(files.size()));
    if (parser.isSet(dataDir)) {
        line.DataDir = parser.value(dataDir);
        if (line.DataDir.isEmpty())
            return refuse(QStringLiteral("--data-dir needs a folder"));
    }
    if (!files.isEmpty()) {
        if (!line.DataDir.isEmpty())
            return refuse(QStringLiteral("a results file and --data-dir cannot be given together"));
        line.ResultsFile = files.front();
    }
    return line;
}
