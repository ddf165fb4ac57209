#include "data/results_table.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

TEST(IntegerGrid, NewTableIsEmptyAndReadsZero)
{
    TIntegerGrid g;
    EXPECT_EQ(g.RowCount(), 0);
    EXPECT_EQ(g.GetValue(1, 1), 0);
    EXPECT_THROW(g.ColumnCount(1), IntegerListError);
}

TEST(IntegerGrid, SetValueGrowsToTheRowAndColumnWritten)
{
    TIntegerGrid g;
    g.SetValue(5, 3, 42);
    EXPECT_EQ(g.RowCount(), 5);
    for (uint16_t r = 1; r <= 4; ++r)
        EXPECT_EQ(g.ColumnCount(r), 0) << r;
    EXPECT_EQ(g.ColumnCount(5), 3);
    EXPECT_EQ(g.GetValue(5, 1), 0);
    EXPECT_EQ(g.GetValue(5, 2), 0);
    EXPECT_EQ(g.GetValue(5, 3), 42);
    EXPECT_EQ(g.GetValue(5, 4), 0);
    EXPECT_EQ(g.GetValue(6, 1), 0);
    EXPECT_EQ(g.RowTableSize(), 5 * sizeof(TIntegerRow));
}

TEST(IntegerGrid, ColumnCountBeyondRowCountRaisesWithMessage)
{
    TIntegerGrid g;
    g.SetValue(2, 1, 1);
    try {
        g.ColumnCount(3);
        FAIL() << "no exception";
    } catch (const IntegerListError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("not that many rows"));
    }
    EXPECT_EQ(g.RowCount(), 2);
}

TEST(IntegerGrid, CellsGrowByColumnPlusTenAndKeepTheirValues)
{
    TIntegerGrid g;
    g.SetValue(1, 1, 7);
    EXPECT_EQ(g.Capacity(1), 11);
    g.SetValue(1, 11, 8);
    EXPECT_EQ(g.Capacity(1), 11);
    g.SetValue(1, 12, 9);
    EXPECT_EQ(g.Capacity(1), 22);
    EXPECT_EQ(g.GetValue(1, 1), 7);
    EXPECT_EQ(g.GetValue(1, 11), 8);
    EXPECT_EQ(g.GetValue(1, 12), 9);
    EXPECT_EQ(g.GetValue(1, 5), 0); // allocated, never written
}

TEST(IntegerGrid, ClearEmptiesAndCanBeRefilled)
{
    TIntegerGrid g;
    g.SetValue(3, 2, -5);
    g.Clear();
    EXPECT_EQ(g.RowCount(), 0);
    EXPECT_EQ(g.GetValue(3, 2), 0);
    EXPECT_EQ(g.RowTableSize(), 0u);
    g.Clear(); // on an empty table: nothing
    g.SetValue(1, 1, 3);
    EXPECT_EQ(g.RowCount(), 1);
    EXPECT_EQ(g.GetValue(1, 1), 3);
}

TEST(IntegerGrid, StoresNegativeAndExtremeValues)
{
    TIntegerGrid g;
    g.SetValue(1, 1, -32768);
    g.SetValue(1, 2, 32767);
    g.SetValue(1, 3, -1);
    EXPECT_EQ(g.GetValue(1, 1), -32768);
    EXPECT_EQ(g.GetValue(1, 2), 32767);
    EXPECT_EQ(g.GetValue(1, 3), -1);
}

TEST(IntegerGrid, RowAndColumnZeroAreNoCells)
{
    TIntegerGrid g;
    g.SetValue(0, 1, 5);
    g.SetValue(1, 0, 5);
    EXPECT_EQ(g.RowCount(), 0);
    EXPECT_EQ(g.GetValue(0, 0), 0);
    EXPECT_THROW(g.ColumnCount(0), IntegerListError);
}

TEST(IntegerGrid, WritingAColumnBelowCountKeepsCount)
{
    TIntegerGrid g;
    g.SetValue(1, 5, 1);
    g.SetValue(1, 2, 2);
    EXPECT_EQ(g.ColumnCount(1), 5);
    g.SetValue(1, 0xFFFF, 3); // highest column: storage holds it
    EXPECT_EQ(g.GetValue(1, 0xFFFF), 3);
    EXPECT_EQ(g.ColumnCount(1), 0xFFFF);
}

TEST(IntegerGrid, SetValuesGrowsAsColumnByColumnWrites)
{
    for (uint16_t count : {uint16_t(7), uint16_t(11), uint16_t(12), uint16_t(30)}) {
        TIntegerGrid bulk, single;
        std::vector<int16_t> values(count);
        for (uint16_t j = 0; j < count; ++j)
            values[j] = static_cast<int16_t>(j * 3 - 5);
        bulk.SetValues(4, values.data(), count);
        for (uint16_t j = 1; j <= count; ++j)
            single.SetValue(4, j, values[j - 1]);
        EXPECT_EQ(bulk.RowCount(), single.RowCount());
        EXPECT_EQ(bulk.ColumnCount(4), single.ColumnCount(4));
        EXPECT_EQ(bulk.Capacity(4), single.Capacity(4)) << count;
        for (uint16_t j = 1; j <= count + 1; ++j)
            EXPECT_EQ(bulk.GetValue(4, j), single.GetValue(4, j));
    }
}

// A row read at once gives what GetValue gives column by column, 0 past what was written.
TEST(IntegerGrid, GetValuesReadsAsGetValueDoes)
{
    TIntegerGrid grid;
    const int16_t written[] = {5, -32768, 32767, 0, 49};
    grid.SetValues(2, written, 5);
    grid.SetValue(3, 2, 8);
    for (uint16_t row : {uint16_t(0), uint16_t(1), uint16_t(2), uint16_t(3), uint16_t(4)}) {
        for (uint16_t count : {uint16_t(0), uint16_t(1), uint16_t(5), uint16_t(7)}) {
            SCOPED_TRACE(testing::Message() << "row " << row << ", count " << count);
            int16_t values[8];
            std::fill(std::begin(values), std::end(values), int16_t(-7));
            grid.GetValues(row, values, count);
            for (uint16_t j = 1; j <= count; ++j)
                EXPECT_EQ(values[j - 1], grid.GetValue(row, j)) << "column " << j;
            EXPECT_EQ(values[count], -7); // nothing written beyond count
        }
    }
}

TEST(IntegerGrid, FillRowsWithLeavesWhatSetValuesWould)
{
    for (uint16_t count : {uint16_t(1), uint16_t(7), uint16_t(12), uint16_t(30)}) {
        // Rows 1, 3 and 4 of 5 present; 5 absent, so the table ends at row 4.
        const uint16_t rows = 5;
        const bool present[rows] = {true, false, true, true, false};
        std::vector<int16_t> values(static_cast<size_t>(rows) * count);
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = static_cast<int16_t>(i * 7 - 20);
        for (bool refill : {false, true}) {
            TIntegerGrid bulk, single;
            if (refill)
                bulk.SetValue(2, 2, 9); // not empty: row by row
            bulk.FillRowsWith(rows, count, present, [&](uint16_t row, int16_t *cells) {
                std::copy_n(values.data() + (row - 1) * count, count, cells);
            });
            if (refill)
                single.SetValue(2, 2, 9);
            for (uint16_t r = 1; r <= rows; ++r)
                if (present[r - 1])
                    single.SetValues(r, values.data() + (r - 1) * count, count);
            ASSERT_EQ(bulk.RowCount(), single.RowCount()) << count;
            EXPECT_EQ(bulk.RowTableSize(), single.RowTableSize());
            for (uint16_t r = 1; r <= bulk.RowCount(); ++r) {
                EXPECT_EQ(bulk.ColumnCount(r), single.ColumnCount(r)) << count << " row " << r;
                EXPECT_EQ(bulk.Capacity(r), single.Capacity(r)) << count << " row " << r;
                for (uint16_t j = 1; j <= count + 11; ++j)
                    EXPECT_EQ(bulk.GetValue(r, j), single.GetValue(r, j));
            }
        }
    }
}

// Values from 0 to 255 take a byte a cell; the first value outside widens every cell
// written before, in pooled rows and large ones alike, without changing one. A fill of
// 16-bit values takes two bytes a cell from the start.
TEST(IntegerGrid, TheFirstValueOutsideAByteWidensEveryCellAndKeepsIt)
{
    for (int16_t outside : {int16_t(256), int16_t(-1), int16_t(-32768), int16_t(32767)}) {
        for (bool byFill : {false, true}) {
            SCOPED_TRACE(testing::Message() << outside << (byFill ? " by a fill" : " by SetValue"));
            const uint16_t rows = 600; // several chunks of rows
            const uint16_t count = 7;
            auto expected = [](uint16_t r, uint16_t j) { return static_cast<uint8_t>((r * 7 + j * 31) % 256); };
            std::unique_ptr<bool[]> present(new bool[rows]);
            for (uint16_t r = 0; r < rows; ++r)
                present[r] = r % 5 != 3;
            TIntegerGrid g;
            if (byFill) {
                g.FillRowsWith(rows, count, present.get(), [&](uint16_t r, int16_t *cells) {
                    for (uint16_t j = 1; j <= count; ++j)
                        cells[j - 1] = expected(r, j);
                    if (r == rows)
                        cells[2] = outside;
                });
            } else {
                g.FillRowsWith(rows, count, present.get(), [&](uint16_t r, uint8_t *cells) {
                    for (uint16_t j = 1; j <= count; ++j)
                        cells[j - 1] = expected(r, j);
                });
            }
            g.SetValue(2, 40, 200); // a large row
            if (!byFill) {
                EXPECT_EQ(g.CellBytes(), 1u);
                g.SetValue(rows, 3, outside);
            }
            EXPECT_EQ(g.CellBytes(), 2u);
            for (uint16_t r = 1; r <= rows; ++r)
                for (uint16_t j = 1; j <= count; ++j) {
                    const int16_t want = !present[r - 1] ? 0 : r == rows && j == 3 ? outside : expected(r, j);
                    ASSERT_EQ(g.GetValue(r, j), want) << "row " << r << ", column " << j;
                }
            EXPECT_EQ(g.GetValue(2, 40), 200);
            EXPECT_EQ(g.GetValue(2, 39), 0);
            g.SetValue(2, 60, 5); // the large row grows after widening
            EXPECT_EQ(g.GetValue(2, 40), 200);
            EXPECT_EQ(g.GetValue(2, 60), 5);
            g.Clear();
            EXPECT_EQ(g.CellBytes(), 1u);
            g.SetValue(1, 1, 255);
            EXPECT_EQ(g.GetValue(1, 1), 255);
        }
    }
}

// A fill whose values are bytes writes them straight into the cells; it leaves what the
// same values through SetValues leave, on an empty table and on one already written.
TEST(IntegerGrid, AFillOfBytesLeavesWhatSetValuesWould)
{
    for (uint16_t count : {uint16_t(7), uint16_t(30)}) {
        for (bool refill : {false, true}) {
            SCOPED_TRACE(testing::Message() << count << (refill ? " over a written table" : ""));
            const uint16_t rows = 5;
            const bool present[rows] = {true, false, true, true, false};
            auto value = [&](uint16_t r, uint16_t j) { return static_cast<uint8_t>(r * 50 + j * 3 + 200); };
            TIntegerGrid bulk, single;
            if (refill) {
                bulk.SetValue(2, 2, -9);
                single.SetValue(2, 2, -9);
            }
            bulk.FillRowsWith(rows, count, present, [&](uint16_t r, uint8_t *cells) {
                for (uint16_t j = 1; j <= count; ++j)
                    cells[j - 1] = value(r, j);
            });
            for (uint16_t r = 1; r <= rows; ++r) {
                if (!present[r - 1])
                    continue;
                std::vector<int16_t> values(count);
                for (uint16_t j = 1; j <= count; ++j)
                    values[j - 1] = value(r, j);
                single.SetValues(r, values.data(), count);
            }
            ASSERT_EQ(bulk.RowCount(), single.RowCount());
            EXPECT_EQ(bulk.RowTableSize(), single.RowTableSize());
            EXPECT_EQ(bulk.CellBytes(), single.CellBytes());
            for (uint16_t r = 1; r <= bulk.RowCount(); ++r) {
                EXPECT_EQ(bulk.ColumnCount(r), single.ColumnCount(r)) << "row " << r;
                EXPECT_EQ(bulk.Capacity(r), single.Capacity(r)) << "row " << r;
                for (uint16_t j = 1; j <= count + 11; ++j)
                    ASSERT_EQ(bulk.GetValue(r, j), single.GetValue(r, j)) << "row " << r << ", column " << j;
            }
        }
    }
}
