#pragma once

#include "base/Exception.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class IntegerListError : public Exception {
public:
    using Exception::Exception;
};

struct TIntegerRow {
    int16_t *Cells = nullptr;
    uint16_t Count = 0;
    uint16_t Capacity = 0;
    uint32_t CellsSize = 0;
};

// A growable table of 16-bit signed integers addressed by row and column from 1.
// Reading outside what was written gives 0.
class TIntegerGrid {
public:
    TIntegerGrid() = default;
    ~TIntegerGrid();
    TIntegerGrid(const TIntegerGrid &) = delete;
    TIntegerGrid &operator=(const TIntegerGrid &) = delete;

    void Clear();
    uint16_t RowCount() const { return rowCount_; }
    // Raises IntegerListError "not that many rows" for a row above RowCount.
    uint16_t ColumnCount(uint16_t row) const;
    int16_t GetValue(uint16_t row, uint16_t column) const;
    // GetValue for columns 1 to count of a row in turn, into values.
    void GetValues(uint16_t row, int16_t *values, uint16_t count) const;
    void SetValue(uint16_t row, uint16_t column, int16_t value);
    // The same as SetValue for columns 1 to count in turn, with one look-up of the row.
    void SetValues(uint16_t row, const int16_t *values, uint16_t count);
    // The same as SetValues for every row from 1 to rowCount whose present[row - 1] is set,
    // with the count values write(row, cells) puts into cells (the other rows stay
    // unwritten), on an empty table at once: the storage ends as those writes would leave it.
    template <class WriteRow>
    void FillRowsWith(uint16_t rowCount, uint16_t count, const bool *present, WriteRow &&write);

    // Storage as allocated, for tests of the growth rules.
    uint32_t RowTableSize() const { return rowTableSize_; }
    uint16_t Capacity(uint16_t row) const;

private:
    // For FillRowsWith on an empty table with small rows: every present row's cells at
    // once, zeroed and counted. False where the table must be written row by row.
    bool AllocateRows(uint16_t rowCount, uint16_t count, const bool *present);
    void EnsureCell(uint16_t row, uint16_t column);
    int16_t *AllocateCells(uint32_t capacity);
    void ReleaseCells(TIntegerRow &row);

    // Small cell blocks (the draws' rows) come from chunks the table owns, so that
    // thousands of rows cost a few allocations; larger blocks are single allocations.
    static constexpr uint32_t PooledCells = 32;
    static constexpr size_t ChunkCells = 32768;
    std::vector<int16_t *> chunks_;
    size_t chunkUsed_ = ChunkCells;

    TIntegerRow *rowTable_ = nullptr;
    uint16_t rowCount_ = 0;
    uint32_t rowTableSize_ = 0;
};

template <class WriteRow>
void TIntegerGrid::FillRowsWith(uint16_t rowCount, uint16_t count, const bool *present, WriteRow &&write)
{
    if (AllocateRows(rowCount, count, present)) {
        for (uint16_t row = 1; row <= rowCount_; ++row)
            if (present[row - 1])
                write(row, rowTable_[row - 1].Cells);
        return;
    }
    std::vector<int16_t> cells(count);
    for (uint16_t row = 1; row <= rowCount && row != 0; ++row) {
        if (present[row - 1]) {
            write(row, cells.data());
            SetValues(row, cells.data(), count);
        }
    }
}
