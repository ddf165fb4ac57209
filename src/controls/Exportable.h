#pragma once

#include <QString>
#include <QStringList>

class QImage;
class TCellSource;
class TGraphicControl;
class TStringGrid;

// The table a window offers File, Export: a header row of titles, then RowCount rows
// of the cells from FirstRow on, columns 0 to Titles.size() - 1, texts as shown.
struct TExportTable {
    QStringList Titles;
    const TCellSource *Cells = nullptr;
    int FirstRow = 0;
    int RowCount = 0;

    bool Empty() const { return !Cells || RowCount <= 0 || Titles.isEmpty(); }
};

// What a window has to export. The main window asks the active child window; Export
// and Save Picture are enabled only where it has a table with rows, or a chart.
class IExportable {
public:
    virtual ~IExportable() = default;
    // An empty table where the window has none, or nothing in it yet.
    virtual TExportTable ExportTable() const { return {}; }
    // The chart Save Picture writes; nullptr where the window has none.
    virtual TGraphicControl *ExportChart() const { return nullptr; }
};

// A chart that draws more over its picture on screen than the chart (a crosshair that
// follows the mouse): Save Picture writes ChartPicture, the chart alone, in place of the
// control's picture.
class IChartPicture {
public:
    virtual ~IChartPicture() = default;
    virtual const QImage &ChartPicture() = 0;
};

// A grid's rows below its fixed rows under the given titles (the fixed row's texts
// when there are none). A grid that shows only one row of empty cells has no rows.
TExportTable GridExportTable(const TStringGrid &grid, QStringList titles = {});

// "No", "Date", "1" ... "6", "Bonus": the columns of the draw lists.
QStringList DrawColumnTitles();
