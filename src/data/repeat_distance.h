#pragma once

#include "base/CellSource.h"

#include <QString>
#include <QStringView>

// The repeat colouring of the draw lists: which earlier row holds the same number.

// How many rows up the repeat colouring of the draw lists looks.
constexpr int RepeatLookBack = 4;

// The cells of a list that take part in repeats: columns FirstColumn to ColumnCount - 1
// of the rows from FirstRow on (the fixed columns and rows stay out).
struct TRepeatArea {
    int FirstColumn = 0;
    int ColumnCount = 0;
    int FirstRow = 0;
};

// The repeat distance of the cell at (column, row) of a list with one draw per row in
// draw order: how many rows up, 1 to RepeatLookBack, the nearest row of the area holds
// the same text in any of its columns. 0 when no such row is near enough, when the cell
// is empty or holds the no-value text, and when the cell lies outside the area. Texts
// match whole and exactly (case, blanks and leading zeros count), so the list's texts
// decide, saved or not. noValue is a text that stands for no value (the Drawn Numbers
// list shows "0" for a number missing from a draw); empty: every text is a value.
int RepeatDistance(const TCellSource &cells, int column, int row, const TRepeatArea &area, QStringView noValue = {});
