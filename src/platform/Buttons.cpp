/*
 * Implements a push button that carries a modal result, a drawn glyph, a hint and its own memory
 * of lost keyboard focus. Real clicks arrive through Qt's clicked signal and Click() calls from
 * code, and both end in Clicked(), which hands the result to the enclosing form before OnClick
 * runs. The tick and cross share DrawGlyph, which prepares the pixmap and leaves the shape to a
 * callback.
 */
#include "platform/Buttons.h"

#include "platform/Form.h"
#include "base/Handler.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <utility>

namespace {
// Starts at the parent, so a form passed in is never its own answer. With nested forms the nearest
// wins; a null widget or one outside a form gives nullptr.
TForm *ParentForm(QWidget *w)
{
    for (w = w ? w->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *f = qobject_cast<TForm *>(w))
            return f;
    }
    return nullptr;
}

// The callback draws on an 18-unit grid and multiplies by the scale it is given. When disabled it
// runs twice, so it must then keep the pen set here or the embossing is lost.
QPixmap DrawGlyph(int size, bool disabled, const std::function<void(QPainter &, double)> &draw)
{
    // At the screen's resolution, so the glyph stays sharp on a high-resolution screen.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // Size 18 at ratio 2 makes 36 by 36 device pixels, while the painter still works in 18 logical
    // units.
    QPixmap pm(QSize(size, size) * ratio);
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size / 18.0;
    if (disabled) {
        // Embossed grey, as the old platform's disabled pictures looked.
        p.translate(1, 1);
        p.setPen(QPen(Qt::white, 2.6 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        draw(p, s);
        p.translate(-1, -1);
        p.setPen(QPen(QColor(128, 128, 128), 2.6 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        draw(p, s);
    } else {
        draw(p, s);
    }
    return pm;
}
} // namespace

TBitBtn::TBitBtn(QWidget *parent) : QPushButton(parent)
{
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    if (parent)
        font_ = TFont(parent->font().family(), -parent->font().pixelSize());
    connect(this, &QPushButton::clicked, this, [this] { Clicked(); });
}

void TBitBtn::SetCaption(const QString &caption)
{
    caption_ = caption;
    setText(caption);
}

void TBitBtn::SetKind(TBitBtnKind kind)
{
    kind_ = kind;
    switch (kind) {
    case bkOK:
        SetCaption(QStringLiteral("OK"));
        SetGlyph(TickGlyph(18), TickGlyph(18, true));
        SetDefault(true);
        modalResult_ = mrOk;
        break;
    case bkCancel:
        SetCaption(QStringLiteral("Cancel"));
        SetGlyph(CrossGlyph(18), CrossGlyph(18, true));
        cancel_ = true;
        modalResult_ = mrCancel;
        break;
    // Caption, glyph, flags and modal result stay as they were.
    case bkCustom:
        break;
    }
}

void TBitBtn::SetGlyph(const QIcon &glyph)
{
    setIcon(glyph);
    if (!glyph.isNull() && !glyph.availableSizes().isEmpty())
        setIconSize(glyph.availableSizes().first());
}

void TBitBtn::SetGlyph(const QPixmap &normal, const QPixmap &disabled)
{
    QIcon icon;
    icon.addPixmap(normal, QIcon::Normal);
    if (!disabled.isNull())
        icon.addPixmap(disabled, QIcon::Disabled);
    setIcon(icon);
    setIconSize(normal.size());
}

void TBitBtn::SetDefault(bool value)
{
    default_ = value;
    // Only the look: Enter is handled by the form (Qt's own default needs a QDialog).
    setDefault(value);
}

void TBitBtn::SetHint(const QString &hint)
{
    hint_ = hint;
    UpdateToolTip();
}

void TBitBtn::SetShowHint(bool value)
{
    showHint_ = value;
    UpdateToolTip();
}

void TBitBtn::UpdateToolTip()
{
    setToolTip(showHint_ ? hint_ : QString());
}

void TBitBtn::SetEnabled(bool enabled)
{
    // A repeated disable must stop here: it would find the focus already gone and overwrite
    // focusWasHere_ with false.
    if (enabled == isEnabled())
        return;
    if (!enabled) {
        // The old platform left the focus on a disabled button; Qt passes it on at once.
        focusWasHere_ = hasFocus();
        // Must follow the hasFocus() call, because disabling moves the focus away.
        setEnabled(false);
        focusPassedTo_ = focusWasHere_ ? window()->focusWidget() : nullptr;
        return;
    }
    // Comes before setFocus, since a disabled widget cannot take the focus.
    setEnabled(true);
    const bool wasHere = std::exchange(focusWasHere_, false);
    // Only if nothing moved the focus on meanwhile (a click elsewhere while it was off).
    if (wasHere && window()->focusWidget() == focusPassedTo_.data())
        setFocus(Qt::OtherFocusReason);
    focusPassedTo_ = nullptr;
}

void TBitBtn::SetFont(const TFont &font)
{
    font_ = font;
    setFont(font.ToQFont());
}

// Calls Clicked() directly, so Qt's clicked signal is not emitted.
void TBitBtn::Click()
{
    if (isEnabled())
        Clicked();
}

void TBitBtn::Clicked()
{
    RunHandler([this] {
        // The form gets the result first, so OnClick can still replace it. Without a form only
        // OnClick runs.
        if (modalResult_ != mrNone) {
            if (TForm *form = ParentForm(this))
                form->SetModalResult(modalResult_);
        }
        if (OnClick)
            OnClick();
    });
}

// At size 36 the scale is 2, so the stroke starts at (6, 19).
QPixmap TBitBtn::TickGlyph(int size, bool disabled)
{
    return DrawGlyph(size, disabled, [disabled](QPainter &p, double s) {
        if (!disabled)
            p.setPen(QPen(QColor(0, 128, 0), 2.6 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath path;
        path.moveTo(3 * s, 9.5 * s);
        path.lineTo(7 * s, 14 * s);
        path.lineTo(15 * s, 4 * s);
        p.drawPath(path);
    });
}

QPixmap TBitBtn::CrossGlyph(int size, bool disabled)
{
    return DrawGlyph(size, disabled, [disabled](QPainter &p, double s) {
        if (!disabled)
            p.setPen(QPen(QColor(200, 0, 0), 2.6 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Both diagonals run from 4 to 14 and cross at 9, the centre of the 18-unit grid.
        p.drawLine(QPointF(4 * s, 4 * s), QPointF(14 * s, 14 * s));
        p.drawLine(QPointF(14 * s, 4 * s), QPointF(4 * s, 14 * s));
    });
}
