#include "BenchSupport.h"

#include "controls/Progress.h"
#include "data/results_file.h"
#include "data/statistics.h"
#include "platform/Buttons.h"
#include "views/CheckReport.h"
#include "views/Stats.h"

#include <QApplication>
#include <QEvent>
#include <QSortFilterProxyModel>
#include <QTableView>

namespace {

void BM_CalculateStatistics(benchmark::State &state)
{
    TLoadedResults results;
    int told = 0;
    RunAgainstBaseline(
        state,
        [&] {
            const TDrawStatistics s =
                CalculateStatistics(*DrawResults, EffectiveHighestNumber(), EffectiveNumbersPerDraw(), [&told](int d) { told = d; });
            benchmark::DoNotOptimize(s.Pairs.PValue);
        },
        BareLoopOverResults);
    state.counters["draws"] = told;
}
BENCHMARK(BM_CalculateStatistics)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// From the Calculate click to the sorted table painted and the bar at 100 %, offscreen,
// with the table sorted by a column other than the number.
void BM_StatisticsCalculateClick(benchmark::State &state)
{
    TLoadedResults results;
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

// From the Calculate click to the final picture painted (the bar at 100 %, the sorted table,
// the tests and the odds page), offscreen, against CalculateStatistics over the same draws
// plus one repaint of the window as it then stands.
void BM_StatisticsClickToPicture(benchmark::State &state)
{
    TLoadedResults results(static_cast<int>(state.range(0)));
    Tfrm_statistics *w = TForm::Create<Tfrm_statistics>();
    w->resize(840, 760);
    w->show();
    w->grid_statistics->sortByColumn(TStatisticsModel::colSinceLast, Qt::AscendingOrder);
    const auto click = [w] {
        w->btn_calculate->click();
        ProcessAllEvents();
    };
    ProcessAllEvents();
    {
        // Once untimed: the table really is painted by the op.
        TPaintCounter table(w->grid_statistics->viewport());
        click();
        state.counters["table_paints"] = table.Paints;
    }
    int told = 0;
    RunAgainstBaseline(state, click, [&] {
        const TDrawStatistics s =
            CalculateStatistics(*DrawResults, CurrentStatisticsShape(), [&told](int d) { told = d; }, CheckReportSpan());
        benchmark::DoNotOptimize(s.Pairs.PValue);
        RepaintWholeWindow(w);
    });
    state.counters["draws"] = told;
    state.counters["rows"] = w->sort_statistics->rowCount();
    state.counters["percent"] = w->progress_statistics->Percent();
    delete w;
}
BENCHMARK(BM_StatisticsClickToPicture)->Arg(1000)->Arg(HighestCalendarDraw)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
