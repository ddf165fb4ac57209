#include "data/results_table.h"

#include <algorithm>

#include <cstdlib>
#include <cstring>
#include <new>

TIntegerGrid::~TIntegerGrid()
{
    if (rowTable_)
        Clear();
}

void TIntegerGrid::Clear()
{
    if (!rowTable_)
        return;
    for (uint16_t i = 0; i < rowCount_; ++i)
        if (rowTable_[i].Capacity > 0)
            ReleaseCells(rowTable_[i]); // the records go with the table below
    for (int16_t *chunk : chunks_)
        std::free(chunk);
    chunks_.clear();
    chunkUsed_ = ChunkCells;
    std::free(rowTable_);
    rowTable_ = nullptr;
    rowCount_ = 0;
    rowTableSize_ = 0;
}

uint16_t TIntegerGrid::ColumnCount(uint16_t row) const
{
    // Row 0 has no record: treat it like a row beyond the table.
    if (row > rowCount_ || row == 0)
        throw IntegerListError(QStringLiteral("not that many rows"));
    return rowTable_[row - 1].Count;
}

uint16_t TIntegerGrid::Capacity(uint16_t row) const
{
    if (row == 0 || row > rowCount_)
        return 0;
    return rowTable_[row - 1].Capacity;
}

int16_t TIntegerGrid::GetValue(uint16_t row, uint16_t column) const
{
    if (row > rowCount_ || row == 0 || column == 0)
        return 0;
    const TIntegerRow &r = rowTable_[row - 1];
    if (column > r.Count)
        return 0;
    return r.Cells[column - 1];
}

void TIntegerGrid::GetValues(uint16_t row, int16_t *values, uint16_t count) const
{
    uint16_t written = 0;
    if (row >= 1 && row <= rowCount_) {
        const TIntegerRow &r = rowTable_[row - 1];
        written = std::min(count, r.Count);
        std::copy_n(r.Cells, written, values);
    }
    std::fill(values + written, values + count, int16_t(0));
}

void TIntegerGrid::EnsureCell(uint16_t row, uint16_t column)
{
    if (row > rowCount_) {
        // Exactly as many records as rows: no spare records.
        const size_t bytes = static_cast<size_t>(row) * sizeof(TIntegerRow);
        void *block = rowTable_ ? std::realloc(rowTable_, bytes) : std::malloc(bytes);
        if (!block)
            throw std::bad_alloc();
        rowTable_ = static_cast<TIntegerRow *>(block);
        for (uint32_t i = rowCount_; i < row; ++i)
            new (&rowTable_[i]) TIntegerRow{};
        rowTableSize_ = static_cast<uint32_t>(bytes);
        rowCount_ = row;
    }
    TIntegerRow &r = rowTable_[row - 1];
    if (column > r.Capacity) {
        // Ten spare cells beyond the column asked for.
        const uint32_t capacity = static_cast<uint32_t>(column) + 10;
        const size_t bytes = capacity * sizeof(int16_t);
        int16_t *block = AllocateCells(capacity);
        if (r.Capacity) {
            std::memcpy(block, r.Cells, r.Capacity * sizeof(int16_t));
            ReleaseCells(r);
        }
        std::memset(block + r.Capacity, 0, (capacity - r.Capacity) * sizeof(int16_t));
        r.Cells = block;
        // Capacity is 16-bit: a column near 65535 keeps the clipped count but owns every cell.
        r.Capacity = static_cast<uint16_t>(capacity > 0xFFFF ? 0xFFFF : capacity);
        r.CellsSize = static_cast<uint32_t>(bytes);
    }
}

int16_t *TIntegerGrid::AllocateCells(uint32_t capacity)
{
    if (capacity > PooledCells) {
        void *block = std::malloc(capacity * sizeof(int16_t));
        if (!block)
            throw std::bad_alloc();
        return static_cast<int16_t *>(block);
    }
    if (chunkUsed_ + capacity > ChunkCells) {
        void *chunk = std::malloc(ChunkCells * sizeof(int16_t));
        if (!chunk)
            throw std::bad_alloc();
        chunks_.push_back(static_cast<int16_t *>(chunk));
        chunkUsed_ = 0;
    }
    int16_t *block = chunks_.back() + chunkUsed_;
    chunkUsed_ += capacity;
    return block;
}

void TIntegerGrid::ReleaseCells(TIntegerRow &row)
{
    // Pooled blocks go back with their chunk at Clear.
    if (row.CellsSize > PooledCells * sizeof(int16_t))
        std::free(row.Cells);
}

void TIntegerGrid::SetValue(uint16_t row, uint16_t column, int16_t value)
{
    if (row == 0 || column == 0)
        return; // no such cell
    EnsureCell(row, column);
    TIntegerRow &r = rowTable_[row - 1];
    r.Cells[column - 1] = value;
    if (column > r.Count)
        r.Count = column;
}

void TIntegerGrid::SetValues(uint16_t row, const int16_t *values, uint16_t count)
{
    if (row == 0 || count == 0)
        return;
    if (row > rowCount_ || rowTable_[row - 1].Capacity == 0)
        EnsureCell(row, 1);
    TIntegerRow &r = rowTable_[row - 1];
    for (uint16_t column = 1; column <= count; ++column) {
        if (column > r.Capacity)
            EnsureCell(row, column); // grows exactly as SetValue column by column would
        r.Cells[column - 1] = values[column - 1];
    }
    if (count > r.Count)
        r.Count = count;
}

bool TIntegerGrid::AllocateRows(uint16_t rowCount, uint16_t count, const bool *present)
{
    // The capacity SetValue would reach writing columns 1 to count in turn.
    // (column + 10 whenever a column passes the capacity: 11, 22, 33 ...).
    uint32_t capacity = 11;
    while (count > capacity)
        capacity += 11;
    if (rowTable_ || rowCount == 0 || count == 0 || capacity > PooledCells)
        return false;
    int highest = rowCount;
    while (highest > 0 && !present[highest - 1])
        --highest;
    if (highest == 0)
        return true;
    EnsureCell(static_cast<uint16_t>(highest), 1); // the row block, exactly, and the last row's cells
    for (int row = 1; row <= highest; ++row) {
        if (!present[row - 1])
            continue;
        TIntegerRow &r = rowTable_[row - 1];
        if (r.Capacity == 0) {
            if (chunkUsed_ + capacity <= ChunkCells) { // AllocateCells' usual case, in line
                r.Cells = chunks_.back() + chunkUsed_;
                chunkUsed_ += capacity;
            } else {
                r.Cells = AllocateCells(capacity);
            }
            r.Capacity = static_cast<uint16_t>(capacity);
            r.CellsSize = capacity * sizeof(int16_t);
        }
        while (r.Capacity < count)
            EnsureCell(static_cast<uint16_t>(row), static_cast<uint16_t>(r.Capacity + 1));
        r.Count = count;
    }
    // Every chunk is new (the table was empty) and holds only these rows: zero them whole
    // instead of row by row.
    for (size_t i = 0; i < chunks_.size(); ++i)
        std::memset(chunks_[i], 0, (i + 1 == chunks_.size() ? chunkUsed_ : ChunkCells) * sizeof(int16_t));
    return true;
}
