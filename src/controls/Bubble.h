#pragma once

#include "platform/Canvas.h"
#include "platform/HintWindow.h"

#include <QImage>
#include <QString>
#include <memory>
#include <vector>

// The balloon of a hint whose text is TW wide and TH high (on one line):
// W = TW + TH / 2 + 6, H = 2 TH + 6.
struct TBubbleSize {
    int Width = 0;
    int Height = 0;
};
TBubbleSize BubbleSize(int textWidth, int textHeight);

// The balloon's outline in window coordinates, seven points (the last repeats the
// first): a text box TW + 6 by TH + 6 and a tail from its bottom edge to the window's
// bottom-right corner (W, H), where the pointer is.
std::vector<TPoint> BalloonOutline(int textWidth, int textHeight);
// The same moved 5 right and 5 down, except the tail's tip, which stays at (W, H).
std::vector<TPoint> ShadowOutline(int textWidth, int textHeight);

// The window's rectangle for a balloon W x H with the pointer at (x, y): its
// bottom-right corner on the pointer, pushed right and down where it would leave the
// screen at the left or top, and left or up at the right or bottom.
TRect BubblePlacement(const TBubbleSize &size, TPoint pointer, const TRect &screen);

// The hint window that shows a hint as a speech balloon with a dotted grey shadow,
// its tail at the mouse pointer. Everything else of the window is see-through: really
// so where the desktop composites, otherwise by showing the screen captured before the
// window appeared.
class TBubbleHintWindow : public THintWindow {
    Q_OBJECT
public:
    explicit TBubbleHintWindow(QWidget *parent = nullptr);
    ~TBubbleHintWindow() override;

    // Takes its size and place from the text and the mouse pointer; rect is ignored.
    void ActivateHint(const TRect &rect, const QString &hint) override;
    // As ActivateHint, with the pointer at a given place.
    void ActivateHintAt(TPoint pointer, const QString &hint);

    // The window's picture: the balloon over the capture, or over transparency.
    const QImage &Image() const { return *image_; }

protected:
    void CreateParams(TCreateParams &params) override;
    void Paint() override;

private:
    // The hint text's width and height on the image's canvas.
    void MeasureText(int &textWidth, int &textHeight);

    std::unique_ptr<QImage> image_;
    TCanvas imageCanvas_;
};
