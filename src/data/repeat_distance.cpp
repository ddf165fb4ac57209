#include "data/repeat_distance.h"

int RepeatDistance(const TCellSource &cells, int column, int row, const TRepeatArea &area, QStringView noValue)
{
    if (column < area.FirstColumn || column >= area.ColumnCount || row < area.FirstRow || row >= cells.RowCount())
        return 0;
    const QString text = cells.CellText(column, row);
    if (text.isEmpty() || (!noValue.isEmpty() && text == noValue))
        return 0;
    // A text that reads as a plain number can only equal a cell of the same number ("7"
    // and "07" still differ), so a list of numbers compares most cells without their texts.
    uint32_t value = 0;
    const bool number = TCellSource::PlainNumber(text, value);
    // Nearest first: the first row that holds the text gives the distance.
    for (int distance = 1; distance <= RepeatLookBack && row - distance >= area.FirstRow; ++distance) {
        const int above = row - distance;
        for (int c = area.FirstColumn; c < area.ColumnCount; ++c) {
            uint32_t other = 0;
            if (number && (!cells.CellNumber(c, above, other) || other != value))
                continue;
            if (cells.CellText(c, above) == text)
                return distance;
        }
    }
    return 0;
}
