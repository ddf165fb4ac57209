#include "platform/Canvas.h"
#include "platform/GraphicControl.h"
#include "base/RealInteger.h"
#include "support/Ink.h"

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A white image with a canvas on it; pixels are read back as TColor.
class CanvasTest : public ::testing::Test {
protected:
    CanvasTest() : image(24, 24, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        canvas.SetImage(&image);
    }
    TColor At(int x, int y) { return canvas.Pixels(x, y); }
    // Painted pixels (not white) as a string of rows, '#' painted, '.' white.
    std::string Rows(int x0, int y0, int x1, int y1)
    {
        std::string s;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x)
                s += At(x, y) == clWhite ? '.' : '#';
            s += '\n';
        }
        return s;
    }

    QImage image;
    TCanvas canvas;
};

TEST_F(CanvasTest, RectangleCoversLeftToRightMinusOne)
{
    canvas.Pen().SetColor(clBlack);
    canvas.Brush().SetColor(clRed);
    canvas.Rectangle(2, 2, 6, 5);
    EXPECT_EQ(Rows(1, 1, 8, 7), ".......\n"
                                ".####..\n"
                                ".####..\n"
                                ".####..\n"
                                ".......\n"
                                ".......\n");
    EXPECT_EQ(At(3, 3), clRed);
    EXPECT_EQ(At(4, 3), clRed);
    EXPECT_EQ(At(5, 3), clBlack);
}

TEST_F(CanvasTest, ClearBrushLeavesTheInsideAndColourMakesItSolidAgain)
{
    canvas.Brush().SetStyle(bsClear);
    canvas.Rectangle(0, 0, 6, 6);
    EXPECT_EQ(At(2, 2), clWhite);
    EXPECT_EQ(At(5, 5), clBlack);
    canvas.Brush().SetColor(clLime);
    EXPECT_EQ(canvas.Brush().Style(), bsSolid);
    canvas.FillRect(Rect(10, 10, 12, 11));
    EXPECT_EQ(At(10, 10), clLime);
    EXPECT_EQ(At(11, 10), clLime);
    EXPECT_EQ(At(12, 10), clWhite);
    EXPECT_EQ(At(10, 11), clWhite);
}

TEST_F(CanvasTest, WidePenOutlineIsABandOfItsWidth)
{
    canvas.Pen().SetWidth(3);
    canvas.Brush().SetColor(clWhite);
    canvas.Rectangle(5, 5, 15, 15);
    // Centred on the one-pixel frame: from 4 to 6 on the left, 13 to 15 on the right.
    EXPECT_EQ(Rows(3, 9, 17, 10), ".###......###.\n");
    EXPECT_EQ(Rows(9, 3, 10, 17), ".\n#\n#\n#\n.\n.\n.\n.\n.\n.\n#\n#\n#\n.\n");
}

TEST_F(CanvasTest, LineLeavesItsEndPointUnpainted)
{
    canvas.MoveTo(1, 1);
    canvas.LineTo(5, 1);
    canvas.MoveTo(1, 3);
    canvas.LineTo(4, 6);
    EXPECT_EQ(Rows(0, 0, 7, 7), ".......\n"
                                ".####..\n"
                                ".......\n"
                                ".#.....\n"
                                "..#....\n"
                                "...#...\n"
                                ".......\n");
    EXPECT_EQ(canvas.PenPos().X, 4);
    EXPECT_EQ(canvas.PenPos().Y, 6);
}

TEST_F(CanvasTest, StraightLinesLeftAndUpAlsoLeaveTheirEndPoint)
{
    canvas.MoveTo(5, 1);
    canvas.LineTo(1, 1);
    canvas.MoveTo(1, 5);
    canvas.LineTo(1, 3);
    canvas.MoveTo(4, 4);
    canvas.LineTo(4, 4);  // no length, no pixel
    EXPECT_EQ(Rows(0, 0, 7, 7), ".......\n"
                                "..####.\n"
                                ".......\n"
                                ".......\n"
                                ".#.....\n"
                                ".#.....\n"
                                ".......\n");
}

TEST_F(CanvasTest, PolylinePaintsEveryVertexButTheLast)
{
    canvas.Polyline({{1, 1}, {4, 1}, {4, 4}, {1, 4}});
    EXPECT_EQ(Rows(0, 0, 6, 6), "......\n"
                                ".####.\n"
                                "....#.\n"
                                "....#.\n"
                                "..###.\n"
                                "......\n");
}

TEST_F(CanvasTest, NotXorPenInvertsTwiceBackToTheOriginal)
{
    canvas.Pen().SetMode(pmNotXor);
    canvas.Pen().SetColor(clBlack);
    canvas.SetPixels(3, 2, clRed);
    canvas.MoveTo(1, 2);
    canvas.LineTo(6, 2);
    EXPECT_EQ(At(1, 2), clBlack);                 // not (black xor white) = black
    EXPECT_EQ(At(3, 2), RGBColor(0, 255, 255));   // not (black xor red)
    canvas.MoveTo(1, 2);
    canvas.LineTo(6, 2);
    EXPECT_EQ(At(1, 2), clWhite);
    EXPECT_EQ(At(3, 2), clRed);
}

TEST_F(CanvasTest, ShapesStayInsideTheirBox)
{
    canvas.Brush().SetColor(clBlue);
    auto inside = [&](int l, int t, int r, int b) {
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                if ((x < l || x >= r || y < t || y >= b) && At(x, y) != clWhite)
                    return false;
        return At((l + r) / 2, (t + b) / 2) == clBlue && At(l, (t + b) / 2) == clBlack &&
               At(r - 1, (t + b) / 2) == clBlack;
    };
    canvas.Ellipse(3, 4, 19, 20);
    EXPECT_TRUE(inside(3, 4, 19, 20)) << "ellipse";
    image.fill(Qt::white);
    canvas.RoundRect(2, 2, 20, 16, 6, 6);
    EXPECT_TRUE(inside(2, 2, 20, 16)) << "round rectangle";
    image.fill(Qt::white);
    canvas.Polygon({{2, 12}, {12, 2}, {21, 12}, {12, 21}});
    EXPECT_TRUE(inside(2, 2, 22, 22)) << "polygon";
}

TEST_F(CanvasTest, PieRunsCounterClockwiseBetweenTheRays)
{
    canvas.Brush().SetColor(clBlue);
    // From the ray to the right round to the ray upwards: the upper right quarter.
    canvas.Pie(0, 0, 21, 21, 20, 10, 10, 0);
    EXPECT_EQ(At(15, 5), clBlue);
    EXPECT_EQ(At(5, 5), clWhite);
    EXPECT_EQ(At(5, 15), clWhite);
    EXPECT_EQ(At(15, 15), clWhite);
}

TEST_F(CanvasTest, TextOutOnSolidAndClearBrushes)
{
    canvas.SetFont(TFont("Arial", -12, clBlack));
    int w = canvas.TextWidth("88"), h = canvas.TextHeight("88");
    EXPECT_GT(w, 8);
    EXPECT_GE(h, 12);
    canvas.Brush().SetColor(clYellow);
    canvas.TextOut(1, 1, "88");
    EXPECT_EQ(At(1, 1), clYellow);  // the text's background box
    EXPECT_EQ(At(w, h), clYellow);
    EXPECT_EQ(At(w + 1, h + 1), clWhite);
    int black = 0;
    for (int y = 1; y <= h; ++y)
        for (int x = 1; x <= w; ++x)
            black += IsInkOf(At(x, y), clBlack);
    EXPECT_GT(black, 10);

    image.fill(Qt::white);
    canvas.Brush().SetStyle(bsClear);
    canvas.TextOut(1, 1, "88");
    EXPECT_EQ(At(1, 1), clWhite);
}

// Text is smoothed (grey edges between black and white); the shapes drawn after it, also
// through a painter the canvas was handed, keep only their exact colours.
TEST_F(CanvasTest, OnlyTextIsSmoothed)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, false);  // as the grid hands it over
    canvas.Attach(&painter);
    canvas.SetFont(TFont("MS Sans Serif", -13, clBlack));
    canvas.Brush().SetStyle(bsClear);
    canvas.TextOut(1, 1, "8");
    EXPECT_FALSE(painter.testRenderHint(QPainter::TextAntialiasing));
    int grey = 0;
    for (int y = 1; y < 15; ++y)
        for (int x = 1; x < 10; ++x)
            grey += At(x, y) != clWhite && At(x, y) != clBlack;
    EXPECT_GT(grey, 0);

    canvas.Pen().SetColor(clRed);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(clBlue);
    canvas.Ellipse(10, 2, 23, 13);
    canvas.Pie(10, 12, 23, 23, 23, 17, 10, 12);
    canvas.Polygon({{1, 16}, {8, 23}, {1, 23}});
    canvas.MoveTo(9, 14);
    canvas.LineTo(2, 22);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            if (x >= 10 || y >= 15) {
                ASSERT_TRUE(At(x, y) == clWhite || At(x, y) == clRed || At(x, y) == clBlue) << x << "," << y;
            }
    canvas.Detach();
}

// The canvas keeps each text's shaped glyphs for the next time; what it draws and measures
// must stay what Qt draws and measures for that text, whatever the text, the font, the
// painter's direction or the device's ratio, and also the second time a text is drawn.
TEST(CanvasText, DrawsAndMeasuresAsQtDoes)
{
    const QStringList texts = {"7", "11", "49", "9248", "01/01/1994", " 12 ", "W. Wavy", "fi ff AV To", "Ünïcödé ß",
                               "αβγ Ωμέγα", "Кириллица", "שלום 12", "a\tb", "mixed 1\u200f2", "☑ ☒ ✓"};
    const QList<TFont> fonts = {TFont("MS Sans Serif", -13, clBlack), TFont("MS Sans Serif", -11, clNavy),
                                TFont("Arial", -16, clMaroon), TFont("System", -13, clBlack)};
    for (qreal ratio : {1.0, 2.0}) {
        for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::LayoutDirectionAuto, Qt::RightToLeft}) {
            for (TFont font : fonts) {
                font.SetStyle(font.Height() == -16 ? TFontStyles(fsUnderline) : font.Height() == -11 ? TFontStyles(fsBold | fsItalic) : TFontStyles(0));
                TCanvas canvas;
                for (int round = 0; round < 2; ++round) {
                    for (const QString &text : texts) {
                        const QFont qfont = font.ToQFont();
                        const QFontMetrics metrics(qfont);
                        canvas.SetFont(font);
                        ASSERT_EQ(canvas.TextWidth(text), metrics.horizontalAdvance(text)) << qPrintable(text);

                        auto picture = [&](bool ours) {
                            QImage image(QSize(200, 24) * ratio, QImage::Format_RGB32);
                            image.setDevicePixelRatio(ratio);
                            image.fill(Qt::white);
                            QPainter painter(&image);
                            painter.setLayoutDirection(direction);
                            if (ours) {
                                canvas.Attach(&painter);
                                canvas.SetFont(font);
                                canvas.Brush().SetColor(clYellow);
                                canvas.TextOut(3, 2, text);
                                EXPECT_EQ(canvas.PenPos().X, 3 + metrics.horizontalAdvance(text));
                                canvas.Detach();
                            } else {
                                painter.fillRect(QRect(3, 2, metrics.horizontalAdvance(text), metrics.height()), Qt::yellow);
                                painter.setFont(qfont);
                                painter.setPen(ToQColor(font.Color()));
                                painter.setRenderHint(QPainter::TextAntialiasing, true);
                                painter.drawText(QPointF(3, 2 + metrics.ascent()), text);
                            }
                            return image;
                        };
                        ASSERT_TRUE(picture(true) == picture(false))
                            << qPrintable(text) << " in " << qPrintable(font.Name()) << " " << font.Height() << ", ratio " << ratio
                            << ", direction " << direction << ", round " << round;
                    }
                }
            }
        }
    }
}

// At a device pixel ratio of 2 every logical pixel of a straight drawing is a 2 x 2
// square: the same picture as at ratio 1, twice as fine, with one-pixel lines two
// device pixels wide and nothing shifted by a device pixel. (The ends of wide pens
// may differ by a device pixel: the rasteriser places their caps on the finer grid.)
TEST(ScaledCanvas, StraightDrawingIsTheRatioOnePictureDoubled)
{
    auto draw = [](TCanvas &c) {
        c.Pen().SetColor(clBlack);
        c.Brush().SetColor(clRed);
        c.Rectangle(2, 2, 9, 7);
        c.MoveTo(1, 10);
        c.LineTo(8, 14);  // diagonal: single points
        c.MoveTo(12, 1);
        c.LineTo(12, 9);
        c.Polygon({{14, 2}, {20, 2}, {20, 8}, {14, 8}});
        c.Polyline({{14, 12}, {20, 12}, {20, 18}});
        c.SetPixels(3, 18, clBlue);
        c.Pen().SetMode(pmNotXor);
        c.MoveTo(0, 4);
        c.LineTo(11, 4);
    };
    QImage one(24, 24, QImage::Format_RGB32), two(48, 48, QImage::Format_RGB32);
    two.setDevicePixelRatio(2);
    one.fill(Qt::white);
    two.fill(Qt::white);
    {
        TCanvas c;
        c.SetImage(&one);
        draw(c);
    }
    TCanvas c2;
    c2.SetImage(&two);
    draw(c2);
    c2.Release();
    int differ = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            differ += two.pixel(x, y) != one.pixel(x / 2, y / 2);
    EXPECT_EQ(differ, 0);
    // Pixels reads logical coordinates.
    EXPECT_EQ(c2.Pixels(3, 18), clBlue);
    EXPECT_EQ(c2.Pixels(24, 0), 0xFFFFFFFFu);
}

TEST(RealInteger, ConversionsAndLimits)
{
    EXPECT_EQ(RealToRealInteger(22.4), 734003);
    EXPECT_EQ(RealToRealInteger(-1.5), -49152);
    EXPECT_EQ(RealToRealInteger(-0.00001), 0);  // toward zero
    EXPECT_EQ(RealToRealInteger(65535.99), static_cast<int32_t>(65535.99 * 32768));
    EXPECT_EQ(IntToRealInteger(20), 20 << 15);
    EXPECT_EQ(IntToRealInteger(-32768), -(1 << 30));
    EXPECT_EQ(RealIntegerToInt(-1), -1);  // rounds down
    EXPECT_EQ(RealIntegerToInt(RealToRealInteger(22.4) * 3), 67);
    for (double big : {65536.0, 70000.0, -70000.0}) {
        try {
            RealToRealInteger(big);
            ADD_FAILURE() << big;
        } catch (const E_RealIntegerError &e) {
            EXPECT_EQ(e.Message(), "value too big for RealInteger");
        }
    }
}

}  // namespace

// Fonts resolve as the widgets' fonts do, so that text drawn through a canvas and the
// widgets' own text share their faces: a control that takes its parent's font keeps the
// font's own name ("MS Sans Serif"), and "System" is the desktop's own face.
TEST(CanvasFonts, ParentFontKeepsItsNameAndSystemIsTheApplicationsFace)
{
    const QFont named = TFont("MS Sans Serif", -13, clBlack).ToQFont();
    EXPECT_EQ(TFont::NameOf(named), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(TFont::NameOf(QFont(QStringLiteral("Arial"))), QStringLiteral("Arial"));

    QWidget parent;
    parent.setFont(named);
    TGraphicControl control(&parent);
    EXPECT_EQ(control.Font().Name(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(control.Font().Height(), -13);
    EXPECT_EQ(control.Font().ToQFont(), named) << "one face and engine for both";

    const QFont system = TFont("System", -13, clBlack).ToQFont();
    EXPECT_EQ(QFontInfo(system).family(), QFontInfo(QApplication::font()).family());
    EXPECT_EQ(QFontInfo(system).pixelSize(), 13);
}
