#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <string>

// Collects every Qt warning (and worse) while it lives, so a test can fail on them;
// debug and info lines pass through to the previous handler.
class WarningTrap {
public:
    WarningTrap()
    {
        Caught().clear();
        Previous() = qInstallMessageHandler(&WarningTrap::Handler);
    }
    ~WarningTrap() { qInstallMessageHandler(Previous()); }
    WarningTrap(const WarningTrap &) = delete;
    WarningTrap &operator=(const WarningTrap &) = delete;

    static QStringList &Caught()
    {
        static QStringList caught;
        return caught;
    }
    static std::string Text() { return Caught().join(QLatin1Char('\n')).toStdString(); }

private:
    static void Handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type == QtDebugMsg || type == QtInfoMsg) {
            if (Previous())
                Previous()(type, context, message);
            return;
        }
        Caught() << message;
    }
    static QtMessageHandler &Previous()
    {
        static QtMessageHandler previous = nullptr;
        return previous;
    }
};
