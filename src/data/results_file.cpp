#include "data/results_file.h"

#include "data/draw_calendar.h"
#include "base/Convert.h"
#include "base/Exception.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QtEndian>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>
#include <algorithm>
#include <optional>

TIntegerGrid *DrawResults = nullptr;
int16_t HighestNumber = 49;
int16_t NumbersPerDraw = 7;

const QString ResultsFileName = QStringLiteral("LOTNUM.INI");
const QString SectionNumberInfo = QStringLiteral("Number Information");
const QString SectionUserNumbers = QStringLiteral("user numbers");

namespace {
std::optional<QString> exeDirectoryOverride;
}

int EffectiveNumbersPerDraw()
{
    return NumbersPerDraw >= 1 && NumbersPerDraw <= MaxBallsPerDraw ? NumbersPerDraw : MaxBallsPerDraw;
}

int EffectiveHighestNumber()
{
    if (HighestNumber < 1)
        return 49;
    return HighestNumber > MaxBallNumber ? MaxBallNumber : HighestNumber;
}

void SetExeDirectoryOverride(const QString &directory)
{
    if (directory.isEmpty()) {
        exeDirectoryOverride.reset();
        return;
    }
    exeDirectoryOverride = directory.endsWith(QLatin1Char('/')) ? directory : directory + QLatin1Char('/');
}

QString ExeDirectory()
{
    if (exeDirectoryOverride)
        return *exeDirectoryOverride;
    QString path;
    if (QCoreApplication::instance())
        path = QCoreApplication::applicationFilePath();
    if (path.isEmpty())
        path = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

std::unique_ptr<TIniFile> OpenIniFile(const QString &name)
{
    return std::make_unique<TIniFile>(ExeDirectory() + name);
}

namespace {

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The first count runs of digits of text into out (0 for missing ones), each cut to 16 bits.
void ParseNumbersInto(QStringView text, int16_t *out, size_t count)
{
    std::fill(out, out + count, int16_t(0));
    const qsizetype n = text.size();
    qsizetype at = 0;
    for (size_t i = 0; i < count; ++i) {
        while (at < n && !IsDigit(text[at]))
            ++at;
        if (at >= n)
            break;
        qsizetype end = at;
        uint32_t value = 0;
        while (end < n && IsDigit(text[end])) {
            value = value * 10 + (text[end].unicode() - u'0');
            ++end;
        }
        // Nine digits or fewer always fit; longer runs go through the checked conversion.
        const int32_t v = end - at <= 9 ? static_cast<int32_t>(value) : StrToInt(text.mid(at, end - at));
        out[i] = static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF));
        at = end;
    }
}

} // namespace

std::vector<int16_t> ParseNumberList(QStringView text, int highestIndex)
{
    std::vector<int16_t> result(highestIndex < 0 ? 0 : static_cast<size_t>(highestIndex) + 1, 0);
    ParseNumbersInto(text, result.data(), result.size());
    return result;
}

std::array<uint8_t, 7> DecodeDrawLine(QStringView value)
{
    int16_t numbers[7];
    ParseNumbersInto(value.left(TIniFile::MaxValueLength), numbers, 7);
    std::array<uint8_t, 7> out{};
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<uint8_t>(numbers[i] & 0xFF);
    return out;
}

namespace {

// The file is read and written here directly, by the grammar TIniFile reads it by
// (base/IniGrammar.h), without building the general model: a load or a save of thousands of
// draws is one pass over the bytes. The fuzz target checks that both read alike.

// Whether the section header's name (tokens of the line at p) is name.
bool SectionNamed(const char *p, const IniGrammar::Tokens &tokens, QLatin1StringView name)
{
    return IniGrammar::SameName(p + tokens.name.start, tokens.name.length, name.data(), name.size());
}

enum class Region : uint8_t { Other, Info, Numbers, Late };

struct Span {
    int32_t start = 0, end = 0;
    qsizetype size() const { return end - start; }
};

// One line of the file, as the saver needs it.
struct FileLine {
    int32_t start = 0, next = 0; // the line's bytes, and where the next line starts
    Span key;                    // empty unless an entry
    Region region = Region::Other;
    uint16_t draw = 0;           // in "user numbers": the draw its key names (1 to 9248), else 0
};

enum class Status : uint8_t { None, Empty, Failed, Stored };

// What the first occurrence of a key in "user numbers" holds. Only the first 255 bytes of
// a value are ever decoded.
struct FirstKey {
    int32_t line = -1;
    int32_t valueStart = 0;
    uint8_t valueSize = 0;
    Status status = Status::None;
};

// Per draw: the numbers stored, the line that stored them (to be replaced when the user
// changes the draw) or, for a draw never stored, the last line naming it; and its plain
// decimal key. One record, so that a line touches one place.
struct DrawSlot {
    uint64_t numbers = 0; // byte j (from the lowest) is the number of position j + 1
    int32_t lineOf = -1;
    int32_t writer = -1;  // first-occurrence line whose value is in numbers
    FirstKey first;
};

struct Scan {
    bool bom = false;
    bool keepLines = false;
    QByteArray lineEnd = "\r\n";
    std::vector<FileLine> lines;
    // Where lines of other sections and of later copies of ours lie (first, one past the last).
    std::pair<int32_t, int32_t> otherLines{0, 0}, lateLines{0, 0};
    bool hasInfo = false, hasNumbers = false;
    int32_t infoHeader = -1, numbersHeader = -1;
    int32_t fromLine = -1, howManyLine = -1; // first occurrences in "Number Information"
    Span fromValue, howManyValue;

    std::vector<DrawSlot> draws;          // by draw number
    QHash<QString, FirstKey> firstByName; // any key that is no plain decimal, by its folded name
    uint16_t rowCount = 0;
    std::vector<std::pair<int32_t, Span>> unread; // first-occurrence lines not read as draws, and their keys

    // The table grows with the highest draw named, so that a small file costs little.
    void Ensure(int d)
    {
        if (static_cast<size_t>(d) >= draws.size()) [[unlikely]]
            Grow(d);
    }
    void Grow(int d)
    {
        draws.resize(std::min<size_t>(std::max<size_t>(static_cast<size_t>(d) + 1, draws.size() * 2), HighestCalendarDraw + 1));
    }
    void Keep(const FileLine &line)
    {
        if (line.region == Region::Other || line.region == Region::Late) {
            auto &range = line.region == Region::Other ? otherLines : lateLines;
            const auto i = static_cast<int32_t>(lines.size());
            if (range.first == range.second)
                range.first = i;
            range.second = i + 1;
        }
        lines.push_back(line);
    }
    int32_t LineOf(int d) const { return static_cast<size_t>(d) < draws.size() ? draws[static_cast<size_t>(d)].lineOf : -1; }
};

// Decodes the first seven runs of digits of value (at most 255 characters), each cut to
// its low 8 bits. A run too long for 32 bits fails, as the conversion would.
// p[n] must be readable (a QByteArray's data always is: it ends with a terminator).
bool DecodeBytesScalar(const char *p, qsizetype n, uint64_t &out)
{
    if (n > TIniFile::MaxValueLength)
        n = TIniFile::MaxValueLength;
    const char *at = p, *const end = p + n;
    const auto digit = [](char c) { return static_cast<unsigned>(c - '0'); };
    uint64_t numbers = 0; // byte i is number i: kept in a register, stored once
    for (int i = 0; i < 7; ++i) {
        while (at < end && digit(*at) > 9)
            ++at;
        if (at >= end)
            break;
        // Numbers of one or two digits without a branch on which: a mispredicted branch per
        // number would cost more than the rest of the decoding.
        const unsigned first = digit(at[0]), second = digit(at[1]);
        const unsigned two = static_cast<unsigned>(at + 1 < end) & static_cast<unsigned>(second <= 9);
        uint64_t value = first + two * (first * 9 + second);
        at += 1 + two;
        if (at < end && digit(*at) <= 9) {
            // Longer runs: nine digits always fit, a longer one may be too large for 32 bits.
            const char *const start = at - 2;
            while (at < end && digit(*at) <= 9)
                value = value * 10 + digit(*at++);
            if (at - start > 9) {
                const char *lead = start;
                while (lead < at - 1 && *lead == '0')
                    ++lead;
                if (at - lead > 10 || value > 0x7FFFFFFFull)
                    return false;
            }
        }
        numbers |= (value & 0xFF) << (8 * i);
    }
    out = numbers;
    return true;
}


// A long run of digits: nine always fit, a longer one may be too large for 32 bits.
bool LongRun(const char *start, const char *end, uint64_t &value)
{
    value = 0;
    const char *lead = start;
    while (lead < end - 1 && *lead == '0')
        ++lead;
    if (end - lead > 10)
        return false;
    for (const char *c = lead; c < end; ++c)
        value = value * 10 + static_cast<unsigned>(*c - '0');
    return value <= 0x7FFFFFFFull;
}

// The same as DecodeBytesScalar. A value of at most 32 bytes with 32 readable bytes from p
// (the usual draw) is classified at once: a mask of its digits, whose runs are the numbers.
bool DecodeBytes(const char *p, qsizetype n, const char *bufferEnd, uint64_t &out)
{
#if defined(__SSE2__)
    if (n <= 32 && bufferEnd - p >= 32) {
        const __m128i zero = _mm_set1_epi8('0'), nine = _mm_set1_epi8(9);
        const auto digits = [&](const char *at) {
            const __m128i t = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(at)), zero);
            return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(t, nine), t)));
        };
        uint32_t mask = digits(p) | digits(p + 16) << 16;
        if (n < 32)
            mask &= (1u << n) - 1;
        uint32_t starts = mask & ~(mask << 1);
        uint64_t numbers = 0;
        for (int i = 0; i < 7 && starts; ++i) {
            const int at = std::countr_zero(starts);
            starts &= starts - 1;
            const int length = std::countr_zero(~(mask >> at));
            const unsigned first = static_cast<unsigned>(p[at] - '0'), second = static_cast<unsigned>(p[at + 1] - '0');
            uint64_t value = first + static_cast<unsigned>(length >= 2) * (first * 9 + second);
            if (length > 2 && !LongRun(p + at, p + at + length, value))
                return false;
            numbers |= (value & 0xFF) << (8 * i);
        }
        out = numbers;
        return true;
    }
#endif
    (void)bufferEnd;
    return DecodeBytesScalar(p, n, out);
}

// The draw a key names: a plain decimal key directly, anything else through the
// conversion. 0 when it is no whole number or names no draw of the calendar.
int32_t KeyNumber(const char *p, qsizetype n, bool &plain, bool &valid)
{
    plain = n > 0 && n <= 9 && p[0] != '0';
    int32_t value = 0;
    for (qsizetype i = 0; plain && i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            plain = false;
        else
            value = value * 10 + (p[i] - '0');
    }
    if (plain) {
        valid = true;
        return value;
    }
    valid = TryStrToInt(QString::fromLatin1(p, n), value);
    return valid ? value : 0;
}

#if defined(__SSE2__)
// The usual line of "user numbers" ("1234=1 2 3 4 5 6 7 \r\n"), read at once from masks of
// the 32 bytes at p: a plain decimal key of one to four digits at the line's start naming a
// draw of the calendar, an equals sign, then only digits and blanks up to a line end within
// the 32 bytes, with at least one digit and no number of more than two digits. Such a line
// reads exactly as the general path reads it; any other gives false and goes that way.
struct UsualLine {
    int draw = 0;
    int keySize = 0;
    int valueStart = 0, valueEnd = 0; // from p
    int next = 0;                     // where the next line starts, from p
    uint64_t numbers = 0;             // as DecodeBytes gives them
};

bool ReadUsualLine(const char *p, UsualLine &line)
{
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16));
    const auto bits = [](__m128i a, __m128i b) {
        return static_cast<uint32_t>(_mm_movemask_epi8(a)) | static_cast<uint32_t>(_mm_movemask_epi8(b)) << 16;
    };
    const auto equal = [&](char c) {
        const __m128i v = _mm_set1_epi8(c);
        return bits(_mm_cmpeq_epi8(lo, v), _mm_cmpeq_epi8(hi, v));
    };
    // Bytes from..from + span (unsigned), and their offsets from from.
    const auto within = [](__m128i v, char from, char span, __m128i &offset) {
        offset = _mm_sub_epi8(v, _mm_set1_epi8(from));
        return _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(span)), offset);
    };
    __m128i dlo, dhi, unused;
    const __m128i isDigitLo = within(lo, '0', 9, dlo), isDigitHi = within(hi, '0', 9, dhi);
    const uint32_t digits = bits(isDigitLo, isDigitHi);
    const auto lineEnds = [](__m128i v) {
        return _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')));
    };
    const uint32_t newlines = bits(lineEnds(lo), lineEnds(hi));
    const int eq = std::countr_zero(~digits); // the key's end
    if (newlines == 0 || eq < 1 || eq > 4 || p[eq] != '=' || p[0] == '0')
        return false;
    const int nl = std::countr_zero(newlines);
    if (eq >= nl)
        return false;
    const uint32_t range = ((1u << nl) - 1) & ~((2u << eq) - 1); // between "=" and the line end
    const uint32_t blanks = equal(' ') | bits(within(lo, 9, 4, unused), within(hi, 9, 4, unused));
    const uint32_t value = digits & range;
    if (((digits | blanks) & range) != range || value == 0 || (value & value << 1 & value << 2) != 0)
        return false;
    // The key's digits at once: right-aligned in a word (leading zero digits), then pairs
    // and pairs of pairs combined.
    uint32_t key = 0;
    std::memcpy(&key, p, 4);
    key = (qFromLittleEndian(key) - 0x30303030u) << (8 * (4 - eq));
    key = (key * 10 + (key >> 8)) & 0x00FF00FFu;
    const int draw = static_cast<int>((key * 100 + (key >> 16)) & 0xFFFFu);
    if (draw > HighestCalendarDraw)
        return false;

    // A number's value at its last digit: that digit plus ten times the byte before it as a
    // digit (0 for any other byte). Positions 32 up read 0.
    const __m128i vlo = _mm_and_si128(dlo, isDigitLo), vhi = _mm_and_si128(dhi, isDigitHi);
    const auto tenfoldPlus = [](__m128i before, __m128i digit) {
        const __m128i x2 = _mm_add_epi8(before, before), x4 = _mm_add_epi8(x2, x2);
        return _mm_add_epi8(_mm_add_epi8(_mm_add_epi8(x4, x4), x2), digit);
    };
    alignas(16) uint8_t at[48];
    _mm_store_si128(reinterpret_cast<__m128i *>(at), tenfoldPlus(_mm_slli_si128(vlo, 1), vlo));
    _mm_store_si128(reinterpret_cast<__m128i *>(at + 16),
                    tenfoldPlus(_mm_or_si128(_mm_slli_si128(vhi, 1), _mm_srli_si128(vlo, 15)), vhi));
    _mm_store_si128(reinterpret_cast<__m128i *>(at + 32), _mm_setzero_si128());
    // Seven rounds whatever the count, without a branch: past the last number the bits from
    // 32 up point at zeros.
    uint64_t ends = static_cast<uint64_t>(value & ~(value >> 1)) | ~uint64_t(0) << 32;
    uint64_t numbers = 0;
    for (int i = 0; i < 7; ++i) {
        numbers |= static_cast<uint64_t>(at[std::countr_zero(ends)]) << (8 * i);
        ends &= ends - 1;
    }
    line.draw = draw;
    line.keySize = eq;
    line.valueStart = std::countr_zero(value);
    line.valueEnd = 32 - std::countl_zero(value);
    line.next = nl + IniGrammar::LineEndLength(p + nl, p + 33); // p[32] is readable: the terminator at least
    line.numbers = numbers;
    return true;
}
#endif

// A key's first occurrence stores its value into the draw; decoded, when given, is that
// value's numbers already read.
void Store(Scan &scan, const QByteArray &bytes, FirstKey &first, uint16_t d, Span key, const uint64_t *decoded)
{
    DrawSlot &slot = scan.draws[d];
    const char *value = bytes.constData() + first.valueStart;
    if (first.status == Status::None) {
        // The first occurrence of this key: its value is decoded straight into the draw.
        uint64_t numbers = 0;
        if (first.valueSize == 0) {
            first.status = Status::Empty;
        } else if (decoded) {
            first.status = Status::Stored;
            slot.numbers = *decoded;
        } else if (!DecodeBytes(value, first.valueSize, bytes.constData() + bytes.size(), numbers)) {
            first.status = Status::Failed;
            scan.unread.emplace_back(first.line, key);
        } else {
            first.status = Status::Stored;
            slot.numbers = numbers;
        }
    } else if (first.status == Status::Stored && slot.writer != first.line) {
        // A later line of the same key stores the first one's value again (as reading the
        // key gives it); that differs only when another spelling of the draw came between.
        DecodeBytes(value, first.valueSize, bytes.constData() + bytes.size(), slot.numbers);
    }
    if (first.status != Status::Stored) {
        if (slot.writer < 0)
            slot.lineOf = first.line;
        return;
    }
    slot.writer = first.line;
    slot.lineOf = first.line;
    if (d > scan.rowCount)
        scan.rowCount = d;
}

// An entry of "user numbers" on line index: its key, value, and the draw it names (0 if none).
void NumbersEntry(Scan &scan, const QByteArray &bytes, int32_t index, Span key, Span value, int32_t d, bool plain,
                  const uint64_t *decoded)
{
    FirstKey *first = nullptr;
    if (plain && d != 0) {
        scan.Ensure(d);
        first = &scan.draws[static_cast<size_t>(d)].first;
    } else {
        const QString name = IniGrammar::FoldedName(bytes.constData() + key.start, key.size());
        first = &scan.firstByName[name];
        if (d != 0)
            scan.Ensure(d);
    }
    if (first->line < 0) {
        first->line = index;
        first->valueStart = value.start;
        first->valueSize = static_cast<uint8_t>(std::min<qsizetype>(value.size(), TIniFile::MaxValueLength));
        if (d == 0) {
            scan.unread.emplace_back(index, key);
            first->status = Status::Failed;
        }
    }
    if (d != 0)
        Store(scan, bytes, *first, static_cast<uint16_t>(d), key, decoded);
}

Scan ScanFile(const QByteArray &bytes, bool keepLines)
{
    Scan scan;
    scan.keepLines = keepLines;
    const char *const base = bytes.constData();
    const qsizetype total = bytes.size();
    qsizetype pos = 0;
    pos = IniGrammar::BomLength(bytes);
    scan.bom = pos > 0;
    if (const char *at = IniGrammar::FindLineEnd(base + pos, base + total); at < base + total)
        scan.lineEnd = QByteArray(at, IniGrammar::LineEndLength(at, base + total));
    scan.Ensure(std::min<int>(static_cast<int>(total / 16), HighestCalendarDraw));
    if (keepLines)
        scan.lines.reserve(static_cast<size_t>(total / 24 + 8));

    Region region = Region::Other;
    int32_t index = -1;
    while (pos < total) {
#if defined(__SSE2__)
        UsualLine usual;
        if (region == Region::Numbers && total - pos >= 32 && ReadUsualLine(base + pos, usual)) {
            ++index;
            const auto at = static_cast<int32_t>(pos);
            const Span key{at, at + usual.keySize}, value{at + usual.valueStart, at + usual.valueEnd};
            scan.Ensure(usual.draw);
            DrawSlot &slot = scan.draws[static_cast<size_t>(usual.draw)];
            if (slot.first.line < 0) [[likely]] {
                // The key's first line (what NumbersEntry does for it).
                slot.first = FirstKey{index, value.start, static_cast<uint8_t>(value.size()), Status::Stored};
                slot.numbers = usual.numbers;
                slot.writer = slot.lineOf = index;
                scan.rowCount = std::max(scan.rowCount, static_cast<uint16_t>(usual.draw));
            } else {
                NumbersEntry(scan, bytes, index, key, value, usual.draw, true, &usual.numbers);
            }
            pos += usual.next;
            if (keepLines)
                scan.lines.push_back(FileLine{at, static_cast<int32_t>(pos), key, Region::Numbers, static_cast<uint16_t>(usual.draw)});
            continue;
        }
#endif
        const char *const lineStart = base + pos;
        const char *const stop = IniGrammar::FindLineEnd(lineStart, base + total);
        const auto at = static_cast<int32_t>(pos);
        pos = stop - base + IniGrammar::LineEndLength(stop, base + total);
        ++index;
        const IniGrammar::Tokens tokens = IniGrammar::Tokenize(lineStart, static_cast<int>(stop - lineStart));
        FileLine line;
        line.start = at;
        line.next = static_cast<int32_t>(pos);

        if (tokens.kind == IniGrammar::LineKind::Section) {
            if (SectionNamed(lineStart, tokens, QLatin1StringView("number information"))) {
                region = scan.hasInfo ? Region::Late : Region::Info;
                if (!scan.hasInfo)
                    scan.infoHeader = index;
                scan.hasInfo = true;
            } else if (SectionNamed(lineStart, tokens, QLatin1StringView("user numbers"))) {
                region = scan.hasNumbers ? Region::Late : Region::Numbers;
                if (!scan.hasNumbers)
                    scan.numbersHeader = index;
                scan.hasNumbers = true;
            } else {
                region = Region::Other;
            }
            line.region = region;
            if (keepLines)
                scan.Keep(line);
            continue;
        }
        line.region = region;
        if (tokens.kind == IniGrammar::LineKind::Entry && (region == Region::Info || region == Region::Numbers)) {
            const char *const key = lineStart + tokens.name.start;
            const int keySize = tokens.name.length;
            line.key = Span{at + tokens.name.start, at + tokens.name.start + keySize};
            const Span value{at + tokens.value.start, at + tokens.value.start + tokens.value.length};
            if (region == Region::Info) {
                if (scan.fromLine < 0 && IniGrammar::SameName(key, keySize, "from", 4)) {
                    scan.fromLine = index;
                    scan.fromValue = value;
                } else if (scan.howManyLine < 0 && IniGrammar::SameName(key, keySize, "how many", 8)) {
                    scan.howManyLine = index;
                    scan.howManyValue = value;
                }
            } else {
                bool plain = false, valid = false;
                const int32_t d = KeyNumber(key, keySize, plain, valid);
                const bool inRange = valid && d >= 1 && d <= HighestCalendarDraw;
                if (inRange)
                    line.draw = static_cast<uint16_t>(d);
                NumbersEntry(scan, bytes, index, line.key, value, inRange ? d : 0, plain, nullptr);
            }
        }
        if (keepLines)
            scan.Keep(line);
    }
    return scan;
}

int16_t ShapeValue(const QByteArray &bytes, int32_t line, Span value, int16_t fallback)
{
    if (line < 0)
        return fallback;
    const QString text = QString::fromLatin1(bytes.constData() + value.start, std::min<qsizetype>(value.size(), TIniFile::MaxValueLength));
    return static_cast<int16_t>(TIniFile::IntegerOf(text, fallback));
}

TLoadProblems g_problems;

QString ResultsPath()
{
    return QFileInfo(ExeDirectory() + ResultsFileName).absoluteFilePath();
}

} // namespace

bool TLoadProblems::Empty() const
{
    return unreadCount == 0 && outOfRangeDraws.empty();
}

QString TLoadProblems::Message() const
{
    // Long lists name the first few.
    const auto list = [&](qsizetype count, const auto &item) {
        QStringList names;
        for (qsizetype i = 0; i < std::min(count, Named); ++i)
            names << item(i);
        QString out = names.join(QStringLiteral(", "));
        if (count > Named)
            out += QStringLiteral(" and %1 more").arg(count - Named);
        return out;
    };
    QStringList parts;
    if (unreadCount > 0)
        parts << QStringLiteral("These lines of [%1] in %2 could not be read as draws: %3. They stay in the file as they are.")
                     .arg(SectionUserNumbers, ResultsFileName,
                          list(unreadCount, [&](qsizetype i) { return QLatin1Char('\'') + unreadKeys[i] + QLatin1Char('\''); }));
    if (!outOfRangeDraws.empty())
        parts << QStringLiteral("These draws hold numbers outside 1 to %1: %2. They are kept as they are.")
                     .arg(highestNumber)
                     .arg(list(static_cast<qsizetype>(outOfRangeDraws.size()),
                               [&](qsizetype i) { return QString::number(outOfRangeDraws[static_cast<size_t>(i)]); }));
    return parts.join(QStringLiteral("\n\n"));
}

const TLoadProblems &LoadProblems()
{
    return g_problems;
}

TResultsEvents &ResultsEvents()
{
    static TResultsEvents events;
    return events;
}

void LoadResults()
{
    if (!DrawResults)
        DrawResults = new TIntegerGrid();
    else
        DrawResults->Clear();
    g_problems = TLoadProblems();

    QByteArray bytes;
    if (ReadWholeFile(ExeDirectory() + ResultsFileName, bytes) == ReadOutcome::Failed)
        throw Exception(FormatMessage(QStringLiteral("Unable to read %s"), ResultsPath()));
    const Scan scan = ScanFile(bytes, false);
    HighestNumber = ShapeValue(bytes, scan.fromLine, scan.fromValue, 49);
    NumbersPerDraw = ShapeValue(bytes, scan.howManyLine, scan.howManyValue, 7);
    const int columns = EffectiveNumbersPerDraw();
    const int highest = EffectiveHighestNumber();

    // Every draw straight into the table; a draw holding a number above the highest is
    // listed (any of its bytes above highest: the bytes are 0 to 255, highest at most 54).
    const uint16_t rows = scan.rowCount;
    std::unique_ptr<bool[]> present(new bool[rows > 0 ? rows : 1]);
    for (size_t d = 1; d <= rows; ++d)
        present[d - 1] = scan.draws[d].writer >= 0;
    const uint64_t kept = columns >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * columns)) - 1;
    constexpr uint64_t ones = ~uint64_t(0) / 255;
    const uint64_t above = ones * static_cast<uint64_t>(127 - highest);
    DrawResults->FillRowsWith(rows, static_cast<uint16_t>(columns), present.get(), [&](uint16_t d, int16_t *cells) {
        const uint64_t packed = scan.draws[d].numbers & kept;
        if (columns == MaxBallsPerDraw) {
            for (int j = 0; j < MaxBallsPerDraw; ++j) // the usual shape, unrolled
                cells[j] = static_cast<uint8_t>(packed >> (8 * j));
        } else {
            for (int j = 0; j < columns; ++j)
                cells[j] = static_cast<uint8_t>(packed >> (8 * j));
        }
        if (((packed + above) | packed) & (ones << 7))
            g_problems.outOfRangeDraws.push_back(d);
    });
    g_problems.highestNumber = highest;

    g_problems.unreadCount = static_cast<qsizetype>(scan.unread.size());
    for (const auto &[line, key] : scan.unread) {
        if (g_problems.unreadKeys.size() >= TLoadProblems::Named)
            break;
        const qsizetype shown = std::min<qsizetype>(key.size(), MaxQuotedLength + 1);
        g_problems.unreadKeys << QuotedText(QString::fromLatin1(bytes.constData() + key.start, shown));
    }
    Q_EMIT ResultsEvents().Reloaded();
}

bool SaveResults(const TCellSource &grid)
{
    const QString path = ExeDirectory() + ResultsFileName;
    QByteArray bytes;
    // A file that exists but cannot be read is never replaced.
    if (ReadWholeFile(path, bytes) == ReadOutcome::Failed)
        throw Exception(FormatMessage(QStringLiteral("Unable to write to %s"), ResultsPath()));
    const Scan scan = ScanFile(bytes, true);
    const int columns = EffectiveNumbersPerDraw();
    const int rows = std::min(grid.RowCount(), static_cast<int>(HighestCalendarDraw));

    // A row is written when a reload would not give what the grid shows; rows past the
    // file's last draw are the user's new draws and always written.
    const auto rowValue = [&](int r, QString &value) {
        value.resize(0);
        for (int j = 1; j <= columns; ++j) {
            value += grid.CellText(j + 1, r - 1);
            value += QLatin1Char(' ');
        }
    };
    const uint64_t kept = columns >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * columns)) - 1;
    std::vector<uint8_t> changed(static_cast<size_t>(rows) + 1, 0);
    bool anyChanged = rows > scan.rowCount; // new draws
    QString value;
    value.reserve(64);
    for (int r = 1; r <= rows; ++r) {
        if (r > scan.rowCount) {
            changed[static_cast<size_t>(r)] = 1;
            continue;
        }
        const uint64_t stored = scan.draws[static_cast<size_t>(r)].numbers & kept;
        // Cells that are each one plain number compare directly (their low eight bits, as a
        // reload keeps them); anything else (an empty cell, two numbers in one) through the
        // value the row would be written as.
        uint32_t shownNumbers[MaxBallsPerDraw];
        const bool plain = grid.RowNumbers(2, columns, r - 1, shownNumbers) == columns;
        uint64_t shownPacked = 0;
        for (int j = 0; j < columns && plain; ++j)
            shownPacked |= static_cast<uint64_t>(shownNumbers[j] & 0xFF) << (8 * j);
        bool same = shownPacked == stored;
        if (!plain) {
            rowValue(r, value);
            const std::array<uint8_t, 7> shown = DecodeDrawLine(value);
            same = true;
            for (int j = 0; j < columns; ++j)
                same = same && shown[static_cast<size_t>(j)] == static_cast<uint8_t>(stored >> (8 * j));
        }
        changed[static_cast<size_t>(r)] = !same;
        anyChanged |= !same;
    }

    // New lines for changed draws that no line names: after the line of the nearest lower
    // draw, else before the first line of a draw, else after the section's last entry.
    const std::vector<FileLine> &lines = scan.lines;
    const int32_t sectionEnd = [&] {
        int32_t i = scan.numbersHeader;
        if (i >= 0)
            while (i + 1 < static_cast<int32_t>(lines.size()) && lines[static_cast<size_t>(i) + 1].region == Region::Numbers)
                ++i;
        return i;
    }();
    int32_t front = scan.numbersHeader, lastEntry = scan.numbersHeader;
    bool seenDraw = false;
    for (int32_t i = scan.numbersHeader + 1; anyChanged && scan.numbersHeader >= 0 && i <= sectionEnd; ++i) {
        const FileLine &l = lines[static_cast<size_t>(i)];
        if (l.key.size() == 0)
            continue;
        lastEntry = i;
        if (l.draw != 0 && !seenDraw) {
            seenDraw = true;
            front = i - 1;
        }
    }
    if (!seenDraw)
        front = lastEntry;
    std::vector<std::pair<int32_t, uint16_t>> inserts; // (after this line, draw)
    int32_t previous = -1;
    for (int d = 1; anyChanged && d <= rows; ++d) {
        const int32_t at = scan.LineOf(d);
        if (at >= 0)
            previous = at;
        else if (changed[static_cast<size_t>(d)])
            inserts.emplace_back(previous >= 0 ? previous : front, static_cast<uint16_t>(d));
    }
    std::stable_sort(inserts.begin(), inserts.end(), [](const auto &a, const auto &b) { return a.first < b.first; });

    QByteArray out;
    out.reserve(bytes.size() + static_cast<qsizetype>(inserts.size()) * 32 + 128);
    // Every line copied keeps its own line end, and so does a line written in place of one;
    // a new line takes the end of the line before it (the file's first where none is).
    const QByteArray &firstEnd = scan.lineEnd;
    const auto endOf = [&](const FileLine &l) -> QByteArrayView {
        if (l.next == l.start)
            return {};
        const char last = bytes[l.next - 1];
        if (last == '\r')
            return QByteArrayView(bytes.constData() + l.next - 1, 1);
        if (last != '\n')
            return {};
        const bool pair = l.next - 2 >= l.start && bytes[l.next - 2] == '\r';
        return QByteArrayView(bytes.constData() + l.next - 1 - pair, 1 + pair);
    };
    QByteArrayView lastEnd = firstEnd;
    bool pendingEnd = false; // the last line copied had no line end (the file's last line)
    // Lines that follow each other in the file are copied as one run.
    qsizetype runStart = 0, runEnd = 0;
    const auto flush = [&] {
        out.append(bytes.constData() + runStart, runEnd - runStart);
        runStart = runEnd = 0;
    };
    const auto copyLine = [&](const FileLine &l) {
        if (pendingEnd) {
            flush();
            out += firstEnd;
        }
        if (l.start != runEnd || runStart == runEnd) {
            flush();
            runStart = l.start;
        }
        runEnd = l.next;
        const QByteArrayView end = endOf(l);
        pendingEnd = end.isEmpty();
        lastEnd = pendingEnd ? QByteArrayView(firstEnd) : end;
    };
    // replaced: the line this one takes the place of; it keeps that line's end (the file's
    // first for the file's last line, which had none).
    const auto newLine = [&](QByteArrayView text, const FileLine *replaced = nullptr) {
        flush();
        if (pendingEnd)
            out += firstEnd;
        out += text;
        if (replaced) {
            const QByteArrayView own = endOf(*replaced);
            lastEnd = own.isEmpty() ? QByteArrayView(firstEnd) : own;
        }
        out += lastEnd;
        pendingEnd = false;
    };
    const auto drawLine = [&](QByteArrayView key, int d, const FileLine *replaced = nullptr) {
        rowValue(d, value);
        QByteArray text;
        text.reserve(key.size() + value.size() + 1);
        text += key;
        text += '=';
        text += value.toLatin1();
        newLine(text, replaced);
    };
    auto nextInsert = inserts.cbegin();
    const auto insertsAfter = [&](int32_t i) {
        for (; nextInsert != inserts.cend() && nextInsert->first == i; ++nextInsert)
            drawLine(QByteArray::number(nextInsert->second), nextInsert->second);
    };

    if (scan.bom)
        out.append(TIniFile::Utf8Bom);
    for (int32_t i = scan.otherLines.first; i < scan.otherLines.second; ++i)
        if (lines[static_cast<size_t>(i)].region == Region::Other)
            copyLine(lines[static_cast<size_t>(i)]);

    // "Number Information": the shape lines stay as they are while they read as the
    // values in use; missing ones are added after the section's last entry.
    const auto shapeLine = [&](const char *key, int16_t current) {
        return QByteArray(key) + '=' + QByteArray::number(current);
    };
    const bool fromKept = scan.fromLine >= 0 && ShapeValue(bytes, scan.fromLine, scan.fromValue, 49) == HighestNumber;
    const bool howManyKept = scan.howManyLine >= 0 && ShapeValue(bytes, scan.howManyLine, scan.howManyValue, 7) == NumbersPerDraw;
    const auto missingShape = [&] {
        if (scan.fromLine < 0)
            newLine(shapeLine("from", HighestNumber));
        if (scan.howManyLine < 0)
            newLine(shapeLine("how many", NumbersPerDraw));
    };
    if (scan.hasInfo) {
        int32_t last = scan.infoHeader;
        for (int32_t i = scan.infoHeader + 1; i < static_cast<int32_t>(lines.size()) && lines[static_cast<size_t>(i)].region == Region::Info; ++i)
            if (lines[static_cast<size_t>(i)].key.size() > 0)
                last = i;
        for (int32_t i = scan.infoHeader; i < static_cast<int32_t>(lines.size()) && (i == scan.infoHeader || lines[static_cast<size_t>(i)].region == Region::Info); ++i) {
            if (i == scan.fromLine && !fromKept)
                newLine(shapeLine("from", HighestNumber), &lines[static_cast<size_t>(i)]);
            else if (i == scan.howManyLine && !howManyKept)
                newLine(shapeLine("how many", NumbersPerDraw), &lines[static_cast<size_t>(i)]);
            else
                copyLine(lines[static_cast<size_t>(i)]);
            if (i == last)
                missingShape();
        }
    } else {
        newLine(QByteArray("[") + SectionNumberInfo.toLatin1() + ']');
        missingShape();
    }

    // "user numbers": every line as it was, but the lines of changed draws, which take the
    // grid's value under the key as the file spells it, and those of deleted draws.
    if (scan.hasNumbers && !anyChanged && rows >= scan.rowCount) {
        // Nothing changed, added or deleted: the section as it was, one run of its lines
        // (only the file's last line can lack a line end).
        copyLine(FileLine{lines[static_cast<size_t>(scan.numbersHeader)].start, lines[static_cast<size_t>(sectionEnd)].next, Span{}, Region::Numbers, 0});
    } else if (scan.hasNumbers) {
        for (int32_t i = scan.numbersHeader; i <= sectionEnd; ++i) {
            const FileLine &l = lines[static_cast<size_t>(i)];
            const int d = l.draw;
            if (i == scan.numbersHeader || d == 0)
                copyLine(l);
            else if (d > rows && d <= scan.rowCount)
                ; // a draw the user deleted: every line naming it goes
            else if (d <= rows && changed[static_cast<size_t>(d)] && scan.LineOf(d) == i)
                drawLine(QByteArrayView(bytes.constData() + l.key.start, l.key.size()), d, &l);
            else
                copyLine(l);
            insertsAfter(i);
        }
    } else if (!inserts.empty()) {
        newLine(QByteArray("[") + SectionUserNumbers.toLatin1() + ']');
        insertsAfter(-1);
    }

    // Later copies of the two sections are never read; they stay after the ones that are.
    for (int32_t i = scan.lateLines.first; i < scan.lateLines.second; ++i)
        if (lines[static_cast<size_t>(i)].region == Region::Late)
            copyLine(lines[static_cast<size_t>(i)]);

    flush();
    return WriteWholeFile(path, out, TBackup::Keep);
}

void FreeResults()
{
    delete DrawResults;
    DrawResults = nullptr;
}
