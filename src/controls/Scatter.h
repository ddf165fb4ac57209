#pragma once

#include "controls/FocusMark.h"

#include "data/results_table.h"
#include "platform/Canvas.h"
#include "platform/Colour.h"
#include "controls/Exportable.h"
#include "platform/GraphicControl.h"
#include "base/RealInteger.h"

#include <QImage>
#include <QRect>
#include <cstdint>
#include <functional>

enum ScatterChartTypes : uint8_t { ctPoint, ctBlob, ctGrid };

using TClickChartCellEvent = std::function<void(int16_t row, int16_t column)>;

// A table of counts shown as a grid of cells, row 1 at the bottom and column 1 at
// the left: a dot, a black disc growing with the count, or a shade of red. Optional
// axes with row and column numbers; a crosshair follows the mouse; the cell last
// pressed is framed and reported through OnClick.
//
// The chart keeps its own picture (Bitmap) that Redraw rebuilds; Paint only copies
// it onto the control's surface and draws the crosshair over it, so a mouse move
// costs one copy and six lines. Setters that change the picture redraw at once;
// a caller filling many cells turns DrawEnabled off first and on afterwards.
//
// The chart takes the focus: the arrows move a mark between the cells (Up to the row above,
// row 1 being the bottom one), Home and End to the row's first and last cell, Ctrl+Home and
// Ctrl+End to the first and the last cell, Page Up and Page Down ten rows; Enter or Space
// presses the marked cell as a click does. The mark is drawn over the picture while the
// chart has the focus; Bitmap never has it.
class TScatterChart : public TGraphicControl, public IChartPicture {
    Q_OBJECT
public:
    static constexpr int16_t None = -666;  // an unset position

    explicit TScatterChart(QWidget *parent = nullptr);
    ~TScatterChart() override;

    ScatterChartTypes Style() const { return style_; }
    void SetStyle(ScatterChartTypes style);
    TColor AxisColor() const { return axisColor_; }
    void SetAxisColor(TColor colour);
    bool DrawEnabled() const { return drawEnabled_; }
    void SetDrawEnabled(bool value);
    bool DrawAxes() const { return drawAxes_; }
    void SetDrawAxes(bool value);

    // Row count of the counts, and the largest column count of any row.
    int Rows() const;
    int Columns() const;

    // 0 outside what was written (and for rows or columns below 1).
    int16_t GetCount(int16_t row, int16_t column) const;
    // Grows the table and redraws; rows or columns below 1 have no cell and are ignored.
    void SetCount(int16_t row, int16_t column, int16_t value);
    // One more, stopping at the largest count a cell holds.
    void IncrementCount(int16_t row, int16_t column);
    // Empties the table without redrawing: the old picture stays until the next rebuild.
    void ClearCounts();

    void SetBounds(int left, int top, int width, int height) override;

    TClickChartCellEvent OnClick;

    // The cell the keyboard's mark is on (from 1; kept within the table), None without cells.
    int16_t FocusRow() const;
    int16_t FocusColumn() const;
    void SetFocusCell(int row, int column);
    // Whether the mark shows now (the chart has the focus and its picture is drawn).
    bool FocusMarkShown() const;
    // The cell's rectangle on the control, as the pressed cell's frame covers it (right and
    // bottom edges included); empty before a rebuild has sized the cells.
    QRect CellRect(int row, int column) const;
    // The cell a press at (x, y) hits; false where a press does nothing.
    bool CellAt(int x, int y, int16_t &row, int16_t &column) const;

    bool Busy() const { return busy_; }
    bool Destroying() const { return destroying_; }
    int16_t SelectedRow() const { return selectedRow_; }
    int16_t SelectedColumn() const { return selectedColumn_; }
    int16_t MouseX() const { return mouseX_; }
    int16_t MouseY() const { return mouseY_; }
    RealInteger CellWidth() const { return cellWidth_; }
    RealInteger CellHeight() const { return cellHeight_; }
    int16_t LeftMargin() const { return leftMargin_; }
    int16_t BottomMargin() const { return bottomMargin_; }
    int16_t MaxCount() const { return maxCount_; }

    // The retained picture, without the crosshair.
    const QImage &Bitmap();
    // What Save Picture writes: the same.
    const QImage &ChartPicture() override { return Bitmap(); }
    // How many times the picture was rebuilt (for tests and benchmarks).
    int RedrawCount() const { return redraws_; }

    // Rebuilds the picture and shows it; nothing while DrawEnabled is off.
    void Redraw();

protected:
    void Paint() override;
    void ColorChanged() override;
    void FontChanged() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    virtual void CellClick(int16_t row, int16_t column);
    // Destruction has begun: a Redraw from now on neither frames nor shows the picture.
    void MarkDestroying() { destroying_ = true; }

private:
    bool FitBitmap();
    // Redraw; show: at once, else at the next paint event.
    void Rebuild(bool show);
    void PaintCell(int r, int c, int left, int bottom, int right, int top);
    // A ctGrid cell written straight into Bitmap's pixels, as PaintCell paints it.
    void FillGridCell(int r, int c, int left, int bottom, int right, int top);
    // The shade of red of a ctGrid cell with n (of MaxCount).
    TColor GridShade(int n) const;
    void DrawMark(int x, int y);
    void DrawSelection();
    void DrawAxisLabels(int rows, int columns);
    // The margins with the axes' labels, as DrawAxisLabels draws them on the background,
    // copied from the last rebuild that drew them where nothing it depends on has changed;
    // false where they must be drawn.
    bool CopyAxisLabels(int rows, int columns);
    void KeepAxisLabels(int rows, int columns);
    void DrawCrosshair();
    void DrawFocusMark();
    // Selects the cell and raises OnClick, as pressing it does.
    void PressCell(int16_t row, int16_t column);
    // The control's size as the fixed-point geometry takes it.
    int W() const;
    int H() const;

    ScatterChartTypes style_ = ctPoint;
    TColor axisColor_ = clBlack;
    bool drawEnabled_ = true;
    bool drawAxes_ = false;
    TIntegerGrid counts_;
    QImage bitmap_;
    TCanvas bitmapCanvas_;
    bool busy_ = false;
    bool destroying_ = false;
    bool inSetBounds_ = false;
    int16_t selectedColumn_ = None;
    int16_t selectedRow_ = None;
    int16_t focusRow_ = 1;
    int16_t focusColumn_ = 1;
    TFocusMark mark_{*this};
    int16_t mouseX_ = None;
    int16_t mouseY_ = None;
    RealInteger cellWidth_ = 0;
    RealInteger cellHeight_ = 0;
    int16_t leftMargin_ = 0;
    int16_t bottomMargin_ = 0;
    int16_t maxCount_ = 0;
    int redraws_ = 0;
    // What the margins and their labels were drawn for, and their pixels.
    struct TAxisLabels {
        QSize size;
        TFont font;
        TColor background = clBlack;
        int rows = 0;
        int columns = 0;
        RealInteger cellWidth = 0;
        RealInteger cellHeight = 0;
        int16_t leftMargin = 0;
        int16_t bottomMargin = 0;
        QImage left;    // the left margin, the whole height
        QImage bottom;  // the bottom margin, the whole width
    } axisLabels_;
};

// A raised (or sunken) frame: light top and left inside a gray outline, dark bottom and right.
void DrawBevel(TCanvas &canvas, int left, int top, int right, int bottom, bool raised);
