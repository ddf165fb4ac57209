#include "data/statistics.h"

#include "support/Draws.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <vector>

namespace {

const TBallStatistics &Ball(const TDrawStatistics &s, int number)
{
    return s.Balls.at(static_cast<size_t>(number - 1));
}

// A game of 10 numbers, two main balls and a bonus; draw 3 is missing.
//   draw 1: 1 2 | 3    draw 2: 1 4 | 5    draw 4: 6 1 | 2
// Each held draw shows a number with chance 3/10: expected 0.9 in three draws, variance
// 3 x 0.3 x 0.7 = 0.63.
TEST(Statistics, CountsExpectationsAndDeviationsOfASmallTableByHand)
{
    TIntegerGrid grid;
    SetDraw(grid, 1, {1, 2, 3});
    SetDraw(grid, 2, {1, 4, 5});
    SetDraw(grid, 4, {6, 1, 2});
    std::vector<int> told;
    const TDrawStatistics s = CalculateStatistics(grid, 10, 3, [&](int d) { told.push_back(d); });
    EXPECT_EQ(told, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(s.LastDraw, 4);
    EXPECT_EQ(s.HeldDraws, 3);
    ASSERT_EQ(s.Balls.size(), 10u);

    struct Row {
        int number, main, bonus, total;
        double deviation;
    } rows[] = {
        {1, 3, 0, 3, 2.1 / std::sqrt(0.63)},
        {2, 1, 1, 2, 1.1 / std::sqrt(0.63)},
        {3, 0, 1, 1, 0.1 / std::sqrt(0.63)},
        {6, 1, 0, 1, 0.1 / std::sqrt(0.63)},
        {7, 0, 0, 0, -0.9 / std::sqrt(0.63)},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.number);
        const TBallStatistics &b = Ball(s, r.number);
        EXPECT_EQ(b.Number, r.number);
        EXPECT_EQ(b.Main, r.main);
        EXPECT_EQ(b.Bonus, r.bonus);
        EXPECT_EQ(b.Total, r.total);
        EXPECT_NEAR(b.Expected, 0.9, 1e-12);
        EXPECT_NEAR(b.Deviation, r.deviation, 1e-12);
    }

    // Sum of squares 8.9 over the variance 0.63 scaled by 10 / 9 gives 12.714...; the
    // p-value is a second computation by the series of the incomplete gamma function.
    EXPECT_NEAR(s.Numbers.Statistic, 8.9 / 0.7, 1e-9);
    EXPECT_EQ(s.Numbers.DegreesOfFreedom, 9);
    EXPECT_NEAR(s.Numbers.PValue, 0.175966, 1e-6);
    EXPECT_FALSE(s.Numbers.Valid);   // 0.9 expected is far below 5
    EXPECT_NEAR(s.Numbers.SmallestExpected, 0.9, 1e-12);
    EXPECT_FALSE(s.Pairs.Valid);
    EXPECT_EQ(s.Pairs.Cells, 45);
}

// Since last, longest gap and first draw, by draw numbers up to the last held draw; a
// missing draw counts as a draw without the number.
TEST(Statistics, SinceLastLongestGapAndFirstDrawOnACraftedTable)
{
    TIntegerGrid grid;
    // 5 in draws 2, 3 and 9; 7 only in draw 1; 8 only in draw 10 (the last held draw);
    // draws 5 and 6 are missing, draw 12 is a row of zeros after the last held draw.
    SetDraw(grid, 1, {7, 1, 2});
    SetDraw(grid, 2, {5, 1, 2});
    SetDraw(grid, 3, {1, 5, 2});
    SetDraw(grid, 4, {1, 2, 3});
    SetDraw(grid, 7, {1, 2, 3});
    SetDraw(grid, 8, {1, 2, 3});
    SetDraw(grid, 9, {1, 2, 5});
    SetDraw(grid, 10, {1, 2, 8});
    SetDraw(grid, 12, {0, 0, 0});
    const TDrawStatistics s = CalculateStatistics(grid, 9, 3);
    EXPECT_EQ(s.LastDraw, 10);

    struct Row {
        int number, since, longest, first, last;
    } rows[] = {
        {5, 1, 5, 2, 9},    // gaps: 1 before draw 2, none, 5 (draws 4 to 8), 1 since
        {7, 9, 9, 1, 1},    // drawn first, then nine draws without it
        {8, 0, 9, 10, 10},  // nine draws before its first, none since
        {9, -1, 10, 0, 0},  // never drawn: every draw is a gap
        {1, 0, 2, 1, 10},   // the two missing draws are its longest gap
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.number);
        const TBallStatistics &b = Ball(s, r.number);
        EXPECT_EQ(b.SinceLast, r.since);
        EXPECT_EQ(b.LongestGap, r.longest);
        EXPECT_EQ(b.FirstDraw, r.first);
        EXPECT_EQ(b.LastDraw, r.last);
    }
}

TEST(Statistics, CellsOfNoNumberAreSkippedAndShortDrawsCountLess)
{
    TIntegerGrid grid;
    // 0, a number above the game's highest and a negative value hold no number; draw 2
    // holds two numbers and draw 3 none; a number twice in one draw counts twice but
    // makes no pair with itself.
    SetDraw(grid, 1, {1, 11, 2});
    SetDraw(grid, 2, {0, 3, 4});
    SetDraw(grid, 3, {0, -4, 200});
    SetDraw(grid, 4, {5, 6, 7});
    SetDraw(grid, 5, {8, 8, 9});
    const TDrawStatistics s = CalculateStatistics(grid, 10, 3);
    EXPECT_EQ(s.Gaps.Missing, (std::vector<int>{3}));
    EXPECT_EQ(s.Gaps.Incomplete, (std::vector<int>{1, 2}));
    EXPECT_EQ(s.HeldDraws, 4);
    EXPECT_EQ(Ball(s, 2).Bonus, 1);
    EXPECT_EQ(Ball(s, 8).Main, 2);
    EXPECT_EQ(Ball(s, 8).Total, 2);
    int32_t total = 0;
    for (const TBallStatistics &b : s.Balls)
        total += b.Total;
    EXPECT_EQ(total, 10);
    // Two draws of two numbers and two of three: 2 x 0.2 + 2 x 0.3.
    EXPECT_NEAR(Ball(s, 10).Expected, 1.0, 1e-12);
}

TEST(Statistics, MoreBallsADrawThanTheGameHasNumbersGiveNoNonsense)
{
    // A game of 3 numbers with 7 per draw can only be a hand-edited file.
    TIntegerGrid grid;
    for (uint16_t d = 1; d <= 40; ++d)
        SetDraw(grid, d, {1, 2, 3, 1, 2, 3, d % 3 + 1});
    const TDrawStatistics s = CalculateStatistics(grid, 3, 7);
    // Every number stands in every draw: expected 40 times, with no variance.
    for (const TBallStatistics &b : s.Balls) {
        EXPECT_NEAR(b.Expected, 40, 1e-9) << b.Number;
        EXPECT_EQ(b.Deviation, 0) << b.Number;
    }
    for (const TChiSquareTest *t : {&s.Numbers, &s.Pairs}) {
        EXPECT_TRUE(std::isfinite(t->Statistic));
        EXPECT_GE(t->PValue, 0);
        EXPECT_LE(t->PValue, 1);
    }
}

TEST(Statistics, TheGapCheckListsTheMissingDrawsAsRanges)
{
    TIntegerGrid grid;
    for (uint16_t d : {1, 2, 6, 7, 9, 12})
        SetDraw(grid, d, {1, 2, 3, 4, 5, 6, 7});
    const TDrawStatistics s = CalculateStatistics(grid, 49, 7);
    EXPECT_EQ(s.Gaps.Missing, (std::vector<int>{3, 4, 5, 8, 10, 11}));
    EXPECT_TRUE(s.Gaps.Incomplete.empty());
    const std::vector<TDrawRange> ranges = DrawRanges(s.Gaps.Missing);
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[0].First, 3);
    EXPECT_EQ(ranges[0].Last, 5);
    EXPECT_EQ(ranges[1].First, 8);
    EXPECT_EQ(ranges[1].Last, 8);
    EXPECT_EQ(ranges[2].First, 10);
    EXPECT_EQ(ranges[2].Last, 11);

    const TDrawStatistics none = CalculateStatistics(TIntegerGrid(), 49, 7);
    EXPECT_EQ(none.LastDraw, 0);
    EXPECT_TRUE(none.Gaps.Missing.empty());
    EXPECT_EQ(none.Numbers.DegreesOfFreedom, 0);
    EXPECT_EQ(none.Numbers.PValue, 1);
    EXPECT_FALSE(none.Numbers.Valid);
    EXPECT_EQ(Ball(none, 49).Deviation, 0);
    EXPECT_EQ(Ball(none, 49).SinceLast, -1);
}

// Upper tail of the chi-square distribution at the 5 % and 1 % points of the tables.
TEST(Statistics, ChiSquarePValuesMatchTheTables)
{
    struct Row {
        double x;
        int freedom;
        double p;
    } rows[] = {
        {3.841, 1, 0.05}, {11.070, 5, 0.05}, {23.209, 10, 0.01}, {65.171, 48, 0.05}, {1.0, 0, 1.0}, {0.0, 3, 1.0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.x);
        EXPECT_NEAR(ChiSquarePValue(r.x, r.freedom), r.p, 2e-4);
    }
    EXPECT_LT(ChiSquarePValue(1e6, 48), 1e-12);
}

// With one ball a draw the test is Pearson's: the textbook die thrown 60 times, faces
// seen 5, 8, 9, 8, 10 and 20 times, gives 13.4 on 5 degrees of freedom, p = 0.0199.
TEST(Statistics, OneBallADrawIsPearsonsTestOfTheDie)
{
    TIntegerGrid grid;
    uint16_t d = 0;
    const int seen[] = {5, 8, 9, 8, 10, 20};
    for (int face = 1; face <= 6; ++face)
        for (int i = 0; i < seen[face - 1]; ++i)
            SetDraw(grid, ++d, {face});
    const TDrawStatistics s = CalculateStatistics(grid, 6, 1);
    EXPECT_NEAR(s.Numbers.Statistic, 13.4, 1e-9);
    EXPECT_EQ(s.Numbers.DegreesOfFreedom, 5);
    EXPECT_NEAR(s.Numbers.PValue, 0.019905, 1e-6);
    EXPECT_TRUE(s.Numbers.Valid);
    EXPECT_EQ(Ball(s, 6).Bonus, 20);   // the one position is the last, the bonus
    EXPECT_EQ(s.Pairs.DegreesOfFreedom, 0);   // no pairs in draws of one ball
}

// Fair draws, simulated: the statistics must follow their chi-square distribution (mean
// the degrees of freedom, 5 % of the p-values below 0.05). Pearson's sum, which ignores
// that a draw's numbers are different, would fall well short of that mean.
TEST(Statistics, OnFairDrawsTheTestsFollowTheirChiSquareDistribution)
{
    struct Shape {
        int highest, perDraw, draws, runs;
    } shapes[] = {{12, 4, 300, 400}, {49, 7, 400, 150}};
    std::mt19937 random(20261222);
    for (const Shape &shape : shapes) {
        SCOPED_TRACE(shape.highest);
        std::vector<int16_t> balls(static_cast<size_t>(shape.highest));
        std::iota(balls.begin(), balls.end(), int16_t{1});
        double numbers = 0, pairs = 0;
        int numbersLow = 0, pairsLow = 0;
        TDrawStatistics s;
        for (int run = 0; run < shape.runs; ++run) {
            TIntegerGrid grid;
            for (int d = 1; d <= shape.draws; ++d) {
                std::shuffle(balls.begin(), balls.end(), random);
                grid.SetValues(static_cast<uint16_t>(d), balls.data(), static_cast<uint16_t>(shape.perDraw));
            }
            s = CalculateStatistics(grid, shape.highest, shape.perDraw);
            numbers += s.Numbers.Statistic;
            pairs += s.Pairs.Statistic;
            numbersLow += s.Numbers.PValue < 0.05;
            pairsLow += s.Pairs.PValue < 0.05;
        }
        const int h = shape.highest;
        ASSERT_EQ(s.Numbers.DegreesOfFreedom, h - 1);
        ASSERT_EQ(s.Pairs.DegreesOfFreedom, h * (h - 1) / 2 - 1);
        EXPECT_TRUE(s.Numbers.Valid);
        EXPECT_TRUE(s.Pairs.Valid);
        // Four standard errors of the mean of runs chi-square values.
        const auto near = [&](double sum, int freedom) {
            EXPECT_NEAR(sum / shape.runs, freedom, 4 * std::sqrt(2.0 * freedom / shape.runs));
        };
        near(numbers, h - 1);
        near(pairs, h * (h - 1) / 2 - 1);
        EXPECT_NEAR(static_cast<double>(numbersLow) / shape.runs, 0.05, 0.05);
        EXPECT_NEAR(static_cast<double>(pairsLow) / shape.runs, 0.05, 0.05);
    }
}

TEST(Statistics, ABiasedGameFailsBothTests)
{
    // Number 1 in every draw, the others fair: the totals and the pairs both give it away.
    std::mt19937 random(7);
    std::vector<int16_t> rest(48);
    std::iota(rest.begin(), rest.end(), int16_t{2});
    TIntegerGrid grid;
    for (int d = 1; d <= 600; ++d) {
        std::shuffle(rest.begin(), rest.end(), random);
        std::vector<int16_t> draw(rest.begin(), rest.begin() + 7);
        draw[static_cast<size_t>(d % 7)] = 1;
        grid.SetValues(static_cast<uint16_t>(d), draw.data(), 7);
    }
    const TDrawStatistics s = CalculateStatistics(grid, 49, 7);
    EXPECT_TRUE(s.Numbers.Valid);
    EXPECT_TRUE(s.Pairs.Valid);
    EXPECT_LT(s.Numbers.PValue, 1e-6);
    EXPECT_LT(s.Pairs.PValue, 1e-6);
    EXPECT_GT(Ball(s, 1).Deviation, 10);
}

} // namespace
