#include "data/csv_import.h"

#include "data/draw_calendar.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

QByteArray Fixture(const char *name)
{
    QFile f(QStringLiteral(ANALYSIS_FIXTURES "/csv/") + QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

std::vector<int16_t> Numbers(std::initializer_list<int> values)
{
    return std::vector<int16_t>(values.begin(), values.end());
}

QString ErrorOf(const QByteArray &bytes)
{
    try {
        ReadCsv(bytes);
    } catch (const ECsvError &e) {
        return e.Message();
    }
    return QString();
}

// A list laid out as the Drawn Numbers grid: number, date, then the balls.
class HeldList : public TCellSource {
public:
    explicit HeldList(std::vector<QStringList> rows) : rows_(std::move(rows)) {}
    int RowCount() const override { return static_cast<int>(rows_.size()); }
    QString CellText(int column, int row) const override
    {
        const QStringList &r = rows_.at(static_cast<size_t>(row));
        return column < r.size() ? r[column] : QString();
    }

private:
    std::vector<QStringList> rows_;
};

} // namespace

// The layouts results files come in are read without questions.
TEST(CsvImport, PublishedLayoutsNeedNoQuestions)
{
    struct Row {
        const char *name;
        char delimiter;
        bool header;
        int dateColumn;
        std::vector<int> numberColumns;
        int draws;
        int firstDraw;
        std::vector<int16_t> firstNumbers;
    };
    const Row rows[] = {
        {"published.csv", ',', true, 0, {1, 2, 3, 4, 5, 6, 7}, 4, 3022, Numbers({4, 15, 21, 29, 40, 49, 18})},
        {"semicolon.csv", ';', true, 0, {1, 2, 3, 4, 5, 6, 7}, 2, 3024, Numbers({2, 5, 8, 19, 26, 38, 47})},
        {"quoted.csv", ',', false, 0, {1, 2, 3, 4, 5, 6, 7}, 2, 3024, Numbers({2, 8, 19, 26, 38, 47, 5})},
        {"tabs.txt", '\t', false, 0, {1, 2, 3, 4, 5, 6, 7}, 2, 3024, Numbers({2, 8, 19, 26, 38, 47, 5})},
        {"month_first.csv", ',', true, 1, {2, 3, 4, 5, 6, 7, 8}, 3, 3023, Numbers({7, 11, 23, 30, 36, 44, 1})},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const TCsvTable table = ReadCsv(Fixture(row.name));
        EXPECT_EQ(table.Delimiter, row.delimiter);
        const TColumnGuess guess = DetectColumns(table, 7, 49);
        EXPECT_TRUE(guess.Certain);
        EXPECT_EQ(guess.Columns.HasHeader, row.header);
        EXPECT_EQ(guess.Columns.DateColumn, row.dateColumn);
        EXPECT_EQ(guess.Columns.NumberColumns, row.numberColumns);
        const TCsvDraws draws = ReadDraws(table, guess.Columns, 7, 49);
        EXPECT_TRUE(draws.Rejected.empty()) << (draws.Rejected.empty() ? "" : draws.Rejected[0].Reason.toStdString());
        ASSERT_EQ(static_cast<int>(draws.Draws.size()), row.draws);
        EXPECT_EQ(draws.Draws.front().Draw, row.firstDraw);
        EXPECT_EQ(draws.Draws.front().Numbers, row.firstNumbers);
        // Newest first in the file, draw order out of it.
        for (size_t i = 1; i < draws.Draws.size(); ++i)
            EXPECT_LT(draws.Draws[i - 1].Draw, draws.Draws[i].Draw);
    }
}

TEST(CsvImport, QuotedFieldsKeepDelimitersQuotesAndLineNumbers)
{
    const TCsvTable quoted = ReadCsv(Fixture("quoted.csv"));
    ASSERT_EQ(quoted.Rows.size(), 2u);
    EXPECT_EQ(quoted.Rows[0].Fields.value(8), QStringLiteral("Merlin, \"the elder\""));

    // A field over two lines and blank lines: each row keeps the line it begins on.
    const TCsvTable table = ReadCsv("a,b\r\n\r\n\"two\nlines\",c\n\n  \nd,e");
    ASSERT_EQ(table.Rows.size(), 3u);
    EXPECT_EQ(table.Rows[0].Line, 1);
    EXPECT_EQ(table.Rows[1].Line, 3);
    EXPECT_EQ(table.Rows[1].Fields, (QStringList{"two\nlines", "c"}));
    EXPECT_EQ(table.Rows[2].Line, 7);
    EXPECT_EQ(table.Rows[2].Fields, (QStringList{"d", "e"}));
}

TEST(CsvImport, FilesThatAreNoDrawListsAreRefusedWithTheReason)
{
    struct Row {
        const char *name;
        QByteArray bytes;
        const char *message;
    } rows[] = {
        {"empty", QByteArray(), "The file is empty: it holds no draws."},
        {"only blanks and a BOM", QByteArray("\xEF\xBB\xBF  \r\n\n\t\n"), "The file is empty: it holds no draws."},
        {"binary junk", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "The file holds binary data, not text: it is not a list of draws."},
        {"a line of a megabyte", QByteArray("18-Dec-2024,1,2,3,4,5,6,7\n") + QByteArray(1 << 20, 'x') + "\n",
         "Line 2 is longer than 10000 characters: the file is not a list of draws."},
        {"a quote never closed", QByteArray("18-Dec-2024,1,2,3,4,5,6,7\n\"14-Dec-2024,1,2\n3,4\n"),
         "A quoted field that begins on line 2 is not closed before the end of the file."},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ErrorOf(row.bytes), QString::fromLatin1(row.message));
    }
}

TEST(CsvImport, TextInOtherEncodingsIsRead)
{
    // UTF-16 with its byte order mark, and Latin-1 text that is no UTF-8.
    const QString text = QStringLiteral("Date,1,2,3,4,5,6,Bonus,Machine\n18-Dec-2024,3,9,17,28,33,41,12,Mérlin\n");
    QByteArray utf16("\xFF\xFE");
    utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    for (const QByteArray &bytes : {utf16, text.toLatin1()}) {
        const TCsvTable table = ReadCsv(bytes);
        ASSERT_EQ(table.Rows.size(), 2u);
        EXPECT_EQ(table.Rows[1].Fields.value(8), QStringLiteral("Mérlin"));
    }
}

TEST(CsvImport, DatesInTheirWrittenForms)
{
    const TDateTime dec18 = EncodeDate(2024, 12, 18);
    struct Row {
        const char *text;
        TDateOrder order;
        TDateTime date;   // 0: no date
    } rows[] = {
        {"18-Dec-2024", TDateOrder::DMY, dec18},
        {"18-DEC-24", TDateOrder::MDY, dec18},
        {"18 December 2024", TDateOrder::DMY, dec18},
        {"Wed 18th Dec 2024", TDateOrder::DMY, dec18},
        {"Dec 18, 2024", TDateOrder::DMY, dec18},
        {"2024-12-18", TDateOrder::MDY, dec18},
        {"2024-12-18T20:00:00", TDateOrder::DMY, dec18},
        {"18/12/2024", TDateOrder::DMY, dec18},
        {"18.12.2024 20:00", TDateOrder::DMY, dec18},
        {"12/18/2024", TDateOrder::MDY, dec18},
        {"24/12/18", TDateOrder::YMD, dec18},
        {"18/12/94", TDateOrder::DMY, EncodeDate(1994, 12, 18)},
        {"12/18/2024", TDateOrder::DMY, 0},
        {"31/02/2024", TDateOrder::DMY, 0},
        {"18-Foo-2024", TDateOrder::DMY, 0},
        {"18/12", TDateOrder::DMY, 0},
        {"3025", TDateOrder::DMY, 0},
        {"", TDateOrder::DMY, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        TDateTime date = 0;
        const bool read = ReadDate(QString::fromLatin1(row.text), row.order, date);
        EXPECT_EQ(read, row.date != 0);
        if (read) {
            EXPECT_EQ(date, row.date);
        }
    }
    // A two-digit year follows the program's window, as the short date format does.
    TDateTime date = 0;
    ASSERT_TRUE(ReadDate(u"1/1/75", TDateOrder::DMY, date));
    EXPECT_EQ(date, StrToDate(QStringLiteral("01/01/75")));
}

// Dates in words: any case, a day's name before them, ordinal endings; a word too many,
// a month's name too short or too long, or letters beyond ASCII read as a date only where
// they name one.
TEST(CsvImport, DatesInWordsAtTheirEdges)
{
    const TDateTime dec18 = EncodeDate(2024, 12, 18);
    const TDateTime sep18 = EncodeDate(2024, 9, 18);
    struct Row {
        const char *text;   // UTF-8
        TDateTime date;     // 0: no date
    } rows[] = {
        {"18TH DECEMBER 2024", dec18},
        {"wednesday, 18 dec 2024", dec18},
        {"Wednes 18 Dec 2024", dec18},
        {"Sept 18, 2024", sep18},
        {"SEP 18 2024", sep18},
        {"18.Dec.2024", dec18},
        {"18 Dec 24", dec18},
        {"Wed 18 Dec 2024 20:00", dec18},
        {"18 Decembers 2024", 0},
        {"18 De 2024", 0},
        {"18 Dec 2024 Wed", 0},
        {"Wed Thu 18 Dec 2024", 0},
        {"Dec 18th, 2024, 1", 0},
        {"32 Dec 2024", 0},
        {"18 Dec 202", 0},
        {"18nd Dec 2024", dec18},
        {"18 D\xc3\xa9" "c 2024", 0},
        {"Mi\xc3\xa9" " 18 Dec 2024", 0},
        {"18\xc2\xa0" "Dec\xc2\xa0" "2024", dec18},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        TDateTime date = 0;
        const bool read = ReadDate(QString::fromUtf8(row.text), TDateOrder::DMY, date);
        EXPECT_EQ(read, row.date != 0);
        if (read) {
            EXPECT_EQ(date, row.date);
        }
    }
}

TEST(CsvImport, EachRejectedRowSaysWhy)
{
    const TCsvTable table = ReadCsv(Fixture("rejects.csv"));
    const TColumnGuess guess = DetectColumns(table, 7, 49);
    ASSERT_TRUE(guess.Certain);
    const TCsvDraws draws = ReadDraws(table, guess.Columns, 7, 49);
    ASSERT_EQ(draws.Draws.size(), 2u);
    EXPECT_EQ(draws.Draws[0].Line, 14);
    EXPECT_EQ(draws.Draws[1].Draw, 3025);
    const std::vector<std::pair<int, QString>> expected = {
        {3, "17-Dec-2024 is a Tuesday: there is no draw that day"},
        {4, "'sometime' is not a date"},
        {5, "12-Nov-1994 is before the first draw, on 19/11/1994"},
        {6, "12-Aug-2084 is after draw 9248 on 05/08/2084, the last the calendar can date"},
        {7, "ball 6 is 50, outside 1 to 49"},
        {8, "30 is drawn twice"},
        {9, "ball 6 'x' is not a whole number"},
        {10, "the bonus ball is missing"},
        {11, "no date"},
        {12, "draw 3025 (18-Dec-2024) is already on line 2"},
        {13, "15-Jan-1997 is a Wednesday before 05/02/1997: draws were on Saturdays only"},
    };
    ASSERT_EQ(draws.Rejected.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].second.toStdString());
        EXPECT_EQ(draws.Rejected[i].Line, expected[i].first);
        EXPECT_EQ(draws.Rejected[i].Reason, expected[i].second);
    }
    // The game's highest number bounds the balls: 41 on line 2 is too high for 40.
    const TCsvDraws to40 = ReadDraws(table, guess.Columns, 7, 40);
    ASSERT_EQ(to40.Rejected.size(), expected.size() + 1);
    EXPECT_EQ(to40.Rejected[0].Reason, QStringLiteral("ball 6 is 41, outside 1 to 40"));
}

TEST(CsvImport, ColumnsThatCannotBeToldAreLeftToTheUser)
{
    struct Row {
        const char *name;
        QByteArray bytes;
        bool certain;
        int dateColumn;
        std::vector<int> numberColumns;
    } rows[] = {
        // A counter of draws beside the balls, without a header, counts by one: no ball.
        {"draw counter", "18-Dec-2024,40,3,9,17,28,33,41,12\n14-Dec-2024,39,2,8,19,26,38,47,5\n11-Dec-2024,38,7,11,23,30,36,44,1\n",
         true, 0, {2, 3, 4, 5, 6, 7, 8}},
        // The bonus is found by its heading wherever it stands.
        {"bonus first", "Date,Bonus,A,B,C,D,E,F\n18-Dec-2024,12,3,9,17,28,33,41\n", true, 0, {2, 3, 4, 5, 6, 7, 1}},
        // Balls headed as draws are taken for draw numbers: only the bonus is known.
        {"balls headed as draws", "Date,Draw 1,Draw 2,Draw 3,Draw 4,Draw 5,Draw 6,Bonus\n18-Dec-2024,3,9,17,28,33,41,12\n", false, 0,
         {-1, -1, -1, -1, -1, -1, 7}},
        {"no date", "1,2,3,4,5,6,7\n8,9,10,11,12,13,14\n", false, -1, {0, 1, 2, 3, 4, 5, 6}},
        {"too few balls", "18-Dec-2024,3,9,17,28,33\n14-Dec-2024,2,8,19,26,38\n", false, 0, {1, 2, 3, 4, 5}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const TColumnGuess guess = DetectColumns(ReadCsv(row.bytes), 7, 49);
        EXPECT_EQ(guess.Certain, row.certain);
        EXPECT_EQ(guess.Columns.DateColumn, row.dateColumn);
        EXPECT_EQ(guess.Columns.NumberColumns, row.numberColumns);
    }
    EXPECT_THROW(ReadDrawsFromCsv("1,2,3,4,5,6,7\n", 7, 49), ECsvError);
}

TEST(CsvImport, DateOrderFollowsTheDrawDaysThenTheUsersFormat)
{
    // 02/07/2024 is a Tuesday day first and a Wednesday month first; 07/12/2024 the other way about.
    EXPECT_EQ(DetectDateOrder(ReadCsv("02/07/2024,1,2,3,4,5,6,7\n"), 0, 0), TDateOrder::MDY);
    EXPECT_EQ(DetectDateOrder(ReadCsv("07/12/2024,1,2,3,4,5,6,7\n"), 0, 0), TDateOrder::DMY);
    // Neither order gives a draw date: the user's format (day first in tests) decides.
    EXPECT_EQ(DetectDateOrder(ReadCsv("02/12/2024,1,2,3,4,5,6,7\n"), 0, 0), TDateOrder::DMY);
}

TEST(CsvImport, DrawsAreComparedWithTheListHeld)
{
    TCsvDraws draws;
    draws.Draws = {
        {2, 1, "a", Numbers({3, 9, 17, 28, 33, 41, 12})},   // held in another order
        {3, 2, "b", Numbers({2, 8, 19, 26, 38, 47, 5})},    // held with another bonus
        {4, 3, "c", Numbers({1, 2, 3, 4, 5, 6, 7})},        // held as zeros: missing
        {5, 5, "d", Numbers({1, 2, 3, 4, 5, 6, 7})},        // beyond the list
    };
    draws.Rejected = {{9, "no date"}};
    const HeldList held({
        {"1", "", "41", "3", "17", "28", "9", "33", "12"},
        {"2", "", "2", "8", "19", "26", "38", "47", "6"},
        {"3", "", "0", "0", "0", "0", "0", "0", "0"},
        {"4", "", "1", "1", "1", "1", "1", "1", "1"},
    });
    const TImportPlan plan = ClassifyDraws(draws, held, 4, 7);
    ASSERT_EQ(plan.Identical.size(), 1u);
    EXPECT_EQ(plan.Identical[0].Draw, 1);
    ASSERT_EQ(plan.Conflicts.size(), 1u);
    EXPECT_EQ(plan.Conflicts[0].Imported.Draw, 2);
    EXPECT_EQ(plan.Conflicts[0].Held, Numbers({2, 8, 19, 26, 38, 47, 6}));
    ASSERT_EQ(plan.New.size(), 2u);
    EXPECT_EQ(plan.New[0].Draw, 3);
    EXPECT_EQ(plan.New[1].Draw, 5);
    EXPECT_EQ(plan.Rejected.size(), 1u);
    // An empty list holds nothing, even with its one blank row.
    EXPECT_EQ(ClassifyDraws(draws, HeldList(std::vector<QStringList>{QStringList{"", ""}}), 0, 7).New.size(), 4u);
}

namespace {

// A UK-layout file, newest first, its draw counter 1 to 17 beside the balls. Five rows are
// damaged: a bonus of 25x (line 5), two draws reduced to one word (lines 7 and 11), a row one
// field short with its bonus left empty (line 9) and a month that is no month (line 12):
// fixtures/csv/damaged_uk.csv.

// A German file: six balls and the Superzahl, a number from 0 to 9 drawn apart from them.
const QByteArray GermanFile =
    "Datum;Zahl 1;Zahl 2;Zahl 3;Zahl 4;Zahl 5;Zahl 6;Superzahl\n"
    "12.06.24;3;12;19;27;38;45;3\n"
    "13.01.24;9;14;22;31;40;48;9\n"
    "10.01.24;2;17;23;29;35;44;5\n"
    "06.01.24;6;11;20;26;33;41;0\n"
    "03.01.24;1;8;15;24;36;49;7\n";

} // namespace

TEST(CsvImport, ADrawNumberColumnIsNoBallAndADamagedBonusIsAskedFor)
{
    const TCsvTable table = ReadCsv(Fixture("damaged_uk.csv"));
    const TColumnGuess guess = DetectColumns(table, 7, 49);
    // Too few rows hold a bonus to be sure, but the guess the user is shown is the file's.
    EXPECT_FALSE(guess.Certain);
    EXPECT_FALSE(guess.Columns.NoBonusColumn);
    EXPECT_EQ(guess.Columns.NumberColumns, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    const TCsvDraws draws = ReadDraws(table, guess.Columns, 7, 49);
    ASSERT_EQ(draws.Draws.size(), 12u);
    EXPECT_EQ(draws.Draws.front().Draw, 701);
    EXPECT_EQ(draws.Draws.front().Numbers, Numbers({4, 8, 35, 37, 38, 45, 32}));
    EXPECT_EQ(draws.Draws.back().Numbers, Numbers({3, 14, 22, 27, 31, 42, 40}));
    std::vector<int> rejectedLines;
    for (const TRejectedRow &r : draws.Rejected)
        rejectedLines.push_back(r.Line);
    EXPECT_EQ(rejectedLines, (std::vector<int>{5, 7, 9, 11, 12}));
}

// What the heading of the column after six headed balls makes of it (its values 12, 5, 1, 30:
// balls that do not count by one).
TEST(CsvImport, TheHeadingTellsBonusBallsFromOtherNumbers)
{
    struct Row {
        const char *heading;
        bool certain;
        bool noBonus;
    } rows[] = {
        {"Bonus", true, false},
        {"Bonus Ball", true, false},
        {"Jolly", true, false},
        {"Zusatzzahl", true, false},
        {"7", true, false},
        {"DrawNumber", true, true},
        {"Draw Number", true, true},
        {"Draw No.", true, true},
        {"Draw Nr", true, true},
        {"Draw #", true, true},
        {"Ball Set", true, true},
        {"Machine", true, true},
        {"Superzahl", true, true},
        {"Super 6", true, true},
        {"Spiel 77", true, true},
        {"Joker", true, true},
        {"Lucky Star", true, true},
        {"LuckyStars", true, true},
        {"Star", true, true},
        {"Euro number", true, true},
        {"SuperStar", true, true},
        {"Mega Ball", true, true},
        {"Powerball", true, true},
        {"Thunderball", true, true},
        // Balls by their values, but the header that names the others does not name this one.
        {"Extra", false, false},
        {"Merlin", false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.heading);
        const QByteArray bytes = QByteArray("Date,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Ball 6,") + row.heading +
                                 "\n18-Dec-2024,3,9,17,28,33,41,12\n14-Dec-2024,2,8,19,26,38,47,5\n"
                                 "11-Dec-2024,7,11,23,30,36,44,1\n07-Dec-2024,4,15,21,29,40,49,30\n";
        const TColumnGuess guess = DetectColumns(ReadCsv(bytes), 7, 49);
        EXPECT_EQ(guess.Certain, row.certain);
        EXPECT_EQ(guess.Columns.NoBonusColumn, row.noBonus);
        EXPECT_EQ(guess.Columns.NumberColumns,
                  row.noBonus ? (std::vector<int>{1, 2, 3, 4, 5, 6}) : (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    }
}

TEST(CsvImport, AFileWithoutABonusBallImportsNothing)
{
    struct Row {
        const char *name;
        QByteArray bytes;
        bool certain;
        bool noBonus;
        std::vector<int> numberColumns;
    } rows[] = {
        {"German", GermanFile, true, true, {1, 2, 3, 4, 5, 6}},
        // Without a header, a column holding a 0 beside a draw's balls is none.
        {"headerless with a 0", "06/01/24,6,11,20,26,33,41,0\n03/01/24,1,8,15,24,36,49,7\n", true, true, {1, 2, 3, 4, 5, 6}},
        // A row of zeros is a draw missing from a list: no column is ruled out by it.
        {"a missing draw",
         "No,Date,1,2,3,4,5,6,Bonus\n3021,04/12/2024,4,15,21,29,40,49,18\n3022,07/12/2024,7,11,23,30,36,44,1\n"
         "3023,11/12/2024,2,8,19,26,38,47,5\n3024,14/12/2024,0,0,0,0,0,0,0\n3025,18/12/2024,3,9,17,28,33,41,12\n",
         true, false, {2, 3, 4, 5, 6, 7, 8}},
        // A column headed as a ball over values that cannot be balls is asked about.
        {"a bonus of zeros", "Date,N1,N2,N3,N4,N5,N6,Bonus\n18-Dec-2024,3,9,17,28,33,41,0\n14-Dec-2024,2,8,19,26,38,47,5\n",
         false, false, {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const TCsvTable table = ReadCsv(row.bytes);
        const TColumnGuess guess = DetectColumns(table, 7, 49);
        EXPECT_EQ(guess.Certain, row.certain);
        EXPECT_EQ(guess.Columns.NoBonusColumn, row.noBonus);
        EXPECT_EQ(guess.Columns.NumberColumns, row.numberColumns);
        const TCsvDraws draws = ReadDraws(table, guess.Columns, 7, 49);
        EXPECT_EQ(draws.NoBonusColumn, row.noBonus);
        if (row.noBonus) {
            EXPECT_TRUE(draws.Draws.empty());
            EXPECT_TRUE(draws.Rejected.empty());
            EXPECT_THROW(ReadDrawsFromCsv(row.bytes, 7, 49), ECsvError);
        }
    }
    // The plan carries it to the preview.
    TCsvDraws none;
    none.NoBonusColumn = true;
    EXPECT_TRUE(ClassifyDraws(none, HeldList({}), 0, 7).NoBonusColumn);
}

TEST(CsvImport, LinesEndInLfCrLfOrCrAlone)
{
    // Rows with a quoted field holding each kind of line break; a blank line after the first.
    const QByteArray lf = "a,b\n\n\"one\rtwo\",c\n\"three\r\nfour\",d\n\"five\nsix\",e\nf,g\n";
    const QByteArray crlf = "a,b\r\n\r\n\"one\rtwo\",c\r\n\"three\r\nfour\",d\r\n\"five\nsix\",e\r\nf,g";
    const QByteArray cr = "a,b\r\r\"one\rtwo\",c\r\"three\r\nfour\",d\r\"five\nsix\",e\rf,g\r";
    for (const QByteArray &bytes : {lf, crlf, cr}) {
        SCOPED_TRACE(bytes.toStdString());
        const TCsvTable table = ReadCsv(bytes);
        ASSERT_EQ(table.Rows.size(), 5u);
        const int lines[] = {1, 3, 5, 7, 9};
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(table.Rows[i].Line, lines[i]) << i;
        EXPECT_EQ(table.Rows[1].Fields, (QStringList{"one\rtwo", "c"}));
        EXPECT_EQ(table.Rows[2].Fields, (QStringList{"three\r\nfour", "d"}));
        EXPECT_EQ(table.Rows[3].Fields, (QStringList{"five\nsix", "e"}));
        EXPECT_EQ(table.Rows[4].Fields, (QStringList{"f", "g"}));
    }

    // A file of CR-only lines longer than one line may be, each rejected row on its own line.
    QByteArray file = "Date,B1,B2,B3,B4,B5,B6,Bonus\r";
    for (int i = 0; i < 400; ++i)
        file += i == 399 ? "sometime,3,9,17,28,33,41,12\r" : "18-Dec-2024,3,9,17,28,33,41,12\r";
    const TCsvTable table = ReadCsv(file);
    ASSERT_EQ(table.Rows.size(), 401u);
    const TCsvDraws draws = ReadDraws(table, DetectColumns(table, 7, 49).Columns, 7, 49);
    ASSERT_EQ(draws.Draws.size(), 1u);
    ASSERT_EQ(draws.Rejected.size(), 399u);
    EXPECT_EQ(draws.Rejected[0].Reason, QStringLiteral("draw 3025 (18-Dec-2024) is already on line 2"));
    EXPECT_EQ(draws.Rejected[0].Line, 3);
    EXPECT_EQ(draws.Rejected.back().Line, 401);
    EXPECT_EQ(draws.Rejected.back().Reason, QStringLiteral("'sometime' is not a date"));
}

namespace {

// The draws an import leaves missing past the list's last draw, and what the preview says.
TEST(DrawsLeftMissing, RangesBetweenTheHeldAndTheNewDraws)
{
    struct Case {
        const char *name;
        int held;
        std::vector<int> added;
        const char *text;
    };
    const Case cases[] = {
        {"next draws", 300, {301, 302}, ""},
        {"one gap", 300, {2991, 2992, 3000}, "Draws 301 to 2,990 are not in this file and stay missing. Draws 2,993 to 2,999 are not in this file and stay missing."},
        {"a single draw", 10, {12}, "Draw 11 is not in this file and stays missing."},
        {"an empty list", 0, {3, 5}, "Draws 1 to 2 are not in this file and stay missing. Draw 4 is not in this file and stays missing."},
        {"many gaps", 0, {2, 4, 6, 8, 10}, "Draw 1 is not in this file and stays missing. Draw 3 is not in this file and stays missing. "
                                           "Draw 5 is not in this file and stays missing. 2 more draws between the file's draws stay missing."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TImportPlan plan;
        plan.HeldDraws = c.held;
        for (int d : c.added) {
            TImportedDraw draw;
            draw.Draw = static_cast<int16_t>(d);
            plan.New.push_back(draw);
        }
        EXPECT_EQ(DrawsLeftMissingText(plan), QString::fromLatin1(c.text));
        EXPECT_EQ(DrawsLeftMissing(plan).empty(), std::string(c.text).empty());
    }
}

} // namespace
