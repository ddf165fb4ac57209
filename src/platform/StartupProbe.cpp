#include "platform/StartupProbe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

class TStartupProbe : public QObject {
public:
    explicit TStartupProbe(QString name) : name_(std::move(name)) { clock_.start(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !seen_ && Names(watched)) {
            seen_ = true;
            // After this paint has been drawn and flushed to the screen.
            QTimer::singleShot(0, [this] {
                std::fprintf(stderr, "startup-probe: %lld ms\n", static_cast<long long>(clock_.elapsed()));
                std::fflush(stderr);
                std::_Exit(0);
            });
        }
        return false;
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

void InstallStartupProbe()
{
    const QString name = qEnvironmentVariable("ANALYSIS_STARTUP_PROBE");
    if (name.isEmpty() || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(new TStartupProbe(name));
}
