#include "controls/Retained.h"

#include "platform/PixelRows.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QRegion>
#include <QResizeEvent>
#include <QScopeGuard>
#include <cstring>

TRetainedCanvas::TRetainedCanvas(QWidget *parent) : TGraphicControl(parent)
{
    bitmapCanvas_.SetImage(&bitmap_);
}

TRetainedCanvas::~TRetainedCanvas() { bitmapCanvas_.SetImage(nullptr); }

void TRetainedCanvas::SetDrawEnabled(bool value)
{
    if (value == drawEnabled_)
        return;
    drawEnabled_ = value;
    Redraw();
}

void TRetainedCanvas::SetBounds(int left, int top, int width, int height)
{
    const QRect before = geometry();
    TGraphicControl::SetBounds(left, top, width, height);
    if (geometry() == before)
        return;
    FitBitmap();
    if (HasParent())
        Redraw();
}

void TRetainedCanvas::resizeEvent(QResizeEvent *event)
{
    TGraphicControl::resizeEvent(event);
    // A layout sets the size without SetBounds; the picture follows it the same way.
    if (FitBitmap() && HasParent()) {
        inResize_ = true;
        const auto done = qScopeGuard([this] { inResize_ = false; });
        Redraw();
    }
}

void TRetainedCanvas::ShowPicture()
{
    if (inResize_)
        Invalidate();
    else
        PaintNow();
}

void TRetainedCanvas::ShowPicture(const QRect &changed, bool now)
{
    if (inResize_ || !drawEnabled_ || !HasParent()) {
        ShowPicture();
        return;
    }
    bitmapCanvas_.Release();
    const qreal ratio = bitmap_.devicePixelRatio();
    const int k = qRound(ratio);
    const QImage &picture = Picture();
    if (bitmap_.isNull() || picture.isNull() || ratio != k || picture.devicePixelRatio() != ratio ||
        picture.size() != bitmap_.size()) {
        ShowPicture();
        return;
    }
    // The bitmap's last column and row lie past the control's edge.
    const QRect part = changed.intersected(QRect(0, 0, Width() - 1, Height() - 1));
    if (part.isEmpty())
        return;
    // Row by row into the picture, one pixel right and down.
    Canvas().Release();
    QImage *shown = Canvas().Image();
    if (!shown || shown->format() != bitmap_.format() || bitmap_.format() != QImage::Format_RGB32) {
        ShowPicture();
        return;
    }
    CopyImagePart(*shown, QRect((part.topLeft() + QPoint(1, 1)) * k, part.size() * k), bitmap_, QPoint(-k, -k));
    if (!isVisible())
        return;
    // Straight to the screen costs less than any paint, the one shared with another control's.
    if (now) {
        ShowNow(part.translated(1, 1));
    } else if (!CopyNow(part.translated(1, 1))) {
        pending_ |= part.translated(1, 1);
        update(part.translated(1, 1));
    }
}

void TRetainedCanvas::ShowPending()
{
    const QRect part = pending_;
    pending_ = QRect();
    if (!part.isEmpty() && isVisible())
        ShowNow(part);
}

void TRetainedCanvas::paintEvent(QPaintEvent *event)
{
    TGraphicControl::paintEvent(event);
    if (!pending_.isEmpty())
        pending_ = (QRegion(pending_) - event->region()).boundingRect();
}

QImage &TRetainedCanvas::BitmapPixels()
{
    bitmapCanvas_.Release();
    return bitmap_;
}

bool TRetainedCanvas::FitBitmap()
{
    return FitImage(bitmap_, bitmapCanvas_, Color(), true);
}

const QImage &TRetainedCanvas::Bitmap()
{
    bitmapCanvas_.Release();
    return bitmap_;
}

void TRetainedCanvas::Redraw()
{
    if (!drawEnabled_)
        return;
    TCanvas &c = bitmapCanvas_;
    c.Pen().SetColor(Color());
    c.Brush().SetColor(Color());
    c.Brush().SetStyle(bsSolid);
    c.Rectangle(0, 0, Width() - 1, Height() - 1);
}

void TRetainedCanvas::Paint()
{
    if (!drawEnabled_ || !HasParent())
        return;
    bitmapCanvas_.Release();
    if (bitmap_.isNull())
        return;
    // The top row and the left column are the parent's surface, not the picture's.
    TCanvas &c = Canvas();
    c.Brush().SetColor(FromQColor(parentWidget()->palette().color(QPalette::Window)));
    c.FillRect(TRect{0, 0, Width(), 1});
    c.FillRect(TRect{0, 0, 1, Height()});
    if (QPainter *p = c.Painter()) {
        p->setCompositionMode(QPainter::CompositionMode_Source);
        p->drawImage(1, 1, bitmap_);
    }
}
