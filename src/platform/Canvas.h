#pragma once

#include "platform/Colour.h"

#include <QFont>
#include <QString>
#include <initializer_list>
#include <memory>
#include <vector>

class QImage;
class QPainter;
class QPaintDevice;

struct TPoint {
    int X = 0;
    int Y = 0;
};

// A rectangle from (Left, Top) to (Right, Bottom): it covers columns Left..Right-1
// and rows Top..Bottom-1.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TRect &) const = default;
};

inline TRect Rect(int left, int top, int right, int bottom) { return TRect{left, top, right, bottom}; }

enum TPenMode { pmCopy, pmNotXor };
enum TBrushStyle { bsSolid, bsClear };

class TPen {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }
    int Width() const { return width_; }
    void SetWidth(int width) { width_ = width < 1 ? 1 : width; }
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode mode) { mode_ = mode; }

private:
    TColor color_ = clBlack;
    int width_ = 1;
    TPenMode mode_ = pmCopy;
};

class TBrush {
public:
    TColor Color() const { return color_; }
    // Giving the brush a colour makes it solid again.
    void SetColor(TColor color)
    {
        color_ = color;
        style_ = bsSolid;
    }
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle style) { style_ = style; }

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
};

enum TFontStyle : unsigned { fsBold = 1u << 0, fsItalic = 1u << 1, fsUnderline = 1u << 2, fsStrikeOut = 1u << 3 };
using TFontStyles = unsigned;

// A font by name and height; a negative height is the character height in pixels,
// a positive one the cell height (both given to Qt as a pixel size). Missing fonts
// fall back to what Qt finds. Text is drawn without antialiasing.
class TFont {
public:
    TFont();
    TFont(const QString &name, int height, TColor color = clBlack);

    QString Name() const { return name_; }
    int Height() const { return height_; }
    void SetHeight(int height) { height_ = height; }
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style) { style_ = style; }

    QFont ToQFont() const;
    // The name whose ToQFont gives this font's families ("MS Sans Serif" for the faces
    // that stand in for it), so that a font taken from a widget resolves as the widget's.
    static QString NameOf(const QFont &font);
    bool operator==(const TFont &) const = default;

private:
    QString name_;
    int height_;
    TColor color_;
    TFontStyles style_ = 0;
};

// Drawing with the old conventions over a QPainter: integer coordinates, no
// antialiasing, a rectangle's right and bottom edge excluded, a line's end point
// left unpainted. The canvas draws either on a QImage (opening its own painter on
// first use, closed by Release) or through a painter that someone else holds.
// Coordinates are logical pixels. On a device with a pixel ratio above 1 (a sharp
// picture for a high-resolution screen) every logical pixel, also of a one-pixel
// line, is a square of ratio x ratio device pixels; text and curves use the finer grid.
class TCanvas {
public:
    TCanvas();
    ~TCanvas();
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;

    // Draw on this image (nullptr: on nothing). Ends any painter of the canvas.
    void SetImage(QImage *image);
    QImage *Image() const { return image_; }
    // Draw through a painter owned elsewhere until Detach; Pixels reads need an image device.
    void Attach(QPainter *painter);
    void Detach();
    // Ends the painter the canvas opened on its image, so the image can be read or resized.
    void Release();

    TPen &Pen() { return pen_; }
    TBrush &Brush() { return brush_; }
    TFont &Font() { return font_; }
    void SetFont(const TFont &font) { font_ = font; }

    TPoint PenPos() const { return penPos_; }
    void MoveTo(int x, int y) { penPos_ = {x, y}; }
    void LineTo(int x, int y);

    void FillRect(const TRect &rect);   // the brush only, no outline
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const TRect &rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    void Ellipse(int left, int top, int right, int bottom);
    void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
    // The sector of the ellipse in the box, counter-clockwise from the ray through
    // (x1, y1) to the ray through (x2, y2).
    void Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
    void Polygon(const std::vector<TPoint> &points);
    void Polygon(std::initializer_list<TPoint> points) { Polygon(std::vector<TPoint>(points)); }
    void Polyline(const std::vector<TPoint> &points);
    void Polyline(std::initializer_list<TPoint> points) { Polyline(std::vector<TPoint>(points)); }

    // Copies the image with its top-left corner at (x, y), its pixels (alpha included)
    // replacing what was there.
    void Draw(int x, int y, const QImage &image);

    TColor Pixels(int x, int y);
    void SetPixels(int x, int y, TColor color);

    // Text with its top-left corner at (x, y) in the font's colour, on the brush
    // colour when the brush is solid, transparent when it is clear.
    void TextOut(int x, int y, const QString &text);
    // The same, clipped to rect.
    void TextRect(const TRect &rect, int x, int y, const QString &text);
    int TextWidth(const QString &text);
    int TextHeight(const QString &text);

    // The painter in use (opened on the image if needed), or nullptr with nothing to draw on.
    QPainter *Painter();

private:
    void ApplyPen(QPainter &p, bool outline);
    void ApplyBrush(QPainter &p);
    void PlotLine(QPainter &p, int x0, int y0, int x1, int y1);

    QImage *image_ = nullptr;
    std::unique_ptr<QPainter> own_;
    QPainter *external_ = nullptr;
    TPen pen_;
    TBrush brush_;
    TFont font_;
    TPoint penPos_;
    struct FontCache;
    std::unique_ptr<FontCache> fonts_;
};
