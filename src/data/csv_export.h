#pragma once

#include "base/CellSource.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Writing a table as CSV (RFC 4180): fields separated by commas, rows ended by CR LF,
// UTF-8 without a byte order mark.

// One field, quoted (with its quotes doubled) where it holds a comma, a quote, a line
// break or blanks at either end; as it is otherwise.
QByteArray CsvField(const QString &text);

// The titles as the header row, then rows firstRow to firstRow + rowCount - 1 of the
// cells, columns 0 to titles.size() - 1, each text as it is.
QByteArray FormatCsv(const QStringList &titles, const TCellSource &cells, int firstRow, int rowCount);
