#include "controls/Freqency.h"
#include "base/RealInteger.h"
#include "support/PaintCount.h"
#include "support/Ink.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

class CountingChart : public TFrequencyChart {
public:
    using TFrequencyChart::TFrequencyChart;
    int redraws = 0;
    void Redraw() override
    {
        ++redraws;
        TFrequencyChart::Redraw();
    }
};

class ChartTest : public ::testing::Test {
protected:
    ChartTest()
    {
        parent.resize(600, 400);
        chart = new CountingChart(&parent);
        chart->SetFont(TFont("MS Sans Serif", -13, clBlack));
        chart->SetColor(clSilver);
        chart->SetBounds(0, 0, 465, 200);
    }
    QRgb At(int x, int y) { return chart->Bitmap().pixel(x, y) | 0xFF000000u; }
    int Base() { return chart->Height() - chart->LabelHeight(); }
    // Columns with keys 1, 2, ... and the given values.
    void Columns(const std::vector<int> &values)
    {
        chart->SetDrawEnabled(false);
        for (size_t i = 0; i < values.size(); ++i)
            chart->SetColumnValue(static_cast<int16_t>(i + 1), static_cast<int16_t>(values[i]));
        chart->SetDrawEnabled(true);
    }
    void Press(int x, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(chart, button, {}, QPoint(x, chart->Height() / 2));
    }
    int CountIn(int left, int top, int right, int bottom, QRgb colour)
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += At(x, y) == colour;
        return n;
    }
    // Pixels of text in a colour (text is smoothed).
    int InkIn(int left, int top, int right, int bottom, QRgb colour)
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += IsInk(At(x, y), colour);
        return n;
    }

    QWidget parent;
    CountingChart *chart;
};

TEST_F(ChartTest, NewChartShowsBackgroundAndFrameOnly)
{
    chart->SetAxisColor(clMaroon);
    const int w = chart->Width(), h = chart->Height();
    EXPECT_EQ(chart->MaxColumn(), -1);
    for (int x = 0; x <= w - 2; ++x) {
        ASSERT_EQ(At(x, 0), Rgb(clMaroon));
        ASSERT_EQ(At(x, h - 2), Rgb(clMaroon));
    }
    for (int y = 0; y <= h - 2; ++y) {
        ASSERT_EQ(At(0, y), Rgb(clMaroon));
        ASSERT_EQ(At(w - 2, y), Rgb(clMaroon));
    }
    EXPECT_EQ(CountIn(1, 1, w - 2, h - 2, Rgb(clSilver)), (w - 3) * (h - 3));
    // Shown one pixel right and down.
    EXPECT_EQ(chart->Picture().pixel(1, 1) | 0xFF000000u, Rgb(clMaroon));
}

TEST_F(ChartTest, SetColumnValueReplacesAKeysValueInPlace)
{
    const int redraws = chart->redraws;
    chart->SetColumnValue(7, 3);
    chart->SetColumnValue(2, 1);
    chart->SetColumnValue(7, 5);
    ASSERT_EQ(chart->DataCount(), 2);
    EXPECT_EQ(chart->DataSize(), 8);
    EXPECT_EQ(chart->Data(0).Column, 7);
    EXPECT_EQ(chart->Data(0).Value, 5);
    EXPECT_EQ(chart->HighestValue(), 5);
    EXPECT_EQ(chart->TotalValue(), 6);
    EXPECT_EQ(chart->MaxColumn(), 7);
    EXPECT_EQ(chart->redraws, redraws + 3);
}

// The Part's worked example: 49 bars in 465 pixels, edges stepped in fixed point.
TEST_F(ChartTest, FortyNineBarsTakeTheirEdgesFromTheFixedPointStep)
{
    Columns(std::vector<int>(49, 1));
    const RealInteger step = RealToRealInteger(463.0 / 49);
    const int row = Base() - 2;
    int left = 1;
    RealInteger x = IntToRealInteger(1);
    for (int i = 0; i < 49; ++i) {
        x += step;
        const int right = RealIntegerToInt(x);
        for (int px = left; px < right; ++px)
            ASSERT_EQ(At(px, row), Rgb(TFrequencyChart::ColumnColour(i))) << "bar " << i << " at " << px;
        left = right;
    }
    // Stepping in floating point would end at 464; the fixed-point step ends at W - 2.
    EXPECT_EQ(left, 463);
    EXPECT_EQ(At(462, row), Rgb(clRed));
    EXPECT_EQ(At(463, row), Rgb(clBlack));  // the frame's right edge
    EXPECT_EQ(TFrequencyChart::ColumnColour(5), clGreen);
    EXPECT_EQ(TFrequencyChart::ColumnColour(7), clWhite);
}

// Every fourth bar is white: on a white or near-white background (a desktop's light grey)
// it is outlined in the axis colour and keeps its white inside; on other backgrounds it is
// drawn as before.
TEST_F(ChartTest, ABarInTheBackgroundsColourIsOutlinedInTheAxisColour)
{
    struct Case {
        const char *name;
        TColor background;
        bool outlined;
    };
    for (const Case c : {Case{"white", clWhite, true}, Case{"light grey", TColor(0x00EFEFEF), true},
                         Case{"silver", clSilver, false}}) {
        SCOPED_TRACE(c.name);
        chart->SetColor(c.background);
        chart->SetAxisColor(clMaroon);
        chart->ClearColumns();
        Columns({3, 3, 3, 3});
        const RealInteger step = RealToRealInteger(463.0 / 4);
        const int left = RealIntegerToInt(IntToRealInteger(1) + 3 * step), top = 2;
        const int mid = (left + 463) / 2;
        const QRgb edge = c.outlined ? Rgb(clMaroon) : Rgb(clWhite);
        EXPECT_EQ(At(left, Base() - 10), edge);     // its left side
        EXPECT_EQ(At(mid, top + 1), Rgb(clWhite));  // inside it stays white
        // The other bars keep their own colour for their outline.
        EXPECT_EQ(At(1, Base() - 10), Rgb(clRed));
    }
}

TEST_F(ChartTest, BarHeightFollowsTheHighestValue)
{
    Columns({4, 2, 0});
    const int base = Base();
    const int full = chart->Height() - chart->LabelHeight() - 2;
    const int left1 = 1 + 463 / 3 + 1;  // inside bar 1
    auto barTop = [&](int x) {
        int y = base - 1;
        while (y > 0 && At(x, y - 1) != Rgb(clSilver) && At(x, y - 1) != Rgb(clWhite))
            --y;
        return y;
    };
    // Scale lines cross the bars; read a column between them by the bar colour.
    EXPECT_EQ(At(5, base - full), Rgb(clRed));
    EXPECT_NE(At(5, base - full - 1), Rgb(clRed));
    EXPECT_EQ(At(left1, base - full / 2), Rgb(clGreen));
    EXPECT_NE(At(left1, base - full / 2 - 1), Rgb(clGreen));
    (void)barTop;
    // A value of 0 has no bar at all.
    EXPECT_EQ(CountIn(2 * 463 / 3 + 2, 1, 462, base, Rgb(clBlue)), 0);
}

TEST_F(ChartTest, ScaleLinesByHighestValue)
{
    struct Case {
        int highest, lines;
    };
    for (Case c : {Case{1, 1}, Case{4, 4}, Case{9, 9}, Case{10, 5}, Case{25, 12}, Case{39, 19}, Case{40, 4}, Case{49, 4}}) {
        chart->ClearColumns();
        Columns({c.highest, 0});
        // Over the background the not-xor line of Color is white; the last one lies on the base.
        const int x = chart->Width() - 4;
        int white = 0;
        for (int y = 1; y <= Base(); ++y)
            white += At(x, y) == Rgb(clWhite);
        EXPECT_EQ(white, c.lines) << "highest " << c.highest;
        EXPECT_EQ(At(x, Base()), Rgb(clWhite)) << "highest " << c.highest;
    }
    // Over a red bar the line shows not(silver xor red).
    Columns({4, 0});
    const int y = static_cast<int>(std::nearbyint((chart->Height() - chart->LabelHeight()) / 4.0));
    EXPECT_EQ(At(5, y), qRgb(192, 63, 63));
}

TEST_F(ChartTest, OutlinedBarsLeaveTheInsideInTheBackground)
{
    Columns({2, 2});
    chart->SetFilled(false);
    const int base = Base();
    EXPECT_EQ(At(1, base - 5), Rgb(clRed));
    EXPECT_EQ(At(10, base - 5), Rgb(clSilver));
    chart->SetFilled(true);
    EXPECT_EQ(At(10, base - 5), Rgb(clRed));
}

// Bars of 12 pixels: labels 1, 22222, 3, 4. The wide second label would start before
// the end of the first, so it is skipped, unless its bar is the selected one, which
// then pushes the third label out.
TEST_F(ChartTest, LabelsThatWouldOverlapAreSkippedExceptTheSelectedOne)
{
    chart->SetBounds(0, 0, 50, 120);
    TCanvas &canvas = chart->BitmapCanvas();
    const int wide = canvas.TextWidth("22222"), narrow = canvas.TextWidth("3");
    ASSERT_GT(wide, 20);
    ASSERT_LT(narrow, 8);
    chart->SetColumnValue(1, 1);
    chart->SetColumnValue(22222, 1);
    chart->SetColumnValue(3, 1);
    chart->SetColumnValue(4, 1);
    const int base = Base(), bottom = chart->Height() - 2;
    auto inkIn = [&](int left, int right) { return InkIn(left, base, right, bottom, Rgb(clBlack)); };
    EXPECT_GT(inkIn(1, 11), 0);
    EXPECT_EQ(inkIn(13, 25), 0);  // label 22222 skipped
    EXPECT_GT(inkIn(25, 37), 0);
    EXPECT_GT(inkIn(37, 49), 0);

    Press(14);  // 48 / 4 = 12 pixels a bar from the control's left edge
    ASSERT_EQ(chart->Selected(), 1);
    EXPECT_GT(inkIn(13, 25), 0);
    EXPECT_GT(CountIn(13, base, 25, bottom, Rgb(clWhite)), 0);  // on white
    const int secondEnd = (12 - wide) / 2 + 13 + wide + 2;
    if ((12 - narrow) / 2 + 25 <= secondEnd) {
        EXPECT_EQ(InkIn(std::max(secondEnd, 25), base, 37, bottom, Rgb(clBlack)), 0);  // label 3 skipped
    }
}

TEST_F(ChartTest, PressSelectsTheBarUnderTheMouseAndRaisesItsKey)
{
    std::vector<int> keys;
    chart->OnClick = [&](int16_t column) { keys.push_back(column); };
    for (int n = 1; n <= 49; ++n)
        chart->SetColumnValue(static_cast<int16_t>(n), static_cast<int16_t>(n % 7 + 1));
    // w = 463 / 49 = 9.449; the press is not corrected for the bars' offset.
    struct Case {
        int x, index;
    };
    for (Case c : {Case{0, 0}, Case{9, 0}, Case{10, 1}, Case{349, 36}, Case{462, 48}}) {
        Press(c.x);
        EXPECT_EQ(chart->Selected(), c.index) << "x " << c.x;
        ASSERT_FALSE(keys.empty());
        EXPECT_EQ(keys.back(), c.index + 1) << "x " << c.x;
    }
    Press(300, Qt::RightButton);
    EXPECT_EQ(chart->Selected(), 31);

    // Past the last bar: nothing.
    keys.clear();
    Press(463);
    Press(464);
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(chart->Selected(), 31);
}

TEST_F(ChartTest, SelectedBarCarriesABlackCross)
{
    Columns({3, 3, 3});
    const int base = Base();
    const int left = 1 + 463 / 3, right = 1 + 2 * 463 / 3;  // bar 1, green
    EXPECT_EQ(CountIn(left, 1, right, base, Rgb(clBlack)), 0);
    Press((left + right) / 2);
    ASSERT_EQ(chart->Selected(), 1);
    // The two diagonals meet in the middle of the bar.
    const int top = base - (chart->Height() - chart->LabelHeight() - 2);
    EXPECT_EQ(At((left + right) / 2, (base + top) / 2), Rgb(clBlack));
    EXPECT_GT(CountIn(left, top, right, base, Rgb(clBlack)), 2 * (base - top) - 10);
    EXPECT_EQ(At(left + 1, top + 1), Rgb(clBlack));
}

TEST_F(ChartTest, PressesDoNothingInPieOrGraphOrWithoutColumns)
{
    int clicks = 0;
    chart->OnClick = [&](int16_t) { ++clicks; };
    Press(10);
    chart->SetColumnValue(1, 1);
    chart->SetStyle(ctPie);
    Press(10);
    chart->SetStyle(ctGraph);
    Press(10);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(chart->Selected(), -1);
}

TEST_F(ChartTest, ClearColumnsKeepsThePictureAndTheSelection)
{
    Columns({1, 2, 3});
    Press(200);
    ASSERT_EQ(chart->Selected(), 1);
    const QImage shown = chart->Picture().copy();
    const int redraws = chart->redraws;
    chart->ClearColumns();
    EXPECT_EQ(chart->DataCount(), 0);
    EXPECT_EQ(chart->DataSize(), 0);
    EXPECT_EQ(chart->redraws, redraws);
    EXPECT_EQ(chart->Picture(), shown);
    EXPECT_EQ(chart->Selected(), 1);
    // The next column starts a fresh list; the selection still marks index 1.
    Columns({5, 5});
    EXPECT_EQ(chart->DataCount(), 2);
    EXPECT_EQ(chart->Selected(), 1);
}

TEST_F(ChartTest, PieSectorsRunClockwiseFromTheRightStartingGreen)
{
    chart->SetBounds(0, 0, 201, 201);
    chart->SetStyle(ctPie);
    Columns({1, 1});
    const int c = 100;
    EXPECT_EQ(At(c, c + 50), Rgb(clGreen));  // first half: from angle 0 down through the bottom
    EXPECT_EQ(At(c, c - 50), Rgb(clBlue));
    // One column alone fills the circle.
    chart->ClearColumns();
    Columns({6});
    EXPECT_EQ(At(c, c - 50), Rgb(clGreen));
    EXPECT_EQ(At(c, c + 50), Rgb(clGreen));
    // A zero column between two others draws no sector over them.
    chart->ClearColumns();
    Columns({1, 0, 1});
    EXPECT_EQ(At(c, c + 50), Rgb(clGreen));
    EXPECT_EQ(At(c, c - 50), Rgb(clWhite));
}

TEST_F(ChartTest, PieOfZerosIsOneEmptyCircle)
{
    chart->SetBounds(0, 0, 221, 201);  // the circle from x = 10 to 210
    chart->SetStyle(ctPie);
    Columns({0, 0, 0});
    EXPECT_EQ(At(110, 100), Rgb(clSilver));
    EXPECT_EQ(At(110, 50), Rgb(clSilver));
    // The outline: black on the circle, right and left of the centre.
    EXPECT_GT(CountIn(205, 95, 215, 106, Rgb(clBlack)), 0);
    EXPECT_GT(CountIn(6, 95, 15, 106, Rgb(clBlack)), 0);
    EXPECT_EQ(CountIn(1, 1, 220, 200, Rgb(clGreen)), 0);
}

TEST_F(ChartTest, OutlinedPieDrawsSectorsInTheirColours)
{
    chart->SetBounds(0, 0, 201, 201);
    chart->SetStyle(ctPie);
    chart->SetFilled(false);
    Columns({1, 1});
    EXPECT_EQ(At(100, 150), Rgb(clSilver));
    EXPECT_GT(CountIn(1, 1, 200, 200, Rgb(clGreen)), 100);
    EXPECT_GT(CountIn(1, 1, 200, 200, Rgb(clBlue)), 100);
}

TEST_F(ChartTest, GraphMarksEachColumnWithACrossHalfwayDown)
{
    chart->SetBounds(0, 0, 102, 102);
    chart->SetStyle(ctGraph);
    Columns({2, 1});
    // Column 1: right = 51, point (26, (2 + 102) / 2); column 2: right = 101, point (76, (52 + 102) / 2).
    EXPECT_EQ(At(26, 52), Rgb(clBlack));
    EXPECT_EQ(At(23, 49), Rgb(clBlack));
    EXPECT_EQ(At(29, 49), Rgb(clBlack));
    EXPECT_EQ(At(76, 77), Rgb(clBlack));
    // The line between them.
    EXPECT_GT(CountIn(51, 62, 52, 68, Rgb(clBlack)), 0);
    EXPECT_EQ(CountIn(1, 1, 100, 100, Rgb(clRed)), 0);
}

TEST_F(ChartTest, DrawingOffShowsNothingUntilItIsOnAgain)
{
    Columns({1});
    const QImage shown = chart->Picture().copy();
    chart->SetDrawEnabled(false);
    for (int n = 2; n <= 10; ++n)
        chart->SetColumnValue(static_cast<int16_t>(n), 5);
    EXPECT_EQ(chart->Picture(), shown);
    chart->SetDrawEnabled(true);
    EXPECT_NE(chart->Picture(), shown);
}

// Painting at once inside a resize event, while a window is being shown, loses the
// parents' first paint: a layout's resize rebuilds the picture and shows it at the next paint.
TEST_F(ChartTest, LayoutResizeRebuildsAndShowsAtTheNextPaint)
{
    Columns({1, 2});
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QApplication::processEvents();
    TPaintCount spy(chart);
    const int &paints = spy.Paints;
    const int redraws = chart->redraws;
    chart->setGeometry(0, 0, 300, 150);
    EXPECT_EQ(chart->redraws, redraws + 1);
    EXPECT_EQ(chart->Bitmap().size(), QSize(300, 150) * qRound(chart->devicePixelRatioF()));
    EXPECT_EQ(paints, 0);
    QApplication::processEvents();
    EXPECT_GE(paints, 1);
    EXPECT_EQ(chart->Picture().pixel(1, 1) | 0xFF000000u, Rgb(clBlack));
    EXPECT_EQ(chart->Picture().pixel(299, 149 - chart->LabelHeight()) | 0xFF000000u, Rgb(clBlack));  // the frame's right edge
    chart->removeEventFilter(&spy);
}

TEST_F(ChartTest, FontHeightSetsTheLabelStrip)
{
    const int small = chart->LabelHeight();
    const int redraws = chart->redraws;
    chart->SetFontHeight(7);
    EXPECT_EQ(chart->redraws, redraws);
    chart->SetFontHeight(14);
    EXPECT_GT(chart->LabelHeight(), small);
    EXPECT_EQ(chart->redraws, redraws + 1);
    // The control's font gives the name, never the size.
    chart->SetFont(TFont("MS Sans Serif", -30, clBlack));
    EXPECT_LT(chart->LabelHeight(), 30);
}

// Columns added one by one into a layout set beforehand, as the Frequency window adds its
// counts, redraw only their own strip; at every step the picture must be the one a full
// rebuild of the same columns gives, pixel for pixel, in the bitmap and on the control.
TEST_F(ChartTest, ColumnsAddedIntoALayoutDrawTheSamePixelsAsAFullRebuild)
{
    struct Case {
        const char *name;
        int columns, low, spread;  // values low + (i * 37) % spread, every seventh 0
        int width, height;
        int selected;  // index of a pressed bar, or -1
    };
    for (const Case k : {Case{"default game, 9,248 draws", 49, 1250, 140, 473, 277, -1},
                         Case{"default game, 1,000 draws, a bar pressed", 49, 120, 50, 473, 277, 20},
                         Case{"90-number game", 90, 600, 97, 473, 277, 45},
                         Case{"few values, narrow chart", 12, 1, 9, 60, 120, 3}}) {
        SCOPED_TRACE(k.name);
        std::vector<int> values;
        for (int i = 0; i < k.columns; ++i)
            values.push_back(i % 7 == 6 ? 0 : k.low + (i * 37) % k.spread);
        const int highest = *std::max_element(values.begin(), values.end());

        CountingChart reference(&parent);
        for (CountingChart *c : {chart, &reference}) {
            c->SetFont(TFont("MS Sans Serif", -13, clBlack));
            c->SetColor(clSilver);
            c->SetBounds(0, 0, k.width, k.height);
            c->ClearColumns();
            c->SetFilled(true);
            if (k.selected >= 0) {
                // A press selects a bar of the old columns; the selection outlives them.
                c->SetDrawEnabled(false);
                for (int i = 0; i < k.columns; ++i)
                    c->SetColumnValue(static_cast<int16_t>(i + 1), 1);
                c->SetDrawEnabled(true);
                QTest::mousePress(c, Qt::LeftButton, {}, QPoint(c->BarRect(k.selected).center().x(), k.height / 2));
                ASSERT_EQ(c->Selected(), k.selected);
                c->ClearColumns();
            }
        }
        // The bitmap's last column and row fall outside the control: no rebuild clears them.
        const auto Shown = [](const QImage &bitmap) {
            const int r = qRound(bitmap.devicePixelRatio());
            return bitmap.copy(0, 0, bitmap.width() - r, bitmap.height() - r);
        };
        // The state of the incremental chart after `added` columns, rebuilt whole on the other.
        const auto expectSameAsRebuilt = [&](int added, bool filled) {
            reference.ClearColumns();
            reference.SetLayout(static_cast<int16_t>(k.columns), highest);
            reference.SetDrawEnabled(false);
            reference.SetFilled(filled);
            for (int i = 0; i < added; ++i)
                reference.SetColumnValue(static_cast<int16_t>(i + 1), static_cast<int16_t>(values[static_cast<size_t>(i)]));
            reference.SetDrawEnabled(true);
            EXPECT_TRUE(Shown(chart->Bitmap()) == Shown(reference.Bitmap())) << added << " columns";
            EXPECT_TRUE(chart->Picture() == reference.Picture()) << added << " columns";
        };

        chart->SetLayout(static_cast<int16_t>(k.columns), highest);
        chart->SetFilled(false);
        const int redraws = chart->redraws;
        for (int i = 0; i < k.columns; ++i) {
            chart->SetColumnValue(static_cast<int16_t>(i + 1), static_cast<int16_t>(values[static_cast<size_t>(i)]));
            const int added = i + 1;
            if (added <= 3 || added == k.columns / 2 || added == k.selected + 1 || added == k.columns)
                expectSameAsRebuilt(added, false);
        }
        // Only the first column, which brings the scale lines, rebuilt the whole picture.
        EXPECT_EQ(chart->redraws - redraws, 1);
        // A value changed within the scale redraws its strip alone too.
        values[1] = highest / 2;
        chart->SetColumnValue(2, static_cast<int16_t>(values[1]));
        EXPECT_EQ(chart->redraws - redraws, 1);
        expectSameAsRebuilt(k.columns, false);
        chart->SetFilled(true);
        expectSameAsRebuilt(k.columns, true);
        // Without the layout the same columns give the same picture at the end.
        EXPECT_EQ(chart->SlotCount(), k.columns);
        EXPECT_EQ(chart->ScaleValue(), chart->HighestValue());
    }
}

// A strip shown later goes straight to the screen where the chart lies open there. Where it
// cannot (another widget lies over part of it), it waits for a paint: ShowPending paints it
// at once, unless another control's paint at once (which paints all that waits in the
// window) has shown it already.
TEST_F(ChartTest, AStripShownLaterIsShownOnceAtOnceOrByTheNextPaintOrShowPending)
{
    QWidget other(&parent);
    other.setGeometry(0, 300, 50, 50);
    chart->SetLayout(3, 10);
    Columns({5});
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QApplication::processEvents();
    {
        TPaintCount spy(chart);
        chart->SetColumnValue(2, 7, false);
        EXPECT_EQ(spy.Paints, 1);
        chart->ShowPending();
        QApplication::processEvents();
        EXPECT_EQ(spy.Paints, 1);
    }

    // A band over the chart's columns, above it.
    QWidget band(&parent);
    band.setGeometry(chart->x(), chart->y() + chart->height() - 12, chart->width(), 2);
    band.show();
    QApplication::processEvents();
    TPaintCount spy(chart);
    const int &paints = spy.Paints;
    chart->SetColumnValue(2, 6, false);
    EXPECT_EQ(paints, 0);
    chart->ShowPending();
    EXPECT_EQ(paints, 1);
    chart->ShowPending();
    EXPECT_EQ(paints, 1);

    chart->SetColumnValue(3, 9, false);
    other.repaint();
    EXPECT_EQ(paints, 2);
    chart->ShowPending();
    EXPECT_EQ(paints, 2);
    chart->removeEventFilter(&spy);

    const QImage shown = chart->Picture().copy();
    chart->Redraw();
    EXPECT_TRUE(chart->Picture() == shown);
}

// A change the strip cannot show (a new highest value, a column past the layout's, another
// style) rebuilds the whole picture.
TEST_F(ChartTest, AChangeOutsideTheLayoutRebuildsTheWholePicture)
{
    chart->SetLayout(4, 10);
    Columns({5, 5});
    struct Case {
        const char *name;
        int column, value;
        int rebuilds;
    };
    for (const Case k : {Case{"above the scale", 3, 20, 1}, Case{"within layout and scale", 4, 1, 0},
                         Case{"past the layout", 5, 1, 1}, Case{"a new highest", 1, 30, 1}}) {
        SCOPED_TRACE(k.name);
        const int redraws = chart->redraws;
        chart->SetColumnValue(static_cast<int16_t>(k.column), static_cast<int16_t>(k.value));
        EXPECT_EQ(chart->redraws, redraws + k.rebuilds);
    }
    EXPECT_EQ(chart->SlotCount(), 5);
    EXPECT_EQ(chart->ScaleValue(), 30);
    // In a graph a new column is a full rebuild too.
    chart->SetStyle(ctGraph);
    const int redraws = chart->redraws;
    chart->SetColumnValue(4, 1);
    EXPECT_EQ(chart->redraws, redraws + 1);
    // ClearColumns forgets the layout.
    chart->ClearColumns();
    EXPECT_EQ(chart->SlotCount(), 0);
    EXPECT_EQ(chart->ScaleValue(), 1);
}

}  // namespace

// Runs a second time at a device pixel ratio of 2.
TEST(DeviceRatioChart, BitmapIsSharpAndShownOneLogicalPixelIn)
{
    QWidget parent;
    TFrequencyChart chart(&parent);
    chart.SetColor(clSilver);
    chart.SetBounds(0, 0, 50, 40);
    const int k = qRound(chart.devicePixelRatioF());
    EXPECT_EQ(chart.Bitmap().size(), QSize(50 * k, 40 * k));
    const QImage &picture = chart.Picture();
    EXPECT_EQ(picture.pixel(k, k) | 0xFF000000u, Rgb(clBlack));
    EXPECT_EQ(picture.pixel(2 * k - 1, 2 * k - 1) | 0xFF000000u, Rgb(clBlack));
    EXPECT_EQ(picture.pixel(2 * k, 2 * k) | 0xFF000000u, Rgb(clSilver));
}
