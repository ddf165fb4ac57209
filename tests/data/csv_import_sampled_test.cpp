/*
 * Checks the sampled CSV reader against the whole-file reader by running the same bytes through
 * both and comparing everything derived from them. One helper loads fixture bytes, another
 * generates long files with faults planted in their middle rows, and a third reads the bytes twice
 * and compares rows, guessed columns, ignored columns, accepted draws and rejected rows. The tests
 * feed that helper short fixtures, one preset game after another, then generated files. The preset
 * cases change the program's current game, so it has to be put back afterwards.
 */
#include "data/csv_import.h"

#include "base/Convert.h"
#include "data/current_game.h"
#include "data/draw_calendar.h"
#include "data/game_presets.h"

#include <QFile>
#include <QScopeGuard>
#include <gtest/gtest.h>

// ReadCsvForImport keeps the fields of the rows between the first and last CsvSampledRows in
// one text; everything read from its table must be what ReadCsv's gives.

namespace {

// Leading lines that begin with '#' are cut off, so both readers start at the first line of data.
// The open is checked with EXPECT because gtest's ASSERT macros return without a value and cannot
// be used in a function that returns one.
QByteArray FixtureBytes(const QString &path)
{
    QFile f(QStringLiteral(ANALYSIS_FIXTURES "/csv/") + path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    QByteArray bytes = f.readAll();
    while (bytes.startsWith('#'))
        bytes.remove(0, bytes.indexOf('\n') + 1);
    return bytes;
}

// The sizes are asserted before each loop because the loops index both sides by the same position.
// A failed ASSERT leaves only this helper; the calling test goes on to its next file.
void ExpectSameReading(const QByteArray &bytes, const TImportGame &game)
{
    const TCsvTable whole = ReadCsv(bytes);
    const TCsvTable sampled = ReadCsvForImport(bytes);
    ASSERT_EQ(sampled.Rows.size(), whole.Rows.size());
    EXPECT_EQ(sampled.Delimiter, whole.Delimiter);
    for (size_t r = 0; r < whole.Rows.size(); ++r) {
        EXPECT_EQ(sampled.Rows[r].Line, whole.Rows[r].Line) << r;
        // In a sampled table, Fields are compared only for the first and last CsvSampledRows rows;
        // the middle ones are covered through ReadDraws below. The sum on the left avoids an
        // unsigned subtraction that would wrap for tables shorter than the sample.
        if (r < CsvSampledRows || r + CsvSampledRows >= whole.Rows.size() || !sampled.Sampled()) {
            EXPECT_EQ(sampled.Rows[r].Fields, whole.Rows[r].Fields) << r;
        }
    }
    const TColumnGuess a = DetectColumns(whole, game);
    const TColumnGuess b = DetectColumns(sampled, game);
    EXPECT_EQ(b.Certain, a.Certain);
    EXPECT_EQ(b.Columns.HasHeader, a.Columns.HasHeader);
    EXPECT_EQ(b.Columns.DateColumn, a.Columns.DateColumn);
    EXPECT_EQ(b.Columns.DateOrder, a.Columns.DateOrder);
    EXPECT_EQ(b.Columns.NumberColumns, a.Columns.NumberColumns);
    EXPECT_EQ(b.Columns.ExtraColumns, a.Columns.ExtraColumns);
    EXPECT_EQ(b.Columns.NoBonusColumn, a.Columns.NoBonusColumn);
    // Both tables are read with the whole table's columns from here on, so a wrong guess is
    // reported above and does not also distort the draws.
    EXPECT_EQ(IgnoredColumns(sampled, a.Columns), IgnoredColumns(whole, a.Columns));
    const TCsvDraws x = ReadDraws(whole, a.Columns, game);
    const TCsvDraws y = ReadDraws(sampled, a.Columns, game);
    ASSERT_EQ(y.Draws.size(), x.Draws.size());
    for (size_t i = 0; i < x.Draws.size(); ++i) {
        EXPECT_EQ(y.Draws[i].Line, x.Draws[i].Line) << i;
        EXPECT_EQ(y.Draws[i].Draw, x.Draws[i].Draw) << i;
        EXPECT_EQ(y.Draws[i].DateText, x.Draws[i].DateText) << i;
        EXPECT_EQ(y.Draws[i].Numbers, x.Draws[i].Numbers) << i;
    }
    ASSERT_EQ(y.Rejected.size(), x.Rejected.size());
    for (size_t i = 0; i < x.Rejected.size(); ++i) {
        EXPECT_EQ(y.Rejected[i].Line, x.Rejected[i].Line) << i;
        EXPECT_EQ(y.Rejected[i].Reason, x.Rejected[i].Reason) << i;
    }
}

// Draws from..from + rows - 1 of the default game, one a row in the delimiter's columns (a
// date, six balls, the bonus, a machine), oldest first or newest first, with the faults a file
// may have written in at its middle rows.
QByteArray LongFile(int from, int rows, char delimiter, bool newestFirst, bool lists)
{
    // A QByteArray, not a char: adding a char to a string literal would move the pointer instead
    // of joining text.
    const QByteArray d(1, delimiter);
    QByteArray out = lists ? "Date" + d + "Winning Numbers" + d + "Bonus" + d + "Machine\r\n"
                           : "Date" + d + "Ball 1" + d + "Ball 2" + d + "Ball 3" + d + "Ball 4" + d + "Ball 5" + d + "Ball 6" + d +
                                 "Bonus" + d + "Machine\r\n";
    for (int i = 0; i < rows; ++i) {
        const int draw = newestFirst ? from + rows - 1 - i : from + i;
        int y, m, day;
        DecodeDate(DateOfDrawNumber(static_cast<int16_t>(draw)), y, m, day);
        QByteArray date = QByteArray::number(y) + '-' + QByteArray::number(m).rightJustified(2, '0') + '-' +
                          QByteArray::number(day).rightJustified(2, '0');
        QByteArray balls[7];
        // Steps of 8 up to 48 stay below 49, so a draw's seven numbers are distinct. Draw 2000
        // gives 36, 44, 3, 11, 19, 27 and the bonus 35.
        for (int j = 0; j < 7; ++j)
            balls[j] = QByteArray::number((draw * 7 + j * 8) % 49 + 1);
        QByteArray machine = draw % 2 ? "Merlin" : "Arthur";
        switch (i) {
        case 700: date = "2024-13-45"; break;
        case 710: balls[3] = "50"; break;
        case 720: balls[5] = " 0" + balls[5] + " "; break;   // blanks around, leading zero
        case 730: balls[6] = ""; break;
        case 740: balls[2] = "x"; break;
        case 750: machine = "\"Mer\r\nlin, \"\"new\"\"\""; break;
        case 760: date = " " + date + " "; break;
        default: break;
        }
        // Three or eight delimiters match the four or nine columns of the header. This row's draw
        // is left out of the file.
        if (i == 770) {
            out += QByteArray(lists ? 3 : 8, delimiter) + "\r\n";   // every field empty
            continue;
        }
        if (i == 780)
            out += "\r\n";                                         // a blank line
        out += date + d;
        if (lists) {
            for (int j = 0; j < 6; ++j)
                out += (j ? " " : "") + balls[j];
            out += d + balls[6];
        } else {
            for (int j = 0; j < 7; ++j)
                out += balls[j] + d;
            out.chop(1);
        }
        out += d + machine + "\r\n";
        // The search starts just before the final line break, so it finds the end of the previous
        // row; two bytes on, the last row begins.
        if (i == 790)
            out += out.mid(out.lastIndexOf("\r\n", out.size() - 3) + 2);   // the same draw again
    }
    return out;
}

} // namespace

TEST(CsvImportSampled, EachFixtureReadsAsReadCsvReadsIt)
{
    // Restores the default game however the test ends, since UseGame below outlasts the loop.
    const auto defaultGame = qScopeGuard([] { UseDefaultGame(); });
    for (const char *name : {"damaged_uk.csv", "month_first.csv", "published.csv", "quoted.csv", "rejects.csv", "semicolon.csv",
                             "tabs.txt", "uk_lotto_2015.csv"}) {
        SCOPED_TRACE(name);
        ExpectSameReading(FixtureBytes(QString::fromLatin1(name)), DefaultImportGame(7, 49));
    }
    const std::pair<TGame, const char *> presets[] = {
        {UkLotto(), "uk_lotto.csv"},
        {CanadaLotto649(), "canada_lotto_649.csv"},
        {GermanyLotto6aus49(), "germany_lotto_6aus49.csv"},
        {IrelandLotto(), "ireland_lotto.csv"},
        {PolandLotto(), "poland_lotto.csv"},
        {NewZealandLotto(), "new_zealand_lotto.csv"},
        {AustraliaSaturdayLotto(), "australia_saturday_lotto.csv"},
        {SuperEnalotto(), "superenalotto.csv"},
        {EuroMillions(), "euromillions.csv"},
        {UsPowerball(), "us_powerball.csv"},
    };
    for (const auto &[game, name] : presets) {
        SCOPED_TRACE(name);
        UseGame(game, GameFileStem(game.Name));
        ExpectSameReading(FixtureBytes(QStringLiteral("presets/") + QString::fromLatin1(name)), CurrentImportGame());
    }
}

// Files longer than both sampled ends, with their faults between them: commas, semicolons and
// tabs, either order of dates, and a column of listed numbers (read whole, then split).
TEST(CsvImportSampled, ALongFilesMiddleRowsReadAsReadCsvReadsThem)
{
    struct Case {
        char delimiter;
        bool newestFirst;
        bool lists;
    } cases[] = {{',', false, false}, {',', true, false}, {';', true, false}, {'\t', false, false}, {',', true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(1, c.delimiter) + (c.newestFirst ? " newest first" : "") + (c.lists ? " lists" : ""));
        const QByteArray bytes = LongFile(2000, 1600, c.delimiter, c.newestFirst, c.lists);
        const TCsvTable sampled = ReadCsvForImport(bytes);
        // Shows that the delimited files really take the sampled path; otherwise the comparison
        // could pass by reading everything whole.
        EXPECT_EQ(sampled.Sampled(), !c.lists);
        ExpectSameReading(bytes, DefaultImportGame(7, 49));
        const TCsvTable whole = ReadCsv(bytes);
        const TColumnGuess guess = DetectColumns(whole, 7, 49);
        EXPECT_TRUE(guess.Certain);
        // The bad month, the 50, the missing bonus, the 'x' and the repeated draw account for
        // five. Without this floor, two readers that both overlooked the faults would still agree.
        EXPECT_GE(ReadDraws(whole, guess.Columns, 7, 49).Rejected.size(), 5u);
    }
}
