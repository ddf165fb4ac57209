#pragma once

#include <QByteArray>
#include <optional>

// Whether the X server that a display name ([host]:number[.screen], as DISPLAY holds it)
// takes a connection, asked by connecting through libxcb. A name libxcb cannot read is no
// display. Without libxcb in the build there is no answer (nullopt): the caller leaves the
// display to Qt, which prints its own message when it cannot connect.
std::optional<bool> XServerReachable(const QByteArray &display);
