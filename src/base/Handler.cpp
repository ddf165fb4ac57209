/*
 * Turns an exception into a message for the installed reporter, or for the debug output without
 * one. ReportCurrentException rethrows what is being handled to learn its type, then passes it to
 * ReportException.
 */
#include "base/Handler.h"

#include "base/Exception.h"

#include <QDebug>
#include <new>

namespace {
ExceptionReporter &Reporter()
{
    static ExceptionReporter reporter;
    return reporter;
}
} // namespace

void SetExceptionReporter(ExceptionReporter reporter)
{
    Reporter() = std::move(reporter);
}

void ReportException(const std::exception &e)
{
    const auto *own = dynamic_cast<const Exception *>(&e);
    QString message;
    if (own)
        message = own->Message();
    else if (dynamic_cast<const std::bad_alloc *>(&e))
        message = QStringLiteral("Out of memory");
    else
        message = QString::fromLocal8Bit(e.what());
    if (Reporter())
        Reporter()(message);
    else
        qWarning().noquote() << message;
}

void ReportCurrentException() noexcept
{
    try {
        try {
            // Needs an exception in handling: outside a catch block this would end the program.
            throw;
        } catch (const std::exception &e) {
            ReportException(e);
        } catch (...) {
            // Something not derived from std::exception carries no text to show.
            ReportException(Exception(QStringLiteral("Unknown error")));
        }
    } catch (...) {
        // Reporting itself failed: nothing more can be done for this handler.
    }
}
