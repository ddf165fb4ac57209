#include "BenchSupport.h"

#include "controls/Freqency.h"
#include "data/frequency_count.h"
#include "data/results_file.h"
#include "views/Freq.h"

#include <QApplication>

namespace {

// The count of every ball of 9,248 draws, with a progress callback after each draw,
// beside a bare loop reading the same cells.
void BM_CountFrequencies(benchmark::State &state)
{
    TLoadedResults results;
    const TIntegerGrid &grid = *DrawResults;
    const int perDraw = EffectiveNumbersPerDraw();
    int32_t last = 0;
    RunAgainstBaseline(
        state,
        [&] {
            const TFrequencyCounts counts = CountFrequencies(grid, perDraw, [&](int32_t total) { last = total; });
            benchmark::DoNotOptimize(counts.Count.data());
        },
        BareLoopOverResults);
    state.counters["draws"] = grid.RowCount();
}
BENCHMARK(BM_CountFrequencies)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// A Calculate press on 9,248 draws in the shown window, to the finished chart and grid
// (each of the 49 columns redraws and shows the whole chart), beside the 49 full
// redraws of the finished chart alone.
void BM_FrequencyCalculate(benchmark::State &state)
{
    TLoadedResults results;
    Tfrm_frequency *w = TForm::Create<Tfrm_frequency>();
    w->resize(580, 367);
    w->show();
    QApplication::processEvents();
    RunAgainstBaseline(
        state, [&] { w->btn_calculateClick(); },
        [&] {
            for (int n = 1; n <= 49; ++n)
                w->FrequencyChart1->Redraw();
        });
    state.counters["highest_count"] = w->FrequencyChart1->HighestValue();
    state.counters["chart_width"] = w->FrequencyChart1->Width();
    state.counters["chart_height"] = w->FrequencyChart1->Height();
    delete w;
}
BENCHMARK(BM_FrequencyCalculate)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
