#include "controls/Scatter.h"

#include "base/Handler.h"
#include "controls/ControlAccessibility.h"
#include "platform/PixelRows.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr TColor Gray = 0x808080;

// Whole numbers in fixed point, and back (rounding down).
constexpr RealInteger FP(int i) { return static_cast<RealInteger>(i) * 32768; }
constexpr int PX(int64_t v) { return static_cast<int>(v >> 15); }

// Halves to the even neighbour (the default rounding mode).
int RoundEven(double x) { return static_cast<int>(std::nearbyint(x)); }

int16_t ClampCell(int64_t v)
{
    return static_cast<int16_t>(std::clamp<int64_t>(v, 1, std::numeric_limits<int16_t>::max()));
}

// Sizes beyond this would overflow the fixed-point sums of the geometry.
constexpr int LargestSide = 32767;

// Whether a fill can be written straight into the picture's pixels: 32 bits a pixel and one
// pixel a unit, where an opaque fill sets each pixel to the colour and nothing else.
bool FillsDirectly(const QImage &image)
{
    if (image.isNull() || image.devicePixelRatio() != 1.0)
        return false;
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return true;
    default:
        return false;
    }
}

// What the painter's fill of an opaque colour over r writes, clipped to the picture.
void FillImage(QImage &image, QRect r, QRgb pixel)
{
    r &= image.rect();
    if (r.isEmpty())
        return;
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    FillPixels(reinterpret_cast<QRgb *>(image.bits()) + r.top() * stride + r.left(), stride, pixel, r.width(), r.height());
}

}  // namespace

void DrawBevel(TCanvas &canvas, int left, int top, int right, int bottom, bool raised)
{
    const TColor light = raised ? clWhite : clBlack;
    const TColor dark = raised ? clBlack : clWhite;
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetMode(pmCopy);
    canvas.Brush().SetStyle(bsClear);
    canvas.Pen().SetColor(light);
    canvas.MoveTo(left + 1, bottom - 2);
    canvas.LineTo(left + 1, top + 1);
    canvas.LineTo(right - 1, top + 1);
    canvas.Pen().SetColor(Gray);
    canvas.Rectangle(left, top, right, bottom);
    canvas.Pen().SetColor(dark);
    canvas.MoveTo(left, bottom);
    canvas.LineTo(right, bottom);
    canvas.LineTo(right, top - 1);
}

TScatterChart::TScatterChart(QWidget *parent) : TGraphicControl(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    bitmapCanvas_.SetImage(&bitmap_);
    bitmapCanvas_.SetFont(Font());
    FitBitmap();
}

TScatterChart::~TScatterChart()
{
    MarkDestroying();
    // One thread: no Redraw can be running here, so there is nothing to wait for.
    bitmapCanvas_.SetImage(nullptr);
}

int TScatterChart::W() const { return std::min(Width(), LargestSide); }
int TScatterChart::H() const { return std::min(Height(), LargestSide); }

void TScatterChart::SetStyle(ScatterChartTypes style)
{
    if (style == style_)
        return;
    style_ = style;
    Redraw();
}

void TScatterChart::SetAxisColor(TColor colour)
{
    if (colour == axisColor_)
        return;
    axisColor_ = colour;
    Redraw();
}

void TScatterChart::SetDrawEnabled(bool value)
{
    if (value == drawEnabled_)
        return;
    drawEnabled_ = value;
    Redraw();
}

void TScatterChart::SetDrawAxes(bool value)
{
    if (value == drawAxes_)
        return;
    drawAxes_ = value;
    Redraw();
}

int TScatterChart::Rows() const { return counts_.RowCount(); }

int TScatterChart::Columns() const
{
    int columns = 0;
    for (int r = 1; r <= counts_.RowCount(); ++r)
        columns = std::max<int>(columns, counts_.ColumnCount(static_cast<uint16_t>(r)));
    return columns;
}

int16_t TScatterChart::GetCount(int16_t row, int16_t column) const
{
    if (row < 1 || column < 1)
        return 0;
    return counts_.GetValue(static_cast<uint16_t>(row), static_cast<uint16_t>(column));
}

void TScatterChart::SetCount(int16_t row, int16_t column, int16_t value)
{
    if (row < 1 || column < 1)
        return;
    counts_.SetValue(static_cast<uint16_t>(row), static_cast<uint16_t>(column), value);
    ChartValuesChanged(this);
    Redraw();
}

void TScatterChart::IncrementCount(int16_t row, int16_t column)
{
    const int16_t n = GetCount(row, column);
    SetCount(row, column, n == std::numeric_limits<int16_t>::max() ? n : static_cast<int16_t>(n + 1));
}

void TScatterChart::ClearCounts()
{
    counts_.Clear();
    ChartValuesChanged(this);
}

const QImage &TScatterChart::Bitmap()
{
    bitmapCanvas_.Release();
    return bitmap_;
}

bool TScatterChart::FitBitmap()
{
    // At the screen's resolution like the control's own picture, so the copy is one to one.
    return FitImage(bitmap_, bitmapCanvas_, Color(), false);
}

void TScatterChart::SetBounds(int left, int top, int width, int height)
{
    inSetBounds_ = true;
    TGraphicControl::SetBounds(left, top, width, height);
    inSetBounds_ = false;
    FitBitmap();
    if (HasParent())
        Redraw();
}

void TScatterChart::resizeEvent(QResizeEvent *event)
{
    TGraphicControl::resizeEvent(event);
    // Alignment sizes the control without SetBounds; the picture follows it the same
    // way, and the paint event that follows the resize shows it (painting at once from
    // inside a resize can leave the window's other controls unpainted).
    if (FitBitmap() && !inSetBounds_ && HasParent())
        RunHandler([this] { Rebuild(false); });
}

void TScatterChart::ColorChanged()
{
    Redraw();
    TGraphicControl::ColorChanged();
}

void TScatterChart::FontChanged()
{
    bitmapCanvas_.SetFont(Font());
    Redraw();
    TGraphicControl::FontChanged();
}

void TScatterChart::Redraw() { Rebuild(true); }

void TScatterChart::Rebuild(bool show)
{
    if (!drawEnabled_)
        return;
    busy_ = true;
    const auto done = qScopeGuard([this] { busy_ = false; });
    ++redraws_;
    FitBitmap();
    TCanvas &canvas = bitmapCanvas_;
    const int w = W();
    const int h = H();

    canvas.Pen().SetMode(pmCopy);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetColor(Color());
    canvas.Brush().SetColor(Color());
    canvas.Rectangle(0, 0, w, h);

    const int rows = Rows();
    const int columns = Columns();
    if (rows > 0 && columns > 0) {
        // The margins depend on the font and the row count alone.
        if (axisLabels_.rows == rows && axisLabels_.font == canvas.Font() && !axisLabels_.size.isEmpty()) {
            bottomMargin_ = axisLabels_.bottomMargin;
            leftMargin_ = axisLabels_.leftMargin;
        } else {
            bottomMargin_ = static_cast<int16_t>(canvas.TextHeight(QStringLiteral("0")));
            int widest = 0;
            for (int r = 1; r <= rows; ++r)
                widest = std::max(widest, canvas.TextWidth(QString::number(r)));
            leftMargin_ = static_cast<int16_t>(std::min(widest, LargestSide));
        }
        int16_t most = 0;
        for (int r = 1; r <= rows; ++r) {
            const int n = counts_.ColumnCount(static_cast<uint16_t>(r));
            for (int c = 1; c <= n; ++c)
                most = std::max(most, counts_.GetValue(static_cast<uint16_t>(r), static_cast<uint16_t>(c)));
        }
        maxCount_ = most;

        RealInteger y;
        RealInteger x0;
        if (drawAxes_) {
            cellWidth_ = FP(w - leftMargin_ - 1) / columns;
            cellHeight_ = FP(h - bottomMargin_ - 1) / rows;
            y = FP(h - 1 - bottomMargin_);
            x0 = FP(leftMargin_ + 1);
        } else {
            cellWidth_ = FP(w) / columns;
            cellHeight_ = FP(h) / rows;
            y = FP(h);
            x0 = 0;
        }

        // Shaded cells go straight into the pixels where they can: the painter's fill,
        // without its cost for each of the (up to thousands of) cells.
        const bool direct = style_ == ctGrid && FillsDirectly(bitmap_);
        if (direct)
            canvas.Release();
        int bottom = PX(y);
        for (int r = 1; r <= rows; ++r) {
            y -= cellHeight_;
            const int top = PX(y);
            RealInteger x = x0;
            int left = PX(x);
            for (int c = 1; c <= columns; ++c) {
                x += cellWidth_;
                const int right = PX(x);
                if (direct)
                    FillGridCell(r, c, left, bottom, right, top);
                else
                    PaintCell(r, c, left, bottom, right, top);
                left = right;
            }
            bottom = top;
        }

        DrawSelection();
        if (drawAxes_ && !CopyAxisLabels(rows, columns)) {
            DrawAxisLabels(rows, columns);
            KeepAxisLabels(rows, columns);
        }
    }

    if (!destroying_) {
        canvas.Pen().SetColor(axisColor_);
        canvas.Brush().SetStyle(bsClear);
        canvas.Rectangle(0, 0, w - 1, h - 1);
    }
    canvas.Release();
    if (destroying_)
        return;
    if (show)
        PaintNow();
    else
        Invalidate();
}

void TScatterChart::PaintCell(int r, int c, int left, int bottom, int right, int top)
{
    const int n = GetCount(static_cast<int16_t>(r), static_cast<int16_t>(c));
    if (n <= 0)
        return;
    TCanvas &canvas = bitmapCanvas_;
    const int cx = (left + right) / 2;
    const int cy = (bottom + top) / 2;
    switch (style_) {
    case ctPoint:
        DrawMark(cx, cy);
        break;
    case ctBlob: {
        const double k = 15.0 / (2.0 * maxCount_);
        const int radius = RoundEven(n * k);
        if (radius <= 1) {
            DrawMark(cx, cy);
        } else {
            canvas.Brush().SetColor(clBlack);
            canvas.Pen().SetColor(clBlack);
            canvas.Ellipse(cx - radius, cy - radius, cx + radius, cy + radius);
        }
        break;
    }
    case ctGrid: {
        // A rectangle whose one-pixel outline has its fill's colour: one fill of the cell.
        const TColor v = GridShade(n);
        canvas.Pen().SetColor(v);
        canvas.Brush().SetColor(v);
        canvas.FillRect(TRect{left, bottom, right, top});
        break;
    }
    }
}

TColor TScatterChart::GridShade(int n) const
{
    return static_cast<TColor>(RoundEven(static_cast<double>(n) / maxCount_ * 255.0));
}

void TScatterChart::FillGridCell(int r, int c, int left, int bottom, int right, int top)
{
    const int n = counts_.GetValue(static_cast<uint16_t>(r), static_cast<uint16_t>(c));
    if (n <= 0)
        return;
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    // The shade is a level of red alone (TColor keeps red in its low byte).
    FillImage(bitmap_, QRect(left, top, right - left, bottom - top), qRgb(static_cast<int>(GridShade(n)), 0, 0));
}

void TScatterChart::DrawMark(int x, int y)
{
    TCanvas &canvas = bitmapCanvas_;
    canvas.SetPixels(x - 1, y, axisColor_);
    canvas.SetPixels(x + 1, y, axisColor_);
    canvas.SetPixels(x, y - 1, axisColor_);
    canvas.SetPixels(x, y + 1, axisColor_);
    canvas.SetPixels(x, y, clWhite);
}

QRect TScatterChart::CellRect(int row, int column) const
{
    if (cellWidth_ <= 0 || cellHeight_ <= 0)
        return {};
    // 64 bits: a selection kept from a wider table may lie far beyond the cells.
    const int64_t sc = column;
    const int64_t sr = row;
    int x1 = PX((sc - 1) * cellWidth_);
    int x2 = PX(sc * cellWidth_);
    int y1 = H() - PX(sr * cellHeight_) - 1;
    int y2 = H() - PX((sr - 1) * cellHeight_) - 1;
    if (drawAxes_) {
        x1 += 1 + leftMargin_;
        x2 += 1 + leftMargin_;
        y1 -= 1 + bottomMargin_;
        y2 -= 1 + bottomMargin_;
    }
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

void TScatterChart::DrawSelection()
{
    if (selectedRow_ == None)
        return;
    const QRect r = CellRect(selectedRow_, selectedColumn_);
    DrawBevel(bitmapCanvas_, r.left(), r.top(), r.right(), r.bottom(), true);
}

namespace {

QRect LeftMarginArea(int leftMargin, int h) { return QRect(0, 0, leftMargin + 1, h); }
QRect BottomMarginArea(int bottomMargin, int w, int h) { return QRect(0, h - bottomMargin - 1, w, bottomMargin + 1); }

}  // namespace

bool TScatterChart::CopyAxisLabels(int rows, int columns)
{
    // Over the margins nothing but the background lies before the labels: no cell, and no
    // selection, whose bevel may reach a pixel past its cell.
    const TAxisLabels &a = axisLabels_;
    if (selectedRow_ != None || !FillsDirectly(bitmap_) || a.size != bitmap_.size() || a.rows != rows ||
        a.columns != columns || a.cellWidth != cellWidth_ || a.cellHeight != cellHeight_ ||
        a.leftMargin != leftMargin_ || a.bottomMargin != bottomMargin_ || a.background != Color() ||
        !(a.font == bitmapCanvas_.Font()) || a.left.isNull() || a.bottom.isNull())
        return false;
    bitmapCanvas_.Release();
    const QRect left = LeftMarginArea(leftMargin_, bitmap_.height()) & bitmap_.rect();
    const QRect bottom = BottomMarginArea(bottomMargin_, bitmap_.width(), bitmap_.height()) & bitmap_.rect();
    CopyImagePart(bitmap_, left, a.left, -left.topLeft());
    CopyImagePart(bitmap_, bottom, a.bottom, -bottom.topLeft());
    return true;
}

void TScatterChart::KeepAxisLabels(int rows, int columns)
{
    TAxisLabels &a = axisLabels_;
    a = {};
    if (selectedRow_ != None || !FillsDirectly(bitmap_))
        return;
    bitmapCanvas_.Release();
    a.left = bitmap_.copy(LeftMarginArea(leftMargin_, bitmap_.height()) & bitmap_.rect());
    a.bottom = bitmap_.copy(BottomMarginArea(bottomMargin_, bitmap_.width(), bitmap_.height()) & bitmap_.rect());
    if (a.left.isNull() || a.bottom.isNull() || a.left.format() != bitmap_.format() || a.bottom.format() != bitmap_.format()) {
        a = {};
        return;
    }
    a.size = bitmap_.size();
    a.font = bitmapCanvas_.Font();
    a.background = Color();
    a.rows = rows;
    a.columns = columns;
    a.cellWidth = cellWidth_;
    a.cellHeight = cellHeight_;
    a.leftMargin = leftMargin_;
    a.bottomMargin = bottomMargin_;
}

void TScatterChart::DrawAxisLabels(int rows, int columns)
{
    TCanvas &canvas = bitmapCanvas_;
    const int w = W();
    const int h = H();
    canvas.Pen().SetColor(clBlack);
    canvas.Brush().SetStyle(bsClear);

    // Column numbers along the bottom; a number that would touch the previous one is left out.
    RealInteger x = FP(leftMargin_);
    const int ay = h - bottomMargin_;
    int lastEnd = 0;
    for (int c = 1; c <= columns; ++c) {
        const RealInteger xn = x + cellWidth_;
        const QString s = QString::number(c);
        const int tw = canvas.TextWidth(s);
        const int lx = PX((x + xn - FP(tw)) / 2);
        const int tick = PX(x + xn) / 2;
        canvas.Pen().SetColor(Gray);
        canvas.MoveTo(tick, ay);
        canvas.LineTo(tick, ay + 4);
        if (lx > lastEnd) {
            canvas.Pen().SetColor(clBlack);
            canvas.TextOut(lx, ay, s);
            lastEnd = lx + tw + 2;
        }
        x = xn;
    }

    // Row numbers along the left, from the top row down.
    RealInteger y = 0;
    lastEnd = 0;
    for (int r = rows; r >= 1; --r) {
        const RealInteger yn = y + cellHeight_;
        const QString s = QString::number(r);
        const int ly = PX((y + yn - FP(bottomMargin_)) / 2);
        const int lx = PX((FP(leftMargin_) - FP(canvas.TextWidth(s))) / 2);
        const int tick = PX(y + yn) / 2;
        canvas.Pen().SetColor(Gray);
        canvas.MoveTo(leftMargin_, tick);
        canvas.LineTo(leftMargin_ - 4, tick);
        if (ly > lastEnd) {
            canvas.Pen().SetColor(clBlack);
            canvas.TextOut(lx, ly, s);
            lastEnd = ly + bottomMargin_ + 2;
        }
        y = yn;
    }

    canvas.Pen().SetColor(clBlack);
    canvas.Pen().SetWidth(1);
    canvas.MoveTo(leftMargin_, 0);
    canvas.LineTo(leftMargin_, h);
    canvas.MoveTo(0, h - bottomMargin_);
    canvas.LineTo(w, h - bottomMargin_);
}

void TScatterChart::Paint()
{
    if (!drawEnabled_ || !HasParent())
        return;
    bitmapCanvas_.Release();
    if (QPainter *p = Canvas().Painter()) {
        p->setCompositionMode(QPainter::CompositionMode_Source);
        p->drawImage(0, 0, bitmap_);
    }
    DrawFocusMark();
    DrawCrosshair();
}

bool TScatterChart::FocusMarkShown() const { return mark_.Shown() && drawEnabled_ && HasParent(); }

void TScatterChart::DrawFocusMark()
{
    const bool marked = FocusMarkShown();
    mark_.SetPainted(marked);
    if (!marked)
        return;
    // Just outside the cell, so that the pressed cell's frame shows inside it; without
    // cells, around the whole chart.
    QRect r = FocusRow() == None ? QRect() : CellRect(FocusRow(), FocusColumn());
    if (r.isEmpty())
        r = QRect(QPoint(2, 2), QPoint(Width() - 3, Height() - 3));
    else
        r.adjust(-1, -1, 1, 1);
    r &= QRect(1, 1, Width() - 2, Height() - 2);
    DrawFocusFrame(Canvas(), r.left(), r.top(), r.right(), r.bottom());
}

int16_t TScatterChart::FocusRow() const
{
    if (Rows() == 0 || Columns() == 0)
        return None;
    return static_cast<int16_t>(std::min<int>(focusRow_, Rows()));
}

int16_t TScatterChart::FocusColumn() const
{
    if (Rows() == 0 || Columns() == 0)
        return None;
    return static_cast<int16_t>(std::min<int>(focusColumn_, Columns()));
}

void TScatterChart::SetFocusCell(int row, int column)
{
    if (Rows() == 0 || Columns() == 0)
        return;
    row = std::clamp(row, 1, Rows());
    column = std::clamp(column, 1, Columns());
    if (row == focusRow_ && column == focusColumn_)
        return;
    focusRow_ = static_cast<int16_t>(row);
    focusColumn_ = static_cast<int16_t>(column);
    if (FocusMarkShown())
        PaintNow();
    ChartMarkMoved(this);
}

void TScatterChart::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods == Qt::ControlModifier;
    const int key = event->key();
    if (!isEnabled() || FocusRow() == None || !(mods == Qt::NoModifier || (ctrl && (key == Qt::Key_Home || key == Qt::Key_End)))) {
        event->ignore();
        return;
    }
    mark_.KeyPressed();
    int row = FocusRow();
    int column = FocusColumn();
    switch (key) {
    case Qt::Key_Left: --column; break;
    case Qt::Key_Right: ++column; break;
    case Qt::Key_Up: ++row; break;
    case Qt::Key_Down: --row; break;
    case Qt::Key_PageUp: row += 10; break;
    case Qt::Key_PageDown: row -= 10; break;
    case Qt::Key_Home:
        column = 1;
        if (ctrl)
            row = 1;
        break;
    case Qt::Key_End:
        column = Columns();
        if (ctrl)
            row = Rows();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        event->accept();
        RunHandler([&] { PressCell(static_cast<int16_t>(row), static_cast<int16_t>(column)); });
        return;
    default:
        // Escape, Alt+letters and the rest belong to the window.
        event->ignore();
        return;
    }
    event->accept();
    RunHandler([&] { SetFocusCell(row, column); });
}

void TScatterChart::focusInEvent(QFocusEvent *event)
{
    // Not the base's, which repaints the whole control.
    event->accept();
    mark_.FocusIn();
}

void TScatterChart::focusOutEvent(QFocusEvent *event)
{
    event->accept();
    mark_.FocusOut();
}

void TScatterChart::DrawCrosshair()
{
    if (mouseX_ == None)
        return;
    TCanvas &canvas = Canvas();
    const int w = Width();
    const int h = Height();
    const int mx = mouseX_;
    const int my = mouseY_;
    canvas.Pen().SetMode(pmCopy);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetColor(clWhite);
    for (int dx : {-1, 1}) {
        canvas.MoveTo(mx + dx, 0);
        canvas.LineTo(mx + dx, h);
    }
    for (int dy : {-1, 1}) {
        canvas.MoveTo(0, my + dy);
        canvas.LineTo(w, my + dy);
    }
    canvas.Pen().SetColor(clBlack);
    canvas.MoveTo(mx, 0);
    canvas.LineTo(mx, h);
    canvas.MoveTo(0, my);
    canvas.LineTo(w, my);
}

void TScatterChart::MouseMove(TShiftState, int x, int y)
{
    if (drawAxes_ && (x < leftMargin_ || y > H() - bottomMargin_)) {
        // The crosshair last drawn stays until the next paint.
        mouseX_ = None;
        mouseY_ = None;
        return;
    }
    mouseX_ = static_cast<int16_t>(std::clamp(x, -LargestSide, LargestSide));
    mouseY_ = static_cast<int16_t>(std::clamp(y, -LargestSide, LargestSide));
    PaintNow();
}

void TScatterChart::MouseDown(TMouseButton, TShiftState, int x, int y)
{
    int16_t row = 0;
    int16_t column = 0;
    if (CellAt(x, y, row, column))
        PressCell(row, column);
}

void TScatterChart::PressCell(int16_t row, int16_t column)
{
    selectedRow_ = row;
    selectedColumn_ = column;
    // The mark goes with the press (within the table); the selection never follows the mark.
    SetFocusCell(row, column);
    Redraw();
    ChartSelectionChanged(this);
    CellClick(row, column);
}

bool TScatterChart::CellAt(int x, int y, int16_t &row, int16_t &column) const
{
    if (drawAxes_ && (x < leftMargin_ || y > H() - bottomMargin_))
        return false;
    if (Rows() == 0 || Columns() == 0)
        return false;
    // No cell can be told from another before a rebuild has sized them (or when the
    // control is too small to hold them).
    if (cellWidth_ <= 0 || cellHeight_ <= 0)
        return false;
    int64_t fx;
    int64_t fy;
    if (drawAxes_) {
        fx = int64_t{x - leftMargin_ - 1} * 32768;
        fy = int64_t{H() - y - 1 - bottomMargin_} * 32768;
    } else {
        fx = int64_t{x} * 32768;
        fy = int64_t{H() - y} * 32768;
    }
    column = ClampCell(fx / cellWidth_ + 1);
    row = ClampCell(fy / cellHeight_ + 1);
    return true;
}

void TScatterChart::CellClick(int16_t row, int16_t column)
{
    if (OnClick)
        RunHandler([&] { OnClick(row, column); });
}

Q_COREAPP_STARTUP_FUNCTION(RegisterChartAccessibility)
