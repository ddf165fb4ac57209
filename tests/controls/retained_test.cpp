/*
 * Drives a control that draws into a bitmap of its own and shows that bitmap shifted by one pixel,
 * and checks the two stages apart: Bitmap() holds what Redraw drew, Picture() what PaintNow then
 * put up. Where a test calls both, Redraw comes first, since the picture is made from the bitmap.
 * A counting override of Redraw lets the tests tell a needless redraw from none even when the
 * pixels would be equal.
 */
#include "controls/Retained.h"

#include "support/Ink.h"

#include <QImage>
#include <QPalette>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class CountingCanvas : public TRetainedCanvas {
public:
    using TRetainedCanvas::TRetainedCanvas;
    int redraws = 0;
    void Redraw() override
    {
        // Counted before the base class runs, so a call made while drawing is off counts too,
        // though it leaves the bitmap as it was.
        ++redraws;
        TRetainedCanvas::Redraw();
    }
};

class RetainedTest : public ::testing::Test {
protected:
    RetainedTest()
    {
        parent.resize(200, 200);
        // Owned by parent, which deletes it as its child, so the fixture never does.
        canvas = new CountingCanvas(&parent);
        canvas->SetColor(clGreen);
        canvas->SetBounds(10, 10, 20, 12);
    }
    // Forces the alpha byte to opaque, so that only red, green and blue decide a comparison.
    QRgb At(int x, int y) { return canvas->Picture().pixel(x, y) | 0xFF000000u; }

    QWidget parent;
    CountingCanvas *canvas;
};

TEST_F(RetainedTest, PictureIsShownOnePixelRightAndDown)
{
    // The top row and left column are the parent's surface, whatever the control's Color.
    parent.setPalette(QPalette(QColor(10, 20, 30)));
    const QRgb behind = qRgb(10, 20, 30);
    canvas->SetColor(clRed);
    canvas->Redraw();
    canvas->PaintNow();
    // A failing ASSERT_EQ leaves only this lambda, so the test itself goes on to its later checks.
    auto expectShown = [&](int w, int h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb expected = x >= 1 && y >= 1 ? Rgb(clRed) : behind;
                ASSERT_EQ(At(x, y), expected) << x << "," << y << " of " << w << " x " << h;
            }
    };
    expectShown(20, 12);
    // The bitmap's own last column and row are not cleared by Redraw.
    EXPECT_EQ(canvas->Bitmap().pixel(18, 10) | 0xFF000000u, Rgb(clRed));
    // Of 20 x 12, Redraw fills columns 0..18 and rows 0..10. Shifted by one, column 18 lands on
    // the control's last column, 19, so bitmap column 19 is never seen.
    EXPECT_NE(canvas->Bitmap().pixel(19, 5) | 0xFF000000u, Rgb(clRed));
    EXPECT_NE(canvas->Bitmap().pixel(5, 11) | 0xFF000000u, Rgb(clRed));
    // Also where the control has grown since.
    canvas->SetBounds(10, 10, 31, 16);
    // No Redraw call is needed here, as the change of bounds has already caused one.
    canvas->PaintNow();
    expectShown(31, 16);
}

TEST_F(RetainedTest, DrawEnabledRedrawsOnlyOnAChange)
{
    // Counts are compared with this start, since the fixture's own setters may have redrawn
    // already.
    const int before = canvas->redraws;
    canvas->SetDrawEnabled(true);
    EXPECT_EQ(canvas->redraws, before);
    canvas->SetDrawEnabled(false);
    EXPECT_EQ(canvas->redraws, before + 1);
    canvas->SetDrawEnabled(false);
    EXPECT_EQ(canvas->redraws, before + 1);
    canvas->SetDrawEnabled(true);
    EXPECT_EQ(canvas->redraws, before + 2);
}

TEST_F(RetainedTest, WhileOffNothingIsDrawnOrShownAndTurningOnRebuilds)
{
    canvas->Redraw();
    canvas->PaintNow();
    // Deep copies, which later drawing on the canvas can't alter.
    const QImage bitmap = canvas->Bitmap().copy();
    const QImage shown = canvas->Picture().copy();

    canvas->SetDrawEnabled(false);
    canvas->SetColor(clBlue);
    canvas->Redraw();
    canvas->PaintNow();
    EXPECT_EQ(canvas->Bitmap(), bitmap);
    EXPECT_EQ(canvas->Picture(), shown);

    canvas->SetDrawEnabled(true);
    canvas->PaintNow();
    EXPECT_EQ(canvas->Bitmap().pixel(3, 3) | 0xFF000000u, Rgb(clBlue));
    EXPECT_EQ(At(4, 4), Rgb(clBlue));
}

TEST_F(RetainedTest, BoundsResizeTheBitmapAndRedrawOnlyWhenTheyChange)
{
    const int before = canvas->redraws;
    canvas->SetBounds(10, 10, 20, 12);
    EXPECT_EQ(canvas->redraws, before);
    canvas->SetBounds(10, 10, 33, 17);
    EXPECT_EQ(canvas->Bitmap().size(), QSize(33, 17));
    EXPECT_EQ(canvas->redraws, before + 1);
    // A layout sizes the control directly; the bitmap follows.
    parent.show();
    // Goes past SetBounds. The parent is shown first because Qt holds back a hidden widget's
    // resize event until it is shown.
    canvas->setGeometry(0, 0, 40, 25);
    EXPECT_EQ(canvas->Bitmap().size(), QSize(40, 25));
    EXPECT_EQ(canvas->redraws, before + 2);
}

TEST(Retained, WithoutAParentBoundsResizeTheBitmapButDrawNothing)
{
    CountingCanvas canvas;
    canvas.SetBounds(0, 0, 30, 20);
    EXPECT_EQ(canvas.Bitmap().size(), QSize(30, 20));
    EXPECT_EQ(canvas.redraws, 0);
}

TEST(Retained, ZeroSizeIsHarmless)
{
    QWidget parent;
    CountingCanvas canvas(&parent);
    // Gives the canvas a real bitmap first, so that going to zero is a change that must drop it.
    canvas.SetBounds(0, 0, 10, 10);
    canvas.SetBounds(0, 0, 0, 0);
    canvas.Redraw();
    canvas.PaintNow();
    EXPECT_TRUE(canvas.Bitmap().isNull());
}

}  // namespace
