#include "controls/Exportable.h"

#include "platform/StringGrid.h"

TExportTable GridExportTable(const TStringGrid &grid, QStringList titles)
{
    TExportTable table;
    const int fixed = grid.FixedRows();
    if (titles.isEmpty()) {
        for (int c = 0; c < grid.ColCount(); ++c)
            titles << (fixed > 0 ? grid.Cells(c, fixed - 1) : QString());
    }
    table.Titles = titles;
    table.Cells = &grid;
    table.FirstRow = fixed;
    table.RowCount = grid.RowCount() - fixed;
    if (table.RowCount == 1) {
        bool empty = true;
        for (int c = 0; c < grid.ColCount() && empty; ++c)
            empty = grid.Cells(c, fixed).isEmpty();
        if (empty)
            table.RowCount = 0;
    }
    return table;
}

QStringList DrawColumnTitles()
{
    return {QStringLiteral("No"), QStringLiteral("Date"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
            QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("Bonus")};
}
