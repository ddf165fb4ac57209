#include "BenchSupport.h"

#include "controls/Progress.h"
#include "data/guesses.h"
#include "data/results_file.h"
#include "platform/StringGrid.h"
#include "data/statistics.h"
#include "platform/Buttons.h"
#include "views/CheckReport.h"
#include "views/Stats.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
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
// plus one repaint of the whole window as it then stands. With guesses, the odds page counts
// their wins too (40 guesses, each played over every draw, in GUESSES.INI).
void StatisticsClickToPicture(benchmark::State &state, int guesses)
{
    TLoadedResults results(static_cast<int>(state.range(0)));
    if (guesses > 0) {
        QByteArray file("[guessed numbers]\r\n");
        for (int g = 1; g <= guesses; ++g) {
            file += QByteArray::number(g) + "=19/11/1994:" + QByteArray::number(state.range(0)) + ':';
            for (int i = 0; i < 6; ++i)
                file += QByteArray::number((g * 5 + i * 7) % 49 + 1) + ':';
            file += "\r\n";
        }
        QFile out(results.FilePath(GuessesFileName));
        out.open(QIODevice::WriteOnly);
        out.write(file);
    }
    Tfrm_statistics *w = TForm::Create<Tfrm_statistics>();
    w->resize(840, 760);
    w->show();
    w->grid_statistics->sortByColumn(TStatisticsModel::colSinceLast, Qt::AscendingOrder);
    const auto click = [w] {
        w->btn_calculate->click();
        ProcessAllEvents();
    };
    ProcessAllEvents();
    click();
    {
        // Untimed: a click after the first really paints the table (and how often).
        TPaintCount table(w->grid_statistics->viewport());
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
    state.counters["tiers"] = w->grid_odds->RowCount() - 1;
    delete w;
}

void BM_StatisticsClickToPicture(benchmark::State &state)
{
    StatisticsClickToPicture(state, 0);
}
BENCHMARK(BM_StatisticsClickToPicture)->Arg(1000)->Arg(HighestCalendarDraw)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_StatisticsClickToPictureWithGuesses(benchmark::State &state)
{
    StatisticsClickToPicture(state, 40);
}
BENCHMARK(BM_StatisticsClickToPictureWithGuesses)->Arg(1000)->Arg(HighestCalendarDraw)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
