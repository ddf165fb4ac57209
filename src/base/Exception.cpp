/*
 * Builds the texts of error messages: FormatMessage puts an argument into a pattern, and
 * QuotedText makes foreign text fit to be that argument.
 */
#include "base/Exception.h"

QString FormatMessage(const QString &pattern, const QString &arg)
{
    QString out = pattern;
    const qsizetype at = out.indexOf(QLatin1String("%s"));
    // A pattern without "%s" comes back unchanged, and a "%s" inside the argument is not replaced
    // in turn.
    if (at >= 0)
        out.replace(at, 2, arg);
    return out;
}

QString QuotedText(QStringView text)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(MaxQuotedLength + 4);
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        QString piece;
        if (c == u'\n')
            piece = QStringLiteral("\\n");
        else if (c == u'\t')
            piece = QStringLiteral("\\t");
        else if (c == u'\r')
            piece = QStringLiteral("\\r");
        else if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            piece = QStringLiteral("\\x") + QLatin1Char(hex[(c >> 4) & 0xF]) + QLatin1Char(hex[c & 0xF]);
        else
            piece = QChar(c);
        // Room for the ellipsis unless this is the last character.
        const qsizetype room = MaxQuotedLength - (i + 1 < text.size() ? 1 : 0);
        // An escape goes in whole or not at all, so the cut never splits one.
        if (out.size() + piece.size() > room)
            break;
        out += piece;
    }
    if (i < text.size())
        out += QChar(0x2026);
    return out;
}
