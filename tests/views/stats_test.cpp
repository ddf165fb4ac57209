#include "views/Stats.h"

#include "controls/Progress.h"
#include "controls/Rptgrid.h"
#include "data/draw_calendar.h"
#include "platform/Buttons.h"
#include "base/Convert.h"
#include "platform/StdCtrls.h"
#include "platform/StringGrid.h"
#include "support/WindowTest.h"
#include "views/Numbers.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Draw 3 is missing. Last drawn: 1 in draw 4, 2 to 7 in draw 1, 8 as the bonus of
// draw 5, 9 to 14 in draw 2, 15 to 20 in draw 4, 21 to 26 in draw 5; 27 to 49 never.
const QByteArray FourDraws =
    FileOf({{1, 2, 3, 4, 5, 6, 7}, {8, 9, 10, 11, 12, 13, 14}, {}, {1, 15, 16, 17, 18, 19, 20}, {21, 22, 23, 24, 25, 26, 8}});

class StatisticsWindow : public WindowTest {
protected:
    void TearDown() override
    {
        delete w;
        delete frm_numbers;
    }

    void ClickHeader(int column)
    {
        QHeaderView *header = w->grid_statistics->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    int RowOfNumber(int number) const
    {
        for (int r = 0; r < w->sort_statistics->rowCount(); ++r)
            if (w->NumberAtRow(r) == number)
                return r;
        return -1;
    }

    void DoubleClickNumber(int number)
    {
        const QModelIndex index = w->sort_statistics->index(RowOfNumber(number), TStatisticsModel::colNumber);
        QApplication::processEvents();   // the table's scroll range follows a new model later
        w->grid_statistics->scrollTo(index);
        // Through the window, so the press, release and double-click arrive as from the screen.
        QWidget *viewport = w->grid_statistics->viewport();
        const QPoint at = viewport->mapTo(w->window(), w->grid_statistics->visualRect(index).center());
        QTest::mouseDClick(w->window()->windowHandle(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }

    Tfrm_statistics *w = nullptr;
};

TEST_F(StatisticsWindow, CalculateFillsTheTableAHeaderSortsByValueAndADoubleClickShowsTheLastDraw)
{
    LoadFile(FourDraws);
    frm_numbers = OpenForm<Tfrm_numbers>(614, 459);
    w = OpenForm<Tfrm_statistics>(840, 560);
    EXPECT_EQ(w->sort_statistics->rowCount(), 0);
    EXPECT_TRUE(w->ExportTable().Empty());

    Click(w->btn_calculate);
    EXPECT_EQ(w->progress_statistics->Percent(), 100);
    ASSERT_EQ(w->sort_statistics->rowCount(), 49);
    const auto text = [&](int row, int column) {
        return w->sort_statistics->index(row, column).data().toString();
    };
    // In number order: 1 drawn twice in four held draws, each expected 4 x 7 / 49.
    EXPECT_EQ(text(0, TStatisticsModel::colTotal), "2");
    EXPECT_EQ(text(0, TStatisticsModel::colExpected), "0.6");
    EXPECT_EQ(text(7, TStatisticsModel::colBonus), "1");
    EXPECT_EQ(text(48, TStatisticsModel::colSinceLast), "never");

    // Since last drawn, ascending: the numbers of the last draw first, never drawn last;
    // a second click reverses it. Equal values keep the order they had (here by number).
    ClickHeader(TStatisticsModel::colSinceLast);
    EXPECT_EQ(w->NumberAtRow(0), 8);
    EXPECT_EQ(w->NumberAtRow(6), 26);
    EXPECT_EQ(w->NumberAtRow(7), 1);
    EXPECT_EQ(w->NumberAtRow(48), 49);
    ClickHeader(TStatisticsModel::colSinceLast);
    EXPECT_EQ(w->NumberAtRow(0), 27);
    EXPECT_EQ(text(0, TStatisticsModel::colSinceLast), "never");
    EXPECT_EQ(w->NumberAtRow(23), 2);
    EXPECT_EQ(text(23, TStatisticsModel::colSinceLast), "4");
    // Export writes the table as it is shown, one line of captions first.
    const TExportTable shown = w->ExportTable();
    ASSERT_FALSE(shown.Empty());
    EXPECT_EQ(shown.Titles.size(), TStatisticsModel::ColumnCount);
    EXPECT_EQ(shown.Titles[TStatisticsModel::colSinceLast], "Since last drawn");
    EXPECT_EQ(shown.RowCount, 49);
    EXPECT_EQ(shown.Cells->CellText(TStatisticsModel::colNumber, shown.FirstRow), "27");
    EXPECT_EQ(shown.Cells->CellText(TStatisticsModel::colSinceLast, shown.FirstRow + 23), "4");
    // Deviations sort as numbers, not as texts ("+0.99" would come before "-0.78").
    ClickHeader(TStatisticsModel::colDeviation);
    EXPECT_TRUE(text(0, TStatisticsModel::colDeviation).startsWith('-')) << text(0, TStatisticsModel::colDeviation).toStdString();
    EXPECT_EQ(w->NumberAtRow(0), 27);
    EXPECT_EQ(w->NumberAtRow(48), 8);

    // A double-click selects the number's last draw in the Drawn Numbers window; a
    // number never drawn selects nothing.
    DoubleClickNumber(1);
    EXPECT_EQ(frm_numbers->grid_numbers->Row(), 3);
    DoubleClickNumber(9);
    EXPECT_EQ(frm_numbers->grid_numbers->Row(), 1);
    DoubleClickNumber(40);
    EXPECT_EQ(frm_numbers->grid_numbers->Row(), 1);

    // Too few draws for the tests, said in words, and the missing draw with its date.
    const QString report = w->memo_test->Text();
    EXPECT_TRUE(report.contains("Numbers: not tested")) << report.toStdString();
    EXPECT_TRUE(report.contains("Pairs: not tested")) << report.toStdString();
    EXPECT_TRUE(report.contains("past draws do not change the chances of the next draw")) << report.toStdString();
    EXPECT_TRUE(report.contains("draw 3 (" + DateToStr(DateOfDrawNumber(3)) + ")")) << report.toStdString();
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

} // namespace
