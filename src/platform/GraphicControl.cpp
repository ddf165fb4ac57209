/*
 * Keeps an off-screen picture the size of the control; Paint draws it through canvas_, and the
 * paint event copies it to the widget. dirty_ records that a full Paint is due: the next paint
 * event clears it and runs Paint, unless presentOnly_ is set. The canvas releases the picture
 * before it is read, copied or replaced. Colour and font follow the parent until they are set
 * directly, and mouse events are translated before they reach the virtual handlers.
 */
#include "platform/GraphicControl.h"

#include "base/Handler.h"
#include "platform/Surface.h"

#include <QEvent>
#include <QFontInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <utility>

// A left press with Shift held gives ssShift | ssLeft, 1 + 8 = 9. On a release Qt no longer counts
// the released button among the buttons held, so MouseUp learns of it from its button argument and
// not from a flag.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState state = 0;
    if (modifiers & Qt::ShiftModifier)
        state |= ssShift;
    if (modifiers & Qt::AltModifier)
        state |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        state |= ssCtrl;
    if (buttons & Qt::LeftButton)
        state |= ssLeft;
    if (buttons & Qt::RightButton)
        state |= ssRight;
    if (buttons & Qt::MiddleButton)
        state |= ssMiddle;
    return state;
}

namespace {

// On false the button is left unset, so callers must stop there; presses of other buttons go no
// further.
bool ButtonOf(Qt::MouseButton qt, TMouseButton &button)
{
    switch (qt) {
    case Qt::LeftButton: button = mbLeft; return true;
    case Qt::RightButton: button = mbRight; return true;
    case Qt::MiddleButton: button = mbMiddle; return true;
    default: return false;
    }
}

}  // namespace

TGraphicControl::TGraphicControl(QWidget *parent) : QWidget(parent)
{
    // The picture covers the whole control: nothing behind it needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    canvas_.SetImage(&picture_);
    AdoptParentColor();
    AdoptParentFont();
    canvas_.SetFont(font_);
}

// The canvas points at picture_, so it is detached while both members still exist.
TGraphicControl::~TGraphicControl() { canvas_.SetImage(nullptr); }

void TGraphicControl::SetColor(TColor color)
{
    // Cleared even when the colour is unchanged: setting a colour directly ends the following of
    // the parent.
    parentColor_ = false;
    if (color == color_)
        return;
    color_ = color;
    ColorChanged();
}

void TGraphicControl::SetParentColor(bool value)
{
    if (value == parentColor_)
        return;
    parentColor_ = value;
    if (value && parentWidget()) {
        TColor before = color_;
        AdoptParentColor();
        if (color_ != before)
            ColorChanged();
    }
}

void TGraphicControl::AdoptParentColor()
{
    if (!parentColor_ || !parentWidget())
        return;
    // A parent of this class keeps its colour in color_ and not in its palette, so it is asked
    // directly.
    if (auto *control = qobject_cast<TGraphicControl *>(parentWidget()))
        color_ = control->Color();
    else
        color_ = FromQColor(parentWidget()->palette().color(QPalette::Window));
}

void TGraphicControl::SetFont(const TFont &font)
{
    parentFont_ = false;
    if (font == font_)
        return;
    font_ = font;
    FontChanged();
}

void TGraphicControl::SetParentFont(bool value)
{
    if (value == parentFont_)
        return;
    parentFont_ = value;
    if (value && parentWidget()) {
        TFont before = font_;
        AdoptParentFont();
        if (!(font_ == before))
            FontChanged();
    }
}

void TGraphicControl::AdoptParentFont()
{
    if (!parentFont_ || !parentWidget())
        return;
    if (auto *control = qobject_cast<TGraphicControl *>(parentWidget())) {
        font_ = control->Font();
        return;
    }
    QFont qt = parentWidget()->font();
    // QFontInfo gives a pixel size even where the font was set in points, for which
    // QFont::pixelSize returns -1. The size goes in negated: 12 pixels becomes -12.
    TFont font(TFont::NameOf(qt), -QFontInfo(qt).pixelSize(), FromQColor(parentWidget()->palette().color(QPalette::WindowText)));
    TFontStyles style = 0;
    if (qt.bold())
        style |= fsBold;
    if (qt.italic())
        style |= fsItalic;
    font.SetStyle(style);
    font_ = font;
}

void TGraphicControl::SetHint(const QString &hint)
{
    hint_ = hint;
    UpdateToolTip();
}

// Climbs the parents until one has its own setting; a chain that ends at another kind of widget,
// or at no parent, counts as on.
bool TGraphicControl::ShowHint() const
{
    if (!parentShowHint_)
        return showHint_;
    if (auto *control = qobject_cast<TGraphicControl *>(parentWidget()))
        return control->ShowHint();
    return true;
}

void TGraphicControl::SetShowHint(bool value)
{
    showHint_ = value;
    parentShowHint_ = false;
    UpdateToolTip();
}

void TGraphicControl::SetParentShowHint(bool value)
{
    parentShowHint_ = value;
    UpdateToolTip();
}

void TGraphicControl::UpdateToolTip() { setToolTip(ShowHint() ? hint_ : QString()); }

void TGraphicControl::SetBounds(int left, int top, int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (QRect(left, top, width, height) == geometry())
        return;
    setGeometry(left, top, width, height);
    // Fitted now because Qt holds back the resize event of a hidden widget until it is shown, and
    // the canvas may be drawn on before that.
    FitPicture();
    Invalidate();
}

// A Paint still due is not run here, so the picture can be older than the last Invalidate.
const QImage &TGraphicControl::Picture()
{
    BringPictureUpToDate();
    canvas_.Release();
    return picture_;
}

QImage &TGraphicControl::PictureToWrite()
{
    canvas_.Release();
    return picture_;
}

bool TGraphicControl::FitImage(QImage &image, TCanvas &canvas, TColor fill, bool keepPicture)
{
    const QSize logical(std::max(width(), 0), std::max(height(), 0));
    const qreal ratio = devicePixelRatioF();
    // Sizes are compared in whole logical pixels because scaling rounds: a width of 101 at a ratio
    // of 1.5 gives 152 device pixels, which read back as 101.33 and round to 101. A null image
    // matches a control of size 0 x 0 whatever the ratio.
    if (image.deviceIndependentSize().toSize() == logical && (image.isNull() || image.devicePixelRatio() == ratio))
        return false;
    canvas.Release();
    QImage fresh((QSizeF(logical) * ratio).toSize(), QImage::Format_RGB32);
    fresh.setDevicePixelRatio(ratio);
    if (!fresh.isNull()) {
        fresh.fill(ToQColor(fill));
        if (keepPicture && !image.isNull()) {
            QPainter p(&fresh);
            p.drawImage(0, 0, image);
        }
    }
    image = std::move(fresh);
    return true;
}

void TGraphicControl::FitPicture()
{
    if (FitImage(picture_, canvas_, color_, true))
        dirty_ = true;
}

void TGraphicControl::PaintNow()
{
    FitPicture();
    // A control of no size keeps an empty picture and paints nothing until it grows.
    if (picture_.isNull()) {
        dirty_ = true;
        return;
    }
    RunHandler([this] { Paint(); });
    canvas_.Release();
    // Shows what Paint drew without letting a pending full paint run now (it would undo a
    // partial paint's purpose); that paint comes later instead.
    ShowNow(rect());
}

void TGraphicControl::ShowNow(std::span<const QRect> parts)
{
    // Inside a paint event a repaint would recurse, and that event copies the picture at its end
    // anyway.
    if (!isVisible() || inPaintEvent_)
        return;
    if (!CopyNow(parts)) {
        QRegion area;
        for (const QRect &part : parts)
            area += part;
        // repaint runs paintEvent before it returns, so the flag covers just that event.
        presentOnly_ = true;
        repaint(area);
        presentOnly_ = false;
    }
    // Checked last, as the paint event above can itself set dirty_ when it fits the picture to a
    // new size.
    if (dirty_)
        update();
}

bool TGraphicControl::CopyNow(std::span<const QRect> parts)
{
    if (!isVisible() || inPaintEvent_)
        return false;
    BringPictureUpToDate();
    canvas_.Release();
    return CopyToScreen(this, picture_, parts);
}

void TGraphicControl::Invalidate()
{
    dirty_ = true;
    update();
}

void TGraphicControl::Paint()
{
    canvas_.Brush().SetColor(color_);
    canvas_.FillRect(TRect{0, 0, Width(), Height()});
}

void TGraphicControl::ColorChanged() { Invalidate(); }

void TGraphicControl::FontChanged() { Invalidate(); }

void TGraphicControl::MouseDown(TMouseButton, TShiftState, int, int) {}
void TGraphicControl::MouseMove(TShiftState, int, int) {}
void TGraphicControl::MouseUp(TMouseButton, TShiftState, int, int) {}

void TGraphicControl::paintEvent(QPaintEvent *)
{
    FitPicture();
    if (picture_.isNull())
        return;
    inPaintEvent_ = true;
    if (dirty_ && !presentOnly_) {
        // Cleared before Paint, so that an Invalidate made during Paint stays recorded for the
        // next event.
        dirty_ = false;
        RunHandler([this] { Paint(); });
    }
    BringPictureUpToDate();
    canvas_.Release();
    QPainter p(this);
    p.drawImage(0, 0, picture_);
    inPaintEvent_ = false;
}

void TGraphicControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FitPicture();
    // SetBounds may have fitted the picture already, leaving FitPicture nothing to do; the new
    // size needs a full Paint either way.
    dirty_ = true;
}

void TGraphicControl::Press(QMouseEvent *event, bool doubleClick)
{
    TMouseButton button;
    if (!isEnabled() || !ButtonOf(event->button(), button))
        return;
    TShiftState shift = ShiftStateOf(event->modifiers(), event->buttons()) | (doubleClick ? ssDouble : 0u);
    QPoint at = event->position().toPoint();
    RunHandler([&] { MouseDown(button, shift, at.x(), at.y()); });
}

void TGraphicControl::mousePressEvent(QMouseEvent *event) { Press(event, false); }

void TGraphicControl::mouseDoubleClickEvent(QMouseEvent *event) { Press(event, true); }

void TGraphicControl::mouseMoveEvent(QMouseEvent *event)
{
    if (!isEnabled())
        return;
    QPoint at = event->position().toPoint();
    TShiftState shift = ShiftStateOf(event->modifiers(), event->buttons());
    RunHandler([&] { MouseMove(shift, at.x(), at.y()); });
}

void TGraphicControl::mouseReleaseEvent(QMouseEvent *event)
{
    TMouseButton button;
    if (!isEnabled() || !ButtonOf(event->button(), button))
        return;
    QPoint at = event->position().toPoint();
    TShiftState shift = ShiftStateOf(event->modifiers(), event->buttons());
    RunHandler([&] { MouseUp(button, shift, at.x(), at.y()); });
}

void TGraphicControl::changeEvent(QEvent *event)
{
    switch (event->type()) {
    // A new parent can change the hint, colour and font, so this case runs on through all three; a
    // palette change stops after the colour.
    case QEvent::ParentChange:
        UpdateToolTip();
        [[fallthrough]];
    case QEvent::PaletteChange:
        if (parentColor_ && parentWidget()) {
            TColor before = color_;
            AdoptParentColor();
            if (color_ != before)
                RunHandler([this] { ColorChanged(); });
        }
        if (event->type() == QEvent::PaletteChange)
            break;
        [[fallthrough]];
    case QEvent::FontChange:
        if (parentFont_ && parentWidget()) {
            TFont before = font_;
            AdoptParentFont();
            if (!(font_ == before))
                RunHandler([this] { FontChanged(); });
        }
        break;
    case QEvent::EnabledChange:
        // Shows the picture again without setting dirty_, so Paint runs only if it was already
        // due.
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

bool TGraphicControl::event(QEvent *event) { return QWidget::event(event); }
