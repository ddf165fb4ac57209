#include "base/CellStore.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Writes down what the store tells, one entry a call.
class RecordingObserver : public TCellStoreObserver {
public:
    std::vector<std::string> heard;
    void CellsChanged(int firstRow, int lastRow) override
    {
        heard.push_back("rows " + std::to_string(firstRow) + "-" + std::to_string(lastRow));
    }
    void RowCountChanged() override { heard.push_back("row count"); }
    void ColCountChanged() override { heard.push_back("col count"); }
    void StoreDestroyed() override { heard.push_back("destroyed"); }
};

class CellStoreTest : public ::testing::Test {
protected:
    CellStoreTest() { store.SetObserver(&observer); }
    void TearDown() override { SetShortDateLocale(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    RecordingObserver observer;  // outlives the store, which tells it of its end
    TCellStore store{4, 3};
};

// A number is kept as a code only when its text is the number's own decimal text; every other
// text is kept apart, as it was set, and reads back exactly.
TEST_F(CellStoreTest, EachKindOfCellReadsBackAsItWasSet)
{
    const struct {
        const char *text;
        bool code;   // kept as a number code, no text
        bool plain;  // CellNumber reads it
        uint32_t value;
    } cases[] = {
        {"7", true, true, 7},          {"0", true, true, 0},          {"999999999", true, true, 999999999},
        {"07", false, true, 7},        {"+7", false, false, 0},       {" 7", false, false, 0},
        {"7 ", false, false, 0},       {"-7", false, false, 0},       {"1000000000", false, false, 0},
        {"abc", false, false, 0},      {"05/02/1997", false, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        store.SetCell(2, 1, text);
        EXPECT_EQ(store.Cells(2, 1), text);
        EXPECT_EQ(store.TextSlots(), c.code ? 0u : 1u);
        uint32_t value = 12345;
        EXPECT_EQ(store.CellNumber(2, 1, value), c.plain);
        if (c.plain) {
            EXPECT_EQ(value, c.value);
        }
    }
    store.SetCell(2, 1, QString());

    // SetCellNumber gives the number's text; beyond nine digits or below zero it is kept as text.
    for (const long long v : {0LL, 49LL, 999999999LL, 1000000000LL, -1LL, -2147483648LL, 123456789012LL}) {
        SCOPED_TRACE(v);
        store.SetCellNumber(1, 2, v);
        EXPECT_EQ(store.Cells(1, 2), QString::number(v));
        EXPECT_EQ(store.TextSlots(), v >= 0 && v <= 999999999 ? 0u : 1u);
    }
    store.SetCellNumber(1, 2, 1);
    EXPECT_EQ(store.TextSlots(), 0u);
    EXPECT_TRUE(store.Cells(5, 0).isNull());   // outside the store
    EXPECT_TRUE(store.Cells(0, -1).isNull());
}

TEST_F(CellStoreTest, ADateKeepsThePatternItWasSetIn)
{
    const TDateTime d = EncodeDate(1997, 2, 5);
    store.SetCellDate(1, 0, d);
    SetShortDateLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    store.SetCellDate(1, 1, d);
    SetShortDateLocale(QLocale(QLocale::German, QLocale::Germany));
    store.SetCellDate(1, 2, d);
    EXPECT_EQ(store.Cells(1, 0), "05/02/1997");
    EXPECT_EQ(store.Cells(1, 1), "2/5/1997");
    EXPECT_EQ(store.Cells(1, 2), "05.02.1997");
    EXPECT_EQ(store.TextSlots(), 0u);
    uint32_t value = 0;
    EXPECT_FALSE(store.CellNumber(1, 2, value));
    // A day no code holds is kept as its text.
    store.SetCellDate(1, 2, 1e7);
    EXPECT_EQ(store.Cells(1, 2), DateToStr(1e7));
}

TEST_F(CellStoreTest, RowNumbersStopAtTheFirstCellThatIsNoPlainNumber)
{
    const int16_t balls[] = {4, 9};
    store.SetCellNumbers(0, 1, balls, 2);
    store.SetCell(2, 1, QStringLiteral("x"));
    store.SetCellNumber(3, 1, 12);
    uint32_t values[4] = {};
    EXPECT_EQ(store.RowNumbers(0, 4, 1, values), 2);
    EXPECT_EQ(values[0], 4u);
    EXPECT_EQ(values[1], 9u);
    EXPECT_EQ(store.RowNumbers(3, 4, 1, values), 1);  // no cells past the last column
    EXPECT_EQ(values[0], 12u);
    EXPECT_EQ(store.RowNumbers(0, 4, 2, values), 0);  // empty cells
    EXPECT_EQ(store.RowNumbers(0, 4, 3, values), 0);  // no such row
}

// A text's slot is freed when its cell is overwritten, emptied or dropped, and taken again by
// the next text; the table empties once no cell holds a text.
TEST_F(CellStoreTest, TextsAreFreedAndTheirSlotsReused)
{
    store.SetCell(0, 0, QStringLiteral("a"));
    store.SetCell(1, 0, QStringLiteral("b"));
    store.SetCell(2, 0, QStringLiteral("c"));
    EXPECT_EQ(store.TextSlots(), 3u);
    store.SetCellNumber(1, 0, 5);
    store.SetCell(3, 2, QStringLiteral("d"));
    store.SetCell(0, 0, QStringLiteral("e"));  // over a text: its own slot
    EXPECT_EQ(store.TextSlots(), 3u);
    EXPECT_EQ(store.Cells(0, 0), "e");
    EXPECT_EQ(store.Cells(1, 0), "5");
    EXPECT_EQ(store.Cells(2, 0), "c");
    EXPECT_EQ(store.Cells(3, 2), "d");

    store.SetRowCount(2);  // drops "d"
    store.SetColCount(2);  // drops "c"
    EXPECT_EQ(store.TextSlots(), 3u);
    store.SetCell(1, 1, QStringLiteral("f"));
    store.SetCell(0, 1, QStringLiteral("g"));
    EXPECT_EQ(store.TextSlots(), 3u);
    store.SetCell(0, 0, QString());
    store.SetCellDate(1, 1, 35000);
    store.SetCellNumber(0, 1, 3);
    EXPECT_EQ(store.TextSlots(), 0u);
    store.SetRowCount(3);
    store.SetColCount(4);
    EXPECT_TRUE(store.Cells(3, 2).isEmpty());
    EXPECT_TRUE(store.Cells(2, 0).isEmpty());
}

// The fill leaves each row as the single setters would and is told once, at its end.
TEST_F(CellStoreTest, TheRowFillLeavesTheRowsAsTheSettersDoAndIsToldOnce)
{
    store.SetCell(3, 2, QStringLiteral("old"));
    TCellStore single(4, 5);
    const int16_t balls[] = {7, -2};
    observer.heard.clear();
    {
        TCellStore::TRowFill fill(store, 5);
        for (int r = 0; r < 4; ++r)  // the fifth row is not reached
            fill.AddRow(r + 1, EncodeDate(1997, 2, 5) + r, balls, 2);
        EXPECT_TRUE(observer.heard.empty());
    }
    EXPECT_EQ(observer.heard, (std::vector<std::string>{"row count", "rows 0-4"}));
    for (int r = 0; r < 4; ++r) {
        single.SetCellNumber(0, r, r + 1);
        single.SetCellDate(1, r, EncodeDate(1997, 2, 5) + r);
        single.SetCellNumbers(2, r, balls, 2);
    }
    ASSERT_EQ(store.RowCount(), 5);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(store.Cells(c, r), single.Cells(c, r)) << c << ", " << r;
    EXPECT_EQ(store.TextSlots(), 4u);  // the four "-2"
    EXPECT_EQ(store.Cells(3, 0), "-2");
}

// A column takes wider codes as its cells need them (a byte for small numbers, two for
// larger ones, four for dates, texts and the largest numbers): every cell written before
// reads back the same, through the setters and through a fill, and a text dropped with its
// row or column is freed.
TEST_F(CellStoreTest, ACellKeepsItsTextAsItsColumnTakesWiderCodes)
{
    const struct {
        const char *name;
        std::function<void(TCellStore &, int row)> set;
        QString text;
    } cells[] = {
        {"empty", [](TCellStore &s, int r) { s.SetCell(1, r, QString()); }, QString()},
        {"0", [](TCellStore &s, int r) { s.SetCellNumber(1, r, 0); }, "0"},
        {"254", [](TCellStore &s, int r) { s.SetCellNumber(1, r, 254); }, "254"},
        {"255", [](TCellStore &s, int r) { s.SetCellNumber(1, r, 255); }, "255"},
        {"65534", [](TCellStore &s, int r) { s.SetCellNumber(1, r, 65534); }, "65534"},
        {"65535", [](TCellStore &s, int r) { s.SetCellNumber(1, r, 65535); }, "65535"},
        {"a date", [](TCellStore &s, int r) { s.SetCellDate(1, r, EncodeDate(1997, 2, 5)); }, DateToStr(EncodeDate(1997, 2, 5))},
        {"a text", [](TCellStore &s, int r) { s.SetCell(1, r, QStringLiteral("x")); }, "x"},
        {"999999999", [](TCellStore &s, int r) { s.SetCellNumber(1, r, 999999999); }, "999999999"},
        {"7 again", [](TCellStore &s, int r) { s.SetCellNumber(1, r, 7); }, "7"},
    };
    const int n = static_cast<int>(std::size(cells));
    TCellStore s(3, n);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(cells[i].name);
        cells[i].set(s, i);
        for (int r = 0; r <= i; ++r)
            EXPECT_EQ(s.Cells(1, r), cells[r].text) << "row " << r;
        EXPECT_TRUE(s.Cells(2, i).isEmpty());
    }
    uint32_t value = 0;
    EXPECT_TRUE(s.CellNumber(1, 5, value));
    EXPECT_EQ(value, 65535u);
    EXPECT_EQ(s.TextSlots(), 1u);
    s.SetRowCount(n - 3); // drops the text
    EXPECT_EQ(s.TextSlots(), 0u);
    s.SetRowCount(n);
    for (int r = n - 3; r < n; ++r)
        EXPECT_TRUE(s.Cells(1, r).isEmpty()) << r;
    EXPECT_EQ(s.Cells(1, 6), cells[6].text);
    s.SetCell(2, 0, QStringLiteral("y"));
    s.SetColCount(2); // drops it
    EXPECT_EQ(s.TextSlots(), 0u);
    s.SetColCount(3);
    EXPECT_TRUE(s.Cells(2, 0).isEmpty());
    EXPECT_EQ(s.Cells(1, 4), "65534");

    // A fill whose number column passes a byte and two bytes on the way, over a store whose
    // columns were wide before.
    const int rows = 70000;
    const int16_t balls[] = {5, 300};
    {
        TCellStore::TRowFill fill(s, rows);
        for (int r = 0; r < rows; ++r)
            fill.AddRow(r + 1, EncodeDate(1997, 2, 5), balls, 1 + r % 2);
    }
    ASSERT_EQ(s.RowCount(), rows);
    for (int r = 0; r < rows; ++r) {
        ASSERT_EQ(s.Cells(0, r), QString::number(r + 1)) << r;
        ASSERT_EQ(s.Cells(1, r), cells[6].text) << r;
        ASSERT_EQ(s.Cells(2, r), "5") << r;
    }
    EXPECT_EQ(s.TextSlots(), 0u);
}

// Every change is told once, after it is made, with the rows it touched; what changes
// nothing is not told.
TEST_F(CellStoreTest, TheObserverHearsEachChange)
{
    struct Step {
        const char *name;
        std::function<void()> change;
        std::vector<std::string> heard;
    };
    const int16_t balls[] = {1, 2, 3};
    const Step steps[] = {
        {"a text", [&] { store.SetCell(1, 2, QStringLiteral("x")); }, {"rows 2-2"}},
        {"a number", [&] { store.SetCellNumber(0, 1, 4); }, {"rows 1-1"}},
        {"a date", [&] { store.SetCellDate(1, 0, 35000); }, {"rows 0-0"}},
        {"a row's numbers", [&] { store.SetCellNumbers(1, 2, balls, 3); }, {"rows 2-2"}},
        {"outside", [&] { store.SetCell(4, 0, QStringLiteral("x")); store.SetCellNumber(0, 3, 1); }, {}},
        {"no numbers", [&] { store.SetCellNumbers(4, 0, balls, 3); }, {}},
        {"more rows", [&] { store.SetRowCount(6); }, {"row count"}},
        {"the same rows", [&] { store.SetRowCount(6); }, {}},
        {"no rows", [&] { store.SetRowCount(0); }, {"row count"}},
        {"fewer columns", [&] { store.SetColCount(2); }, {"col count"}},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        observer.heard.clear();
        s.change();
        EXPECT_EQ(observer.heard, s.heard);
    }
    EXPECT_EQ(store.RowCount(), 1);  // at least one row
    EXPECT_EQ(store.Cells(1, 0), DateToStr(35000));

    observer.heard.clear();
    auto other = std::make_unique<TCellStore>();
    other->SetObserver(&observer);
    other.reset();
    EXPECT_EQ(observer.heard, (std::vector<std::string>{"destroyed"}));
}

} // namespace
