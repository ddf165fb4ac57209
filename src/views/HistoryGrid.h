#pragma once

#include "data/ball_history.h"

#include <QStringList>
#include <vector>

class TStringGrid;
class TProgressBar;

// What the First Appearance and Last Drawn windows share: a list of draws with their
// number, date and a cell per ball place (seven for the default game), laid out and
// filled alike.

// The list's columns for the current game: number, date and its ball places.
int HistoryColumnCount();
// Their titles as File, Export writes them: the default game's "No", "Date", "1" to "6",
// "Bonus"; another game's main places by number, then "Bonus" (or "Bonus 1", "Bonus 2").
QStringList HistoryColumnTitles();
// The draws the list can show: those the current calendar dates (16-bit draw numbers).
int HistoryDrawLimit();

// Columns 0 and 1 keep 38 and 90 pixels; the ball columns share the rest of the
// grid's width, one pixel of grid line each.
void LayoutHistoryColumns(TStringGrid &grid);

// Sets the bar's range to the span's draws held (all by default) and runs the calculation
// over them, the bar moving to each draw d as it is done; then the grid is emptied and
// filled in one go (with the rows done, should the calculation fail): row d - span.First
// gets its number, its date and its ball cells (empty for NoValue). Without draws one
// empty row remains. Gives the span calculated.
using THistoryCalculation = std::vector<TBallCells> (*)(const TIntegerGrid &, int, TDrawSpan, const TDrawProgress &);
TDrawSpan CalculateHistory(TStringGrid &grid, TProgressBar &bar, THistoryCalculation calculation,
                           TDrawSpan span = AllDraws);

// Makes the draw of the grid's current row (the number in its first column) the current
// draw of the Drawn Numbers window, if that window exists and has the row; the window is
// not activated.
void ShowCurrentDrawInNumbers(const TStringGrid &grid);
