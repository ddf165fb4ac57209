/*
 * Checks CopyToScreen against real shown windows by reading the pixels of the window's backing
 * store before and after each call. One test compares the copied parts with the source picture and
 * with an ordinary repaint. The others arrange windows so that the part is covered, clipped,
 * hidden or drawn from an unsuitable picture, and expect a refusal. A widget is painted first and
 * its picture changed afterwards without an update, so that new pixels can reach the surface only
 * through the copy until a test repaints.
 */
#include "platform/Surface.h"

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

// DeviceRatio tests also run at QT_SCALE_FACTOR=2 (see tests/CMakeLists.txt).

namespace {

// Shows its picture, as the program's controls do.
class TPictured : public QWidget {
public:
    using QWidget::QWidget;
    QImage picture;

    void Fill(QColor colour)
    {
        // The picture is allocated in device pixels and then tagged with the ratio, so drawing it
        // at (0, 0) fills the widget one pixel to one. At ratio 2 a 100x60 widget gets a 200x120
        // image. Nothing here asks for a repaint: the screen keeps the old colour until paintEvent
        // runs.
        const qreal ratio = devicePixelRatioF();
        picture = QImage(size() * ratio, QImage::Format_RGB32);
        picture.setDevicePixelRatio(ratio);
        picture.fill(colour);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawImage(0, 0, picture);
    }
};

// A window with the pictured widget at (20, 30) in a container at (10, 10), painted red.
struct Window {
    // Declared first because box is constructed with top as its parent. Qt's parent ownership then
    // frees box and widget along with top.
    QWidget top;
    QWidget *box = new QWidget(&top);
    TPictured *widget = new TPictured(box);
    Window()
    {
        top.resize(240, 180);
        box->setGeometry(10, 10, 200, 150);
        widget->setGeometry(20, 30, 100, 60);
        widget->Fill(Qt::red);
        top.show();
        // The surface is read only once the window is exposed. The repaint that follows is
        // immediate, so red is on the surface before a test takes its first snapshot.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&top));
        widget->repaint();
    }
    QImage Surface() const
    {
        QBackingStore *store = top.backingStore();
        const QPaintDevice *device = store ? store->paintDevice() : nullptr;
        // The cast holds only for a raster store, hence the check of the device type. The deep
        // copy keeps a snapshot unchanged by later painting.
        return device && device->devType() == QInternal::Image ? static_cast<const QImage *>(device)->copy() : QImage();
    }
    // What the surface holds over r of the widget, in device pixels.
    QImage Shown(const QImage &surface, const QRect &r) const
    {
        const qreal ratio = surface.devicePixelRatio();
        // The widget lies at (30, 40) in the window, so its part (4, 2, 5, 50) starts at (34, 42).
        // At ratio 2 that is read from (68, 84) with size 10x100.
        const QRect at(r.translated(widget->mapTo(&top, QPoint())).topLeft() * ratio, r.size() * ratio);
        return surface.copy(at);
    }
    QImage Picture(const QRect &r) const
    {
        const qreal ratio = widget->picture.devicePixelRatio();
        return widget->picture.copy(QRect(r.topLeft() * ratio, r.size() * ratio));
    }
};

QImage Solid(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

// The parts copied hold the picture's pixels, device pixel for device pixel, as a repaint would
// show them; the rest of the widget and the window keep theirs; a part past the widget's edge
// is cut to it; a watch sees the copy.
TEST(DeviceRatio, AScreenCopyShowsThePicturesPixelsOfItsPartsAlone)
{
    Window w;
    const QImage before = w.Surface();
    w.widget->Fill(Qt::blue);
    {
        QPainter p(&w.widget->picture);
        // The bar covers x 5 to 7 and y 5 to 44, inside the first part, so a copy taken from a
        // shifted place would not match.
        p.fillRect(QRect(5, 5, 3, 40), Qt::green);
    }
    const QWidget *seenWidget = nullptr;
    std::vector<QRect> seenParts;
    // Declared after the variables it captures by reference, so it is destroyed before them. The
    // span does not own its rectangles, so they are copied out for the comparison below.
    TScreenCopyWatch watch([&](const QWidget *widget, std::span<const QRect> parts) {
        seenWidget = widget;
        seenParts.assign(parts.begin(), parts.end());
    });
    const QRect parts[] = {QRect(4, 2, 5, 50), QRect(90, 50, 30, 30)};
    ASSERT_TRUE(CopyToScreen(w.widget, w.widget->picture, parts));
    EXPECT_EQ(seenWidget, w.widget);
    // The widget is 100x60, so the second part keeps only 10 of its 30 pixels each way.
    const std::vector<QRect> expectedParts = {QRect(4, 2, 5, 50), QRect(90, 50, 10, 10)};
    EXPECT_EQ(seenParts, expectedParts);

    const QImage after = w.Surface();
    for (const QRect &part : expectedParts)
        EXPECT_EQ(w.Shown(after, part).convertToFormat(QImage::Format_RGB32), w.Picture(part));
    // Elsewhere as before: the rest of the widget, and the window round it.
    const QRect untouched(10, 2, 70, 50);
    // This area lies between the two parts, the first ending at x 8 and the second starting at x
    // 90, and must still be red.
    EXPECT_EQ(w.Shown(after, untouched), w.Shown(before, untouched));
    EXPECT_EQ(w.Shown(after, QRect(-20, -30, 20, 60)), w.Shown(before, QRect(-20, -30, 20, 60)));

    // What a repaint of the same parts shows is the same.
    w.widget->repaint(QRect(4, 2, 5, 50));
    // Only the copied parts are repainted. A full repaint would turn the rest of the widget blue
    // and the surfaces would differ.
    w.widget->repaint(QRect(90, 50, 10, 10));
    EXPECT_EQ(w.Surface(), after);
}

// Where a copy could show what the window does not, it copies nothing and says so.
TEST(ScreenCopy, RefusesWhatARepaintWouldShowOtherwise)
{
    struct Case {
        const char *what;
        // Runs on a window already shown and painted, so widgets it adds need their own show().
        std::function<void(Window &)> arrange;
        bool copies;
    };
    const QSize pictureSize(100, 60);
    const Case cases[] = {
        {"open to the screen", [](Window &) {}, true},
        {"a sibling beneath it", [](Window &w) {
             // It overlaps the part, but lower() puts it behind the widget; a new sibling would
             // otherwise be on top.
             auto *under = new QWidget(w.box);
             under->setGeometry(0, 0, 60, 60);
             under->show();
             under->lower();
         }, true},
        {"a sibling away from the part", [](Window &w) {
             // In the widget's coordinates this starts at (80, 50), over the widget's corner but
             // clear of the part, which ends at 50. Overlap counts for the part, not the whole
             // widget.
             auto *away = new QWidget(w.box);
             away->setGeometry(100, 80, 20, 20);
             away->show();
         }, true},
        {"a sibling over the part", [](Window &w) {
             auto *over = new QWidget(w.box);
             over->setGeometry(30, 40, 10, 10);
             over->show();
         }, false},
        {"a widget over its parent", [](Window &w) {
             auto *over = new QWidget(&w.top);
             over->setGeometry(40, 50, 10, 10);
             over->show();
         }, false},
        {"a child of its own over the part", [](Window &w) {
             auto *child = new QWidget(w.widget);
             child->setGeometry(12, 12, 5, 5);
             child->show();
         }, false},
        {"cut off by its parent", [](Window &w) { w.widget->move(170, 30); }, false},
        {"hidden", [](Window &w) { w.widget->hide(); }, false},
        {"the window hidden", [](Window &w) { w.top.hide(); }, false},
        {"updates off", [](Window &w) { w.box->setUpdatesEnabled(false); }, false},
        {"a mask that cuts the part", [](Window &w) { w.widget->setMask(QRegion(0, 0, 30, 30)); }, false},
        {"a mask that holds the part", [](Window &w) { w.widget->setMask(QRegion(5, 5, 50, 50)); }, true},
        {"a parent's mask that cuts the part", [](Window &w) { w.box->setMask(QRegion(0, 0, 45, 45)); }, false},
        {"a native widget", [](Window &w) { w.widget->winId(); }, false},
        {"a picture of another size", [&](Window &w) { w.widget->picture = Solid(pictureSize / 2, Qt::blue); }, false},
        {"a picture with alpha", [](Window &w) {
             // The size and ratio stay the same, so the format alone decides this case.
             w.widget->picture = w.widget->picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
         }, false},
    };
    for (const Case &c : cases) {
        Window w;
        c.arrange(w);
        // Lets repaints caused by the arrangement finish, so that the snapshot changes afterwards
        // only if the copy writes.
        QApplication::processEvents();
        const QImage before = w.Surface();
        // Pictures replaced by a case are left alone, since refilling is meant only for those
        // still of the original format and logical size.
        if (w.widget->picture.format() == QImage::Format_RGB32 && w.widget->picture.deviceIndependentSize() == QSizeF(pictureSize)) {
            const qreal ratio = w.widget->picture.devicePixelRatio();
            w.widget->picture.fill(Qt::blue);
            w.widget->picture.setDevicePixelRatio(ratio);
        }
        int seen = 0;
        TScreenCopyWatch watch([&](const QWidget *, std::span<const QRect>) { ++seen; });
        const QRect part(10, 10, 40, 40);
        EXPECT_EQ(CopyToScreen(w.widget, w.widget->picture, std::span<const QRect>(&part, 1)), c.copies) << c.what;
        // The watch hears of a copy once, and of a refusal not at all.
        EXPECT_EQ(seen, c.copies ? 1 : 0) << c.what;
        if (!c.copies) {
            EXPECT_EQ(w.Surface(), before) << c.what << ": nothing written";
        }
    }
}

// In a multiple-document area the children are siblings in its viewport: a child window over
// another's widget keeps that widget off the screen's copy until it moves away.
TEST(ScreenCopy, AChildWindowOverAnotherKeepsItsWidgetFromTheCopy)
{
    QMainWindow main;
    auto *area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(700, 500);
    auto *lower = new QWidget;
    auto *widget = new TPictured(lower);
    widget->setGeometry(20, 20, 100, 60);
    QMdiSubWindow *below = area->addSubWindow(lower);
    below->setGeometry(0, 0, 250, 200);
    QMdiSubWindow *above = area->addSubWindow(new QWidget);
    // The two child windows overlap from (60, 40) on, which covers the lower right of the pictured
    // widget.
    above->setGeometry(60, 40, 250, 200);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // Activating the window brings it to the front, so the stacking order is settled before the
    // snapshot.
    area->setActiveSubWindow(above);
    QApplication::processEvents();
    widget->Fill(Qt::blue);
    const QRect part = widget->rect();

    const QBackingStore *store = main.backingStore();
    const auto surface = [&] { return static_cast<const QImage *>(const_cast<QBackingStore *>(store)->paintDevice())->copy(); };
    const QImage before = surface();
    EXPECT_FALSE(CopyToScreen(widget, widget->picture, std::span<const QRect>(&part, 1)));
    EXPECT_EQ(surface(), before) << "the window above keeps its pixels";

    // Beyond the lower window's 250x200 area, so nothing covers the widget; events are processed
    // before the copy is tried again.
    above->move(400, 250);
    QApplication::processEvents();
    EXPECT_TRUE(CopyToScreen(widget, widget->picture, std::span<const QRect>(&part, 1)));
}
