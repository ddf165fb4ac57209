#include "controls/Bubble.h"
#include "controls/Bublehnt.h"
#include "platform/Application.h"
#include "platform/Buttons.h"
#include "support/Ink.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

const QString kText = QStringLiteral("Saves changes");
const QRgb kTransparent = 0x00000000u;
const QRgb kGrey = 0xFF808080u;
const QRgb kBlack = 0xFF000000u;
const QRgb kHintColour = 0xFFFFFF80u;  // red 255, green 255, blue 128

struct TTextSize {
    int width, height;
};
// The hint text measured as the balloon measures it: the default font of a new canvas.
TTextSize Measure(const QString &text)
{
    TCanvas canvas;
    return {canvas.TextWidth(text), canvas.TextHeight(text)};
}

// A form with a Save button that has a hint and a Cancel button that has none, and
// the balloon hints of the main window switched on.
class BubbleHintTest : public ::testing::Test {
protected:
    BubbleHintTest()
    {
        form.setGeometry(100, 100, 600, 200);
        save = new TBitBtn(&form);
        save->setGeometry(20, 20, 80, 30);
        save->SetHint(kText);
        cancel = new TBitBtn(&form);
        cancel->setGeometry(120, 20, 80, 30);
        cancel->SetHint(QStringLiteral("not shown"));
        cancel->SetShowHint(false);
        chart = new QWidget(&form);
        chart->setGeometry(10, 60, 580, 120);
        chart->setToolTip(QStringLiteral("Click to see number in grid below"));
        hint = new TBubbleHint(&form);
        form.show();
    }
    ~BubbleHintTest() override
    {
        Application.CancelHint();
        Application.SetHintWindowClass({});
        Application.SetShowHint(false);
        Application.SetShowHint(true);
    }

    // What the application does when the mouse has rested on a control.
    void RestOn(QWidget *control, QPoint at)
    {
        QCursor::setPos(control->mapToGlobal(at));
        QHelpEvent event(QEvent::ToolTip, at, control->mapToGlobal(at));
        QApplication::sendEvent(control, &event);
    }
    TBubbleHintWindow *Balloon() { return qobject_cast<TBubbleHintWindow *>(Application.HintWindow()); }
    bool Showing() { return Balloon() && Balloon()->isVisible(); }

    QWidget form;
    TBitBtn *save = nullptr;
    TBitBtn *cancel = nullptr;
    QWidget *chart = nullptr;
    TBubbleHint *hint = nullptr;
};

} // namespace

// Bottom-right corner on the pointer, where the tail's tip is; pushed back onto the
// screen at every edge (the tip then no longer on the pointer).
TEST(BubblePlacement, TipOnThePointerAndTheBalloonOnTheScreen)
{
    const TBubbleSize size{100, 40};
    const TRect screen{0, 0, 800, 600};
    struct Case {
        const char *where;
        TPoint pointer;
        TRect screen;
        TRect expected;
    } cases[] = {
        {"middle", {400, 300}, screen, {300, 260, 400, 300}},
        {"left edge", {30, 300}, screen, {0, 260, 100, 300}},
        {"top edge", {400, 10}, screen, {300, 0, 400, 40}},
        {"top-left corner", {5, 5}, screen, {0, 0, 100, 40}},
        {"bottom-right corner", {799, 599}, screen, {699, 559, 799, 599}},
        {"beyond the right and bottom", {900, 700}, screen, {700, 560, 800, 600}},
        {"second screen's left edge", {810, 300}, {800, 0, 1600, 600}, {800, 260, 900, 300}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BubblePlacement(size, c.pointer, c.screen), c.expected) << c.where;

    // The tail ends at the window's bottom-right corner; the shadow's tip stays there.
    const TBubbleSize s = BubbleSize(70, 13);
    EXPECT_EQ(s.Width, 70 + 6 + 6);
    EXPECT_EQ(s.Height, 2 * 13 + 6);
    const std::vector<TPoint> balloon = BalloonOutline(70, 13), shadow = ShadowOutline(70, 13);
    ASSERT_EQ(balloon.size(), 7u);
    EXPECT_EQ(balloon[3].X, s.Width);
    EXPECT_EQ(balloon[3].Y, s.Height);
    EXPECT_EQ(shadow[3].X, s.Width);
    EXPECT_EQ(shadow[3].Y, s.Height);
    EXPECT_EQ(shadow[1].X, balloon[1].X + 5);
    EXPECT_EQ(shadow[1].Y, balloon[1].Y + 5);
}

TEST_F(BubbleHintTest, TheControlsHintTextReachesTheBalloonAtThePointer)
{
    RestOn(save, QPoint(40, 15));
    ASSERT_TRUE(Showing());
    TBubbleHintWindow *balloon = Balloon();
    EXPECT_EQ(balloon->Caption(), kText);
    EXPECT_EQ(balloon->Color(), RGBColor(255, 255, 128));
    EXPECT_FALSE(balloon->Bordered());
    const TTextSize text = Measure(kText);
    const TBubbleSize size = BubbleSize(text.width, text.height);
    const QPoint pointer = save->mapToGlobal(QPoint(40, 15));
    EXPECT_EQ(balloon->geometry(), QRect(pointer.x() - size.Width, pointer.y() - size.Height, size.Width, size.Height));

    // A control without a hint shows none; leaving the control takes the balloon away.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(save, &leave);
    EXPECT_FALSE(Showing());
    RestOn(cancel, QPoint(40, 15));
    EXPECT_FALSE(Showing());
    RestOn(save, QPoint(10, 10));
    EXPECT_TRUE(Showing());
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_FALSE(Showing());
}

// Resting again on a large control moves the balloon only where it would not touch
// the one showing.
TEST_F(BubbleHintTest, BalloonFollowsThePointerAcrossALargeControl)
{
    RestOn(chart, QPoint(570, 110));
    ASSERT_TRUE(Showing());
    const QRect first = Balloon()->geometry();
    EXPECT_EQ(first.bottomRight() + QPoint(1, 1), chart->mapToGlobal(QPoint(570, 110)));
    RestOn(chart, QPoint(520, 100));
    EXPECT_EQ(Balloon()->geometry(), first);
    RestOn(chart, QPoint(140, 110));
    EXPECT_EQ(Balloon()->geometry().bottomRight() + QPoint(1, 1), chart->mapToGlobal(QPoint(140, 110)));
}

// The balloon in the hint colour with black text and a solid black outline, a
// checkerboard of grey dots right of and below it, and nothing anywhere else.
TEST_F(BubbleHintTest, BalloonShadowIsACheckerboardOutsideTheBalloon)
{
    RestOn(save, QPoint(40, 15));
    ASSERT_TRUE(Showing());
    TBubbleHintWindow *balloon = Balloon();
    balloon->repaint();
    const QImage image = balloon->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(balloon->Image().convertToFormat(QImage::Format_ARGB32), image);
    const TTextSize t = Measure(kText);
    const int tw = t.width, th = t.height;
    ASSERT_EQ(image.size(), QSize(tw + th / 2 + 6, 2 * th + 6));

    EXPECT_EQ(image.pixel(1, 1), kHintColour);
    EXPECT_EQ(image.pixel(0, 0), kBlack);
    int textPixels = 0;
    for (int y = 3; y < 3 + th; ++y)
        for (int x = 3; x < 3 + tw; ++x)
            textPixels += IsInk(image.pixel(x, y), kBlack);
    EXPECT_GT(textPixels, 20);
    for (int y = 0; y <= th + 6; ++y)
        ASSERT_EQ(image.pixel(tw + 6, y), kBlack) << "right edge, row " << y;
    for (int x = 0; x < tw + 6 - th; ++x)
        ASSERT_EQ(image.pixel(x, th + 6), kBlack) << "bottom edge, column " << x;

    auto dotted = [&](int x, int y) { return (x + y) % 2 == 0 ? kGrey : kTransparent; };
    for (int x = 6; x < tw - th; ++x)
        for (int y = th + 7; y <= th + 10; ++y)
            ASSERT_EQ(image.pixel(x, y), dotted(x, y)) << "below, at " << x << "," << y;
    for (int y = 6; y <= th + 5; ++y)
        for (int x = tw + 7; x <= tw + 10; ++x)
            ASSERT_EQ(image.pixel(x, y), dotted(x, y)) << "right, at " << x << "," << y;
    // Outside balloon and shadow: see-through.
    EXPECT_EQ(image.pixel(image.width() - 1, 0), kTransparent);
    EXPECT_EQ(image.pixel(0, image.height() - 1), kTransparent);
    EXPECT_EQ(image.pixel(2, th + 8), kTransparent);
}

// Without a compositor the window shows the screen as it was before the balloon came:
// captured at the balloon's final place, while the balloon is not showing.
TEST_F(BubbleHintTest, WithoutCompositingTheCapturedScreenShowsAroundTheBalloon)
{
    TBubbleHintWindow balloon;
    balloon.SetTranslucent(false);
    std::vector<TRect> asked;
    bool visibleAtCapture = false;
    SetScreenReader([&](const TRect &rect) {
        asked.push_back(rect);
        visibleAtCapture = visibleAtCapture || balloon.isVisible();
        QPixmap red(rect.Width(), rect.Height());
        red.fill(Qt::red);
        return red;
    });
    balloon.ActivateHintAt(TPoint{400, 300}, kText);
    balloon.ActivateHintAt(TPoint{3, 2}, kText);  // at the top-left corner: pushed
    SetScreenReader({});
    balloon.grab();  // paints it
    const TTextSize t = Measure(kText);
    const TBubbleSize size = BubbleSize(t.width, t.height);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], (TRect{400 - size.Width, 300 - size.Height, 400, 300}));
    EXPECT_EQ(asked[1], (TRect{0, 0, size.Width, size.Height}));
    EXPECT_FALSE(visibleAtCapture);
    EXPECT_EQ(balloon.geometry(), QRect(0, 0, size.Width, size.Height));
    const QImage image = balloon.Image().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(image.pixel(image.width() - 1, 0), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(0, image.height() - 1), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(1, 1), kHintColour);
    EXPECT_EQ(image.pixel(t.width + 7, t.height + 7), (t.width + t.height) % 2 == 0 ? kGrey : 0xFFFF0000u);
}

// Pause: two seconds from the start; a change reaches the application's delay at once
// and cancels the hint showing; the mouse resting shorter than the pause shows nothing.
TEST_F(BubbleHintTest, PauseIsTheDelayBeforeTheHintShows)
{
    EXPECT_EQ(hint->Pause(), 2000);
    EXPECT_EQ(Application.HintPause(), 2000);
    EXPECT_EQ(save->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, save), 2000);
    RestOn(save, QPoint(40, 15));
    ASSERT_TRUE(Showing());
    hint->SetPause(300);
    EXPECT_FALSE(Showing());
    EXPECT_EQ(Application.HintPause(), 300);
    EXPECT_EQ(save->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, save), 300);

    QTest::mouseMove(save, QPoint(30, 10));
    QTest::mouseMove(save, QPoint(31, 12));
    QCursor::setPos(save->mapToGlobal(QPoint(31, 12)));
    QTest::qWait(100);
    EXPECT_FALSE(Showing()) << "before the pause";
    QTRY_VERIFY_WITH_TIMEOUT(Showing(), 5000);
    EXPECT_EQ(Balloon()->Caption(), kText);
}

TEST(DeviceRatio, BalloonImageHasTheScreensResolution)
{
    const qreal ratio = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
    TBubbleHintWindow balloon;
    balloon.ActivateHintAt(TPoint{400, 300}, kText);
    balloon.grab();  // paints it
    const TTextSize t = Measure(kText);
    const TBubbleSize size = BubbleSize(t.width, t.height);
    EXPECT_EQ(balloon.size(), QSize(size.Width, size.Height));
    const QImage &image = balloon.Image();
    EXPECT_EQ(image.devicePixelRatio(), ratio);
    ASSERT_EQ(image.size(), QSize(size.Width * ratio, size.Height * ratio));
    // A shadow dot is one logical pixel: ratio x ratio device pixels.
    const int r = static_cast<int>(ratio);
    const int y = t.height + 8, x = y % 2 == 0 ? 8 : 9;  // x + y even: a dot
    for (int dy = 0; dy < r; ++dy)
        for (int dx = 0; dx < r; ++dx)
            EXPECT_EQ(image.pixel(x * r + dx, y * r + dy), kGrey);
    EXPECT_EQ(image.pixel((x + 1) * r, y * r), kTransparent);
}
