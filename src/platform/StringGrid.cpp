#include "platform/StringGrid.h"

#include "base/Handler.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <algorithm>
#include <array>
#include <cmath>

TStringGrid::TStringGrid(QWidget *parent) : QAbstractScrollArea(parent)
{
    cells_.resize(static_cast<size_t>(colCount_) * rowCount_);
    colWidths_.assign(colCount_, defaultColWidth_);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(1);
    UpdateScrollBars();
}

TStringGrid::~TStringGrid() { canvas_.Detach(); }

// ---- cells and counts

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

QString TStringGrid::TextOf(uint32_t code) const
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

uint32_t TStringGrid::KeepText(QString &&text)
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

void TStringGrid::Release(uint32_t code)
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

void TStringGrid::Put(int col, int row, uint32_t code)
{
    uint32_t &cell = Code(col, row);
    Release(cell);
    cell = code;
    CellChanged(row);
}

QString TStringGrid::Cells(int col, int row) const
{
    if (!InGrid(col, row))
        return QString();
    return TextOf(Code(col, row));
}

void TStringGrid::SetCell(int col, int row, const QString &text)
{
    SetCell(col, row, QString(text));
}

void TStringGrid::SetCell(int col, int row, QString &&text)
{
    if (!InGrid(col, row))
        return;
    // The old text goes first, so its slot can take the new one.
    Put(col, row, 0);
    Code(col, row) = KeepText(std::move(text));
}

void TStringGrid::SetCellNumber(int col, int row, long long value)
{
    if (!InGrid(col, row))
        return;
    if (value < 0 || value > MaxNumber) {
        SetCell(col, row, QString::number(value));
        return;
    }
    Put(col, row, NumberKind | static_cast<uint32_t>(value));
}

void TStringGrid::SetCellNumbers(int col, int row, const int16_t *values, int count)
{
    if (row < 0 || row >= rowCount_ || col < 0)
        return;
    count = std::min(count, colCount_ - col);
    uint32_t *cells = &Code(0, row);
    for (int i = 0; i < count; ++i) {
        const int16_t value = values[i];
        if (value < 0) {
            SetCell(col + i, row, QString::number(value));
            continue;
        }
        uint32_t &cell = cells[col + i];
        Release(cell);
        cell = NumberKind | static_cast<uint32_t>(value);
    }
    if (count > 0)
        CellChanged(row);
}

size_t TStringGrid::PatternInUse()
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
uint32_t TStringGrid::KeepNumberText(long long value) { return KeepText(QString::number(value)); }
uint32_t TStringGrid::KeepDateText(TDateTime date) { return KeepText(DateToStr(date)); }

uint32_t TStringGrid::NumberCode(long long value)
{
    if (value < 0 || value > MaxNumber)
        return KeepNumberText(value);
    return NumberKind | static_cast<uint32_t>(value);
}

uint32_t TStringGrid::DateCode(TDateTime date, size_t pattern)
{
    const double day = std::floor(date);
    if (!(day >= FirstShortDateDay && day <= LastShortDateDay) || pattern >= datePatterns_.size())
        return KeepDateText(date);
    return DateKind | static_cast<uint32_t>(pattern) << PatternShift | static_cast<uint32_t>(static_cast<int64_t>(day) + DayOffset);
}

void TStringGrid::SetCellDate(int col, int row, TDateTime date)
{
    if (!InGrid(col, row))
        return;
    const size_t pattern = PatternInUse();
    // The old text goes first, so its slot can take a new one.
    Put(col, row, 0);
    Code(col, row) = DateCode(date, pattern);
}

// The fill appends each row's codes to an emptied table that keeps its room: no cell is
// cleared first only to be written again, and no old code is looked at. The grid holds
// the rows written so far, so it reads consistently at every step.
TStringGrid::TRowFill::TRowFill(TStringGrid &grid, int rowCount)
    : grid_(grid), rows_(std::max(rowCount, 1)), pattern_(grid.PatternInUse())
{
    grid_.texts_.clear();
    grid_.freeTexts_.clear();
    grid_.cells_.clear();
    grid_.cells_.reserve(static_cast<size_t>(rows_) * grid_.colCount_);
    grid_.rowCount_ = 0;
}

TStringGrid::TRowFill::~TRowFill()
{
    grid_.cells_.resize(static_cast<size_t>(rows_) * grid_.colCount_);
    grid_.RowCountChanged(rows_);
    grid_.RepaintView();
}

void TStringGrid::TRowFill::AddRow(long long number, TDateTime date, const int16_t *values, int count)
{
    TStringGrid &g = grid_;
    if (g.rowCount_ >= rows_)
        return;
    const int cols = g.colCount_;
    // The row's cells past its numbers stay empty; a kept text does not move the table.
    const size_t at = g.cells_.size();
    g.cells_.resize(at + static_cast<size_t>(cols));
    uint32_t *cells = g.cells_.data() + at;
    cells[0] = g.NumberCode(number);
    if (cols > 1)
        cells[1] = g.DateCode(date, pattern_);
    count = std::max(0, std::min(count, cols - 2));
    for (int i = 0; i < count; ++i) {
        const int16_t value = values[i];
        cells[2 + i] = value < 0 ? g.KeepNumberText(value) : NumberKind | static_cast<uint32_t>(value);
    }
    ++g.rowCount_;
}

bool TStringGrid::CellNumber(int column, int row, uint32_t &value) const
{
    if (!InGrid(column, row))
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
int TStringGrid::RowNumbers(int firstColumn, int count, int row, uint32_t *values) const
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

// Only a cell in view (or one the view's painting reads) needs a repaint; filling thousands
// of rows stays cheap.
void TStringGrid::CellChanged(int row)
{
    if (repaintPending_)
        return;
    if (row < fixedRows_ || (row >= topRow_ - RowsPaintedFromAbove() && row <= topRow_ + fitRows_))
        RepaintView();
}

void TStringGrid::RepaintView()
{
    if (repaintPending_)
        return;
    QWidget *view = viewport();
    view->update();
    // A hidden viewport keeps no update; it is painted whole when it shows.
    repaintPending_ = view->isVisible() && view->updatesEnabled();
}

void TStringGrid::SetColCount(int count)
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
    colWidths_.resize(count, defaultColWidth_);
    if (fixedCols_ >= count)
        fixedCols_ = count - 1;
    ClampCurrent();
    UpdateScrollBars();
    viewport()->update();
}

void TStringGrid::SetRowCount(int count)
{
    count = std::max(count, 1);
    if (count == rowCount_)
        return;
    for (size_t i = static_cast<size_t>(count) * colCount_; i < cells_.size(); ++i)
        Release(cells_[i]);
    cells_.resize(static_cast<size_t>(count) * colCount_);
    RowCountChanged(count);
    viewport()->update();
}

void TStringGrid::RowCountChanged(int count)
{
    rowCount_ = count;
    if (fixedRows_ >= count)
        fixedRows_ = count - 1;
    ClampCurrent();
    UpdateScrollBars();
}

void TStringGrid::SetFixedCols(int count)
{
    count = std::clamp(count, 0, colCount_ - 1);
    if (count == fixedCols_)
        return;
    fixedCols_ = count;
    leftCol_ = col_ = fixedCols_;
    UpdateScrollBars();
    viewport()->update();
}

void TStringGrid::SetFixedRows(int count)
{
    count = std::clamp(count, 0, rowCount_ - 1);
    if (count == fixedRows_)
        return;
    fixedRows_ = count;
    topRow_ = row_ = fixedRows_;
    UpdateScrollBars();
    viewport()->update();
}

// The current cell and the scroll position stay on non-fixed cells that exist.
void TStringGrid::ClampCurrent()
{
    row_ = std::clamp(row_, fixedRows_, rowCount_ - 1);
    col_ = std::clamp(col_, fixedCols_, colCount_ - 1);
    topRow_ = std::clamp(topRow_, fixedRows_, MaxTopRow());
    leftCol_ = std::clamp(leftCol_, fixedCols_, MaxLeftCol());
}

// ---- sizes

void TStringGrid::SetDefaultColWidth(int width)
{
    width = std::max(width, 0);
    defaultColWidth_ = width;
    colWidths_.assign(colCount_, width);
    UpdateScrollBars();
    viewport()->update();
}

int TStringGrid::ColWidths(int col) const
{
    return col >= 0 && col < colCount_ ? colWidths_[col] : 0;
}

void TStringGrid::SetColWidths(int col, int width)
{
    if (col < 0 || col >= colCount_ || colWidths_[col] == std::max(width, 0))
        return;
    colWidths_[col] = std::max(width, 0);
    UpdateScrollBars();
    viewport()->update();
}

void TStringGrid::SetDefaultRowHeight(int height)
{
    height = std::max(height, 1);
    if (height == defaultRowHeight_)
        return;
    defaultRowHeight_ = height;
    UpdateScrollBars();
    viewport()->update();
}

int TStringGrid::ColGap() const
{
    return options_ & (goFixedVertLine | goVertLine) ? gridLineWidth_ : 0;
}

int TStringGrid::RowGap() const
{
    return options_ & (goFixedHorzLine | goHorzLine) ? gridLineWidth_ : 0;
}

int TStringGrid::FixedWidth() const
{
    int w = 0;
    for (int c = 0; c < fixedCols_; ++c)
        w += colWidths_[c] + ColGap();
    return w;
}

int TStringGrid::FixedHeight() const { return fixedRows_ * (defaultRowHeight_ + RowGap()); }

QSize TStringGrid::ViewSize() const
{
    // A grid that was never shown has not laid out its viewport yet.
    if (testAttribute(Qt::WA_PendingResizeEvent)) {
        auto *self = const_cast<TStringGrid *>(this);
        QResizeEvent event(size(), QSize());
        QCoreApplication::sendEvent(self, &event);
        self->setAttribute(Qt::WA_PendingResizeEvent, false);
    }
    return viewport()->size();
}

int TStringGrid::FitRows() const
{
    int room = ViewSize().height() - FixedHeight();
    return std::max(1, room / (defaultRowHeight_ + RowGap()));
}

int TStringGrid::FitCols() const
{
    int room = ViewSize().width() - FixedWidth();
    int n = 0;
    for (int c = leftCol_; c < colCount_; ++c) {
        room -= colWidths_[c] + ColGap();
        if (room < 0 && room + ColGap() < 0)
            break;
        ++n;
    }
    return std::max(1, n);
}

int TStringGrid::MaxTopRow() const { return std::max(fixedRows_, rowCount_ - FitRows()); }

int TStringGrid::MaxLeftCol() const
{
    // The leftmost first column from which all the remaining columns fit.
    int room = ViewSize().width() - FixedWidth();
    int c = colCount_;
    while (c > fixedCols_) {
        int need = colWidths_[c - 1] + (c == colCount_ ? 0 : ColGap());
        if (need > room)
            break;
        room -= colWidths_[c - 1] + ColGap();
        --c;
    }
    return std::clamp(c, fixedCols_, colCount_ - 1);
}

int TStringGrid::VisibleRowCount() const { return std::min(FitRows(), rowCount_ - topRow_); }

int TStringGrid::VisibleColCount() const { return std::min(FitCols(), colCount_ - leftCol_); }

int TStringGrid::ColLeft(int col) const
{
    if (col < 0 || col >= colCount_)
        return -1;
    int x = 0;
    if (col < fixedCols_) {
        for (int c = 0; c < col; ++c)
            x += colWidths_[c] + ColGap();
        return x;
    }
    if (col < leftCol_)
        return -1;
    x = FixedWidth();
    for (int c = leftCol_; c < col; ++c)
        x += colWidths_[c] + ColGap();
    return x;
}

int TStringGrid::RowTop(int row) const
{
    if (row < 0 || row >= rowCount_)
        return -1;
    int step = defaultRowHeight_ + RowGap();
    if (row < fixedRows_)
        return row * step;
    if (row < topRow_)
        return -1;
    return FixedHeight() + (row - topRow_) * step;
}

TRect TStringGrid::CellRect(int col, int row) const
{
    int x = ColLeft(col), y = RowTop(row);
    QSize view = ViewSize();
    if (x < 0 || y < 0 || x >= view.width() || y >= view.height())
        return TRect{};
    return TRect{x, y, x + colWidths_[col], y + defaultRowHeight_};
}

bool TStringGrid::MouseToCell(int x, int y, int &col, int &row) const
{
    if (x < 0 || y < 0)
        return false;
    int step = defaultRowHeight_ + RowGap();
    int r;
    if (y < FixedHeight())
        r = y / step;
    else
        r = topRow_ + (y - FixedHeight()) / step;
    if (r >= rowCount_)
        return false;
    int c = -1;
    int left = 0;
    for (int i = 0; i < colCount_; ++i) {
        if (i >= fixedCols_ && i < leftCol_)
            continue;
        int right = left + colWidths_[i] + ColGap();
        if (x < right) {
            c = i;
            break;
        }
        left = right;
    }
    if (c < 0)
        return false;
    col = c;
    row = r;
    return true;
}

// ---- options and looks

void TStringGrid::SetOptions(TGridOptions options)
{
    if (options == options_)
        return;
    options_ = options;
    UpdateScrollBars();
    viewport()->update();
}

void TStringGrid::SetScrollBars(TScrollStyle style)
{
    if (style == scrollBars_)
        return;
    scrollBars_ = style;
    UpdateScrollBars();
}

void TStringGrid::SetColor(TColor color)
{
    color_ = color;
    viewport()->update();
}

void TStringGrid::SetEnabled(bool value)
{
    if (value == enabled_)
        return;
    enabled_ = value;
    if (!value) {
        enabledFocus_ = focusPolicy();
        setFocusPolicy(Qt::NoFocus);
        if (hasFocus())
            focusNextChild();
        if (hasFocus())
            clearFocus();
    } else {
        setFocusPolicy(enabledFocus_);
    }
    viewport()->update();
}

void TStringGrid::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    // Enabled the Qt way (a parent enabled or disabled) counts as well.
    if (event->type() == QEvent::EnabledChange)
        viewport()->update();
}

void TStringGrid::SetFont(const TFont &font)
{
    font_ = font;
    viewport()->update();
}

// ---- scrolling

void TStringGrid::UpdateScrollBars()
{
    if (syncingBars_)
        return;
    syncingBars_ = true;
    bool vertical = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
    bool horizontal = scrollBars_ == ssHorizontal || scrollBars_ == ssBoth;
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Setting a range can show or hide a bar and so change the room; settle twice.
    for (int pass = 0; pass < 2; ++pass) {
        topRow_ = std::clamp(topRow_, fixedRows_, MaxTopRow());
        leftCol_ = std::clamp(leftCol_, fixedCols_, MaxLeftCol());
        verticalScrollBar()->setRange(0, MaxTopRow() - fixedRows_);
        verticalScrollBar()->setPageStep(FitRows());
        verticalScrollBar()->setValue(topRow_ - fixedRows_);
        horizontalScrollBar()->setRange(0, MaxLeftCol() - fixedCols_);
        horizontalScrollBar()->setPageStep(std::max(1, FitCols()));
        horizontalScrollBar()->setValue(leftCol_ - fixedCols_);
    }
    fitRows_ = FitRows();
    syncingBars_ = false;
}

void TStringGrid::scrollContentsBy(int, int)
{
    if (syncingBars_)
        return;
    topRow_ = std::clamp(fixedRows_ + verticalScrollBar()->value(), fixedRows_, MaxTopRow());
    leftCol_ = std::clamp(fixedCols_ + horizontalScrollBar()->value(), fixedCols_, MaxLeftCol());
    viewport()->update();
}

void TStringGrid::SetTopRow(int row)
{
    row = std::clamp(row, fixedRows_, MaxTopRow());
    if (row == topRow_)
        return;
    topRow_ = row;
    syncingBars_ = true;
    verticalScrollBar()->setValue(topRow_ - fixedRows_);
    syncingBars_ = false;
    viewport()->update();
}

void TStringGrid::SetLeftCol(int col)
{
    col = std::clamp(col, fixedCols_, MaxLeftCol());
    if (col == leftCol_)
        return;
    leftCol_ = col;
    syncingBars_ = true;
    horizontalScrollBar()->setValue(leftCol_ - fixedCols_);
    syncingBars_ = false;
    viewport()->update();
}

void TStringGrid::ScrollIntoView(int col, int row)
{
    if (row >= fixedRows_) {
        if (row < topRow_)
            SetTopRow(row);
        else if (row >= topRow_ + FitRows())
            SetTopRow(row - FitRows() + 1);
    }
    if (col >= fixedCols_) {
        if (col < leftCol_)
            SetLeftCol(col);
        else
            while (leftCol_ < MaxLeftCol() && col >= leftCol_ + FitCols())
                SetLeftCol(leftCol_ + 1);
    }
}

void TStringGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
    // The current row stays in view whatever the new size (a restored maximised window).
    if (event->oldSize() != event->size() && row_ >= fixedRows_) {
        if (row_ < topRow_)
            SetTopRow(row_);
        else if (row_ >= topRow_ + FitRows())
            SetTopRow(row_ - FitRows() + 1);
    }
}

// ---- the current cell

void TStringGrid::SetRow(int row)
{
    if (row == row_ || row < fixedRows_ || row >= rowCount_)
        return;
    FocusCell(col_, row, false);
}

void TStringGrid::SetCol(int col)
{
    if (col == col_ || col < fixedCols_ || col >= colCount_)
        return;
    FocusCell(col, row_, false);
}

bool TStringGrid::SelectCell(int col, int row)
{
    bool canSelect = true;
    if (OnSelectCell)
        RunHandler([&] { OnSelectCell(col, row, canSelect); });
    return canSelect;
}

void TStringGrid::Click()
{
    if (OnClick)
        RunHandler([this] { OnClick(); });
}

bool TStringGrid::MoveCurrent(int col, int row)
{
    if (col == col_ && row == row_)
        return false;
    if (!SelectCell(col, row))
        return false;
    col_ = col;
    row_ = row;
    ScrollIntoView(col, row);
    viewport()->update();
    return true;
}

void TStringGrid::FocusCell(int col, int row, bool clickAlways)
{
    col = std::clamp(col, fixedCols_, colCount_ - 1);
    row = std::clamp(row, fixedRows_, rowCount_ - 1);
    bool moved = MoveCurrent(col, row);
    if (moved || clickAlways)
        Click();
}

// ---- input

void TStringGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !enabled_)
        return;
    setFocus(Qt::MouseFocusReason);
    event->accept();
    QPoint at = event->position().toPoint();
    int col, row;
    if (!MouseToCell(at.x(), at.y(), col, row) || col < fixedCols_ || row < fixedRows_)
        return;
    RunHandler([&] { FocusCell(options_ & goRowSelect ? col_ : col, row, true); });
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent *event) { mousePressEvent(event); }

void TStringGrid::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }

void TStringGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || !enabled_)
        return;
    QPoint at = event->position().toPoint();
    int col, row;
    if (!MouseToCell(at.x(), at.y(), col, row) || col < fixedCols_ || row < fixedRows_)
        return;
    if (options_ & goRowSelect)
        col = col_;
    if (col != col_ || row != row_)
        RunHandler([&] { FocusCell(col, row, false); });
}

void TStringGrid::keyPressEvent(QKeyEvent *event)
{
    if (!enabled_) {
        event->ignore();
        return;
    }
    bool ctrl = event->modifiers() & Qt::ControlModifier;
    bool rowSelect = options_ & goRowSelect;
    int col = col_, row = row_;
    int page = std::max(1, VisibleRowCount());
    switch (event->key()) {
    case Qt::Key_Up: --row; break;
    case Qt::Key_Down: ++row; break;
    case Qt::Key_PageUp:
        row -= page;
        SetTopRow(topRow_ - page);
        break;
    case Qt::Key_PageDown:
        row += page;
        SetTopRow(topRow_ + page);
        break;
    case Qt::Key_Home:
        if (rowSelect || ctrl)
            row = fixedRows_;
        if (!rowSelect)
            col = fixedCols_;
        break;
    case Qt::Key_End:
        if (rowSelect || ctrl)
            row = rowCount_ - 1;
        if (!rowSelect)
            col = colCount_ - 1;
        break;
    case Qt::Key_Left:
        if (rowSelect)
            SetLeftCol(leftCol_ - 1);
        else
            --col;
        break;
    case Qt::Key_Right:
        if (rowSelect)
            SetLeftCol(leftCol_ + 1);
        else
            ++col;
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    col = std::clamp(col, fixedCols_, colCount_ - 1);
    row = std::clamp(row, fixedRows_, rowCount_ - 1);
    if (col != col_ || row != row_)
        RunHandler([&] { FocusCell(col, row, false); });
    event->accept();
}

void TStringGrid::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void TStringGrid::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// ---- painting

void TStringGrid::DrawCell(int col, int row, const TRect &rect, TGridDrawState state)
{
    canvas_.TextRect(rect, rect.Left + 2, rect.Top + 2, Cells(col, row));
    if (OnDrawCell)
        OnDrawCell(col, row, rect, state);
}

void TStringGrid::PaintCells(QPainter &painter, const QRect &area)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    QSize view = ViewSize();
    painter.fillRect(area, ToQColor(color_));
    canvas_.Attach(&painter);
    const auto detach = qScopeGuard([this] { canvas_.Detach(); });

    const bool rowSelect = options_ & goRowSelect;
    const bool focused = hasFocus();
    const int colGap = ColGap(), rowGap = RowGap();
    TColor lineColour = ColorToRGB(color_) == clSilver ? clGray : clSilver;

    auto visibleRows = [&](auto &&visit) {
        for (int r = 0; r < fixedRows_; ++r)
            visit(r);
        int y = FixedHeight();
        for (int r = topRow_; r < rowCount_ && y < view.height(); ++r, y += defaultRowHeight_ + rowGap)
            visit(r);
    };

    visibleRows([&](int row) {
        int top = RowTop(row);
        if (top > area.bottom() || top + defaultRowHeight_ + rowGap <= area.top())
            return;
        for (int col = 0; col < colCount_; ++col) {
            if (col >= fixedCols_ && col < leftCol_)
                continue;
            int left = ColLeft(col);
            if (left >= view.width() || left > area.right())
                break;
            int width = colWidths_[col];
            if (left + width + colGap <= area.left())
                continue;
            TRect rect{left, top, left + width, top + defaultRowHeight_};
            bool fixed = col < fixedCols_ || row < fixedRows_;
            TGridDrawState state = 0;
            if (fixed)
                state |= gdFixed;
            else {
                if (focused && col == col_ && row == row_)
                    state |= gdFocused;
                if (row == row_ && (rowSelect || col == col_))
                    state |= gdSelected;
            }

            TFont font = font_;
            if (fixed)
                canvas_.Brush().SetColor(fixedColor_);
            else if ((state & gdSelected) && (!(state & gdFocused) || (options_ & (goDrawFocusSelected | goRowSelect)))) {
                canvas_.Brush().SetColor(clHighlight);
                font.SetColor(clHighlightText);
            } else
                canvas_.Brush().SetColor(color_);
            // The area is already in the grid's colour.
            if (canvas_.Brush().Color() != color_)
                canvas_.FillRect(rect);
            canvas_.SetFont(font);
            canvas_.Pen().SetMode(pmCopy);
            canvas_.Pen().SetWidth(1);
            DrawCell(col, row, rect, state);

            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            bool vertLine = options_ & (fixed ? goFixedVertLine : goVertLine);
            bool horzLine = options_ & (fixed ? goFixedHorzLine : goHorzLine);
            if (fixed && (vertLine || horzLine) && rect.Width() > 1 && rect.Height() > 1) {
                // Raised edges, as fixed cells are drawn in relief.
                QColor light = ToQColor(clBtnHighlight), shadow = ToQColor(clBtnShadow);
                if (horzLine) {
                    painter.fillRect(QRect(left, top, width, 1), light);
                    painter.fillRect(QRect(left, rect.Bottom - 1, width, 1), shadow);
                }
                if (vertLine) {
                    painter.fillRect(QRect(left, top, 1, defaultRowHeight_), light);
                    painter.fillRect(QRect(rect.Right - 1, top, 1, defaultRowHeight_), shadow);
                }
            }
            QColor line = ToQColor(fixed ? clBlack : lineColour);
            if (vertLine && colGap > 0)
                painter.fillRect(QRect(rect.Right, top, colGap, defaultRowHeight_ + rowGap), line);
            if (horzLine && rowGap > 0)
                painter.fillRect(QRect(left, rect.Bottom, width + colGap, rowGap), line);
            if ((state & gdFocused) && !rowSelect) {
                QPen dots(ToQColor(clBlack));
                dots.setStyle(Qt::DotLine);
                painter.setPen(dots);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(QRect(left, top, width - 1, defaultRowHeight_ - 1));
            }
        }
    });
}

void TStringGrid::paintEvent(QPaintEvent *event)
{
    repaintPending_ = false;
    // A viewport of no size has nothing to show (a painter on it would only warn).
    if (viewport()->width() <= 0 || viewport()->height() <= 0)
        return;
    QPainter painter(viewport());
    QRect area = event->rect();
    RunHandler([&] { PaintCells(painter, area); });
}

QImage TStringGrid::RenderCells()
{
    QImage image(ViewSize(), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    QPainter painter(&image);
    PaintCells(painter, image.rect());
    return image;
}
