#pragma once

#include <QRect>
#include <functional>
#include <span>

class QImage;
class QWidget;

// Copies parts (widget coordinates; what lies off the widget is left out, as a repaint does)
// of picture, a picture of the whole widget at its device pixel ratio, straight into the
// widget's window's backing store, and flushes them to the screen: what repainting them would
// show, without the widget repaint's passes over the window. False, having changed nothing,
// where that would not be exactly what a repaint shows: a widget hidden, clipped by a parent,
// overlapped by a sibling or a child, native, with a mask or an effect, a window not exposed,
// or surfaces that differ in format or ratio. The caller then repaints.
bool CopyToScreen(QWidget *widget, const QImage &picture, std::span<const QRect> parts);

// Sees every copy CopyToScreen makes while it lives, as a paint event tells of a repaint:
// the widget and the parts shown (widget coordinates). For watching what reaches the screen.
class TScreenCopyWatch {
public:
    using TSeen = std::function<void(const QWidget *widget, std::span<const QRect> parts)>;
    explicit TScreenCopyWatch(TSeen seen);
    ~TScreenCopyWatch();
    TScreenCopyWatch(const TScreenCopyWatch &) = delete;
    TScreenCopyWatch &operator=(const TScreenCopyWatch &) = delete;

private:
    friend bool CopyToScreen(QWidget *, const QImage &, std::span<const QRect>);
    TSeen seen_;
};
