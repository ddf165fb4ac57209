#include "data/results_file.h"
#include "platform/Exception.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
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

TEST_F(Results, OnlyKeyThreeLeavesDrawsOneAndTwoAtZero)
{
    Load("[user numbers]\n3=1 2 3 4 5 6 7 \n");
    EXPECT_EQ(DrawResults->RowCount(), 3);
    EXPECT_EQ(Row(1), std::vector<int>(7, 0));
    EXPECT_EQ(DrawResults->ColumnCount(2), 0);
    Load("[user numbers]\n5=\n"); // an empty value is no draw
    EXPECT_EQ(DrawResults->RowCount(), 0);
}

TEST_F(Results, ABadKeyStopsTheLoadKeepingWhatWasRead)
{
    Load("[user numbers]\n5=1\n");
    // a second load reuses and clears the table
    dir.Write(ResultsFileName, "[Number Information]\nfrom=40\nhow many=6\n[user numbers]\n1=1 2 3 4 5 6 7\nabc=1\n2=8 9 10 11 12 13 14\n");
    try {
        LoadResults();
        FAIL() << "no exception";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'abc' is not a valid integer value"));
    }
    EXPECT_EQ(HighestNumber, 40);
    EXPECT_EQ(NumbersPerDraw, 6);
    EXPECT_EQ(DrawResults->RowCount(), 1);
    EXPECT_EQ(DrawResults->ColumnCount(1), 6); // a seventh number is ignored with "how many" 6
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
        SaveResults(Rows({{"1", "d", "1", "2", "3", "4", "5", "6", "7"}}));
        EXPECT_EQ(dir.Read(ResultsFileName),
                  QByteArray("[Number Information]\nfrom=60\nhow many=") + howMany + "\n[user numbers]\n1=1 2 3 4 5 6 7 \n");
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
    const QByteArray before("[Number Information]\nfrom=49\nhow many=7\n[user numbers]\n1=1 2 3 4 5 6 7 \n");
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

TEST_F(Results, AFullDiskLeavesTheFileAndTheTable)
{
    QByteArray before = "[Number Information]\nfrom=49\nhow many=7\n[user numbers]\n";
    std::vector<std::vector<QString>> rows;
    for (int d = 1; d <= 300; ++d) {
        before += QByteArray::number(d) + "=1 2 3 4 5 6 7 \n";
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

TEST(ExeDirectoryTest, EndsWithTheSeparator)
{
    const QString d = ExeDirectory();
    EXPECT_TRUE(d.endsWith('/'));
    EXPECT_TRUE(OpenIniFile("LOTNUM.INI")->FileName().endsWith("/LOTNUM.INI"));
}
