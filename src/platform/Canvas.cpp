#include "platform/Canvas.h"

#include <QFontMetrics>
#include <QStaticText>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QStringList>
#include <QTextLayout>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <cstdlib>

TFont::TFont() : name_(QStringLiteral("MS Sans Serif")), height_(-11), color_(clWindowText) {}

TFont::TFont(const QString &name, int height, TColor color) : name_(name), height_(height), color_(color) {}

namespace {
// The old platform's bitmap sans serif is not here: a well-hinted sans serif the project
// installs takes its place at the same pixel height (Liberation Sans, whose narrow widths
// keep captions and numbers inside the designed columns). Where it is missing fontconfig
// picks the nearest face (the desktop's sans serif, DejaVu Sans on Debian). A second family
// named here would make Qt work out every fallback face through fontconfig when the font
// is first used, half a millisecond; with one it does so only for a character it lacks.
QStringList FamiliesFor(const QString &name)
{
    if (name.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("Liberation Sans")};
    // The old platform's "System" is the desktop's own face: the application's default
    // family. Named as "System", Qt would look for that family, find none, and work out
    // a fallback list through fontconfig (a millisecond at start-up) to reach the same face.
    if (name.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0 && qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QGuiApplication::font().families();
    return {name};
}
}  // namespace

QString TFont::NameOf(const QFont &font)
{
    if (font.families() == FamiliesFor(QStringLiteral("MS Sans Serif")))
        return QStringLiteral("MS Sans Serif");
    return font.family();
}

QFont TFont::ToQFont() const
{
    QFont font;
    font.setFamilies(FamiliesFor(name_));
    int pixels = std::abs(height_);
    font.setPixelSize(pixels > 0 ? pixels : 11);
    font.setBold(style_ & fsBold);
    font.setItalic(style_ & fsItalic);
    font.setUnderline(style_ & fsUnderline);
    font.setStrikeOut(style_ & fsStrikeOut);
    return font;
}

// The QFont (and its metrics) of the fonts last used; building them is not free. Each
// text drawn in a font keeps its width and its laid-out form (a QStaticText, which draws a
// screenful of grid texts 5-6 % faster than glyph runs kept by hand, with the same pixels:
// bench/bench_canvas_text.cpp): a grid draws the same few texts over and over, often in two
// fonts by turns, and shaping is most of the cost of a short text.
struct TCanvas::FontCache {
    struct Shaped {
        int width = 0;
        QStaticText laidOut;  // for a simple text; others are drawn by drawText
        bool simple = false;
    };
    struct Face {
        TFont key;
        QFont font;
        QFontMetrics metrics{QFont()};
        QHash<QString, Shaped> texts;
    };

    // The faces by last use, the current one first.
    std::vector<std::unique_ptr<Face>> faces;
    Face *current = nullptr;

    void Use(const TFont &f)
    {
        // The colour is the pen's business, not the face's.
        auto same = [&f](const Face &face) { return face.key.Name() == f.Name() && face.key.Height() == f.Height() && face.key.Style() == f.Style(); };
        if (current && same(*current))
            return;
        auto it = std::find_if(faces.begin(), faces.end(), [&](const auto &face) { return same(*face); });
        if (it == faces.end()) {
            if (faces.size() >= MaxFaces)
                faces.pop_back();
            auto face = std::make_unique<Face>();
            face->key = f;
            // The widgets' own font, so that both share one face and font engine. Text is
            // smoothed like widget text (TextOut turns smoothing on); shapes stay aliased.
            face->font = f.ToQFont();
            face->metrics = QFontMetrics(face->font);
            faces.insert(faces.begin(), std::move(face));
        } else
            std::rotate(faces.begin(), it, it + 1);
        current = faces.front().get();
    }

    const QFont &Font() const { return current->font; }
    const QFontMetrics &Metrics() const { return current->metrics; }

    const Shaped &Shape(const QString &text)
    {
        QHash<QString, Shaped> &texts = current->texts;
        auto it = texts.constFind(text);
        if (it != texts.cend())
            return *it;
        if (texts.size() >= MaxTexts)
            texts.clear();
        Shaped shaped;
        // A line of left-to-right text with no control characters (the scripts before
        // Hebrew) lays out as drawText would draw it, whatever the painter's direction
        // but right to left; anything else is measured and left to drawText.
        // Underlines and strike-outs are drawn by drawText, which places them its own way.
        shaped.simple = !(current->key.Style() & (fsUnderline | fsStrikeOut))
                        && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() != 0x7f && c.unicode() < 0x590; });
        shaped.width = current->metrics.horizontalAdvance(text);
        if (shaped.simple) {
            shaped.laidOut.setText(text);
            shaped.laidOut.setTextFormat(Qt::PlainText);
            QTextOption option;
            option.setTextDirection(Qt::LeftToRight);
            option.setFlags(QTextOption::IncludeTrailingSpaces);
            shaped.laidOut.setTextOption(option);
            shaped.laidOut.prepare(QTransform(), current->font);
        }
        return *texts.insert(text, std::move(shaped));
    }

    static constexpr qsizetype MaxTexts = 1024;
    static constexpr size_t MaxFaces = 4;
};

namespace {

QPainter::CompositionMode ModeOf(TPenMode mode)
{
    return mode == pmNotXor ? QPainter::RasterOp_NotSourceXorDestination : QPainter::CompositionMode_SourceOver;
}

// Device pixels per logical pixel of what the painter draws on.
qreal ScaleOf(const QPainter &p)
{
    const QPaintDevice *device = p.device();
    return device ? device->devicePixelRatioF() : 1.0;
}

QRect Normalised(int left, int top, int right, int bottom)
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    return QRect(left, top, right - left, bottom - top);
}

}  // namespace

TCanvas::TCanvas() : fonts_(std::make_unique<FontCache>()) {}

TCanvas::~TCanvas() { Release(); }

void TCanvas::SetImage(QImage *image)
{
    Release();
    image_ = image;
}

void TCanvas::Attach(QPainter *painter)
{
    Release();
    external_ = painter;
}

void TCanvas::Detach() { external_ = nullptr; }

void TCanvas::Release() { own_.reset(); }

QPainter *TCanvas::Painter()
{
    if (external_)
        return external_;
    if (!image_ || image_->isNull())
        return nullptr;
    if (!own_) {
        own_ = std::make_unique<QPainter>(image_);
        own_->setRenderHint(QPainter::Antialiasing, false);
        own_->setRenderHint(QPainter::TextAntialiasing, false);
    }
    return own_.get();
}

void TCanvas::ApplyPen(QPainter &p, bool outline)
{
    p.setCompositionMode(ModeOf(pen_.Mode()));
    if (outline) {
        QPen pen(ToQColor(pen_.Color()));
        // On a scaled device a one-pixel pen is one logical pixel wide, like the fills.
        pen.setWidth(pen_.Width() > 1 || ScaleOf(p) != 1.0 ? pen_.Width() : 0);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
    } else {
        p.setPen(Qt::NoPen);
    }
}

void TCanvas::ApplyBrush(QPainter &p)
{
    if (brush_.Style() == bsSolid)
        p.setBrush(ToQColor(brush_.Color()));
    else
        p.setBrush(Qt::NoBrush);
}

// Bresenham from (x0, y0) towards (x1, y1), the end point itself left out.
void TCanvas::PlotLine(QPainter &p, int x0, int y0, int x1, int y1)
{
    // Straight across or down: the same pixels as a one-pixel rectangle, filled at once
    // (a point list in a raster-op mode costs the paint engine dearly).
    if ((x0 == x1) != (y0 == y1)) {
        const QRect r = x0 == x1 ? QRect(x0, std::min(y0, y1 + 1), 1, std::abs(y1 - y0))
                                 : QRect(std::min(x0, x1 + 1), y0, std::abs(x1 - x0), 1);
        p.fillRect(r, p.pen().color());
        return;
    }
    QVector<QPoint> points;
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    points.reserve(std::max(dx, -dy));
    while (x0 != x1 || y0 != y1) {
        points.append(QPoint(x0, y0));
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    if (points.isEmpty())
        return;
    if (ScaleOf(p) == 1.0) {
        p.drawPoints(points.constData(), static_cast<int>(points.size()));
        return;
    }
    // Scaled, a point is a logical pixel: a square of device pixels.
    QVector<QRect> squares;
    squares.reserve(points.size());
    for (const QPoint &pt : points)
        squares.append(QRect(pt, QSize(1, 1)));
    const QColor colour = p.pen().color();
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRects(squares.constData(), static_cast<int>(squares.size()));
    p.restore();
}

namespace {
// Scaled, the aliased rasteriser puts a stroke centred on the outline; at ratio 1 it
// falls on the pixels right of and below it. Half a logical pixel puts it there again,
// until the guard goes.
[[nodiscard]] auto ShiftStroke(QPainter &p)
{
    const bool shifted = ScaleOf(p) != 1.0;
    if (shifted)
        p.translate(0.5, 0.5);
    return qScopeGuard([&p, shifted] {
        if (shifted)
            p.translate(-0.5, -0.5);
    });
}
} // namespace

void TCanvas::LineTo(int x, int y)
{
    QPainter *p = Painter();
    if (p) {
        ApplyPen(*p, true);
        if (pen_.Width() <= 1)
            PlotLine(*p, penPos_.X, penPos_.Y, x, y);
        else {
            const auto shift = ShiftStroke(*p);
            p->drawLine(penPos_.X, penPos_.Y, x, y);
        }
    }
    penPos_ = {x, y};
}

void TCanvas::FillRect(const TRect &rect)
{
    QPainter *p = Painter();
    if (!p || brush_.Style() == bsClear)
        return;
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->fillRect(Normalised(rect.Left, rect.Top, rect.Right, rect.Bottom), ToQColor(brush_.Color()));
}

namespace {
// The pixels of outer that lie outside inner: a frame. Above, below, then the two sides
// between them, so that no pixel is filled twice (an inverting mode would undo it).
void FillBand(QPainter &p, const QRect &outer, const QRect &inner, const QColor &colour)
{
    const QRect in = inner.intersected(outer);
    if (in.isEmpty()) {
        p.fillRect(outer, colour);
        return;
    }
    if (in.top() > outer.top())
        p.fillRect(QRect(outer.left(), outer.top(), outer.width(), in.top() - outer.top()), colour);
    if (in.bottom() < outer.bottom())
        p.fillRect(QRect(outer.left(), in.bottom() + 1, outer.width(), outer.bottom() - in.bottom()), colour);
    if (in.left() > outer.left())
        p.fillRect(QRect(outer.left(), in.top(), in.left() - outer.left(), in.height()), colour);
    if (in.right() < outer.right())
        p.fillRect(QRect(in.right() + 1, in.top(), outer.right() - in.right(), in.height()), colour);
}
} // namespace

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    QPainter *p = Painter();
    QRect r = Normalised(left, top, right, bottom);
    if (!p || r.isEmpty())
        return;
    // The outline is a band of pen-width pixels centred on the one-pixel frame;
    // the brush fills what lies inside it.
    int w = pen_.Width();
    int before = w / 2;
    QRect outer = r.adjusted(-before, -before, w - 1 - before, w - 1 - before);
    QRect inner = outer.adjusted(w, w, -w, -w);
    p->setCompositionMode(ModeOf(pen_.Mode()));
    if (brush_.Style() == bsSolid) {
        QRect fill = pen_.Mode() == pmCopy ? r : inner;
        if (!fill.isEmpty())
            p->fillRect(fill, ToQColor(brush_.Color()));
    }
    FillBand(*p, outer, inner, ToQColor(pen_.Color()));
}

void TCanvas::Ellipse(int left, int top, int right, int bottom)
{
    QPainter *p = Painter();
    QRect r = Normalised(left, top, right, bottom);
    if (!p || r.isEmpty())
        return;
    ApplyPen(*p, true);
    ApplyBrush(*p);
    const auto shift = ShiftStroke(*p);
    p->drawEllipse(r.adjusted(0, 0, -1, -1));
}

void TCanvas::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight)
{
    QPainter *p = Painter();
    QRect r = Normalised(left, top, right, bottom);
    if (!p || r.isEmpty())
        return;
    ApplyPen(*p, true);
    ApplyBrush(*p);
    const auto shift = ShiftStroke(*p);
    p->drawRoundedRect(r.adjusted(0, 0, -1, -1), cornerWidth / 2.0, cornerHeight / 2.0, Qt::AbsoluteSize);
}

void TCanvas::Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    QPainter *p = Painter();
    QRect r = Normalised(left, top, right, bottom);
    if (!p || r.isEmpty())
        return;
    double cx = (r.left() + r.left() + r.width()) / 2.0;
    double cy = (r.top() + r.top() + r.height()) / 2.0;
    double rx = r.width() / 2.0, ry = r.height() / 2.0;
    // Qt's angles on an ellipse are parametric: scale the rays to the unit circle.
    auto angle = [&](int x, int y) {
        double a = std::atan2(-(y - cy) / ry, (x - cx) / rx) * 180.0 / M_PI;
        return a < 0 ? a + 360.0 : a;
    };
    double start = angle(x1, y1);
    double span = angle(x2, y2) - start;
    if (span <= 0)
        span += 360.0;
    ApplyPen(*p, true);
    ApplyBrush(*p);
    const auto shift = ShiftStroke(*p);
    p->drawPie(r.adjusted(0, 0, -1, -1), qRound(start * 16), qRound(span * 16));
}

void TCanvas::Polygon(const std::vector<TPoint> &points)
{
    QPainter *p = Painter();
    if (!p || points.empty())
        return;
    QPolygon polygon;
    polygon.reserve(static_cast<int>(points.size()));
    for (const TPoint &pt : points)
        polygon.append(QPoint(pt.X, pt.Y));
    ApplyPen(*p, true);
    ApplyBrush(*p);
    const auto shift = ShiftStroke(*p);
    p->drawPolygon(polygon, Qt::OddEvenFill);
}

void TCanvas::Polyline(const std::vector<TPoint> &points)
{
    if (points.empty())
        return;
    QPainter *p = Painter();
    if (p && pen_.Width() > 1 && points.size() > 1) {
        QPolygon line;
        for (const TPoint &pt : points)
            line.append(QPoint(pt.X, pt.Y));
        ApplyPen(*p, true);
        const auto shift = ShiftStroke(*p);
        p->drawPolyline(line);
        penPos_ = points.back();
        return;
    }
    MoveTo(points.front().X, points.front().Y);
    for (size_t i = 1; i < points.size(); ++i)
        LineTo(points[i].X, points[i].Y);
}

void TCanvas::Draw(int x, int y, const QImage &image)
{
    QPainter *p = Painter();
    if (!p || image.isNull())
        return;
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->drawImage(QPoint(x, y), image);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

TColor TCanvas::Pixels(int x, int y)
{
    const QImage *image = image_;
    if (external_) {
        QPaintDevice *device = external_->device();
        image = device && device->devType() == QInternal::Image ? static_cast<QImage *>(device) : nullptr;
    }
    if (!image)
        return 0xFFFFFFFF;
    // Coordinates are logical; a scaled image holds a square of device pixels for each.
    const qreal scale = image->devicePixelRatio();
    const int dx = scale == 1.0 ? x : static_cast<int>(std::floor(x * scale));
    const int dy = scale == 1.0 ? y : static_cast<int>(std::floor(y * scale));
    if (x < 0 || y < 0 || !image->valid(dx, dy))
        return 0xFFFFFFFF;  // no pixel there
    return FromQColor(QColor(image->pixel(dx, dy)));
}

void TCanvas::SetPixels(int x, int y, TColor color)
{
    QPainter *p = Painter();
    if (!p)
        return;
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->fillRect(QRect(x, y, 1, 1), ToQColor(color));
}

void TCanvas::TextOut(int x, int y, const QString &text)
{
    QPainter *p = Painter();
    if (!p || text.isEmpty())
        return;
    FontCache &fonts = *fonts_;
    fonts.Use(font_);
    const FontCache::Shaped &shaped = fonts.Shape(text);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (brush_.Style() == bsSolid)
        p->fillRect(QRect(x, y, shaped.width, fonts.Metrics().height()), ToQColor(brush_.Color()));
    p->setFont(fonts.Font());
    p->setPen(ToQColor(font_.Color()));
    // Only the glyphs are smoothed: the painter's other hints (aliased shapes) stay as set.
    const bool smoothed = p->testRenderHint(QPainter::TextAntialiasing);
    p->setRenderHint(QPainter::TextAntialiasing, true);
    if (shaped.simple && p->layoutDirection() != Qt::RightToLeft)
        p->drawStaticText(QPointF(x, y), shaped.laidOut);
    else
        p->drawText(QPointF(x, y + fonts.Metrics().ascent()), text);
    p->setRenderHint(QPainter::TextAntialiasing, smoothed);
    penPos_ = {x + shaped.width, y};
}

void TCanvas::TextRect(const TRect &rect, int x, int y, const QString &text)
{
    QPainter *p = Painter();
    if (!p)
        return;
    p->save();
    p->setClipRect(Normalised(rect.Left, rect.Top, rect.Right, rect.Bottom), Qt::IntersectClip);
    TextOut(x, y, text);
    p->restore();
}

int TCanvas::TextWidth(const QString &text)
{
    FontCache &fonts = *fonts_;
    fonts.Use(font_);
    return fonts.Shape(text).width;
}

int TCanvas::TextHeight(const QString &)
{
    FontCache &fonts = *fonts_;
    fonts.Use(font_);
    return fonts.Metrics().height();
}
