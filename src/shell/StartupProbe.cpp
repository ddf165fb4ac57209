#include "shell/StartupProbe.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <cstdio>
#include <cstdlib>

namespace {

// The peak resident size so far (VmHWM), in kB; -1 where the system does not tell.
long PeakResidentKb()
{
    long kb = -1;
    if (std::FILE *status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1)
                break;
        std::fclose(status);
    }
    return kb;
}

class TStartupProbe : public QObject {
public:
    explicit TStartupProbe(QString name) : name_(std::move(name)) { clock_.start(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !seen_ && Names(watched)) {
            seen_ = true;
            // After this paint and the rest of its picture have been drawn and flushed to
            // the screen, ahead of any work the program queued for later.
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        }
        return false;
    }

    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        std::fprintf(stderr, "startup-probe: %lld ms\n", static_cast<long long>(clock_.elapsed()));
        std::fprintf(stderr, "startup-probe: peak resident %ld kB\n", PeakResidentKb());
        std::fflush(stderr);
        std::_Exit(0);
    }

private:
    // The widget itself, or the viewport of a scroll area of that name.
    bool Names(QObject *o) const
    {
        return o->objectName() == name_ || (o->parent() && o->parent()->objectName() == name_);
    }
    QString name_;
    QElapsedTimer clock_;
    bool seen_ = false;
};

} // namespace

namespace {

// Closes the program's windows, through their usual close, once the widget of that name has
// painted for the first time.
class TCloseAfterStart : public QObject {
public:
    TCloseAfterStart(QString name, QObject *parent) : QObject(parent), name_(std::move(name)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !seen_ &&
            (watched->objectName() == name_ || (watched->parent() && watched->parent()->objectName() == name_))) {
            seen_ = true;
            QTimer::singleShot(0, [] { QApplication::closeAllWindows(); });
        }
        return false;
    }

private:
    QString name_;
    bool seen_ = false;
};

} // namespace

void InstallStartupProbe()
{
    if (QCoreApplication::instance() && qEnvironmentVariableIsSet("ANALYSIS_CLOSE_AFTER_START"))
        QCoreApplication::instance()->installEventFilter(
            new TCloseAfterStart(QStringLiteral("grid_numbers"), QCoreApplication::instance()));
    const QString name = qEnvironmentVariable("ANALYSIS_STARTUP_PROBE");
    if (name.isEmpty() || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(new TStartupProbe(name));
}
