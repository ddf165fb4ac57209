#include "data/csv_import.h"

#include "data/draw_calendar.h"
#include "data/results_file.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QScopeGuard>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <csv.h>
#include <map>
#include <optional>

namespace {

// ---- Bytes to rows ---------------------------------------------------------------------

// Lines end in LF, CR LF or CR alone (old Mac files); a CR LF pair is one line end.
const char *LineEnd(const char *p, const char *end)
{
    while (p < end && *p != '\n' && *p != '\r')
        ++p;
    return p;
}

const char *PastLineEnd(const char *lineEnd, const char *end)
{
    if (lineEnd == end)
        return end;
    return lineEnd[0] == '\r' && lineEnd + 1 < end && lineEnd[1] == '\n' ? lineEnd + 2 : lineEnd + 1;
}

bool IsBlank(const char *begin, const char *end, char delimiter)
{
    for (const char *p = begin; p < end; ++p) {
        const char c = *p;
        if (c != ' ' && c != '\r' && !(c == '\t' && delimiter != '\t'))
            return false;
    }
    return true;
}

// Blanks around unquoted fields: spaces, and tabs unless they delimit.
int SpaceOnly(unsigned char c) { return c == ' '; }

struct ParseState {
    TCsvTable *table = nullptr;
    bool latin1 = false;  // Latin-1, or ASCII (read alike as either, Latin-1 the cheaper)
    QStringList fields;
    qsizetype width = 0;  // the last row's fields: the next row's room
    int line = 0;         // the line being fed
    int rowStart = 0;     // where the open row began
    bool inRow = false;
    bool store = false;   // the fields go into the table's FieldText, not into strings of their own
    size_t rowFirst = 0;  // the open row's first span
    char16_t *text = nullptr;  // FieldText's characters while it is written
    qsizetype used = 0;        // of them
};

void OnField(void *text, size_t length, void *data)
{
    auto *s = static_cast<ParseState *>(data);
    const char *p = static_cast<const char *>(text);
    const auto n = static_cast<qsizetype>(length);
    if (s->store) {
        // Written straight into FieldText's room, sized to the file's bytes: no field is longer as text.
        const qsizetype start = s->used;
        char16_t *out = s->text + start;
        if (p && s->latin1) {
            for (qsizetype i = 0; i < n; ++i)
                out[i] = static_cast<unsigned char>(p[i]);
            s->used += n;
        } else if (p) {
            const QString field = QString::fromUtf8(p, n);
            std::copy_n(reinterpret_cast<const char16_t *>(field.utf16()), field.size(), out);
            s->used += field.size();
        }
        s->table->FieldSpans.push_back(TCsvTable::TSpan{start, s->used - start});
        return;
    }
    s->fields.append(p ? (s->latin1 ? QString::fromLatin1(p, n) : QString::fromUtf8(p, n)) : QString());
}

void OnRow(int, void *data)
{
    auto *s = static_cast<ParseState *>(data);
    if (s->store) {
        s->table->Rows.push_back(TCsvRow{s->inRow ? s->rowStart : s->line, QStringList()});
        s->table->RowFields.push_back(s->rowFirst);
        s->rowFirst = s->table->FieldSpans.size();
        s->inRow = false;
        return;
    }
    s->width = s->fields.size();
    s->table->Rows.push_back(TCsvRow{s->inRow ? s->rowStart : s->line, std::move(s->fields)});
    s->fields = QStringList();
    s->fields.reserve(s->width);
    s->inRow = false;
}

struct TextBytes {
    QByteArray bytes;
    bool latin1 = false;
    bool ascii = false;   // no byte above 127: UTF-8 and Latin-1 read the same
};

// The file's bytes as UTF-8 (or Latin-1 where they are no UTF-8), checked to be text.
TextBytes PrepareText(const QByteArray &raw)
{
    TextBytes t;
    if (raw.startsWith("\xFF\xFE") || raw.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(raw.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        const QString text = decoder.decode(raw.mid(2));
        if (decoder.hasError())
            throw ECsvError(QStringLiteral("The file is not readable text: it is marked as UTF-16 but is not."));
        t.bytes = text.toUtf8();
    } else if (raw.startsWith("\xEF\xBB\xBF")) {
        t.bytes = raw.mid(3);
    } else {
        t.bytes = raw;
    }
    // A final Ctrl+Z is an old end-of-file mark.
    if (t.bytes.endsWith('\x1A'))
        t.bytes.chop(1);
    // One pass of comparisons only, which the compiler runs many bytes at a time: the control
    // characters of text are tab, LF, FF and CR.
    unsigned char high = 0;
    unsigned char binary = 0;
    for (const char c : std::as_const(t.bytes)) {
        const auto u = static_cast<unsigned char>(c);
        high |= u;
        binary |= static_cast<unsigned char>((u < 0x20) & (u != '\t') & (u != '\n') & (u != '\f') & (u != '\r'));
    }
    if (binary)
        throw ECsvError(QStringLiteral("The file holds binary data, not text: it is not a list of draws."));
    t.ascii = high < 0x80;
    if (!t.ascii) {
        QStringDecoder utf8(QStringConverter::Utf8);
        const QString decoded = utf8.decode(t.bytes);
        t.latin1 = utf8.hasError();
    }
    return t;
}

// Parses the text with one delimiter; maxLines > 0 stops after that many lines and
// returns false, instead of raising, where the sample cannot be parsed with it.
// Progress is told every few thousand lines.
bool Parse(const TextBytes &text, char delimiter, TCsvTable &table, int maxLines, const TCsvProgress &progress, bool store = false,
           qsizetype widthHint = 0)
{
    table.Delimiter = delimiter;
    table.Rows.clear();
    table.FieldText.clear();
    table.FieldSpans.clear();
    table.RowFields.clear();
    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT_FINI) != 0)
        throw ECsvError(QStringLiteral("Not enough memory to read the file."));
    const auto freeParser = qScopeGuard([&parser] { csv_free(&parser); });
    csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
    // libcsv's own blanks are spaces and tabs; a tab that delimits is none.
    if (delimiter == '\t')
        csv_set_space_func(&parser, SpaceOnly);

    ParseState state;
    state.table = &table;
    state.latin1 = text.latin1 || text.ascii;
    state.store = store;
    // FieldText keeps what was written, however the parse ends.
    const auto keepWritten = qScopeGuard([&] {
        if (state.text)
            table.FieldText.truncate(state.used);
    });
    if (store) {
        // Room for every row at once: a file of draws has rows of one width, most lines a row.
        table.FieldText.resize(text.bytes.size());
        state.text = reinterpret_cast<char16_t *>(table.FieldText.data());
        const auto lines = static_cast<size_t>(std::count(text.bytes.cbegin(), text.bytes.cend(), '\n')) + 1;
        table.Rows.reserve(lines);
        table.RowFields.reserve(lines + 1);
        table.FieldSpans.reserve(lines * static_cast<size_t>(std::max<qsizetype>(widthHint, 1)));
    }
    const char *data = text.bytes.constData();
    const char *end = data + text.bytes.size();
    const char *p = data;
    while (p < end) {
        const char *lineEnd = LineEnd(p, end);
        const char *next = PastLineEnd(lineEnd, end);
        ++state.line;
        if (!state.inRow && !IsBlank(p, lineEnd, delimiter)) {
            state.inRow = true;
            state.rowStart = state.line;
        }
        const auto length = static_cast<size_t>(next - p);
        if (csv_parse(&parser, p, length, OnField, OnRow, &state) != length) {
            if (maxLines > 0)
                return false;
            throw ECsvError(QStringLiteral("Line %1 cannot be read: %2.").arg(state.line).arg(QString::fromUtf8(csv_strerror(csv_error(&parser)))));
        }
        p = next;
        if (maxLines > 0 && state.line >= maxLines)
            break;
        if (progress && state.line % 4096 == 0)
            progress(p - data, end - data);
    }
    // libcsv's state 2 (FIELD_BEGUN) in a quoted field: the closing quote never came.
    // Outside strict mode csv_fini would take the rest of the file as that one field.
    constexpr int FieldBegun = 2;
    const bool quoteOpen = parser.pstate == FieldBegun && parser.quoted;
    if (quoteOpen && maxLines > 0)
        return p < end; // a field may be open where the sample stops
    if (quoteOpen)
        throw ECsvError(QStringLiteral("A quoted field that begins on line %1 is not closed before the end of the file.").arg(state.rowStart));
    if (csv_fini(&parser, OnField, OnRow, &state) != 0) {
        if (maxLines > 0)
            return false;
        throw ECsvError(QStringLiteral("Line %1 cannot be read: %2.").arg(state.line).arg(QString::fromUtf8(csv_strerror(csv_error(&parser)))));
    }
    if (progress)
        progress(end - data, end - data);
    return true;
}

// ---- Dates -------------------------------------------------------------------------------

const char *const MonthNames[12] = {"january", "february", "march", "april", "may", "june",
                                    "july", "august", "september", "october", "november", "december"};
const char *const DayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// 1 to 12 for a month's name or its first three letters or more ("Dec", "Sept").
int MonthOfName(const QString &word)
{
    const QString w = word.toLower();
    if (w.size() < 3)
        return 0;
    for (int m = 0; m < 12; ++m) {
        const QString name = QString::fromLatin1(MonthNames[m]);
        if (name.startsWith(w) || (w == QLatin1String("sept") && m == 8))
            return m + 1;
    }
    return 0;
}

bool IsDayName(const QString &word)
{
    const QString w = word.toLower();
    if (w.size() < 3)
        return false;
    for (const char *day : DayNames) {
        if (QString::fromLatin1(day).toLower().startsWith(w))
            return true;
    }
    return false;
}

// QStringView::trimmed, without its call for the usual text of no blanks at either end.
inline QStringView Trimmed(QStringView s)
{
    const auto plain = [](QChar c) { return c.unicode() > u' ' && c.unicode() < 0x7F; };
    return s.isEmpty() || (plain(s.front()) && plain(s.back())) ? s : s.trimmed();
}

bool AllDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The value of a few ASCII digits (AllDigits checked), without the locale's number parser.
int DigitsValue(QStringView digits)
{
    int value = 0;
    for (const QChar c : digits)
        value = value * 10 + (c.unicode() - u'0');
    return value;
}

int YearOf(QStringView digits)
{
    const int value = DigitsValue(digits);
    if (digits.size() <= 2)
        return WindowedYear(value);
    return digits.size() == 4 ? value : -1;
}

// A day of the month written as digits, perhaps with an ordinal ending ("18th").
int DayOf(QString word)
{
    const QString w = word.toLower();
    for (const char *suffix : {"st", "nd", "rd", "th"})
        if (w.endsWith(QLatin1String(suffix)))
            word.chop(2);
    return AllDigits(word) && word.size() <= 2 ? word.toInt() : 0;
}

// The date without a time of day written after it.
QStringView WithoutTime(QStringView text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return text;
    qsizetype cut = colon;
    while (cut > 0 && text[cut - 1] != QLatin1Char(' ') && text[cut - 1] != QLatin1Char('T'))
        --cut;
    return cut > 0 ? text.left(cut - 1).trimmed() : text;
}

bool ReadWordDate(const QString &text, TDateTime &date)
{
    QStringList words;
    QString word;
    for (const QChar c : text) {
        if (c.isLetterOrNumber()) {
            word += c;
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    if (!word.isEmpty())
        words << word;
    if (!words.isEmpty() && IsDayName(words.front()) && !MonthOfName(words.front()))
        words.pop_front();
    if (words.size() != 3)
        return false;
    int day = 0, month = 0, year = -1;
    if ((month = MonthOfName(words[1])) != 0) {          // 18 Dec 2024
        day = DayOf(words[0]);
        year = AllDigits(words[2]) ? YearOf(words[2]) : -1;
    } else if ((month = MonthOfName(words[0])) != 0) {   // Dec 18, 2024
        day = DayOf(words[1]);
        year = AllDigits(words[2]) ? YearOf(words[2]) : -1;
    } else if (AllDigits(words[0]) && words[0].size() == 4 && (month = MonthOfName(words[1])) != 0) {
        year = words[0].toInt();
        day = DayOf(words[2]);
    }
    return month && day && year > 0 && TryEncodeDate(year, month, day, date);
}

char AsciiLower(char16_t c)
{
    return static_cast<char>(c >= u'A' && c <= u'Z' ? c - u'A' + 'a' : c);
}

// Whether the ASCII word, in any case, begins the lower-case name.
bool BeginsName(QStringView word, const char *name)
{
    for (const QChar c : word) {
        if (*name == 0 || AsciiLower(c.unicode()) != *name)
            return false;
        ++name;
    }
    return true;
}

// MonthOfName, IsDayName and DayOf for a word of ASCII letters and digits, without a string made.
int AsciiMonthOfName(QStringView w)
{
    if (w.size() < 3)
        return 0;
    for (int m = 0; m < 12; ++m)
        if (BeginsName(w, MonthNames[m]) || (m == 8 && w.size() == 4 && BeginsName(w, "sept")))
            return m + 1;
    return 0;
}

bool AsciiIsDayName(QStringView w)
{
    static const char *const lower[7] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};
    if (w.size() < 3)
        return false;
    for (const char *day : lower)
        if (BeginsName(w, day))
            return true;
    return false;
}

int AsciiDayOf(QStringView w)
{
    if (w.size() >= 2) {
        const char a = AsciiLower(w[w.size() - 2].unicode()), b = AsciiLower(w[w.size() - 1].unicode());
        if ((a == 's' && b == 't') || (a == 'n' && b == 'd') || (a == 'r' && b == 'd') || (a == 't' && b == 'h'))
            w.chop(2);
    }
    return AllDigits(w) && w.size() <= 2 ? DigitsValue(w) : 0;
}

// ReadWordDate for a date written in ASCII, the usual case, split into views of its words
// rather than strings; any other goes the general way.
bool ReadWordDate(QStringView text, TDateTime &date)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return ReadWordDate(text.toString(), date);
    const auto isWordChar = [](char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    std::array<QStringView, 4> words;
    int count = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        if (!isWordChar(text[i].unicode())) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && isWordChar(text[end].unicode()))
            ++end;
        if (count == 4)
            return false;   // five words or more: three at most once a day name goes
        words[static_cast<size_t>(count++)] = text.mid(i, end - i);
        i = end;
    }
    int first = 0;
    if (count > 0 && AsciiIsDayName(words[0]) && !AsciiMonthOfName(words[0]))
        first = 1;
    if (count - first != 3)
        return false;
    const QStringView w0 = words[static_cast<size_t>(first)], w1 = words[static_cast<size_t>(first + 1)],
                      w2 = words[static_cast<size_t>(first + 2)];
    int day = 0, month = 0, year = -1;
    if ((month = AsciiMonthOfName(w1)) != 0) {          // 18 Dec 2024
        day = AsciiDayOf(w0);
        year = AllDigits(w2) ? YearOf(w2) : -1;
    } else if ((month = AsciiMonthOfName(w0)) != 0) {   // Dec 18, 2024
        day = AsciiDayOf(w1);
        year = AllDigits(w2) ? YearOf(w2) : -1;
    } else if (AllDigits(w0) && w0.size() == 4 && (month = AsciiMonthOfName(w1)) != 0) {
        year = DigitsValue(w0);
        day = AsciiDayOf(w2);
    }
    return month && day && year > 0 && TryEncodeDate(year, month, day, date);
}

bool ReadNumericDate(QStringView text, TDateOrder order, TDateTime &date)
{
    QChar separator;
    for (const QChar c : text) {
        if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.')) {
            separator = c;
            break;
        }
    }
    if (separator.isNull()) {
        // 20150103: year, month and day without separators, as some downloads write them.
        if (text.size() != 8 || !AllDigits(text))
            return false;
        const int year = DigitsValue(text.left(4));
        return year >= 1900 && year <= 2099 && TryEncodeDate(year, DigitsValue(text.mid(4, 2)), DigitsValue(text.mid(6, 2)), date);
    }
    // Three parts between the separators, split without a list made.
    const qsizetype a = text.indexOf(separator);
    const qsizetype b = text.indexOf(separator, a + 1);
    if (b < 0 || text.indexOf(separator, b + 1) >= 0)
        return false;
    const std::array<QStringView, 3> parts = {text.left(a), text.mid(a + 1, b - a - 1), text.mid(b + 1)};
    for (const QStringView part : parts)
        if (!AllDigits(part) || part.size() > 4)
            return false;
    int year, month, day;
    if (parts[0].size() == 4) {
        year = DigitsValue(parts[0]);
        month = DigitsValue(parts[1]);
        day = DigitsValue(parts[2]);
        if (parts[1].size() > 2 || parts[2].size() > 2)
            return false;
    } else {
        QStringView y, m, d;
        switch (order) {
        case TDateOrder::MDY: m = parts[0]; d = parts[1]; y = parts[2]; break;
        case TDateOrder::YMD: y = parts[0]; m = parts[1]; d = parts[2]; break;
        case TDateOrder::DMY:
        default: d = parts[0]; m = parts[1]; y = parts[2]; break;
        }
        if (d.size() > 2 || m.size() > 2)
            return false;
        year = YearOf(y);
        month = DigitsValue(m);
        day = DigitsValue(d);
    }
    return year > 0 && TryEncodeDate(year, month, day, date);
}

bool ReadsAsDate(QStringView text)
{
    TDateTime d;
    return ReadDate(text, TDateOrder::DMY, d) || ReadDate(text, TDateOrder::MDY, d) || ReadDate(text, TDateOrder::YMD, d);
}

// The day of a date as DecodeDate reads it, from its day number without a year, month and day between.
QDate ToQDate(TDateTime date)
{
    static const qint64 dayZero = QDate(1899, 12, 30).toJulianDay();
    const double day = std::floor(date);
    if (!(std::fabs(day) < 1e15))
        return QDate();
    return QDate::fromJulianDay(dayZero + static_cast<qint64>(day));
}

TDateTime FromQDate(QDate date)
{
    return EncodeDate(date.year(), date.month(), date.day());
}

bool IsDrawDate(TDateTime date, const TDrawCalendar &calendar)
{
    return calendar.IsDrawDate(ToQDate(date));
}

// ---- Columns -----------------------------------------------------------------------------

// A ball number as results files write it: digits only, perhaps with leading zeros.
std::optional<int> BallOf(QStringView text)
{
    const QStringView t = Trimmed(text);
    if (!AllDigits(t) || t.size() > 4)
        return std::nullopt;
    return DigitsValue(t);
}

// What a column's heading says it holds.
enum class THeading {
    Unknown,   // no heading, or one that names nothing known
    Ball,      // a main ball: "Ball 1", "N1", "Zahl 1", "1"
    Bonus,     // the bonus ball, drawn from the same balls: "Bonus Ball", "Jolly", "Zusatzzahl"
    Extra,     // a number of the draw's own, from other balls: "Superzahl", "Lucky Star 1", "Powerball"
    Other,     // a number that is no ball at all: draw number, ball set, machine, jackpot
};

THeading HeadingKind(const QString &heading)
{
    const QString lower = heading.toLower().trimmed();
    if (lower.isEmpty())
        return THeading::Unknown;
    // Letters and digits only: "Lucky Star 1" and "LuckyStar1" read alike.
    QString h;
    for (const QChar c : lower)
        if (c.isLetterOrNumber())
            h += c;
    static const QRegularExpression drawNumber(QStringLiteral("draw\\s*[-_.]?\\s*(number|num|no|nr|id|#)(?![a-z])"));
    if (lower.contains(drawNumber) || h.contains(QLatin1String("drawnumber")))
        return THeading::Other;
    if (h == QLatin1String("no") || h == QLatin1String("nr") || h == QLatin1String("id") || lower == QLatin1String("#") ||
        h == QLatin1String("number"))
        return THeading::Other;
    // "Drawn" as in "Drawn 1" names a ball; "draw" elsewhere a draw.
    QString withoutDrawn = h;
    withoutDrawn.remove(QLatin1String("drawn"));
    // A Power Play multiplier (2 to 10) and an Italian draw number ("Concorso") look like balls.
    for (const char *word : {"draw", "set", "machine", "jackpot", "winner", "prize", "week", "seq", "multiplier", "powerplay",
                             "concorso"})
        if (withoutDrawn.contains(QLatin1String(word)))
            return THeading::Other;
    for (const char *word : {"superzahl", "super6", "spiel77", "joker", "star", "euronum", "euronr", "eurozahl", "megaball",
                             "powerball", "thunderball", "reintegro", "chance"})
        if (h.contains(QLatin1String(word)))
            return THeading::Extra;
    if (h == QLatin1String("mega") || h == QLatin1String("euro"))
        return THeading::Extra;
    for (const char *word : {"bonus", "jolly", "zusatz", "complement", "additional", "supp"})
        if (h.contains(QLatin1String(word)))
            return THeading::Bonus;
    static const QRegularExpression shortBall(QStringLiteral("^(drawn|main)?[a-z]{0,2}[0-9]{1,2}$"));
    for (const char *word : {"ball", "zahl", "num", "nummer", "numero"})
        if (h.contains(QLatin1String(word)))
            return THeading::Ball;
    return h.contains(shortBall) ? THeading::Ball : THeading::Unknown;
}

// True when the values step by one from row to row, as a draw counter does.
bool CountsByOne(const std::vector<int> &values)
{
    if (values.size() < 3)
        return false;
    size_t steps = 0;
    for (size_t i = 1; i < values.size(); ++i)
        if (std::abs(values[i] - values[i - 1]) == 1)
            ++steps;
    return steps * 10 >= (values.size() - 1) * 9;
}

// The number as QString::number writes it, added without a string of its own.
void AppendNumber(QString &text, int n)
{
    char digits[16];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, n);
    text.append(QLatin1StringView(digits, end - digits));
}

QString FieldOf(const TCsvRow &row, int column)
{
    return column >= 0 && column < row.Fields.size() ? row.Fields[column].trimmed() : QString();
}

// The draws in draw order (each draw is read once), the rejected rows in line order. A file
// newest first is reversed rather than sorted.
void SortDraws(TCsvDraws &result)
{
    const auto byDraw = [](const TImportedDraw &a, const TImportedDraw &b) { return a.Draw < b.Draw; };
    const auto byDrawDown = [](const TImportedDraw &a, const TImportedDraw &b) { return a.Draw > b.Draw; };
    if (std::is_sorted(result.Draws.begin(), result.Draws.end(), byDrawDown))
        std::reverse(result.Draws.begin(), result.Draws.end());
    else
        std::sort(result.Draws.begin(), result.Draws.end(), byDraw);
    std::sort(result.Rejected.begin(), result.Rejected.end(), [](const TRejectedRow &a, const TRejectedRow &b) { return a.Line < b.Line; });
}

// A data row as the draws are read from it: its Fields, or for a table read by
// ReadCsvForImport its spans of the table's FieldText.
class TRowView {
public:
    TRowView(const TCsvTable &table, size_t r) : table_(table), r_(r), Line(table.Rows[r].Line) {}
    int Size() const
    {
        return table_.Sampled() ? static_cast<int>(table_.RowFields[r_ + 1] - table_.RowFields[r_])
                                : static_cast<int>(table_.Rows[r_].Fields.size());
    }
    // The field as read, empty outside the row.
    QStringView At(int column) const
    {
        if (column < 0 || column >= Size())
            return {};
        if (!table_.Sampled())
            return table_.Rows[r_].Fields[column];
        const TCsvTable::TSpan &f = table_.FieldSpans[table_.RowFields[r_] + static_cast<size_t>(column)];
        return QStringView(table_.FieldText).mid(f.Start, f.Length);
    }

private:
    const TCsvTable &table_;
    size_t r_;

public:
    const int Line;
};

// The field without the blanks around it, as FieldOf gives it (most fields have none).
inline QStringView FieldOf(const TRowView &row, int column)
{
    return Trimmed(row.At(column));
}

// A row's date, read from its date field: false for a row of blank fields (skipped) and for a
// row whose date is missing or unreadable (rejected, saying why).
template <class Reject>
bool ReadRowDate(const TRowView &row, QStringView dateText, TDateOrder order, TDateTime &date, Reject &&reject)
{
    // A row with a date is no blank row; only one without is looked at whole.
    bool empty = dateText.isEmpty();
    for (int i = 0; i < row.Size() && empty; ++i)
        empty = Trimmed(row.At(i)).isEmpty();
    if (empty)
        return false;
    if (dateText.isEmpty()) {
        reject(QStringLiteral("no date"));
        return false;
    }
    if (!ReadDate(dateText, order, date)) {
        reject(QStringLiteral("'%1' is not a date").arg(dateText));
        return false;
    }
    return true;
}

// The parts of a field that lists numbers with blanks between: "11 21 27 36 62 24", or a draw
// counter, a date and the first number before the next delimiter ("6403. 23.12.2019 3").
// Empty where the field is no such list (one part, or a part that is no number or date).
QStringList ListedParts(const QString &field)
{
    static const QRegularExpression blanks(QStringLiteral("[ \t]+"));
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,6}\\.?$"));
    const QString trimmed = field.trimmed();
    if (!trimmed.contains(QLatin1Char(' ')) && !trimmed.contains(QLatin1Char('\t')))
        return {};
    const QStringList parts = trimmed.split(blanks, Qt::SkipEmptyParts);
    bool anyNumber = false;
    for (const QString &part : parts) {
        const bool isNumber = part.contains(number);
        if (!isNumber && !ReadsAsDate(part))
            return {};
        anyNumber = anyNumber || isNumber;
    }
    return parts.size() >= 2 && anyNumber ? parts : QStringList();
}

// Splits each column whose fields (of the first rows after the first, which may be a header)
// mostly list numbers into one column for each listed part, as many as most of them list. A
// heading above names each part by a number ("Winning Numbers 1"...); a field that lists
// another count, or none, stays whole in the first part (the row is then rejected for it).
void SplitNumberLists(TCsvTable &table)
{
    constexpr size_t SampleRows = 200;
    const size_t end = std::min(table.Rows.size(), SampleRows);
    const size_t first = end > 1 ? 1 : 0;
    int width = 0;
    for (size_t r = 0; r < end; ++r)
        width = std::max(width, static_cast<int>(table.Rows[r].Fields.size()));
    // From the last column back, so that the columns still to split keep their places.
    for (int col = width - 1; col >= 0; --col) {
        size_t given = 0, lists = 0;
        std::map<qsizetype, size_t> counts;
        for (size_t r = first; r < end; ++r) {
            const QStringList &fields = table.Rows[r].Fields;
            if (col >= fields.size() || fields[col].trimmed().isEmpty())
                continue;
            ++given;
            const QStringList parts = ListedParts(fields[col]);
            if (!parts.isEmpty()) {
                ++lists;
                ++counts[parts.size()];
            }
        }
        if (lists == 0 || lists * 10 < given * 8)
            continue;
        // Digits of a number that is no ball ("Spiel 77" as 4 9 2 7 3 1 0, a jackpot's thousands) stay whole.
        if (col < table.Rows[0].Fields.size() && ListedParts(table.Rows[0].Fields[col]).isEmpty()) {
            const THeading kind = HeadingKind(table.Rows[0].Fields[col]);
            if (kind == THeading::Other || kind == THeading::Extra)
                continue;
        }
        qsizetype n = 0;
        size_t most = 0;
        for (const auto &[count, rows] : counts)
            if (rows >= most) {
                most = rows;
                n = count;
            }
        for (size_t r = 0; r < table.Rows.size(); ++r) {
            QStringList &fields = table.Rows[r].Fields;
            if (col >= fields.size())
                continue;
            QStringList parts = ListedParts(fields[col]);
            if (parts.size() != n) {
                const QString whole = fields[col].trimmed();
                const bool heading = r == 0 && !whole.isEmpty() && !ReadsAsDate(whole) && !BallOf(whole);
                parts.clear();
                for (qsizetype i = 0; i < n; ++i)
                    parts << (heading ? QStringLiteral("%1 %2").arg(whole).arg(i + 1) : i == 0 ? fields[col] : QString());
            }
            fields.removeAt(col);
            for (qsizetype i = 0; i < n; ++i)
                fields.insert(col + i, parts[i]);
        }
    }
}

} // namespace

namespace {

TCsvTable ReadTable(const QByteArray &bytes, const TCsvProgress &progress, bool forImport)
{
    if (bytes.size() > MaxCsvFileSize)
        throw ECsvError(QStringLiteral("The file is larger than %1 MB: it is not a list of draws.").arg(MaxCsvFileSize / (1024 * 1024)));
    const TextBytes text = PrepareText(bytes);
    // Lines of draws are short; a very long one means this is some other kind of file.
    {
        int line = 0;
        const char *p = text.bytes.constData();
        const char *end = p + text.bytes.size();
        while (p < end) {
            ++line;
            const char *lineEnd = LineEnd(p, end);
            if (lineEnd - p > MaxCsvLineLength)
                throw ECsvError(QStringLiteral("Line %1 is longer than %2 characters: the file is not a list of draws.")
                                    .arg(line)
                                    .arg(MaxCsvLineLength));
            p = PastLineEnd(lineEnd, end);
        }
    }
    if (text.bytes.trimmed().isEmpty())
        throw ECsvError(QStringLiteral("The file is empty: it holds no draws."));

    // The delimiter that splits the first lines into the most rows of one width, wider on a tie.
    constexpr int SampleLines = 50;
    char best = ',';
    size_t bestRows = 0;
    qsizetype bestWidth = 0;
    for (const char delimiter : {',', ';', '\t'}) {
        TCsvTable sample;
        if (!Parse(text, delimiter, sample, SampleLines, {}))
            continue;
        std::map<qsizetype, size_t> widths;
        for (const TCsvRow &row : sample.Rows)
            ++widths[row.Fields.size()];
        for (const auto &[width, rows] : widths) {
            if (width < 2)
                continue;
            if (rows > bestRows || (rows == bestRows && width > bestWidth)) {
                best = delimiter;
                bestRows = rows;
                bestWidth = width;
            }
        }
    }
    TCsvTable table;
    Parse(text, best, table, 0, progress, forImport, bestWidth);
    if (table.Rows.empty())
        throw ECsvError(QStringLiteral("The file is empty: it holds no draws."));
    if (forImport) {
        const size_t n = table.Rows.size();
        table.RowFields.push_back(table.FieldSpans.size());
        auto field = [&](const TCsvTable::TSpan &f) { return QStringView(table.FieldText).mid(f.Start, f.Length); };
        auto fill = [&](size_t r) {
            QStringList fields;
            fields.reserve(static_cast<qsizetype>(table.RowFields[r + 1] - table.RowFields[r]));
            for (size_t i = table.RowFields[r]; i < table.RowFields[r + 1]; ++i)
                fields.append(field(table.FieldSpans[i]).toString());
            table.Rows[r].Fields = std::move(fields);
        };
        // Number lists are split where the first 200 rows' fields (past the first, which may be
        // a header) have blanks inside: such a file is read whole into strings, as ReadCsv reads it.
        bool blanks = false;
        const size_t sampleEnd = std::min<size_t>(n, 200);
        for (size_t r = sampleEnd > 1 ? 1 : 0; r < sampleEnd && !blanks; ++r)
            for (size_t i = table.RowFields[r]; i < table.RowFields[r + 1] && !blanks; ++i) {
                const QStringView f = field(table.FieldSpans[i]).trimmed();
                blanks = f.contains(QLatin1Char(' ')) || f.contains(QLatin1Char('\t'));
            }
        if (!blanks) {
            for (size_t r = 0; r < std::min(n, CsvSampledRows); ++r)
                fill(r);
            for (size_t r = std::max(CsvSampledRows, n > CsvSampledRows ? n - CsvSampledRows : 0); r < n; ++r)
                fill(r);
            return table;
        }
        for (size_t r = 0; r < n; ++r)
            fill(r);
        table.FieldText = QString();
        table.FieldSpans = {};
        table.RowFields = {};
    }
    SplitNumberLists(table);
    return table;
}

} // namespace

TCsvTable ReadCsv(const QByteArray &bytes, const TCsvProgress &progress)
{
    return ReadTable(bytes, progress, false);
}

TCsvTable ReadCsvForImport(const QByteArray &bytes, const TCsvProgress &progress)
{
    return ReadTable(bytes, progress, true);
}

namespace {

// The form most results files write, "18-Dec-2024" (or with " ", "/" or "." between): read
// as ReadWordDate reads it, without the search for a time and the split into words. Empty
// where the text has another form.
std::optional<bool> ReadDayMonthYear(QStringView t, TDateTime &date)
{
    const qsizetype n = t.size();
    if (n != 10 && n != 11)
        return std::nullopt;
    const auto digit = [](QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; };
    const auto letter = [](QChar c) { return (c.unicode() | 0x20) >= u'a' && (c.unicode() | 0x20) <= u'z'; };
    const auto separator = [](QChar c) { return c == u'-' || c == u' ' || c == u'/' || c == u'.'; };
    const qsizetype d = n - 9;   // the day's digits
    if (!digit(t[0]) || !digit(t[d - 1]) || !separator(t[d]) || !letter(t[d + 1]) || !letter(t[d + 2]) || !letter(t[d + 3]) ||
        !separator(t[d + 4]) || !digit(t[d + 5]) || !digit(t[d + 6]) || !digit(t[d + 7]) || !digit(t[d + 8]))
        return std::nullopt;
    const int month = AsciiMonthOfName(t.mid(d + 1, 3));
    return month && TryEncodeDate(DigitsValue(t.mid(d + 5, 4)), month, DigitsValue(t.left(d)), date);
}

} // namespace

bool ReadDate(QStringView text, TDateOrder order, TDateTime &date)
{
    if (const std::optional<bool> read = ReadDayMonthYear(Trimmed(text), date))
        return *read;
    const QStringView t = WithoutTime(Trimmed(text));
    if (t.isEmpty())
        return false;
    bool letters = false;
    for (const QChar c : t)
        letters = letters || c.isLetter();
    return letters ? ReadWordDate(t, date) : ReadNumericDate(t, order, date);
}

TDateOrder DetectDateOrder(const TCsvTable &table, int dateColumn, int firstRow)
{
    return DetectDateOrder(table, dateColumn, firstRow, CurrentCalendar());
}

namespace {

// The order of numeric dates under which most dates of the column's sampled rows (the first
// few hundred, and the last few hundred too where newestToo) are draw dates; on a tie, the
// order of the user's short date format.
TDateOrder SampledDateOrder(const TCsvTable &table, int dateColumn, int firstRow, const TDrawCalendar &calendar, bool newestToo)
{
    const TDateOrder orders[3] = {TDateOrder::DMY, TDateOrder::MDY, TDateOrder::YMD};
    int hits[3] = {0, 0, 0};
    // The first few hundred rows tell the order as well as all of them would.
    constexpr size_t SampleRows = 500;
    const size_t first = static_cast<size_t>(std::max(firstRow, 0));
    auto count = [&](size_t begin, size_t end) {
        for (size_t r = begin; r < end; ++r) {
            const QString text = FieldOf(table.Rows[r], dateColumn);
            for (int i = 0; i < 3; ++i) {
                TDateTime date;
                if (ReadDate(text, orders[i], date) && IsDrawDate(date, calendar))
                    ++hits[i];
            }
        }
    };
    const size_t headEnd = std::min(table.Rows.size(), first + SampleRows);
    count(first, headEnd);
    if (newestToo)
        count(std::max(headEnd, table.Rows.size() > SampleRows ? table.Rows.size() - SampleRows : 0), table.Rows.size());
    TDateOrder preferred = TDateOrder::DMY;
    switch (CurrentShortDateFormat().order) {
    case ShortDateFormat::MDY: preferred = TDateOrder::MDY; break;
    case ShortDateFormat::YMD: preferred = TDateOrder::YMD; break;
    default: break;
    }
    TDateOrder result = preferred;
    int most = hits[static_cast<int>(preferred)];
    for (int i = 0; i < 3; ++i) {
        if (hits[i] > most) {
            most = hits[i];
            result = orders[i];
        }
    }
    return result;
}

} // namespace

TDateOrder DetectDateOrder(const TCsvTable &table, int dateColumn, int firstRow, const TDrawCalendar &calendar)
{
    return SampledDateOrder(table, dateColumn, firstRow, calendar, false);
}

namespace {

TColumnGuess DetectDefaultColumns(const TCsvTable &table, int perDraw, int highest, const TDrawCalendar &calendar)
{
    TColumnGuess guess;
    TCsvColumns &c = guess.Columns;
    if (table.Rows.empty())
        return guess;
    constexpr size_t SampleRows = 200;
    const size_t sampleEnd = std::min(table.Rows.size(), SampleRows);

    // A first row without a date above rows with dates is a header.
    bool firstHasDate = false;
    for (const QString &f : table.Rows[0].Fields)
        firstHasDate = firstHasDate || ReadsAsDate(f.trimmed());
    bool laterHaveDates = false;
    for (size_t r = 1; r < sampleEnd && !laterHaveDates; ++r)
        for (const QString &f : table.Rows[r].Fields)
            laterHaveDates = laterHaveDates || ReadsAsDate(f.trimmed());
    c.HasHeader = !firstHasDate && laterHaveDates;
    const size_t first = c.HasHeader ? 1 : 0;
    const size_t rows = sampleEnd > first ? sampleEnd - first : 0;

    int width = 0;
    for (size_t r = 0; r < sampleEnd; ++r)
        width = std::max(width, static_cast<int>(table.Rows[r].Fields.size()));
    auto heading = [&](int col) { return c.HasHeader ? FieldOf(table.Rows[0], col) : QString(); };
    auto mostRows = [&](size_t hits) { return rows > 0 && hits * 10 >= rows * 8; };

    for (int col = 0; col < width && c.DateColumn < 0; ++col) {
        size_t hits = 0;
        for (size_t r = first; r < sampleEnd; ++r)
            hits += ReadsAsDate(FieldOf(table.Rows[r], col)) ? 1 : 0;
        if (mostRows(hits))
            c.DateColumn = col;
    }

    // How many fields of each sample row hold a ball: a 0 beside the balls of a draw rules its
    // column out, a row of zeros (a draw missing from a list) says nothing.
    std::vector<int> ballsInRow(sampleEnd, 0);
    for (size_t r = first; r < sampleEnd; ++r)
        for (const QString &f : table.Rows[r].Fields) {
            const std::optional<int> v = BallOf(f);
            ballsInRow[r] += v && *v >= 1 && *v <= highest ? 1 : 0;
        }

    // Columns that may be balls, in file order; ruled-out columns are never offered. A heading
    // that names a ball over values that cannot be balls keeps its column, but is asked about.
    std::vector<int> candidates;
    int bonus = -1;
    bool doubtful = false;
    bool headedBalls = false;
    std::vector<THeading> kinds(static_cast<size_t>(width), THeading::Unknown);
    for (int col = 0; col < width; ++col) {
        const THeading kind = HeadingKind(heading(col));
        kinds[static_cast<size_t>(col)] = kind;
        headedBalls = headedBalls || kind == THeading::Ball;
        if (col == c.DateColumn || kind == THeading::Other || kind == THeading::Extra)
            continue;
        size_t hits = 0;
        bool zero = false;
        std::vector<int> values;
        for (size_t r = first; r < sampleEnd; ++r) {
            const std::optional<int> v = BallOf(FieldOf(table.Rows[r], col));
            if (v && *v >= 1 && *v <= highest) {
                ++hits;
                values.push_back(*v);
            } else if (v && *v == 0 && ballsInRow[r] >= perDraw - 1) {
                zero = true;
            }
        }
        const bool balls = mostRows(hits) && !zero;
        if (kind == THeading::Ball || kind == THeading::Bonus) {
            if (hits == 0)
                continue;   // no number in it, such as "Balls drawn order" written as text
            doubtful = doubtful || !balls;
        } else if (!balls || CountsByOne(values)) {
            continue;
        }
        candidates.push_back(col);
        if (bonus < 0 && kind == THeading::Bonus)
            bonus = col;
    }
    if (bonus >= 0 && perDraw >= 1) {
        // Balls not found stay unchosen (-1) so the bonus keeps its place, the last.
        for (int col : candidates)
            if (col != bonus && static_cast<int>(c.NumberColumns.size()) < perDraw - 1)
                c.NumberColumns.push_back(col);
        c.NumberColumns.resize(static_cast<size_t>(perDraw - 1), -1);
        c.NumberColumns.push_back(bonus);
    } else {
        for (int col : candidates)
            if (static_cast<int>(c.NumberColumns.size()) < perDraw)
                c.NumberColumns.push_back(col);
    }
    // Where the header names the balls, a column it does not name is taken by its values alone.
    for (const int col : c.NumberColumns)
        doubtful = doubtful || (headedBalls && col >= 0 && kinds[static_cast<size_t>(col)] == THeading::Unknown);
    if (c.DateColumn >= 0)
        c.DateOrder = DetectDateOrder(table, c.DateColumn, static_cast<int>(first), calendar);
    const bool allFound = std::find(c.NumberColumns.begin(), c.NumberColumns.end(), -1) == c.NumberColumns.end();
    // The main balls and nothing else that could be the bonus: the file is certain to have none.
    c.NoBonusColumn = bonus < 0 && perDraw >= 2 && c.DateColumn >= 0 && !doubtful && allFound &&
                      static_cast<int>(c.NumberColumns.size()) == perDraw - 1;
    guess.Certain = c.DateColumn >= 0 && !doubtful && allFound &&
                    (static_cast<int>(c.NumberColumns.size()) == perDraw || c.NoBonusColumn);
    return guess;
}

TCsvDraws ReadDefaultDraws(const TCsvTable &table, const TCsvColumns &columns, int perDraw, int highest,
                           const TDrawCalendar &calendar, const TCsvProgress &progress)
{
    TCsvDraws result;
    if (columns.NoBonusColumn) {
        result.NoBonusColumn = true;   // nothing rather than draws without their bonus
        return result;
    }
    // The line each draw was read from, by draw (the calendar's draws are few and dense).
    std::vector<int> lineOfDraw(static_cast<size_t>(std::max(calendar.LastDraw(), 0)) + 1, 0);
    std::map<int, int> lineOfOtherDraw;
    const TDateTime firstDraw = FromQDate(calendar.DateOfDraw(1));
    const TDateTime lastDraw = FromQDate(calendar.DateOfDraw(calendar.LastDraw()));
    const TDateTime firstTwiceWeekly = FromQDate(calendar.DateOfDraw(LastWeeklyDraw + 1));
    const auto total = static_cast<qint64>(table.Rows.size());
    result.Draws.reserve(table.Rows.size());
    for (size_t r = columns.HasHeader ? 1 : 0; r < table.Rows.size(); ++r) {
        if (progress && r % 4096 == 0)
            progress(static_cast<qint64>(r), total);
        const TRowView row(table, r);
        auto reject = [&](const QString &reason) { result.Rejected.push_back(TRejectedRow{row.Line, reason}); };
        const QStringView dateText = FieldOf(row, columns.DateColumn);
        TDateTime date = 0;
        if (!ReadRowDate(row, dateText, columns.DateOrder, date, reject))
            continue;
        if (date < firstDraw) {
            reject(QStringLiteral("%1 is before the first draw, on %2").arg(dateText, DateToStr(firstDraw)));
            continue;
        }
        if (date > lastDraw) {
            reject(QStringLiteral("%1 is after draw %2 on %3, the last the calendar can date")
                       .arg(dateText)
                       .arg(calendar.LastDraw())
                       .arg(DateToStr(lastDraw)));
            continue;
        }
        int drawOn = 0;
        if (!calendar.DrawOn(ToQDate(date), drawOn)) {
            const QString day = QString::fromLatin1(DayNames[DayOfWeek(date) - 1]);
            reject(DayOfWeek(date) == 4 && date < firstTwiceWeekly
                       ? QStringLiteral("%1 is a Wednesday before %2: draws were on Saturdays only")
                             .arg(dateText, DateToStr(firstTwiceWeekly))
                       : QStringLiteral("%1 is a %2: there is no draw that day").arg(dateText, day));
            continue;
        }
        const auto draw = static_cast<int16_t>(drawOn);

        std::vector<int16_t> numbers;
        numbers.reserve(static_cast<size_t>(std::max(perDraw, 0)));
        QString fault;
        for (int i = 0; i < perDraw && fault.isEmpty(); ++i) {
            const int col = i < static_cast<int>(columns.NumberColumns.size()) ? columns.NumberColumns[static_cast<size_t>(i)] : -1;
            const QStringView text = FieldOf(row, col);
            const std::optional<int> v = BallOf(text);
            if (v && *v >= 1 && *v <= highest && std::find(numbers.begin(), numbers.end(), *v) == numbers.end()) {
                numbers.push_back(static_cast<int16_t>(*v));
                continue;
            }
            // Named only for the reason of a row rejected.
            const QString ball = i == perDraw - 1 ? QStringLiteral("the bonus ball") : QStringLiteral("ball %1").arg(i + 1);
            if (text.isEmpty())
                fault = QStringLiteral("%1 is missing").arg(ball);
            else if (!v)
                fault = QStringLiteral("%1 '%2' is not a whole number").arg(ball, text);
            else if (*v < 1 || *v > highest)
                fault = QStringLiteral("%1 is %2, outside 1 to %3").arg(ball).arg(*v).arg(highest);
            else if (std::find(numbers.begin(), numbers.end(), *v) != numbers.end())
                fault = QStringLiteral("%1 is drawn twice").arg(*v);
            else
                numbers.push_back(static_cast<int16_t>(*v));
        }
        if (!fault.isEmpty()) {
            reject(fault);
            continue;
        }
        int *seenOn = nullptr;
        if (draw >= 0 && static_cast<size_t>(draw) < lineOfDraw.size()) {
            seenOn = &lineOfDraw[static_cast<size_t>(draw)];
            if (*seenOn == 0)
                *seenOn = row.Line;
            else
                seenOn = nullptr;
        } else {
            const auto [at, added] = lineOfOtherDraw.emplace(draw, row.Line);
            if (added)
                seenOn = &at->second;
        }
        if (!seenOn) {
            const int first = draw >= 0 && static_cast<size_t>(draw) < lineOfDraw.size() ? lineOfDraw[static_cast<size_t>(draw)]
                                                                                          : lineOfOtherDraw[draw];
            // Formed in one string: a file that repeats its draws has a row of these for each.
            QString reason;
            reason.reserve(48 + dateText.size());
            reason.append(QLatin1StringView("draw "));
            AppendNumber(reason, draw);
            reason.append(QLatin1StringView(" ("));
            reason.append(dateText);
            reason.append(QLatin1StringView(") is already on line "));
            AppendNumber(reason, first);
            reject(reason);
            continue;
        }
        if (numbers.size() > 1)
            std::sort(numbers.begin(), numbers.end() - 1);
        result.Draws.push_back(TImportedDraw{row.Line, draw, dateText.toString(), std::move(numbers)});
    }
    SortDraws(result);
    if (progress)
        progress(total, total);
    return result;
}

} // namespace

TColumnGuess DetectColumns(const TCsvTable &table, int perDraw, int highest)
{
    return DetectColumns(table, DefaultImportGame(perDraw, highest));
}

TCsvDraws ReadDraws(const TCsvTable &table, const TCsvColumns &columns, int perDraw, int highest, const TCsvProgress &progress)
{
    return ReadDraws(table, columns, DefaultImportGame(perDraw, highest), progress);
}

namespace {

// The imported draws sorted against what the list holds: new (past the held draws, or held
// without a number), identical once the held numbers are put in the import's order by
// normalize, or in conflict. The list's number columns 2 to values + 1 are compared. Draws
// given to keep (an rvalue) are moved into the plan rather than copied.
template <class Draws, class Normalize>
TImportPlan Classify(Draws &&draws, const TCellSource &held, int heldDraws, int values, Normalize &&normalize)
{
    constexpr bool owned = !std::is_lvalue_reference_v<Draws>;
    const auto take = [](auto &d) -> decltype(auto) {
        if constexpr (owned)
            return std::move(d);
        else
            return static_cast<const TImportedDraw &>(d);
    };
    TImportPlan plan;
    if constexpr (owned)
        plan.Rejected = std::move(draws.Rejected);
    else
        plan.Rejected = draws.Rejected;
    heldDraws = std::min(heldDraws, held.RowCount());
    plan.HeldDraws = heldDraws;
    std::vector<int16_t> numbers;   // one draw's held numbers, the room kept from draw to draw
    numbers.reserve(static_cast<size_t>(std::max(values, 0)));
    for (auto &d : draws.Draws) {
        if (d.Draw > heldDraws) {
            plan.New.push_back(take(d));
            continue;
        }
        numbers.clear();
        bool any = false;
        for (int j = 0; j < values; ++j) {
            // A plain number as the source holds it, without its text; any other text as StrToIntDef reads it.
            uint32_t plain = 0;
            int v = 0;
            if (held.CellNumber(j + 2, d.Draw - 1, plain)) {
                v = static_cast<int>(plain);
            } else {
                const QString cell = held.CellText(j + 2, d.Draw - 1);
                v = StrToIntDef(QStringView(cell).trimmed(), 0);
            }
            numbers.push_back(static_cast<int16_t>(v));
            any = any || v != 0;
        }
        if (!any) {
            plan.New.push_back(take(d));
            continue;
        }
        if (normalize(std::as_const(d), numbers) == d.Numbers)
            plan.Identical.push_back(take(d));
        else
            plan.Conflicts.push_back(TDrawConflict{take(d), numbers});
    }
    return plan;
}

} // namespace

namespace {

template <class Draws>
TImportPlan ClassifyDefault(Draws &&draws, const TCellSource &held, int heldDraws, int perDraw)
{
    const bool noBonusColumn = draws.NoBonusColumn;
    // The main numbers in order, the bonus last, as the import reads them.
    std::vector<int16_t> sorted;
    TImportPlan plan = Classify(std::forward<Draws>(draws), held, heldDraws, perDraw,
                                [&sorted](const TImportedDraw &, const std::vector<int16_t> &numbers) -> const std::vector<int16_t> & {
                                    sorted.assign(numbers.begin(), numbers.end());
                                    if (sorted.size() > 1)
                                        std::sort(sorted.begin(), sorted.end() - 1);
                                    return sorted;
                                });
    plan.NoBonusColumn = noBonusColumn;
    return plan;
}

} // namespace

TImportPlan ClassifyDraws(const TCsvDraws &draws, const TCellSource &held, int heldDraws, int perDraw)
{
    return ClassifyDefault(draws, held, heldDraws, perDraw);
}

TCsvDraws ReadDrawsFromCsv(const QByteArray &bytes, int perDraw, int highest, const TCsvProgress &progress)
{
    const TCsvTable table = ReadCsv(bytes, progress);
    const TColumnGuess guess = DetectColumns(table, perDraw, highest);
    if (!guess.Certain)
        throw ECsvError(QStringLiteral("The columns of the file cannot be told: no date column and %1 columns of ball numbers were found.")
                            .arg(perDraw));
    if (guess.Columns.NoBonusColumn)
        throw ECsvError(QStringLiteral("The file has no bonus ball column: its draws cannot be read."));
    return ReadDraws(table, guess.Columns, perDraw, highest);
}

std::vector<std::pair<int, int>> DrawsLeftMissing(const TImportPlan &plan)
{
    std::vector<int> added;
    for (const TImportedDraw &d : plan.New)
        if (d.Draw > plan.HeldDraws)
            added.push_back(d.Draw);
    std::sort(added.begin(), added.end());
    std::vector<std::pair<int, int>> missing;
    int previous = plan.HeldDraws;
    for (const int d : added) {
        if (d > previous + 1)
            missing.emplace_back(previous + 1, d - 1);
        previous = std::max(previous, d);
    }
    return missing;
}

namespace {
// 2990 as "2,990".
QString Grouped(int n)
{
    QString digits = QString::number(n);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits;
}
} // namespace

QString DrawsLeftMissingText(const TImportPlan &plan)
{
    const std::vector<std::pair<int, int>> missing = DrawsLeftMissing(plan);
    QStringList sentences;
    int others = 0;
    for (size_t i = 0; i < missing.size(); ++i) {
        const auto [first, last] = missing[i];
        if (i >= 3) {
            others += last - first + 1;
            continue;
        }
        sentences << (first == last ? QStringLiteral("Draw %1 is not in this file and stays missing.").arg(Grouped(first))
                                    : QStringLiteral("Draws %1 to %2 are not in this file and stay missing.").arg(Grouped(first), Grouped(last)));
    }
    if (others > 0)
        sentences << QStringLiteral("%1 more %2 between the file's draws stay missing.")
                         .arg(Grouped(others))
                         .arg(others == 1 ? QStringLiteral("draw") : QStringLiteral("draws"));
    return sentences.join(QLatin1Char(' '));
}

// ---- Other games ---------------------------------------------------------------------------

TImportGame DefaultImportGame(int perDraw, int highest)
{
    TImportGame game;
    game.Shape = TLineShape{std::max(perDraw - 1, 0), perDraw >= 1 ? 1 : 0, 0, highest};
    return game;
}

TImportGame CurrentImportGame()
{
    if (IsDefaultGame())
        return DefaultImportGame(EffectiveNumbersPerDraw(), EffectiveHighestNumber());
    TImportGame game;
    game.Default = false;
    game.Game = CurrentGame();
    game.Shape = LineShape();
    return game;
}

QString ExtraPlaceName(const TGame &game, int place)
{
    for (qsizetype e = game.Eras.size() - 1; e >= 0; --e)
        if (place >= 0 && place < game.Eras[e].Extras.size())
            return game.Eras[e].Extras[place].Name;
    return QStringLiteral("Extra %1").arg(place + 1);
}

namespace {

// A name's letters and its digits apart, lower case: "Lucky Star 1" is "luckystar" and "1".
struct TNameKey {
    QString Letters;
    QString Digits;
};

TNameKey KeyOf(const QString &name)
{
    TNameKey key;
    for (const QChar c : name.toLower()) {
        if (c.isLetter())
            key.Letters += c;
        else if (c.isDigit())
            key.Digits += c;
    }
    return key;
}

// A heading names an extra where it holds the extra's name ("Lucky Star 1" for "Star 1"), or,
// headed as an extra, is part of it ("Star 1" for "Lucky Star"; not "Zahl 1" for "Superzahl").
bool NamesMatch(const TNameKey &heading, bool headedExtra, const TNameKey &extra)
{
    if (heading.Letters.size() < 3 || extra.Letters.size() < 3)
        return false;
    if (!heading.Letters.contains(extra.Letters) && !(headedExtra && extra.Letters.contains(heading.Letters)))
        return false;
    return heading.Digits.isEmpty() || extra.Digits.isEmpty() || heading.Digits == extra.Digits;
}

// Two extras of an era drawn from one pool (two Lucky Stars): the same range under one name.
bool SamePool(const TExtraNumber &a, const TExtraNumber &b)
{
    return a.Lowest == b.Lowest && a.Highest == b.Highest && KeyOf(a.Name).Letters == KeyOf(b.Name).Letters;
}

// "-" or "--": what archives write where a draw has no such number (a Zusatzzahl after 2013).
// (The text is trimmed: no line end follows it.)
bool IsDash(QStringView text)
{
    if (text.isEmpty() || text.size() > 2)
        return false;
    for (const QChar c : text)
        if (c != u'-' && c != u'\u2013' && c != u'\u2014')
            return false;
    return true;
}

// The era of a draw's date; the first for a date before it.
const TEra &EraOfDay(const TGame &game, QDate date)
{
    const TEra *era = game.EraOfDate(date);
    return era ? *era : game.Eras.constFirst();
}

// "draws up to 07/10/2015", "draws from 10/10/2015", "draws from 07/12/1991 up to 04/05/2013";
// "its draws" for a game of one era.
QString EraSpan(const TGame &game, const TEra &era)
{
    const qsizetype i = &era - game.Eras.data();
    if (game.Eras.size() <= 1 || i < 0 || i >= game.Eras.size())
        return QStringLiteral("its draws");
    QString upTo;
    if (i + 1 < game.Eras.size()) {
        const QDate next = game.Eras[i + 1].From;
        const int firstOfNext = game.Calendar.DrawOnOrAfter(next);
        QDate last = firstOfNext > 1 ? game.Calendar.DateOfDraw(firstOfNext - 1) : QDate();
        if (!last.isValid() || last >= next)
            last = next.addDays(-1);
        upTo = DateToStr(FromQDate(last));
    }
    if (i == 0)
        return QStringLiteral("draws up to %1").arg(upTo);
    const QString from = DateToStr(FromQDate(era.From));
    return upTo.isEmpty() ? QStringLiteral("draws from %1").arg(from) : QStringLiteral("draws from %1 up to %2").arg(from, upTo);
}

// "Wednesdays and Saturdays": the weekdays the calendar draws on at the date.
QString DrawDaysText(const TDrawCalendar &calendar, QDate date)
{
    const QList<TDrawPeriod> periods = calendar.Periods();
    const TDrawPeriod *period = periods.isEmpty() ? nullptr : &periods.first();
    for (const TDrawPeriod &p : periods)
        if (p.From <= date)
            period = &p;
    if (!period || period->Days.isEmpty())
        return QStringLiteral("no weekday");
    QList<Qt::DayOfWeek> days = period->Days;
    std::sort(days.begin(), days.end());
    QStringList names;
    for (const Qt::DayOfWeek d : days)
        names << QString::fromLatin1(DayNames[d % 7]) + QLatin1Char('s'); // Qt: Monday 1 .. Sunday 7
    if (names.size() == 1)
        return names.front();
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

struct TSample {
    bool HasHeader = false;
    size_t First = 0;      // the first data row
    size_t End = 0;        // past the last sampled row
    int Width = 0;
    int DateColumn = -1;
};

// The header and the date column, found as the default game finds them.
TSample SampleOf(const TCsvTable &table)
{
    TSample s;
    constexpr size_t SampleRows = 200;
    s.End = std::min(table.Rows.size(), SampleRows);
    bool firstHasDate = false;
    for (const QString &f : table.Rows[0].Fields)
        firstHasDate = firstHasDate || ReadsAsDate(f.trimmed());
    bool laterHaveDates = false;
    for (size_t r = 1; r < s.End && !laterHaveDates; ++r)
        for (const QString &f : table.Rows[r].Fields)
            laterHaveDates = laterHaveDates || ReadsAsDate(f.trimmed());
    s.HasHeader = !firstHasDate && laterHaveDates;
    s.First = s.HasHeader ? 1 : 0;
    const size_t rows = s.End > s.First ? s.End - s.First : 0;
    for (size_t r = 0; r < s.End; ++r)
        s.Width = std::max(s.Width, static_cast<int>(table.Rows[r].Fields.size()));
    for (int col = 0; col < s.Width && s.DateColumn < 0; ++col) {
        size_t hits = 0;
        for (size_t r = s.First; r < s.End; ++r)
            hits += ReadsAsDate(FieldOf(table.Rows[r], col)) ? 1 : 0;
        if (rows > 0 && hits * 10 >= rows * 8)
            s.DateColumn = col;
    }
    return s;
}

// What the eras of a file's draws need: the most main numbers, bonus balls and extras of the
// eras of its first and last rows' dates (a file may run either way).
TLineShape SampledShape(const TCsvTable &table, const TSample &s, TDateOrder order, const TImportGame &g)
{
    TLineShape need{0, 0, 0, 0};
    bool any = false;
    auto look = [&](size_t r) {
        TDateTime date;
        if (!ReadDate(FieldOf(table.Rows[r], s.DateColumn), order, date))
            return;
        const TEra &era = EraOfDay(g.Game, ToQDate(date));
        need.Main = std::max(need.Main, era.Main);
        need.Bonus = std::max(need.Bonus, era.Bonus);
        need.Extras = std::max(need.Extras, static_cast<int>(era.Extras.size()));
        need.Highest = std::max(need.Highest, era.Highest);
        any = true;
    };
    constexpr size_t Ends = 200;
    const size_t n = table.Rows.size();
    for (size_t r = s.First; r < n && r < s.First + Ends; ++r)
        look(r);
    for (size_t r = std::max(s.First + Ends, n > Ends ? n - Ends : 0); r < n; ++r)
        look(r);
    return any ? need : g.Shape;
}

// Whether every number of the column's sampled rows can be the extra at that place in some era.
bool ExtraRangeFits(const TGame &game, int place, const std::vector<int> &values)
{
    if (values.empty())
        return false;
    for (const TEra &era : game.Eras) {
        if (place >= era.Extras.size())
            continue;
        const TExtraNumber &x = era.Extras[place];
        if (std::all_of(values.begin(), values.end(), [&](int v) { return v >= x.Lowest && v <= x.Highest; }))
            return true;
    }
    return false;
}

TColumnGuess DetectGameColumns(const TCsvTable &table, const TImportGame &g)
{
    TColumnGuess guess;
    TCsvColumns &c = guess.Columns;
    const TLineShape &shape = g.Shape;
    c.NumberColumns.assign(static_cast<size_t>(shape.Balls()), -1);
    c.ExtraColumns.assign(static_cast<size_t>(shape.Extras), -1);
    if (table.Rows.empty() || g.Game.Eras.isEmpty())
        return guess;
    const TSample s = SampleOf(table);
    c.HasHeader = s.HasHeader;
    c.DateColumn = s.DateColumn;
    if (c.DateColumn >= 0)
        // A file may run from long before the game's calendar (a full archive): its newest rows count too.
        c.DateOrder = SampledDateOrder(table, c.DateColumn, static_cast<int>(s.First), g.Game.Calendar, true);
    const TLineShape need = c.DateColumn >= 0 ? SampledShape(table, s, c.DateOrder, g) : shape;
    const int highest = shape.Highest;
    const size_t rows = s.End > s.First ? s.End - s.First : 0;
    auto heading = [&](int col) { return c.HasHeader ? FieldOf(table.Rows[0], col) : QString(); };
    auto mostRows = [&](size_t hits) { return rows > 0 && hits * 10 >= rows * 8; };
    auto valuesOf = [&](int col, bool &allNumbers) {
        std::vector<int> values;
        allNumbers = true;
        for (size_t r = s.First; r < s.End; ++r) {
            const QString text = FieldOf(table.Rows[r], col);
            if (text.isEmpty() || IsDash(text))
                continue;
            const std::optional<int> v = BallOf(text);
            if (v)
                values.push_back(*v);
            else
                allNumbers = false;
        }
        return values;
    };

    std::vector<int> ballsInRow(s.End, 0);
    for (size_t r = s.First; r < s.End; ++r)
        for (const QString &f : table.Rows[r].Fields) {
            const std::optional<int> v = BallOf(f);
            ballsInRow[r] += v && *v >= 1 && *v <= highest ? 1 : 0;
        }

    // The balls as the default game finds them; a column headed as an extra is never one.
    std::vector<int> candidates;
    std::vector<int> bonusHeaded;
    bool doubtful = false;
    bool headedBalls = false;
    std::vector<THeading> kinds(static_cast<size_t>(s.Width), THeading::Unknown);
    for (int col = 0; col < s.Width; ++col) {
        THeading kind = HeadingKind(heading(col));
        // "Supplementary 1,2", "Division 1,2,3": a bare number that follows on from the heading
        // before it heads the next of that heading's kind.
        if (col > 0 && AllDigits(heading(col))) {
            static const QRegularExpression trailingNumber(QStringLiteral("([0-9]+)$"));
            const QRegularExpressionMatch before = trailingNumber.match(heading(col - 1));
            if (before.hasMatch() && before.captured(1).toInt() + 1 == heading(col).toInt())
                kind = kinds[static_cast<size_t>(col - 1)];
        }
        kinds[static_cast<size_t>(col)] = kind;
        headedBalls = headedBalls || kind == THeading::Ball;
    }
    // A heading that names one of the game's extras is that extra, whatever the kind says.
    std::vector<int> namedExtra(static_cast<size_t>(s.Width), -1);
    if (c.HasHeader) {
        for (int col = 0; col < s.Width; ++col) {
            if (col == c.DateColumn)
                continue;
            const TNameKey key = KeyOf(heading(col));
            for (int k = 0; k < shape.Extras && namedExtra[static_cast<size_t>(col)] < 0; ++k) {
                if (c.ExtraColumns[static_cast<size_t>(k)] >= 0)
                    continue;
                bool matches = false;
                for (const TEra &era : g.Game.Eras)
                    matches = matches || (k < era.Extras.size() &&
                                          NamesMatch(key, kinds[static_cast<size_t>(col)] == THeading::Extra, KeyOf(era.Extras[k].Name)));
                if (matches) {
                    namedExtra[static_cast<size_t>(col)] = k;
                    c.ExtraColumns[static_cast<size_t>(k)] = col;
                }
            }
        }
    }
    for (int col = 0; col < s.Width; ++col) {
        const THeading kind = kinds[static_cast<size_t>(col)];
        if (col == c.DateColumn || kind == THeading::Other || kind == THeading::Extra || namedExtra[static_cast<size_t>(col)] >= 0)
            continue;
        size_t hits = 0;
        bool zero = false;
        std::vector<int> values;
        for (size_t r = s.First; r < s.End; ++r) {
            const std::optional<int> v = BallOf(FieldOf(table.Rows[r], col));
            if (v && *v >= 1 && *v <= highest) {
                ++hits;
                values.push_back(*v);
            } else if (v && *v == 0 && ballsInRow[r] >= need.Balls() - 1) {
                zero = true;
            }
        }
        const bool balls = mostRows(hits) && !zero;
        if (kind == THeading::Bonus) {
            // Empty where the row's era draws no bonus ball: only a field that is no ball at all casts doubt.
            bool allNumbers = true;
            const std::vector<int> given = valuesOf(col, allNumbers);
            if (hits == 0)
                continue;
            doubtful = doubtful || !allNumbers || std::any_of(given.begin(), given.end(), [&](int v) { return v > highest; });
        } else if (kind == THeading::Ball) {
            if (hits == 0)
                continue;
            doubtful = doubtful || !balls;
        } else if (!balls || CountsByOne(values)) {
            continue;
        }
        if (kind == THeading::Bonus)
            bonusHeaded.push_back(col);
        else
            candidates.push_back(col);
    }
    // Main balls first in file order; the bonus balls are the columns headed so, or else the
    // next ones where the file's eras draw a bonus.
    std::vector<int> used;
    size_t next = 0;
    for (int i = 0; i < need.Main && i < shape.Main && next < candidates.size(); ++i)
        used.push_back(c.NumberColumns[static_cast<size_t>(i)] = candidates[next++]);
    if (!bonusHeaded.empty()) {
        for (int j = 0; j < shape.Bonus && j < static_cast<int>(bonusHeaded.size()); ++j)
            used.push_back(c.NumberColumns[static_cast<size_t>(shape.Main + j)] = bonusHeaded[static_cast<size_t>(j)]);
    } else {
        for (int j = 0; j < need.Bonus && j < shape.Bonus && next < candidates.size(); ++j)
            used.push_back(c.NumberColumns[static_cast<size_t>(shape.Main + j)] = candidates[next++]);
    }
    for (const int col : c.NumberColumns)
        doubtful = doubtful || (headedBalls && col >= 0 && kinds[static_cast<size_t>(col)] == THeading::Unknown);

    // Extras not named: a column headed as an extra takes the only free extra its values fit;
    // without a header, the columns after the balls take the free extras in order.
    auto isUsed = [&](int col) {
        return col == c.DateColumn || std::find(used.begin(), used.end(), col) != used.end() ||
               std::find(c.ExtraColumns.begin(), c.ExtraColumns.end(), col) != c.ExtraColumns.end();
    };
    const int lastBall = used.empty() ? c.DateColumn : *std::max_element(used.begin(), used.end());
    for (int col = 0; col < s.Width; ++col) {
        if (isUsed(col))
            continue;
        const THeading kind = kinds[static_cast<size_t>(col)];
        // With a header, a column headed as an extra, or one headed as a ball past the balls the
        // eras draw: a list of all of a draw's numbers ends with its extra ("Winning Numbers 6").
        const bool pastTheBalls = kind == THeading::Ball && col > lastBall;
        if (c.HasHeader ? kind != THeading::Extra && !pastTheBalls : col < lastBall)
            continue;
        bool allNumbers = true;
        const std::vector<int> values = valuesOf(col, allNumbers);
        if (!allNumbers || values.empty() || (!c.HasHeader && CountsByOne(values)))
            continue;
        std::vector<int> fits;
        for (int k = 0; k < shape.Extras; ++k)
            if (c.ExtraColumns[static_cast<size_t>(k)] < 0 && ExtraRangeFits(g.Game, k, values))
                fits.push_back(k);
        if (c.HasHeader ? fits.size() == 1 : !fits.empty())
            c.ExtraColumns[static_cast<size_t>(fits.front())] = col;
    }

    bool found = c.DateColumn >= 0;
    for (int i = 0; i < need.Main && i < shape.Main; ++i)
        found = found && c.NumberColumns[static_cast<size_t>(i)] >= 0;
    // A bonus ball or extra the file's eras draw and no column holds: certain all the same
    // where no column is left that could hold it (its rows are rejected, saying why).
    bool allNumbers = false;
    bool left = false;
    for (int col = 0; col < s.Width && !left; ++col) {
        const THeading kind = kinds[static_cast<size_t>(col)];
        left = !isUsed(col) && kind != THeading::Other && kind != THeading::Extra && !valuesOf(col, allNumbers).empty() && allNumbers;
    }
    bool rest = true;
    for (int j = 0; j < need.Bonus && j < shape.Bonus; ++j)
        rest = rest && c.NumberColumns[static_cast<size_t>(shape.Main + j)] >= 0;
    for (int k = 0; k < need.Extras && k < shape.Extras; ++k)
        rest = rest && c.ExtraColumns[static_cast<size_t>(k)] >= 0;
    guess.Certain = found && !doubtful && (rest || !left);
    return guess;
}

TCsvDraws ReadGameDraws(const TCsvTable &table, const TCsvColumns &columns, const TImportGame &g, const TCsvProgress &progress)
{
    TCsvDraws result;
    const TGame &game = g.Game;
    if (game.Eras.isEmpty())
        return result;
    const TDrawCalendar &calendar = game.Calendar;
    const TLineShape &shape = g.Shape;
    std::map<int, int> lineOfDraw;
    const QDate firstDraw = calendar.DateOfDraw(1);
    const QDate lastDraw = calendar.DateOfDraw(calendar.LastDraw());
    const auto total = static_cast<qint64>(table.Rows.size());
    auto column = [](const std::vector<int> &columns, int i) {
        return i >= 0 && i < static_cast<int>(columns.size()) ? columns[static_cast<size_t>(i)] : -1;
    };
    for (size_t r = columns.HasHeader ? 1 : 0; r < table.Rows.size(); ++r) {
        if (progress && r % 4096 == 0)
            progress(static_cast<qint64>(r), total);
        const TRowView row(table, r);
        auto reject = [&](const QString &reason) { result.Rejected.push_back(TRejectedRow{row.Line, reason}); };
        const QStringView dateText = FieldOf(row, columns.DateColumn);
        TDateTime read = 0;
        if (!ReadRowDate(row, dateText, columns.DateOrder, read, reject))
            continue;
        const QDate date = ToQDate(read);
        if (!firstDraw.isValid() || date < firstDraw) {
            reject(firstDraw.isValid()
                       ? QStringLiteral("%1 is before the first draw of %2, on %3").arg(dateText, game.Name, DateToStr(FromQDate(firstDraw)))
                       : QStringLiteral("%1 has no draws").arg(game.Name));
            continue;
        }
        if (date > lastDraw) {
            reject(QStringLiteral("%1 is after draw %2 on %3, the last the calendar can date")
                       .arg(dateText)
                       .arg(calendar.LastDraw())
                       .arg(DateToStr(FromQDate(lastDraw))));
            continue;
        }
        int draw = 0;
        if (!calendar.DrawOn(date, draw)) {
            const QString day = QString::fromLatin1(DayNames[date.dayOfWeek() % 7]);
            reject(QStringLiteral("%1 is a %2: %3 draws on %4, and there is no draw that day")
                       .arg(dateText, day, game.Name, DrawDaysText(calendar, date)));
            continue;
        }
        const TEra &era = EraOfDay(game, date);
        const QString span = EraSpan(game, era);
        const QString ofSpan = game.Eras.size() > 1 ? QStringLiteral(" of ") + span : QString();

        std::vector<int16_t> numbers(static_cast<size_t>(shape.Values()), 0);
        QString fault;
        // A ball or bonus ball place: drawn in this era or not.
        auto readBall = [&](int place, int col, bool drawn, const QString &ball) {
            const QStringView text = FieldOf(row, col);
            const std::optional<int> v = BallOf(text);
            if (!drawn) {
                if (!text.isEmpty() && !(v && *v == 0) && !IsDash(text))
                    fault = QStringLiteral("%1 '%2' is given, but %3 have none").arg(ball, text, span);
                return;
            }
            if (col < 0)
                fault = QStringLiteral("%1 is missing: the file has no column for it, and %2 have one").arg(ball, span);
            else if (text.isEmpty())
                fault = QStringLiteral("%1 is missing").arg(ball);
            else if (!v)
                fault = QStringLiteral("%1 '%2' is not a whole number").arg(ball, text);
            else if (*v < 1 || *v > era.Highest)
                fault = QStringLiteral("%1 is %2, outside 1 to %3%4").arg(ball).arg(*v).arg(era.Highest).arg(ofSpan);
            else if (std::find(numbers.begin(), numbers.begin() + shape.Balls(), *v) != numbers.begin() + shape.Balls())
                fault = QStringLiteral("%1 is drawn twice").arg(*v);
            else
                numbers[static_cast<size_t>(place)] = static_cast<int16_t>(*v);
        };
        for (int i = 0; i < shape.Main && fault.isEmpty(); ++i)
            readBall(i, column(columns.NumberColumns, i), i < era.Main,
                     i < era.Main ? QStringLiteral("ball %1").arg(i + 1) : QStringLiteral("main number %1").arg(i + 1));
        for (int j = 0; j < shape.Bonus && fault.isEmpty(); ++j)
            readBall(shape.Main + j, column(columns.NumberColumns, shape.Main + j), j < era.Bonus,
                     shape.Bonus == 1 ? QStringLiteral("the bonus ball") : QStringLiteral("bonus ball %1").arg(j + 1));
        for (int k = 0; k < shape.Extras && fault.isEmpty(); ++k) {
            const int col = column(columns.ExtraColumns, k);
            const QStringView text = FieldOf(row, col);
            if (k >= era.Extras.size()) {
                if (!text.isEmpty() && !IsDash(text))
                    fault = QStringLiteral("%1 '%2' is given, but %3 have none").arg(ExtraPlaceName(game, k), text, span);
                continue;
            }
            const TExtraNumber &x = era.Extras[k];
            const std::optional<int> v = BallOf(text);
            if (col < 0)
                fault = QStringLiteral("%1 is missing: the file has no column for it").arg(x.Name);
            else if (text.isEmpty())
                fault = QStringLiteral("%1 is missing").arg(x.Name);
            else if (!v)
                fault = QStringLiteral("%1 '%2' is not a whole number").arg(x.Name, text);
            else if (*v < x.Lowest || *v > x.Highest)
                fault = QStringLiteral("%1 is %2, outside %3 to %4").arg(x.Name).arg(*v).arg(x.Lowest).arg(x.Highest);
            else {
                for (int o = 0; o < k && fault.isEmpty(); ++o)
                    if (SamePool(era.Extras[o], x) && numbers[static_cast<size_t>(shape.Balls() + o)] == *v)
                        fault = QStringLiteral("%1 %2 is drawn twice").arg(x.Name).arg(*v);
                numbers[static_cast<size_t>(shape.Balls() + k)] = static_cast<int16_t>(*v);
            }
        }
        if (!fault.isEmpty()) {
            reject(fault);
            continue;
        }
        const auto [at, added] = lineOfDraw.emplace(draw, row.Line);
        if (!added) {
            reject(QStringLiteral("draw %1 (%2) is already on line %3").arg(draw).arg(dateText).arg(at->second));
            continue;
        }
        result.Draws.push_back(TImportedDraw{row.Line, static_cast<int16_t>(draw), dateText.toString(), std::move(numbers)});
    }
    std::sort(result.Draws.begin(), result.Draws.end(), [](const TImportedDraw &a, const TImportedDraw &b) { return a.Draw < b.Draw; });
    std::sort(result.Rejected.begin(), result.Rejected.end(), [](const TRejectedRow &a, const TRejectedRow &b) { return a.Line < b.Line; });
    if (progress)
        progress(total, total);
    return result;
}

// A line's places as an import writes them: the era's main numbers ascending, and each run
// of extras from one pool ascending, so that the same draw compares equal in any order.
std::vector<int16_t> Normalized(std::vector<int16_t> numbers, const TEra &era, const TLineShape &shape)
{
    numbers.resize(static_cast<size_t>(shape.Values()), 0);
    const int main = std::min(era.Main, shape.Main);
    std::sort(numbers.begin(), numbers.begin() + main);
    const auto extras = numbers.begin() + shape.Balls();
    for (int k = 0; k < era.Extras.size() && k < shape.Extras;) {
        int end = k + 1;
        while (end < era.Extras.size() && end < shape.Extras && SamePool(era.Extras[k], era.Extras[end]))
            ++end;
        std::sort(extras + k, extras + end);
        k = end;
    }
    return numbers;
}

} // namespace

TColumnGuess DetectColumns(const TCsvTable &table, const TImportGame &game)
{
    return game.Default ? DetectDefaultColumns(table, game.Shape.Balls(), game.Shape.Highest, game.Game.Calendar)
                        : DetectGameColumns(table, game);
}

TCsvDraws ReadDraws(const TCsvTable &table, const TCsvColumns &columns, const TImportGame &game, const TCsvProgress &progress)
{
    if (game.Default)
        return ReadDefaultDraws(table, columns, game.Shape.Balls(), game.Shape.Highest, game.Game.Calendar, progress);
    TCsvDraws draws = ReadGameDraws(table, columns, game, progress);
    // The main numbers and pools of extras ascending, as Accept writes them.
    for (TImportedDraw &d : draws.Draws)
        d.Numbers = Normalized(std::move(d.Numbers), EraOfDay(game.Game, game.Game.Calendar.DateOfDraw(d.Draw)), game.Shape);
    return draws;
}

namespace {

template <class Draws>
TImportPlan ClassifyForGame(Draws &&draws, const TCellSource &held, int heldDraws, const TImportGame &game)
{
    if (game.Default)
        return ClassifyDefault(std::forward<Draws>(draws), held, heldDraws, game.Shape.Balls());
    return Classify(std::forward<Draws>(draws), held, heldDraws, game.Shape.Values(), [&](const TImportedDraw &d, const std::vector<int16_t> &numbers) {
        return Normalized(numbers, EraOfDay(game.Game, game.Game.Calendar.DateOfDraw(d.Draw)), game.Shape);
    });
}

} // namespace

TImportPlan ClassifyDraws(const TCsvDraws &draws, const TCellSource &held, int heldDraws, const TImportGame &game)
{
    return ClassifyForGame(draws, held, heldDraws, game);
}

TImportPlan ClassifyDraws(TCsvDraws &&draws, const TCellSource &held, int heldDraws, const TImportGame &game)
{
    return ClassifyForGame(std::move(draws), held, heldDraws, game);
}

TCsvDraws ReadDrawsFromCsv(const QByteArray &bytes, const TImportGame &game, const TCsvProgress &progress)
{
    if (game.Default)
        return ReadDrawsFromCsv(bytes, game.Shape.Balls(), game.Shape.Highest, progress);
    const TCsvTable table = ReadCsv(bytes, progress);
    const TColumnGuess guess = DetectColumns(table, game);
    if (!guess.Certain)
        throw ECsvError(QStringLiteral("The columns of the file cannot be told: no date column and the columns of %1's numbers were found.")
                            .arg(game.Game.Name));
    return ReadDraws(table, guess.Columns, game);
}

QStringList IgnoredColumns(const TCsvTable &table, const TCsvColumns &columns)
{
    QStringList ignored;
    int width = 0;
    for (size_t r = 0; r < table.Rows.size() && r < 200; ++r)
        width = std::max(width, static_cast<int>(table.Rows[r].Fields.size()));
    auto taken = [&](int col) {
        return col == columns.DateColumn ||
               std::find(columns.NumberColumns.begin(), columns.NumberColumns.end(), col) != columns.NumberColumns.end() ||
               std::find(columns.ExtraColumns.begin(), columns.ExtraColumns.end(), col) != columns.ExtraColumns.end();
    };
    for (int col = 0; col < width; ++col) {
        if (taken(col))
            continue;
        const QString heading = columns.HasHeader && !table.Rows.empty() ? FieldOf(table.Rows[0], col) : QString();
        ignored << (heading.isEmpty() ? QStringLiteral("column %1").arg(col + 1) : heading);
    }
    return ignored;
}
