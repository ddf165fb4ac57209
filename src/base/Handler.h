#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <utility>

// Every event handler of the program runs inside RunHandler: an exception it raises
// is given to the application's default handler (a message box with its text) and
// abandons the rest of that handler. Nothing ever propagates into Qt.
template <class F>
void RunHandler(F &&handler) noexcept;

// Reports the exception being handled through the default handler; for catch blocks.
void ReportCurrentException() noexcept;

// The default handler's reaction to an exception; the application installs one that
// shows the message in a box. Without one, the message goes to the debug output.
using ExceptionReporter = std::function<void(const QString &message)>;
void SetExceptionReporter(ExceptionReporter reporter);
void ReportException(const std::exception &e);

template <class F>
void RunHandler(F &&handler) noexcept
{
    try {
        handler();
    } catch (...) {
        ReportCurrentException();
    }
}

// Wraps a callable for connecting to a signal: the call runs inside RunHandler.
template <class F>
auto Guarded(F f)
{
    return [f = std::move(f)](auto &&...args) mutable {
        RunHandler([&] { f(std::forward<decltype(args)>(args)...); });
    };
}
