#include "base/Convert.h"
#include "base/Exception.h"

#include <QDate>
#include <QThread>
#include <cmath>
#include <memory>
#include <gtest/gtest.h>

TEST(Convert, StrToIntAcceptsDecimalHexAndSigns)
{
    const struct {
        const char *text;
        int32_t value;
    } cases[] = {
        {"0", 0}, {"42", 42}, {"-5", -5}, {"+7", 7}, {"  12", 12}, {"0300", 300},
        {"2147483647", 2147483647}, {"-2147483648", INT32_MIN}, {"$1F", 31}, {"0x31", 49},
        {"0XFFFFFFFF", -1}, {"00000000000000000001", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToInt(QString::fromLatin1(c.text)), c.value);
    }
}

TEST(Convert, StrToIntRejectsWithTheMessage)
{
    for (const char *text : {"", "abc", "1.5", "2147483648", "-2147483649", "12 ", "0x", "--1", "1e3"}) {
        try {
            StrToInt(QString::fromLatin1(text));
            ADD_FAILURE() << "accepted " << text;
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid integer value").arg(QString::fromLatin1(text)));
        }
    }
    EXPECT_EQ(StrToIntDef(QStringLiteral("x"), 9), 9);
}

TEST(Convert, EncodeDateCountsDaysFromTheEpoch)
{
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(EncodeDate(1994, 11, 19), 34657.0);
    EXPECT_THROW(EncodeDate(1997, 2, 31), EConvertError);
    EXPECT_EQ(DayOfWeek(EncodeDate(1994, 11, 19)), 7); // Saturday
}

class ShortDate : public ::testing::Test {
protected:
    void TearDown() override { SetShortDateLocale(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
};

TEST_F(ShortDate, FollowsTheLocaleOrderAndSeparatorWithFourDigitYears)
{
    const TDateTime d = EncodeDate(1997, 2, 5);
    const struct {
        QLocale locale;
        const char *text;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "05/02/1997"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "2/5/1997"},
        {QLocale(QLocale::German, QLocale::Germany), "05.02.1997"},
        {QLocale(QLocale::Swedish, QLocale::Sweden), "1997-02-05"},
        {QLocale::c(), "05/02/1997"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        SetShortDateLocale(c.locale);
        EXPECT_EQ(DateToStr(d), QString::fromLatin1(c.text));
        EXPECT_EQ(StrToDate(QString::fromLatin1(c.text)), d);
    }
}

// The direct writer against a plain one over QDate, for every day's kind of field across
// the years it writes (every 97th day from the first, and both ends).
// A worker thread with a pattern of its own reads and writes dates in it whatever the
// shared one is meanwhile, and leaves the shared one alone.
TEST_F(ShortDate, AThreadWithItsOwnPatternKeepsItWhileTheSharedOneChanges)
{
    const TDateTime d = EncodeDate(1997, 2, 5);
    SetShortDateLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    const ShortDatePattern us = CurrentShortDatePattern();
    SetShortDateLocale(QLocale(QLocale::German, QLocale::Germany));
    QString written, afterwards;
    TDateTime read = 0;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        {
            const TThreadDatePattern own(us);
            written = DateToStr(d);
            read = StrToDate(QStringLiteral("2/5/1997"));
        }
        afterwards = DateToStr(d);   // the shared one again
    }));
    worker->start();
    ASSERT_TRUE(worker->wait(10000));
    EXPECT_EQ(written, "2/5/1997");
    EXPECT_EQ(read, d);
    EXPECT_EQ(afterwards, "05.02.1997");
    EXPECT_EQ(DateToStr(d), "05.02.1997");
}

TEST_F(ShortDate, WritesEveryDayAsQDateReadsIt)
{
    const qint64 dayZero = QDate(1899, 12, 30).toJulianDay();
    const TDateTime first = EncodeDate(1, 1, 1), last = EncodeDate(9999, 12, 31);
    for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::Swedish, QLocale::Sweden)}) {
        SCOPED_TRACE(locale.name().toStdString());
        SetShortDateLocale(locale);
        const ShortDatePattern &p = CurrentShortDatePattern();
        const auto expected = [&](TDateTime date) {
            const QDate q = QDate::fromJulianDay(dayZero + static_cast<qint64>(std::floor(date)));
            const auto field = [](int v, bool pad) { return pad ? QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')) : QString::number(v); };
            const QString y = QStringLiteral("%1").arg(q.year(), 4, 10, QLatin1Char('0'));
            const QString m = field(q.month(), p.padMonth), d = field(q.day(), p.padDay);
            const QChar s = p.format.separator;
            return p.format.order == ShortDateFormat::YMD   ? y + s + m + s + d
                   : p.format.order == ShortDateFormat::MDY ? m + s + d + s + y
                                                            : d + s + m + s + y;
        };
        int wrong = 0;
        for (TDateTime date = first; date <= last && wrong < 5; date += 97) {
            char16_t text[MaxShortDateLength];
            const int n = FormatShortDate(date, p, text);
            const QString written(reinterpret_cast<const QChar *>(text), n);
            if (written != expected(date)) {
                ++wrong;
                ADD_FAILURE() << "day " << date << ": " << written.toStdString() << " for " << expected(date).toStdString();
            }
        }
        char16_t text[MaxShortDateLength];
        for (const TDateTime date : {first, last, last + 0.99, EncodeDate(2000, 2, 29), EncodeDate(1900, 3, 1) - 1, -0.5})
            EXPECT_EQ(QString(reinterpret_cast<const QChar *>(text), FormatShortDate(date, p, text)), expected(date)) << date;
        EXPECT_EQ(FormatShortDate(first - 1, p, text), 0);
        EXPECT_EQ(FormatShortDate(last + 1, p, text), 0);
        EXPECT_EQ(FormatShortDate(std::nan(""), p, text), 0);
        EXPECT_FALSE(DateToStr(last + 1).isEmpty());  // beyond the writer, the general way
    }
}

// A date no calendar holds (not a number, infinite, beyond any year) decodes to zeros
// instead of converting out of range.
TEST_F(ShortDate, ADateNoCalendarHoldsDecodesToZeros)
{
    for (const TDateTime date : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -1e300, 1e19, -1e19}) {
        SCOPED_TRACE(date);
        int year = -1, month = -1, day = -1;
        DecodeDate(date, year, month, day);
        EXPECT_EQ(year, 0);
        EXPECT_EQ(month, 0);
        EXPECT_EQ(day, 0);
        EXPECT_EQ(DateToStr(date), "00/00/0000");
    }
}

TEST_F(ShortDate, RejectsImpossibleDatesWithTheMessage)
{
    for (const char *text : {"31/02/1997", "abc", "", "1/2/3/4", "32/01/1997", "00/01/1997", "5/13/1997", "x5/02/1997"}) {
        try {
            StrToDate(QString::fromLatin1(text));
            ADD_FAILURE() << "accepted " << text;
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid date").arg(QString::fromLatin1(text)));
        }
    }
}

TEST_F(ShortDate, TwoDigitYearsFallInTheWindowEndingFiftyYearsAhead)
{
    const int end = QDate::currentDate().year() + 50;
    const int yy = end % 100;
    int year, month, day;
    DecodeDate(StrToDate(QStringLiteral("1/1/%1").arg(yy, 2, 10, QLatin1Char('0'))), year, month, day);
    EXPECT_EQ(year, end);
    DecodeDate(StrToDate(QStringLiteral("1/1/%1").arg((yy + 1) % 100, 2, 10, QLatin1Char('0'))), year, month, day);
    EXPECT_EQ(year, end - 99);
    DecodeDate(StrToDate(QStringLiteral("20/11/94")), year, month, day);
    EXPECT_EQ(year, 1994);
}

TEST(Convert, MessagesQuoteAtMostAScreenfulWithControlsEscaped)
{
    const auto message = [](const QString &text) {
        try {
            StrToInt(text);
        } catch (const EConvertError &e) {
            return e.Message();
        }
        return QString();
    };
    EXPECT_EQ(message(QString(1000000, 'k')), "'" + QString(63, 'k') + QChar(0x2026) + "' is not a valid integer value");
    EXPECT_EQ(message(QString(64, 'k')), "'" + QString(64, 'k') + "' is not a valid integer value");
    EXPECT_EQ(message(QString::fromLatin1("a\0b\tc\r\n\x7f\x85", 9)), QStringLiteral("'a\\x00b\\tc\\r\\n\\x7F\\x85' is not a valid integer value"));
    EXPECT_EQ(QuotedText(QString(40, QChar(1))).size(), MaxQuotedLength - 3); // no escape is cut in half
    EXPECT_EQ(QuotedText(u"\u00e9t\u00e9"), QStringLiteral("\u00e9t\u00e9"));
    EXPECT_THROW(StrToDate(QString(100000, '1')), EConvertError);
}
