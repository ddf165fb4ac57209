#include "data/draw_statistics.h"

int RepeatDistance(const TCellSource &cells, int column, int row, const TRepeatArea &area, QStringView noValue)
{
    if (column < area.firstColumn || column >= area.columnCount || row < area.firstRow || row >= cells.RowCount())
        return 0;
    const QString text = cells.CellText(column, row);
    if (text.isEmpty() || (!noValue.isEmpty() && text == noValue))
        return 0;
    // Nearest first: the first row that holds the text gives the distance.
    for (int distance = 1; distance <= RepeatLookBack && row - distance >= area.firstRow; ++distance) {
        const int above = row - distance;
        for (int c = area.firstColumn; c < area.columnCount; ++c) {
            if (cells.CellText(c, above) == text)
                return distance;
        }
    }
    return 0;
}
