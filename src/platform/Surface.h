#pragma once

#include <QPoint>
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

// The same for a widget that writes its pixels straight onto the surface: write is called
// for each part (widget coordinates, cut to the widget) with the window's surface and where
// the widget's top left lies on it, in device pixels at ratio, the widget's own. It must
// write every pixel of the part and nothing else.
using TSurfaceWrite = std::function<void(QImage &surface, QPoint origin, const QRect &part)>;
bool WriteToScreen(QWidget *widget, qreal ratio, std::span<const QRect> parts, const TSurfaceWrite &write);

// Sees every copy CopyToScreen or WriteToScreen makes while it lives, as a paint event tells of a repaint:
// the widget and the parts shown (widget coordinates). For watching what reaches the screen.
class TScreenCopyWatch {
public:
    using TSeen = std::function<void(const QWidget *widget, std::span<const QRect> parts)>;
    explicit TScreenCopyWatch(TSeen seen);
    ~TScreenCopyWatch();
    TScreenCopyWatch(const TScreenCopyWatch &) = delete;
    TScreenCopyWatch &operator=(const TScreenCopyWatch &) = delete;

private:
    friend bool WriteToScreen(QWidget *, qreal, std::span<const QRect>, const TSurfaceWrite &);
    TSeen seen_;
};
