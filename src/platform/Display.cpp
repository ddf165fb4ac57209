#include "platform/Display.h"

#ifdef ANALYSIS_HAVE_XCB
#include <xcb/xcb.h>

std::optional<bool> XServerReachable(const QByteArray &display)
{
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    // xcb_connect always returns a connection, one in error when it failed.
    const bool reached = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reached;
}
#else
std::optional<bool> XServerReachable(const QByteArray &)
{
    return std::nullopt;
}
#endif
