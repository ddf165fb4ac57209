#include "platform/Application.h"
#include "platform/Memory.h"
#include "shell/About.h"
#include "shell/Icon.h"
#include "shell/Mdi.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    const bool platformChosen = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    if (!platformChosen && !qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "analysis: no display found (DISPLAY is not set); start it from a desktop session.\n");
        return 1;
    }
    KeepFreedMemory();
    TQtApplication app(argc, argv);
    Application.Initialize();
    Application.SetTitle(QStringLiteral("analysis"));
    Application.SetHelpFile(QStringLiteral("analysis.hlp"));
    Application.SetIcon(ProgramIconSet());
    Application.CreateForm(frm_mdi);
    Application.CreateForm(AboutBox);
    return Application.Run();
}
