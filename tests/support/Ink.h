#pragma once

#include "platform/Colour.h"

#include <QColor>
#include <cstdlib>

// The opaque pixel of a colour: what a pixel read from an image, its alpha set, is compared with.
inline QRgb Rgb(TColor colour)
{
    return ToQColor(colour).rgb() | 0xFF000000u;
}

// Text is smoothed: a glyph's edges blend its colour into what lies under it, and its stems
// may miss the exact colour by a little. A pixel counts as text of a colour when every channel
// lies within this much of it (about three quarters covered); a background that differs from
// the colour by more than that in some channel never passes.
constexpr int kInkTolerance = 64;

inline bool IsInk(QRgb pixel, QRgb colour, int tolerance = kInkTolerance)
{
    return std::abs(qRed(pixel) - qRed(colour)) <= tolerance &&
           std::abs(qGreen(pixel) - qGreen(colour)) <= tolerance &&
           std::abs(qBlue(pixel) - qBlue(colour)) <= tolerance;
}

// The same for the canvas's colours (Pixels() and the cl constants).
inline bool IsInkOf(TColor pixel, TColor colour, int tolerance = kInkTolerance)
{
    return IsInk(ToQColor(pixel).rgb(), ToQColor(colour).rgb(), tolerance);
}
