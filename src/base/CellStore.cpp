#include "base/CellStore.h"

#include <algorithm>
#include <array>
#include <cmath>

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
    cells_.resize(static_cast<size_t>(colCount_) * rowCount_);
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
    uint32_t &cell = Code(col, row);
    Release(cell);
    cell = code;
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
    uint32_t &cell = Code(col, row);
    Release(cell);
    cell = KeepText(std::move(text));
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
    uint32_t *cells = &Code(0, row);
    for (int i = 0; i < count; ++i) {
        const int16_t value = values[i];
        uint32_t &cell = cells[col + i];
        Release(cell);
        cell = value < 0 ? KeepNumberText(value) : NumberKind | static_cast<uint32_t>(value);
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

uint32_t TCellStore::NumberCode(long long value)
{
    if (value < 0 || value > MaxNumber)
        return KeepNumberText(value);
    return NumberKind | static_cast<uint32_t>(value);
}

uint32_t TCellStore::DateCode(TDateTime date, size_t pattern)
{
    const double day = std::floor(date);
    if (!(day >= FirstShortDateDay && day <= LastShortDateDay) || pattern >= datePatterns_.size())
        return KeepDateText(date);
    return DateKind | static_cast<uint32_t>(pattern) << PatternShift | static_cast<uint32_t>(static_cast<int64_t>(day) + DayOffset);
}

void TCellStore::SetCellDate(int col, int row, TDateTime date)
{
    if (!InStore(col, row))
        return;
    const size_t pattern = PatternInUse();
    // The old text goes first, so its slot can take a new one.
    uint32_t &cell = Code(col, row);
    Release(cell);
    cell = DateCode(date, pattern);
    Changed(row, row);
}

void TCellStore::SetColCount(int count)
{
    count = std::max(count, 1);
    if (count == colCount_)
        return;
    std::vector<uint32_t> cells(static_cast<size_t>(count) * rowCount_);
    for (int r = 0; r < rowCount_; ++r)
        for (int c = 0; c < colCount_; ++c) {
            if (c < count)
                cells[static_cast<size_t>(r) * count + c] = Code(c, r);
            else
                Release(Code(c, r));
        }
    cells_ = std::move(cells);
    colCount_ = count;
    if (observer_)
        observer_->ColCountChanged();
}

void TCellStore::SetRowCount(int count)
{
    count = std::max(count, 1);
    if (count == rowCount_)
        return;
    for (size_t i = static_cast<size_t>(count) * colCount_; i < cells_.size(); ++i)
        Release(cells_[i]);
    cells_.resize(static_cast<size_t>(count) * colCount_);
    rowCount_ = count;
    if (observer_)
        observer_->RowCountChanged();
}

// The fill appends each row's codes to an emptied table that keeps its room: no cell is
// cleared first only to be written again, and no old code is looked at. The store holds
// the rows written so far, so it reads consistently at every step.
TCellStore::TRowFill::TRowFill(TCellStore &store, int rowCount)
    : store_(store), rows_(std::max(rowCount, 1)), pattern_(store.PatternInUse())
{
    store_.texts_.clear();
    store_.freeTexts_.clear();
    store_.cells_.clear();
    store_.cells_.reserve(static_cast<size_t>(rows_) * store_.colCount_);
    store_.rowCount_ = 0;
}

TCellStore::TRowFill::~TRowFill()
{
    store_.cells_.resize(static_cast<size_t>(rows_) * store_.colCount_);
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
    // The row's cells past its numbers stay empty; a kept text does not move the table.
    const size_t at = s.cells_.size();
    s.cells_.resize(at + static_cast<size_t>(cols));
    uint32_t *cells = s.cells_.data() + at;
    cells[0] = s.NumberCode(number);
    if (cols > 1)
        cells[1] = s.DateCode(date, pattern_);
    count = std::max(0, std::min(count, cols - 2));
    for (int i = 0; i < count; ++i) {
        const int16_t value = values[i];
        cells[2 + i] = value < 0 ? s.KeepNumberText(value) : NumberKind | static_cast<uint32_t>(value);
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
    const uint32_t *codes = cells_.data() + static_cast<size_t>(row) * colCount_ + firstColumn;
    int n = 0;
    for (; n < count; ++n) {
        const uint32_t code = codes[n];
        if ((code & KindMask) == NumberKind)
            values[n] = code & ~KindMask;
        else if (!CellNumber(firstColumn + n, row, values[n]))
            break;
    }
    return n;
}
