#include "data/draw_list.h"

#include "data/draw_calendar.h"
#include "data/results_table.h"

#include <algorithm>

namespace {
constexpr int MaxNumbers = DrawListColumns - 2;
}

TDrawList::TDrawList() : store_(DrawListColumns, 1), changes_(static_cast<size_t>(HighestCalendarDraw) + 1, 0) {}

int TDrawList::DrawCount() const
{
    const int rows = store_.RowCount();
    return rows == 1 && store_.Cells(0, 0).isEmpty() ? 0 : rows;
}

void TDrawList::Load(const TIntegerGrid *results, int perDraw)
{
    perDraw_ = std::clamp(perDraw, 0, MaxNumbers);
    const int n = results ? std::min<int>(results->RowCount(), HighestCalendarDraw) : 0;
    {
        TCellStore::TRowFill fill(store_, n);
        int16_t balls[MaxNumbers];
        for (int d = 1; d <= n; ++d) {
            results->GetValues(static_cast<uint16_t>(d), balls, static_cast<uint16_t>(perDraw_));
            fill.AddRow(d, DateOfDrawNumber(static_cast<int16_t>(d)), balls, perDraw_);
        }
    }
    MarkSaved();
}

void TDrawList::MarkSaved()
{
    std::fill(changes_.begin(), changes_.end(), 0);
    loaded_ = DrawCount();
    added_ = 0;
    addedChanges_ = 0;
}

int TDrawList::AddDraw()
{
    const int draws = DrawCount();
    if (draws >= HighestCalendarDraw)
        return 0;
    // An empty list's one row takes the first draw.
    if (draws > 0)
        store_.SetRowCount(draws + 1);
    const int d = draws + 1;
    store_.SetCellNumber(0, d - 1, d);
    store_.SetCellDate(1, d - 1, DateOfDrawNumber(static_cast<int16_t>(d)));
    for (int c = 2; c < store_.ColCount(); ++c)
        store_.SetCell(c, d - 1, QString());
    added_ = d;
    addedChanges_ = changes_[static_cast<size_t>(d)];
    changes_[static_cast<size_t>(d)] = 0;
    return d;
}

void TDrawList::CancelAdd()
{
    if (added_ == 0 || added_ != DrawCount())
        return;
    if (store_.RowCount() > 1) {
        store_.SetRowCount(store_.RowCount() - 1);
    } else {
        for (int c = 0; c < store_.ColCount(); ++c)
            store_.SetCell(c, 0, QString());
    }
    changes_[static_cast<size_t>(added_)] = addedChanges_;
    added_ = 0;
    addedChanges_ = 0;
}

bool TDrawList::Holds(int row, const int16_t *numbers, int count) const
{
    count = std::min(count, store_.ColCount() - 2);
    for (int i = 0; i < count; ++i) {
        // The value first: a different number is told without forming a text.
        uint32_t value = 0;
        if (numbers[i] >= 0 && (!store_.CellNumber(2 + i, row, value) || value != static_cast<uint32_t>(numbers[i])))
            return false;
        if (store_.Cells(2 + i, row) != QString::number(numbers[i]))
            return false;
    }
    return true;
}

void TDrawList::WriteNumbers(int row, const int16_t *numbers, int count)
{
    store_.SetCellNumbers(2, row, numbers, count);
}

bool TDrawList::EnterDraw(int draw, const int16_t *numbers, int count)
{
    if (draw < 1 || draw > DrawCount())
        return false;
    const bool same = Holds(draw - 1, numbers, count);
    WriteNumbers(draw - 1, numbers, count);
    TDrawChanges &changes = changes_[static_cast<size_t>(draw)];
    if (draw == added_) {
        changes = dcTyped;
        added_ = 0;
        addedChanges_ = 0;
    } else if (!same) {
        changes |= dcChanged;
    }
    return true;
}

bool TDrawList::DeleteLastDraw()
{
    const int rows = store_.RowCount();
    if (rows <= 1)
        return false;
    store_.SetRowCount(rows - 1);
    changes_[static_cast<size_t>(rows)] = rows <= loaded_ ? dcDeleted : 0;
    if (added_ == rows) {
        added_ = 0;
        addedChanges_ = 0;
    }
    return true;
}

void TDrawList::ExtendTo(int count)
{
    const int held = DrawCount();
    if (count <= held || count > HighestCalendarDraw)
        return;
    store_.SetRowCount(count);
    const int16_t zeros[MaxNumbers] = {};
    for (int d = held + 1; d <= count; ++d) {
        store_.SetCellNumber(0, d - 1, d);
        store_.SetCellDate(1, d - 1, DateOfDrawNumber(static_cast<int16_t>(d)));
        WriteNumbers(d - 1, zeros, perDraw_);
        changes_[static_cast<size_t>(d)] = 0;
    }
}

bool TDrawList::ImportDraw(int draw, const int16_t *numbers, int count)
{
    if (draw < 1 || draw > DrawCount())
        return false;
    if (!Holds(draw - 1, numbers, count)) {
        WriteNumbers(draw - 1, numbers, count);
        changes_[static_cast<size_t>(draw)] |= dcImported;
    }
    return true;
}

TDrawChanges TDrawList::Changes(int draw) const
{
    return draw >= 1 && draw <= HighestCalendarDraw ? changes_[static_cast<size_t>(draw)] : 0;
}

bool TDrawList::Modified() const
{
    return std::any_of(changes_.begin(), changes_.end(), [](TDrawChanges c) { return c != 0; });
}
