#include "platform/Application.h"
#include "platform/Display.h"
#include "base/Memory.h"
#include "shell/StartupProbe.h"
#include "data/data_folder.h"
#include "data/results_file.h"
#include "shell/About.h"
#include "shell/CommandLine.h"
#include "shell/Icon.h"
#include "shell/Mdi.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <optional>

int main(int argc, char *argv[])
{
    // The command line first: --help and --version need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const TCommandLine line = ParseCommandLine(arguments);
    if (line.Action != TCommandLine::Run) {
        std::fputs(qPrintable(line.Output), line.Action == TCommandLine::Refuse ? stderr : stdout);
        return line.Action == TCommandLine::Refuse ? 2 : 0;
    }
    const bool platformChosen = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    const bool wayland = qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    if (!platformChosen && !wayland) {
        const QByteArray display = qgetenv("DISPLAY");
        if (display.isEmpty()) {
            std::fprintf(stderr, "analysis: no display found (DISPLAY is not set); start it from a desktop session.\n");
            return 1;
        }
        // A server that is not there gets one clear line instead of Qt's abort. A build
        // without libxcb cannot ask: Qt then tries the display and prints its own message.
        const std::optional<bool> reachable = XServerReachable(display);
        if (reachable && !*reachable) {
            std::fprintf(stderr, "analysis: cannot open the display \"%s\"; is the X server running?\n", display.constData());
            return 1;
        }
    }
    KeepFreedMemory();
    PrepareDisplayConnection();
    QCoreApplication::setApplicationName(QStringLiteral("analysis"));
    TQtApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.analysis.Analysis"));
    SetDataFolder(ChooseDataFolder(ExeDirectory(), line.DataDir, line.ResultsFile));
    InstallStartupProbe();
    Application.Initialize();
    Application.SetTitle(QStringLiteral("analysis"));
    Application.SetHelpFile(QStringLiteral("analysis.hlp"));
    Application.SetIcon(ProgramIconSet());
    Application.CreateForm(frm_mdi);
    Application.CreateFormLater(AboutBox);
    return Application.Run();
}
