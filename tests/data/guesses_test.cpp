#include "data/guesses.h"

#include "data/draw_calendar.h"
#include "base/Convert.h"
#include "base/Exception.h"
#include "support/Draws.h"

#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

[[maybe_unused]] static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

TGuessRow Guess(int first, const QString &wks, std::vector<QString> numbers)
{
    return TGuessRow{QString(), wks, DrawText(first), std::move(numbers)};
}

} // namespace

TEST(SplitFields, CutsAtTheSeparatorAsTheFileNeeds)
{
    struct Case {
        const char16_t *text;
        int count;
        QStringList fields;
    };
    const Case cases[] = {
        {u"15/03/97:4:3:11:19:27:38:45:", 8, {"15/03/97", "4", "3", "11", "19", "27", "38", "45"}},
        // Without the closing colon the last field is lost once seven precede it.
        {u"15/03/97:4:3:11:19:27:38:45", 7, {"15/03/97", "4", "3", "11", "19", "27", "38"}},
        {u"15/03/97:4:3:11", 4, {"15/03/97", "4", "3", "11"}},
        {u"a::b:", 2, {"a", "b"}},           // empty fields are dropped
        {u"1:2:3:4:5:6:7:8:9:10:", 8, {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {u"", 0, {}},
        {u":::", 0, {}},
        {u"rest", 1, {"rest"}},
    };
    for (const Case &c : cases) {
        TFields fields;
        fields.fill(QStringLiteral("stale"));
        EXPECT_EQ(SplitFields(QStringView(c.text), QLatin1Char(':'), fields), c.count) << QString::fromUtf16(c.text).toStdString();
        for (int i = 0; i < SplitFieldsCapacity; ++i)
            EXPECT_EQ(fields[static_cast<size_t>(i)], i < c.fields.size() ? c.fields[i] : QString()) << i;
    }
}

TEST(DrawText, NamesTheFirstDrawOnOrAfterTheDate)
{
    EXPECT_EQ(DrawText(1), QStringLiteral("1 (19/11/1994)"));
    EXPECT_EQ(DrawTextOfDate(QStringLiteral("20/11/1994")), QStringLiteral("2 (26/11/1994)"));
    EXPECT_EQ(DrawTextOfDate(QStringLiteral("15/03/97")), QStringLiteral("128 (15/03/1997)"));
    EXPECT_THROW(DrawTextOfDate(QStringLiteral("31/02/1997")), EConvertError);
    // Past the calendar's last draw the date in brackets still follows the draw.
    const QString far = DrawTextOfDate(QStringLiteral("01/01/2100"));
    const int draw = FirstDrawOf(far);
    EXPECT_GT(draw, HighestCalendarDraw);
    const QString bracketed = far.mid(far.indexOf('(') + 1).chopped(1);
    EXPECT_GE(StrToDate(bracketed), EncodeDate(2100, 1, 1));
    EXPECT_LT(StrToDate(bracketed), EncodeDate(2100, 1, 1) + 7);
}

TEST(GuessFile, ReadsEveryGuessAndKeepsTheRestAsStored)
{
    TIniFile ini(QStringLiteral("/nonexistent/GUESSES.INI"));
    const QString longTail(300, QLatin1Char('x'));
    ini.LoadFromBytes(QByteArray("[other]\r\nkeep=me\r\n[guessed numbers]\r\n"
                                 "1=15/03/97:4:3:11:19:27:38:45:\r\n"
                                 "2=15/03/97:4:3:11:19:27:38:45\r\n"      // seven fields
                                 "3=31/02/1997:1:1:2:3:4:5:6:\r\n"        // no date
                                 "1=01/02/1997::9:8:7:6:5:4:\r\n"         // same key again: its own guess
                                 "x=bad:1:1:2:3:4:5:6:" + longTail.toLatin1() + "\r\n"
                                 "[Guessed Numbers]\r\n"                    // the section again: its lines too
                                 "1=bad:2:\r\n"));
    const TStoredGuesses stored = ReadGuesses(ini, 7);
    ASSERT_EQ(stored.Guesses.size(), 1u);
    const TGuessRow &g = stored.Guesses[0];
    EXPECT_EQ(g.Date, QStringLiteral("15/03/97"));
    EXPECT_EQ(g.Wks, QStringLiteral("4"));
    EXPECT_EQ(g.Draw, QStringLiteral("128 (15/03/1997)"));
    EXPECT_EQ(g.Numbers, (std::vector<QString>{"3", "11", "19", "27", "38", "45"}));
    // "01/02/1997::9..." drops its empty Wks field: seven fields, no guess.
    EXPECT_EQ(stored.Kept, (std::vector<QString>{"15/03/97:4:3:11:19:27:38:45", "31/02/1997:1:1:2:3:4:5:6:",
                                                 "01/02/1997::9:8:7:6:5:4:", "bad:1:1:2:3:4:5:6:" + longTail, "bad:2:"}));
    EXPECT_EQ(stored.UnreadableDateKeys, (QStringList{"3", "x"}));

    std::vector<QString> values{GuessValue(g)};
    values.insert(values.end(), stored.Kept.begin(), stored.Kept.end());
    WriteGuesses(ini, values);
    const TStoredGuesses again = ReadGuesses(ini, 7);
    ASSERT_EQ(again.Guesses.size(), 1u);
    EXPECT_EQ(GuessValue(again.Guesses[0]), QStringLiteral("15/03/97:4:3:11:19:27:38:45:"));
    EXPECT_EQ(again.Kept, stored.Kept);
    EXPECT_EQ(ini.ReadString(QStringLiteral("other"), QStringLiteral("keep"), QString()), QStringLiteral("me"));

    WriteGuesses(ini, {});
    EXPECT_TRUE(ini.SectionExists(SectionGuessedNumbers));
    EXPECT_TRUE(ReadGuesses(ini, 7).Guesses.empty());
    EXPECT_TRUE(ini.ToBytes().endsWith("[guessed numbers]\r\n"));
}

TEST(GuessFile, ASmallerGameNeedsFewerFields)
{
    const std::vector<std::pair<QString, QString>> entries{{"1", "19/11/1994:2:1:2:3:4:5:"}, {"2", "19/11/1994:2:1:2:3:4:5:6:"}};
    const TStoredGuesses stored = ParseGuessEntries(entries, 6);
    ASSERT_EQ(stored.Guesses.size(), 1u);
    EXPECT_EQ(stored.Guesses[0].Numbers.size(), 5u);
    EXPECT_EQ(stored.Kept.size(), 1u);
    EXPECT_TRUE(stored.UnreadableDateKeys.isEmpty());
}

TEST(Framing, AnyBallOfAHeldDrawOfTheGuess)
{
    TIntegerGrid results;
    FillGrid(results, {{1, 2, 3, 4, 5, 6, 7}, {10, 11, 12, 13, 14, 15, 16}, {20, 21, 22, 23, 24, 25, 26}});
    EXPECT_TRUE(NumberCameUp(results, 7, 1, 1, 7));   // the bonus ball counts
    EXPECT_TRUE(NumberCameUp(results, 7, 2, 5, 21));  // beyond the last draw is ignored, not an error
    EXPECT_FALSE(NumberCameUp(results, 7, 1, 1, 10)); // not in the guess's draws
    EXPECT_FALSE(NumberCameUp(results, 7, 2, 0, 10));
    EXPECT_FALSE(NumberCameUp(results, 7, 4, 10, 1)); // not held yet
    EXPECT_FALSE(NumberCameUp(results, 6, 1, 1, 7));  // a game of six: no seventh ball
    TIntegerGrid gaps;
    gaps.SetValue(2, 1, 5); // draw 1 unwritten: reads zeros
    EXPECT_FALSE(NumberCameUp(gaps, 7, 1, 2, 0));
    EXPECT_TRUE(NumberCameUp(gaps, 7, 1, 2, 5));
}

TEST(Matching, MainNumbersOnlyAndEachNumberOnce)
{
    TIntegerGrid results;
    FillGrid(results, {{1, 2, 3, 4, 5, 6, 7}});
    EXPECT_EQ(CountMatches(results, 7, 1, {1, 2, 3, 4, 5, 6}), 6);
    EXPECT_EQ(CountMatches(results, 7, 1, {7, 8, 9, 10, 11, 12}), 0); // only the bonus
    EXPECT_EQ(CountMatches(results, 7, 1, {2, 2, 2, 40, 41, 42}), 1);
    EXPECT_EQ(CountMatches(results, 7, 2, {1, 2, 3, 4, 5, 6}), 0);    // not held
}

TEST(Check, ReportsWinsInRowAndDrawOrder)
{
    TIntegerGrid results;
    FillGrid(results, {{1, 2, 3, 4, 5, 6, 7},
                   {1, 2, 10, 11, 12, 13, 3},     // two shared and the bonus: no win
                   {1, 2, 3, 20, 21, 22, 23},     // three
                   {1, 2, 3, 4, 5, 30, 31}});     // five
    const std::vector<TGuessRow> guesses{
        Guess(1, "4", {"1", "2", "3", "4", "5", "6"}),   // six, no win, three, five
        Guess(2, "1", {"1", "2", "3", "40", "41", "42"}), // two main numbers and the bonus
        Guess(3, "10", {"3", "2", "1", "4", "44", "45"}), // three, four; beyond draw 4 ignored
        Guess(5, "3", {"x", "x", "x", "x", "x", "x"}),    // not held: the numbers are not read
    };
    std::vector<std::pair<int, int>> wins;
    std::vector<int> matches;
    std::vector<std::pair<int, int>> rows;
    TCheckEvents events;
    events.OnWin = [&](int row, int draw, int m) {
        wins.emplace_back(row, draw);
        matches.push_back(m);
    };
    events.OnRowDone = [&](int row, int count) { rows.emplace_back(row, count); };
    EXPECT_EQ(CheckGuesses(guesses, results, 7, events), 5);
    EXPECT_EQ(wins, (std::vector<std::pair<int, int>>{{0, 1}, {0, 3}, {0, 4}, {2, 3}, {2, 4}}));
    EXPECT_EQ(matches, (std::vector<int>{6, 3, 5, 3, 4}));
    EXPECT_EQ(rows, (std::vector<std::pair<int, int>>{{0, 3}, {1, 0}, {2, 2}, {3, 0}}));
}

TEST(Check, StopsAtATextThatIsNoNumberAfterTheRowsBefore)
{
    TIntegerGrid results;
    FillGrid(results, {{1, 2, 3, 4, 5, 6, 7}});
    const struct {
        TGuessRow bad;
        const char *message;
    } cases[] = {
        {Guess(1, "1", {"1", "2", "3", "", "5", "6"}), "'' is not a valid integer value"},
        {Guess(1, "abc", {"1", "2", "3", "4", "5", "6"}), "'abc' is not a valid integer value"},
        {TGuessRow{QString(), "1", "x (1/1/1)", {"1", "2", "3", "4", "5", "6"}}, "'x' is not a valid integer value"},
    };
    for (const auto &c : cases) {
        std::vector<int> done;
        TCheckEvents events;
        events.OnRowDone = [&](int row, int) { done.push_back(row); };
        try {
            CheckGuesses({Guess(1, "1", {"1", "2", "3", "4", "5", "6"}), c.bad}, results, 7, events);
            ADD_FAILURE() << c.message;
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.message));
        }
        EXPECT_EQ(done, std::vector<int>{0});
    }
    // Huge and negative draw counts end at the results' end or check nothing.
    int rowsDone = 0;
    TCheckEvents count;
    count.OnRowDone = [&](int, int) { ++rowsDone; };
    EXPECT_EQ(CheckGuesses({Guess(1, "2147483647", {"1", "2", "3", "4", "5", "6"}),
                            Guess(1, "-5", {"1", "2", "3", "4", "5", "6"})},
                           results, 7, count),
              1);
    EXPECT_EQ(rowsDone, 2);
}

// The check counts a draw's matches as CountMatches does, however the draws and guesses are
// written: numbers on both sides of every 64, above the highest ball, repeated, zero or below,
// and lines of every length, for games of five to eight main numbers.
TEST(Check, CountsEveryDrawAsCountMatchesDoes)
{
    const int values[] = {0, -1, 1, 2, 3, 62, 63, 64, 65, 126, 127, 128, 129, 300, 32767};
    std::mt19937 rng(7);
    const auto value = [&] { return values[rng() % std::size(values)]; };
    TIntegerGrid results;
    for (uint16_t d = 1; d <= 300; ++d) {
        const auto cells = static_cast<uint16_t>(rng() % 10); // some draws short, some empty
        for (uint16_t c = 1; c <= cells; ++c)
            results.SetValue(d, c, static_cast<int16_t>(value()));
    }
    for (const TGuessPlaces places : {TGuessPlaces(7), TGuessPlaces(5, 7), TGuessPlaces(8, 8), TGuessPlaces(9, 10)}) {
        std::vector<TGuessRow> guesses;
        for (int g = 0; g < 40; ++g) {
            std::vector<QString> numbers;
            for (int i = 0; i < 6; ++i)
                numbers.push_back(IntToStr(value()));
            guesses.push_back(Guess(static_cast<int>(rng() % 320) + 1, IntToStr(static_cast<int>(rng() % 80)), numbers));
        }
        std::vector<std::tuple<int, int, int>> expected, wins;
        for (size_t r = 0; r < guesses.size(); ++r) {
            std::vector<int32_t> numbers;
            for (const QString &n : guesses[r].Numbers)
                numbers.push_back(StrToInt(n));
            const int first = FirstDrawOf(guesses[r].Draw);
            for (int d = first; d < first + StrToInt(guesses[r].Wks) && d <= results.RowCount(); ++d)
                if (const int m = CountMatches(results, places, d, numbers); m >= WinningMatches)
                    expected.emplace_back(static_cast<int>(r), d, m);
        }
        TCheckEvents events;
        events.OnWin = [&](int row, int draw, int matches) { wins.emplace_back(row, draw, matches); };
        EXPECT_EQ(CheckGuesses(guesses, results, places, events), static_cast<int>(expected.size()));
        EXPECT_EQ(wins, expected) << "main numbers " << places.Main;
        EXPECT_GT(expected.size(), 20u); // the draws do hold wins to find
    }
}

// A save of the list as it now is, over each kind of line end and their mix: the lines that
// are no guess stay where they stood among the guesses, an unchanged guess keeps the text
// after its "=" (under its new key), a new guess follows the guess before it with that
// line's end, and the entries the list does not show follow its last guess.
TEST(GuessFile, ASaveKeepsEveryLineItDoesNotChange)
{
    const std::vector<QByteArray> file{
        "[other]", "keep=1", "[guessed numbers]", "; my guesses",
        "1=19/11/1994:1:1:2:3:4:5:6: cafe",   // text after the sixth number
        "stray text",
        "2 = 26/11/1994:2:7:8:9:10:11:12:",
        "3=31/02/1997:1:1:2:3:4:5:6:",        // no date: not listed
        "; about the next",
        "4=03/12/1994:3:13:14:15:16:17:18:",
        "",
        "[more]", "x=1"};
    const TGuessRow added{"10/12/1994", "1", DrawTextOfDate("10/12/1994"), {"20", "21", "22", "23", "24", "25"}};
    struct Case {
        const char *name;
        std::vector<int> origins; // -1: the guess above
        // The section's lines after the save: text, and the line of the file whose end it
        // has (-1: the end of the line before it).
        std::vector<std::pair<QByteArray, int>> section;
    };
    const std::vector<Case> cases{
        {"unchanged", {0, 1, 2},
         {{"; my guesses", 3}, {"1=19/11/1994:1:1:2:3:4:5:6: cafe", 4}, {"stray text", 5}, {"2 = 26/11/1994:2:7:8:9:10:11:12:", 6},
          {"; about the next", 8}, {"3=03/12/1994:3:13:14:15:16:17:18:", 9}, {"4=31/02/1997:1:1:2:3:4:5:6:", 7}, {"", 10}}},
        {"the second deleted", {0, 2},
         {{"; my guesses", 3}, {"1=19/11/1994:1:1:2:3:4:5:6: cafe", 4}, {"stray text", 5}, {"; about the next", 8},
          {"2=03/12/1994:3:13:14:15:16:17:18:", 9}, {"3=31/02/1997:1:1:2:3:4:5:6:", 7}, {"", 10}}},
        {"one added after the first", {0, -1, 1, 2},
         {{"; my guesses", 3}, {"1=19/11/1994:1:1:2:3:4:5:6: cafe", 4}, {"2=10/12/1994:1:20:21:22:23:24:25:", -1}, {"stray text", 5},
          {"3= 26/11/1994:2:7:8:9:10:11:12:", 6}, {"; about the next", 8}, {"4=03/12/1994:3:13:14:15:16:17:18:", 9},
          {"5=31/02/1997:1:1:2:3:4:5:6:", 7}, {"", 10}}},
        {"all deleted, one added", {-1},
         {{"; my guesses", 3}, {"1=10/12/1994:1:20:21:22:23:24:25:", -1}, {"2=31/02/1997:1:1:2:3:4:5:6:", 7}, {"stray text", 5},
          {"; about the next", 8}, {"", 10}}},
    };
    const char *const kinds[] = {"\n", "\r\n", "\r", "mixed"};
    const QByteArray mixed[] = {"\r\n", "\n", "\r"};
    for (const QByteArray kind : kinds) {
        std::vector<QByteArray> ends;
        QByteArray before;
        for (size_t i = 0; i < file.size(); ++i) {
            ends.push_back(kind == "mixed" ? mixed[i % 3] : kind);
            before += file[i] + ends.back();
        }
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + (kind == "mixed" ? "mixed" : kind.toHex().toStdString()));
            TIniFile ini(QStringLiteral("/nonexistent/GUESSES.INI"));
            ini.LoadFromBytes(before);
            const TStoredGuesses stored = ReadGuesses(ini, 7);
            ASSERT_EQ(stored.Guesses.size(), 3u);
            EXPECT_EQ(stored.Guesses[0].Numbers.back(), QStringLiteral("6"));
            std::vector<TGuessRow> rows;
            for (int o : c.origins)
                rows.push_back(o < 0 ? added : stored.Guesses[static_cast<size_t>(o)]);
            WriteGuessList(ini, stored, rows, c.origins);
            QByteArray expected;
            for (size_t i = 0; i < 3; ++i)
                expected += file[i] + ends[i];
            QByteArray end = ends[2];
            for (const auto &[text, from] : c.section) {
                if (from >= 0)
                    end = ends[static_cast<size_t>(from)];
                expected += text + end;
            }
            for (size_t i = 11; i < file.size(); ++i)
                expected += file[i] + ends[i];
            EXPECT_EQ(ini.ToBytes(), expected);
            TIniFile again(QStringLiteral("/nonexistent/GUESSES.INI"));
            again.LoadFromBytes(ini.ToBytes());
            EXPECT_EQ(ReadGuesses(again, 7).Guesses.size(), rows.size());
        }
    }
}
