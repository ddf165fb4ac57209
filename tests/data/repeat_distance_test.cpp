#include "data/repeat_distance.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A list as the draw windows show theirs: draw number, date, then up to seven balls a row.
class DrawList : public TCellSource {
public:
    static constexpr int Columns = 9;
    static constexpr TRepeatArea Area{2, Columns, 0};

    explicit DrawList(const std::vector<QStringList> &balls)
    {
        for (size_t r = 0; r < balls.size(); ++r) {
            QStringList row{QString::number(r + 1), QStringLiteral("1/1/95")};
            row += balls[r];
            while (row.size() < Columns)
                row << QString();
            rows_.push_back(row);
        }
    }
    int RowCount() const override { return static_cast<int>(rows_.size()); }
    QString CellText(int column, int row) const override { return rows_.at(row).at(column); }
    void Set(int column, int row, const QString &text) { rows_.at(row)[column] = text; }

private:
    std::vector<QStringList> rows_;
};

TEST(RepeatDistance, NearestRowAboveThatHoldsTheText)
{
    const struct {
        const char *name;
        std::vector<QStringList> rows;  // the last row's first ball is looked at
        int expected;
    } cases[] = {
        {"1 and 3 above: the nearest", {{"9"}, {"5"}, {"8"}, {"5"}, {"5"}}, 1},
        {"3 and 4 above only", {{"5"}, {"5"}, {"8"}, {"7"}, {"5"}}, 3},
        {"2 above", {{"1"}, {"5"}, {"2"}, {"5"}}, 2},
        {"4 above", {{"5"}, {"1"}, {"2"}, {"3"}, {"5"}}, 4},
        {"5 above: too far", {{"5"}, {"1"}, {"2"}, {"3"}, {"4"}, {"5"}}, 0},
        {"in another ball column, the bonus too", {{"1", "2", "3", "4", "5", "6", "5"}, {"5"}}, 1},
        {"7 against 07", {{"07"}, {"7"}}, 0},
        {"07 against 7", {{"7"}, {"07"}}, 0},
        {"07 against 07", {{"07"}, {"07"}}, 1},
        {"ten digits, no plain number", {{"1234567890"}, {"1234567890"}}, 1},
        {"blanks count", {{"7 "}, {"7"}}, 0},
        {"only in its own row", {{"1"}, {"5", "5"}}, 0},
        {"only as a draw number above", {{"1"}, {"1"}, {"2"}}, 0},
        {"the first row has nothing above", {{"5"}}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const DrawList list(c.rows);
        EXPECT_EQ(RepeatDistance(list, 2, list.RowCount() - 1, DrawList::Area), c.expected);
    }
}

TEST(RepeatDistance, EarlyRowsLookOnlyAsFarAsThereAreRows)
{
    const DrawList list({{"5", "6", "7", "8"}, {"5", "1", "1", "1"}, {"6", "1", "2", "2"}, {"7", "2", "3", "3"}, {"8", "4", "4", "4"}});
    const int expected[] = {0, 1, 2, 3, 4};
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(RepeatDistance(list, 2, row, DrawList::Area), expected[row]);
    }
}

TEST(RepeatDistance, FixedCellsEmptyCellsAndCellsOutsideTheListAreNone)
{
    DrawList list({{"3", ""}, {"3", ""}, {"3", ""}});
    EXPECT_EQ(RepeatDistance(list, 0, 1, DrawList::Area), 0);  // draw numbers differ anyway
    EXPECT_EQ(RepeatDistance(list, 1, 2, DrawList::Area), 0);  // the same date in every row
    EXPECT_EQ(RepeatDistance(list, 3, 2, DrawList::Area), 0);  // empty under empty
    EXPECT_EQ(RepeatDistance(list, 2, 2, DrawList::Area), 1);
    EXPECT_EQ(RepeatDistance(list, 2, 3, DrawList::Area), 0);  // below the last row
    EXPECT_EQ(RepeatDistance(list, DrawList::Columns, 2, DrawList::Area), 0);

    // A fixed row is never looked at, and is never coloured itself.
    const TRepeatArea belowOneFixedRow{2, DrawList::Columns, 1};
    EXPECT_EQ(RepeatDistance(list, 2, 1, belowOneFixedRow), 0);
    EXPECT_EQ(RepeatDistance(list, 2, 0, belowOneFixedRow), 0);
    EXPECT_EQ(RepeatDistance(list, 2, 2, belowOneFixedRow), 1);

    // A text equal to a date above is not matched there: only ball columns are compared.
    list.Set(2, 2, QStringLiteral("1/1/95"));
    EXPECT_EQ(RepeatDistance(list, 2, 2, DrawList::Area), 0);
}

TEST(RepeatDistance, TheNoValueTextIsNeverColouredButOtherTextsStillMatch)
{
    // Draws missing from the file show zeros: they are no numbers that repeat.
    DrawList list({{"0", "0", "7"}, {"0", "0", "7"}, {"7", "0", "00"}});
    const TRepeatArea area = DrawList::Area;
    EXPECT_EQ(RepeatDistance(list, 2, 1, area), 1);  // without it, zeros repeat
    EXPECT_EQ(RepeatDistance(list, 2, 1, area, u"0"), 0);
    EXPECT_EQ(RepeatDistance(list, 3, 2, area, u"0"), 0);
    EXPECT_EQ(RepeatDistance(list, 4, 1, area, u"0"), 1);
    EXPECT_EQ(RepeatDistance(list, 2, 2, area, u"0"), 1);  // 7 stands in the row above
    EXPECT_EQ(RepeatDistance(list, 4, 2, area, u"0"), 0);  // "00" is a text of its own
}

}  // namespace
