#include "base/CellStore.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// A cell's code: its kind in the top two bits.
//   0                         empty
//   Number | n                n in decimal without leading zeros, n up to MaxNumber
//   Date | pattern << 22 | d  the day d - DayOffset (from day 0) in datePatterns_[pattern]
//   Text | i                  texts_[i]
constexpr uint32_t KindMask = 0xC0000000u;
constexpr uint32_t NumberKind = 0x40000000u;
constexpr uint32_t DateKind = 0x80000000u;
constexpr uint32_t TextKind = 0xC0000000u;
constexpr uint32_t MaxNumber = 999999999;
constexpr int PatternShift = 22;
constexpr uint32_t DayMask = (1u << PatternShift) - 1;
constexpr size_t MaxPatterns = 256;
constexpr int64_t DayOffset = -int64_t(FirstShortDateDay);  // a date's day from 0

// A column keeps its codes in one, two or four bytes each. In one or two bytes a code is
// 0 for empty or 1 + n for the number n (below 255 or 65,535); four bytes hold any code.
uint8_t WidthFor(uint32_t code)
{
    if (code == 0)
        return 1;
    if ((code & KindMask) != NumberKind)
        return 4;
    const uint32_t n = code & ~KindMask;
    return n < 0xFF ? 1 : n < 0xFFFF ? 2 : 4;
}

inline uint32_t FromNarrow(uint32_t stored) { return stored == 0 ? 0 : NumberKind | (stored - 1); }
inline uint32_t ToNarrow(uint32_t code) { return code == 0 ? 0 : (code & ~KindMask) + 1; }

inline uint32_t LoadCode(const uint8_t *bytes, uint8_t width, size_t row)
{
    switch (width) {
    case 1:
        return FromNarrow(bytes[row]);
    case 2: {
        uint16_t v;
        std::memcpy(&v, bytes + row * 2, 2);
        return FromNarrow(v);
    }
    default: {
        uint32_t v;
        std::memcpy(&v, bytes + row * 4, 4);
        return v;
    }
    }
}

// The code must fit the width.
inline void StoreCode(uint8_t *bytes, uint8_t width, size_t row, uint32_t code)
{
    switch (width) {
    case 1:
        bytes[row] = static_cast<uint8_t>(ToNarrow(code));
        break;
    case 2: {
        const uint16_t v = static_cast<uint16_t>(ToNarrow(code));
        std::memcpy(bytes + row * 2, &v, 2);
        break;
    }
    default:
        std::memcpy(bytes + row * 4, &code, 4);
    }
}

// "0000" to "9999": the text of a number below 10,000 is the end of its four digits, shared
// by every cell that shows it.
constexpr int SharedNumbers = 10000;
constexpr auto NumberDigits = [] {
    std::array<char16_t, SharedNumbers * 4> digits{};
    for (int n = 0; n < SharedNumbers; ++n) {
        digits[n * 4] = static_cast<char16_t>(u'0' + n / 1000);
        digits[n * 4 + 1] = static_cast<char16_t>(u'0' + n / 100 % 10);
        digits[n * 4 + 2] = static_cast<char16_t>(u'0' + n / 10 % 10);
        digits[n * 4 + 3] = static_cast<char16_t>(u'0' + n % 10);
    }
    return digits;
}();

QString NumberText(uint32_t n)
{
    if (n >= SharedNumbers)
        return QString::number(n);
    const int length = n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : 4;
    return QString::fromRawData(reinterpret_cast<const QChar *>(NumberDigits.data() + n * 4 + 4 - length), length);
}

// The text as a number code, when it is the canonical text of one ("7", not "07" or "+7").
bool CanonicalNumber(const QString &text, uint32_t &code)
{
    uint32_t value = 0;
    if (!TCellSource::PlainNumber(text, value) || (text.size() > 1 && text[0] == u'0'))
        return false;
    code = NumberKind | value;
    return true;
}

} // namespace

TCellStore::TCellStore(int colCount, int rowCount) : colCount_(std::max(colCount, 1)), rowCount_(std::max(rowCount, 1))
{
    columns_.resize(static_cast<size_t>(colCount_));
    for (TColumn &c : columns_)
        c.Bytes.assign(static_cast<size_t>(rowCount_), 0);
}

uint32_t TCellStore::Code(int col, int row) const
{
    const TColumn &c = columns_[static_cast<size_t>(col)];
    return LoadCode(c.Bytes.data(), c.Width, static_cast<size_t>(row));
}

void TCellStore::SetCode(int col, int row, uint32_t code)
{
    TColumn &c = columns_[static_cast<size_t>(col)];
    if (c.Width < 4) {
        const uint8_t width = WidthFor(code);
        if (width > c.Width)
            Widen(c, width);
    }
    StoreCode(c.Bytes.data(), c.Width, static_cast<size_t>(row), code);
}

// Only the store's rows are read (a fill's rows past them are empty); every row the column
// has room for keeps its room.
void TCellStore::Widen(TColumn &column, uint8_t width)
{
    const size_t rows = column.Bytes.size() / column.Width;
    std::vector<uint8_t> bytes(rows * width);
    const size_t used = std::min(rows, static_cast<size_t>(rowCount_));
    for (size_t r = 0; r < used; ++r)
        StoreCode(bytes.data(), width, r, LoadCode(column.Bytes.data(), column.Width, r));
    column.Bytes = std::move(bytes);
    column.Width = width;
}

void TCellStore::ReleaseRows(const TColumn &column, int first)
{
    if (column.Width < 4 || texts_.empty())
        return; // no texts in narrow codes
    const size_t rows = column.Bytes.size() / 4;
    for (size_t r = static_cast<size_t>(first); r < rows; ++r)
        Release(LoadCode(column.Bytes.data(), 4, r));
}

TCellStore::~TCellStore()
{
    if (observer_)
        observer_->StoreDestroyed();
}

QString TCellStore::TextOf(uint32_t code) const
{
    switch (code & KindMask) {
    case 0:
        return QString();
    case NumberKind:
        return NumberText(code & ~KindMask);
    case DateKind: {
        char16_t text[MaxShortDateLength];
        const ShortDatePattern &pattern = datePatterns_[(code & ~KindMask) >> PatternShift];
        const int n = FormatShortDate(static_cast<double>(static_cast<int64_t>(code & DayMask) - DayOffset), pattern, text);
        return QString(reinterpret_cast<const QChar *>(text), n);
    }
    default:
        return texts_[code & ~KindMask];
    }
}

uint32_t TCellStore::KeepText(QString &&text)
{
    uint32_t code = 0;
    if (text.isEmpty() || CanonicalNumber(text, code))
        return code;
    uint32_t i;
    if (!freeTexts_.empty()) {
        i = freeTexts_.back();
        freeTexts_.pop_back();
        texts_[i] = std::move(text);
    } else {
        i = static_cast<uint32_t>(texts_.size());
        texts_.push_back(std::move(text));
    }
    return TextKind | i;
}

void TCellStore::Release(uint32_t code)
{
    if ((code & KindMask) != TextKind)
        return;
    const uint32_t i = code & ~KindMask;
    texts_[i] = QString();
    freeTexts_.push_back(i);
    if (freeTexts_.size() == texts_.size()) {
        texts_.clear();
        freeTexts_.clear();
    }
}

void TCellStore::Put(int col, int row, uint32_t code)
{
    Release(Code(col, row));
    SetCode(col, row, code);
    Changed(row, row);
}

QString TCellStore::Cells(int col, int row) const
{
    if (!InStore(col, row))
        return QString();
    return TextOf(Code(col, row));
}

void TCellStore::SetCell(int col, int row, const QString &text)
{
    SetCell(col, row, QString(text));
}

void TCellStore::SetCell(int col, int row, QString &&text)
{
    if (!InStore(col, row))
        return;
    // The old text goes first, so its slot can take the new one.
    Release(Code(col, row));
    SetCode(col, row, KeepText(std::move(text)));
    Changed(row, row);
}

void TCellStore::SetCellNumber(int col, int row, long long value)
{
    if (!InStore(col, row))
        return;
    if (value < 0 || value > MaxNumber) {
        SetCell(col, row, QString::number(value));
        return;
    }
    Put(col, row, NumberKind | static_cast<uint32_t>(value));
}

void TCellStore::SetCellNumbers(int col, int row, const int16_t *values, int count)
{
    if (row < 0 || row >= rowCount_ || col < 0)
        return;
    count = std::min(count, colCount_ - col);
    for (int i = 0; i < count; ++i) {
        const int16_t value = values[i];
        Release(Code(col + i, row));
        SetCode(col + i, row, value < 0 ? KeepNumberText(value) : NumberKind | static_cast<uint32_t>(value));
    }
    if (count > 0)
        Changed(row, row);
}

size_t TCellStore::PatternInUse()
{
    const ShortDatePattern &pattern = CurrentShortDatePattern();
    if (lastPattern_ >= datePatterns_.size() || !(datePatterns_[lastPattern_] == pattern)) {
        lastPattern_ = std::find(datePatterns_.begin(), datePatterns_.end(), pattern) - datePatterns_.begin();
        if (lastPattern_ == datePatterns_.size() && datePatterns_.size() < MaxPatterns)
            datePatterns_.push_back(pattern);
    }
    return lastPattern_;
}

// The code of a number or a date, or a kept text where the code cannot hold it (made
// apart, which keeps the usual case of a fill's loop short).
uint32_t TCellStore::KeepNumberText(long long value) { return KeepText(QString::number(value)); }
uint32_t TCellStore::KeepDateText(TDateTime date) { return KeepText(DateToStr(date)); }

inline uint32_t TCellStore::NumberCode(long long value)
{
    if (value < 0 || value > MaxNumber)
        return KeepNumberText(value);
    return NumberKind | static_cast<uint32_t>(value);
}

inline uint32_t TCellStore::DateCode(TDateTime date, size_t pattern)
{
    // The day is floor(date): in this range, the truncation less one below a negative date.
    if (!(date >= FirstShortDateDay && date < LastShortDateDay + 1.0) || pattern >= datePatterns_.size())
        return KeepDateText(date);
    int64_t day = static_cast<int64_t>(date);
    if (static_cast<double>(day) > date)
        --day;
    return DateKind | static_cast<uint32_t>(pattern) << PatternShift | static_cast<uint32_t>(day + DayOffset);
}

void TCellStore::SetCellDate(int col, int row, TDateTime date)
{
    if (!InStore(col, row))
        return;
    const size_t pattern = PatternInUse();
    // The old text goes first, so its slot can take a new one.
    Release(Code(col, row));
    SetCode(col, row, DateCode(date, pattern));
    Changed(row, row);
}

void TCellStore::SetColCount(int count)
{
    count = std::max(count, 1);
    if (count == colCount_)
        return;
    for (int c = count; c < colCount_; ++c)
        ReleaseRows(columns_[static_cast<size_t>(c)], 0);
    columns_.resize(static_cast<size_t>(count));
    for (int c = colCount_; c < count; ++c)
        columns_[static_cast<size_t>(c)].Bytes.assign(static_cast<size_t>(rowCount_), 0);
    colCount_ = count;
    if (observer_)
        observer_->ColCountChanged();
}

void TCellStore::SetRowCount(int count)
{
    count = std::max(count, 1);
    if (count == rowCount_)
        return;
    for (TColumn &c : columns_) {
        ReleaseRows(c, count);
        c.Bytes.resize(static_cast<size_t>(count) * c.Width);
    }
    rowCount_ = count;
    if (observer_)
        observer_->RowCountChanged();
}

// The fill empties every column to one byte a row for all its rows and writes each row's
// codes in turn, a column widened as its codes need: no old code is looked at. The store
// holds the rows written so far, so it reads consistently at every step.
TCellStore::TRowFill::TRowFill(TCellStore &store, int rowCount)
    : store_(store), rows_(std::max(rowCount, 1)), pattern_(store.PatternInUse())
{
    store_.texts_.clear();
    store_.freeTexts_.clear();
    for (TColumn &c : store_.columns_) {
        if (c.Width != 1) {
            c.Bytes = std::vector<uint8_t>();
            c.Width = 1;
        }
        c.Bytes.assign(static_cast<size_t>(rows_), 0);
    }
    store_.rowCount_ = 0;
}

TCellStore::TRowFill::~TRowFill()
{
    store_.rowCount_ = rows_;
    if (store_.observer_) {
        store_.observer_->RowCountChanged();
        store_.observer_->CellsChanged(0, rows_ - 1);
    }
}

void TCellStore::TRowFill::AddRow(long long number, TDateTime date, const int16_t *values, int count)
{
    TCellStore &s = store_;
    if (s.rowCount_ >= rows_)
        return;
    const int cols = s.colCount_;
    const int row = s.rowCount_;
    TColumn *columns = s.columns_.data();
    // A code that fits its column's width goes straight in; SetCode widens it otherwise.
    const auto put = [&](int col, uint32_t code) {
        TColumn &c = columns[col];
        if (c.Width == 4 || WidthFor(code) <= c.Width)
            StoreCode(c.Bytes.data(), c.Width, static_cast<size_t>(row), code);
        else
            s.SetCode(col, row, code);
    };
    put(0, s.NumberCode(number));
    if (cols > 1)
        put(1, s.DateCode(date, pattern_));
    // The row's cells past its numbers stay empty.
    count = std::max(0, std::min(count, cols - 2));
    for (int i = 0; i < count; ++i) {
        const int16_t value = values[i];
        TColumn &c = columns[2 + i];
        if (c.Width == 1 && value >= 0 && value < 0xFF) // a ball, as a rule
            c.Bytes[static_cast<size_t>(row)] = static_cast<uint8_t>(value + 1);
        else
            put(2 + i, value < 0 ? s.KeepNumberText(value) : NumberKind | static_cast<uint32_t>(value));
    }
    ++s.rowCount_;
}

bool TCellStore::CellNumber(int column, int row, uint32_t &value) const
{
    if (!InStore(column, row))
        return false;
    const uint32_t code = Code(column, row);
    switch (code & KindMask) {
    case 0:
        return false;
    case NumberKind:
        value = code & ~KindMask;
        return true;
    case DateKind:
        // Separators keep a date from reading as a number, unless a locale separates with digits.
        if (!datePatterns_[(code & ~KindMask) >> PatternShift].format.separator.isDigit())
            return false;
        return PlainNumber(TextOf(code), value);
    default:
        return PlainNumber(texts_[code & ~KindMask], value);
    }
}

// The cells a save compares are numbers as a rule: their codes are read in one run.
int TCellStore::RowNumbers(int firstColumn, int count, int row, uint32_t *values) const
{
    if (row < 0 || row >= rowCount_ || firstColumn < 0 || count <= 0)
        return 0;
    count = std::min(count, colCount_ - firstColumn);
    int n = 0;
    for (; n < count; ++n) {
        const uint32_t code = Code(firstColumn + n, row);
        if ((code & KindMask) == NumberKind)
            values[n] = code & ~KindMask;
        else if (!CellNumber(firstColumn + n, row, values[n]))
            break;
    }
    return n;
}
