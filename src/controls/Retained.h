#pragma once

#include "platform/Canvas.h"
#include "platform/GraphicControl.h"

#include <QImage>

// Base of a chart that keeps its whole picture in a bitmap of its own size. Redraw
// rebuilds the bitmap; painting only copies it, with its top-left corner at (1, 1)
// of the control, so the control's top row and left column are never painted by it.
class TRetainedCanvas : public TGraphicControl {
    Q_OBJECT
public:
    explicit TRetainedCanvas(QWidget *parent = nullptr);
    ~TRetainedCanvas() override;

    bool DrawEnabled() const { return drawEnabled_; }
    // A change rebuilds the picture (off: nothing is drawn or shown until it is on again).
    void SetDrawEnabled(bool value);

    // Resizes the bitmap to the new size, then rebuilds the picture if there is a parent.
    void SetBounds(int left, int top, int width, int height) override;

    // The retained picture and the canvas that draws on it.
    const QImage &Bitmap();
    TCanvas &BitmapCanvas() { return bitmapCanvas_; }

    // Rebuilds the picture. The base clears it to Color; descendants call it first,
    // draw their content and end with ShowPicture.
    virtual void Redraw();

    // Paints at once what a change shown later (ShowPicture(changed, false)) left for the
    // next paint, unless a paint has shown it already (another control's paint at once
    // paints every part of the window waiting for one).
    void ShowPending();

protected:
    // Shows the rebuilt picture at once; inside a resize event, at the paint that follows
    // (painting at once while a window is being shown loses the parents' first paint).
    void ShowPicture();
    // Shows only this part of the bitmap (in its logical pixels) at once: copies it onto the
    // control's picture and shows that part (ShowNow). The rest must be as shown already. Falls
    // back to ShowPicture where a part cannot be copied alone (a resize, a fractional ratio).
    // Not now: where the part cannot go straight to the screen (CopyNow), it waits for the
    // next paint (or ShowPending), so that another control painted at once can show both with
    // one paint of the window.
    void ShowPicture(const QRect &changed, bool now = true);
    // The bitmap's pixels to write straight, its canvas's painter ended.
    QImage &BitmapPixels();
    // Copies the bitmap onto the control at (1, 1) while DrawEnabled is on and there is a parent.
    void Paint() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Gives the bitmap the control's size; false when it had it already.
    bool FitBitmap();

    bool drawEnabled_ = true;
    bool inResize_ = false;
    QRect pending_;  // on the control: changed, not painted yet
    QImage bitmap_;
    TCanvas bitmapCanvas_;
};
