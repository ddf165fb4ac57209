#pragma once

#include <QString>

// Read access to a table of texts by column and row (both from 0), as a string grid offers it.
class TCellSource {
public:
    virtual ~TCellSource() = default;
    virtual int RowCount() const = 0;
    virtual QString CellText(int column, int row) const = 0;
};
