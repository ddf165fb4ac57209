#include "data/draw_list.h"

#include "data/csv_import.h"
#include "data/draw_calendar.h"
#include "data/import_merge.h"
#include "support/Draws.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Three draws loaded, as the window's list holds them after the start.
class DrawListTest : public ::testing::Test {
protected:
    DrawListTest() { Load({{1, 2, 3, 4, 5, 6, 7}, {8, 9, 10, 11, 12, 13, 14}, {15, 16, 17, 18, 19, 20, 21}}); }
    void Load(const DrawRows &draws, int perDraw = 7)
    {
        const auto grid = GridOf(draws);
        list.Load(grid.get(), perDraw);
    }
    // A draw's row as the grid shows it: number, date and the seven number columns.
    QStringList Row(int draw) const
    {
        QStringList out;
        for (int c = 0; c < DrawListColumns; ++c)
            out << list.Store().Cells(c, draw - 1);
        return out;
    }
    static QStringList RowOf(int draw, const std::vector<int> &numbers)
    {
        QStringList out{QString::number(draw), DateToStr(DateOfDrawNumber(static_cast<int16_t>(draw)))};
        for (int n : numbers)
            out << QString::number(n);
        while (out.size() < DrawListColumns)
            out << QString();
        return out;
    }
    // The changes of draws 1 to n.
    std::vector<TDrawChanges> Changes(int n) const
    {
        std::vector<TDrawChanges> out;
        for (int d = 1; d <= n; ++d)
            out.push_back(list.Changes(d));
        return out;
    }
    bool Enter(int draw, const std::vector<int16_t> &numbers)
    {
        return list.EnterDraw(draw, numbers.data(), static_cast<int>(numbers.size()));
    }

    TDrawList list;
};

TEST_F(DrawListTest, ALoadLaysTheDrawsOutAsTheGridShowsThemWithNothingChanged)
{
    EXPECT_EQ(list.DrawCount(), 3);
    EXPECT_EQ(list.LoadedCount(), 3);
    EXPECT_EQ(Row(2), RowOf(2, {8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(list.Cells().RowCount(), 3);
    EXPECT_EQ(list.Cells().CellText(8, 2), "21");
    EXPECT_FALSE(list.Modified());
    EXPECT_EQ(Changes(4), std::vector<TDrawChanges>(4, 0));

    // Fewer numbers per draw leave the other columns empty; no results is the one empty row.
    Load({{1, 2, 3, 4, 5, 6, 7}}, 3);
    EXPECT_EQ(Row(1), RowOf(1, {1, 2, 3}));
    EXPECT_EQ(list.PerDraw(), 3);
    list.Load(nullptr, 7);
    EXPECT_EQ(list.DrawCount(), 0);
    EXPECT_EQ(list.Store().RowCount(), 1);
    EXPECT_EQ(list.Cells().RowCount(), 0);
    EXPECT_EQ(Row(1), QStringList(DrawListColumns, QString()));
}

// A draw added is recorded only once its numbers are entered; taken off before, the list
// is as it was, an empty list empty again.
TEST_F(DrawListTest, AnAddedDrawIsTypedWhenEnteredAndLeavesNoTraceWhenTakenOff)
{
    EXPECT_EQ(list.AddDraw(), 4);
    EXPECT_EQ(Row(4), RowOf(4, {}));
    EXPECT_FALSE(list.Modified());
    list.CancelAdd();
    EXPECT_EQ(list.DrawCount(), 3);
    EXPECT_EQ(list.Store().RowCount(), 3);
    EXPECT_FALSE(list.Modified());

    EXPECT_EQ(list.AddDraw(), 4);
    EXPECT_TRUE(Enter(4, {5, 10, 15, 20, 25, 30, 35}));
    EXPECT_EQ(Row(4), RowOf(4, {5, 10, 15, 20, 25, 30, 35}));
    EXPECT_EQ(Changes(5), (std::vector<TDrawChanges>{0, 0, 0, dcTyped, 0}));
    EXPECT_TRUE(list.Modified());
    list.CancelAdd();  // entered: nothing to take off
    EXPECT_EQ(list.DrawCount(), 4);

    list.Load(nullptr, 7);
    EXPECT_EQ(list.AddDraw(), 1);
    EXPECT_EQ(list.Store().RowCount(), 1);
    EXPECT_EQ(Row(1), RowOf(1, {}));
    list.CancelAdd();
    EXPECT_EQ(list.DrawCount(), 0);
    EXPECT_EQ(Row(1), QStringList(DrawListColumns, QString()));
    EXPECT_FALSE(list.Modified());
}

TEST_F(DrawListTest, ADrawIsChangedOnlyByOtherNumbers)
{
    EXPECT_TRUE(Enter(2, {8, 9, 10, 11, 12, 13, 14}));
    EXPECT_FALSE(list.Modified());
    EXPECT_TRUE(Enter(2, {8, 9, 10, 11, 12, 13, 49}));
    EXPECT_EQ(Row(2), RowOf(2, {8, 9, 10, 11, 12, 13, 49}));
    EXPECT_EQ(Changes(3), (std::vector<TDrawChanges>{0, dcChanged, 0}));
    // A number written as other text than its own is another number.
    list.Store().SetCell(2, 0, QStringLiteral("01"));
    EXPECT_TRUE(Enter(1, {1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Row(1), RowOf(1, {1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(list.Changes(1), dcChanged);
    EXPECT_FALSE(Enter(0, {1}));
    EXPECT_FALSE(Enter(4, {1}));
    EXPECT_EQ(list.DrawCount(), 3);
}

// Deleting the last draws records the draws the file holds, and forgets a draw it did not;
// a deleted draw added again is typed, and stays deleted while it is only added.
TEST_F(DrawListTest, DeletedDrawsAreThoseTheLoadHeld)
{
    EXPECT_TRUE(list.DeleteLastDraw());
    EXPECT_EQ(list.DrawCount(), 2);
    EXPECT_EQ(Changes(3), (std::vector<TDrawChanges>{0, 0, dcDeleted}));
    EXPECT_TRUE(list.Modified());

    EXPECT_EQ(list.AddDraw(), 3);
    EXPECT_EQ(list.Changes(3), 0);
    list.CancelAdd();
    EXPECT_EQ(list.Changes(3), dcDeleted);
    EXPECT_EQ(list.AddDraw(), 3);
    EXPECT_TRUE(Enter(3, {1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(list.Changes(3), dcTyped);

    EXPECT_EQ(list.AddDraw(), 4);
    EXPECT_TRUE(Enter(4, {1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(list.DeleteLastDraw());
    EXPECT_EQ(Changes(4), (std::vector<TDrawChanges>{0, 0, dcTyped, 0}));

    // A list of one draw keeps it.
    Load({{1, 2, 3, 4, 5, 6, 7}});
    EXPECT_FALSE(list.DeleteLastDraw());
    EXPECT_EQ(list.DrawCount(), 1);
    EXPECT_FALSE(list.Modified());
}

TEST_F(DrawListTest, SaveAndReloadClearTheChanges)
{
    Enter(1, {1, 2, 3, 4, 5, 6, 8});
    list.DeleteLastDraw();
    ASSERT_TRUE(list.Modified());
    list.MarkSaved();
    EXPECT_FALSE(list.Modified());
    EXPECT_EQ(list.LoadedCount(), 2);
    EXPECT_EQ(Changes(3), std::vector<TDrawChanges>(3, 0));
    list.DeleteLastDraw();
    EXPECT_EQ(list.Changes(2), dcDeleted);  // the saved list held it

    Enter(1, {1, 2, 3, 4, 5, 6, 9});
    Load({{1, 2, 3, 4, 5, 6, 7}, {8, 9, 10, 11, 12, 13, 14}});
    EXPECT_FALSE(list.Modified());
    EXPECT_EQ(list.LoadedCount(), 2);
}

TImportedDraw Imported(int draw, const std::vector<int16_t> &numbers)
{
    TImportedDraw d;
    d.Draw = static_cast<int16_t>(draw);
    d.Numbers = numbers;
    return d;
}

// What each merge writes and records, on the three draws loaded (or on an empty list).
TEST_F(DrawListTest, AMergeWritesTheImportedDrawsAndRecordsThoseItChanged)
{
    struct Case {
        const char *name;
        bool empty;
        std::vector<TImportedDraw> draws;
        int newest;
        std::vector<QStringList> rows;  // every row after the merge
        std::vector<TDrawChanges> changes;
    };
    const QStringList one = RowOf(1, {1, 2, 3, 4, 5, 6, 7}), two = RowOf(2, {8, 9, 10, 11, 12, 13, 14}),
                      three = RowOf(3, {15, 16, 17, 18, 19, 20, 21});
    const Case cases[] = {
        {"the next draw", false, {Imported(4, {2, 4, 6, 8, 10, 12, 14})}, 4,
         {one, two, three, RowOf(4, {2, 4, 6, 8, 10, 12, 14})}, {0, 0, 0, dcImported}},
        {"draws in between read as zeros, unrecorded", false, {Imported(6, {2, 4, 6, 8, 10, 12, 14})}, 6,
         {one, two, three, RowOf(4, {0, 0, 0, 0, 0, 0, 0}), RowOf(5, {0, 0, 0, 0, 0, 0, 0}), RowOf(6, {2, 4, 6, 8, 10, 12, 14})},
         {0, 0, 0, 0, 0, dcImported}},
        {"a conflict taken", false, {Imported(2, {8, 9, 10, 11, 12, 13, 40})}, 2,
         {one, RowOf(2, {8, 9, 10, 11, 12, 13, 40}), three}, {0, dcImported, 0}},
        {"the same numbers", false, {Imported(1, {1, 2, 3, 4, 5, 6, 7})}, 1, {one, two, three}, {0, 0, 0}},
        {"fewer numbers than the draw has", false, {Imported(3, {40, 41})}, 3,
         {one, two, RowOf(3, {40, 41, 17, 18, 19, 20, 21})}, {0, 0, dcImported}},
        {"outside the calendar", false, {Imported(0, {1}), Imported(HighestCalendarDraw + 1, {1})}, 0, {one, two, three}, {0, 0, 0}},
        {"nothing", false, {}, 0, {one, two, three}, {0, 0, 0}},
        {"into an empty list", true, {Imported(2, {2, 4, 6, 8, 10, 12, 14})}, 2,
         {RowOf(1, {0, 0, 0, 0, 0, 0, 0}), RowOf(2, {2, 4, 6, 8, 10, 12, 14})}, {0, dcImported}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.empty)
            list.Load(nullptr, 7);
        else
            Load({{1, 2, 3, 4, 5, 6, 7}, {8, 9, 10, 11, 12, 13, 14}, {15, 16, 17, 18, 19, 20, 21}});
        EXPECT_EQ(MergeImportedDraws(list, c.draws), c.newest);
        ASSERT_EQ(list.DrawCount(), static_cast<int>(c.rows.size()));
        for (size_t r = 0; r < c.rows.size(); ++r)
            EXPECT_EQ(Row(static_cast<int>(r) + 1), c.rows[r]) << "draw " << r + 1;
        EXPECT_EQ(Changes(static_cast<int>(c.changes.size())), c.changes);
        EXPECT_EQ(list.Modified(), c.changes != std::vector<TDrawChanges>(c.changes.size(), 0));
    }

    // Imported draws of a game of fewer numbers fill only its columns.
    Load({{1, 2, 3}}, 3);
    EXPECT_EQ(MergeImportedDraws(list, {Imported(2, {4, 5, 6, 7})}), 2);
    EXPECT_EQ(Row(2), RowOf(2, {4, 5, 6}));
}

} // namespace
