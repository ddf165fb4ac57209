#include "controls/Rptgrid.h"
#include "support/PaintCount.h"
#include "support/Ink.h"

#include <QApplication>
#include <QImage>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A grid set up as the windows set theirs: draw number, date, seven balls; rows of draws.
class RepeatGridTest : public ::testing::Test {
protected:
    RepeatGridTest()
    {
        grid.resize(420, 300);
        grid.SetColCount(9);
        grid.SetFixedCols(2);
        grid.SetFixedRows(0);
        grid.SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRowSelect);
        grid.SetScrollBars(ssVertical);
        grid.SetFont(TFont("MS Sans Serif", -13, clBlack));
        grid.SetDefaultRowHeight(20);
        for (int c = 0; c < 9; ++c)
            grid.SetColWidths(c, 40);
    }

    // Rows of ball texts (columns 2 onward); the fixed columns hold the draw number and a date.
    void Fill(const std::vector<QStringList> &rows)
    {
        grid.SetRowCount(static_cast<int>(rows.size()));
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            grid.SetCell(0, r, QString::number(r + 1));
            grid.SetCell(1, r, "1/1/95");
            for (int j = 0; j < 7; ++j)
                grid.SetCell(j + 2, r, j < rows[r].size() ? rows[r][j] : QString());
        }
    }
    // The cell's background, read clear of its text (bottom right corner).
    QRgb Background(int col, int row)
    {
        if (image.isNull())
            image = grid.RenderCells();
        TRect r = grid.CellRect(col, row);
        return image.pixel(r.Right - 3, r.Bottom - 3) | 0xFF000000u;
    }

    TRepeatGrid grid;
    QImage image;
};

// The rule itself is RepeatDistance's (tests/data/repeat_distance_test.cpp); here its
// distances become colours: rows 2 to 5 repeat their first ball at distances 1 to 4.
TEST_F(RepeatGridTest, EachDistanceHasItsColour)
{
    Fill({{"9", "9", "9", "9"}, {"5", "6", "7", "8"}, {"5", "1", "1", "1"}, {"6", "1", "2", "2"}, {"7", "2", "3", "3"},
          {"8", "4", "4", "4"}});
    grid.SetRow(0);
    EXPECT_EQ(Background(2, 1), Rgb(clWindow));
    EXPECT_EQ(Background(2, 2), Rgb(RGBColor(255, 204, 204)));
    EXPECT_EQ(Background(2, 3), Rgb(RGBColor(204, 255, 255)));
    EXPECT_EQ(Background(2, 4), Rgb(RGBColor(204, 255, 204)));
    EXPECT_EQ(Background(2, 5), Rgb(RGBColor(255, 255, 204)));
    EXPECT_EQ(Background(3, 5), Rgb(clWindow));  // 4 stands nowhere above
}

TEST_F(RepeatGridTest, FixedColumnsAndEmptyCellsAreNeverColoured)
{
    Fill({{"3", ""}, {"3", ""}, {"3", ""}});
    grid.SetCell(1, 1, "1/1/95");  // same date text in every row
    grid.SetRow(0);
    EXPECT_EQ(Background(0, 2), Rgb(grid.FixedColor()));
    EXPECT_EQ(Background(1, 2), Rgb(grid.FixedColor()));
    EXPECT_EQ(Background(3, 2), Rgb(clWindow));  // empty under empty
    EXPECT_EQ(Background(2, 2), Rgb(RGBColor(255, 204, 204)));
}

TEST_F(RepeatGridTest, SelectedRowShowsTheRepeatColourAndBlackText)
{
    Fill({{"4", "10"}, {"4", "11"}});
    grid.SetRow(1);
    EXPECT_EQ(Background(2, 1), Rgb(RGBColor(255, 204, 204)));
    EXPECT_EQ(Background(3, 1), Rgb(clHighlight));
    // Text pixels in the highlighted cell are black, none in the highlight text colour.
    TRect r = grid.CellRect(3, 1);
    int black = 0, light = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            QRgb p = image.pixel(x, y) | 0xFF000000u;
            black += IsInk(p, Rgb(clBlack));
            light += IsInk(p, Rgb(clHighlightText));
        }
    EXPECT_GT(black, 5);
    EXPECT_EQ(light, 0);
}

// Where every ball of the selected row repeats, a frame in the highlight colour still
// shows which row is selected; rows of other rows' coloured cells have none.
TEST_F(RepeatGridTest, ASelectedRowOfColouredCellsKeepsAHighlightFrame)
{
    Fill({{"4", "10"}, {"4", "10"}, {"4", "10"}});
    grid.SetRow(2);
    for (int col : {2, 3}) {
        const TRect r = grid.CellRect(col, 2);
        EXPECT_EQ(Background(col, 2), Rgb(RGBColor(255, 204, 204)));
        for (int inset = 0; inset < TRepeatGrid::SelectedFrame; ++inset) {
            EXPECT_EQ(image.pixel(r.Left + inset, r.Bottom - 4) | 0xFF000000u, Rgb(clHighlight));
            EXPECT_EQ(image.pixel(r.Right - 1 - inset, r.Bottom - 4) | 0xFF000000u, Rgb(clHighlight));
        }
        EXPECT_EQ(image.pixel(r.Left + TRepeatGrid::SelectedFrame, r.Bottom - 4) | 0xFF000000u,
                  Rgb(RGBColor(255, 204, 204)));
        const TRect above = grid.CellRect(col, 1);
        EXPECT_EQ(image.pixel(above.Left, above.Bottom - 4) | 0xFF000000u, Rgb(RGBColor(255, 204, 204)));
    }
}

TEST_F(RepeatGridTest, TheNoValueTextIsNotColouredSoARowOfZerosShowsItsSelection)
{
    grid.SetNoValueText(QStringLiteral("0"));
    Fill({{"0", "0", "5"}, {"0", "0", "5"}, {"0", "0", "6"}});
    grid.SetRow(2);
    EXPECT_EQ(Background(2, 1), Rgb(clWindow));
    EXPECT_EQ(Background(4, 1), Rgb(RGBColor(255, 204, 204)));
    EXPECT_EQ(Background(2, 2), Rgb(clHighlight));
    EXPECT_EQ(Background(4, 2), Rgb(clHighlight));
}

TEST_F(RepeatGridTest, TextStandsTwoPixelsInFromTheCorner)
{
    Fill({{"1"}});
    grid.SetCell(2, 0, "|");
    QImage shot = grid.RenderCells();
    TRect r = grid.CellRect(2, 0);
    int firstX = -1;
    for (int x = r.Left; x < r.Right && firstX < 0; ++x)
        for (int y = r.Top; y < r.Bottom; ++y)
            if (IsInk(shot.pixel(x, y) | 0xFF000000u, Rgb(clBlack), 128)) {  // half covered or more
                firstX = x;
                break;
            }
    EXPECT_GE(firstX, r.Left + 2);
    EXPECT_LE(firstX, r.Left + 4);
}

// A cell's colour depends on the four rows above it, so a change in one of those rows,
// even out of view above the top row, has to repaint the rows in view.
TEST_F(RepeatGridTest, AChangeJustAboveTheViewRepaintsTheRowsThatCompareWithIt)
{
    std::vector<QStringList> rows(40, QStringList{"1"});
    Fill(rows);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.SetTopRow(20);
    QApplication::processEvents();
    TPaintCount spy(grid.viewport());
    for (const int above : {0, 1, 4}) {
        SCOPED_TRACE(above);
        spy.Paints = 0;
        grid.SetCell(3, grid.TopRow() - above, QStringLiteral("%1").arg(above));
        QApplication::processEvents();
        EXPECT_GE(spy.Paints, 1);
    }
    grid.viewport()->removeEventFilter(&spy);
}

}  // namespace

// Another game's extra numbers stand after its balls: they are of another range, so they
// neither take nor give a repeat colour.
TEST_F(RepeatGridTest, ColumnsPastTheRepeatColumnsTakeNoPart)
{
    Fill({{"1", "2", "3", "4", "5", "6", "7"}, {"7", "8", "9", "10", "11", "12", "7"}});
    grid.SetRepeatColumnCount(2 + 6); // six balls, then one extra
    EXPECT_EQ(Background(8, 1), Rgb(clWindow)); // the extra 7 under the extra 7
    EXPECT_EQ(Background(2, 1), Rgb(clWindow)); // the ball 7 under the extra 7
    grid.SetRepeatColumnCount(0);
    image = QImage();
    EXPECT_EQ(Background(8, 1), Rgb(TRepeatGrid::DistanceColour(1)));
    EXPECT_EQ(Background(2, 1), Rgb(TRepeatGrid::DistanceColour(1)));
}
