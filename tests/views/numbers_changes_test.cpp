#include "views/Numbers.h"

#include "controls/Rptgrid.h"
#include "controls/Ticket.h"
#include "data/csv_import.h"
#include "data/results_file.h"
#include "platform/Buttons.h"
#include "support/WindowTest.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The Drawn Numbers window's edits land in its draw list, which the grid shows.
class NumbersChanges : public WindowTest {
protected:
    void Open(const DrawRows &draws)
    {
        LoadFile(FileOf(draws));
        w = OpenForm<Tfrm_numbers>(614, 459);
    }
    void TearDown() override { delete w; }
    std::vector<TDrawChanges> Changes(int n) const
    {
        std::vector<TDrawChanges> out;
        for (int d = 1; d <= n; ++d)
            out.push_back(w->Draws().Changes(d));
        return out;
    }

    Tfrm_numbers *w = nullptr;
};

TEST_F(NumbersChanges, AddAcceptCancelAndDelAreRecordedUntilSave)
{
    Open({{1, 2, 3, 4, 5, 6, 7}, {30, 4, 22, 9, 41, 15, 2}, {8, 9, 10, 11, 12, 13, 14}});
    EXPECT_EQ(&w->grid_numbers->Store(), &w->Draws().Store());
    EXPECT_FALSE(w->Draws().Modified());

    Click(w->btn_add);
    Click(w->btn_noaccept);
    w->ShowDraw(1);
    Click(w->btn_edit);
    Click(w->btn_accept);  // the same numbers
    EXPECT_FALSE(w->Draws().Modified());

    w->ShowDraw(2);
    Click(w->btn_edit);
    Click(w->btn_accept);  // sorted: other numbers in the row
    Click(w->btn_add);
    for (int n : {3, 8, 21, 30, 33, 41})
        ::Mark(w->ticket1, n);
    ::Mark(w->ticket1, 27, true);
    Click(w->btn_accept);
    EXPECT_EQ(w->grid_numbers->Cells(8, 3), "27");
    EXPECT_EQ(Changes(4), (std::vector<TDrawChanges>{0, dcChanged, 0, dcTyped}));

    Click(w->btn_delete);
    Click(w->btn_delete);
    EXPECT_EQ(w->grid_numbers->RowCount(), 2);
    EXPECT_EQ(Changes(4), (std::vector<TDrawChanges>{0, dcChanged, dcDeleted, 0}));

    Click(w->btn_save);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_FALSE(w->Draws().Modified());
    EXPECT_EQ(w->Draws().LoadedCount(), 2);
    EXPECT_EQ(DrawResults->RowCount(), 2);
}

TEST_F(NumbersChanges, ImportedDrawsAreRecordedAndTheNewestSelected)
{
    Open({{1, 2, 3, 4, 5, 6, 7}, {8, 9, 10, 11, 12, 13, 14}});
    TImportedDraw conflict, beyond;
    conflict.Draw = 2;
    conflict.Numbers = {8, 9, 10, 11, 12, 13, 40};
    beyond.Draw = 4;
    beyond.Numbers = {2, 4, 6, 8, 10, 12, 14};
    w->MergeDraws({conflict, beyond});
    EXPECT_EQ(w->DrawCount(), 4);
    EXPECT_EQ(w->grid_numbers->Row(), 3);
    EXPECT_EQ(w->grid_numbers->Cells(8, 1), "40");
    EXPECT_EQ(w->grid_numbers->Cells(2, 2), "0");
    EXPECT_EQ(Changes(4), (std::vector<TDrawChanges>{0, dcImported, 0, dcImported}));
    EXPECT_EQ(w->ExportTable().RowCount, 4);
    EXPECT_EQ(w->ExportTable().Cells->CellText(2, 3), "2");
}

} // namespace
