#include "data/statistics.h"

#include <boost/math/distributions/chi_squared.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int Places = 55;   // ball numbers 1 to 54

// The chance that k given numbers all stand in a draw of k balls out of h: the falling
// factorials k (k - 1) ... over h (h - 1) ...; 0 when the draw has fewer balls.
double AllDrawn(int balls, int highest, int given)
{
    if (balls < given || highest < given)
        return 0;
    double p = 1;
    for (int i = 0; i < given; ++i)
        p *= static_cast<double>(balls - i) / (highest - i);
    return p;
}

// What the draws contribute to the tests under equal chances, summed draw by draw.
struct TFairModel {
    double BallMean = 0;      // expected count of any one number
    double BallVariance = 0;  // its variance
    double PairMean = 0;      // expected count of any one pair
    // The pair counts of a draw of k distinct numbers have a covariance with two
    // eigenvalues besides 0 (their sum is fixed): one on deviations that come from the
    // numbers' own totals (a pair a, b off by f(a) + f(b)), one on the rest.
    double PairOnTotals = 0;
    double PairOnRest = 0;

    void AddDraw(int balls, int highest)
    {
        // A hand-edited draw can repeat numbers; no draw holds more different ones than the game has.
        balls = std::min(balls, highest);
        const double p = static_cast<double>(balls) / highest;
        BallMean += p;
        BallVariance += p * (1 - p);
        const double q = AllDrawn(balls, highest, 2);
        const double shareOne = AllDrawn(balls, highest, 3) - q * q;  // pairs with one number in common
        const double disjoint = AllDrawn(balls, highest, 4) - q * q;  // pairs with none in common
        const double single = q * (1 - q);
        PairMean += q;
        PairOnTotals += single + shareOne * (highest - 4) + disjoint * (3 - highest);
        PairOnRest += single - 2 * shareOne + disjoint;
    }
};

TChiSquareTest Finish(double statistic, int freedom, double smallestExpected, int32_t cells)
{
    TChiSquareTest test;
    test.Cells = cells;
    test.SmallestExpected = smallestExpected;
    test.DegreesOfFreedom = freedom;
    if (freedom < 1)
        return test;
    test.Statistic = statistic;
    test.PValue = ChiSquarePValue(statistic, freedom);
    test.Valid = smallestExpected >= MinExpected;
    return test;
}

constexpr double Tiny = 1e-12;

} // namespace

double ChiSquarePValue(double x, int degreesOfFreedom)
{
    if (degreesOfFreedom < 1 || !(x > 0))
        return 1;
    if (!std::isfinite(x))
        return 0;
    const boost::math::chi_squared distribution(degreesOfFreedom);
    return boost::math::cdf(boost::math::complement(distribution, x));
}

std::vector<TDrawRange> DrawRanges(const std::vector<int> &draws)
{
    std::vector<TDrawRange> ranges;
    for (int d : draws) {
        if (!ranges.empty() && ranges.back().Last + 1 == d)
            ranges.back().Last = d;
        else
            ranges.push_back({d, d});
    }
    return ranges;
}

TDrawStatistics CalculateStatistics(const TIntegerGrid &draws, int highestNumber, int numbersPerDraw,
                                    const TStatisticsProgress &progress)
{
    const int h = std::clamp(highestNumber, 1, Places - 1);
    const int k = std::clamp(numbersPerDraw, 1, 7);
    TDrawStatistics result;
    result.HighestNumber = h;
    result.NumbersPerDraw = k;

    std::array<int32_t, Places> mainCount{}, bonusCount{};
    std::array<int, Places> first{}, last{}, longest{};
    std::vector<int32_t> pairs(Places * Places, 0);
    std::vector<int> ballsIn;   // numbers held by each draw, at index draw - 1
    TFairModel fair;

    const int rows = draws.RowCount();
    ballsIn.reserve(static_cast<size_t>(rows));
    for (int d = 1; d <= rows; ++d) {
        std::array<int, 7> balls{};
        int held = 0;
        for (int p = 1; p <= k; ++p) {
            const int b = draws.GetValue(static_cast<uint16_t>(d), static_cast<uint16_t>(p));
            if (b < 1 || b > h)
                continue;
            (p == k ? bonusCount : mainCount)[static_cast<size_t>(b)]++;
            auto &gap = longest[static_cast<size_t>(b)];
            gap = std::max(gap, d - last[static_cast<size_t>(b)] - 1);
            if (first[static_cast<size_t>(b)] == 0)
                first[static_cast<size_t>(b)] = d;
            last[static_cast<size_t>(b)] = d;
            for (int i = 0; i < held; ++i) {
                const int a = balls[static_cast<size_t>(i)];
                if (a != b)
                    ++pairs[static_cast<size_t>(std::min(a, b) * Places + std::max(a, b))];
            }
            balls[static_cast<size_t>(held++)] = b;
        }
        ballsIn.push_back(held);
        if (held > 0) {
            result.LastDraw = d;
            ++result.HeldDraws;
            fair.AddDraw(held, h);
        }
        if (progress)
            progress(d);
    }

    for (int d = 1; d <= result.LastDraw; ++d) {
        const int held = ballsIn[static_cast<size_t>(d - 1)];
        if (held == 0)
            result.Gaps.Missing.push_back(d);
        else if (held < k)
            result.Gaps.Incomplete.push_back(d);
    }

    // The numbers: one line each, and the test of their totals.
    const double sd = std::sqrt(fair.BallVariance);
    double squares = 0;
    result.Balls.reserve(static_cast<size_t>(h));
    for (int n = 1; n <= h; ++n) {
        const auto i = static_cast<size_t>(n);
        TBallStatistics ball;
        ball.Number = n;
        ball.Main = mainCount[i];
        ball.Bonus = bonusCount[i];
        ball.Total = ball.Main + ball.Bonus;
        ball.Expected = fair.BallMean;
        ball.Deviation = sd > Tiny ? (ball.Total - ball.Expected) / sd : 0;
        ball.FirstDraw = first[i];
        ball.LastDraw = last[i];
        ball.SinceLast = last[i] ? result.LastDraw - last[i] : -1;
        ball.LongestGap = std::max(longest[i], result.LastDraw - last[i]);
        squares += (ball.Total - ball.Expected) * (ball.Total - ball.Expected);
        result.Balls.push_back(ball);
    }
    // The totals of a draw's distinct numbers vary together: their covariance is the
    // variance times h / (h - 1) on every deviation that keeps the sum, so that scale
    // gives a chi-square of h - 1 degrees of freedom (Pearson's sum when one ball is drawn).
    if (h >= 2 && fair.BallVariance > Tiny)
        result.Numbers = Finish(squares / (fair.BallVariance * h / (h - 1)), h - 1, fair.BallMean, h);
    else
        result.Numbers = Finish(0, 0, fair.BallMean, h);

    // The pairs: deviations from their mean split into the part the numbers' totals
    // explain and the rest, each scaled by its own variance.
    const int32_t pairCells = h * (h - 1) / 2;
    double statistic = 0;
    int freedom = 0;
    if (h >= 3 && pairCells > 1) {
        double sum = 0;
        for (int a = 1; a <= h; ++a)
            for (int b = a + 1; b <= h; ++b)
                sum += pairs[static_cast<size_t>(a * Places + b)];
        const double mean = sum / pairCells;
        std::array<double, Places> row{};
        double all = 0;
        for (int a = 1; a <= h; ++a)
            for (int b = a + 1; b <= h; ++b) {
                const double e = pairs[static_cast<size_t>(a * Places + b)] - mean;
                row[static_cast<size_t>(a)] += e;
                row[static_cast<size_t>(b)] += e;
                all += e * e;
            }
        double totals = 0;
        for (int a = 1; a <= h; ++a)
            totals += row[static_cast<size_t>(a)] * row[static_cast<size_t>(a)];
        totals /= h - 2;
        const double rest = std::max(0.0, all - totals);
        if (fair.PairOnTotals > Tiny) {
            statistic += totals / fair.PairOnTotals;
            freedom += h - 1;
        }
        if (h > 3 && fair.PairOnRest > Tiny) {
            statistic += rest / fair.PairOnRest;
            freedom += h * (h - 3) / 2;
        }
    }
    result.Pairs = Finish(statistic, freedom, fair.PairMean, pairCells);
    return result;
}
