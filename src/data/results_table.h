#pragma once

#include "base/Exception.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

class IntegerListError : public Exception {
public:
    using Exception::Exception;
};

struct TIntegerRow {
    uint32_t Cells = 0;  // where its cells are (see results_table.cpp); none while Capacity is 0
    uint16_t Count = 0;
    uint16_t Capacity = 0;
};

// A growable table of 16-bit signed integers addressed by row and column from 1.
// Reading outside what was written gives 0. While every value written is from 0 to 255
// (a draw's balls), the cells take a byte each; the first value outside widens them all
// to two, and so does a fill of 16-bit values (FillRowsWith).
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
    // In line: the calculations read every ball of every draw through it.
    int16_t GetValue(uint16_t row, uint16_t column) const
    {
        if (row > rowCount_ || row == 0 || column == 0)
            return 0;
        const TIntegerRow &r = rowTable_[row - 1];
        if (column > r.Count)
            return 0;
        const uint8_t *cells = Block(r);
        if (!wide_)
            return cells[column - 1];
        int16_t value;
        std::memcpy(&value, cells + (column - 1) * sizeof(int16_t), sizeof value);
        return value;
    }
    // GetValue for columns 1 to count of a row in turn, into values.
    void GetValues(uint16_t row, int16_t *values, uint16_t count) const
    {
        // In line, the usual case of a loop over the draws: a pooled row of bytes that
        // holds every column asked for.
        if (!wide_ && row >= 1 && row <= rowCount_) {
            const TIntegerRow &r = rowTable_[row - 1];
            if (r.Count >= count && r.Capacity <= PooledCells && r.Capacity > 0) {
                const uint8_t *cells = chunks_[r.Cells / ChunkCells] + r.Cells % ChunkCells;
                if (count <= 8) { // a draw: its block holds at least eleven cells
                    uint64_t bytes;
                    std::memcpy(&bytes, cells, sizeof bytes);
                    for (uint16_t j = 0; j < count; ++j, bytes >>= 8)
                        values[j] = static_cast<uint8_t>(bytes);
                } else {
                    for (uint16_t j = 0; j < count; ++j)
                        values[j] = cells[j];
                }
                return;
            }
        }
        ReadValues(row, values, count);
    }
    void SetValue(uint16_t row, uint16_t column, int16_t value);
    // The same as SetValue for columns 1 to count in turn, with one look-up of the row.
    void SetValues(uint16_t row, const int16_t *values, uint16_t count);
    // The same as SetValues for every row from 1 to rowCount whose present[row - 1] is set,
    // with the count values write(row, cells) puts into cells (the other rows stay
    // unwritten), on an empty table at once: the storage ends as those writes would leave it.
    // cells is an int16_t *, or a uint8_t * where write takes one (values that are bytes).
    // On an empty table the values go straight into the cells, which take the values' width.
    template <class WriteRow>
    void FillRowsWith(uint16_t rowCount, uint16_t count, const bool *present, WriteRow &&write);

    // Storage as allocated, for tests of the growth rules.
    uint32_t RowTableSize() const { return rowTableSize_; }
    uint16_t Capacity(uint16_t row) const;
    // Bytes a cell takes now: 1 while every value is from 0 to 255, else 2.
    size_t CellBytes() const { return wide_ ? 2 : 1; }

private:
    // For FillRowsWith on an empty table with small rows: every present row's cells at
    // once, zeroed and counted, two bytes each where wide. False where the table must be
    // written row by row.
    bool AllocateRows(uint16_t rowCount, uint16_t count, const bool *present, bool wide);
    // GetValues for any row.
    void ReadValues(uint16_t row, int16_t *values, uint16_t count) const;
    void EnsureCell(uint16_t row, uint16_t column);
    // Where a new block of capacity cells is (a row's Cells for that capacity).
    uint32_t AllocateCells(uint32_t capacity);
    uint8_t *Block(const TIntegerRow &row) const
    {
        if (row.Capacity > PooledCells)
            return large_[row.Cells];
        return chunks_[row.Cells / ChunkCells] + static_cast<size_t>(row.Cells % ChunkCells) * CellBytes();
    }
    // The cells of every row in two bytes each from now on.
    void Widen();
    static bool Narrow(int16_t value) { return value >= 0 && value <= 255; }
    // count values into a row's block, widening first where one needs two bytes.
    void PutCells(const TIntegerRow &row, const int16_t *values, uint16_t count)
    {
        if (!wide_) {
            uint8_t *cells = Block(row);
            uint16_t j = 0;
            for (; j < count && Narrow(values[j]); ++j)
                cells[j] = static_cast<uint8_t>(values[j]);
            if (j == count)
                return;
            Widen();
        }
        std::memcpy(Block(row), values, count * sizeof(int16_t));
    }

    // Small cell blocks (the draws' rows) come from chunks the table owns, so that
    // thousands of rows cost a few allocations; larger blocks are single allocations.
    // A pooled row's Cells is its chunk * ChunkCells + its first cell there; a large
    // row's, its block's index in large_.
    static constexpr uint32_t PooledCells = 32;
    static constexpr uint32_t ChunkCells = 4096;
    std::vector<uint8_t *> chunks_;
    uint32_t chunkUsed_ = ChunkCells;
    std::vector<uint8_t *> large_;  // each a row's own, grown in place
    bool wide_ = false;

    TIntegerRow *rowTable_ = nullptr;
    uint16_t rowCount_ = 0;
    uint32_t rowTableSize_ = 0;
};

template <class WriteRow>
void TIntegerGrid::FillRowsWith(uint16_t rowCount, uint16_t count, const bool *present, WriteRow &&write)
{
    constexpr bool bytes = std::is_invocable_v<WriteRow &, uint16_t, uint8_t *>;
    using Cell = std::conditional_t<bytes, uint8_t, int16_t>;
    // New rows take the width of the values written, which go straight into their cells.
    if (AllocateRows(rowCount, count, present, !bytes)) {
        for (uint16_t row = 1; row <= rowCount_; ++row)
            if (present[row - 1])
                write(row, reinterpret_cast<Cell *>(Block(rowTable_[row - 1])));
        return;
    }
    std::vector<Cell> cells(count);
    std::vector<int16_t> values(bytes ? count : 0);
    for (uint16_t row = 1; row <= rowCount && row != 0; ++row) {
        if (present[row - 1]) {
            write(row, cells.data());
            if constexpr (bytes) {
                std::copy(cells.begin(), cells.end(), values.begin());
                SetValues(row, values.data(), count);
            } else {
                SetValues(row, cells.data(), count);
            }
        }
    }
}
