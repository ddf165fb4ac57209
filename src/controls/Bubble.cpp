#include "controls/Bubble.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <QScreen>

TBubbleSize BubbleSize(int textWidth, int textHeight)
{
    return TBubbleSize{textWidth + textHeight / 2 + 6, 2 * textHeight + 6};
}

std::vector<TPoint> BalloonOutline(int textWidth, int textHeight)
{
    const TBubbleSize size = BubbleSize(textWidth, textHeight);
    const int right = textWidth + 6, bottom = textHeight + 6;
    return {{0, 0}, {right, 0}, {right, bottom}, {size.Width, size.Height}, {right - textHeight, bottom}, {0, bottom}, {0, 0}};
}

std::vector<TPoint> ShadowOutline(int textWidth, int textHeight)
{
    const TBubbleSize size = BubbleSize(textWidth, textHeight);
    std::vector<TPoint> points = BalloonOutline(textWidth, textHeight);
    for (TPoint &p : points) {
        if (p.X == size.Width && p.Y == size.Height)
            continue;  // the tip stays on the pointer
        p.X += 5;
        p.Y += 5;
    }
    return points;
}

TRect BubblePlacement(const TBubbleSize &size, TPoint pointer, const TRect &screen)
{
    TRect r{pointer.X - size.Width, pointer.Y - size.Height, pointer.X, pointer.Y};
    if (r.Left < screen.Left) {
        r.Left = screen.Left;
        r.Right = screen.Left + size.Width;
    }
    if (r.Top < screen.Top) {
        r.Top = screen.Top;
        r.Bottom = screen.Top + size.Height;
    }
    // Beyond the right or bottom edge only with the pointer off this screen's last pixel
    // (another screen there); the platform's hint window pulls it back the same way.
    return KeepInside(r, screen);
}

namespace {
QPolygon PolygonOf(const std::vector<TPoint> &points)
{
    QPolygon polygon;
    for (const TPoint &p : points)
        polygon.append(QPoint(p.X, p.Y));
    return polygon;
}
} // namespace

TBubbleHintWindow::TBubbleHintWindow(QWidget *parent) : THintWindow(parent)
{
    setObjectName(QStringLiteral("BubbleHintWindow"));
    // No opaque background: only the balloon and its shadow are painted.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    Canvas().Brush().SetStyle(bsClear);
    image_ = std::make_unique<QImage>();
    imageCanvas_.SetImage(image_.get());
}

TBubbleHintWindow::~TBubbleHintWindow() { imageCanvas_.SetImage(nullptr); }

void TBubbleHintWindow::CreateParams(TCreateParams &params)
{
    THintWindow::CreateParams(params);
    params.Style &= ~WS_BORDER;
}

void TBubbleHintWindow::MeasureText(int &textWidth, int &textHeight)
{
    textWidth = imageCanvas_.TextWidth(Caption());
    textHeight = imageCanvas_.TextHeight(Caption());
}

void TBubbleHintWindow::ActivateHint(const TRect &, const QString &hint) { ActivateHintAt(MousePosition(), hint); }

void TBubbleHintWindow::ActivateHintAt(TPoint pointer, const QString &hint)
{
    // The caption is measured before the platform stores it.
    const int textWidth = imageCanvas_.TextWidth(hint);
    const int textHeight = imageCanvas_.TextHeight(hint);
    const TBubbleSize size = BubbleSize(textWidth, textHeight);
    const TRect place = BubblePlacement(size, pointer, ScreenRectAt(pointer));

    // The image at the resolution of the screen the balloon goes on.
    QScreen *screen = QGuiApplication::screenAt(QPoint(place.Left, place.Top));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    imageCanvas_.Release();
    *image_ = QImage((QSizeF(size.Width, size.Height) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image_->setDevicePixelRatio(ratio);
    image_->fill(Qt::transparent);
    if (!Translucent()) {
        // No compositing: what the screen shows there now is the background. The capture
        // is taken before the window shows, so it is the screen without this balloon.
        if (isVisible())
            hide();
        const QPixmap behind = CaptureScreen(place);
        if (!behind.isNull()) {
            QPainter p(image_.get());
            p.drawPixmap(QRect(0, 0, size.Width, size.Height), behind);
        }
    }
    THintWindow::ActivateHint(place, hint);
}

void TBubbleHintWindow::Paint()
{
    int textWidth = 0, textHeight = 0;
    MeasureText(textWidth, textHeight);
    const std::vector<TPoint> balloon = BalloonOutline(textWidth, textHeight);
    const std::vector<TPoint> shadow = ShadowOutline(textWidth, textHeight);
    TCanvas &c = imageCanvas_;

    // The dotted shadow first: the balloon drawn over it keeps its outline whole.
    const QRegion balloonRegion(PolygonOf(balloon), Qt::WindingFill);
    const QRegion shadowRegion(PolygonOf(shadow), Qt::WindingFill);
    const TColor grey = RGBColor(128, 128, 128);
    for (int x = 1; x <= width(); ++x)
        for (int y = 1 + ((x + 1) & 1); y <= height(); y += 2) {  // x and y both even or both odd
            const QPoint at(x, y);
            if (shadowRegion.contains(at) && !balloonRegion.contains(at))
                c.SetPixels(x, y, grey);
        }

    c.Pen().SetColor(clBlack);
    c.Pen().SetWidth(1);
    c.Pen().SetMode(pmCopy);
    c.Brush().SetColor(Color());
    c.Polygon(balloon);

    c.Font().SetColor(clBlack);
    c.Brush().SetStyle(bsClear);
    c.TextOut(3, 3, Caption());
    c.Release();

    Canvas().Draw(0, 0, *image_);
}
