#include "platform/Exception.h"

QString FormatMessage(const QString &pattern, const QString &arg)
{
    QString out = pattern;
    const qsizetype at = out.indexOf(QLatin1String("%s"));
    if (at >= 0)
        out.replace(at, 2, arg);
    return out;
}
