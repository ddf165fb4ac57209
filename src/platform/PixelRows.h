#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <cstdint>
#include <cstring>

// Blocks of 32-bit pixels, height rows of width, rows a stride of pixels apart. A narrow
// change is many rows of a few pixels each, where a call to memcpy a row costs more than the
// pixels: up to eight a row are moved in two (overlapping) moves of 8 or 16 bytes instead.

// A source stride of 0 copies the one row into every row.
inline void CopyPixels(QRgb *to, qsizetype toStride, const QRgb *from, qsizetype fromStride, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    const auto moves = [&](auto unit) {
        using Unit = decltype(unit);
        constexpr int per = sizeof(Unit) / sizeof(QRgb);
        const int last = width - per;
        for (; height > 0; --height, to += toStride, from += fromStride) {
            Unit a, b;
            std::memcpy(&a, from, sizeof a);
            std::memcpy(&b, from + last, sizeof b);
            std::memcpy(to, &a, sizeof a);
            std::memcpy(to + last, &b, sizeof b);
        }
    };
    struct Pair {
        uint64_t low, high;
    };
    if (width == 1) {
        for (; height > 0; --height, to += toStride, from += fromStride)
            *to = *from;
    } else if (width <= 4) {
        moves(uint64_t());
    } else if (width <= 8) {
        moves(Pair());
    } else {
        const size_t bytes = static_cast<size_t>(width) * sizeof(QRgb);
        for (; height > 0; --height, to += toStride, from += fromStride)
            std::memcpy(to, from, bytes);
    }
}

inline void FillPixels(QRgb *to, qsizetype stride, QRgb colour, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    if (width <= 8) {
        QRgb row[8];
        for (QRgb &p : row)
            p = colour;
        CopyPixels(to, stride, row, 0, width, height);
        return;
    }
    for (; height > 0; --height, to += stride)
        for (int x = 0; x < width; ++x)
            to[x] = colour;
}

// Over target (image's coordinates, cut to both images), each pixel of image takes source's at
// offset from it. Both 32 bits a pixel.
inline void CopyImagePart(QImage &image, QRect target, const QImage &source, QPoint offset)
{
    target &= image.rect();
    target &= source.rect().translated(-offset);
    if (target.isEmpty())
        return;
    const qsizetype to = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    const qsizetype from = source.bytesPerLine() / qsizetype(sizeof(QRgb));
    const QPoint at = target.topLeft() + offset;
    CopyPixels(reinterpret_cast<QRgb *>(image.bits()) + target.top() * to + target.left(), to,
               reinterpret_cast<const QRgb *>(source.constBits()) + at.y() * from + at.x(), from, target.width(),
               target.height());
}
