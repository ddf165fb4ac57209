#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>

// Integer and date conversions with the old platform's rules and messages.

QString IntToStr(long long value);

// Decimal, or hexadecimal after "$" or "0x"; optional sign; leading blanks allowed.
// Values outside 32 bits, and anything else, raise EConvertError
// "'%s' is not a valid integer value".
int32_t StrToInt(QStringView text);
bool TryStrToInt(QStringView text, int32_t &value);
int32_t StrToIntDef(QStringView text, int32_t fallback);

// Dates are whole-day counts from 30 December 1899 (day 0), kept in a double.
using TDateTime = double;

// Raises EConvertError when the day does not exist.
TDateTime EncodeDate(int year, int month, int day);
bool TryEncodeDate(int year, int month, int day, TDateTime &date);
void DecodeDate(TDateTime date, int &year, int &month, int &day);
int DayOfWeek(TDateTime date); // 1 = Sunday ... 7 = Saturday

// The short date format follows the locale set here (the system locale unless a
// test or caller picks another): its order of day, month and year and its separator.
// Years are always written with four digits.
void SetShortDateLocale(const QLocale &locale);
QString DateToStr(TDateTime date);
// Raises EConvertError "'%s' is not a valid date".
TDateTime StrToDate(const QString &text);
bool TryStrToDate(const QString &text, TDateTime &date);
// A year written with one or two digits, in the hundred-year window that ends 50 years
// after the current year (the window StrToDate reads such years into).
int WindowedYear(int shortYear);

// The order and separator derived from the locale, for callers that show a hint.
struct ShortDateFormat {
    enum Order { DMY, MDY, YMD } order = DMY;
    QChar separator = QLatin1Char('/');
    bool operator==(const ShortDateFormat &) const = default;
};
ShortDateFormat CurrentShortDateFormat();
ShortDateFormat ShortDateFormatFor(const QLocale &locale);

// The whole short date format (with the zero padding of day and month), for code that
// keeps dates as days and writes their texts only when they are shown.
struct ShortDatePattern {
    ShortDateFormat format;
    bool padDay = false;
    bool padMonth = false;
    bool operator==(const ShortDatePattern &) const = default;
};
const ShortDatePattern &CurrentShortDatePattern();
// While one of these lives, the thread that made it reads and writes dates in its own copy
// of a pattern (taken on the interface thread) instead of the shared one, which the
// interface thread may set or work out meanwhile: a worker thread reading a file.
class TThreadDatePattern {
public:
    explicit TThreadDatePattern(const ShortDatePattern &pattern);
    ~TThreadDatePattern();
    TThreadDatePattern(const TThreadDatePattern &) = delete;
    TThreadDatePattern &operator=(const TThreadDatePattern &) = delete;

private:
    ShortDatePattern pattern_;
    const ShortDatePattern *previous_;
};
constexpr int MaxShortDateLength = 10;
// The days FormatShortDate writes: 1 January of the year 1 to 31 December 9999.
constexpr int FirstShortDateDay = -693593;
constexpr int LastShortDateDay = 2958465;
// Writes DateToStr's text of the date in that pattern to out (room for MaxShortDateLength)
// and returns its length; 0 for a date outside the years 1 to 9999, written nowhere.
int FormatShortDate(TDateTime date, const ShortDatePattern &pattern, char16_t *out);
