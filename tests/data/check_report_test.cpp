#include "data/check_report.h"
#include "data/current_game.h"
#include "data/game_presets.h"
#include "support/Draws.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

std::vector<std::string> Tiers(const TCheckReport &report)
{
    std::vector<std::string> out;
    for (const TCheckHit &h : report.Hits)
        out.push_back(std::to_string(h.Draw) + ":" + h.Tier.toStdString());
    return out;
}

} // namespace

TEST(CheckReport, ListsOnlyTheDrawsInWhichALineWonWithTheTierOfEachDrawsEra)
{
    // The default game: 3, 4, 5, 5 + bonus, 6; near misses win nothing or the tier below.
    const auto grid = GridOf({
        {1, 2, 3, 4, 5, 6, 7},       // 1: six
        {1, 2, 3, 4, 5, 40, 6},      // 2: five and the bonus
        {1, 2, 3, 4, 5, 40, 41},     // 3: five
        {1, 2, 3, 30, 31, 32, 4},    // 4: three (the bonus beside them counts for nothing)
        {1, 2, 30, 31, 32, 33, 3},   // 5: two and the bonus: nothing
        {},                          // 6: not held
        {10, 11, 12, 13, 14, 15, 1}, // 7: the bonus alone: nothing
        {1, 2, 3, 4, 20, 21, 22},    // 8: four, but the line stopped at draw 7
    });
    const std::vector<TPlayedLine> lines{{QStringLiteral("Guess 1"), {1, 2, 3, 4, 5, 6}, {}, 1, 7}};
    const TCheckReport report = CheckReport(lines, *grid, CurrentGame(), SpanOf({}, 8));
    EXPECT_EQ(Tiers(report), (std::vector<std::string>{"1:6", "2:5 + bonus", "3:5", "4:3"}));
    EXPECT_EQ(report.DrawsChecked, 6);
    ASSERT_EQ(report.PerTier.size(), 4u);
    EXPECT_EQ(report.PerTier.front().first, QStringLiteral("6"));
    EXPECT_EQ(report.PerTier.back().first, QStringLiteral("3"));
    EXPECT_EQ(report.BestOfLine[0], 0);
    EXPECT_TRUE(report.Lines().last().startsWith(QStringLiteral("Best result: 6 in draw 1 (19/11/1994), a chance of 1 in 13,983,816")))
        << report.Lines().last().toStdString();
    // A range leaves out the draws before it.
    EXPECT_EQ(Tiers(CheckReport(lines, *grid, CurrentGame(), SpanOf(TAnalysisRange::LastDraws(6), 8))),
              (std::vector<std::string>{"3:5", "4:3"}));
    const QStringList csv = CheckReportCsv(lines, report);
    EXPECT_EQ(csv[0], QStringLiteral("Line,Draw,Date,Main,Bonus,Extras,Tier"));
    EXPECT_EQ(csv[2], QStringLiteral("Guess 1,2,26/11/1994,5,1,0,5 + bonus"));
}

// A hand-edited draw may repeat a number or hold none in a place, and a line built by hand
// may repeat one or hold one above any ball: each line number counts once for every place
// kind it stands in, however often, as many times as the line holds it.
TEST(CheckReport, CountsHandEditedDrawsAndLinesNumberByNumber)
{
    const auto grid = GridOf({
        {1, 1, 2, 2, 3, 0, 4},         // 1: three different main numbers, the bonus 4
        {64, 63, 127, 128, 5, 6, 63},  // 2: numbers on both sides of 64, and the bonus among them
        {200, 200, 200, 1, 2, 9, 200}, // 3: a number above the bits
        {},                            // 4: not held
        {0, 0, 0, 0, 0, 0, 1},         // 5: the bonus alone
    });
    const struct {
        std::vector<int> numbers;
        std::vector<std::string> hits; // draw:main+bonus
    } cases[] = {
        {{1, 2, 3, 4, 5, 6}, {"1:3+1", "3:2+0"}},
        {{1, 1, 2, 40, 41, 42}, {"1:3+0", "3:3+0"}},   // 1 held twice counts twice
        {{63, 64, 127, 128, 40, 41}, {"2:4+1"}},
        {{200, 1, 2, 41, 42, 43}, {"3:3+1"}},
        {{200, 200, 1, 41, 42, 43}, {"3:3+2"}},        // and a number above the bits too
        {{10, 11, 12, 13, 14, 15}, {}},
    };
    for (const auto &c : cases) {
        const std::vector<TPlayedLine> lines{{QStringLiteral("Line"), c.numbers, {}, 1, 5}};
        TCheckReport report = CheckReport(lines, *grid, CurrentGame(), SpanOf({}, 5));
        std::vector<std::string> hits;
        for (const TCheckHit &h : report.Hits)
            hits.push_back(std::to_string(h.Draw) + ":" + std::to_string(h.Main) + "+" + std::to_string(h.Bonus));
        // Every count with a tier shows; counts of no tier (two, say) are no hit.
        std::vector<std::string> expected;
        for (const std::string &h : c.hits)
            if (h[2] >= '3')
                expected.push_back(h);
        EXPECT_EQ(hits, expected) << c.numbers[0];
        EXPECT_EQ(report.DrawsChecked, 4);
    }
}

TEST(CheckReport, AnotherGamesTiersFollowTheDrawsEraAndItsExtras)
{
    // Two extras from 1 to 12 after five main numbers; a second era adds a tier of two.
    TGame game;
    game.Name = QStringLiteral("EuroMillions");
    game.Eras = {TEra{QDate(2004, 2, 13), 50, 5, 0, {{QStringLiteral("Lucky Star 1"), 1, 9}, {QStringLiteral("Lucky Star 2"), 1, 9}}},
                 TEra{QDate(2011, 5, 10), 50, 5, 0, {{QStringLiteral("Lucky Star 1"), 1, 11}, {QStringLiteral("Lucky Star 2"), 1, 11}}}};
    game.Calendar = TDrawCalendar({{QDate(2004, 2, 13), {Qt::Friday}}, {QDate(2011, 5, 10), {Qt::Tuesday, Qt::Friday}}}, QDate(2099, 12, 31));
    UseGame(game, QStringLiteral("EuroMillions"));
    const auto restore = qScopeGuard([] { UseDefaultGame(); });
    const int secondEra = EraFirstDraws()[1];
    TIntegerGrid grid;
    SetDraw(grid, 1, {1, 2, 3, 4, 5, 1, 2});          // 5 + 2 stars
    SetDraw(grid, 2, {1, 2, 30, 31, 32, 7, 8});       // 2 + 0 stars: nothing before 2011
    SetDraw(grid, secondEra, {1, 2, 30, 31, 32, 7, 8}); // 2 + 0 stars: a tier from 2011
    SetDraw(grid, secondEra + 1, {40, 41, 42, 43, 44, 1, 2}); // stars alone: nothing
    const std::vector<TPlayedLine> lines{{QStringLiteral("Line"), {1, 2, 3, 4, 5}, {1, 2}, 1, secondEra + 1}};
    const TCheckReport report = CheckReport(lines, grid, CurrentGame(), SpanOf({}, secondEra + 1));
    EXPECT_EQ(Tiers(report), (std::vector<std::string>{"1:5 + 2 stars", std::to_string(secondEra) + ":2"}));
    // A line without its extras counts none matched.
    const std::vector<TPlayedLine> plain{{QStringLiteral("Main only"), {1, 2, 3, 4, 5}, {}, 1, 1}};
    EXPECT_EQ(Tiers(CheckReport(plain, grid, CurrentGame(), SpanOf({}, 1))), (std::vector<std::string>{"1:5"}));
    // The prize tiers page counts the same wins, tier by tier, over both eras.
    int total = 0;
    for (const std::vector<TPlayedLine> &played : {lines, plain}) {
        const TDrawSpan span = SpanOf({}, secondEra + 1);
        const TCheckReport checked = CheckReport(played, grid, CurrentGame(), span);
        for (const TTierExpectation &t : TierExpectations(played, grid, CurrentGame(), span)) {
            int won = 0;
            for (const auto &[tier, count] : checked.PerTier)
                if (tier == t.Tier)
                    won = count;
            EXPECT_EQ(t.Hits, won) << t.Tier.toStdString();
            total += t.Hits;
        }
    }
    EXPECT_EQ(total, 3);
}

TEST(CheckReport, ExpectedHitsSumEachTiersChanceOverTheLineDrawsChecked)
{
    // Five from 10, no bonus: a custom game wins on 3, 4 and 5. Of C(10,5) = 252 lines, 1 wins
    // 5, C(5,4)C(5,1) = 25 win 4, C(5,3)C(5,2) = 100 win 3.
    TGame game;
    game.Name = QStringLiteral("Small");
    game.Eras = {TEra{QDate(2020, 1, 4), 10, 5, 0, {}}};
    game.Calendar = TDrawCalendar({{QDate(2020, 1, 4), {Qt::Saturday}}}, QDate(2099, 12, 31));
    UseGame(game, QStringLiteral("Small"));
    const auto restore = qScopeGuard([] { UseDefaultGame(); });
    const auto grid = GridOf({
        {1, 2, 3, 4, 5},  // 1: line A wins 5
        {1, 2, 3, 9, 10}, // 2: A wins 3, B (6 to 10) nothing
        {},               // 3: not held
        {6, 7, 8, 9, 1},  // 4: B wins 4
    });
    const std::vector<TPlayedLine> lines{{QStringLiteral("A"), {1, 2, 3, 4, 5}, {}, 1, 3},
                                         {QStringLiteral("B"), {6, 7, 8, 9, 10}, {}, 2, 3}};
    // A checks draws 1 and 2, B draws 2 and 4: four line-draws.
    const std::vector<TTierExpectation> tiers = TierExpectations(lines, *grid, CurrentGame(), SpanOf({}, 4));
    ASSERT_EQ(tiers.size(), 3u);
    const struct {
        const char *tier;
        const char *oneIn;
        int hits;
        double expected;
    } want[] = {{"5", "1 in 252", 1, 4.0 / 252}, {"4", "1 in 10.1", 1, 100.0 / 252}, {"3", "1 in 2.5", 1, 400.0 / 252}};
    for (size_t i = 0; i < tiers.size(); ++i) {
        EXPECT_EQ(tiers[i].Tier, QString::fromLatin1(want[i].tier));
        EXPECT_EQ(OneInText(tiers[i].OneIn), QString::fromLatin1(want[i].oneIn));
        EXPECT_EQ(tiers[i].Hits, want[i].hits) << want[i].tier;
        EXPECT_NEAR(tiers[i].Expected, want[i].expected, 1e-12) << want[i].tier;
    }
    // The range counts only its draws: draw 4 alone is one line-draw of B.
    const std::vector<TTierExpectation> last = TierExpectations(lines, *grid, CurrentGame(), SpanOf(TAnalysisRange::LastDraws(1), 4));
    EXPECT_NEAR(last[2].Expected, 100.0 / 252, 1e-12);
    EXPECT_EQ(last[2].Hits, 0);
    EXPECT_EQ(last[1].Hits, 1);
}

TEST(CheckReport, ALineWithoutExtrasHasNoChanceOfATierThatNeedsThem)
{
    const TGame game = UsPowerball();
    const TEra &era = game.Eras.last();
    const QList<TPrizeTier> tiers = PrizeTiers(game, static_cast<int>(game.Eras.size()) - 1);
    // 5 + Powerball, 5, 0 + Powerball.
    EXPECT_EQ(OneInText(TierOdds(era, tiers[0]).OneIn()), QStringLiteral("1 in 292,201,338"));
    EXPECT_DOUBLE_EQ(TierChance(era, tiers[0], true), 1.0 / 292201338);
    EXPECT_EQ(TierChance(era, tiers[0], false), 0.0);
    // Without a Powerball the line matches none: five main numbers win "5" whatever is drawn.
    EXPECT_DOUBLE_EQ(TierChance(era, tiers[1], false), 1.0 / 11238513);
    EXPECT_DOUBLE_EQ(TierChance(era, tiers[1], true), 25.0 / 292201338);
    EXPECT_EQ(TierChance(era, tiers.last(), false), 0.0);
}

TEST(CheckReport, AGuessBecomesALineOrSaysWhyNot)
{
    const struct {
        TGuessRow guess;
        const char *problem; // empty: a line
    } cases[] = {
        {{"19/11/94", "2", "1 (19/11/1994)", {"1", "2", "3", "4", "5", "6"}}, ""},
        {{"19/11/94", "2", "x", {"1", "2", "3", "4", "5", "6"}}, "Guess 1 is left out: its draw \"x\" is no draw number."},
        {{"19/11/94", "0", "1 (19/11/1994)", {"1", "2", "3", "4", "5", "6"}}, "Guess 1 is left out: its Wks \"0\" is no count of draws."},
        {{"19/11/94", "2", "1 (19/11/1994)", {"1", "2", "3", "4", "5", "50"}}, "Guess 1 is left out: \"50\" is no number from 1 to 49."},
        {{"19/11/94", "2", "1 (19/11/1994)", {"1", "2", "3", "4", "5", ""}}, "Guess 1 is left out: \"\" is no number from 1 to 49."},
        {{"19/11/94", "2", "1 (19/11/1994)", {"1", "2", "3", "4", "5", "5"}}, "Guess 1 is left out: it holds 5 twice."},
        {{"19/11/94", "2", "1 (19/11/1994)", {"1", "2", "3", "4", "5"}}, "Guess 1 is left out: it holds 5 numbers, not 6."},
    };
    for (const auto &c : cases) {
        TPlayedLine line;
        QString problem;
        const bool ok = PlayedLineOfGuess(c.guess, QStringLiteral("Guess 1"), 6, 49, line, problem);
        EXPECT_EQ(ok, *c.problem == 0) << c.problem;
        EXPECT_EQ(problem, QString::fromUtf8(c.problem));
        if (ok) {
            EXPECT_EQ(line.Numbers, (std::vector<int>{1, 2, 3, 4, 5, 6}));
            EXPECT_EQ(line.FirstDraw, 1);
            EXPECT_EQ(line.Draws, 2);
            EXPECT_EQ(line.Label, QStringLiteral("Guess 1"));
        }
    }
}
