#include "platform/Application.h"
#include "platform/Memory.h"
#include "platform/StartupProbe.h"
#include "shell/About.h"
#include "shell/Icon.h"
#include "shell/Mdi.h"

#include <QByteArray>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

bool Connects(int family, const sockaddr *address, socklen_t length)
{
    const int fd = ::socket(family, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool ok = ::connect(fd, address, length) == 0;
    ::close(fd);
    return ok;
}

// Whether the X server that DISPLAY names ([host]:number[.screen]) takes connections,
// so that a missing server gets one clear line instead of Qt's abort.
bool XServerReachable(const QByteArray &display)
{
    const qsizetype colon = display.lastIndexOf(':');
    if (colon < 0)
        return false;
    const QByteArray host = display.left(colon);
    QByteArray number = display.mid(colon + 1);
    if (const qsizetype dot = number.indexOf('.'); dot >= 0)
        number.truncate(dot);
    bool ok = false;
    const int n = number.toInt(&ok);
    if (!ok)
        return true; // a form we do not know: let Qt judge
    if (host.isEmpty() || host == "unix" || host.startsWith('/')) {
        const QByteArray path = host.startsWith('/') ? display : "/tmp/.X11-unix/X" + QByteArray::number(n);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
        if (Connects(AF_UNIX, reinterpret_cast<sockaddr *>(&address), sizeof(address)))
            return true;
        // The abstract socket of the same name.
        sockaddr_un abstract{};
        abstract.sun_family = AF_UNIX;
        std::strncpy(abstract.sun_path + 1, path.constData(), sizeof(abstract.sun_path) - 2);
        const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
        if (Connects(AF_UNIX, reinterpret_cast<sockaddr *>(&abstract), length))
            return true;
        if (host.isEmpty() || host.startsWith('/'))
            return false;
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const QByteArray port = QByteArray::number(6000 + n);
    if (::getaddrinfo(host == "unix" ? "localhost" : host.constData(), port.constData(), &hints, &found) != 0)
        return false;
    bool reached = false;
    for (addrinfo *a = found; a && !reached; a = a->ai_next)
        reached = Connects(a->ai_family, a->ai_addr, a->ai_addrlen);
    ::freeaddrinfo(found);
    return reached;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool platformChosen = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    const bool wayland = qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    if (!platformChosen && !wayland) {
        const QByteArray display = qgetenv("DISPLAY");
        if (display.isEmpty()) {
            std::fprintf(stderr, "analysis: no display found (DISPLAY is not set); start it from a desktop session.\n");
            return 1;
        }
        if (!XServerReachable(display)) {
            std::fprintf(stderr, "analysis: cannot open the display \"%s\"; is the X server running?\n", display.constData());
            return 1;
        }
    }
    KeepFreedMemory();
    TQtApplication app(argc, argv);
    InstallStartupProbe();
    Application.Initialize();
    Application.SetTitle(QStringLiteral("analysis"));
    Application.SetHelpFile(QStringLiteral("analysis.hlp"));
    Application.SetIcon(ProgramIconSet());
    Application.CreateForm(frm_mdi);
    Application.CreateFormLater(AboutBox);
    return Application.Run();
}
