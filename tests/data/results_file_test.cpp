#include "data/current_game.h"
#include "data/results_file.h"
#include "data/results_scan.h"
#include "base/IniFile.h"
#include "base/Exception.h"
#include "support/Draws.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

class Results : public ::testing::Test {
protected:
    void TearDown() override
    {
        FreeResults();
        HighestNumber = 49;
        NumbersPerDraw = 7;
    }
    void Load(const QByteArray &file)
    {
        dir.Write(ResultsFileName, file);
        LoadResults();
    }
    std::vector<int> Row(uint16_t d, int columns = 7) const
    {
        std::vector<int> v;
        for (int j = 1; j <= columns; ++j)
            v.push_back(DrawResults->GetValue(d, static_cast<uint16_t>(j)));
        return v;
    }
    TempExeDir dir;
};

// A grid of rows as the Drawn Numbers window holds them: number, date, then the balls.
class Rows : public TCellSource {
public:
    explicit Rows(std::vector<std::vector<QString>> rows) : rows_(std::move(rows)) {}
    int RowCount() const override { return static_cast<int>(rows_.size()); }
    QString CellText(int column, int row) const override
    {
        const auto &r = rows_.at(static_cast<size_t>(row));
        return static_cast<size_t>(column) < r.size() ? r[static_cast<size_t>(column)] : QString();
    }

private:
    std::vector<std::vector<QString>> rows_;
};

using Shown = ShownDraws;

} // namespace

TEST(ParseNumberList, ReadsRunsOfDigits)
{
    using V = std::vector<int16_t>;
    EXPECT_EQ(ParseNumberList(u"4,9,17", 6), (V{4, 9, 17, 0, 0, 0, 0}));
    EXPECT_EQ(ParseNumberList(u"10 20 30 40 50 60 70 80", 6), (V{10, 20, 30, 40, 50, 60, 70}));
    EXPECT_EQ(ParseNumberList(u"-5 x7", 6), (V{5, 7, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ParseNumberList(u"1.5", 1), (V{1, 5}));
    EXPECT_EQ(ParseNumberList(u"", 2), (V{0, 0, 0}));
    EXPECT_EQ(ParseNumberList(u"70000", 0), (V{4464})); // low 16 bits
    try {
        ParseNumberList(u"1 99999999999 3", 6);
        FAIL() << "no exception";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'99999999999' is not a valid integer value"));
    }
}

TEST(ParseNumberList, DecodeDrawLineKeepsTheLowEightBits)
{
    const auto a = DecodeDrawLine(u"300 0300 255 256 1");
    EXPECT_EQ(std::vector<int>(a.begin(), a.end()), (std::vector<int>{44, 44, 255, 0, 1, 0, 0}));
}

TEST_F(Results, MissingFileGivesDefaultsAndAnEmptyTable)
{
    LoadResults();
    ASSERT_NE(DrawResults, nullptr);
    EXPECT_EQ(DrawResults->RowCount(), 0);
    EXPECT_EQ(HighestNumber, 49);
    EXPECT_EQ(NumbersPerDraw, 7);
}

TEST_F(Results, LoadsDrawsWithGapsInAnyOrder)
{
    Load("[Number Information]\r\nfrom=0x31\r\nhow many=abc\r\n[user numbers]\r\n"
         "3=1 2 3 4 5 6 7 \r\n1=4,9,17\r\n5=\r\n2=300 0300\r\n1=9 9 9\r\n");
    EXPECT_EQ(HighestNumber, 49);
    EXPECT_EQ(NumbersPerDraw, 7);
    EXPECT_EQ(DrawResults->RowCount(), 3);
    EXPECT_EQ(Row(3), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Row(1), (std::vector<int>{4, 9, 17, 0, 0, 0, 0})); // a duplicate key reads its first value
    EXPECT_EQ(Row(2), (std::vector<int>{44, 44, 0, 0, 0, 0, 0}));
    EXPECT_EQ(DrawResults->ColumnCount(1), 7); // zeros are stored too
}

// Values as the file may spell them, read as ParseNumberList reads them (both ways of
// decoding: values of up to 32 bytes at once, longer ones byte by byte).
TEST_F(Results, ValuesDecodeAsTheNumberListRules)
{
    const std::vector<QByteArray> values{
        "1 2 3 4 5 6 7", "00000000000000000005 6", "2147483647 1", "0x1F,,7;8", "1 2 3 4 5 6 7 8 9",
        QByteArray(29, ' ') + "12", QByteArray(30, ' ') + "123", QByteArray(31, ' ') + "9", "7" + QByteArray(40, ' ') + "8",
        "1234567890123456789012345678901234567890", "4294967296", "2147483648", "0000000000000000000000000000000000000002147483648"};
    for (const QByteArray &value : values) {
        Load("[user numbers]\n1=" + value + "\n2=1\n");
        bool expectedFails = false;
        std::vector<int16_t> expected;
        try {
            expected = ParseNumberList(QString::fromLatin1(value), 6);
        } catch (const EConvertError &) {
            expectedFails = true;
        }
        if (expectedFails) {
            EXPECT_EQ(LoadProblems().UnreadKeys, QStringList{"1"}) << value.constData();
            EXPECT_EQ(DrawResults->ColumnCount(1), 0) << value.constData();
            continue;
        }
        EXPECT_EQ(LoadProblems().UnreadCount, 0) << value.constData();
        for (int j = 0; j < 7; ++j)
            EXPECT_EQ(DrawResults->GetValue(1, static_cast<uint16_t>(j + 1)), expected[static_cast<size_t>(j)] & 0xFF) << value.constData() << " position " << j + 1;
    }
}

// Lines of every shape near the usual one ("12=1 2 3 4 5 6 7 "), each with more of the file
// after it (the loader reads the usual line from a window of bytes that must not reach past
// the file's end): each reads as the rules say, a save of the unchanged grid writes the file
// back byte for byte, and a changed draw replaces its line in its place, under the key as the
// file spells it.
TEST_F(Results, LinesNearTheUsualShapeReadAndSaveAsAnyOther)
{
    struct Case {
        const char *name;
        QByteArray lines;        // what "[user numbers]" holds before the tail
        int draw;                // the draw they concern
        std::vector<int> row;    // what it reads as; empty: no draw
        bool unread = false;     // reported as not read
    };
    const std::vector<Case> cases{
        {"usual", "12=1 2 3 4 5 6 7 \r\n", 12, {1, 2, 3, 4, 5, 6, 7}},
        {"leading zeros and a tab", "12=01 2 34 5 06 7 49\t\r\n", 12, {1, 2, 34, 5, 6, 7, 49}},
        {"more than seven", "12=1 2 3 4 5 6 7 8 9\r\n", 12, {1, 2, 3, 4, 5, 6, 7}},
        {"fewer than seven", "12=1 2\r\n", 12, {1, 2, 0, 0, 0, 0, 0}},
        {"three digits", "12=123 4 255 256 99\r\n", 12, {123, 4, 255, 0, 99, 0, 0}},
        {"commas", "12=1,2\r\n", 12, {1, 2, 0, 0, 0, 0, 0}},
        {"equals in the value", "12=1=2\r\n", 12, {1, 2, 0, 0, 0, 0, 0}},
        {"semicolon in the value", "12=3 4;5\r\n", 12, {3, 4, 5, 0, 0, 0, 0}},
        {"other blanks inside", "12=5\v6\f7\t8\r\n", 12, {5, 6, 7, 8, 0, 0, 0}},
        {"a carriage return alone ends the line", "12=5 6\r8\r\n", 12, {5, 6, 0, 0, 0, 0, 0}},
        {"carriage returns alone", "12=5 6\r; x\r", 12, {5, 6, 0, 0, 0, 0, 0}},
        {"line feed only", "12=1 2\n", 12, {1, 2, 0, 0, 0, 0, 0}},
        {"blanks around the key", " 12 = 5 6 \r\n", 12, {5, 6, 0, 0, 0, 0, 0}},
        {"key with a leading zero", "012=5\r\n", 12, {5, 0, 0, 0, 0, 0, 0}},
        {"one-digit key", "1=9 8\r\n", 1, {9, 8, 0, 0, 0, 0, 0}},
        {"the calendar's last draw", "9248=1 2\r\n", 9248, {1, 2, 0, 0, 0, 0, 0}},
        {"past the calendar", "9249=1 2\r\n12=3\r\n", 9249, {}, true},
        {"five-digit key", "10000=1 2\r\n", 10000, {}, true},
        {"empty value", "12=\r\n", 12, {}},
        {"blank value", "12=    \r\n", 12, {}},
        {"no digits", "12=x\r\n", 12, {0, 0, 0, 0, 0, 0, 0}},
        {"a second line of the key", "12=1 2\r\n12=3 4\r\n", 12, {1, 2, 0, 0, 0, 0, 0}},
        {"another spelling between", "12=1 2\r\n012=3 4\r\n12=5 6\r\n", 12, {1, 2, 0, 0, 0, 0, 0}},
        {"a line end just inside 32 bytes", "12=1" + QByteArray(26, ' ') + "2\n", 12, {1, 2, 0, 0, 0, 0, 0}},
        {"a line end just past 32 bytes", "12=1" + QByteArray(27, ' ') + "2\n", 12, {1, 2, 0, 0, 0, 0, 0}},
        {"a number across the 16th byte", "12=1 2 3 4 5 6 78\r\n", 12, {1, 2, 3, 4, 5, 6, 78}},
    };
    const QByteArray head = "[Number Information]\r\nfrom=49\r\nhow many=7\r\n[user numbers]\r\n";
    const QByteArray tail = "; more of the file after the lines, longer than 32 bytes\r\n13=1 2 3 4 5 6 7 \r\n";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = head + c.lines + tail;
        Load(before);
        const uint16_t d = static_cast<uint16_t>(c.draw);
        if (c.row.empty()) {
            EXPECT_TRUE(c.draw > 9248 || DrawResults->RowCount() < d || DrawResults->ColumnCount(d) == 0);
        } else {
            ASSERT_GE(DrawResults->RowCount(), d);
            EXPECT_EQ(Row(d), c.row);
        }
        EXPECT_EQ(LoadProblems().UnreadCount, c.unread ? 1 : 0);
        EXPECT_EQ(Row(13), (std::vector<int>{1, 2, 3, 4, 5, 6, 7})); // the line after reads too
        SaveResults(Shown(DrawResults->RowCount()));
        EXPECT_EQ(dir.Read(ResultsFileName), before);
    }
    // A changed draw keeps its key's spelling and its place.
    for (const auto &[lines, changed] : std::vector<std::pair<QByteArray, QByteArray>>{
             {"11=9\r\n12=1 2\r\n14=3\r\n", "11=9\r\n12=1 2 3 4 5 6 8 \r\n14=3\r\n"},
             {"11=9\r\n012=1 2\r\n14=3\r\n", "11=9\r\n012=1 2 3 4 5 6 8 \r\n14=3\r\n"},
             {"11=9\r\n12=1 2\r\n12=5\r\n", "11=9\r\n12=1 2 3 4 5 6 8 \r\n12=5\r\n"}}) {
        SCOPED_TRACE(lines.constData());
        Load(head + lines + tail);
        SaveResults(Shown(DrawResults->RowCount(), {{12, {1, 2, 3, 4, 5, 6, 8}}}));
        EXPECT_EQ(dir.Read(ResultsFileName), head + changed + tail);
    }
}

// Line shapes as each reader of the grammar reads them: TIniFile, the scan with the usual
// lines of draws read the fast way, and the scan with every line through the tokenizer. The
// lines sit in "user numbers" with more of the file after them, so that the fast way sees
// them too; each entry comes with the value its key reads as.
TEST(ResultsScan, EveryLineShapeReadsAsTheIniClassReadsIt)
{
    using Entries = std::vector<std::pair<QByteArray, QByteArray>>;
    struct Case {
        const char *name;
        QByteArray lines;
        Entries entries;      // of the lines, in file order
        bool tailRead = true; // the lines leave the section read
    };
    const QByteArray long7(300, '7');
    const std::vector<Case> cases{
        {"usual", "12=1 2 3 4 5 6 7 \r\n", {{"12", "1 2 3 4 5 6 7"}}},
        {"blanks of Latin-1 around key and value", " \t12\x85= \xA0" "5 6\v\f\r\n", {{"12", "5 6"}}},
        {"blanks inside stay", "a b = 5  6\r\n", {{"a b", "5  6"}}},
        {"a comment", "; 12=5\r\n \t;13=5\r\n", {}},
        {"no equals sign", "12 5 6\r\n", {}},
        {"no key", "=5\r\n \t=6\r\n", {}},
        {"equals signs in the value", "k==5=6\r\n", {{"k", "=5=6"}}},
        {"a semicolon or bracket after the key's start", "k;=1\r\nk[=2\r\n", {{"k;", "1"}, {"k[", "2"}}},
        {"each line end", "1=1\r2=2\n3=3\r\n\r\n4=4\n\r5=5\r", {{"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"}}},
        {"the first occurrence, whatever the case", "Ab=1\r\naB=2\r\n\xC0=3\r\n\xE0=4\r\n12=5\r\n12=6\r\n",
         {{"Ab", "1"}, {"aB", "1"}, {"\xC0", "3"}, {"\xE0", "3"}, {"12", "5"}, {"12", "5"}}},
        {"other spellings of a draw are other keys", "12=1\r\n012=2\r\n+12=3\r\n", {{"12", "1"}, {"012", "2"}, {"+12", "3"}}},
        {"a value cut at 255", "12=" + long7 + "\r\n", {{"12", long7.left(255)}}},
        {"another section ends it", "12=1\r\n [other]\r\n13=5\r\n", {{"12", "1"}}, false},
        {"a later copy is not read", "12=1\r\n\t[ USER numbers ] more\r\n13=5\r\n", {{"12", "1"}}, false},
        {"a header without its bracket", "[user numbers\r\n13=5\r\n", {}, false},
    };
    const QByteArray head = "[Number Information]\r\nfrom=49\r\nhow many=7\r\n[user numbers]\r\n";
    const QByteArray tail = "; more of the file after the lines, longer than 32 bytes\r\n99=1 2 3 4 5 6 7 \r\n";
    for (const QByteArray &bom : {QByteArray(), QByteArray("\xEF\xBB\xBF")}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (bom.isEmpty() ? "" : ", after a byte-order mark"));
            const QByteArray bytes = bom + head + c.lines + tail;
            Entries want = c.entries;
            if (c.tailRead)
                want.emplace_back("99", "1 2 3 4 5 6 7");
            TIniFile ini(QStringLiteral("/nonexistent/never-written.ini"));
            ini.LoadFromBytes(bytes);
            Entries read;
            ini.ForEachEntry(SectionUserNumbers, [&](QStringView k, QStringView v) { read.emplace_back(k.toLatin1(), v.toLatin1()); });
            EXPECT_EQ(read, want);
            for (const auto lines : {ResultsFile::Lines::Fast, ResultsFile::Lines::Tokenizer}) {
                const ResultsFile::ScanReading scanned = ResultsFile::ReadingOf(bytes, lines);
                EXPECT_EQ(scanned.numbers, want) << (lines == ResultsFile::Lines::Fast ? "fast" : "tokenizer");
                EXPECT_EQ(scanned.infoKeys, (std::vector<QByteArray>{"from", "how many"}));
                EXPECT_EQ(scanned.from, QByteArray("49"));
                EXPECT_EQ(scanned.howMany, QByteArray("7"));
            }
        }
    }
}

// The file's last line may have no line end: kept so while it stays the last line; a line
// written after it, or in its place, ends with the file's line end.
TEST_F(Results, ALastLineWithoutLineEndStaysSoUnlessALineFollowsIt)
{
    const QByteArray head = "[Other]\r\nx=1\r\n[Number Information]\r\nfrom=49\r\nhow many=7\r\n[user numbers]\r\n"
                            "1=1 2 3 4 5 6 7 \r\n";
    struct Case {
        const char *name;
        int rows;
        std::map<int, std::vector<int>> changed;
        QByteArray after; // what follows head after the save
    };
    const std::vector<Case> cases{
        {"unchanged", 2, {}, "2=1 2"},
        {"a draw added after it", 3, {{3, {3, 4, 5, 6, 7, 8, 9}}}, "2=1 2\r\n3=3 4 5 6 7 8 9 \r\n"},
        {"it changed", 2, {{2, {2, 3, 4, 5, 6, 7, 8}}}, "2=2 3 4 5 6 7 8 \r\n"},
        {"it deleted", 1, {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Load(head + "2=1 2");
        SaveResults(Shown(c.rows, c.changed));
        EXPECT_EQ(dir.Read(ResultsFileName), head + c.after);
    }
    // In another section after ours, which the save writes before ours: it gets its line end.
    Load(head + "[Tail]\r\ny=2");
    SaveResults(Shown(1));
    EXPECT_EQ(dir.Read(ResultsFileName), QByteArray("[Other]\r\nx=1\r\n[Tail]\r\ny=2\r\n[Number Information]\r\nfrom=49\r\n"
                                                    "how many=7\r\n[user numbers]\r\n1=1 2 3 4 5 6 7 \r\n"));
}

// Files of every shape with each kind of line end, and with the kinds mixed line by line:
// each reads as its LF form, an unchanged save writes it back byte for byte, a changed draw
// keeps its line's own end, and a new draw takes the end of the line it follows.
TEST_F(Results, EveryLineEndReadsAndSavesAlike)
{
    using Lines = std::vector<std::pair<QByteArray, QByteArray>>; // text and line end
    const auto bytesOf = [](const Lines &lines) {
        QByteArray out;
        for (const auto &[text, end] : lines)
            out += text + end;
        return out;
    };
    struct Shape {
        const char *name;
        std::vector<QByteArray> lines;
        int rows;
        bool lastWithoutEnd = false;
    };
    std::vector<QByteArray> long_{"[Number Information]", "from=49", "how many=7", "[user numbers]"};
    for (int d = 1; d <= 40; ++d) // enough for the loader's usual-line path
        long_.push_back(QByteArray::number(d) + "=" + QByteArray::number(d % 49 + 1) + " 2 3 4 5 6 " + QByteArray::number(d % 7 + 40) + " ");
    long_.insert(long_.begin() + 20, "; by hand");
    const std::vector<Shape> shapes{
        {"short lines", {"[Number Information]", "from=49", "how many=7", "[user numbers]", "1=1 2", "2=3 4"}, 2, true},
        {"long", long_, 40},
        {"every kind of line", {"\xEF\xBB\xBF; kept", "[Other]", "x=1", "", "[Number Information]", "from=0x31", "how many=7",
                                "[user numbers]", "1=4,9,17", "abc=1", "2=  1 2 3 4 5 6 7 ", "no equals", "3=1 1 1 1 1 1 1 ",
                                "[USER NUMBERS]", "4=9"}, 3, true},
    };
    const char *const kinds[] = {"\n", "\r\n", "\r", "mixed"};
    const QByteArray mixed[] = {"\r\n", "\r", "\n"};
    for (const Shape &shape : shapes) {
        Lines lf;
        for (const QByteArray &text : shape.lines)
            lf.emplace_back(text, "\n");
        if (shape.lastWithoutEnd)
            lf.back().second.clear();
        Load(bytesOf(lf));
        std::vector<std::vector<int>> expected;
        for (int d = 1; d <= DrawResults->RowCount(); ++d)
            expected.push_back(Row(static_cast<uint16_t>(d)));
        ASSERT_EQ(static_cast<int>(expected.size()), shape.rows) << shape.name;
        const QStringList unread = LoadProblems().UnreadKeys;
        QStringList lfKeys;
        TIniFile(dir.FilePath(ResultsFileName)).ReadSection(SectionUserNumbers, lfKeys);

        for (const QByteArray kind : kinds) {
            SCOPED_TRACE(std::string(shape.name) + ", " + (kind == "mixed" ? "mixed" : kind.toHex().toStdString()));
            Lines file = lf;
            for (size_t i = 0; i < file.size(); ++i)
                if (!file[i].second.isEmpty())
                    file[i].second = kind == "mixed" ? mixed[i % 3] : kind;
            const QByteArray before = bytesOf(file);
            Load(before);
            ASSERT_EQ(DrawResults->RowCount(), shape.rows);
            for (int d = 1; d <= shape.rows; ++d)
                EXPECT_EQ(Row(static_cast<uint16_t>(d)), expected[static_cast<size_t>(d) - 1]) << "draw " << d;
            EXPECT_EQ(LoadProblems().UnreadKeys, unread);
            TIniFile ini(dir.FilePath(ResultsFileName));
            QStringList keys;
            ini.ReadSection(SectionUserNumbers, keys);
            EXPECT_EQ(keys, lfKeys);
            SaveResults(Shown(shape.rows));
            EXPECT_EQ(dir.Read(ResultsFileName), before);

            // Draw 2 changed and a draw added after the last one.
            const auto lineOf = [&](const QByteArray &prefix) {
                size_t at = 0;
                for (size_t i = 0; i < file.size(); ++i)
                    if (file[i].first.trimmed().startsWith(prefix))
                        at = i;
                return at;
            };
            Lines after = file;
            after[lineOf("2=")].first = "2=7 6 5 4 3 2 1 ";
            const size_t last = lineOf(QByteArray::number(shape.rows) + "=");
            QByteArray lastEnd = after[last].second.isEmpty() ? file.front().second : after[last].second;
            if (after[last].second.isEmpty())
                after[last].second = lastEnd; // the file's last line gets the file's first line end
            after.insert(after.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                         {QByteArray::number(shape.rows + 1) + "=1 2 3 4 5 6 9 ", lastEnd});
            SaveResults(Shown(shape.rows + 1, {{2, {7, 6, 5, 4, 3, 2, 1}}, {shape.rows + 1, {1, 2, 3, 4, 5, 6, 9}}}));
            EXPECT_EQ(dir.Read(ResultsFileName), bytesOf(after));
        }
    }
}

TEST_F(Results, OnlyKeyThreeLeavesDrawsOneAndTwoAtZero)
{
    Load("[user numbers]\n3=1 2 3 4 5 6 7 \n");
    EXPECT_EQ(DrawResults->RowCount(), 3);
    EXPECT_EQ(Row(1), std::vector<int>(7, 0));
    EXPECT_EQ(DrawResults->ColumnCount(2), 0);
    Load("[user numbers]\n5=\n"); // an empty value is no draw
    EXPECT_EQ(DrawResults->RowCount(), 0);
}

TEST_F(Results, ABadLineIsReportedAndTheLoadGoesOn)
{
    Load("[user numbers]\n5=1\n");
    // a second load reuses and clears the table, and forgets the first one's problems
    Load("[Number Information]\nfrom=40\nhow many=6\n[user numbers]\n1=1 2 3 4 5 6 7\nabc=1\n"
         "2x=5\n3=1 99999999999 3\n4=8 9 10 11 12 13 14\nABC=again\n");
    EXPECT_EQ(HighestNumber, 40);
    EXPECT_EQ(NumbersPerDraw, 6);
    EXPECT_EQ(DrawResults->RowCount(), 4);
    EXPECT_EQ(DrawResults->ColumnCount(1), 6); // a seventh number is ignored with "how many" 6
    EXPECT_EQ(DrawResults->ColumnCount(3), 0);
    EXPECT_EQ(Row(4, 6), (std::vector<int>{8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(LoadProblems().UnreadKeys, (QStringList{"abc", "2x", "3"})); // a duplicate is named once
    EXPECT_EQ(LoadProblems().Message(),
              QStringLiteral("These lines of [user numbers] in LOTNUM.INI could not be read as draws: 'abc', '2x', '3'. "
                             "They stay in the file as they are."));
    Load("[user numbers]\n1=1\n");
    EXPECT_TRUE(LoadProblems().Empty());
}

TEST_F(Results, AReportNamesTheFirstTenAndQuotesSafely)
{
    QByteArray file = "[user numbers]\n" + QByteArray(100000, 'k') + "=1\n\x01\t=2\n";
    for (int i = 0; i < 20; ++i)
        file += "x" + QByteArray::number(i) + "=1\n";
    Load(file);
    EXPECT_EQ(LoadProblems().UnreadCount, 22);
    ASSERT_EQ(LoadProblems().UnreadKeys.size(), 10);
    EXPECT_EQ(LoadProblems().UnreadKeys[0], QString(63, 'k') + QChar(0x2026));
    EXPECT_EQ(LoadProblems().UnreadKeys[1], QStringLiteral("\\x01"));
    EXPECT_TRUE(LoadProblems().Message().contains("'x7' and 12 more."));
}

TEST_F(Results, NumbersOutsideTheGameAreReportedAndKept)
{
    Load("[Number Information]\nfrom=45\n[user numbers]\n1=1 2 3 4 5 6 7\n2=50 1 2 3 4 5 6\n3=1 2 3 4 5 6 99\n4=0 0 0 0 0 0 0\n");
    EXPECT_EQ(Row(2), (std::vector<int>{50, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(LoadProblems().OutOfRangeDraws, (std::vector<int>{2, 3})); // 0 is no number, not out of range
    EXPECT_EQ(LoadProblems().Message(), QStringLiteral("These draws hold numbers outside 1 to 45: 2, 3. They are kept as they are."));
}

TEST_F(Results, KeysOutsideTheCalendarAreLeftOut)
{
    Load("[user numbers]\n0=1\n-4=2\n9249=3\n70000=4\n65537=5\n2=6\n+1=7\n");
    EXPECT_EQ(DrawResults->RowCount(), 2);
    EXPECT_EQ(DrawResults->GetValue(1, 1), 7);
    EXPECT_EQ(DrawResults->GetValue(2, 1), 6);
}

TEST_F(Results, ShapeOutsideOneToSevenKeepsEveryNumberAndIsWrittenBack)
{
    for (const char *howMany : {"0", "-3", "9", "300"}) {
        Load(QByteArray("[Number Information]\nfrom=60\nhow many=") + howMany + "\n[user numbers]\n1=1 2 3 4 5 6 7\n");
        EXPECT_EQ(DrawResults->ColumnCount(1), 7) << howMany;
        SaveResults(Rows({{"1", "d", "1", "2", "3", "4", "5", "6", "8"}}));
        EXPECT_EQ(dir.Read(ResultsFileName),
                  QByteArray("[Number Information]\nfrom=60\nhow many=") + howMany + "\n[user numbers]\n1=1 2 3 4 5 6 8 \n");
    }
}

TEST_F(Results, SaveWritesBothSectionsAfterTheOthersAndReloads)
{
    Load("; mine\n[Other]\nx=1\n[user numbers]\n9=1\n[Number Information]\nfrom=49\nhow many=7\n[Tail]\ny=2\n");
    SaveResults(Rows({{"1", "19/11/1994", "4", "9", "17", "25", "38", "46", "12"},
                      {"2", "26/11/1994", "3", "8", "21", "30", "33", "41", "27"},
                      {"3", "03/12/1994", "5", "", "23", "34", "41", "45", "7"}}));
    EXPECT_EQ(dir.Read(ResultsFileName),
              QByteArray("; mine\n[Other]\nx=1\n[Tail]\ny=2\n[Number Information]\nfrom=49\nhow many=7\n"
                         "[user numbers]\n1=4 9 17 25 38 46 12 \n2=3 8 21 30 33 41 27 \n3=5  23 34 41 45 7 \n"));
    LoadResults();
    EXPECT_EQ(DrawResults->RowCount(), 3);
    EXPECT_EQ(Row(2), (std::vector<int>{3, 8, 21, 30, 33, 41, 27}));
    EXPECT_EQ(Row(3), (std::vector<int>{5, 23, 34, 41, 45, 7, 0}));
}

TEST_F(Results, HowManySixSavesSixNumbers)
{
    Load("[Number Information]\nhow many=6\n");
    SaveResults(Rows({{"1", "d", "5", "12", "23", "34", "41", "45", "7"}}));
    EXPECT_TRUE(dir.Read(ResultsFileName).contains("\n1=5 12 23 34 41 45 \n"));
}

TEST_F(Results, AFailedSaveLeavesTheFileAndTheTable)
{
    const QByteArray before = FileOf({{1, 2, 3, 4, 5, 6, 7}});
    Load(before);
    if (!MakeUnwritable(dir.Path()))
        GTEST_SKIP() << "cannot make a directory unwritable here";
    try {
        SaveResults(Rows({{"1", "d", "9", "9", "9", "9", "9", "9", "9"}}));
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to write to %1").arg(dir.FilePath(ResultsFileName)));
    }
    MakeWritable(dir.Path());
    EXPECT_EQ(dir.Read(ResultsFileName), before);
    EXPECT_EQ(Row(1), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

// Nothing in the file changes on a save unless the user changed it in the window.
TEST_F(Results, ASaveKeepsEveryLineTheUserDidNotChange)
{
    const QByteArray before = "; my results\r\n[Other]\r\nx=1\r\n"
                              "[Number Information]\r\n; shape\r\nfrom=0x31\r\nhow many=7\r\nnote\r\n"
                              "[user numbers]\r\n; first ones by hand\r\n1=4,9,17\r\nabc=1\r\n0=5\r\n-4=6\r\n9249=7\r\n"
                              "3=1 99999999999 3\r\n2=  1 2 3 4 5 6 7 \r\n5=\r\nno equals\r\n1=9 9 9\r\n"
                              "6=10 11 12 13 14 15 16 \r\n\r\n; end\r\n";
    Load(before);
    EXPECT_EQ(DrawResults->RowCount(), 6);
    EXPECT_EQ(LoadProblems().UnreadKeys, (QStringList{"abc", "0", "-4", "9249", "3"}));
    SaveResults(Shown(6));
    EXPECT_EQ(dir.Read(ResultsFileName), before);

    // Change draw 2, enter draws 3 (unreadable) and 4 (missing), add draw 7.
    SaveResults(Shown(7, {{2, {2, 3, 4, 5, 6, 7, 8}}, {3, {1, 2, 3, 4, 5, 6, 9}}, {4, {7, 6, 5, 4, 3, 2, 1}}, {7, {1, 1, 1, 1, 1, 1, 1}}}));
    EXPECT_EQ(dir.Read(ResultsFileName),
              QByteArray("; my results\r\n[Other]\r\nx=1\r\n"
                         "[Number Information]\r\n; shape\r\nfrom=0x31\r\nhow many=7\r\nnote\r\n"
                         "[user numbers]\r\n; first ones by hand\r\n1=4,9,17\r\nabc=1\r\n0=5\r\n-4=6\r\n9249=7\r\n"
                         "3=1 2 3 4 5 6 9 \r\n2=2 3 4 5 6 7 8 \r\n5=\r\nno equals\r\n1=9 9 9\r\n"
                         "6=10 11 12 13 14 15 16 \r\n7=1 1 1 1 1 1 1 \r\n\r\n; end\r\n")
                  .replace("3=1 2 3 4 5 6 9 \r\n", "3=1 2 3 4 5 6 9 \r\n4=7 6 5 4 3 2 1 \r\n")); // after the draw below
    LoadResults();
    EXPECT_EQ(DrawResults->RowCount(), 7);
    EXPECT_EQ(Row(4), (std::vector<int>{7, 6, 5, 4, 3, 2, 1}));
}

TEST_F(Results, DeletedDrawsLoseEveryLineNamingThem)
{
    Load("[Number Information]\nfrom=49\nhow many=7\n[user numbers]\n1=1\n2=2\n3=3\n03=4\n3=5\n4=\n5=1 99999999999\nzz=9\n9=\n");
    EXPECT_EQ(DrawResults->RowCount(), 3);
    EXPECT_EQ(DrawResults->GetValue(3, 1), 3); // the last line of "3" reads as its first one
    SaveResults(Shown(2));
    // 4 and 5 were never draws (nothing to delete); 9 is beyond every draw.
    EXPECT_EQ(dir.Read(ResultsFileName), QByteArray("[Number Information]\nfrom=49\nhow many=7\n[user numbers]\n1=1\n2=2\n4=\n5=1 99999999999\nzz=9\n9=\n"));
    LoadResults();
    EXPECT_EQ(DrawResults->RowCount(), 2);
}

TEST_F(Results, AByteOrderMarkIsNoPartOfTheFirstLineAndIsWrittenBack)
{
    Load("\xEF\xBB\xBF[user numbers]\n1=1 2 3 4 5 6 7 \n[Number Information]\nfrom=49\nhow many=7\n");
    EXPECT_EQ(DrawResults->RowCount(), 1);
    EXPECT_TRUE(LoadProblems().Empty());
    SaveResults(Shown(1));
    EXPECT_EQ(dir.Read(ResultsFileName), QByteArray("\xEF\xBB\xBF[Number Information]\nfrom=49\nhow many=7\n[user numbers]\n1=1 2 3 4 5 6 7 \n"));
    TIniFile ini(dir.FilePath(ResultsFileName));
    EXPECT_EQ(ini.ReadString(SectionNumberInfo, "from", ""), QStringLiteral("49"));
    EXPECT_TRUE(ini.ToBytes().startsWith("\xEF\xBB\xBF[Number Information]\r\n") || ini.ToBytes().startsWith("\xEF\xBB\xBF[Number Information]\n"));
}

TEST_F(Results, LaterCopiesOfTheSectionsStayUnreadAfterTheOnesRead)
{
    Load("[user numbers]\n1=1\n[Number Information]\nhow many=6\n[USER NUMBERS]\n2=2\n[x]\ny=1");
    EXPECT_EQ(DrawResults->RowCount(), 1);
    SaveResults(Shown(1));
    EXPECT_EQ(dir.Read(ResultsFileName),
              QByteArray("[x]\ny=1\n[Number Information]\nhow many=6\nfrom=49\n[user numbers]\n1=1\n[USER NUMBERS]\n2=2\n"));
    LoadResults();
    EXPECT_EQ(DrawResults->RowCount(), 1);
}

TEST_F(Results, OddThingsNamedLikeTheFileAreNotReadNorReplaced)
{
    ASSERT_TRUE(QFile::link("/dev/zero", dir.FilePath(ResultsFileName)));
    try {
        LoadResults();
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to read %1").arg(dir.FilePath(ResultsFileName)));
    }
    EXPECT_THROW(SaveResults(Shown(0)), Exception);
    EXPECT_TRUE(QFileInfo(dir.FilePath(ResultsFileName)).isSymLink());
}

TEST_F(Results, AFullDiskLeavesTheFileAndTheTable)
{
    const QByteArray before = FileOf(DrawRows(300, {1, 2, 3, 4, 5, 6, 7}));
    std::vector<std::vector<QString>> rows;
    for (int d = 1; d <= 300; ++d) {
        rows.push_back({QString::number(d), "d", "10", "11", "12", "13", "14", "15", QString::number(d % 40 + 1)});
    }
    for (const qint64 freeBytes : {qint64(4096), qint64(0)}) {
        SmallTmpfs disk(64);
        if (!disk.Mounted())
            GTEST_SKIP() << "cannot mount a tmpfs here";
        SetExeDirectoryOverride(disk.Path());
        {
            QFile f(disk.FilePath(ResultsFileName));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(before), before.size());
        }
        LoadResults();
        disk.Fill(freeBytes);
        try {
            SaveResults(Rows(rows));
            ADD_FAILURE() << "no exception with " << freeBytes << " bytes free";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Unable to write to %1").arg(disk.FilePath(ResultsFileName)));
        }
        QFile f(disk.FilePath(ResultsFileName));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before) << freeBytes << " bytes free";
        EXPECT_EQ(DrawResults->RowCount(), 300);
        EXPECT_EQ(Row(300), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
        SetExeDirectoryOverride(dir.Path());
    }
}

namespace {

// DrawResults as the window's grid shows it (number, date, then every value of a line), with
// draw `entered` (if any) entered anew as 1, 2, 3, ... and, if added, a draw after the last.
Rows GridOfTable(int entered, bool added)
{
    const int columns = IsDefaultGame() ? EffectiveNumbersPerDraw() : LineShape().Values();
    std::vector<std::vector<QString>> rows;
    for (int d = 1; d <= DrawResults->RowCount() + (added ? 1 : 0); ++d) {
        std::vector<QString> row{QString::number(d), QString()};
        const bool anew = d == entered || d > DrawResults->RowCount();
        for (int j = 1; j <= columns; ++j)
            row.push_back(QString::number(anew ? j : DrawResults->GetValue(static_cast<uint16_t>(d), static_cast<uint16_t>(j))));
        rows.push_back(std::move(row));
    }
    return Rows(std::move(rows));
}

} // namespace

// The file changed on the disk after the load (by hand, by another copy of the program): the
// save goes by the file as it is now, never as it was loaded, also when the size is the same,
// and also after a save that changed nothing.
TEST_F(Results, ASaveReadsAFileChangedSinceTheLoadAsItIsNow)
{
    const QByteArray loaded =
        "[Number Information]\r\nfrom=49\r\nhow many=7\r\n[user numbers]\r\n; note A\r\n1=1 2 3 4 5 6 7 \r\n2=8 9 10 11 12 13 14 \r\n";
    struct Change {
        const char *name;
        QByteArray now;  // the file on the disk at the save
        QByteArray kept; // what the save must write of it
    };
    const std::vector<Change> changes{
        {"a comment, the same size", QByteArray(loaded).replace("note A", "note B"), "; note B\r\n"},
        {"a draw, the same size", QByteArray(loaded).replace("13 14", "13 15"), "2=8 9 10 11 12 13 14 \r\n"},
        {"a line added", loaded + "; added\r\n", "; added\r\n"},
        {"a draw gone", QByteArray(loaded).replace("1=1 2 3 4 5 6 7 \r\n", ""), "1=1 2 3 4 5 6 7 \r\n"},
    };
    for (const Change &c : changes) {
        for (const bool savedBefore : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (savedBefore ? ", after a save" : ""));
            Load(loaded);
            const Rows grid = GridOfTable(0, false); // the draws as loaded
            if (savedBefore) {
                SaveResults(grid);
                EXPECT_EQ(dir.Read(ResultsFileName), loaded);
            }
            dir.Write(ResultsFileName, c.now);
            SaveResults(grid);
            const QByteArray got = dir.Read(ResultsFileName);
            EXPECT_TRUE(got.contains(c.kept)) << got.constData();
            dir.Write(ResultsFileName, c.now);
            FreeResults();
            SaveResults(grid);
            EXPECT_EQ(got, dir.Read(ResultsFileName));
        }
    }
}

TEST(ExeDirectoryTest, EndsWithTheSeparator)
{
    const QString d = ExeDirectory();
    EXPECT_TRUE(d.endsWith('/'));
    EXPECT_TRUE(OpenIniFile("LOTNUM.INI")->FileName().endsWith("/LOTNUM.INI"));
}
