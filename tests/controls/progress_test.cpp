#include "controls/Progress.h"

#include "platform/Panel.h"
#include "support/Ink.h"
#include "support/PaintCount.h"

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QPaintEvent>
#include <QPalette>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr TColor Back = clSilver;
constexpr TColor BackText = RGBColor(63, 63, 63);   // inverse of silver
constexpr TColor FillText = RGBColor(255, 255, 0);  // inverse of the blue bar
constexpr TColor Behind = RGBColor(0, 128, 0);      // the parent's surface

class CountingBar : public TProgressBar {
public:
    using TProgressBar::TProgressBar;
    int redraws = 0;

protected:
    void Redraw() override
    {
        ++redraws;
        TProgressBar::Redraw();
    }
};

class ProgressBarTest : public ::testing::Test {
protected:
    ProgressBarTest()
    {
        QPalette palette = form.palette();
        palette.setColor(QPalette::Window, ToQColor(Behind));
        form.setPalette(palette);
        form.resize(300, 300);
        bar = new CountingBar(&form);
        bar->SetColor(Back);
        bar->SetFont(TFont("MS Sans Serif", -13, clBlack));
        bar->SetBounds(10, 10, 100, 30);
    }

    // Control coordinates: the picture the widget shows.
    QRgb At(int x, int y) { return bar->Picture().pixel(x, y) | 0xFF000000u; }
    // Text is smoothed: its pixels count within a tolerance small enough that the black
    // border never passes for the dark grey text.
    static bool IsText(QRgb pixel, TColor colour) { return IsInk(pixel | 0xFF000000u, Rgb(colour), 32); }
    int Count(TColor colour)
    {
        const QImage &picture = bar->Picture();
        int n = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                n += IsText(picture.pixel(x, y), colour);
        return n;
    }
    int TextHeight()
    {
        TCanvas canvas;
        canvas.SetFont(bar->Font());
        return canvas.TextHeight("100%");
    }

    QWidget form;
    CountingBar *bar;
};

TEST(ProgressBarCreation, StartsWithTheDocumentedValues)
{
    TProgressBar bar;
    EXPECT_EQ(bar.MinValue(), 0);
    EXPECT_EQ(bar.MaxValue(), 100);
    EXPECT_EQ(bar.Value(), 0);
    EXPECT_EQ(bar.Percent(), 0);
    EXPECT_EQ(bar.Style(), pbSolid);
    EXPECT_EQ(bar.Orientation(), poHorizontal);
    EXPECT_EQ(bar.BorderColor(), clBlack);
    EXPECT_EQ(bar.BarSize(), 10);
    EXPECT_EQ(bar.Width(), 100);
    EXPECT_EQ(bar.Height(), 30);
    EXPECT_EQ(bar.Image().size(), QSize(100, 30));
}

TEST_F(ProgressBarTest, ValueRoundsHalvesToEvenAndRedrawsOnlyOnANewPercentage)
{
    struct Step {
        int value;
        int expectedValue;
        int expectedPercent;
        bool redraws;
    };
    const struct {
        const char *what;
        int16_t min, max;
        std::vector<Step> steps;
    } cases[] = {
        {"eighths", 0, 8, {{1, 1, 12, true}, {3, 3, 38, true}, {5, 5, 62, true}, {7, 7, 88, true}, {8, 8, 100, true}}},
        {"same percentage twice", 1, 200, {{2, 2, 1, true}, {3, 3, 1, false}, {200, 200, 100, true}}},
        {"unchanged value", 0, 8, {{4, 4, 50, true}, {4, 4, 50, false}}},
        {"outside the range", 0, 8, {{2, 2, 25, true}, {9, 2, 25, false}, {-1, 2, 25, false}}},
        {"negative range", -10, 10, {{-10, -10, 0, false}, {-5, -5, 25, true}, {0, 0, 50, true}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        bar->SetPercent(0);
        bar->SetMinValue(c.min);
        bar->SetMaxValue(c.max);
        bar->SetPercent(0);
        bar->SetValue(c.min);
        for (const Step &s : c.steps) {
            SCOPED_TRACE(s.value);
            const int before = bar->redraws;
            bar->SetValue(static_cast<int16_t>(s.value));
            EXPECT_EQ(bar->Value(), s.expectedValue);
            EXPECT_EQ(bar->Percent(), s.expectedPercent);
            EXPECT_EQ(bar->redraws - before, s.redraws ? 1 : 0);
        }
    }
}

// Whatever order the values come in, the percentage shown is the value's own.
TEST_F(ProgressBarTest, EveryValueShowsItsOwnPercentage)
{
    const std::pair<int16_t, int16_t> ranges[] = {{1, 9248}, {1, 300}, {0, 7}, {-32768, 32767}, {5, 6}, {-10, 10}, {3, 203}};
    for (const auto &[min, max] : ranges) {
        SCOPED_TRACE(std::to_string(min) + ".." + std::to_string(max));
        bar->SetMinValue(min);
        bar->SetMaxValue(max);
        std::vector<int> values;
        const int step = std::max(1, (max - min) / 3000);
        for (int v = min; v <= max; v += step)
            values.push_back(v);
        for (int v = max; v >= min; v -= 3 * step)
            values.push_back(v);
        for (int i = 0; i < 200; ++i)
            values.push_back(min + static_cast<int>((static_cast<long long>(i) * 7919) % (max - min + 1)));
        for (const int v : values) {
            bar->SetValue(static_cast<int16_t>(v));
            ASSERT_EQ(bar->Value(), v);
            ASSERT_EQ(bar->Percent(), TProgressBar::PercentOf(v, min, max)) << v;
        }
    }
}

TEST_F(ProgressBarTest, ACalculationOfManyStepsRedrawsAtMost101Times)
{
    bar->SetMinValue(1);
    bar->SetMaxValue(9248);
    const int before = bar->redraws;
    for (int d = 1; d <= 9248; ++d)
        bar->SetValue(static_cast<int16_t>(d));
    EXPECT_EQ(bar->Percent(), 100);
    EXPECT_LE(bar->redraws - before, 101);
    EXPECT_GE(bar->redraws - before, 100);
}

TEST_F(ProgressBarTest, LoweringMaxValuePullsValueDownButKeepsThePercentage)
{
    bar->SetMinValue(0);
    bar->SetMaxValue(8);
    bar->SetValue(6);
    ASSERT_EQ(bar->Percent(), 75);
    const int before = bar->redraws;
    bar->SetMaxValue(4);
    EXPECT_EQ(bar->Value(), 4);
    EXPECT_EQ(bar->Percent(), 75);
    EXPECT_EQ(bar->redraws - before, 1);
    bar->SetValue(2);
    EXPECT_EQ(bar->Percent(), 50);

    // Moving the minimum touches neither.
    bar->SetMinValue(3);
    EXPECT_EQ(bar->Value(), 2);
    EXPECT_EQ(bar->Percent(), 50);
}

TEST_F(ProgressBarTest, PercentSetsTheValueWithTheSameRounding)
{
    bar->SetMinValue(0);
    bar->SetMaxValue(8);
    const struct {
        int percent, expectedPercent, expectedValue;
    } cases[] = {{50, 50, 4}, {25, 25, 2}, {12, 12, 1}, {31, 31, 2}, {100, 100, 8}, {250, 100, 8}, {0, 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.percent);
        bar->SetPercent(c.percent);
        EXPECT_EQ(bar->Percent(), c.expectedPercent);
        EXPECT_EQ(bar->Value(), c.expectedValue);
    }
}

TEST(ProgressBarPercentOf, DegenerateRangesNeedNoDivision)
{
    EXPECT_EQ(TProgressBar::PercentOf(1, 1, 1), 100);
    EXPECT_EQ(TProgressBar::PercentOf(1, 1, 0), 0);
    EXPECT_EQ(TProgressBar::PercentOf(-32768, -32768, 32767), 0);
    EXPECT_EQ(TProgressBar::PercentOf(32767, -32768, 32767), 100);
}

TEST_F(ProgressBarTest, FillFrameAndSegmentsStandWhereTheGeometrySays)
{
    enum Expect { Bar, Background, Frame };
    struct Probe {
        int x, y;  // in the control: the image stands at (1, 1)
        Expect expect;
    };
    const struct {
        const char *what;
        TProgressBarOrientation orientation;
        TProgressBarStyle style;
        int width, height;
        std::vector<Probe> probes;
    } cases[] = {
        // F = 40 of 100: image columns 0..39 are control columns 1..40.
        {"horizontal solid", poHorizontal, pbSolid, 100, 30,
         {{1, 1, Frame}, {99, 29, Frame}, {2, 3, Bar}, {40, 3, Bar}, {41, 3, Background}, {98, 3, Background}}},
        {"vertical solid", poVertical, pbSolid, 30, 100,
         {{1, 1, Frame}, {29, 99, Frame}, {3, 2, Bar}, {3, 40, Bar}, {3, 41, Background}, {3, 98, Background}}},
        // Segments from the edge back: image 30..39, 17..26, 4..13, then a cut-off one at 0.
        {"horizontal bars", poHorizontal, pbBars, 100, 30,
         {{36, 16, Bar}, {29, 16, Background}, {23, 16, Bar}, {16, 16, Background}, {10, 16, Bar},
          {36, 2, Background}, {42, 16, Background}}},
        {"vertical bars", poVertical, pbBars, 30, 100,
         {{16, 36, Bar}, {16, 29, Background}, {16, 23, Bar}, {16, 16, Background}, {16, 10, Bar},
          {2, 36, Background}, {16, 42, Background}}},
        {"dial", poHorizontal, pbDial, 100, 30, {{1, 1, Frame}, {2, 3, Background}, {40, 16, Background}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        bar->SetBounds(10, 10, c.width, c.height);
        bar->SetOrientation(c.orientation);
        bar->SetStyle(c.style);
        bar->SetPercent(40);
        // Not painted by the bar: the parent's surface.
        EXPECT_EQ(At(0, 0), Rgb(Behind));
        EXPECT_EQ(At(c.width / 2, 0), Rgb(Behind));
        EXPECT_EQ(At(0, c.height / 2), Rgb(Behind));
        for (const Probe &p : c.probes) {
            SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
            const TColor expected = p.expect == Bar ? TProgressBar::BarColour : p.expect == Frame ? clBlack : Back;
            EXPECT_EQ(At(p.x, p.y), Rgb(expected));
        }
        bar->SetPercent(0);
    }
}

TEST_F(ProgressBarTest, TextStandsInTheFillInTheRemainderOrNowhere)
{
    enum Where { Fill, Rest, None };
    const int th = TextHeight();
    const struct {
        const char *what;
        TProgressBarOrientation orientation;
        TProgressBarStyle style;
        int percent, width, height;
        Where where;
    } cases[] = {
        {"0 %: no fill, the text in the remainder", poHorizontal, pbSolid, 0, 100, 30, Rest},
        {"0 % with bars", poHorizontal, pbBars, 0, 100, 30, Rest},
        {"100 %: in the fill", poHorizontal, pbSolid, 100, 100, 30, Fill},
        {"100 % with bars: no remainder, no text", poHorizontal, pbBars, 100, 100, 30, None},
        {"vertical 100 %: in the fill", poVertical, pbSolid, 100, 60, 100, Fill},
        {"vertical 10 %: in the remainder", poVertical, pbSolid, 10, 60, 100, Rest},
        {"text as high as the bar", poHorizontal, pbSolid, 0, 100, th, None},
        {"text wider than a vertical bar", poVertical, pbSolid, 0, 8, 100, None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        bar->SetBounds(10, 10, c.width, c.height);
        bar->SetOrientation(c.orientation);
        bar->SetStyle(c.style);
        bar->SetPercent(c.percent);
        EXPECT_EQ(Count(FillText) > 0, c.where == Fill);
        EXPECT_EQ(Count(BackText) > 0, c.where == Rest);
        bar->SetPercent(50);
    }
}

TEST_F(ProgressBarTest, TextIsCentredInTheFillOrTheRemainder)
{
    bar->SetBounds(10, 10, 200, 30);
    const struct {
        int percent;
        TColor colour;
        double centre;  // in the control: the image stands at (1, 1)
    } cases[] = {
        {50, FillText, 1 + 50.0},  // fill 100: the text fits in it
        {0, BackText, 1 + 100.0},  // no fill: the whole bar is the remainder
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.percent);
        bar->SetPercent(c.percent);
        int left = 1000, right = -1, top = 1000, bottom = -1;
        const QImage &picture = bar->Picture();
        // Every pixel more than about half covered, inside the frame (the black frame is
        // as near the dark grey text as that).
        for (int y = 2; y < picture.height() - 2; ++y)
            for (int x = 2; x < picture.width() - 2; ++x)
                if (IsInk(picture.pixel(x, y) | 0xFF000000u, Rgb(c.colour), 100)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, 0);
        EXPECT_NEAR((left + right) / 2.0, c.centre, 3);
        EXPECT_NEAR((top + bottom) / 2.0, 1 + 14.0, 4);
    }
}

TEST_F(ProgressBarTest, RedrawReachesTheScreenWithoutTheEventLoop)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::processEvents();
    auto onScreen = [this](int x, int y) {
        const QImage shot = form.screen()->grabWindow(form.winId()).toImage();
        return shot.pixel(bar->Left() + x, bar->Top() + y) | 0xFF000000u;
    };
    ASSERT_EQ(onScreen(30, 3), Rgb(Back));

    // As a calculation does: the thread never returns to the event loop.
    bar->SetMinValue(1);
    bar->SetMaxValue(100);
    for (int16_t v = 1; v <= 50; ++v)
        bar->SetValue(v);
    EXPECT_EQ(onScreen(30, 3), Rgb(TProgressBar::BarColour));
    EXPECT_EQ(onScreen(80, 3), Rgb(Back));
    for (int16_t v = 51; v <= 100; ++v)
        bar->SetValue(v);
    EXPECT_EQ(onScreen(80, 3), Rgb(TProgressBar::BarColour));
}

TEST_F(ProgressBarTest, AlignedBarFollowsItsParentsSize)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto *panel = new TPanel(&form);
    panel->SetBevelOuter(bvNone);
    panel->SetBounds(0, 0, 120, 200);
    auto *aligned = new TProgressBar(panel);
    aligned->SetColor(Back);
    aligned->SetAlign(alClient);
    panel->show();
    AlignChildren(panel);
    QApplication::processEvents();
    EXPECT_EQ(aligned->align(), alClient);
    EXPECT_EQ(aligned->Image().size(), aligned->size());
    const QSize before = aligned->size();
    panel->SetBounds(0, 0, 160, 240);
    QApplication::processEvents();
    EXPECT_EQ(aligned->size(), before + QSize(40, 40));
    EXPECT_EQ(aligned->Image().size(), aligned->size());
    // The frame's right edge moved with it.
    EXPECT_EQ(aligned->Image().pixel(aligned->Width() - 2, 5) | 0xFF000000u, Rgb(clBlack));
}

TEST_F(ProgressBarTest, ColourAndFontChangesRedrawAtOnce)
{
    bar->SetPercent(0);
    ASSERT_GT(Count(BackText), 0);
    bar->SetColor(clWhite);
    EXPECT_EQ(At(60, 3), Rgb(clWhite));
    // A font taller than the bar: the image's canvas measures with it, so no text.
    const int before = bar->redraws;
    bar->SetFont(TFont("MS Sans Serif", -40, clBlack));
    EXPECT_EQ(bar->redraws - before, 1);
    int inside = 0;
    for (int y = 2; y < 29; ++y)
        for (int x = 2; x < 99; ++x)
            inside += At(x, y) != Rgb(clWhite);
    EXPECT_EQ(inside, 0);
}

TEST_F(ProgressBarTest, AStepRepaintsOnlyWhatChangedOfTheBarAndNothingAround)
{
    bar->SetBounds(10, 10, 280, 30);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    bar->SetMinValue(1);
    bar->SetMaxValue(100);
    bar->SetValue(1);
    QApplication::processEvents();
    TPaintCount around(&form);
    TPaintCount painted(bar);
    painted.KeepRegions = true;
    for (int16_t v = 2; v <= 100; ++v)
        bar->SetValue(v);
    EXPECT_EQ(around.Paints, 0);
    // Every step painted at once, each a part of the bar: the end of the fill and the text
    // (both at once where the text passes from the rest into the fill).
    ASSERT_EQ(painted.Regions.size(), 99u);
    const int whole = bar->Width() * bar->Height();
    int total = 0;
    for (const QRegion &r : painted.Regions) {
        EXPECT_TRUE(bar->rect().contains(r.boundingRect()));
        int area = 0;
        for (const QRect &part : r)
            area += part.width() * part.height();
        EXPECT_LT(area, whole);
        total += area;
    }
    EXPECT_LT(total, 99 * whole / 4);
}

TEST_F(ProgressBarTest, SettersIgnoreUnchangedValues)
{
    bar->SetStyle(pbBars);
    bar->SetOrientation(poVertical);
    bar->SetBorderColor(clRed);
    bar->SetBarSize(5);
    bar->SetMinValue(3);
    bar->SetMaxValue(90);
    const int before = bar->redraws;
    bar->SetStyle(pbBars);
    bar->SetOrientation(poVertical);
    bar->SetBorderColor(clRed);
    bar->SetBarSize(5);
    bar->SetMinValue(3);
    bar->SetMaxValue(90);
    bar->SetPercent(bar->Percent());
    EXPECT_EQ(bar->redraws, before);
    EXPECT_EQ(At(1, 1), Rgb(clRed));
}

} // namespace

// Runs a second time at a device pixel ratio of 2.
TEST(DeviceRatioProgressBar, ImageIsSharpAndStandsOneLogicalPixelIn)
{
    QWidget parent;
    TProgressBar bar(&parent);
    bar.SetColor(clSilver);
    bar.SetBounds(0, 0, 100, 30);
    bar.SetPercent(50);
    const int k = qRound(bar.devicePixelRatioF());
    EXPECT_EQ(bar.Image().size(), QSize(100 * k, 30 * k));
    const QImage &picture = bar.Picture();
    // The frame one logical pixel in, one logical pixel wide; the fill to logical column 50.
    EXPECT_EQ(picture.pixel(k, 15 * k) | 0xFF000000u, Rgb(clBlack));
    EXPECT_EQ(picture.pixel(2 * k - 1, 15 * k) | 0xFF000000u, Rgb(clBlack));
    EXPECT_EQ(picture.pixel(2 * k, 3 * k) | 0xFF000000u, Rgb(TProgressBar::BarColour));
    EXPECT_EQ(picture.pixel(51 * k - 1, 3 * k) | 0xFF000000u, Rgb(TProgressBar::BarColour));
    EXPECT_EQ(picture.pixel(51 * k, 3 * k) | 0xFF000000u, Rgb(clSilver));
}

namespace {

class SegmentBar : public TProgressBar {
public:
    using TProgressBar::TProgressBar;
    using TProgressBar::SetSegmentCache;
};

class PartialBar : public TProgressBar {
public:
    using TProgressBar::TProgressBar;
    using TProgressBar::SetPartialRedraw;
};

// Empty when the two are the same picture, else where they first differ.
std::string Difference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return "first at " + std::to_string(x) + "," + std::to_string(y);
    return {};
}

// A bar that mends its picture, on the screen where its steps go straight there, and one that
// draws and shows everything anew, off it.
struct MendingAndWholeBars {
    QWidget form, shownForm;
    PartialBar partial{&shownForm};
    PartialBar whole{&form};
    MendingAndWholeBars()
    {
        form.resize(400, 400);
        shownForm.resize(400, 400);
        shownForm.show();
        whole.SetPartialRedraw(false);
    }
};

// What the screen shows of a widget: its window's surface under it.
QImage OnScreen(QWidget *w)
{
    const QBackingStore *store = w->window()->backingStore();
    const QPaintDevice *device = store ? const_cast<QBackingStore *>(store)->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return {};
    const auto *surface = static_cast<const QImage *>(device);
    const qreal r = surface->devicePixelRatio();
    return surface->copy(QRect(w->mapTo(w->window(), QPoint()) * r, w->size() * r)).convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// The segments laid from a strip drawn once give the picture of every segment drawn anew,
// at every fill and after every change the strip depends on or must survive. Both bars go
// through the same steps, so even the image's unshown last column and row agree. Runs a
// second time at a device pixel ratio of 2.
TEST(DeviceRatioProgressBar, CachedSegmentsDrawTheSamePictureAsEverySegmentDrawnAnew)
{
    QWidget form;
    form.resize(400, 400);
    SegmentBar cached(&form);
    SegmentBar fresh(&form);
    fresh.SetSegmentCache(false);
    using Change = void (*)(TProgressBar &);
    const struct {
        const char *what;
        Change change;
    } changes[] = {
        {"horizontal segments", [](TProgressBar &b) { b.SetStyle(pbBars); }},
        {"the Frequency window's bar",
         [](TProgressBar &b) {
             b.SetBounds(0, 0, 95, 324);
             b.SetOrientation(poVertical);
         }},
        {"one pixel segments", [](TProgressBar &b) { b.SetBarSize(1); }},
        {"two pixel segments", [](TProgressBar &b) { b.SetBarSize(2); }},
        {"segments longer than the bar is thick", [](TProgressBar &b) { b.SetBarSize(40); }},
        {"another colour", [](TProgressBar &b) { b.SetColor(clWhite); }},
        {"a bigger font", [](TProgressBar &b) { b.SetFont(TFont("MS Sans Serif", -20, clBlack)); }},
        {"no segments", [](TProgressBar &b) { b.SetBarSize(0); }},
        {"horizontal again, resized",
         [](TProgressBar &b) {
             b.SetBarSize(7);
             b.SetOrientation(poHorizontal);
             b.SetBounds(5, 5, 257, 41);
         }},
        {"segments two pixels thick", [](TProgressBar &b) { b.SetBounds(0, 0, 60, 6); }},
        {"segments one pixel thick", [](TProgressBar &b) { b.SetBounds(0, 0, 60, 5); }},
        {"thinner than the segments' margins", [](TProgressBar &b) { b.SetBounds(0, 0, 60, 3); }},
        {"solid, then segments again with a red border",
         [](TProgressBar &b) {
             b.SetBounds(0, 0, 133, 25);
             b.SetStyle(pbSolid);
             b.SetPercent(30);
             b.SetStyle(pbBars);
             b.SetBorderColor(clRed);
         }},
        {"vertical, one pixel wide", [](TProgressBar &b) {
             b.SetOrientation(poVertical);
             b.SetBounds(0, 0, 1, 80);
         }},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.what);
        c.change(cached);
        c.change(fresh);
        ASSERT_EQ(Difference(cached.Image(), fresh.Image()), "");
        // Up through every phase of the segments, then back down.
        for (int p : {0, 1, 2, 3, 5, 8, 13, 21, 34, 55, 77, 89, 99, 100, 64, 17, 4}) {
            SCOPED_TRACE(p);
            for (int q = p; q < p + 4; ++q) {
                cached.SetPercent(q);
                fresh.SetPercent(q);
                ASSERT_EQ(Difference(cached.Image(), fresh.Image()), "") << q;
            }
        }
    }
}

// A redraw for a new percentage alone draws and shows only what it changes: at every step
// the image and the picture shown are those of a bar that draws and shows everything anew,
// through the looks of every window's bar and the changes that must make it draw whole
// again. Runs a second time at a device pixel ratio of 2.
TEST(DeviceRatioProgressBar, PartialRedrawsGiveThePictureOfWholeOnes)
{
    MendingAndWholeBars bars;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bars.shownForm));
    PartialBar &partial = bars.partial;
    PartialBar &whole = bars.whole;
    for (TProgressBar *b : {static_cast<TProgressBar *>(&partial), static_cast<TProgressBar *>(&whole)})
        b->SetFont(TFont("MS Sans Serif", -13, clBlack));
    using Change = void (*)(TProgressBar &);
    const struct {
        const char *what;
        Change change;
    } changes[] = {
        {"the First Appearance window's bar", [](TProgressBar &b) { b.SetBounds(0, 0, 103, 346); }},
        {"the Last Drawn window's bar",
         [](TProgressBar &b) {
             b.SetOrientation(poVertical);
             b.SetBounds(0, 0, 95, 346);
         }},
        {"a long bar, the text moving from the remainder into the fill",
         [](TProgressBar &b) {
             b.SetOrientation(poHorizontal);
             b.SetBounds(3, 4, 300, 25);
         }},
        {"another colour and border", [](TProgressBar &b) {
             b.SetColor(clWhite);
             b.SetBorderColor(clRed);
         }},
        {"a bigger font", [](TProgressBar &b) { b.SetFont(TFont("MS Sans Serif", -20, clBlack)); }},
        {"a font thicker than the bar", [](TProgressBar &b) { b.SetFont(TFont("MS Sans Serif", -30, clBlack)); }},
        {"segments", [](TProgressBar &b) {
             b.SetFont(TFont("MS Sans Serif", -13, clBlack));
             b.SetStyle(pbBars);
         }},
        {"the Frequency window's bar",
         [](TProgressBar &b) {
             b.SetBounds(0, 0, 95, 324);
             b.SetOrientation(poVertical);
         }},
        {"a dial", [](TProgressBar &b) { b.SetStyle(pbDial); }},
        {"solid in a short bar", [](TProgressBar &b) {
             b.SetStyle(pbSolid);
             b.SetOrientation(poHorizontal);
             b.SetBounds(0, 0, 40, 12);
         }},
    };
    // Empty when both the image and the picture agree, and after a step the screen too.
    auto differ = [&](bool stepped = true) -> std::string {
        if (stepped) {
            if (std::string d = Difference(OnScreen(&partial), whole.Picture()); !d.empty())
                return "screen: " + d;
        }
        if (std::string d = Difference(partial.Image(), whole.Image()); !d.empty())
            return "image: " + d;
        if (std::string d = Difference(partial.Picture(), whole.Picture()); !d.empty())
            return "picture: " + d;
        return {};
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.what);
        c.change(partial);
        c.change(whole);
        ASSERT_EQ(differ(false), "");
        // Up a percent at a time, then jumps both ways.
        for (int p = 0; p <= 100; ++p) {
            SCOPED_TRACE(p);
            partial.SetPercent(p);
            whole.SetPercent(p);
            ASSERT_EQ(differ(), "");
        }
        for (int p : {64, 17, 4, 0, 99, 50}) {
            SCOPED_TRACE(p);
            partial.SetPercent(p);
            whole.SetPercent(p);
            ASSERT_EQ(differ(), "");
        }
    }
    // A calculation's range, moved by value.
    for (TProgressBar *b : {static_cast<TProgressBar *>(&partial), static_cast<TProgressBar *>(&whole)}) {
        b->SetStyle(pbSolid);
        b->SetBounds(0, 0, 103, 346);
        b->SetMinValue(1);
        b->SetMaxValue(9248);
    }
    for (int16_t v = 1; v <= 9248; v += 37) {
        partial.SetValue(v);
        whole.SetValue(v);
        ASSERT_EQ(differ(), "") << v;
    }
}

// A step writes the screen or the picture alone, and the rest catches up when read or drawn
// on: run without reading between steps, through steps the painter draws (the text's reach
// touching the image's last row, a full bar's last segment) and a whole redraw, both bars
// still agree wherever they are read. Runs a second time at a device pixel ratio of 2.
TEST(DeviceRatioProgressBar, StepsUnreadUntilTheEndGiveThePictureOfWholeOnes)
{
    MendingAndWholeBars bars;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bars.shownForm));
    PartialBar &partial = bars.partial;
    PartialBar &whole = bars.whole;
    using Change = void (*)(TProgressBar &);
    const struct {
        const char *what;
        Change change;
    } looks[] = {
        {"horizontal, solid", [](TProgressBar &b) { b.SetBounds(0, 0, 150, 30); }},
        {"vertical segments", [](TProgressBar &b) {
             b.SetStyle(pbBars);
             b.SetOrientation(poVertical);
             b.SetBounds(0, 0, 95, 324);
         }},
        {"a thin bar, the text touching the frame", [](TProgressBar &b) {
             b.SetStyle(pbSolid);
             b.SetOrientation(poHorizontal);
             b.SetBounds(0, 0, 200, 18);
         }},
    };
    for (const auto &look : looks) {
        SCOPED_TRACE(look.what);
        for (TProgressBar *b : {static_cast<TProgressBar *>(&partial), static_cast<TProgressBar *>(&whole)}) {
            b->SetFont(TFont("MS Sans Serif", -13, clBlack));
            look.change(*b);
            b->SetPercent(0);
        }
        // Unread from one checkpoint to the next; a new colour, drawn whole, between two.
        for (int checkpoint : {37, 100, 3}) {
            SCOPED_TRACE(checkpoint);
            for (TProgressBar *b : {static_cast<TProgressBar *>(&partial), static_cast<TProgressBar *>(&whole)}) {
                const int from = b->Percent();
                const int step = checkpoint > from ? 1 : -1;
                for (int p = from; p != checkpoint; p += step)
                    b->SetPercent(p + step);
            }
            if (checkpoint == 37) {
                partial.SetColor(clWhite);
                whole.SetColor(clWhite);
                for (int p : {38, 39})
                    for (TProgressBar *b : {static_cast<TProgressBar *>(&partial), static_cast<TProgressBar *>(&whole)})
                        b->SetPercent(p);
            }
            ASSERT_EQ(Difference(OnScreen(&partial), whole.Picture()), "");
            ASSERT_EQ(Difference(partial.Picture(), whole.Picture()), "");
            ASSERT_EQ(Difference(partial.Image(), whole.Image()), "");
        }
        partial.SetColor(clSilver);
        whole.SetColor(clSilver);
    }
}
