#pragma once

#include <QString>
#include <cstdint>

// Read access to a table of texts by column and row (both from 0), as a string grid offers it.
class TCellSource {
public:
    virtual ~TCellSource() = default;
    virtual int RowCount() const = 0;
    virtual QString CellText(int column, int row) const = 0;
    // The cell's value when its text is one plain decimal number of one to nine digits
    // (leading zeros allowed, nothing else in it); false for any other text. A source that
    // holds numbers can answer without forming the text.
    virtual bool CellNumber(int column, int row, uint32_t &value) const { return PlainNumber(CellText(column, row), value); }

    // CellNumber for count cells of a row from firstColumn on, into values: how many of them,
    // from the first, are plain numbers (the scan stops at the first that is not).
    virtual int RowNumbers(int firstColumn, int count, int row, uint32_t *values) const
    {
        int n = 0;
        while (n < count && CellNumber(firstColumn + n, row, values[n]))
            ++n;
        return n;
    }

    static bool PlainNumber(QStringView text, uint32_t &value)
    {
        const qsizetype n = text.size();
        if (n < 1 || n > 9)
            return false;
        uint32_t v = 0;
        for (qsizetype k = 0; k < n; ++k) {
            const unsigned c = static_cast<unsigned>(text[k].unicode() - u'0');
            if (c > 9)
                return false;
            v = v * 10 + c;
        }
        value = v;
        return true;
    }
};
