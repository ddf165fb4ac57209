#include "BenchSupport.h"

#include "controls/Rptgrid.h"
#include "data/csv_import.h"
#include "data/draw_calendar.h"
#include "base/Convert.h"
#include "shell/ImportPreview.h"
#include "views/Numbers.h"

#include "data/results_file.h"

#include <QApplication>

namespace {

const char *const Months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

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
        for (int j = 0; j < 6; ++j)
            out += ',' + QByteArray::number((d * 7 + j * 8) % 49 + 1);
        out += ',' + QByteArray::number((d * 7 + 48) % 49 + 1);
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

} // namespace
