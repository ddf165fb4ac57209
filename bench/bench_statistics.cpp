#include "BenchSupport.h"

#include "controls/Progress.h"
#include "data/draw_calendar.h"
#include "data/results_file.h"
#include "data/statistics.h"
#include "platform/Buttons.h"
#include "views/Stats.h"

#include <QApplication>
#include <QFile>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTemporaryDir>

namespace {

// 9,248 draws loaded into DrawResults from a file beside a temporary executable.
struct Results {
    QTemporaryDir dir;
    Results()
    {
        SetExeDirectoryOverride(dir.path());
        QFile f(dir.filePath(ResultsFileName));
        f.open(QIODevice::WriteOnly);
        f.write(GeneratedResultsFile(HighestCalendarDraw));
        f.close();
        LoadResults();
    }
    ~Results()
    {
        FreeResults();
        SetExeDirectoryOverride(QString());
    }
};

// The table walked with one read a ball and nothing else.
void BareLoop()
{
    const TIntegerGrid &draws = *DrawResults;
    const int perDraw = EffectiveNumbersPerDraw();
    int sum = 0;
    for (int d = 1; d <= draws.RowCount(); ++d)
        for (int p = 1; p <= perDraw; ++p)
            sum += draws.GetValue(static_cast<uint16_t>(d), static_cast<uint16_t>(p));
    benchmark::DoNotOptimize(sum);
}

void BM_CalculateStatistics(benchmark::State &state)
{
    Results results;
    int told = 0;
    RunAgainstBaseline(
        state,
        [&] {
            const TDrawStatistics s =
                CalculateStatistics(*DrawResults, EffectiveHighestNumber(), EffectiveNumbersPerDraw(), [&told](int d) { told = d; });
            benchmark::DoNotOptimize(s.Pairs.PValue);
        },
        BareLoop);
    state.counters["draws"] = told;
}
BENCHMARK(BM_CalculateStatistics)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// From the Calculate click to the sorted table painted and the bar at 100 %, offscreen,
// with the table sorted by a column other than the number.
void BM_StatisticsCalculateClick(benchmark::State &state)
{
    Results results;
    Tfrm_statistics *w = TForm::Create<Tfrm_statistics>();
    w->resize(840, 560);
    w->show();
    w->grid_statistics->sortByColumn(TStatisticsModel::colSinceLast, Qt::AscendingOrder);
    QApplication::processEvents();
    for (auto _ : state) {
        w->btn_calculate->click();
        QApplication::processEvents();
        (void)w->grab();
    }
    state.counters["rows"] = w->sort_statistics->rowCount();
    state.counters["percent"] = w->progress_statistics->Percent();
    delete w;
}
BENCHMARK(BM_StatisticsCalculateClick)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
