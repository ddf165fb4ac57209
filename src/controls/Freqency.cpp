#include "controls/Freqency.h"

#include "base/Handler.h"
#include "base/RealInteger.h"
#include "controls/ControlAccessibility.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Nearest whole number, halves to the even neighbour.
int Round(double x) { return static_cast<int>(std::nearbyint(x)); }

// A font size in points as the pixel height of the characters, at 96 pixels per inch.
int PointsToHeight(int points) { return -((points * 96 + 36) / 72); }

}  // namespace

TFrequencyChart::TFrequencyChart(QWidget *parent) : TRetainedCanvas(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    FollowFont();
}

TFrequencyChart::~TFrequencyChart() = default;

void TFrequencyChart::SetStyle(ChartTypes style)
{
    if (style == style_)
        return;
    style_ = style;
    Redraw();
}

void TFrequencyChart::SetAxisColor(TColor colour)
{
    if (colour == axisColor_)
        return;
    axisColor_ = colour;
    Redraw();
}

void TFrequencyChart::SetFilled(bool value)
{
    if (value == filled_)
        return;
    filled_ = value;
    Redraw();
}

void TFrequencyChart::SetFontHeight(uint16_t points)
{
    if (points == fontHeight_)
        return;
    fontHeight_ = points;
    BitmapCanvas().Font().SetHeight(PointsToHeight(fontHeight_));
    Redraw();
}

void TFrequencyChart::FollowFont()
{
    TFont font = Font();
    font.SetHeight(PointsToHeight(fontHeight_));
    BitmapCanvas().SetFont(font);
}

void TFrequencyChart::ColorChanged()
{
    Redraw();
    TRetainedCanvas::ColorChanged();
}

void TFrequencyChart::FontChanged()
{
    FollowFont();
    Redraw();
    TRetainedCanvas::FontChanged();
}

void TFrequencyChart::SetColumnValue(int16_t column, int16_t value, bool showNow)
{
    auto it = std::find_if(data_.begin(), data_.end(), [column](const TChartColumn &c) { return c.Column == column; });
    const bool appended = it == data_.end();
    if (!appended)
        it->Value = value;
    else
        data_.push_back(TChartColumn{column, value});
    ChartValuesChanged(this);
    const int index = appended ? DataCount() - 1 : static_cast<int>(it - data_.begin());
    if (!DrawBarChange(index, appended, showNow))
        Redraw();
}

void TFrequencyChart::ClearColumns()
{
    data_.clear();
    data_.shrink_to_fit();
    slots_ = 0;
    scale_ = 0;
    ChartValuesChanged(this);
}

void TFrequencyChart::SetLayout(int16_t columns, int highest)
{
    slots_ = std::max<int16_t>(columns, 0);
    scale_ = std::max(highest, 0);
}

int TFrequencyChart::HighestValue() const
{
    int highest = 1;
    for (const TChartColumn &c : data_)
        highest = std::max<int>(highest, c.Value);
    return highest;
}

int TFrequencyChart::TotalValue() const
{
    int total = 0;
    for (const TChartColumn &c : data_)
        total += c.Value;
    return total;
}

int TFrequencyChart::MaxColumn() const
{
    int highest = -1;
    for (const TChartColumn &c : data_)
        highest = std::max<int>(highest, c.Column);
    return highest;
}

TColor TFrequencyChart::ColumnColour(int index)
{
    switch (index % 4) {
    case 0: return 0x000000FF;
    case 1: return 0x00008000;
    case 2: return 0x00FF0000;
    default: return 0x00FFFFFF;
    }
}

// A column in (nearly) the chart's background colour would not show, as white does on a
// desktop's light grey: it is outlined in the axis colour.
TColor TFrequencyChart::OutlineColour(TColor column) const
{
    const TColor a = ColorToRGB(column), b = ColorToRGB(Color());
    const auto near = [&](int shift) { return std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) <= 32; };
    return near(0) && near(8) && near(16) ? axisColor_ : column;
}

int TFrequencyChart::LabelHeight() { return BitmapCanvas().TextHeight(QStringLiteral("0123456789")) + 2; }

void TFrequencyChart::Redraw()
{
    shown_.valid = false;
    if (!DrawEnabled())
        return;  // nothing is drawn or shown until drawing is on again
    TRetainedCanvas::Redraw();
    TCanvas &c = BitmapCanvas();
    if (MaxColumn() != -1) {
        c.Pen().SetColor(axisColor_);
        c.Brush().SetStyle(filled_ ? bsSolid : bsClear);
        switch (style_) {
        case ctBar:
            DrawBars();
            DrawScale();
            break;
        case ctGraph:
            DrawGraph();
            DrawScale();
            break;
        case ctPie:
            DrawPie();
            break;
        }
    }
    c.Pen().SetColor(axisColor_);
    c.Brush().SetStyle(bsClear);
    c.Rectangle(0, 0, Width() - 1, Height() - 1);
    ShowPicture();
}

Q_COREAPP_STARTUP_FUNCTION(RegisterChartAccessibility)

TFrequencyChart::TBarSpot TFrequencyChart::SpotOf(int index, int lastEnd)
{
    const int h = Height();
    const int labelHeight = LabelHeight();
    const int base = h - labelHeight;
    TBarSpot spot;
    spot.left = index == 0 ? 1 : BarEnd(index - 1);
    spot.right = BarEnd(index);
    const double height = data_[static_cast<size_t>(index)].Value / static_cast<double>(ScaleValue()) * (h - labelHeight - 2);
    spot.top = base - Round(height);
    TCanvas &c = BitmapCanvas();
    spot.labelWidth = c.TextWidth(QString::number(data_[static_cast<size_t>(index)].Column));
    spot.labelX = (spot.right - spot.left - spot.labelWidth) / 2 + spot.left;
    // A label that would run into the last one written is left out, except the selected bar's.
    spot.labelShown = spot.labelX > lastEnd || index == selected_;
    return spot;
}

void TFrequencyChart::DrawBar(int index, const TBarSpot &spot, int base)
{
    TCanvas &c = BitmapCanvas();
    c.Brush().SetColor(ColumnColour(index));
    c.Brush().SetStyle(filled_ ? bsSolid : bsClear);
    c.Pen().SetColor(OutlineColour(ColumnColour(index)));
    c.Rectangle(spot.left, base, spot.right, spot.top);
    if (index == selected_) {
        c.Pen().SetColor(clBlack);
        c.MoveTo(spot.left, base);
        c.LineTo(spot.right, spot.top);
        c.MoveTo(spot.right, base);
        c.LineTo(spot.left, spot.top);
    }
}

void TFrequencyChart::DrawLabel(int index, const TBarSpot &spot, int base)
{
    TCanvas &c = BitmapCanvas();
    c.Font().SetColor(clBlack);
    c.Pen().SetColor(clBlack);
    if (index == selected_)
        c.Brush().SetColor(clWhite);
    else
        c.Brush().SetStyle(bsClear);
    if (spot.labelShown)
        c.TextOut(spot.labelX, base, QString::number(data_[static_cast<size_t>(index)].Column));
}

void TFrequencyChart::DrawBars()
{
    const int n = DataCount();
    const int base = Height() - LabelHeight();
    TBarsShown shown;
    shown.places = SlotCount();
    shown.scale = ScaleValue();
    shown.width = Width();
    shown.height = Height();
    shown.labelHeight = LabelHeight();
    shown.spots.reserve(static_cast<size_t>(std::max(n, shown.places)));
    for (int i = 0; i < n; ++i) {
        const TBarSpot spot = SpotOf(i, shown.lastEnd);
        DrawBar(i, spot, base);
        DrawLabel(i, spot, base);
        if (spot.labelShown)
            shown.lastEnd = spot.labelX + spot.labelWidth + 2;
        shown.spots.push_back(spot);
    }
    shown.valid = true;
    shown_ = std::move(shown);
}

bool TFrequencyChart::DrawBarChange(int index, bool appended, bool showNow)
{
    if (!shown_.valid || style_ != ctBar || !DrawEnabled() || MaxColumn() == -1)
        return false;
    if (appended ? static_cast<size_t>(index) != shown_.spots.size() : static_cast<size_t>(index) >= shown_.spots.size())
        return false;
    if (shown_.places != SlotCount() || shown_.scale != ScaleValue() || shown_.width != Width() ||
        shown_.height != Height() || shown_.labelHeight != LabelHeight())
        return false;
    // The scale lines are inverted straight in the bitmap's pixels: a whole number of them
    // to each pixel of the control.
    const QImage &bitmap = Bitmap();
    const qreal ratio = bitmap.devicePixelRatio();
    const int k = qRound(ratio);
    if (bitmap.isNull() || ratio != k || bitmap.format() != QImage::Format_RGB32)
        return false;

    // A value changed keeps its key and so its label; a column added brings its label.
    const TBarSpot before = appended ? TBarSpot{} : shown_.spots[static_cast<size_t>(index)];
    TBarSpot spot = SpotOf(index, shown_.lastEnd);
    if (!appended) {
        spot.labelX = before.labelX;
        spot.labelWidth = before.labelWidth;
        spot.labelShown = before.labelShown;
    }
    // The selected bar's cross ends on the column right of its slot.
    const auto barEnd = [this](int i, const TBarSpot &s) { return i == selected_ ? s.right + 1 : s.right; };
    int x0 = spot.left, x1 = barEnd(index, spot);
    if (spot.labelShown) {
        x0 = std::min(x0, spot.labelX);
        x1 = std::max(x1, spot.labelX + spot.labelWidth);
    }
    const int w = Width(), h = Height();
    x0 = std::max(x0, 0);
    x1 = std::min(x1, w);
    if (appended) {
        if (spot.labelShown)
            shown_.lastEnd = spot.labelX + spot.labelWidth + 2;
        shown_.spots.push_back(spot);
    } else {
        shown_.spots[static_cast<size_t>(index)] = spot;
    }
    if (x0 >= x1) {
        ShowPicture(QRect());
        return true;
    }
    const QRect dirty(x0, 0, x1 - x0, h);

    // The full rebuild's steps in its order, each held to the changed columns of pixels.
    TCanvas &c = BitmapCanvas();
    QPainter *p = c.Painter();
    if (!p)
        return false;
    p->setClipRect(dirty);
    // The background as the base's Rectangle in Color leaves it: all but the last column and row.
    c.Brush().SetColor(Color());
    c.FillRect(TRect{x0, 0, std::min(x1, w - 1), h - 1});
    c.Pen().SetColor(axisColor_);
    c.Brush().SetStyle(filled_ ? bsSolid : bsClear);
    const int base = h - shown_.labelHeight;
    for (size_t i = 0; i < shown_.spots.size(); ++i) {
        const TBarSpot &s = shown_.spots[i];
        const bool barIn = s.left < x1 && barEnd(static_cast<int>(i), s) > x0;
        const bool labelIn = s.labelShown && s.labelX < x1 && s.labelX + s.labelWidth > x0;
        if (!barIn && !labelIn)
            continue;
        DrawBar(static_cast<int>(i), s, base);
        DrawLabel(static_cast<int>(i), s, base);
    }
    p->setClipping(false);
    c.Release();

    // The scale lines, as DrawScale's not-xor pen of Color gives them (a row crossed twice is
    // as before), then the frame in AxisColor, straight in the pixels: a logical pixel is k x k.
    QImage &pixels = BitmapPixels();
    const int width = pixels.width(), height = pixels.height();
    const auto span = [&](int row, int from, int to, auto &&paint) {
        from = std::max(from, x0) * k;
        to = std::min({to, x1, w}) * k;
        to = std::min(to, width);
        for (int dy = 0; dy < k; ++dy) {
            const int y = row * k + dy;
            if (y < 0 || y >= height)
                continue;
            auto *line = reinterpret_cast<QRgb *>(pixels.scanLine(y));
            for (int px = from; px < to; ++px)
                line[px] = paint(line[px]);
        }
    };
    if (shown_.lineRows.empty() && shown_.scale > 0) {
        const int hv = shown_.scale;
        const int lines = hv < 10 ? hv : hv < 40 ? hv / 2 : hv / 10;
        const double gap = static_cast<double>(h - shown_.labelHeight) / lines;
        std::vector<int> rows;
        rows.reserve(static_cast<size_t>(lines));
        double y = gap;
        for (int line = 1; line <= lines; ++line) {
            rows.push_back(Round(y));
            y += gap;
        }
        std::sort(rows.begin(), rows.end());
        for (size_t r = 0; r < rows.size();) {
            size_t same = r;
            while (same < rows.size() && rows[same] == rows[r])
                ++same;
            if ((same - r) % 2 == 1)
                shown_.lineRows.push_back(rows[r]);
            r = same;
        }
    }
    const QRgb pen = ToQColor(Color()).rgba();
    for (const int row : shown_.lineRows)
        span(row, 0, w, [pen](QRgb d) { return ~(pen ^ d) | 0xFF000000u; });
    const QRgb axis = ToQColor(axisColor_).rgba() | 0xFF000000u;
    const auto ink = [axis](QRgb) { return axis; };
    span(0, 0, w - 1, ink);
    span(h - 2, 0, w - 1, ink);
    for (const int side : {0, w - 2})
        if (side >= x0 && side < x1)
            for (int row = 0; row < h - 1; ++row)
                span(row, side, side + 1, ink);
    ShowPicture(dirty, showNow);
    return true;
}

void TFrequencyChart::DrawScale()
{
    const int n = DataCount();
    if (n == 0)
        return;
    TCanvas &c = BitmapCanvas();
    const int hv = ScaleValue();
    const int lines = hv < 10 ? hv : hv < 40 ? hv / 2 : hv / 10;
    const double gap = static_cast<double>(Height() - LabelHeight()) / lines;

    const TPenMode mode = c.Pen().Mode();
    c.Pen().SetMode(pmNotXor);
    c.Pen().SetColor(Color());
    double y = gap;
    for (int k = 1; k <= lines; ++k) {
        c.MoveTo(0, Round(y));
        c.LineTo(Width(), Round(y));
        y += gap;
    }
    c.Pen().SetMode(mode);
}

void TFrequencyChart::DrawGraph()
{
    TCanvas &c = BitmapCanvas();
    const int n = DataCount();
    const int w = Width(), h = Height();
    const double step = static_cast<double>(w - 2) / SlotCount();
    const double hv = ScaleValue();
    double x = 1.0;
    int prevRight = 1;
    TPoint previous;
    for (int k = 1; k <= n; ++k) {
        const double height = data_[static_cast<size_t>(k - 1)].Value / hv * (h - 2);
        x += step;
        const int right = Round(x);
        const int top = h - Round(height);
        const TPoint point{(right + prevRight) / 2, (top + h) / 2};
        if (k > 1) {
            c.MoveTo(previous.X, previous.Y);
            c.LineTo(point.X, point.Y);
        }
        c.MoveTo(point.X - 3, point.Y - 3);
        c.LineTo(point.X + 3, point.Y + 3);
        c.MoveTo(point.X + 3, point.Y - 3);
        c.LineTo(point.X - 3, point.Y + 3);
        previous = point;
        prevRight = right;
    }
}

void TFrequencyChart::DrawPie()
{
    TCanvas &c = BitmapCanvas();
    const int w = Width(), h = Height();
    const int d = std::min(w, h);
    const int r = d / 2;
    const int cx = w / 2, cy = h / 2;
    const int left = cx - r, top = cy - r, right = cx - r + d, bottom = cy - r + d;
    const int total = TotalValue();
    if (total == 0) {
        // Nothing to share out: the empty circle alone.
        c.Brush().SetStyle(bsClear);
        c.Ellipse(left, top, right, bottom);
        return;
    }
    auto pointAt = [&](double a) { return TPoint{cx + Round(r * std::cos(a)), cy + Round(r * std::sin(a))}; };

    int sum = 0;
    double from = 0.0;
    const int n = DataCount();
    for (int k = 1; k <= n; ++k) {
        sum += data_[static_cast<size_t>(k - 1)].Value;
        const double to = static_cast<double>(sum) / total * 2 * std::numbers::pi;
        if (filled_)
            c.Brush().SetColor(ColumnColour(k));
        else
            c.Pen().SetColor(OutlineColour(ColumnColour(k)));
        const TPoint start = pointAt(from), end = pointAt(to);
        // Equal end points mean the whole circle to the canvas: only right for a sector
        // that is (nearly) all of it; an empty or hairline sector is left out.
        const bool samePoint = start.X == end.X && start.Y == end.Y;
        if (to > from && (!samePoint || to - from > std::numbers::pi)) {
            // The canvas turns counter-clockwise on the screen; the sector runs clockwise from 'from' to 'to'.
            c.Pie(left, top, right, bottom, end.X, end.Y, start.X, start.Y);
        }
        from = to;
    }
}

int TFrequencyChart::BarAt(int x) const
{
    const int n = DataCount();
    if (style_ != ctBar || n == 0 || Width() <= 2)
        return -1;
    const double w = static_cast<double>(Width() - 2) / SlotCount();
    const int i = static_cast<int>(x / w);
    // Right of the last bar (x >= W - 2) there is no column to press.
    return i < 0 || i >= n ? -1 : i;
}

void TFrequencyChart::MouseDown(TMouseButton, TShiftState, int x, int)
{
    const int i = BarAt(x);
    if (i >= 0)
        PressBar(i);
}

void TFrequencyChart::PressBar(int index)
{
    const int16_t column = data_[static_cast<size_t>(index)].Column;
    selected_ = static_cast<int16_t>(index);
    // The mark goes with the press; the selection never follows the mark.
    SetFocusedBar(index);
    Redraw();
    ChartSelectionChanged(this);
    ColumnClick(column);
}

int16_t TFrequencyChart::FocusedBar() const
{
    if (data_.empty())
        return -1;
    return std::min<int16_t>(focus_, static_cast<int16_t>(DataCount() - 1));
}

void TFrequencyChart::SetFocusedBar(int index)
{
    if (data_.empty())
        return;
    index = std::clamp(index, 0, DataCount() - 1);
    if (index == FocusedBar() && index == focus_)
        return;
    focus_ = static_cast<int16_t>(index);
    if (FocusMarkShown())
        PaintNow();
    ChartMarkMoved(this);
}

bool TFrequencyChart::FocusMarkShown() const { return mark_.Shown() && DrawEnabled() && HasParent(); }

int TFrequencyChart::BarEnd(int index) const
{
    // The same fixed-point sum DrawBars steps through.
    const RealInteger step = RealToRealInteger(static_cast<double>(Width() - 2) / SlotCount());
    return RealIntegerToInt(IntToRealInteger(1) + static_cast<RealInteger>(index + 1) * step);
}

QRect TFrequencyChart::BarRect(int index) const
{
    if (style_ != ctBar || index < 0 || index >= DataCount() || Width() <= 2 || Height() <= 4)
        return {};
    const int left = index == 0 ? 1 : BarEnd(index - 1);
    const int right = BarEnd(index);
    // The bitmap shows one pixel in; its frame is its outer ring.
    return QRect(QPoint(left + 1, 2), QPoint(std::max(left, right - 1) + 1, Height() - 2));
}

void TFrequencyChart::Paint()
{
    TRetainedCanvas::Paint();
    if (!DrawEnabled() || !HasParent() || Bitmap().isNull())
        return;  // the picture stays as it was
    const bool marked = FocusMarkShown();
    mark_.SetPainted(marked);
    if (!marked)
        return;
    QRect r = BarRect(FocusedBar());
    if (r.isEmpty())
        r = QRect(QPoint(2, 2), QPoint(Width() - 2, Height() - 2));  // no bar to mark: the whole chart
    DrawFocusFrame(Canvas(), r.left(), r.top(), r.right(), r.bottom());
}

void TFrequencyChart::keyPressEvent(QKeyEvent *event)
{
    const int n = DataCount();
    if (!isEnabled() || style_ != ctBar || n == 0 || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        event->ignore();
        return;
    }
    mark_.KeyPressed();
    int bar = FocusedBar();
    switch (event->key()) {
    case Qt::Key_Left: --bar; break;
    case Qt::Key_Right: ++bar; break;
    case Qt::Key_Home: bar = 0; break;
    case Qt::Key_End: bar = n - 1; break;
    case Qt::Key_PageUp: bar -= 10; break;
    case Qt::Key_PageDown: bar += 10; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        event->accept();
        RunHandler([&] { PressBar(bar); });
        return;
    default:
        // Escape, Alt+letters and the rest belong to the window.
        event->ignore();
        return;
    }
    event->accept();
    RunHandler([&] { SetFocusedBar(bar); });
}

void TFrequencyChart::focusInEvent(QFocusEvent *event)
{
    // Not the base's, which repaints the whole control.
    event->accept();
    mark_.FocusIn();
}

void TFrequencyChart::focusOutEvent(QFocusEvent *event)
{
    event->accept();
    mark_.FocusOut();
}

void TFrequencyChart::ColumnClick(int16_t column)
{
    if (OnClick)
        RunHandler([&] { OnClick(column); });
}
