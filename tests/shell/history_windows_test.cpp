// The First Appearance and Last Drawn windows inside the main window.
#include "ShellFixture.h"

#include "controls/Rptgrid.h"
#include "controls/Ticket.h"
#include "platform/Buttons.h"
#include "platform/StringGrid.h"
#include "views/First.h"
#include "views/Last.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

class HistoryWindowsTest : public ShellTest {
protected:
    // Clicks a ball cell of a row of the grid, scrolled into view first.
    static void ClickRow(TStringGrid *grid, int row)
    {
        // Scrolling comes first because the cell's rectangle depends on the top row. One row is
        // kept above the target where there is one; row 0 stays at 0.
        grid->SetTopRow(std::max(0, row - 1));
        const TRect r = grid->CellRect(3, row);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(r.Left + 3, r.Top + 3));
    }
};

TEST_F(HistoryWindowsTest, ToolsOpenEachWindowOnceAndAClickSelectsTheDrawWithoutActivatingTheList)
{
    dir.Write(ResultsFileName, FileOf(SpreadDraws(60)));
    ShowMain();
    ASSERT_NE(frm_numbers, nullptr);
    QMdiArea *area = frm_mdi->ClientArea();

    // The windows, buttons and grids are reached through functions because the forms are created
    // when their menu item is triggered; pointers taken here would be read too early. The menu
    // items exist already and are stored directly.
    const struct {
        QAction *item;
        std::function<TForm *()> window;
        std::function<TBitBtn *()> calculate;
        std::function<TStringGrid *()> grid;
        QString caption;
    } windows[] = {
        {frm_mdi->mnu_first, [] { return frm_first; }, [] { return frm_first->btn_first_calculate; },
         [] { return frm_first->grid_first; }, "First Drawn"},
        {frm_mdi->mnu_last, [] { return frm_last; }, [] { return frm_last->btn_calc_previous; },
         [] { return frm_last->grid_previous; }, "Last Drawn"},
    };
    // The second window clicks row 27, not 20, so a selection left over from the first window
    // cannot make its check pass.
    int row = 20;
    for (const auto &w : windows) {
        SCOPED_TRACE(w.caption.toStdString());
        ASSERT_TRUE(w.item->isEnabled());
        w.item->trigger();
        TForm *form = w.window();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->SubWindow()->windowTitle(), w.caption);
        QCoreApplication::processEvents();
        ASSERT_EQ(area->activeSubWindow(), form->SubWindow());

        QTest::mouseClick(w.calculate(), Qt::LeftButton);
        ASSERT_EQ(w.grid()->RowCount(), 60);
        ClickRow(w.grid(), row);
        QCoreApplication::processEvents();
        // Rows count from 0 and draws from 1: row 20 of either grid is draw 21, which is why the
        // current-draw row below is compared with row + 1.
        EXPECT_EQ(frm_numbers->grid_numbers->Row(), row);
        // Scrolled into view there, and shown on its ticket.
        const TStringGrid *list = frm_numbers->grid_numbers;
        EXPECT_LE(list->TopRow(), row);
        EXPECT_LT(row, list->TopRow() + list->VisibleRowCount());
        EXPECT_EQ(frm_numbers->ticket1->BonusNumber(), list->Cells(8, row).toInt());
        EXPECT_EQ(frm_numbers->grid_current->Cells(0, 0), QString::number(row + 1));
        // The click changed the list's selection, yet the history window has to stay the active
        // one, so that the user can go on clicking rows there.
        EXPECT_EQ(area->activeSubWindow(), form->SubWindow());

        // Chosen again, the same window stays as it is.
        w.item->trigger();
        EXPECT_EQ(w.window(), form);
        // The 60 rows are still there without another calculation, so the menu item brought back
        // the window with its results.
        EXPECT_EQ(w.grid()->RowCount(), 60);
        row += 7;
    }
    EXPECT_EQ(dialogs.Count(), 0) << dialogs.LastText().toStdString();
}

TEST_F(HistoryWindowsTest, AWindowOpenedWhileAnotherIsMaximisedOpensMaximisedAndRestoresToItsDesignedSize)
{
    dir.Write(ResultsFileName, FileOf(SpreadDraws(10)));
    ShowMain();
    QMdiArea *area = frm_mdi->ClientArea();
    frm_mdi->mnu_first->trigger();
    ASSERT_NE(frm_first, nullptr);
    QCoreApplication::processEvents();
    // The first window has to be active and maximised before the second is opened, hence the event
    // processing on both sides of this call.
    frm_first->SetWindowState(wsMaximized);
    QCoreApplication::processEvents();

    frm_mdi->mnu_last->trigger();
    ASSERT_NE(frm_last, nullptr);
    QCoreApplication::processEvents();
    QMdiSubWindow *last = frm_last->SubWindow();
    // Maximised like the window before it, and filling the area as a maximised window does.
    EXPECT_TRUE(last->isMaximized());
    EXPECT_EQ(last->size(), area->viewport()->size());

    frm_last->SetWindowState(wsNormal);
    QCoreApplication::processEvents();
    EXPECT_FALSE(last->isMaximized());
    // The window was never shown at its normal size before this, so the size has to come from its
    // design and not from the maximised state it opened in.
    EXPECT_EQ(frm_last->size(), QSize(573, 430));
}

} // namespace
