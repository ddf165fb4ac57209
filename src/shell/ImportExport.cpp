#include "shell/ImportExport.h"

#include "controls/Rptgrid.h"
#include "data/csv_export.h"
#include "data/csv_import.h"
#include "data/results_file.h"
#include "platform/Dialogs.h"
#include "platform/GraphicControl.h"
#include "platform/IniFile.h"
#include "platform/ModalDialogs.h"
#include "platform/StringGrid.h"
#include "shell/ColumnMapping.h"
#include "shell/ImportPreview.h"
#include "shell/Mdi.h"
#include "views/Numbers.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressDialog>
#include <memory>

namespace {

QWidget *DialogParent()
{
    return frm_mdi;
}

// A bar for a reading that takes more than about a second; none for the usual files.
class TReadProgress {
public:
    void operator()(qint64 done, qint64 total)
    {
        if (!timer_.isValid())
            timer_.start();
        if (!dialog_ && done > 0 && done < total && timer_.elapsed() > 200 && timer_.elapsed() * total / done > 1000) {
            dialog_ = std::make_unique<QProgressDialog>(QStringLiteral("Reading draws..."), QString(), 0, 1000, DialogParent());
            dialog_->setWindowTitle(QStringLiteral("Import Draws"));
            dialog_->setWindowModality(Qt::ApplicationModal);
            dialog_->setMinimumDuration(0);
        }
        if (dialog_)
            dialog_->setValue(total > 0 ? static_cast<int>(done * 1000 / total) : 1000);
    }

private:
    QElapsedTimer timer_;
    std::unique_ptr<QProgressDialog> dialog_;
};

} // namespace

void ImportDraws()
{
    const QString name = ModalDialogs().OpenFileName(QStringLiteral("Import Draws"),
                                                     QStringLiteral("CSV and text files (*.csv *.txt *.tsv);;All files (*)"));
    if (name.isEmpty())
        return;
    ShowChildWindow(frm_numbers);
    if (frm_numbers->Editing()) {
        ShowMessage(QStringLiteral("Accept or cancel the draw being edited in the Drawn Numbers window before importing"));
        return;
    }
    const QString shortName = QFileInfo(name).fileName();
    auto refuse = [&](const QString &why) { ShowMessage(QStringLiteral("Cannot import %1: %2").arg(shortName, why)); };
    const QFileInfo info(name);
    if (info.isFile() && info.size() > MaxCsvFileSize) {
        refuse(QStringLiteral("the file is larger than %1 MB: it is not a list of draws.").arg(MaxCsvFileSize / (1024 * 1024)));
        return;
    }
    QByteArray bytes;
    if (ReadWholeFile(name, bytes) != ReadOutcome::Read) {
        ShowMessage(FormatMessage(QStringLiteral("Unable to read %s"), info.absoluteFilePath()));
        return;
    }
    const int perDraw = EffectiveNumbersPerDraw();
    const int highest = EffectiveHighestNumber();
    TCsvTable table;
    try {
        TReadProgress progress;
        table = ReadCsv(bytes, std::ref(progress));
    } catch (const ECsvError &e) {
        QString why = e.Message();
        if (!why.isEmpty())
            why[0] = why[0].toLower();
        refuse(why);
        return;
    }
    const TColumnGuess guess = DetectColumns(table, perDraw, highest);
    TCsvColumns columns = guess.Columns;
    if (!guess.Certain) {
        TColumnMapping mapping(table, guess.Columns, perDraw, DialogParent());
        if (ModalDialogs().Execute(mapping) != QDialog::Accepted)
            return;
        columns = mapping.Columns();
    }
    const TCsvDraws draws = ReadDraws(table, columns, perDraw, highest);
    const TImportPlan plan = ClassifyDraws(draws, *frm_numbers->grid_numbers, frm_numbers->DrawCount(), perDraw);
    TImportPreview preview(plan, name, DialogParent());
    if (ModalDialogs().Execute(preview) != QDialog::Accepted)
        return;
    frm_numbers->MergeDraws(preview.DrawsToWrite());
    frm_numbers->BringToFront();
}

void ExportTable(const TExportTable &table, const QString &title)
{
    if (table.Empty())
        return;
    const QString name = ModalDialogs().SaveFileName(QStringLiteral("Export"), title + QStringLiteral(".csv"),
                                                     QStringLiteral("CSV files (*.csv);;All files (*)"));
    if (name.isEmpty())
        return;
    WriteWholeFile(name, FormatCsv(table.Titles, *table.Cells, table.FirstRow, table.RowCount));
}

void SavePicture(TGraphicControl &chart, const QString &title)
{
    const QString name = ModalDialogs().SaveFileName(QStringLiteral("Save Picture"), title + QStringLiteral(".png"),
                                                     QStringLiteral("PNG pictures (*.png);;All files (*)"));
    if (name.isEmpty())
        return;
    QByteArray png;
    QBuffer buffer(&png);
    // The chart alone, without what follows the mouse over it on screen.
    auto *own = dynamic_cast<IChartPicture *>(&chart);
    const QImage &picture = own ? own->ChartPicture() : chart.Picture();
    if (picture.isNull() || !buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG"))
        throw Exception(FormatMessage(QStringLiteral("Unable to write to %s"), QFileInfo(name).absoluteFilePath()));
    WriteWholeFile(name, png);
}
