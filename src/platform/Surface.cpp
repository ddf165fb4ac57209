#include "platform/Surface.h"

#include "platform/PixelRows.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QRegion>
#include <QWidget>
#include <QWindow>
#include <utility>
#include <vector>

namespace {

std::vector<TScreenCopyWatch *> &Watches()
{
    static std::vector<TScreenCopyWatch *> watches;
    return watches;
}

bool FourBytesAPixel(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

// Whether a child widget of parent stacked above (after) the one at index, or any child of
// parent when index is -1, covers part of r (parent coordinates).
bool Covered(const QWidget *parent, qsizetype index, const QRect &r)
{
    const QObjectList &children = parent->children();
    for (qsizetype i = index + 1; i < children.size(); ++i) {
        const QObject *child = children.at(i);
        if (!child->isWidgetType())
            continue;
        const auto *w = static_cast<const QWidget *>(child);
        if (!w->isWindow() && !w->isHidden() && w->geometry().intersects(r))
            return true;
    }
    return false;
}

// Whether r (widget coordinates) of the widget shows on its window's surface exactly as the
// widget paints it: within every parent, under nothing, on the window's own surface.
bool WhollyShown(const QWidget *widget, QRect r, QPoint &inWindow)
{
    if (Covered(widget, -1, r))
        return false;
    // A mask (a child window's rounded corners) may leave the part wholly shown.
    const auto masked = [](const QWidget *w, const QRect &part) {
        const QRegion mask = w->mask();
        if (mask.isEmpty())
            return false;
        for (const QRect &band : mask)
            if (band.contains(part))
                return false;
        return !QRegion(part).subtracted(mask).isEmpty();
    };
    const QWidget *w = widget;
    while (!w->isWindow()) {
        if (w->internalWinId() || w->graphicsEffect() || masked(w, r))
            return false;
        const QWidget *parent = w->parentWidget();
        if (!parent)
            return false;
        r.translate(w->pos());
        if (!parent->rect().contains(r) || Covered(parent, parent->children().indexOf(w), r))
            return false;
        w = parent;
    }
    if (w->graphicsEffect() || masked(w, r))
        return false;
    inWindow = r.topLeft();
    return true;
}

}  // namespace

bool WriteToScreen(QWidget *widget, qreal ratio, std::span<const QRect> wanted, const TSurfaceWrite &write)
{
    const int k = static_cast<int>(ratio);
    if (wanted.empty() || wanted.size() > 8 || !widget->isVisible() || !widget->updatesEnabled() || ratio != k ||
        k < 1 || widget->devicePixelRatioF() != ratio)
        return false;
    QRect parts[8];
    int count = 0;
    QRect bounds;
    for (const QRect &r : wanted)
        if (const QRect part = r & widget->rect(); !part.isEmpty()) {
            parts[count++] = part;
            bounds |= part;
        }
    if (count == 0)
        return true;  // nothing of it on the widget
    QWidget *top = widget->window();
    QWindow *handle = top->windowHandle();
    QBackingStore *store = top->backingStore();
    // A window whose widgets compose through OpenGL or another 3D interface (an OpenGL widget
    // in it) shows its surface another way.
    if (!handle || !handle->isExposed() || handle->surfaceType() != QSurface::RasterSurface || !store ||
        store->size() != top->size())
        return false;
    QPoint at;
    if (!WhollyShown(widget, bounds, at))
        return false;
    const QPoint shift = at - bounds.topLeft();  // widget to window coordinates
    const QRect onSurface((bounds.topLeft() + shift) * k, bounds.size() * k);
    const auto surfaceFits = [&](const QPaintDevice *device) {
        if (!device || device->devType() != QInternal::Image)
            return false;
        const auto *image = static_cast<const QImage *>(device);
        return FourBytesAPixel(image->format()) && image->devicePixelRatio() == ratio &&
               image->rect().contains(onSurface);
    };
    if (!surfaceFits(store->paintDevice()))
        return false;
    // One paint for each part: a surface with an alpha channel clears all of what a paint
    // begins on. On an X display one flush for all of them, as each flush is a write to the
    // server; elsewhere a flush costs less than the region of several parts.
    static const bool oneFlush = QGuiApplication::platformName() == QLatin1String("xcb");
    QRegion flushed;
    for (int i = 0; i < count; ++i) {
        const QRegion target(parts[i].translated(shift));
        store->beginPaint(target);
        QPaintDevice *device = store->paintDevice();
        if (!surfaceFits(device)) {
            // Resized in beginning the first paint; the later ones find it as that left it.
            store->endPaint();
            if (i == 0)
                return false;
            widget->update();
            count = i;
            break;
        }
        write(*static_cast<QImage *>(device), shift * k, parts[i]);
        store->endPaint();
        if (oneFlush && count > 1)
            flushed += target;
        else
            store->flush(target, handle);
    }
    if (!flushed.isEmpty())
        store->flush(flushed, handle);
    for (TScreenCopyWatch *watch : Watches())
        watch->seen_(widget, std::span<const QRect>(parts, count));
    return true;
}

bool CopyToScreen(QWidget *widget, const QImage &picture, std::span<const QRect> parts)
{
    if (picture.isNull() || picture.deviceIndependentSize() != QSizeF(widget->size()) ||
        picture.format() != QImage::Format_RGB32)
        return false;
    const int k = static_cast<int>(picture.devicePixelRatio());
    return WriteToScreen(widget, picture.devicePixelRatio(), parts, [&](QImage &surface, QPoint origin, const QRect &part) {
        CopyImagePart(surface, QRect(origin + part.topLeft() * k, part.size() * k), picture, -origin);
    });
}

TScreenCopyWatch::TScreenCopyWatch(TSeen seen) : seen_(std::move(seen)) { Watches().push_back(this); }

TScreenCopyWatch::~TScreenCopyWatch() { std::erase(Watches(), this); }
