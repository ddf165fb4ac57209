#include "data/csv_import.h"

#include "data/draw_calendar.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QScopeGuard>
#include <algorithm>
#include <array>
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
int SpaceOrTab(unsigned char c) { return c == ' ' || c == '\t'; }

struct ParseState {
    TCsvTable *table = nullptr;
    bool latin1 = false;
    QStringList fields;
    int line = 0;         // the line being fed
    int rowStart = 0;     // where the open row began
    bool inRow = false;
};

void OnField(void *text, size_t length, void *data)
{
    auto *s = static_cast<ParseState *>(data);
    const char *p = static_cast<const char *>(text);
    const auto n = static_cast<qsizetype>(length);
    s->fields.append(p ? (s->latin1 ? QString::fromLatin1(p, n) : QString::fromUtf8(p, n)) : QString());
}

void OnRow(int, void *data)
{
    auto *s = static_cast<ParseState *>(data);
    s->table->Rows.push_back(TCsvRow{s->inRow ? s->rowStart : s->line, std::move(s->fields)});
    s->fields = QStringList();
    s->inRow = false;
}

struct TextBytes {
    QByteArray bytes;
    bool latin1 = false;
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
    for (const char c : std::as_const(t.bytes)) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f')
            throw ECsvError(QStringLiteral("The file holds binary data, not text: it is not a list of draws."));
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString decoded = utf8.decode(t.bytes);
    t.latin1 = utf8.hasError();
    return t;
}

// Parses the text with one delimiter; maxLines > 0 stops after that many lines and
// returns false, instead of raising, where the sample cannot be parsed with it.
// Progress is told every few thousand lines.
bool Parse(const TextBytes &text, char delimiter, TCsvTable &table, int maxLines, const TCsvProgress &progress)
{
    table.Delimiter = delimiter;
    table.Rows.clear();
    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT_FINI) != 0)
        throw ECsvError(QStringLiteral("Not enough memory to read the file."));
    const auto freeParser = qScopeGuard([&parser] { csv_free(&parser); });
    csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
    csv_set_space_func(&parser, delimiter == '\t' ? SpaceOnly : SpaceOrTab);

    ParseState state;
    state.table = &table;
    state.latin1 = text.latin1;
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

bool AllDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

int YearOf(QStringView digits)
{
    const int value = digits.toInt();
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

bool ReadNumericDate(QStringView text, TDateOrder order, TDateTime &date)
{
    QChar separator;
    for (const QChar c : text) {
        if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.')) {
            separator = c;
            break;
        }
    }
    if (separator.isNull())
        return false;
    const QList<QStringView> parts = text.split(separator);
    if (parts.size() != 3)
        return false;
    for (const QStringView part : parts)
        if (!AllDigits(part) || part.size() > 4)
            return false;
    int year, month, day;
    if (parts[0].size() == 4) {
        year = parts[0].toInt();
        month = parts[1].toInt();
        day = parts[2].toInt();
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
        month = m.toInt();
        day = d.toInt();
    }
    return year > 0 && TryEncodeDate(year, month, day, date);
}

bool ReadsAsDate(QStringView text)
{
    TDateTime d;
    return ReadDate(text, TDateOrder::DMY, d) || ReadDate(text, TDateOrder::MDY, d) || ReadDate(text, TDateOrder::YMD, d);
}

TDateTime FirstDrawDate() { return DateOfDrawNumber(1); }
TDateTime LastCalendarDate() { return DateOfDrawNumber(HighestCalendarDraw); }

bool IsDrawDate(TDateTime date)
{
    if (date < FirstDrawDate() || date > LastCalendarDate())
        return false;
    return DateOfDrawNumber(DrawNumberOfDate(DateToStr(date))) == date;
}

// ---- Columns -----------------------------------------------------------------------------

// A ball number as results files write it: digits only, perhaps with leading zeros.
std::optional<int> BallOf(QStringView text)
{
    const QStringView t = text.trimmed();
    if (!AllDigits(t) || t.size() > 4)
        return std::nullopt;
    return t.toInt();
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
    for (const char *word : {"draw", "set", "machine", "jackpot", "winner", "prize", "week", "seq"})
        if (withoutDrawn.contains(QLatin1String(word)))
            return THeading::Other;
    for (const char *word : {"superzahl", "super6", "spiel77", "joker", "star", "euronum", "euronr", "eurozahl", "megaball",
                             "powerball", "thunderball", "reintegro", "chance"})
        if (h.contains(QLatin1String(word)))
            return THeading::Extra;
    if (h == QLatin1String("mega") || h == QLatin1String("euro"))
        return THeading::Extra;
    for (const char *word : {"bonus", "jolly", "zusatz", "complement", "additional"})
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

QString FieldOf(const TCsvRow &row, int column)
{
    return column >= 0 && column < row.Fields.size() ? row.Fields[column].trimmed() : QString();
}

} // namespace

TCsvTable ReadCsv(const QByteArray &bytes, const TCsvProgress &progress)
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
    Parse(text, best, table, 0, progress);
    if (table.Rows.empty())
        throw ECsvError(QStringLiteral("The file is empty: it holds no draws."));
    return table;
}

bool ReadDate(QStringView text, TDateOrder order, TDateTime &date)
{
    const QStringView t = WithoutTime(text.trimmed());
    if (t.isEmpty())
        return false;
    bool letters = false;
    for (const QChar c : t)
        letters = letters || c.isLetter();
    return letters ? ReadWordDate(t.toString(), date) : ReadNumericDate(t, order, date);
}

TDateOrder DetectDateOrder(const TCsvTable &table, int dateColumn, int firstRow)
{
    const TDateOrder orders[3] = {TDateOrder::DMY, TDateOrder::MDY, TDateOrder::YMD};
    int hits[3] = {0, 0, 0};
    // The first few hundred rows tell the order as well as all of them would.
    constexpr size_t SampleRows = 500;
    const size_t first = static_cast<size_t>(std::max(firstRow, 0));
    for (size_t r = first; r < table.Rows.size() && r < first + SampleRows; ++r) {
        const QString text = FieldOf(table.Rows[r], dateColumn);
        for (int i = 0; i < 3; ++i) {
            TDateTime date;
            if (ReadDate(text, orders[i], date) && IsDrawDate(date))
                ++hits[i];
        }
    }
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

TColumnGuess DetectColumns(const TCsvTable &table, int perDraw, int highest)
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
        c.DateOrder = DetectDateOrder(table, c.DateColumn, static_cast<int>(first));
    const bool allFound = std::find(c.NumberColumns.begin(), c.NumberColumns.end(), -1) == c.NumberColumns.end();
    // The main balls and nothing else that could be the bonus: the file is certain to have none.
    c.NoBonusColumn = bonus < 0 && perDraw >= 2 && c.DateColumn >= 0 && !doubtful && allFound &&
                      static_cast<int>(c.NumberColumns.size()) == perDraw - 1;
    guess.Certain = c.DateColumn >= 0 && !doubtful && allFound &&
                    (static_cast<int>(c.NumberColumns.size()) == perDraw || c.NoBonusColumn);
    return guess;
}

TCsvDraws ReadDraws(const TCsvTable &table, const TCsvColumns &columns, int perDraw, int highest, const TCsvProgress &progress)
{
    TCsvDraws result;
    if (columns.NoBonusColumn) {
        result.NoBonusColumn = true;   // nothing rather than draws without their bonus
        return result;
    }
    std::map<int, int> lineOfDraw;
    const TDateTime firstDraw = FirstDrawDate();
    const TDateTime lastDraw = LastCalendarDate();
    const auto total = static_cast<qint64>(table.Rows.size());
    for (size_t r = columns.HasHeader ? 1 : 0; r < table.Rows.size(); ++r) {
        if (progress && r % 4096 == 0)
            progress(static_cast<qint64>(r), total);
        const TCsvRow &row = table.Rows[r];
        bool empty = true;
        for (const QString &f : row.Fields)
            empty = empty && f.trimmed().isEmpty();
        if (empty)
            continue;
        auto reject = [&](const QString &reason) { result.Rejected.push_back(TRejectedRow{row.Line, reason}); };

        const QString dateText = FieldOf(row, columns.DateColumn);
        TDateTime date = 0;
        if (dateText.isEmpty()) {
            reject(QStringLiteral("no date"));
            continue;
        }
        if (!ReadDate(dateText, columns.DateOrder, date)) {
            reject(QStringLiteral("'%1' is not a date").arg(dateText));
            continue;
        }
        if (date < firstDraw) {
            reject(QStringLiteral("%1 is before the first draw, on %2").arg(dateText, DateToStr(firstDraw)));
            continue;
        }
        if (date > lastDraw) {
            reject(QStringLiteral("%1 is after draw %2 on %3, the last the calendar can date")
                       .arg(dateText)
                       .arg(HighestCalendarDraw)
                       .arg(DateToStr(lastDraw)));
            continue;
        }
        const int16_t draw = DrawNumberOfDate(DateToStr(date));
        if (DateOfDrawNumber(draw) != date) {
            const QString day = QString::fromLatin1(DayNames[DayOfWeek(date) - 1]);
            reject(DayOfWeek(date) == 4 && date < DateOfDrawNumber(LastWeeklyDraw + 1)
                       ? QStringLiteral("%1 is a Wednesday before %2: draws were on Saturdays only")
                             .arg(dateText, DateToStr(DateOfDrawNumber(LastWeeklyDraw + 1)))
                       : QStringLiteral("%1 is a %2: there is no draw that day").arg(dateText, day));
            continue;
        }

        std::vector<int16_t> numbers;
        QString fault;
        for (int i = 0; i < perDraw && fault.isEmpty(); ++i) {
            const QString ball = i == perDraw - 1 ? QStringLiteral("the bonus ball") : QStringLiteral("ball %1").arg(i + 1);
            const int col = i < static_cast<int>(columns.NumberColumns.size()) ? columns.NumberColumns[static_cast<size_t>(i)] : -1;
            const QString text = FieldOf(row, col);
            const std::optional<int> v = BallOf(text);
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
        const auto [at, added] = lineOfDraw.emplace(draw, row.Line);
        if (!added) {
            reject(QStringLiteral("draw %1 (%2) is already on line %3").arg(draw).arg(dateText).arg(at->second));
            continue;
        }
        if (numbers.size() > 1)
            std::sort(numbers.begin(), numbers.end() - 1);
        result.Draws.push_back(TImportedDraw{row.Line, draw, dateText, std::move(numbers)});
    }
    std::sort(result.Draws.begin(), result.Draws.end(), [](const TImportedDraw &a, const TImportedDraw &b) { return a.Draw < b.Draw; });
    std::sort(result.Rejected.begin(), result.Rejected.end(), [](const TRejectedRow &a, const TRejectedRow &b) { return a.Line < b.Line; });
    if (progress)
        progress(total, total);
    return result;
}

TImportPlan ClassifyDraws(const TCsvDraws &draws, const TCellSource &held, int heldDraws, int perDraw)
{
    TImportPlan plan;
    plan.Rejected = draws.Rejected;
    plan.NoBonusColumn = draws.NoBonusColumn;
    heldDraws = std::min(heldDraws, held.RowCount());
    plan.HeldDraws = heldDraws;
    for (const TImportedDraw &d : draws.Draws) {
        if (d.Draw > heldDraws) {
            plan.New.push_back(d);
            continue;
        }
        std::vector<int16_t> numbers;
        bool any = false;
        for (int j = 0; j < perDraw; ++j) {
            const int v = StrToIntDef(held.CellText(j + 2, d.Draw - 1).trimmed(), 0);
            numbers.push_back(static_cast<int16_t>(v));
            any = any || v != 0;
        }
        if (!any) {
            plan.New.push_back(d);
            continue;
        }
        std::vector<int16_t> sorted = numbers;
        if (sorted.size() > 1)
            std::sort(sorted.begin(), sorted.end() - 1);
        if (sorted == d.Numbers)
            plan.Identical.push_back(d);
        else
            plan.Conflicts.push_back(TDrawConflict{d, std::move(numbers)});
    }
    return plan;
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
