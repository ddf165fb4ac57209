#include "views/HistoryGrid.h"

#include "controls/Exportable.h"
#include "controls/Progress.h"
#include "data/current_game.h"
#include "data/draw_calendar.h"
#include "data/results_file.h"
#include "base/Convert.h"
#include "platform/StringGrid.h"
#include "views/Numbers.h"

#include <algorithm>
#include <cstdint>

int HistoryColumnCount()
{
    return 2 + (IsDefaultGame() ? DefaultBallCells : std::clamp(EffectiveNumbersPerDraw(), 1, ShownBallPositions));
}

QStringList HistoryColumnTitles()
{
    if (IsDefaultGame())
        return DrawColumnTitles();
    const TLineShape shape = LineShape();
    QStringList titles{QStringLiteral("No"), QStringLiteral("Date")};
    for (int p = 1; p <= shape.Main; ++p)
        titles << QString::number(p);
    for (int b = 1; b <= shape.Bonus; ++b)
        titles << (shape.Bonus == 1 ? QStringLiteral("Bonus") : QStringLiteral("Bonus %1").arg(b));
    while (titles.size() > HistoryColumnCount())
        titles.removeLast();
    return titles;
}

int HistoryDrawLimit()
{
    return IsDefaultGame() ? HighestCalendarDraw : std::clamp(LastCalendarDraw(), 0, int{INT16_MAX});
}

void LayoutHistoryColumns(TStringGrid &grid)
{
    const int n = grid.ColCount() - 2;
    if (n <= 0)
        return;
    const int w = std::max(0, (grid.width() - 38 - 90 - n) / n);
    grid.SetColWidths(0, 38);
    grid.SetColWidths(1, 90);
    for (int c = 2; c < grid.ColCount(); ++c)
        grid.SetColWidths(c, w);
}

TDrawSpan CalculateHistory(TStringGrid &grid, TProgressBar &bar, THistoryCalculation calculation, TDrawSpan span)
{
    const TDrawSpan shown = span.Within(DrawResults ? std::min<int>(DrawResults->RowCount(), HistoryDrawLimit()) : 0);
    const int draws = shown.Size();
    bar.SetMinValue(static_cast<int16_t>(draws == 0 ? 1 : shown.First));
    bar.SetMaxValue(static_cast<int16_t>(draws == 0 ? 0 : shown.Final));

    // The bar follows the calculation, draw by draw; the grid is left alone meanwhile (each
    // redraw of the bar would paint it again) and filled once at the end, or with the rows
    // done so far should the calculation fail.
    std::vector<TBallCells> rows;
    rows.reserve(static_cast<size_t>(draws));
    const auto fill = [&] {
        const int ballColumns = std::max(0, std::min(grid.ColCount() - 2, ShownBallPositions));
        // AddRow writes values up to a row's first empty cell; the few numbers after one
        // (a number's first appearance in Last Drawn, a ball that is no number) are set after.
        struct TLateCell {
            int col, row;
            int16_t value;
        };
        std::vector<TLateCell> late;
        // As if emptied first: the current row and the view go back to the top (an empty
        // fill of one row drops the old rows at once, where SetRowCount looks at each cell).
        { TStringGrid::TRowFill empty(grid, 1); }
        {
            TStringGrid::TRowFill rowFill(grid, std::max(draws, 1));
            for (size_t i = 0; i < rows.size(); ++i) {
                const TBallCells &cells = rows[i];
                const int r = static_cast<int>(i);
                const int d = shown.First + r;
                const int count = std::min(ballColumns, static_cast<int>(cells.size()));
                int leading = 0;
                while (leading < count && cells[static_cast<size_t>(leading)] != NoValue)
                    ++leading;
                for (int p = leading + 1; p < count; ++p)
                    if (const int16_t value = cells[static_cast<size_t>(p)]; value != NoValue)
                        late.push_back({p + 2, r, value});
                rowFill.AddRow(d, DateOfDrawNumber(static_cast<int16_t>(d)), cells.begin(), leading);
            }
        }
        for (const TLateCell &c : late)
            grid.SetCellNumber(c.col, c.row, c.value);
    };
    if (draws == 0) {
        fill();
        return shown;
    }
    try {
        calculation(*DrawResults, EffectiveNumbersPerDraw(), shown, [&](int d, const TBallCells &cells) {
            if (d < shown.First || d > shown.Final)
                return;
            if (d - shown.First == static_cast<int>(rows.size()))
                rows.push_back(cells);
            bar.SetValue(static_cast<int16_t>(d));
        });
    } catch (...) {
        fill();
        throw;
    }
    fill();
    return shown;
}

void ShowCurrentDrawInNumbers(const TStringGrid &grid)
{
    // A row the list no longer has (draws deleted there since) selects nothing. The rows
    // of a range start at its first draw; a row without a number is row + 1 as ever.
    bool numbered = false;
    const int draw = grid.Cells(0, grid.Row()).toInt(&numbered);
    if (frm_numbers)
        frm_numbers->ShowDraw(numbered ? draw : grid.Row() + 1);
}
