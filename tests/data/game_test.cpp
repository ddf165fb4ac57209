#include "data/game.h"
#include "data/draw_calendar.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QDate ToQDate(TDateTime date)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    return QDate(y, m, d);
}

QDate DrawDate(int draw) { return ToQDate(DateOfDrawNumber(static_cast<int16_t>(draw))); }

} // namespace

TEST(GameCalendar, DefaultGameDatesEveryDrawAsTheDrawCalendar)
{
    const TDrawCalendar calendar = DefaultGame().Calendar;
    EXPECT_EQ(calendar.LastDraw(), HighestCalendarDraw);
    EXPECT_EQ(calendar.LastDate(), DrawDate(HighestCalendarDraw));
    for (int draw = 1; draw <= HighestCalendarDraw; ++draw) {
        SCOPED_TRACE(draw);
        const QDate date = DrawDate(draw);
        ASSERT_EQ(calendar.DateOfDraw(draw), date);
        int on = 0;
        ASSERT_TRUE(calendar.DrawOn(date, on));
        ASSERT_EQ(on, draw);
        ASSERT_EQ(calendar.DrawOnOrAfter(date), draw);
        // The day after a draw is no draw day in either calendar; both lead to the next draw.
        if (draw < HighestCalendarDraw) {
            const QDate next = date.addDays(1);
            ASSERT_FALSE(calendar.IsDrawDate(next));
            ASSERT_EQ(calendar.DrawOnOrAfter(next), DrawNumberOfDate(DateToStr(EncodeDate(next.year(), next.month(), next.day()))));
        }
    }
    EXPECT_FALSE(calendar.DateOfDraw(0).isValid());
    EXPECT_FALSE(calendar.DateOfDraw(HighestCalendarDraw + 1).isValid());
}

TEST(GameCalendar, DatesThatAreNoDrawDays)
{
    const TDrawCalendar calendar = DefaultGame().Calendar;
    const QDate last = calendar.LastDate();
    const struct {
        QDate date;
        int onOrAfter;
    } cases[] = {
        {QDate(1994, 11, 18), 1},   // before the first draw
        {QDate(1900, 1, 1), 1},
        {QDate(1994, 11, 20), 2},   // a Sunday
        {QDate(1997, 1, 29), 116},  // a Wednesday while the draws were weekly
        {QDate(1997, 2, 6), 118},   // a Thursday
        {last.addDays(1), 0},       // after the last date nothing is dated
        {last.addDays(4), 0},       // the Wednesday that would follow
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_FALSE(calendar.IsDrawDate(c.date));
        int draw = -1;
        EXPECT_FALSE(calendar.DrawOn(c.date, draw));
        EXPECT_EQ(draw, -1);
        EXPECT_EQ(calendar.DrawOnOrAfter(c.date), c.onOrAfter);
    }
    int draw = 0;
    EXPECT_FALSE(calendar.DrawOn(QDate(), draw));
    EXPECT_EQ(calendar.DrawOnOrAfter(QDate()), 0);
}

TEST(Game, UkLottoChangesToFiftyNineBallsOnTenOctober2015)
{
    const TGame uk = UkLotto();
    EXPECT_EQ(GameProblem(uk), QString());
    EXPECT_EQ(GameProblem(DefaultGame()), QString());
    const struct {
        QDate date;
        int highest; // 0: no era
    } cases[] = {
        {QDate(1994, 11, 18), 0}, {QDate(1994, 11, 19), 49}, {QDate(2015, 10, 7), 49},
        {QDate(2015, 10, 9), 49}, {QDate(2015, 10, 10), 59}, {QDate(2084, 8, 5), 59},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        const TEra *era = uk.EraOfDate(c.date);
        if (c.highest == 0) {
            EXPECT_EQ(era, nullptr);
            continue;
        }
        ASSERT_NE(era, nullptr);
        EXPECT_EQ(era->Highest, c.highest);
        EXPECT_EQ(era->Main, 6);
        EXPECT_EQ(era->Bonus, 1);
    }
    int change = 0;
    ASSERT_TRUE(uk.Calendar.DrawOn(QDate(2015, 10, 10), change));
    EXPECT_EQ(uk.EraOfDraw(change - 1)->Highest, 49);
    EXPECT_EQ(uk.EraOfDraw(change)->Highest, 59);
    EXPECT_EQ(uk.EraOfDraw(0), nullptr);

    const TDrawCalendar &standard = DefaultGame().Calendar;
    ASSERT_EQ(uk.Calendar.LastDraw(), standard.LastDraw());
    for (int draw = 1; draw <= standard.LastDraw(); ++draw)
        ASSERT_EQ(uk.Calendar.DateOfDraw(draw), standard.DateOfDraw(draw)) << draw;
}

// Mondays from 1 January 2024, Mondays and Thursdays from 15 January, up to Thursday 1 February.
TEST(GameCalendar, SkippedAndAddedDatesShiftTheNumbering)
{
    auto jan = [](int day) { return QDate(2024, 1, day); };
    const QDate feb1(2024, 2, 1);
    const QList<TDrawPeriod> periods = {{jan(15), {Qt::Monday, Qt::Thursday}}, {jan(1), {Qt::Monday}}};
    const struct {
        const char *what;
        QList<QDate> skipped, added, draws;
    } cases[] = {
        {"none", {}, {}, {jan(1), jan(8), jan(15), jan(18), jan(22), jan(25), jan(29), feb1}},
        {"a skipped Monday", {jan(8)}, {}, {jan(1), jan(15), jan(18), jan(22), jan(25), jan(29), feb1}},
        {"an added Saturday", {}, {jan(20)}, {jan(1), jan(8), jan(15), jan(18), jan(20), jan(22), jan(25), jan(29), feb1}},
        {"both", {jan(8)}, {jan(20)}, {jan(1), jan(15), jan(18), jan(20), jan(22), jan(25), jan(29), feb1}},
        {"an added day before the first period", {}, {QDate(2023, 12, 30)},
         {QDate(2023, 12, 30), jan(1), jan(8), jan(15), jan(18), jan(22), jan(25), jan(29), feb1}},
        {"skipping the last date", {feb1}, {}, {jan(1), jan(8), jan(15), jan(18), jan(22), jan(25), jan(29)}},
        // A skipped day that is no draw day and an added one that already is change nothing,
        // nor does a date given twice.
        {"no effect", {jan(2), jan(11), QDate()}, {jan(22), jan(1), QDate()},
         {jan(1), jan(8), jan(15), jan(18), jan(22), jan(25), jan(29), feb1}},
        {"twice", {jan(8), jan(8)}, {jan(20), jan(20)}, {jan(1), jan(15), jan(18), jan(20), jan(22), jan(25), jan(29), feb1}},
        {"after the last date", {QDate(2024, 2, 5)}, {QDate(2024, 2, 3)}, {jan(1), jan(8), jan(15), jan(18), jan(22), jan(25), jan(29), feb1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const TDrawCalendar calendar(periods, feb1, c.skipped, c.added);
        ASSERT_EQ(calendar.LastDraw(), c.draws.size());
        for (int i = 0; i < c.draws.size(); ++i) {
            EXPECT_EQ(calendar.DateOfDraw(i + 1), c.draws[i]) << i + 1;
            int draw = 0;
            EXPECT_TRUE(calendar.DrawOn(c.draws[i], draw));
            EXPECT_EQ(draw, i + 1);
        }
        EXPECT_FALSE(calendar.DateOfDraw(c.draws.size() + 1).isValid());
        for (QDate day(2023, 12, 25); day <= QDate(2024, 2, 6); day = day.addDays(1)) {
            SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
            const auto next = std::lower_bound(c.draws.begin(), c.draws.end(), day);
            const bool isDraw = next != c.draws.end() && *next == day;
            int draw = 0;
            EXPECT_EQ(calendar.DrawOn(day, draw), isDraw);
            EXPECT_EQ(calendar.DrawOnOrAfter(day), next == c.draws.end() ? 0 : int(next - c.draws.begin()) + 1);
        }
    }
}

TEST(Game, EraValidation)
{
    const QDate from(2000, 1, 1);
    const TExtraNumber month{QStringLiteral("Month"), 1, 12};
    const struct {
        const char *what;
        TEra era;
        const char *mentions; // null: valid
    } cases[] = {
        {"9 balls", {from, 9, 6, 1, {}}, "is 9;"},
        {"91 balls", {from, 91, 6, 1, {}}, "is 91;"},
        {"4 main", {from, 49, 4, 1, {}}, "4 main"},
        {"8 main", {from, 49, 8, 0, {}}, "8 main"},
        {"3 bonus", {from, 49, 5, 3, {}}, "3 bonus"},
        {"-1 bonus", {from, 49, 6, -1, {}}, "-1 bonus"},
        {"7 + 2", {from, 49, 7, 2, {}}, "7 main numbers and 2 bonus"},
        {"no date", {QDate(), 49, 6, 1, {}}, "date"},
        {"three extras", {from, 50, 5, 0, {month, month, month}}, "3 extra"},
        {"an extra without a name", {from, 50, 5, 0, {{QStringLiteral(" "), 0, 9}}}, "no name"},
        {"an extra of one number", {from, 50, 5, 0, {{QStringLiteral("Digit"), 5, 5}}}, "Digit"},
        {"an extra running down", {from, 50, 5, 0, {{QStringLiteral("Digit"), 9, 0}}}, "Digit"},
        {"an extra up to 100", {from, 50, 5, 0, {{QStringLiteral("Digit"), 0, 100}}}, "100"},
        {"an extra below 0", {from, 50, 5, 0, {{QStringLiteral("Digit"), -1, 9}}}, "-1"},
        {"5 + 2 from 50 with two extras of 1-12", {from, 50, 5, 2, {month, month}}, nullptr},
        {"10 balls", {from, 10, 5, 0, {}}, nullptr},
        {"90 balls", {from, 90, 7, 1, {}}, nullptr},
        {"6 + 2", {from, 49, 6, 2, {}}, nullptr},
        {"a 0-9 digit", {from, 49, 6, 0, {{QStringLiteral("Superzahl"), 0, 9}}}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString problem = EraProblem(c.era);
        if (c.mentions == nullptr)
            EXPECT_EQ(problem, QString());
        else
            EXPECT_TRUE(problem.contains(QLatin1String(c.mentions))) << problem.toStdString();
    }
}

TEST(Game, GameProblems)
{
    const TEra era49{QDate(1994, 11, 19), 49, 6, 1, {}};
    const TEra era59{QDate(2015, 10, 10), 59, 6, 1, {}};
    const TDrawCalendar calendar = DefaultGame().Calendar;
    const struct {
        const char *what;
        TGame game;
        const char *mentions;
    } cases[] = {
        {"no era", {QStringLiteral("g"), {}, calendar}, "no era"},
        {"eras out of order", {QStringLiteral("g"), {era59, era49}, calendar}, "Era 2"},
        {"two eras on one date", {QStringLiteral("g"), {era49, era49}, calendar}, "Era 2"},
        {"an invalid era", {QStringLiteral("g"), {era49, {QDate(2015, 10, 10), 49, 8, 1, {}}}, calendar}, "Era 2: 8 main"},
        {"draw 1 before the first era", {QStringLiteral("g"), {era59}, calendar}, "after draw 1 on 19/11/1994"},
        {"no draws", {QStringLiteral("g"), {era49}, TDrawCalendar()}, "no draws"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString problem = GameProblem(c.game);
        EXPECT_TRUE(problem.contains(QLatin1String(c.mentions))) << problem.toStdString();
    }
}
