#pragma once

#include "platform/Canvas.h"
#include "base/CellSource.h"
#include "base/CellStore.h"
#include "platform/Colour.h"
#include "base/Convert.h"
#include "platform/GraphicControl.h"

#include <QAbstractScrollArea>
#include <QString>
#include <functional>
#include <utility>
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

// A grid of texts addressed by (column, row), both from 0: the view of a cell store
// (base/CellStore.h), its own unless SetStore gives it another, which holds the texts,
// numbers and dates and the row and column counts. Fixed columns and rows
// stay in place while the rest scrolls by whole cells. The current cell is (Col, Row);
// every move of it (by mouse, keys or code) is offered to OnSelectCell and then raises
// OnClick; both events run inside RunHandler, so a failing handler is reported and the
// code that moved the cell goes on. Cell coordinates (CellRect, DrawCell, OnDrawCell)
// are the viewport's.
class TStringGrid : public QAbstractScrollArea, public TCellSource, private TCellStoreObserver {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget *parent = nullptr);
    ~TStringGrid() override;

    // The store the grid shows. A store has one view at a time; the grid takes its row and
    // column counts and is repainted. nullptr goes back to the grid's own store (as it
    // was left). A store destroyed while shown leaves the grid on its own store.
    void SetStore(TCellStore *store);
    TCellStore &Store() { return *store_; }
    const TCellStore &Store() const { return *store_; }

    // The store's cells (TCellStore), for the grid's users.
    QString Cells(int col, int row) const { return store_->Cells(col, row); }
    void SetCell(int col, int row, const QString &text) { store_->SetCell(col, row, text); }
    void SetCell(int col, int row, QString &&text) { store_->SetCell(col, row, std::move(text)); }
    void SetCellNumber(int col, int row, long long value) { store_->SetCellNumber(col, row, value); }
    void SetCellDate(int col, int row, TDateTime date) { store_->SetCellDate(col, row, date); }
    void SetCellNumbers(int col, int row, const int16_t *values, int count) { store_->SetCellNumbers(col, row, values, count); }

    // TCellStore::TRowFill on the grid's store: the view is repainted once, when it ends.
    class TRowFill : public TCellStore::TRowFill {
    public:
        TRowFill(TStringGrid &grid, int rowCount) : TCellStore::TRowFill(*grid.store_, rowCount) {}
    };

    int ColCount() const { return store_->ColCount(); }
    void SetColCount(int count) { store_->SetColCount(count); }
    int RowCount() const override { return store_->RowCount(); }
    // At least one row; shrinking drops the last rows' texts, growing adds empty rows.
    void SetRowCount(int count) { store_->SetRowCount(count); }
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

    QString CellText(int column, int row) const override { return store_->Cells(column, row); }
    bool CellNumber(int column, int row, uint32_t &value) const override { return store_->CellNumber(column, row, value); }
    int RowNumbers(int firstColumn, int count, int row, uint32_t *values) const override
    {
        return store_->RowNumbers(firstColumn, count, row, values);
    }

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
    void CellsChanged(int firstRow, int lastRow) override;
    void RowCountChanged() override;
    void ColCountChanged() override;
    void StoreDestroyed() override;
    void RepaintView();

    TCellStore ownStore_;
    TCellStore *store_ = &ownStore_;
    // A repaint of the whole viewport is asked for and not yet done: a fill of many cells
    // asks once.
    bool repaintPending_ = false;
    std::vector<int> colWidths_;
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
    int fitRows_ = 1;  // FitRows() as of the last layout, for the cheap test in CellsChanged
};
