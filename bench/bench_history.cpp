#include "BenchSupport.h"

#include "controls/Progress.h"
#include "controls/Rptgrid.h"
#include "data/ball_history.h"
#include "data/results_file.h"
#include "platform/Buttons.h"
#include "views/First.h"
#include "views/Last.h"

#include <QApplication>

namespace {

template <auto Calculation>
void BM_Calculation(benchmark::State &state)
{
    TLoadedResults results;
    int told = 0;
    RunAgainstBaseline(
        state,
        [&] {
            auto rows = Calculation(*DrawResults, EffectiveNumbersPerDraw(), [&told](int d, const TBallCells &) { told = d; });
            benchmark::DoNotOptimize(rows.data());
        },
        BareLoopOverResults);
    state.counters["draws"] = told;
}
BENCHMARK_TEMPLATE(BM_Calculation, &FirstAppearances)->Name("BM_FirstAppearances")->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK_TEMPLATE(BM_Calculation, &LastDrawnDistances)->Name("BM_LastDrawnDistances")->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// From the Calculate click to the filled grid painted and the bar at 100 %, offscreen.
template <class Window, TBitBtn *Window::*Button, TRepeatGrid *Window::*Grid, TProgressBar *Window::*Bar>
void BM_CalculateClick(benchmark::State &state)
{
    TLoadedResults results;
    Window *w = TForm::Create<Window>();
    w->resize(560, 430);
    w->show();
    QApplication::processEvents();
    for (auto _ : state) {
        (w->*Button)->click();
        QApplication::processEvents();
    }
    state.counters["rows"] = (w->*Grid)->RowCount();
    state.counters["percent"] = (w->*Bar)->Percent();
    delete w;
}
BENCHMARK_TEMPLATE(BM_CalculateClick, Tfrm_first, &Tfrm_first::btn_first_calculate, &Tfrm_first::grid_first,
                   &Tfrm_first::progress_first)
    ->Name("BM_FirstCalculateClick")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_TEMPLATE(BM_CalculateClick, Tfrm_last, &Tfrm_last::btn_calc_previous, &Tfrm_last::grid_previous,
                   &Tfrm_last::Progress_last)
    ->Name("BM_LastCalculateClick")->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
