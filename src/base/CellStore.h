#pragma once

#include "base/CellSource.h"
#include "base/Convert.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

// Told by a cell store what changed, so that a view repaints only what it must. The calls
// come after the change, with the store already in its new state.
class TCellStoreObserver {
public:
    virtual ~TCellStoreObserver() = default;
    // Cells of the rows first to last changed.
    virtual void CellsChanged(int firstRow, int lastRow) = 0;
    // The row count or the column count is new (the cells dropped are gone); every cell
    // that remains keeps its text.
    virtual void RowCountChanged() = 0;
    virtual void ColCountChanged() = 0;
    // The store is being destroyed: the observer must not reach it again.
    virtual void StoreDestroyed() = 0;
};

// A table of texts addressed by (column, row), both from 0, at least one of each. A cell
// keeps a plain number or a date as a 32-bit code and writes its text only when asked
// (Cells); any other text is kept as it was set. Each column holds its codes in the fewest
// bytes they need (one while its cells are empty or numbers below 255, two below 65,535,
// else four), so a list of thousands of draws costs about a byte a ball. One observer at
// a time hears of every change.
class TCellStore : public TCellSource {
public:
    explicit TCellStore(int colCount = 1, int rowCount = 1);
    ~TCellStore() override;
    TCellStore(const TCellStore &) = delete;
    TCellStore &operator=(const TCellStore &) = delete;

    void SetObserver(TCellStoreObserver *observer) { observer_ = observer; }
    TCellStoreObserver *Observer() const { return observer_; }

    int ColCount() const { return colCount_; }
    // At least one column; the columns left keep their texts.
    void SetColCount(int count);
    int RowCount() const override { return rowCount_; }
    // At least one row; shrinking drops the last rows' texts, growing adds empty rows.
    void SetRowCount(int count);

    // A cell outside the table reads as empty, and setting it does nothing.
    QString Cells(int col, int row) const;
    void SetCell(int col, int row, const QString &text);
    void SetCell(int col, int row, QString &&text);
    // The same as SetCell with the number's decimal text, or with DateToStr's text of the
    // date in the short date format in use now; kept as the number or the day.
    void SetCellNumber(int col, int row, long long value);
    void SetCellDate(int col, int row, TDateTime date);
    // SetCellNumber for count cells of a row from col on, one value each; one change told.
    void SetCellNumbers(int col, int row, const int16_t *values, int count);

    QString CellText(int column, int row) const override { return Cells(column, row); }
    bool CellNumber(int column, int row, uint32_t &value) const override;
    int RowNumbers(int firstColumn, int count, int row, uint32_t *values) const override;

    // Room taken in the table of texts kept apart from codes, free slots included; it
    // empties once no cell holds such a text.
    size_t TextSlots() const { return texts_.size(); }

    // Fills a list of thousands of rows from the top, a row at a time: the store gets its
    // row count at once and each row its cells in one call, and the date format is looked
    // up once. The observer hears once, when the fill ends: the row count, then every row
    // changed. Every row it does not reach is empty then. Nothing may read or change the
    // store while a fill is open.
    class TRowFill {
    public:
        TRowFill(TCellStore &store, int rowCount);
        ~TRowFill();
        TRowFill(const TRowFill &) = delete;
        TRowFill &operator=(const TRowFill &) = delete;
        // The next row as SetCellNumber(0, number), SetCellDate(1, date) and
        // SetCellNumbers(2, values, count) leave it, its other cells empty; a row
        // beyond the count is dropped.
        void AddRow(long long number, TDateTime date, const int16_t *values, int count);

    private:
        TCellStore &store_;
        int rows_ = 0;
        size_t pattern_;
    };

private:
    // One column's codes, rowCount_ of Width bytes each (see CellStore.cpp).
    struct TColumn {
        uint8_t Width = 1;
        std::vector<uint8_t> Bytes;
    };

    bool InStore(int col, int row) const { return col >= 0 && col < colCount_ && row >= 0 && row < rowCount_; }
    uint32_t Code(int col, int row) const;
    // Stores a code, the column widened first where it needs more bytes; the old code is
    // not released.
    void SetCode(int col, int row, uint32_t code);
    // Rewrites a column's codes in width bytes each.
    void Widen(TColumn &column, uint8_t width);
    QString TextOf(uint32_t code) const;
    uint32_t KeepText(QString &&text);
    uint32_t KeepNumberText(long long value);
    uint32_t KeepDateText(TDateTime date);
    uint32_t NumberCode(long long value);
    uint32_t DateCode(TDateTime date, size_t pattern);
    // The index of the short date format in use now in datePatterns_, added when new;
    // datePatterns_.size() once it is full.
    size_t PatternInUse();
    void Release(uint32_t code);
    // Releases the texts of a column's rows from first on.
    void ReleaseRows(const TColumn &column, int first);
    void Put(int col, int row, uint32_t code);
    void Changed(int firstRow, int lastRow)
    {
        if (observer_)
            observer_->CellsChanged(firstRow, lastRow);
    }

    std::vector<TColumn> columns_;
    std::vector<QString> texts_;   // the texts of the cells that hold neither number nor date
    std::vector<uint32_t> freeTexts_;
    std::vector<ShortDatePattern> datePatterns_;  // the patterns the dates were set in
    size_t lastPattern_ = 0;
    int colCount_;
    int rowCount_;
    TCellStoreObserver *observer_ = nullptr;
};
