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
    for (uint8_t *block : large_)
        std::free(block);
    large_.clear();
    for (uint8_t *chunk : chunks_)
        std::free(chunk);
    chunks_.clear();
    chunkUsed_ = ChunkCells;
    wide_ = false;
    std::free(rowTable_); // the records go with the table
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

void TIntegerGrid::ReadValues(uint16_t row, int16_t *values, uint16_t count) const
{
    uint16_t written = 0;
    if (row >= 1 && row <= rowCount_) {
        const TIntegerRow &r = rowTable_[row - 1];
        written = std::min(count, r.Count);
        if (written > 0) {
            const uint8_t *cells = Block(r);
            if (wide_)
                std::memcpy(values, cells, written * sizeof(int16_t));
            else
                for (uint16_t j = 0; j < written; ++j)
                    values[j] = cells[j];
        }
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
        // Ten spare cells beyond the column asked for. Capacity is 16-bit: a column near
        // 65535 gets every cell up to the last column and no more.
        const uint32_t capacity = std::min<uint32_t>(static_cast<uint32_t>(column) + 10, 0xFFFF);
        const size_t unit = CellBytes();
        const size_t old = r.Capacity;
        uint8_t *block;
        if (old > PooledCells) { // a large block grows in place
            block = static_cast<uint8_t *>(std::realloc(large_[r.Cells], capacity * unit));
            if (!block)
                throw std::bad_alloc();
            large_[r.Cells] = block;
        } else {
            const TIntegerRow grown{AllocateCells(capacity), 0, static_cast<uint16_t>(capacity)};
            block = Block(grown);
            if (old > 0)
                std::memcpy(block, Block(r), old * unit); // the pooled block goes with its chunk at Clear
            r.Cells = grown.Cells;
        }
        std::memset(block + old * unit, 0, (capacity - old) * unit);
        r.Capacity = static_cast<uint16_t>(capacity);
    }
}

uint32_t TIntegerGrid::AllocateCells(uint32_t capacity)
{
    const size_t unit = CellBytes();
    if (capacity > PooledCells) {
        void *block = std::malloc(capacity * unit);
        if (!block)
            throw std::bad_alloc();
        large_.push_back(static_cast<uint8_t *>(block));
        return static_cast<uint32_t>(large_.size() - 1);
    }
    if (chunkUsed_ + capacity > ChunkCells) {
        // Cleared, so that every byte of a chunk is a value when the cells widen.
        void *chunk = std::calloc(ChunkCells, unit);
        if (!chunk)
            throw std::bad_alloc();
        chunks_.push_back(static_cast<uint8_t *>(chunk));
        chunkUsed_ = 0;
    }
    const uint32_t at = static_cast<uint32_t>(chunks_.size() - 1) * ChunkCells + chunkUsed_;
    chunkUsed_ += capacity;
    return at;
}

void TIntegerGrid::Widen()
{
    if (wide_)
        return;
    const auto widened = [](const uint8_t *narrow, size_t cells) {
        auto *wide = static_cast<int16_t *>(std::malloc(cells * sizeof(int16_t)));
        if (!wide)
            throw std::bad_alloc();
        for (size_t i = 0; i < cells; ++i)
            wide[i] = narrow[i];
        return reinterpret_cast<uint8_t *>(wide);
    };
    for (uint8_t *&chunk : chunks_) {
        uint8_t *wide = widened(chunk, ChunkCells);
        std::free(chunk);
        chunk = wide;
    }
    for (uint16_t i = 0; i < rowCount_; ++i) {
        const TIntegerRow &r = rowTable_[i];
        if (r.Capacity > PooledCells) {
            uint8_t *&block = large_[r.Cells];
            uint8_t *wide = widened(block, r.Capacity);
            std::free(block);
            block = wide;
        }
    }
    wide_ = true;
}

void TIntegerGrid::SetValue(uint16_t row, uint16_t column, int16_t value)
{
    if (row == 0 || column == 0)
        return; // no such cell
    EnsureCell(row, column);
    TIntegerRow &r = rowTable_[row - 1];
    if (!wide_ && !Narrow(value))
        Widen();
    uint8_t *cells = Block(r);
    if (wide_)
        std::memcpy(cells + (column - 1) * sizeof(int16_t), &value, sizeof value);
    else
        cells[column - 1] = static_cast<uint8_t>(value);
    if (column > r.Count)
        r.Count = column;
}

void TIntegerGrid::SetValues(uint16_t row, const int16_t *values, uint16_t count)
{
    if (row == 0 || count == 0)
        return;
    // Grows exactly as SetValue column by column would: to column + 10 each time a column
    // passes the capacity.
    if (row > rowCount_ || rowTable_[row - 1].Capacity == 0)
        EnsureCell(row, 1);
    while (rowTable_[row - 1].Capacity < count)
        EnsureCell(row, static_cast<uint16_t>(rowTable_[row - 1].Capacity + 1));
    TIntegerRow &r = rowTable_[row - 1];
    PutCells(r, values, count);
    if (count > r.Count)
        r.Count = count;
}

bool TIntegerGrid::AllocateRows(uint16_t rowCount, uint16_t count, const bool *present, bool wide)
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
    wide_ = wide; // the table is empty: nothing to convert
    EnsureCell(static_cast<uint16_t>(highest), 1); // the row block, exactly, and the last row's cells
    for (int row = 1; row <= highest; ++row) {
        if (!present[row - 1])
            continue;
        TIntegerRow &r = rowTable_[row - 1];
        if (r.Capacity == 0) {
            if (chunkUsed_ + capacity <= ChunkCells) { // AllocateCells' usual case, in line
                r.Cells = static_cast<uint32_t>(chunks_.size() - 1) * ChunkCells + chunkUsed_;
                chunkUsed_ += capacity;
            } else {
                r.Cells = AllocateCells(capacity);
            }
            r.Capacity = static_cast<uint16_t>(capacity);
        }
        while (r.Capacity < count)
            EnsureCell(static_cast<uint16_t>(row), static_cast<uint16_t>(r.Capacity + 1));
        r.Count = count; // the chunks came cleared
    }
    return true;
}
