#include "BenchSupport.h"

#include "controls/Rptgrid.h"
#include "data/csv_import.h"
#include "data/draw_calendar.h"
#include "base/Convert.h"
#include "shell/ImportExport.h"
#include "shell/ImportPreview.h"
#include "shell/Mdi.h"
#include "views/Numbers.h"

#include "data/results_file.h"
#include "platform/Dialogs.h"
#include "platform/ModalDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <string>
#include <vector>
#ifdef ANALYSIS_BENCH_LIBCSV
#include <csv.h>
#endif

namespace {

const char *const Months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The numbers the published file gives draw d: six main numbers, then the bonus.
std::vector<int> PublishedNumbers(int d)
{
    std::vector<int> n;
    for (int j = 0; j < 6; ++j)
        n.push_back((d * 7 + j * 8) % 49 + 1);
    n.push_back((d * 7 + 48) % 49 + 1);
    return n;
}

// A results site's download of 10,000 rows, newest first, with ball set, machine and draw
// number after the bonus: every draw the calendar dates, then rows that repeat draws.
QByteArray PublishedCsv(int rows)
{
    QByteArray out = "DrawDate,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Ball 6,Bonus Ball,Ball Set,Machine,DrawNumber\r\n";
    for (int i = 0; i < rows; ++i) {
        const int d = HighestCalendarDraw - (i % HighestCalendarDraw);
        int y, m, day;
        DecodeDate(DateOfDrawNumber(static_cast<int16_t>(d)), y, m, day);
        out += QByteArray::number(day).rightJustified(2, '0') + '-' + Months[m - 1] + '-' + QByteArray::number(y);
        for (const int n : PublishedNumbers(d))
            out += ',' + QByteArray::number(n);
        out += ',' + QByteArray::number(d % 12 + 1) + (d % 2 ? ",Merlin," : ",Arthur,") + QByteArray::number(d) + "\r\n";
    }
    return out;
}

class NoDraws : public TCellSource {
public:
    int RowCount() const override { return 1; }
    QString CellText(int, int) const override { return QString(); }
};

// Reading, detection, the calendar and the comparison with an empty list.
void BM_ReadCsvDraws(benchmark::State &state)
{
    const QByteArray csv = PublishedCsv(10000);
    size_t draws = 0, rejected = 0;
    RunAgainstBaseline(
        state,
        [&] {
            const TCsvTable table = ReadCsv(csv);
            const TColumnGuess guess = DetectColumns(table, 7, 49);
            const TImportPlan plan = ClassifyDraws(ReadDraws(table, guess.Columns, 7, 49), NoDraws(), 0, 7);
            draws = plan.New.size();
            rejected = plan.Rejected.size();
        },
        [&] {
            // Baseline: split the bytes on line ends and commas into strings, no quoting, no checks.
            std::vector<QStringList> rows;
            for (const QByteArray &line : csv.split('\n')) {
                QStringList fields;
                for (const QByteArray &f : line.split(','))
                    fields << QString::fromUtf8(f);
                rows.push_back(fields);
            }
            benchmark::DoNotOptimize(rows.data());
        });
    state.counters["draws"] = static_cast<double>(draws);
    state.counters["rejected"] = static_cast<double>(rejected);
}
BENCHMARK(BM_ReadCsvDraws)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The whole import of 10,000 rows into an empty Drawn Numbers list: reading, the preview
// built with every new draw listed, and the draws written into the list.
void BM_ImportIntoList(benchmark::State &state)
{
    const QByteArray csv = PublishedCsv(10000);
    TLoadedResults results;
    Tfrm_numbers *w = TForm::Create<Tfrm_numbers>();
    w->resize(614, 459);
    w->show();
    QApplication::processEvents();
    RunAgainstBaseline(
        state,
        [&] {
            w->grid_numbers->SetRowCount(1);
            for (int c = 0; c < w->grid_numbers->ColCount(); ++c)
                w->grid_numbers->SetCell(c, 0, QString());
            const TImportPlan plan = ClassifyDraws(ReadDrawsFromCsv(csv, 7, 49), *w->grid_numbers, w->DrawCount(), 7);
            TImportPreview preview(plan, QStringLiteral("draws.csv"));
            w->MergeDraws(preview.DrawsToWrite());
            QApplication::processEvents();
        },
        [&] {
            // Baseline: filling the list from the results file's table, as at the first activation.
            w->FillNumbersGrid();
            QApplication::processEvents();
        });
    state.counters["rows"] = w->DrawCount();
    delete w;
}
BENCHMARK(BM_ImportIntoList)->Unit(benchmark::kMillisecond)->MinTime(2.0);

#ifdef ANALYSIS_BENCH_LIBCSV

// Boxes counted, never shown: an import that fails says so in the counters.
class TCountedDialogs final : public TDialogs {
public:
    TCountedDialogs() : previous_(&Dialogs()) { SetDialogs(this); }
    ~TCountedDialogs() override { SetDialogs(previous_); }
    void ShowMessage(const QString &) override { ++Shown; }
    TModalResult MessageDlg(const QString &, TMsgDlgType, TMsgDlgButtons) override
    {
        ++Shown;
        return mrCancel;
    }
    int Shown = 0;

private:
    TDialogs *previous_;
};

// The file dialog answers with the file; the preview is looked at as a screen of it would
// be shown (the first rows of each list it shows) and cancelled.
class TPreviewDialogs final : public TModalDialogs {
public:
    explicit TPreviewDialogs(QString file) : file_(std::move(file)), previous_(&ModalDialogs()) { SetModalDialogs(this); }
    ~TPreviewDialogs() override { SetModalDialogs(previous_); }
    QString OpenFileName(const QString &, const QString &) override { return file_; }
    QString SaveFileName(const QString &, const QString &, const QString &) override { return QString(); }
    int Execute(QDialog &dialog) override
    {
        auto *preview = dynamic_cast<TImportPreview *>(&dialog);
        if (!preview)
            return QDialog::Rejected;
        New = preview->grid_new->model()->rowCount();
        Identical = preview->grid_identical->model()->rowCount();
        Conflicts = preview->grid_conflicts->model()->rowCount();
        Rejected = preview->grid_rejected->model()->rowCount();
        qsizetype chars = preview->lbl_summary->text().size();
        for (const QTableView *view : {preview->grid_new, preview->grid_conflicts, preview->grid_rejected}) {
            const QAbstractItemModel *m = view->model();
            for (int r = 0; r < std::min(m->rowCount(), 25); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    chars += m->index(r, c).data().toString().size();
        }
        benchmark::DoNotOptimize(chars);
        return QDialog::Rejected;
    }
    int New = 0, Identical = 0, Conflicts = 0, Rejected = 0;

private:
    QString file_;
    TModalDialogs *previous_;
};

// libcsv's fields and rows collected into strings, as a program that only reads the file would.
struct TLibcsvRows {
    std::vector<std::vector<std::string>> Rows;
    std::vector<std::string> Fields;
};

std::vector<std::vector<std::string>> LibcsvRead(const QString &file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    TLibcsvRows out;
    csv_parser parser;
    csv_init(&parser, CSV_STRICT_FINI | CSV_APPEND_NULL);
    const auto onField = [](void *text, size_t length, void *data) {
        static_cast<TLibcsvRows *>(data)->Fields.emplace_back(static_cast<const char *>(text), length);
    };
    const auto onRow = [](int, void *data) {
        auto *rows = static_cast<TLibcsvRows *>(data);
        rows->Rows.push_back(std::move(rows->Fields));
        rows->Fields.clear();
    };
    csv_parse(&parser, bytes.constData(), static_cast<size_t>(bytes.size()), onField, onRow, &out);
    csv_fini(&parser, onField, onRow, &out);
    csv_free(&parser);
    return std::move(out.Rows);
}

// The whole import as the user takes it, up to the preview's content ready: File, Import
// Draws... with the file chosen, the file read, parsed, its columns found, each row checked
// against the calendar, the draws compared with the Drawn Numbers list (draws 1 to 9,000 held
// as the file gives them, every 100th with another bonus ball), and the preview built with its
// lists filled. The baseline is libcsv reading the same file into fields.
void BM_ImportToPreview(benchmark::State &state)
{
    QTemporaryDir dir;
    SetExeDirectoryOverride(dir.path());
    DrawRows held;
    for (int d = 1; d <= 9000; ++d) {
        std::vector<int> n = PublishedNumbers(d);
        if (d % 100 == 0)
            n.back() = n.back() % 49 + 1;
        held.push_back(n);
    }
    {
        QFile results(dir.filePath(ResultsFileName));
        results.open(QIODevice::WriteOnly);
        results.write(FileOf(held));
    }
    const QString file = dir.filePath(QStringLiteral("draws.csv"));
    {
        QFile csv(file);
        csv.open(QIODevice::WriteOnly);
        csv.write(PublishedCsv(10000));
    }
    TCountedDialogs boxes;
    TPreviewDialogs modal(file);
    frm_mdi = TForm::Create<Tfrm_mdi>();
    frm_mdi->resize(800, 600);
    frm_mdi->show();
    frm_mdi->activateWindow();
    QElapsedTimer wait;
    wait.start();
    while (!frm_numbers && wait.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!frm_numbers) {
        state.SkipWithError("the main window opened no Drawn Numbers list");
        frm_mdi->Free();
        SetExeDirectoryOverride(QString());
        return;
    }
    QApplication::processEvents();
    size_t fields = 0;
    RunAgainstBaseline(
        state,
        [&] {
            ImportDraws();
            QApplication::processEvents();
        },
        [&] {
            const auto rows = LibcsvRead(file);
            fields = 0;
            for (const auto &r : rows)
                fields += r.size();
            benchmark::DoNotOptimize(fields);
        });
    state.counters["new"] = modal.New;
    state.counters["identical"] = modal.Identical;
    state.counters["conflicts"] = modal.Conflicts;
    state.counters["rejected"] = modal.Rejected;
    state.counters["boxes"] = boxes.Shown;
    state.counters["fields"] = static_cast<double>(fields);
    frm_mdi->Free();
    frm_mdi = nullptr;
    QApplication::processEvents();
    FreeResults();
    SetExeDirectoryOverride(QString());
}
BENCHMARK(BM_ImportToPreview)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

#endif

} // namespace
