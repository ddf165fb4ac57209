#pragma once

#include "data/results_table.h"

#include <cstdint>
#include <functional>
#include <vector>

// Statistics of the draws for the Statistics window: counts, expectations and gaps per
// ball number, a chi-square test of the counts and of the pair counts against equal
// chances, and the draws missing from the results.
//
// The model of a fair game: each draw takes its numbers without replacement from 1 to
// highestNumber, every set of numbers equally likely; the last position is the bonus
// ball. A cell that reads 0 or lies outside 1 to highestNumber holds no number and is
// skipped. A draw with k numbers shows a given ball with chance k / highestNumber, so the
// expectations and variances below are sums over the held draws of their own chances:
// a short (hand-edited) draw adds less than a full one.

// One ball number's line of the table.
struct TBallStatistics {
    int Number = 0;
    int32_t Main = 0;        // times drawn in a main position
    int32_t Bonus = 0;       // times drawn as the bonus ball
    int32_t Total = 0;       // Main + Bonus
    double Expected = 0;     // expected Total in a fair game over the held draws
    double Deviation = 0;    // (Total - Expected) in standard deviations; 0 without variance
    int SinceLast = -1;      // draws after its last draw up to the last held draw; -1 never drawn
    int LongestGap = 0;      // most draws in a row without it, before its first draw and since its last included
    int FirstDraw = 0;       // draw of its first appearance; 0 never drawn
    int LastDraw = 0;        // draw of its last appearance; 0 never drawn
};

// A chi-square goodness-of-fit test against equal chances.
struct TChiSquareTest {
    bool Valid = false;      // every expected count at least MinExpected (and some freedom)
    double Statistic = 0;
    int DegreesOfFreedom = 0;
    double PValue = 1;       // chance of a statistic at least this large in a fair game
    double SmallestExpected = 0;
    int32_t Cells = 0;       // ball numbers or pairs tested
};

// The expectation a cell needs before the chi-square distribution is a fair approximation.
constexpr double MinExpected = 5.0;

// Draws between 1 and the last held draw that hold no number at all, and draws that hold
// some numbers but fewer than numbersPerDraw.
struct TGapCheck {
    std::vector<int> Missing;
    std::vector<int> Incomplete;
};

struct TDrawStatistics {
    int HighestNumber = 0;
    int NumbersPerDraw = 0;
    int LastDraw = 0;        // the highest draw holding a number; 0 without draws
    int HeldDraws = 0;       // draws up to LastDraw holding at least one number
    std::vector<TBallStatistics> Balls;   // numbers 1 to HighestNumber, at index number - 1
    TChiSquareTest Numbers;  // the ball totals
    TChiSquareTest Pairs;    // the counts of every pair drawn together, bonus included
    TGapCheck Gaps;
};

// Told after each draw d of 1 to the table's row count.
using TStatisticsProgress = std::function<void(int draw)>;

// Everything the window shows, in one pass over the draws. highestNumber and
// numbersPerDraw are the effective shape (1 to 54 and 1 to 7).
TDrawStatistics CalculateStatistics(const TIntegerGrid &draws, int highestNumber, int numbersPerDraw,
                                    const TStatisticsProgress &progress = {});

// The chance that a chi-square variable of the given degrees of freedom is at least x.
double ChiSquarePValue(double x, int degreesOfFreedom);

// A ranges list of sorted draw numbers: {3, 4, 5, 9} gives {{3, 5}, {9, 9}}.
struct TDrawRange {
    int First = 0;
    int Last = 0;
};
std::vector<TDrawRange> DrawRanges(const std::vector<int> &draws);
