#include "data/draw_calendar.h"
#include "base/Exception.h"

#include <gtest/gtest.h>

namespace {
QString Text(int y, int m, int d) { return DateToStr(EncodeDate(y, m, d)); }
} // namespace

TEST(DrawCalendar, DrawNumbersGiveTheirDates)
{
    const struct {
        int16_t draw;
        int y, m, d, weekday;
    } cases[] = {
        {1, 1994, 11, 19, 7}, {2, 1994, 11, 26, 7}, {115, 1997, 1, 25, 7}, {116, 1997, 2, 1, 7},
        {117, 1997, 2, 5, 4}, {118, 1997, 2, 8, 7}, {119, 1997, 2, 12, 4}, {120, 1997, 2, 15, 7},
        {200, 1997, 11, 22, 7}, {201, 1997, 11, 26, 4}, {250, 1998, 5, 16, 7}, {251, 1998, 5, 20, 4},
        {500, 2000, 10, 7, 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.draw);
        const TDateTime date = DateOfDrawNumber(c.draw);
        EXPECT_EQ(date, EncodeDate(c.y, c.m, c.d));
        EXPECT_EQ(DayOfWeek(date), c.weekday);
    }
}

TEST(DrawCalendar, DatesGiveTheFirstDrawOnOrAfterThem)
{
    const struct {
        int y, m, d;
        int16_t draw;
    } cases[] = {
        {1994, 11, 19, 1}, {1994, 11, 20, 2}, {1994, 11, 25, 2}, {1997, 1, 31, 116}, {1997, 2, 1, 116},
        {1997, 2, 2, 117}, {1997, 2, 4, 117}, {1997, 2, 5, 117}, {1997, 2, 6, 118}, {1997, 2, 8, 118},
        {1998, 1, 1, 212}, {1999, 12, 31, 420},
        // before the first draw: never below 1
        {1994, 11, 18, 1}, {1994, 11, 13, 1}, {1994, 1, 1, 1}, {1900, 1, 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        EXPECT_EQ(DrawNumberOfDate(Text(c.y, c.m, c.d)), c.draw);
    }
}

TEST(DrawCalendar, EveryDrawRoundTripsInDayFirstAndMonthFirstLocales)
{
    for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        SetShortDateLocale(locale);
        TDateTime previous = DateOfDrawNumber(1) - 7;
        for (int draw = 1; draw <= HighestCalendarDraw; ++draw) {
            const TDateTime date = DateOfDrawNumber(static_cast<int16_t>(draw));
            ASSERT_EQ(DrawNumberOfDate(DateToStr(date)), draw) << locale.name().toStdString();
            // every day after the previous draw up to this one leads to this draw
            for (TDateTime day = previous + 1; day < date; day += 1)
                ASSERT_EQ(DrawNumberOfDate(DateToStr(day)), draw) << draw;
            previous = date;
        }
    }
    SetShortDateLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(DateOfDrawNumber(117) - DateOfDrawNumber(116), 4.0);
    EXPECT_EQ(DateOfDrawNumber(118) - DateOfDrawNumber(117), 3.0);
}

TEST(DrawCalendar, AnInvalidDateTextRaisesWithThatText)
{
    try {
        DrawNumberOfDate(QStringLiteral("31/02/1997"));
        FAIL() << "no exception";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'31/02/1997' is not a valid date"));
    }
}
