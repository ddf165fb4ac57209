#pragma once

#include "data/ball_history.h"

#include <vector>

class TStringGrid;
class TProgressBar;

// What the First Appearance and Last Drawn windows share: a list of draws with their
// number, date and seven ball cells, laid out and filled alike.

// Columns 0 and 1 keep 38 and 90 pixels; the ball columns share the rest of the
// grid's width, one pixel of grid line each.
void LayoutHistoryColumns(TStringGrid &grid);

// Empties the grid, sets the bar's range to 1 .. the number of draws and runs the
// calculation; as each draw d is done, row d - 1 gets its number, its date and its ball
// cells (empty for NoValue) and the bar moves to d. Without draws one empty row remains.
using THistoryCalculation = std::vector<TBallCells> (*)(const TIntegerGrid &, int, const TDrawProgress &);
void CalculateHistory(TStringGrid &grid, TProgressBar &bar, THistoryCalculation calculation);

// Makes the draw of the grid's current row the current draw of the Drawn Numbers
// window, if that window exists and has the row; the window is not activated.
void ShowCurrentDrawInNumbers(const TStringGrid &grid);
