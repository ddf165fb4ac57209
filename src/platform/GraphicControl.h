#pragma once

#include "platform/Canvas.h"
#include "platform/Colour.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <span>

class QMouseEvent;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Keys and buttons held during a mouse or key event, combined as flags.
enum TShiftStateFlag : unsigned {
    ssShift = 1u << 0,
    ssAlt = 1u << 1,
    ssCtrl = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
    ssDouble = 1u << 6,
};
using TShiftState = unsigned;

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);

// Base of the program's own display components. The control keeps a picture of its
// own size: Paint draws into it through Canvas, and the widget shows it by copying.
// So a Paint that draws only part of the control leaves the rest of the picture as
// it was, and grabbing the widget gives exactly what Paint drew.
class TGraphicControl : public QWidget {
    Q_OBJECT
public:
    explicit TGraphicControl(QWidget *parent = nullptr);
    ~TGraphicControl() override;

    // Background colour; ParentColor (on at creation) takes the parent's window colour.
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool value);

    // Font; ParentFont (on at creation) takes the parent widget's font.
    const TFont &Font() const { return font_; }
    void SetFont(const TFont &font);
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool value);

    QString Hint() const { return hint_; }
    void SetHint(const QString &hint);
    // The hint shows as a tooltip while ShowHint is on (ParentShowHint: as the parent says).
    bool ShowHint() const;
    void SetShowHint(bool value);
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool value);

    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool value) { setEnabled(value); }

    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    virtual void SetBounds(int left, int top, int width, int height);
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }

    TCanvas &Canvas() { return canvas_; }
    // The retained picture, as Paint left it: Width() x Height() logical pixels at the
    // screen's device pixel ratio (so twice as many device pixels each way at a ratio of 2).
    const QImage &Picture();

    // Paint at once: Paint runs now, and the widget shows the result before returning.
    void PaintNow();
    // Shows parts (control coordinates) of the picture as it is before returning; a Paint
    // that is due comes later.
    void ShowNow(std::span<const QRect> parts);
    void ShowNow(const QRect &part) { ShowNow(std::span<const QRect>(&part, 1)); }
    // The same where the parts can go straight to the screen, without a repaint (see
    // CopyToScreen); false, having shown nothing, where they cannot.
    bool CopyNow(std::span<const QRect> parts);
    bool CopyNow(const QRect &part) { return CopyNow(std::span<const QRect>(&part, 1)); }
    // Paint later: Paint runs at the next paint event.
    void Invalidate();

    bool HasParent() const { return parentWidget() != nullptr; }

protected:
    // Draws the control through Canvas. The default fills it with Color.
    virtual void Paint();
    // Notifications after Color or Font changed; the defaults invalidate.
    virtual void ColorChanged();
    virtual void FontChanged();
    // Any button; the second press of a double click is a press too (with ssDouble).
    // Delivered only while the control is enabled, inside RunHandler.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

    // Gives an off-screen picture the control's size at the screen's resolution (drawn on in
    // logical pixels); false where it has them already. A new picture is filled with fill and,
    // with keepPicture, keeps what fits of the old one, as a bitmap given a new size does.
    bool FitImage(QImage &image, TCanvas &canvas, TColor fill, bool keepPicture);
    // A control that writes some changes straight to the screen (WriteToScreen) brings its
    // picture up to them here; the picture is read or shown only after this.
    virtual void BringPictureUpToDate() {}
    // The picture to write pixels into, as it is.
    QImage &PictureToWrite();

private:
    void FitPicture();
    void AdoptParentColor();
    void AdoptParentFont();
    void Press(QMouseEvent *event, bool doubleClick);
    void UpdateToolTip();

    QImage picture_;
    TCanvas canvas_;
    TColor color_ = clBtnFace;
    TFont font_;
    QString hint_;
    bool parentColor_ = true;
    bool parentFont_ = true;
    bool showHint_ = false;
    bool parentShowHint_ = true;
    bool dirty_ = true;
    bool inPaintEvent_ = false;
    bool presentOnly_ = false;  // the paint event only shows the picture
};
