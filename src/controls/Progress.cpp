#include "controls/Progress.h"

#include "controls/ControlAccessibility.h"
#include "platform/PixelRows.h"
#include "platform/Surface.h"

#include <QCoreApplication>

#include "base/Handler.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QScopeGuard>
#include <algorithm>
#include <span>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Halves go to the even neighbour (the default rounding mode).
int RoundEven(double value) { return static_cast<int>(std::nearbyint(value)); }

TColor Inverse(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return RGBColor(255 - (rgb & 0xFF), 255 - ((rgb >> 8) & 0xFF), 255 - ((rgb >> 16) & 0xFF));
}

QRgb PixelOf(TColor color) { return 0xFF000000u | ToQColor(color).rgb(); }

// A logical rectangle in device pixels, at a whole ratio.
QRect Scaled(const QRect &r, int k) { return QRect(r.topLeft() * k, r.size() * k); }

// A rectangle of one colour, or of pixels copied from an image (source: the pixel for the
// top left, stride: the image's bytes a line).
struct TLayer {
    QRect r;
    QRgb colour = 0;
    const uchar *source = nullptr;
    qsizetype stride = 0;
};

// The layers over area of the image, each over the ones before it, a layer at a time: a
// tall narrow change is a few pixels a row, copied without a call a row.
void WriteLayers(QImage &image, const TLayer *layers, int count, const QRect &area)
{
    QRgb *bits = reinterpret_cast<QRgb *>(image.bits());
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    for (int i = 0; i < count; ++i) {
        const TLayer &l = layers[i];
        const QRect r = l.r & area;
        if (r.isEmpty())
            continue;
        QRgb *at = bits + r.top() * stride + r.left();
        if (l.source) {
            const qsizetype from = l.stride / qsizetype(sizeof(QRgb));
            const QPoint skip = r.topLeft() - l.r.topLeft();
            CopyPixels(at, stride, reinterpret_cast<const QRgb *>(l.source) + skip.y() * from + skip.x(), from,
                       r.width(), r.height());
        } else {
            FillPixels(at, stride, l.colour, r.width(), r.height());
        }
    }
}

} // namespace

TProgressBar::TProgressBar(QWidget *parent) : TGraphicControl(parent)
{
    imageCanvas_.SetImage(&image_);
    imageCanvas_.SetFont(Font());
    TGraphicControl::SetBounds(Left(), Top(), 100, 30);
    DrawImage();
}

TProgressBar::~TProgressBar() { imageCanvas_.SetImage(nullptr); }

int TProgressBar::PercentOf(int value, int minValue, int maxValue)
{
    if (maxValue < minValue)
        return 0;
    if (maxValue == minValue)
        return 100;
    const int p = RoundEven(static_cast<double>(value - minValue) / static_cast<double>(maxValue - minValue) * 100.0);
    return std::clamp(p, 0, 100);
}

TProgressBar::TSamePercent TProgressBar::SamePercentAs(int16_t value) const
{
    // The percentage grows with the value: the values round the one of the same percentage
    // are found from an estimate, put right one value at a time.
    TSamePercent same;
    same.min = minValue_;
    same.max = maxValue_;
    same.percent = PercentOf(value, minValue_, maxValue_);
    const int span = maxValue_ - minValue_;
    const auto at = [&](int v) { return PercentOf(v, minValue_, maxValue_); };
    int from = value, to = value;
    if (span > 0) {
        from = std::clamp(minValue_ + static_cast<int>(std::ceil((same.percent - 0.5) * span / 100.0)), int(minValue_), int(value));
        to = std::clamp(minValue_ + static_cast<int>(std::floor((same.percent + 0.5) * span / 100.0)), int(value), int(maxValue_));
        while (at(from) != same.percent)
            ++from;
        while (from > minValue_ && at(from - 1) == same.percent)
            --from;
        while (at(to) != same.percent)
            --to;
        while (to < maxValue_ && at(to + 1) == same.percent)
            ++to;
    }
    same.from = static_cast<int16_t>(from);
    same.to = static_cast<int16_t>(to);
    return same;
}

void TProgressBar::SetMinValue(int16_t value)
{
    if (value == minValue_)
        return;
    minValue_ = value;
    Redraw();
}

void TProgressBar::SetMaxValue(int16_t value)
{
    if (value == maxValue_)
        return;
    maxValue_ = value;
    if (value_ > maxValue_)
        value_ = maxValue_;
    Redraw();
}

void TProgressBar::SetValue(int16_t value)
{
    if (value == value_ || value > maxValue_ || value < minValue_)
        return;
    value_ = value;
    // A calculation sets every value in turn: the values of one percentage are worked out
    // once, and the rest of them cost a comparison.
    TSamePercent &same = samePercent_;
    if (same.min != minValue_ || same.max != maxValue_ || value < same.from || value > same.to)
        same = SamePercentAs(value);
    const int p = same.percent;
    if (p == percent_)
        return;
    percent_ = static_cast<percentage>(p);
    Redraw();
    ProgressValueChanged(this); // at most 101 times, as the picture changes
}

void TProgressBar::SetPercent(int percent)
{
    percent = std::clamp(percent, 0, 100);
    if (percent == percent_)
        return;
    percent_ = static_cast<percentage>(percent);
    const int span = maxValue_ - minValue_;
    value_ = static_cast<int16_t>(minValue_ + RoundEven(static_cast<double>(span) * percent / 100.0));
    Redraw();
    ProgressValueChanged(this);
}

void TProgressBar::SetStyle(TProgressBarStyle style)
{
    if (style == style_)
        return;
    style_ = style;
    Redraw();
}

void TProgressBar::SetOrientation(TProgressBarOrientation orientation)
{
    if (orientation == orientation_)
        return;
    orientation_ = orientation;
    Redraw();
}

void TProgressBar::SetBorderColor(TColor color)
{
    if (color == borderColor_)
        return;
    borderColor_ = color;
    Redraw();
}

void TProgressBar::SetBarSize(uint8_t size)
{
    if (size == barSize_)
        return;
    barSize_ = size;
    Redraw();
}

void TProgressBar::SetBounds(int left, int top, int width, int height)
{
    TGraphicControl::SetBounds(left, top, width, height);
    FitImage();
    if (HasParent())
        Redraw();
}

const QImage &TProgressBar::Image()
{
    if (FitImage())
        DrawImage();
    SyncImage();
    imageCanvas_.Release();
    return image_;
}

bool TProgressBar::FitImage()
{
    if (!TGraphicControl::FitImage(image_, imageCanvas_, Color(), false))
        return false;
    unsynced_ = QRect();
    return true;
}

void TProgressBar::resizeEvent(QResizeEvent *event)
{
    TGraphicControl::resizeEvent(event);
    // Alignment resizes the control without SetBounds: the next paint shows the new picture.
    if (FitImage())
        DrawImage();
}

void TProgressBar::Redraw()
{
    if (RedrawChange())
        return;
    DrawImage();
    PaintNow();
}

TColor TProgressBar::Behind() const
{
    return parentWidget() ? FromQColor(parentWidget()->palette().color(QPalette::Window)) : Color();
}

TProgressBar::TLook TProgressBar::CurrentLook() const
{
    return TLook{image_.size(), image_.devicePixelRatio(), Color(), borderColor_, Font(),
                 style_, orientation_, barSize_, segmentCache_};
}

bool TProgressBar::RedrawChange()
{
    // Only a picture drawn with everything else as it is now can be mended; at a fractional
    // ratio a logical rectangle does not end on device pixels.
    if (!partialRedraw_ || !drawnValid_ || !pictureCurrent_ || FitImage() || image_.isNull())
        return false;
    const qreal ratio = image_.devicePixelRatio();
    if (ratio != std::floor(ratio) || !(CurrentLook() == drawn_) || Behind() != pictureBehind_)
        return false;

    const bool horizontal = orientation_ == poHorizontal;
    const int w = Width();
    const int h = Height();
    const int length = horizontal ? w : h;
    const int fill = RoundEven(percent_ / 100.0 * length);
    // The solid fill changes between its two ends, the columns (rows) from the one to the
    // other; segments hang from the moving edge, so all of them move, and a full bar's last
    // one reaches a pixel further. The text moves half as fast as the fill's end, in the
    // middle of the fill or of the rest. A pbDial shows neither.
    const QRect bounds(0, 0, w, h);
    QRect edge;
    if (style_ != pbDial && fill != drawnFill_) {
        const int from = style_ == pbBars ? 0 : std::min(fill, drawnFill_);
        const int to = std::max(fill, drawnFill_) + (style_ == pbBars ? 1 : 0);
        edge = (horizontal ? QRect(from, 0, to - from, h) : QRect(0, from, w, to - from)) & bounds;
    }
    // The new text's place, for the draws of this step too.
    const TTextPatch &patch = TextPatch(fill);
    stepText_ = {true, fill, patch.shown, patch.place, patch.inFill};
    const auto forget = qScopeGuard([this] { stepText_.valid = false; });
    const QRect text = (drawnText_ | (stepText_.shown ? TextReach(stepText_.place) : QRect())) & bounds;
    // One rectangle each, or one for both where they meet: a clip of several rectangles
    // costs more than the pixels it saves.
    QRect parts[2];
    int count = 0;
    if (!edge.isEmpty() && edge.intersects(text)) {
        parts[count++] = edge | text;
    } else {
        for (const QRect &part : {edge, text})
            if (!part.isEmpty())
                parts[count++] = part;
    }
    if (count == 0) {
        drawnFill_ = fill;
        return true;
    }
    const TWritten written = WriteChange(std::span<const QRect>(parts, count), fill);
    if (written == Shown)
        return true;
    if (written == NotWritten) {
        for (int i = 0; i < count; ++i)
            DrawImage(parts[i]);
        imageCanvas_.Release();
        // Shown as Paint would, at (1, 1): the top row and left column keep the parent's surface.
        RunHandler([&] {
            if (QPainter *p = Canvas().Painter()) {
                pictureCurrent_ = true;
                const int k = static_cast<int>(ratio);
                p->setCompositionMode(QPainter::CompositionMode_Source);
                for (int i = 0; i < count; ++i)
                    p->drawImage(parts[i].topLeft() + QPoint(1, 1), image_,
                                 QRect(parts[i].topLeft() * k, parts[i].size() * k));
            }
        });
        Canvas().Release();
    }
    // Only the bar's own rectangle, and of it only what changed.
    if (isVisible()) {
        presentingChange_ = true;
        const auto done = qScopeGuard([this] { presentingChange_ = false; });
        for (int i = 0; i < count; ++i)
            parts[i].translate(1, 1);
        ShowNow(std::span<const QRect>(parts, count));
    }
    return true;
}

const TProgressBar::TTextPatch &TProgressBar::TextPatch(int fill)
{
    if (!(patchesLook_ == drawn_)) {
        patches_ = {};
        patchesLook_ = drawn_;
    }
    TTextPatch &patch = patches_[percent_];
    if (!patch.known) {
        const int length = orientation_ == poHorizontal ? Width() : Height();
        patch = {};
        if (style_ != pbDial)
            patch.shown = PlaceText(fill, length - fill, style_ == pbSolid, patch.place, patch.inFill);
        patch.known = true;
    }
    return patch;
}

TProgressBar::TWritten TProgressBar::WriteChange(std::span<const QRect> parts, int fill)
{
    // 32 bits a pixel, each pixel what the fills set it to; the segments from the strip,
    // whole (a full bar's last segment is drawn); a dial never changes.
    const QImage &picture = PictureToWrite();
    const bool horizontal = orientation_ == poHorizontal;
    const int w = Width();
    const int h = Height();
    const int length = horizontal ? w : h;
    const bool bars = style_ == pbBars;
    if (image_.format() != QImage::Format_RGB32 || picture.format() != QImage::Format_RGB32 ||
        picture.size() != image_.size() || picture.devicePixelRatio() != image_.devicePixelRatio() ||
        style_ == pbDial || (bars && (!StripFits(horizontal) || fill >= length)))
        return NotWritten;
    const int k = static_cast<int>(image_.devicePixelRatio());

    if (bars)
        FitStrip(horizontal);
    // The text comes from its patch: the text drawn once for the percentage on the ground it
    // stands on, the fills as they lie under it. The frame is drawn over it, but the image's
    // last row and column are no one's and keep what they had.
    TTextPatch &patch = patches_[percent_];
    if (patch.shown) {
        const QRect reach = TextReach(patch.place);
        if (reach.right() >= w - 1 || reach.bottom() >= h - 1)
            return NotWritten;
        if (patch.pixels.isNull()) {
            QImage pixels(reach.size() * k, QImage::Format_RGB32);
            if (pixels.isNull())
                return NotWritten;
            pixels.setDevicePixelRatio(k);
            const QRect ground = Scaled(reach, k);
            Compose(pixels, -ground.topLeft(), ground, fill, TTextPatch());
            TCanvas c;
            c.SetImage(&pixels);
            c.SetFont(Font());
            DrawText(c, patch.place.translated(-reach.topLeft()), patch.inFill);
            c.SetImage(nullptr);
            patch.pixels = std::move(pixels);
        }
    }
    imageCanvas_.Release();

    // The image's last column and row, which the picture does not hold, straight into the
    // image. The rest of the image follows when it is read.
    const QRect lastColumn((w - 1) * k, 0, k, h * k);
    const QRect lastRow(0, (h - 1) * k, w * k, k);
    for (const QRect &part : parts) {
        const QRect d = Scaled(part, k);
        Compose(image_, QPoint(), d & lastColumn, fill, patch);
        Compose(image_, QPoint(), d & lastRow, fill, patch);
        unsynced_ |= part;
    }
    drawnFill_ = fill;
    drawnText_ = patch.shown ? TextReach(patch.place) : QRect();
    pictureCurrent_ = true;

    // Straight onto the screen, at (1, 1), where nothing covers the bar: the picture takes the
    // same pixels when it is next read or shown. Elsewhere into the picture, to be shown from it.
    QRect shown[2];
    const int count = static_cast<int>(parts.size());
    for (int i = 0; i < count && i < 2; ++i)
        shown[i] = parts[i].translated(1, 1);
    const bool direct = isVisible() && count <= 2 &&
                        WriteToScreen(this, k, std::span<const QRect>(shown, count),
                                      [&](QImage &surface, QPoint origin, const QRect &part) {
                                          Compose(surface, origin + QPoint(k, k), Scaled(part.translated(-1, -1), k), fill, patch);
                                      });
    if (direct) {
        for (const QRect &part : parts)
            stale_ |= part;
        staleFill_ = fill;
        stalePercent_ = percent_;
        return Shown;
    }
    SyncPicture();
    QImage &target = PictureToWrite();
    for (const QRect &part : parts)
        Compose(target, QPoint(k, k), Scaled(part, k), fill, patch);
    return Written;
}

void TProgressBar::Compose(QImage &target, QPoint shift, QRect area, int fill, const TTextPatch &patch) const
{
    area &= target.rect().translated(-shift);
    if (area.isEmpty())
        return;
    const bool horizontal = orientation_ == poHorizontal;
    const int w = Width();
    const int h = Height();
    const int length = horizontal ? w : h;
    const bool bars = style_ == pbBars;
    const int k = static_cast<int>(image_.devicePixelRatio());
    // The look is the one drawn (the partial redraws' condition).
    const QRgb background = drawnBackground_;
    static const QRgb bar = PixelOf(BarColour);
    const QRgb border = drawnBorder_;
    const int laid = bars ? std::min(fill, length - 1) : 0;
    const int from = bars ? laid : std::min(fill, length - 1);
    const QRect strip = horizontal ? QRect(0, 0, laid, h - 1) : QRect(0, 0, w - 1, laid);
    const QPoint stripAt = horizontal ? QPoint((length - fill) * k, 0) : QPoint(0, (length - fill) * k);
    const QRect back = horizontal ? QRect(from, 0, w - 1 - from, h - 1) : QRect(0, from, w - 1, h - 1 - from);
    const QRect solid = bars ? QRect() : horizontal ? QRect(0, 0, fill, h) : QRect(0, 0, w, fill);
    // The frame: a one-pixel band round all but the last column and row.
    const QRect frame(0, 0, w - 1, h - 1);
    const QRect inner = frame.adjusted(1, 1, -1, -1);
    const QRect bands[] = {inner.isEmpty() ? frame : QRect(0, 0, w - 1, 1), QRect(0, h - 2, w - 1, 1),
                           QRect(0, 1, 1, h - 3), QRect(w - 2, 1, 1, h - 3)};
    const int bandCount = inner.isEmpty() ? 1 : 4;
    const QRect reachPixels = patch.shown ? Scaled(TextReach(patch.place), k) : QRect();
    const QRect reach = patch.shown ? Scaled(TextReach(patch.place) & QRect(1, 1, w - 3, h - 3), k) : QRect();

    // The pixels of area written into target at area + shift, in the order the painter draws them.
    TLayer layers[8];
    int count = 0;
    const auto add = [&](const QRect &r, QRgb colour, const QImage *source = nullptr, QPoint offset = {}) {
        QRect in = r & area;
        if (source)
            in &= source->rect().translated(-offset);
        if (in.isEmpty())
            return;
        TLayer &l = layers[count++];
        l.r = in.translated(shift);
        l.colour = colour;
        if (source) {
            const QPoint at = in.topLeft() + offset;
            l.stride = source->bytesPerLine();
            l.source = source->constBits() + at.y() * l.stride + at.x() * qsizetype(sizeof(QRgb));
        }
    };
    if (bars && laid > 0)
        add(Scaled(strip, k), 0, &segments_, stripAt);
    add(Scaled(back, k), background);
    add(Scaled(solid, k), bar);
    if (patch.shown)
        add(reach, 0, &patch.pixels, -reachPixels.topLeft());
    for (int i = 0; i < bandCount; ++i)
        add(Scaled(bands[i], k), border);
    WriteLayers(target, layers, count, area.translated(shift));
}

void TProgressBar::SyncPicture()
{
    if (stale_.isEmpty())
        return;
    const QRect area = stale_;
    stale_ = QRect();
    // Made for the look the picture was drawn with; where that has gone, a whole redraw comes.
    const TTextPatch &patch = patches_[stalePercent_];
    if (!(CurrentLook() == drawn_) || !(patchesLook_ == drawn_) || !patch.known || (patch.shown && patch.pixels.isNull()) ||
        PictureToWrite().size() != image_.size()) {
        pictureCurrent_ = false;
        Invalidate();
        return;
    }
    const int k = static_cast<int>(image_.devicePixelRatio());
    Compose(PictureToWrite(), QPoint(k, k), Scaled(area, k), staleFill_, patch);
}

void TProgressBar::SyncImage()
{
    SyncPicture();
    if (unsynced_.isEmpty())
        return;
    const QRect area = unsynced_ & QRect(0, 0, Width() - 1, Height() - 1);
    unsynced_ = QRect();
    const QImage &picture = Picture();
    if (area.isEmpty() || picture.size() != image_.size() || picture.format() != image_.format())
        return;
    imageCanvas_.Release();
    const int k = static_cast<int>(image_.devicePixelRatio());
    CopyImagePart(image_, Scaled(area, k), picture, QPoint(k, k));
}

void TProgressBar::paintEvent(QPaintEvent *event)
{
    // A step's repaint shows the picture, already mended, one rectangle at a time: copied
    // through a clip of several rectangles, a tall one is blended line by line, and the
    // lines are handed round a pool of threads.
    const QImage &picture = Picture();
    if (!presentingChange_ || picture.isNull() || picture.deviceIndependentSize() != QSizeF(size())) {
        TGraphicControl::paintEvent(event);
        return;
    }
    const qreal ratio = picture.devicePixelRatio();
    QPainter p(this);
    for (const QRect &r : event->region()) {
        p.setClipRect(r);
        p.drawImage(r.topLeft(), picture, QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));
    }
}

void TProgressBar::DrawImage(const QRect &clip)
{
    FitImage();
    SyncImage();
    TCanvas &c = imageCanvas_;
    const int w = Width();
    const int h = Height();
    drawnValid_ = false;
    pictureCurrent_ = false;
    if (image_.isNull())
        return;
    QPainter *clipped = clip.isEmpty() ? nullptr : c.Painter();
    if (clipped)
        clipped->setClipRect(clip);
    // Within a clip, what lies wholly outside it is left out: a call costs, clipped or not.
    const auto shows = [&](const QRect &r) { return !clipped || r.intersects(clip); };

    const bool horizontal = orientation_ == poHorizontal;
    const int length = horizontal ? w : h;
    const int fill = RoundEven(percent_ / 100.0 * length);
    const bool strip = style_ == pbBars && StripFits(horizontal);
    const int laid = strip ? LayStrip(fill, horizontal) : 0;

    // The background: all but the image's last column and row, which the control never shows;
    // a solid fill covers its start.
    const int from = style_ == pbSolid ? std::min(fill, length - 1) : laid;
    c.Pen().SetMode(pmCopy);
    c.Brush().SetColor(Color());
    if (shows(horizontal ? QRect(from, 0, w - 1 - from, h - 1) : QRect(0, from, w - 1, h - 1 - from))) {
        if (horizontal)
            c.FillRect(TRect{from, 0, w - 1, h - 1});
        else
            c.FillRect(TRect{0, from, w - 1, h - 1});
    }

    QRect place;
    bool text = false;
    if (style_ != pbDial) {
        const int rest = length - fill;
        c.Pen().SetColor(BarColour);
        c.Brush().SetColor(BarColour);
        if (style_ == pbSolid) {
            // Outline and inside in one colour: one fill.
            if (!shows(horizontal ? QRect(0, 0, fill, h) : QRect(0, 0, w, fill)))
                ;
            else if (horizontal)
                c.FillRect(TRect{0, 0, fill, h});
            else
                c.FillRect(TRect{0, 0, w, fill});
        } else if (!strip) {
            DrawSegmentsOn(c, fill, 0, w, h, barSize_, horizontal);
        } else if (laid < fill) {
            DrawSegmentsOn(c, fill, fill - 1, w, h, barSize_, horizontal);
        }
        bool inFill = false;
        if (stepText_.valid && stepText_.fill == fill) {
            text = stepText_.shown;
            place = stepText_.place;
            inFill = stepText_.inFill;
        } else {
            text = PlaceText(fill, rest, style_ == pbSolid, place, inFill);
        }
        if (text && shows(TextReach(place)))
            DrawText(imageCanvas_, place, inFill);
    }

    c.Pen().SetColor(borderColor_);
    c.Brush().SetStyle(bsClear);
    c.Rectangle(0, 0, w - 1, h - 1);
    if (clipped)
        clipped->setClipping(false);

    drawn_ = CurrentLook();
    drawnBackground_ = PixelOf(drawn_.colour);
    drawnBorder_ = PixelOf(drawn_.border);
    drawnFill_ = fill;
    drawnText_ = text ? TextReach(place) : QRect();
    drawnValid_ = true;
}

void TProgressBar::DrawSegmentsOn(TCanvas &c, int fill, int downTo, int w, int h, int barSize, bool horizontal)
{
    c.Pen().SetColor(BarColour);
    c.Brush().SetColor(BarColour);
    // From the moving edge back to the start: a whole segment always touches the edge.
    const int step = barSize + 3;
    for (int at = fill; at > downTo; at -= step) {
        if (horizontal)
            c.RoundRect(at - barSize, 2, at, h - 2, 4, 4);
        else
            c.RoundRect(2, at - barSize, w - 2, at, 4, 4);
    }
}

bool TProgressBar::StripFits(bool horizontal) const
{
    // Every segment lies within its own step and is drawn aliased: a segment moved by whole
    // device pixels is the same segment. A fractional ratio would move them by parts of a
    // pixel; a segment less than two pixels either way has no inside, and scaled, its
    // outline reaches past its end.
    const qreal ratio = image_.devicePixelRatio();
    const int thickness = horizontal ? Height() : Width();
    return segmentCache_ && ratio == std::floor(ratio) && barSize_ >= 2 && thickness >= 6;
}

void TProgressBar::FitStrip(bool horizontal)
{
    const int w = Width();
    const int h = Height();
    const qreal ratio = image_.devicePixelRatio();
    if (segments_.size() != image_.size() || segments_.devicePixelRatio() != ratio || segmentsColour_ != Color() ||
        segmentsBarSize_ != barSize_ || segmentsOrientation_ != orientation_) {
        segments_ = QImage(image_.size(), image_.format());
        segments_.setDevicePixelRatio(ratio);
        segments_.fill(ToQColor(Color()));
        TCanvas strip;
        strip.SetImage(&segments_);
        DrawSegmentsOn(strip, horizontal ? w : h, 0, w, h, barSize_, horizontal);
        strip.SetImage(nullptr);
        segmentsColour_ = Color();
        segmentsBarSize_ = barSize_;
        segmentsOrientation_ = orientation_;
    }
}

int TProgressBar::LayStrip(int fill, bool horizontal)
{
    const int w = Width();
    const int h = Height();
    const qreal ratio = image_.devicePixelRatio();
    FitStrip(horizontal);
    QPainter *p = imageCanvas_.Painter();
    // The background covers all but the last column and row: so does the copy.
    const int length = horizontal ? w : h;
    const int laid = std::min(fill, length - 1);
    if (!p || laid <= 0)
        return 0;
    // The strip's pixels from length - fill on, to the bar's first ones.
    const int k = static_cast<int>(ratio);
    const int from = (length - fill) * k;
    const QRect target = horizontal ? QRect(0, 0, laid, h - 1) : QRect(0, 0, w - 1, laid);
    const QRect source = horizontal ? QRect(from, 0, laid * k, (h - 1) * k) : QRect(0, from, (w - 1) * k, laid * k);
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->drawImage(target, segments_, source);
    return laid;
}

// The percentage in the fill (solid style only, when it fits there) or in the
// remainder; none when it fits in neither, or the bar is too thin for it.
bool TProgressBar::PlaceText(int fill, int rest, bool solid, QRect &place, bool &inFill)
{
    TCanvas &c = imageCanvas_;
    const QString text = QString::number(percent_) + QLatin1Char('%');
    const int tw = c.TextWidth(text);
    const int th = c.TextHeight(text);
    const int w = Width();
    const int h = Height();
    const bool horizontal = orientation_ == poHorizontal;
    // Along the bar, and across it.
    const int along = horizontal ? tw : th;
    const int across = horizontal ? th : tw;
    const int thickness = horizontal ? h : w;

    inFill = false;
    if (solid) {
        if (across >= thickness || (along >= fill && along >= rest))
            return false;
        inFill = along <= fill;
    } else if (along >= rest || across >= thickness) {
        return false;
    }

    const int offset = inFill ? (fill - along) / 2 : fill + (rest - along) / 2;
    const int side = (thickness - across) / 2;
    place = horizontal ? QRect(offset, side, tw, th) : QRect(side, offset, tw, th);
    return true;
}

QRect TProgressBar::TextReach(const QRect &place)
{
    // Smoothed glyphs may reach a little past the text's box.
    const int margin = std::max(2, place.height() / 4);
    return place.adjusted(-margin, -margin, margin, margin);
}

void TProgressBar::DrawText(TCanvas &c, const QRect &place, bool inFill)
{
    const QString text = QString::number(percent_) + QLatin1Char('%');
    TFont font = Font();
    if (inFill) {
        font.SetColor(Inverse(BarColour));
        c.Brush().SetColor(BarColour);
    } else {
        font.SetColor(Inverse(Color()));
        c.Brush().SetStyle(bsClear);
    }
    c.SetFont(font);
    c.TextOut(place.left(), place.top(), text);
    c.SetFont(Font());
}

void TProgressBar::Paint()
{
    // A failure is reported; the image keeps the picture and the next paint copies it again.
    RunHandler([&] {
        if (FitImage())
            DrawImage();
        SyncImage();
        imageCanvas_.Release();
        TCanvas &c = Canvas();
        // The top row and the left column are the parent's surface, not the bar's.
        pictureBehind_ = Behind();
        c.Brush().SetColor(pictureBehind_);
        c.FillRect(TRect{0, 0, Width(), 1});
        c.FillRect(TRect{0, 0, 1, Height()});
        if (QPainter *p = c.Painter(); p && !image_.isNull()) {
            p->setCompositionMode(QPainter::CompositionMode_SourceOver);
            p->drawImage(QPoint(1, 1), image_);
            pictureCurrent_ = true;
        }
    });
}

void TProgressBar::ColorChanged()
{
    Redraw();
    TGraphicControl::ColorChanged();
}

void TProgressBar::FontChanged()
{
    imageCanvas_.SetFont(Font());
    Redraw();
    TGraphicControl::FontChanged();
}

Q_COREAPP_STARTUP_FUNCTION(RegisterProgressBarAccessibility)
