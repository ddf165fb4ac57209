#pragma once

#include "platform/Canvas.h"
#include "platform/Colour.h"

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>

// What a window asks of the windowing system when it is created.
constexpr unsigned WS_BORDER = 0x00800000u;
struct TCreateParams {
    unsigned Style = 0;
};

// The application's hint window: a top-level box on top of everything that shows a
// control's hint text without taking the focus or the mouse. The application owns
// one (see TApplication::HintWindowClass) and calls ActivateHint to show a hint.
class THintWindow : public QWidget {
    Q_OBJECT
public:
    explicit THintWindow(QWidget *parent = nullptr);
    ~THintWindow() override;

    // The hint text shown.
    QString Caption() const { return caption_; }
    TColor Color() const { return color_; }
    void SetColor(TColor color);

    // The window's canvas; drawing on it is possible only inside Paint.
    TCanvas &Canvas() { return canvas_; }

    // The size the hint text needs, at (0, 0).
    virtual TRect CalcHintRect(const QString &hint);
    // Stores the text as the caption, moves the window to rect (in global logical
    // pixels; pulled back inside the screen where it would stick out) and shows it on
    // top without activating it.
    virtual void ActivateHint(const TRect &rect, const QString &hint);
    // Hides the window.
    void ReleaseHint();

    // True where the window may have see-through pixels because the desktop composites
    // (decided once at creation; a window without it shows every pixel it paints).
    bool Translucent() const { return translucent_; }
    void SetTranslucent(bool value);

    // Whether the window draws a frame (WS_BORDER of its creation parameters).
    bool Bordered();

protected:
    // Adjusts what the window asks for at its creation (before it is first shown).
    virtual void CreateParams(TCreateParams &params);
    // Draws the window through Canvas: the colour, a frame with a border, the caption.
    virtual void Paint();

    void paintEvent(QPaintEvent *event) override;

private:
    void EnsureCreated();

    QString caption_;
    TColor color_ = RGBColor(255, 255, 128);
    TCanvas canvas_;
    bool translucent_ = false;
    bool created_ = false;
    bool border_ = true;
};

// The class the application instantiates for hints.
using THintWindowClass = std::function<THintWindow *()>;
template <class T>
THintWindowClass HintWindowClassOf()
{
    return [] { return new T(nullptr); };
}

// True if the desktop composites windows with an alpha channel (X11 with a compositing
// manager running, Wayland, the offscreen platform, Windows, macOS).
bool DesktopComposites();

// The screen's pixels in a rectangle of global logical pixels, or a null pixmap where
// the platform cannot read the screen.
QPixmap CaptureScreen(const TRect &rect);
// Replaces how CaptureScreen reads the screen (empty: the screen itself); for tests.
using TScreenReader = std::function<QPixmap(const TRect &rect)>;
void SetScreenReader(TScreenReader reader);

// The rectangle moved (not resized) so that it lies inside bounds where it fits; where
// it is larger than bounds its left and top edges are kept inside.
TRect KeepInside(const TRect &rect, const TRect &bounds);

// The geometry of the screen under a global point (the primary screen if none).
TRect ScreenRectAt(TPoint point);
// The mouse pointer's position on the screen, in global logical pixels.
TPoint MousePosition();
