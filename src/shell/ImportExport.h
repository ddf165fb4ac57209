#pragma once

#include "controls/Exportable.h"

#include <QString>

class TGraphicControl;

// File, Import Draws: asks for a CSV file, reads its draws (asking for the columns where
// they cannot be told), shows what the import would do and, when the user imports,
// puts the draws into the Drawn Numbers list as unsaved changes. A file that cannot be
// read gets its message and changes nothing.
void ImportDraws();

// File, Export: asks for a file name and writes the table as CSV, atomically.
void ExportTable(const TExportTable &table, const QString &title);

// File, Save Picture: asks for a file name and writes the chart's picture as PNG at its
// device pixel size, atomically.
void SavePicture(TGraphicControl &chart, const QString &title);
