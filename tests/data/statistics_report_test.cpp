#include "data/statistics_report.h"

#include "data/draw_calendar.h"
#include "base/Convert.h"
#include "support/Draws.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The report of a long fair-looking run: both tests made, one plain sentence, no gaps.
TEST(StatisticsReport, ManyDrawsGiveBothTestsAndTheirMeaning)
{
    TIntegerGrid grid;
    FillGrid(grid, SampleDraws(600));
    const QStringList lines = StatisticsReport(CalculateStatistics(grid, 49, 7));
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[0], "600 draws held, up to draw 600 of " + DateToStr(DateOfDrawNumber(600)) + ".");
    EXPECT_TRUE(lines[1].startsWith("Numbers: chi-square ")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains("with 48 degrees of freedom, p ")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains("with 1175 degrees of freedom, p ")) << lines[2].toStdString();
    // The pattern of these draws puts pairs together far more than chance would.
    EXPECT_TRUE(lines[3].startsWith("A fair game gives pair counts as uneven as these in less than 0.1% of cases, so check the results"))
        << lines[3].toStdString();
    EXPECT_TRUE(lines[3].endsWith("past draws do not change the chances of the next draw, in which every number is as likely as any other."));
    EXPECT_EQ(lines[4], "No draws are missing between draw 1 and draw 600.");
}

// A draw of seven numbers, one of them outside the game, is listed as short of numbers
// from the game, not as short of numbers.
TEST(StatisticsReport, AShortDrawIsNamedAsShortOfTheGamesNumbers)
{
    TIntegerGrid grid;
    FillGrid(grid, {{1, 2, 3, 4, 5, 6, 99}});
    const QStringList lines = StatisticsReport(CalculateStatistics(grid, 49, 7));
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[lines.size() - 2], "Draws with fewer than 7 numbers from 1 to 49:");
    EXPECT_EQ(lines.last(), "    draw 1 (" + DateToStr(DateOfDrawNumber(1)) + ")");
}

TEST(StatisticsReport, NoDrawsSayThereIsNothingToCount)
{
    TIntegerGrid grid;
    EXPECT_EQ(StatisticsReport(CalculateStatistics(grid, 49, 7)), QStringList{"There are no draws to count."});
}

// The table's deviations carry their sign, and a value that rounds to zero none.
TEST(StatisticsReport, SignedTextsRoundToTwoDecimals)
{
    struct Case {
        double value;
        const char *text;
    };
    for (const Case c : {Case{1.254, "+1.25"}, Case{-0.4, "-0.40"}, Case{-0.001, "0.00"}, Case{0.004, "0.00"}, Case{0, "0.00"}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Signed(c.value), QString::fromLatin1(c.text));
    }
}

} // namespace
