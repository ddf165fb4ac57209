#include "shell/Icon.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {
// The icon as it was made before its pictures were drawn on demand: all six at once.
QIcon AllPictures()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(ProgramIconPicture(size));
    return icon;
}

QImage Painted(const QIcon &icon, QSize canvas, QRect rect, QIcon::Mode mode)
{
    QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    icon.paint(&p, rect, Qt::AlignCenter, mode);
    return image;
}
} // namespace

// Every size, mode and ratio a window, a title bar or a menu asks for gets the picture a
// plain icon of all six would give, also when the sizes are asked in any order.
TEST(ProgramIcon, AnswersEverySizeAsAnIconOfAllSixPictures)
{
    const QIcon plain = AllPictures();
    const QIcon lazy = ProgramIconSet();
    EXPECT_FALSE(lazy.isNull());
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
        EXPECT_EQ(lazy.availableSizes(mode), plain.availableSizes(mode));
        EXPECT_EQ(lazy.availableSizes(mode, QIcon::On), plain.availableSizes(mode, QIcon::On));
    }
    const QSize sizes[] = {{128, 128}, {20, 20}, {16, 16}, {8, 8}, {24, 24}, {33, 33}, {300, 300},
                           {48, 48}, {32, 16}, {64, 64}, {100, 40}, {1, 1}};
    for (QSize size : sizes) {
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            SCOPED_TRACE(QStringLiteral("%1 x %2, mode %3").arg(size.width()).arg(size.height()).arg(mode).toStdString());
            EXPECT_EQ(lazy.actualSize(size, mode), plain.actualSize(size, mode));
            const QPixmap a = lazy.pixmap(size, 1.0, mode), b = plain.pixmap(size, 1.0, mode);
            EXPECT_EQ(a.size(), b.size());
            EXPECT_EQ(a.toImage(), b.toImage());
            const QPixmap a2 = lazy.pixmap(size, 2.0, mode), b2 = plain.pixmap(size, 2.0, mode);
            EXPECT_EQ(a2.devicePixelRatio(), b2.devicePixelRatio());
            EXPECT_EQ(a2.toImage(), b2.toImage());
        }
    }
    // Painted into a rectangle, as a title bar draws it.
    for (QRect rect : {QRect(2, 3, 16, 16), QRect(0, 0, 40, 30), QRect(5, 5, 64, 64)}) {
        SCOPED_TRACE(rect.width());
        EXPECT_EQ(Painted(ProgramIconSet(), {80, 80}, rect, QIcon::Normal), Painted(plain, {80, 80}, rect, QIcon::Normal));
        EXPECT_EQ(Painted(lazy, {80, 80}, rect, QIcon::Disabled), Painted(plain, {80, 80}, rect, QIcon::Disabled));
    }
}

// The icon's pictures are stored in the program (start-up loads them instead of drawing
// them) and are, pixel for pixel, what ProgramIconPicture draws.
TEST(ProgramIcon, StoredPicturesAreTheDrawnOnes)
{
    for (int size : ProgramIconSizes()) {
        SCOPED_TRACE(size);
        const QImage stored(QStringLiteral(":/icons/program-%1.png").arg(size), "PNG");
        ASSERT_EQ(stored.size(), QSize(size, size)) << "stored picture missing";
        EXPECT_EQ(stored.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  ProgramIconPicture(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied))
            << "draw them again: tests/icon_pictures src/shell/icons";
    }
}
