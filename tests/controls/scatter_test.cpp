#include "controls/Scatter.h"
#include "platform/Panel.h"
#include "support/Ink.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>
#include <vector>

namespace {

const QRgb White = Rgb(clWhite);
const QRgb Black = Rgb(clBlack);
const QRgb Gray = Rgb(0x808080);
const QRgb Back = Rgb(clYellow);

// Sees what Busy says while Redraw shows the picture, and can mark itself destroying.
class ProbeChart : public TScatterChart {
public:
    using TScatterChart::TScatterChart;
    std::vector<bool> busyInPaint;
    void BeginDestroying() { MarkDestroying(); }

protected:
    void Paint() override
    {
        busyInPaint.push_back(Busy());
        TScatterChart::Paint();
    }
};

class ScatterTest : public ::testing::Test {
protected:
    ScatterTest()
    {
        form.resize(400, 400);
        chart = new ProbeChart(&form);
        chart->SetColor(clYellow);
        chart->SetFont(TFont("Arial", -8, clBlack));
        chart->SetBounds(0, 0, 100, 100);
    }

    QRgb At(int x, int y) { return chart->Bitmap().pixel(x, y) | 0xFF000000u; }
    QRgb Shown(int x, int y) { return chart->Picture().pixel(x, y) | 0xFF000000u; }
    void Show()
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QApplication::processEvents();
    }
    void Fill(const std::vector<std::vector<int16_t>> &rows)
    {
        chart->SetDrawEnabled(false);
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                chart->SetCount(int16_t(r + 1), int16_t(c + 1), rows[r][c]);
        chart->SetDrawEnabled(true);
    }

    QWidget form;
    ProbeChart *chart;
};

TEST_F(ScatterTest, EmptyChartShowsBackgroundAndFrameAndIgnoresPresses)
{
    int clicks = 0;
    chart->OnClick = [&](int16_t, int16_t) { ++clicks; };
    chart->Redraw();
    // The frame is the rectangle (0,0)-(99,99): its outline runs on columns and rows 0 and 98.
    EXPECT_EQ(At(0, 50), Black);
    EXPECT_EQ(At(98, 50), Black);
    EXPECT_EQ(At(50, 98), Black);
    EXPECT_EQ(At(99, 50), Back);
    EXPECT_EQ(At(50, 50), Back);
    EXPECT_EQ(Shown(50, 50), Back);

    Show();
    const int redraws = chart->RedrawCount();
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(chart->RedrawCount(), redraws);
    EXPECT_EQ(chart->SelectedRow(), TScatterChart::None);
}

TEST_F(ScatterTest, CellEdgesAreSteppedInFixedPointWithoutDrift)
{
    // 100 pixels over 7 columns: edges at 14, 28, 42, 57, 71, 85, 99 (whole-pixel widths
    // of 14 would end at 98); 3 rows of 100 pixels: rows 66-99, 33-65, 0-32 from the bottom.
    chart->SetStyle(ctGrid);
    Fill({{1, 2, 3, 4, 5, 6, 7}, {7}, {7}});
    const int edges[] = {0, 14, 28, 42, 57, 71, 85, 99};
    for (int c = 1; c <= 7; ++c) {
        const QRgb shade = qRgb(qRound(c / 7.0 * 255), 0, 0);
        EXPECT_EQ(At(edges[c - 1] + (c == 1), 80), shade) << "column " << c;
        EXPECT_EQ(At(edges[c] - 1 - (c == 7), 80), shade) << "column " << c;  // 98 is the frame
    }
    EXPECT_EQ(At(99, 80), Back);
    EXPECT_EQ(At(10, 66), qRgb(36, 0, 0)) << "row 1 starts at 66";
    EXPECT_EQ(At(10, 65), Rgb(255)) << "row 2";
    EXPECT_EQ(At(10, 33), Rgb(255)) << "row 2 starts at 33";
    EXPECT_EQ(At(20, 65), Back) << "row 2 has one column";
    EXPECT_EQ(At(10, 32), Rgb(255)) << "row 3";
    EXPECT_EQ(chart->CellWidth(), (100 << 15) / 7);
}

TEST_F(ScatterTest, GridShadesGrowWithTheCountAndNothingMarksCountsOfZeroOrLess)
{
    chart->SetStyle(ctGrid);
    Fill({{1, 2, 3, 4}, {0, -3, 0, 0}});  // MaxCount 4
    EXPECT_EQ(chart->MaxCount(), 4);
    // Cells of 25 x 50 pixels: row 1 is the lower half.
    const int expected[] = {64, 128, 191, 255};  // 63.75, 127.5 (to even), 191.25, 255
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(At(c * 25 + 12, 75), qRgb(expected[c], 0, 0)) << "count " << c + 1;

    for (ScatterChartTypes style : {ctPoint, ctBlob, ctGrid}) {
        chart->SetStyle(style);
        for (int c = 0; c < 2; ++c)
            for (int y = 1; y < 49; ++y)
                for (int x = c * 25 + 1; x < c * 25 + 24; ++x)
                    ASSERT_EQ(At(x, y), Back) << "style " << style << " cell " << c + 1 << " at " << x << "," << y;
    }
}

TEST_F(ScatterTest, PointsAndSmallBlobsAreTheDotMarkLargeBlobsAreDiscsUpToRadiusEight)
{
    // One row of 10 cells 10 wide: count 1 of MaxCount 10 gives radius 1 (Round 0.75): the mark.
    chart->SetBounds(0, 0, 200, 100);
    chart->SetAxisColor(clBlue);
    Fill({{1, 0, 0, 0, 0, 0, 0, 0, 0, 10}});
    auto mark = [&](int cx, int cy) {
        EXPECT_EQ(At(cx, cy), White);
        for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
            EXPECT_EQ(At(cx + dx, cy + dy), Rgb(clBlue));
        EXPECT_EQ(At(cx + 1, cy + 1), Back);
    };
    // Cell 1 spans x 0-19, y 0-99: centre (10, 50).
    mark(10, 50);
    mark(190, 50);  // ctPoint: every count is the mark

    chart->SetStyle(ctBlob);
    mark(10, 50);
    // Count 10: radius Round(7.5) = 8, a black disc in the square 182-198.
    EXPECT_EQ(At(190, 50), Black);
    EXPECT_EQ(At(183, 50), Black);
    EXPECT_EQ(At(190, 43), Black);
    EXPECT_EQ(At(181, 50), Back);
    EXPECT_EQ(At(190, 41), Back);
}

TEST_F(ScatterTest, AxesTakeMarginsForTheNumbersAndDrawTicks)
{
    chart->SetBounds(0, 0, 200, 150);
    chart->SetDrawAxes(true);
    chart->SetStyle(ctGrid);
    std::vector<std::vector<int16_t>> rows(12, std::vector<int16_t>(12, 0));
    rows[0][0] = 1;
    rows[11][11] = 1;
    Fill(rows);

    TCanvas probe;
    probe.SetFont(chart->Font());
    const int lm = probe.TextWidth("10");  // the widest of 1 to 12 in this font
    const int bm = probe.TextHeight("0");
    EXPECT_GE(chart->LeftMargin(), lm);
    EXPECT_EQ(chart->BottomMargin(), bm);
    EXPECT_EQ(chart->CellWidth(), ((200 - chart->LeftMargin() - 1) << 15) / 12);
    EXPECT_EQ(chart->CellHeight(), ((150 - bm - 1) << 15) / 12);

    const int axisX = chart->LeftMargin();
    const int axisY = 150 - bm;
    EXPECT_EQ(At(axisX, 40), Black);
    EXPECT_EQ(At(150, axisY), Black);
    // Cells start one pixel right of the vertical axis and end above the bottom axis.
    EXPECT_EQ(At(axisX + 2, axisY - 2), Rgb(255));
    EXPECT_EQ(At(195, 2), Rgb(255));
    // The tick of row 5 (the eighth from the top) stands left of the axis, clear of its number.
    const int tick5 = (15 * chart->CellHeight() >> 15) / 2;
    EXPECT_EQ(At(axisX - 1, tick5), Gray);
    EXPECT_EQ(At(axisX - 4, tick5 + 4), Back);
    // Numbers: ink under column 1 and left of row 1, none in the corner below the row numbers.
    auto ink = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += At(x, y) == Black;
        return n;
    };
    const int cw = chart->CellWidth() >> 15;
    EXPECT_GT(ink(axisX + 1, axisY + 1, axisX + 1 + cw, 150), 0);
    EXPECT_GT(ink(0, axisY - (chart->CellHeight() >> 15), axisX - 1, axisY), 0);
}

TEST_F(ScatterTest, CrowdedNumbersAreSkippedButKeepTheirTicks)
{
    chart->SetBounds(0, 0, 80, 100);
    chart->SetDrawAxes(true);
    Fill({std::vector<int16_t>(24, 1)});  // 24 columns of under 3 pixels
    const int axisY = 100 - chart->BottomMargin();
    int ticks = 0, gaps = 0;
    bool inInk = false;
    for (int x = 1; x < 78; ++x) {  // 78 is the frame
        ticks += At(x, axisY + 3) == Gray;
        bool ink = false;
        for (int y = axisY + 1; y < 98; ++y)  // 98 is the frame
            ink = ink || IsInk(At(x, y), Black);
        if (inInk && !ink)
            ++gaps;
        inInk = ink;
    }
    EXPECT_GE(ticks, 8) << "ticks of the numbers left out show";
    EXPECT_GE(gaps, 2);
    EXPECT_LT(gaps, 24) << "numbers that would touch their neighbour are left out";
}

// A rebuild copies the margins with their labels from the last one that drew them: whatever
// changed since, the picture is the one a chart drawing everything gives.
TEST_F(ScatterTest, ARebuildWithTheLabelsKeptIsTheWholeDrawnPicture)
{
    struct Setup {
        QSize size{200, 150};
        TFont font{"Arial", -8, clBlack};
        TColor colour = clYellow;
        int rows = 12;
        int shift = 0;  // the counts
        bool pressed = false;
    };
    const auto apply = [&](ProbeChart &c, const Setup &s) {
        c.SetDrawEnabled(false);
        c.SetBounds(0, 0, s.size.width(), s.size.height());
        c.SetFont(s.font);
        c.SetColor(s.colour);
        c.SetDrawAxes(true);
        c.SetStyle(ctGrid);
        c.ClearCounts();
        for (int r = 1; r <= s.rows; ++r)
            for (int col = 1; col <= s.rows; ++col)
                c.SetCount(int16_t(r), int16_t(col), int16_t((r * 7 + col * 3 + s.shift) % 9));
        c.SetDrawEnabled(true);
        if (s.pressed)
            QTest::mouseClick(&c, Qt::LeftButton, {}, QPoint(c.LeftMargin() + 3, 3));
    };
    Show();
    Setup s;
    apply(*chart, s);
    struct Step {
        const char *what;
        std::function<void(Setup &)> change;
    };
    const Step steps[] = {
        {"other counts", [](Setup &s) { s.shift = 4; }},
        {"the same again", [](Setup &) {}},
        {"another size", [](Setup &s) { s.size = QSize(230, 170); }},
        {"another font", [](Setup &s) { s.font = TFont("Arial", -11, clBlack); }},
        {"another background", [](Setup &s) { s.colour = clAqua; }},
        {"more rows", [](Setup &s) { s.rows = 20; }},
        {"the same again", [](Setup &) {}},
        {"a cell pressed", [](Setup &s) { s.pressed = true; }},
    };
    for (const Step &step : steps) {
        step.change(s);
        apply(*chart, s);
        ProbeChart fresh(&form);
        apply(fresh, s);
        EXPECT_EQ(chart->Bitmap(), fresh.Bitmap()) << step.what;
    }
}

TEST_F(ScatterTest, PressArithmeticCountsRowsFromTheBottom)
{
    // 353 pixels high with a text height of 9 and 48 rows: the topmost pixel row is row 49.
    int height = 0;
    for (int h = -5; h >= -12 && !height; --h) {
        TCanvas probe;
        probe.SetFont(TFont("Arial", h, clBlack));
        if (probe.TextHeight("0") == 9)
            height = h;
    }
    if (!height)
        GTEST_SKIP() << "no font height gives a text height of 9 here";
    chart->SetFont(TFont("Arial", height, clBlack));
    chart->SetBounds(0, 0, 300, 353);
    chart->SetDrawAxes(true);
    chart->SetCount(48, 49, 1);
    ASSERT_EQ(chart->BottomMargin(), 9);
    Show();

    std::vector<std::pair<int, int>> clicks;
    chart->OnClick = [&](int16_t r, int16_t c) { clicks.emplace_back(r, c); };
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(299, 0));
    QTest::mouseClick(chart, Qt::RightButton, {}, QPoint(chart->LeftMargin() + 1, 353 - 9 - 1));
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(chart->LeftMargin() - 1, 100));  // left margin
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(150, 353 - 9 + 1));             // bottom margin
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0], std::pair(49, 49));
    EXPECT_EQ(clicks[1], std::pair(1, 1));
    EXPECT_EQ(chart->SelectedRow(), 1);
    EXPECT_EQ(chart->SelectedColumn(), 1);
}

TEST_F(ScatterTest, PressedCellGetsARaisedFrame)
{
    Fill({{1, 1}, {1, 1}});  // cells of 50 x 50
    Show();
    int redraws = chart->RedrawCount();
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(25, 75));
    EXPECT_EQ(chart->RedrawCount(), redraws + 1);
    ASSERT_EQ(chart->SelectedRow(), 1);
    ASSERT_EQ(chart->SelectedColumn(), 1);
    // DrawBevel(0, 49, 50, 99): light inside the top and left, gray outline, dark bottom and right.
    EXPECT_EQ(At(1, 70), White);
    EXPECT_EQ(At(25, 50), White);
    EXPECT_EQ(At(25, 49), Gray);
    EXPECT_EQ(At(49, 70), Gray);
    EXPECT_EQ(At(50, 70), Black);
    EXPECT_EQ(At(25, 99), Black);
    EXPECT_EQ(At(0, 70), Black);  // the chart's own frame is drawn over it
    EXPECT_EQ(At(75, 10), Back);

    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(75, 25));  // the frame moves
    EXPECT_EQ(At(25, 50), Back);
    EXPECT_EQ(At(51, 20), White);
}

TEST_F(ScatterTest, CrosshairCostsACopyAndSixLinesAndLeavesThePictureIntact)
{
    chart->SetStyle(ctGrid);
    Fill({{4, 4}, {4, 4}});
    Show();
    const QImage before = chart->Bitmap().copy();
    const int redraws = chart->RedrawCount();

    QTest::mouseMove(chart, QPoint(30, 60));
    EXPECT_EQ(chart->MouseX(), 30);
    EXPECT_EQ(chart->MouseY(), 60);
    EXPECT_EQ(chart->RedrawCount(), redraws);
    EXPECT_EQ(chart->Bitmap(), before);
    EXPECT_EQ(Shown(30, 10), Black);
    EXPECT_EQ(Shown(29, 10), White);
    EXPECT_EQ(Shown(31, 10), White);
    EXPECT_EQ(Shown(80, 60), Black);
    EXPECT_EQ(Shown(80, 59), White);
    EXPECT_EQ(Shown(80, 61), White);
    EXPECT_EQ(Shown(32, 10), Rgb(255));

    QTest::mouseMove(chart, QPoint(70, 20));
    EXPECT_EQ(Shown(30, 10), Rgb(255)) << "the old crosshair is gone";
    EXPECT_EQ(Shown(70, 10), Black);
    EXPECT_EQ(chart->RedrawCount(), redraws);
    EXPECT_EQ(chart->Bitmap(), before);
}

TEST_F(ScatterTest, MouseInTheMarginsForgetsTheCrosshairWithoutPainting)
{
    chart->SetBounds(0, 0, 150, 150);
    chart->SetDrawAxes(true);
    Fill({{1, 1, 1}, {1, 1, 1}});
    Show();
    QTest::mouseMove(chart, QPoint(100, 50));
    ASSERT_EQ(Shown(100, 20), Black);
    QTest::mouseMove(chart, QPoint(100, 149));  // below the bottom axis
    EXPECT_EQ(chart->MouseX(), TScatterChart::None);
    EXPECT_EQ(chart->MouseY(), TScatterChart::None);
    EXPECT_EQ(Shown(100, 20), Black) << "the last crosshair stays until the next paint";
    chart->Redraw();
    EXPECT_EQ(Shown(100, 20), At(100, 20));
}

TEST_F(ScatterTest, ClearCountsDoesNotRedraw)
{
    chart->SetStyle(ctGrid);
    Fill({{3, 3}});
    const QImage before = chart->Bitmap().copy();
    const int redraws = chart->RedrawCount();
    chart->ClearCounts();
    EXPECT_EQ(chart->Rows(), 0);
    EXPECT_EQ(chart->Columns(), 0);
    EXPECT_EQ(chart->RedrawCount(), redraws);
    EXPECT_EQ(chart->Bitmap(), before);
    chart->Redraw();
    EXPECT_EQ(At(50, 50), Back);
}

TEST_F(ScatterTest, DrawEnabledOffHoldsThePictureAndOnDrawsOnce)
{
    chart->SetStyle(ctGrid);
    chart->SetDrawEnabled(false);
    const int redraws = chart->RedrawCount();
    for (int16_t i = 1; i <= 10; ++i)
        chart->IncrementCount(i, i);
    chart->SetStyle(ctBlob);
    EXPECT_EQ(chart->RedrawCount(), redraws);
    EXPECT_EQ(Shown(5, 95), Back) << "nothing shown while off";
    chart->SetStyle(ctGrid);
    chart->SetDrawEnabled(true);
    EXPECT_EQ(chart->RedrawCount(), redraws + 1);
    EXPECT_EQ(Shown(5, 95), Rgb(255));

    chart->SetStyle(ctGrid);  // unchanged: nothing
    chart->SetDrawAxes(false);
    chart->SetAxisColor(clBlack);
    EXPECT_EQ(chart->RedrawCount(), redraws + 1);
    chart->IncrementCount(1, 1);  // each change redraws while on
    EXPECT_EQ(chart->RedrawCount(), redraws + 2);
}

TEST_F(ScatterTest, CountsOutsideTheTableAreZeroAndCannotBeWritten)
{
    chart->SetCount(3, 5, 7);
    EXPECT_EQ(chart->Rows(), 3);
    EXPECT_EQ(chart->Columns(), 5);
    struct Case {
        int16_t row, column, count;
    };
    for (Case c : {Case{3, 5, 7}, {3, 6, 0}, {4, 1, 0}, {0, 5, 0}, {3, 0, 0}, {-1, -1, 0}, {TScatterChart::None, 5, 0}})
        EXPECT_EQ(chart->GetCount(c.row, c.column), c.count) << c.row << "," << c.column;
    chart->SetCount(0, 2, 9);
    chart->IncrementCount(-4, 2);
    EXPECT_EQ(chart->Rows(), 3);
    chart->SetCount(1, 1, 32767);
    chart->IncrementCount(1, 1);
    EXPECT_EQ(chart->GetCount(1, 1), 32767) << "a count stops at its largest value";
}

TEST_F(ScatterTest, BusyWhileRedrawShowsThePictureAndDestroyingStopsFrameAndPaint)
{
    chart->busyInPaint.clear();
    chart->SetCount(1, 1, 1);
    ASSERT_FALSE(chart->busyInPaint.empty());
    EXPECT_TRUE(chart->busyInPaint.back());
    EXPECT_FALSE(chart->Busy());

    const QImage shown = chart->Picture().copy();
    chart->busyInPaint.clear();
    chart->BeginDestroying();
    EXPECT_TRUE(chart->Destroying());
    chart->SetCount(1, 2, 1);
    EXPECT_TRUE(chart->busyInPaint.empty()) << "no paint while destroying";
    EXPECT_EQ(chart->Picture(), shown);
    EXPECT_EQ(At(0, 10), Back) << "no frame while destroying";
    EXPECT_FALSE(chart->Busy());
}

TEST(ScatterSizes, TinyAndEmptyControlsNeitherCrashNorDivideByZero)
{
    QWidget form;
    form.resize(200, 200);
    for (QSize size : {QSize(0, 0), QSize(1, 1), QSize(3, 50), QSize(50, 3)}) {
        TScatterChart chart(&form);
        chart.SetDrawAxes(true);
        chart.SetBounds(0, 0, size.width(), size.height());
        for (int16_t i = 1; i <= 49; ++i)
            chart.SetCount(i, i, i);
        chart.SetStyle(ctBlob);
        form.show();
        QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(size.width() - 1, 0));
        QTest::mouseMove(&chart, QPoint(0, 0));
        EXPECT_EQ(chart.Bitmap().size(), size);
    }
}

TEST(ScatterSizes, AlignmentResizesThePictureWhichTheNextPaintShows)
{
    TPanel panel;
    panel.resize(200, 100);
    auto *chart = new TScatterChart(&panel);
    chart->SetColor(clWhite);
    chart->SetStyle(ctGrid);
    SetWidgetAlign(chart, alClient);
    chart->SetCount(1, 1, 1);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    panel.resize(300, 160);
    QApplication::processEvents();
    const QImage &bitmap = chart->Bitmap();
    ASSERT_EQ(bitmap.size(), chart->size());
    ASSERT_GT(chart->Width(), 250);
    // One cell fills the chart inside its frame, at the new size.
    EXPECT_EQ(bitmap.pixel(chart->Width() - 3, chart->Height() - 3) | 0xFF000000u, qRgb(255, 0, 0));
    EXPECT_EQ(chart->Picture().pixel(chart->Width() - 3, chart->Height() - 3) | 0xFF000000u, qRgb(255, 0, 0));
}

// Also run at QT_SCALE_FACTOR=2 (tests/CMakeLists.txt runs DeviceRatio* twice).
TEST(DeviceRatioScatter, TheKeptPictureHasTheScreensResolutionAndIsCopiedOneToOne)
{
    QWidget form;
    form.resize(200, 200);
    auto *chart = new TScatterChart(&form);
    chart->SetColor(clWhite);
    chart->SetStyle(ctGrid);
    chart->SetBounds(0, 0, 100, 100);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    chart->SetCount(1, 1, 1);
    chart->SetCount(1, 2, 2);  // shades 128 and 255 in two halves
    const qreal ratio = chart->devicePixelRatioF();
    const int r = static_cast<int>(ratio);
    const QImage &bitmap = chart->Bitmap();
    EXPECT_EQ(bitmap.size(), QSize(100 * r, 100 * r));
    EXPECT_EQ(bitmap.pixel(49 * r + r - 1, 50 * r) | 0xFF000000u, qRgb(128, 0, 0));
    EXPECT_EQ(bitmap.pixel(50 * r, 50 * r) | 0xFF000000u, qRgb(255, 0, 0));
    QTest::mouseMove(chart, QPoint(20, 30));
    const QImage &shown = chart->Picture();
    ASSERT_EQ(shown.size(), bitmap.size());
    const int mx = chart->MouseX();  // QTest may round the position at a scale factor
    ASSERT_NEAR(mx, 20, 1);
    // The black line of the crosshair is one logical pixel; beside it the white ones, then the picture.
    for (int dx = 0; dx < r; ++dx) {
        EXPECT_EQ(shown.pixel(mx * r + dx, 80 * r) | 0xFF000000u, qRgb(0, 0, 0));
        EXPECT_EQ(shown.pixel((mx + 1) * r + dx, 80 * r) | 0xFF000000u, qRgb(255, 255, 255));
    }
    EXPECT_EQ(shown.pixel((mx + 2) * r, 80 * r), chart->Bitmap().pixel((mx + 2) * r, 80 * r));
    EXPECT_EQ(shown.pixel(60 * r, 80 * r), chart->Bitmap().pixel(60 * r, 80 * r));
}

}  // namespace
