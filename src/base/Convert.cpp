/*
 * Turns integers and whole-day dates into text and back. Each date text is written or read through
 * one ShortDatePattern: the calling thread's own if it has set one, else a shared one worked out
 * from the locale on first use and kept until SetShortDateLocale drops it. The raising conversions
 * wrap the Try ones, which report failure by their result and leave the output untouched.
 * DateToStr has a fast path that writes straight into a small buffer and falls back on QDate for
 * dates outside the years 1 to 9999.
 */
#include "base/Convert.h"

#include "base/Exception.h"

#include <QDate>
#include <cstdint>
#include <cmath>
#include <QStringList>
#include <optional>

QString IntToStr(long long value)
{
    return QString::number(value);
}

// One pass from left to right: blanks, sign, base prefix, then digits up to the very end, so a
// trailing blank makes the text invalid. The value is written only on success.
bool TryStrToInt(QStringView text, int32_t &value)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0') && (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // Without a digit there is no number: an empty text, "-", "$" and "0x" all end here.
    if (i >= n)
        return false;
    // Magnitude limit: 2^31 for a negative decimal, 2^31 - 1 otherwise; hex may use all 32 bits.
    const uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    uint64_t magnitude = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return false;
        magnitude = magnitude * base + digit;
        // Tested after each digit, so the magnitude never exceeds the 32-bit limit before the next
        // multiplication and 64 bits cannot overflow, however long the text is.
        if (magnitude > limit)
            return false;
    }
    const int64_t signedValue = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    // Going through uint32_t keeps the low 32 bits, so "$FFFFFFFF" gives -1. The negation above is
    // done in 64 bits because 2^31 has no positive int32_t.
    value = static_cast<int32_t>(static_cast<uint32_t>(signedValue));
    return true;
}

int32_t StrToInt(QStringView text)
{
    int32_t value = 0;
    if (!TryStrToInt(text, value))
        throw EConvertError(FormatMessage(QStringLiteral("'%s' is not a valid integer value"), QuotedText(text)));
    return value;
}

int32_t StrToIntDef(QStringView text, int32_t fallback)
{
    int32_t value = 0;
    return TryStrToInt(text, value) ? value : fallback;
}

namespace {

// Subtracting this from a QDate's Julian day gives the day count kept in a TDateTime; adding it
// goes back.
const qint64 DayZero = QDate(1899, 12, 30).toJulianDay();

std::optional<QLocale> dateLocaleOverride;

QLocale DateLocale()
{
    return dateLocaleOverride ? *dateLocaleOverride : QLocale::system();
}

using Pattern = ShortDatePattern;

// Takes the order from where the first d, M and y stand in the locale's format. "M/d/yy" has them
// at 2, 0 and 4, which gives MDY with "/" and no padding; "dd.MM.yyyy" gives DMY with "." and both
// fields padded.
Pattern PatternFor(const QLocale &locale)
{
    Pattern p;
    const QString f = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype d = f.indexOf(QLatin1Char('d'));
    const qsizetype m = f.indexOf(QLatin1Char('M'));
    const qsizetype y = f.indexOf(QLatin1Char('y'));
    const bool numeric = d >= 0 && m >= 0 && y >= 0 && !f.contains(QLatin1String("MMM")) && !f.contains(QLatin1String("ddd"));
    // A format with month or weekday names, or without one of the three fields, cannot be written
    // as three numbers: it becomes a padded DMY with "/".
    if (!numeric) {
        p.format = ShortDateFormat{ShortDateFormat::DMY, QLatin1Char('/')};
        p.padDay = p.padMonth = true;
        return p;
    }
    // The year-first case is tested first, because the month stands before the day there too and
    // the next test would take it for MDY.
    if (y < m && m < d)
        p.format.order = ShortDateFormat::YMD;
    else if (m < d)
        p.format.order = ShortDateFormat::MDY;
    else
        p.format.order = ShortDateFormat::DMY;
    // The separator is the first character that is not a field letter.
    p.format.separator = QLatin1Char('/');
    for (const QChar c : f) {
        if (c != QLatin1Char('d') && c != QLatin1Char('M') && c != QLatin1Char('y')) {
            // One character is all that is kept: a separator such as ". " is cut to its dot.
            p.format.separator = c;
            break;
        }
    }
    p.padDay = f.contains(QLatin1String("dd"));
    p.padMonth = f.contains(QLatin1String("MM"));
    return p;
}

QString Field(int value, bool pad)
{
    return pad ? QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')) : QString::number(value);
}

// The pattern of the locale in use, worked out once: a draw list formats thousands of dates.
std::optional<Pattern> cachedPattern;
// Null on a thread that has no TThreadDatePattern alive, which then uses the shared cache.
thread_local const Pattern *threadPattern = nullptr;

} // namespace

// The pattern in force before is remembered and put back by the destructor, so these objects may
// nest, provided they end in reverse order on the thread that made them.
TThreadDatePattern::TThreadDatePattern(const ShortDatePattern &pattern) : pattern_(pattern), previous_(threadPattern)
{
    threadPattern = &pattern_;
}

TThreadDatePattern::~TThreadDatePattern()
{
    threadPattern = previous_;
}

// The reference leads into the thread's TThreadDatePattern or into the cache, so it must not be
// held beyond the end of the one or a change of locale in the other.
const ShortDatePattern &CurrentShortDatePattern()
{
    if (threadPattern)
        return *threadPattern;
    if (!cachedPattern)
        cachedPattern = PatternFor(DateLocale());
    return *cachedPattern;
}

void SetShortDateLocale(const QLocale &locale)
{
    dateLocaleOverride = locale;
    cachedPattern.reset();
}

ShortDateFormat ShortDateFormatFor(const QLocale &locale)
{
    return PatternFor(locale).format;
}

ShortDateFormat CurrentShortDateFormat()
{
    return CurrentShortDatePattern().format;
}

bool TryEncodeDate(int year, int month, int day, TDateTime &date)
{
    if (year < 1 || year > 9999)
        return false;
    // QDate checks the month and the day, leap years included.
    const QDate q(year, month, day);
    if (!q.isValid())
        return false;
    // 1 January 1900 comes out as 2, two days after day 0.
    date = static_cast<double>(q.toJulianDay() - DayZero);
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime date = 0;
    if (!TryEncodeDate(year, month, day, date))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return date;
}

namespace {
// The date's day as a QDate; an invalid one (year, month and day 0) for a date beyond every
// calendar (not a number, infinite, or more days off than QDate holds), which would not
// even convert to a day count.
QDate DayOf(TDateTime date)
{
    // Rounding down, not towards zero, puts a time of day before day 0 on its own day: -0.5
    // belongs to day -1.
    const double day = std::floor(date);
    // Written as a negation so that a NaN, for which any such comparison is false, is refused as
    // well.
    if (!(std::fabs(day) < 1e15))
        return QDate();
    return QDate::fromJulianDay(DayZero + static_cast<qint64>(day));
}
} // namespace

void DecodeDate(TDateTime date, int &year, int &month, int &day)
{
    const QDate q = DayOf(date);
    year = q.year();
    month = q.month();
    day = q.day();
}

int DayOfWeek(TDateTime date)
{
    const QDate q = DayOf(date);
    // Sunday's 7 becomes 1 and Saturday's 6 becomes 7. An invalid date has day 0 in Qt and so
    // gives 1.
    return q.dayOfWeek() % 7 + 1; // Qt: Monday 1 .. Sunday 7
}

namespace {

// Year, month and day of a day count from 1 March of year 0 in the proleptic Gregorian
// calendar (the one QDate uses), without QDate: a list formats thousands of dates.
void CivilFromDays(int64_t days, int &year, int &month, int &day)
{
    // An era is 400 years, 146097 days. Division truncates towards zero, so a negative count is
    // lowered first to round down.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    // The terms take out the leap days gone by, so that dividing by 365 gives the year of the era,
    // 0 to 399.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Five months from March on make 153 days, the pattern that turns the day of the year into a
    // month, 0 for March.
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February close a year that began the March before, so they belong to the next
    // calendar year.
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// Day 0 (30 December 1899) counted from 1 March of year 0.
constexpr int64_t EpochFromMarchZero = 693899;

// Writes one or two digits and returns the place after them. The value must be from 0 to 99.
char16_t *PutField(char16_t *out, int value, bool pad)
{
    if (pad || value >= 10)
        *out++ = static_cast<char16_t>(u'0' + value / 10);
    *out++ = static_cast<char16_t>(u'0' + value % 10);
    return out;
}

} // namespace

int FormatShortDate(TDateTime date, const ShortDatePattern &p, char16_t *out)
{
    // Comes before the conversion to an integer, which a NaN or a huge value would not survive.
    // The added 1.0 lets in a time of day on the last day.
    if (!(date >= FirstShortDateDay && date < LastShortDateDay + 1.0))
        return 0;
    int y, m, d;
    CivilFromDays(static_cast<int64_t>(std::floor(date)) + EpochFromMarchZero, y, m, d);
    char16_t *const start = out;
    const char16_t s = p.format.separator.unicode();
    const auto year = [&] {
        *out++ = static_cast<char16_t>(u'0' + y / 1000);
        *out++ = static_cast<char16_t>(u'0' + y / 100 % 10);
        *out++ = static_cast<char16_t>(u'0' + y / 10 % 10);
        *out++ = static_cast<char16_t>(u'0' + y % 10);
    };
    switch (p.format.order) {
    case ShortDateFormat::MDY:
        out = PutField(out, m, p.padMonth);
        *out++ = s;
        out = PutField(out, d, p.padDay);
        *out++ = s;
        year();
        break;
    case ShortDateFormat::YMD:
        year();
        *out++ = s;
        out = PutField(out, m, p.padMonth);
        *out++ = s;
        out = PutField(out, d, p.padDay);
        break;
    case ShortDateFormat::DMY:
    default:
        out = PutField(out, d, p.padDay);
        *out++ = s;
        out = PutField(out, m, p.padMonth);
        *out++ = s;
        year();
        break;
    }
    return static_cast<int>(out - start);
}

QString DateToStr(TDateTime date)
{
    const Pattern &p = CurrentShortDatePattern();
    char16_t text[MaxShortDateLength];
    // A length of 0 means the date is out of range, and only then is the slower text below built.
    // There a year beyond 9999 takes as many digits as it needs, and a date QDate cannot hold
    // shows zeros.
    if (const int n = FormatShortDate(date, p, text))
        return QString(reinterpret_cast<const QChar *>(text), n);
    int y, m, d;
    DecodeDate(date, y, m, d);
    const QString ys = QStringLiteral("%1").arg(y, 4, 10, QLatin1Char('0'));
    const QString ds = Field(d, p.padDay);
    const QString ms = Field(m, p.padMonth);
    const QChar s = p.format.separator;
    switch (p.format.order) {
    case ShortDateFormat::MDY:
        return ms + s + ds + s + ys;
    case ShortDateFormat::YMD:
        return ys + s + ms + s + ds;
    case ShortDateFormat::DMY:
    default:
        return ds + s + ms + s + ys;
    }
}

bool TryStrToDate(const QString &text, TDateTime &date)
{
    const Pattern &p = CurrentShortDatePattern();
    const QStringList parts = text.trimmed().split(p.format.separator);
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    int values[3] = {0, 0, 0};
    int yearDigits = 4;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString field = parts[i].trimmed();
        // Four digits at most also means that toInt cannot overflow.
        if (field.isEmpty() || field.size() > 4)
            return false;
        for (const QChar c : field)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        values[i] = field.toInt();
        const bool isYearField = (p.format.order == ShortDateFormat::YMD) ? i == 0 : i == 2;
        if (isYearField)
            yearDigits = static_cast<int>(field.size());
    }
    int year, month, day;
    const int currentYear = QDate::currentDate().year();
    if (parts.size() == 2) {
        // Day and month only: the current year.
        year = currentYear;
        // In a YMD pattern the loop took the first field for the year: "3-5" left 1 here, and the
        // full current year would have gone through the two-digit window below.
        yearDigits = 4;
        if (p.format.order == ShortDateFormat::MDY || p.format.order == ShortDateFormat::YMD) {
            month = values[0];
            day = values[1];
        } else {
            day = values[0];
            month = values[1];
        }
    } else {
        switch (p.format.order) {
        case ShortDateFormat::MDY:
            month = values[0]; day = values[1]; year = values[2];
            break;
        case ShortDateFormat::YMD:
            year = values[0]; month = values[1]; day = values[2];
            break;
        case ShortDateFormat::DMY:
        default:
            day = values[0]; month = values[1]; year = values[2];
            break;
        }
    }
    // The digits written decide, not the value: "05" goes into the window, while "0005" stays the
    // year 5.
    if (yearDigits <= 2)
        year = WindowedYear(year);
    return TryEncodeDate(year, month, day, date);
}

int WindowedYear(int shortYear)
{
    // The hundred-year window that ends 50 years after this year.
    const int windowEnd = QDate::currentDate().year() + 50;
    // Starts in the century of the window's end and steps back if that is too late. With a window
    // ending in 2075, 30 gives 2030, while 80 gives 2080 and then 1980.
    int year = shortYear + (windowEnd / 100) * 100;
    if (year > windowEnd)
        year -= 100;
    return year;
}

TDateTime StrToDate(const QString &text)
{
    TDateTime date = 0;
    if (!TryStrToDate(text, date))
        throw EConvertError(FormatMessage(QStringLiteral("'%s' is not a valid date"), QuotedText(text)));
    return date;
}
