#pragma once

#include "platform/Canvas.h"
#include "base/CellSource.h"
#include "platform/Colour.h"
#include "base/Convert.h"
#include "platform/GraphicControl.h"

#include <QAbstractScrollArea>
#include <QString>
#include <functional>
#include <vector>

enum TGridOption : unsigned {
    goFixedVertLine = 1u << 0,
    goFixedHorzLine = 1u << 1,
    goVertLine = 1u << 2,
    goHorzLine = 1u << 3,
    goRangeSelect = 1u << 4,
    goDrawFocusSelected = 1u << 5,
    goRowSelect = 1u << 6,
    goThumbTracking = 1u << 7,
};
using TGridOptions = unsigned;
constexpr TGridOptions DefaultGridOptions = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

enum TGridDrawStateFlag : unsigned { gdSelected = 1u << 0, gdFocused = 1u << 1, gdFixed = 1u << 2 };
using TGridDrawState = unsigned;

using TSelectCellEvent = std::function<void(int col, int row, bool &canSelect)>;
using TDrawCellEvent = std::function<void(int col, int row, const TRect &rect, TGridDrawState state)>;

// A grid of texts addressed by (column, row), both from 0. A cell keeps a plain number or a
// date as a 32-bit code and writes its text only when asked (Cells, painting), so a list of
// thousands of draws costs four bytes a cell; any other text is kept as it was set. Fixed columns and rows
// stay in place while the rest scrolls by whole cells. The current cell is (Col, Row);
// every move of it (by mouse, keys or code) is offered to OnSelectCell and then raises
// OnClick; both events run inside RunHandler, so a failing handler is reported and the
// code that moved the cell goes on. Cell coordinates (CellRect, DrawCell, OnDrawCell)
// are the viewport's.
class TStringGrid : public QAbstractScrollArea, public TCellSource {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget *parent = nullptr);
    ~TStringGrid() override;

    QString Cells(int col, int row) const;
    void SetCell(int col, int row, const QString &text);
    void SetCell(int col, int row, QString &&text);
    // The same as SetCell with the number's decimal text, or with DateToStr's text of the
    // date in the short date format in use now; kept as the number or the day.
    void SetCellNumber(int col, int row, long long value);
    void SetCellDate(int col, int row, TDateTime date);
    // SetCellNumber for count cells of a row from col on, one value each.
    void SetCellNumbers(int col, int row, const int16_t *values, int count);

    // Fills a list of thousands of rows from the top, a row at a time: the grid gets its
    // row count at once and each row its cells in one call, the date format is looked up
    // once, and the view is repainted once, when the fill ends. Every row it does not
    // reach is empty then. Nothing may read or change the grid while a fill is open.
    class TRowFill {
    public:
        TRowFill(TStringGrid &grid, int rowCount);
        ~TRowFill();
        TRowFill(const TRowFill &) = delete;
        TRowFill &operator=(const TRowFill &) = delete;
        // The next row as SetCellNumber(0, number), SetCellDate(1, date) and
        // SetCellNumbers(2, values, count) leave it, its other cells empty; a row
        // beyond the count is dropped.
        void AddRow(long long number, TDateTime date, const int16_t *values, int count);

    private:
        TStringGrid &grid_;
        int rows_ = 0;
        size_t pattern_;
    };

    int ColCount() const { return colCount_; }
    void SetColCount(int count);
    int RowCount() const override { return rowCount_; }
    // At least one row; shrinking drops the last rows' texts, growing adds empty rows.
    void SetRowCount(int count);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int count);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int count);

    int DefaultColWidth() const { return defaultColWidth_; }
    // Also gives every column that width.
    void SetDefaultColWidth(int width);
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);
    void SetDefaultRowHeight(int height);
    static constexpr int GridLineWidth() { return gridLineWidth_; }

    int Row() const { return row_; }
    // Moves the current row (scrolling it into view) and raises OnClick; the same row does nothing.
    void SetRow(int row);
    int Col() const { return col_; }
    void SetCol(int col);
    int TopRow() const { return topRow_; }
    void SetTopRow(int row);
    int LeftCol() const { return leftCol_; }
    void SetLeftCol(int col);
    // Non-fixed rows fully visible from TopRow, and the same for columns from LeftCol.
    int VisibleRowCount() const;
    int VisibleColCount() const;

    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions options);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle style);

    TColor Color() const { return color_; }
    static constexpr TColor FixedColor() { return fixedColor_; }
    void SetColor(TColor color);
    const TFont &Font() const { return font_; }
    void SetFont(const TFont &font);
    // A disabled grid still scrolls (wheel, scroll bars) so its rows can be looked
    // through, but neither mouse nor keys change its current cell, and it takes no focus.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);

    // The cell's rectangle in the viewport (empty when the cell is not in view).
    TRect CellRect(int col, int row) const;
    // The cell under a viewport point; false outside every cell.
    bool MouseToCell(int x, int y, int &col, int &row) const;

    // The canvas of the paint in progress (for OnDrawCell and DrawCell).
    TCanvas &Canvas() { return canvas_; }

    // Paints the visible cells into an image of the viewport's size.
    QImage RenderCells();

    QString CellText(int column, int row) const override { return Cells(column, row); }
    bool CellNumber(int column, int row, uint32_t &value) const override;
    int RowNumbers(int firstColumn, int count, int row, uint32_t *values) const override;

    std::function<void()> OnClick;
    TSelectCellEvent OnSelectCell;
    TDrawCellEvent OnDrawCell;

protected:
    // Runs for every visible cell after its background is filled and the grid's Font
    // (in the highlight text colour for a highlighted cell) is on the canvas. The
    // default draws the text at (left + 2, top + 2), clipped to the cell, then raises OnDrawCell.
    virtual void DrawCell(int col, int row, const TRect &rect, TGridDrawState state);
    // Raised for every click and change of the current cell.
    virtual void Click();
    virtual bool SelectCell(int col, int row);
    // How many rows below a cell its text can change the painting of (a repeat grid colours
    // a cell by the rows above it): a change that far above the view repaints the view.
    virtual int RowsPaintedFromAbove() const { return 0; }

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void PaintCells(QPainter &painter, const QRect &area);
    void FocusCell(int col, int row, bool clickAlways);
    bool MoveCurrent(int col, int row);
    void ScrollIntoView(int col, int row);
    void UpdateScrollBars();
    int FitRows() const;
    int FitCols() const;
    int MaxTopRow() const;
    int MaxLeftCol() const;
    int ColLeft(int col) const;  // viewport x of a visible column, or -1
    int RowTop(int row) const;   // viewport y of a visible row, or -1
    int FixedWidth() const;
    int FixedHeight() const;
    int ColGap() const;  // line width between columns, 0 without vertical lines
    int RowGap() const;
    QSize ViewSize() const;
    void ClampCurrent();
    void CellChanged(int row);
    bool InGrid(int col, int row) const { return col >= 0 && col < colCount_ && row >= 0 && row < rowCount_; }
    uint32_t &Code(int col, int row) { return cells_[static_cast<size_t>(row) * colCount_ + col]; }
    uint32_t Code(int col, int row) const { return cells_[static_cast<size_t>(row) * colCount_ + col]; }
    QString TextOf(uint32_t code) const;
    uint32_t KeepText(QString &&text);
    uint32_t KeepNumberText(long long value);
    uint32_t KeepDateText(TDateTime date);
    uint32_t NumberCode(long long value);
    uint32_t DateCode(TDateTime date, size_t pattern);
    // The index of the short date format in use now in datePatterns_, added when new;
    // datePatterns_.size() once it is full.
    size_t PatternInUse();
    void RepaintView();
    void RowCountChanged(int count);
    void Release(uint32_t code);
    void Put(int col, int row, uint32_t code);

    std::vector<uint32_t> cells_;  // row after row, colCount_ codes each (see StringGrid.cpp)
    std::vector<QString> texts_;   // the texts of the cells that hold neither number nor date
    std::vector<uint32_t> freeTexts_;
    std::vector<ShortDatePattern> datePatterns_;  // the patterns the dates were set in
    size_t lastPattern_ = 0;
    // A repaint of the whole viewport is asked for and not yet done: a fill of many cells
    // asks once.
    bool repaintPending_ = false;
    std::vector<int> colWidths_;
    int colCount_ = 5;
    int rowCount_ = 5;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    static constexpr int gridLineWidth_ = 1;
    int row_ = 1;
    int col_ = 1;
    int topRow_ = 1;
    int leftCol_ = 1;
    TGridOptions options_ = DefaultGridOptions;
    TScrollStyle scrollBars_ = ssBoth;
    TColor color_ = clWindow;
    static constexpr TColor fixedColor_ = clBtnFace;
    TFont font_;
    TCanvas canvas_;
    bool syncingBars_ = false;
    bool enabled_ = true;
    Qt::FocusPolicy enabledFocus_ = Qt::StrongFocus;
    int fitRows_ = 1;  // FitRows() as of the last layout, for the cheap test in SetCell
};
