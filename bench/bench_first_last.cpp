#include "BenchSupport.h"

#include "controls/Progress.h"
#include "controls/Rptgrid.h"
#include "data/ball_history.h"
#include "data/draw_range.h"
#include "data/results_file.h"
#include "platform/Buttons.h"
#include "views/First.h"
#include "views/HistoryGrid.h"
#include "views/Last.h"

#include <QApplication>
#include <QEvent>
#include <QObject>

namespace {

// From the Calculate click until every pending event is processed and the window shows
// its final picture (the grid's viewport painted), beside the calculation over the same
// draws and one repaint of the whole window as the click leaves it.
template <class Window, TBitBtn *Window::*Button, TRepeatGrid *Window::*Grid, TProgressBar *Window::*Bar,
          THistoryCalculation Calculation>
void BM_ClickToPicture(benchmark::State &state)
{
    TLoadedResults results(static_cast<int>(state.range(0)));
    Window *w = TForm::Create<Window>();
    // /1: a child of a multiple-document area, as in the program.
    const TShownForm shown(w, QSize(560, 430), state.range(1) != 0);
    TPaintCount gridPaints((w->*Grid)->viewport());
    TPaintCount barPaints(w->*Bar);
    int ops = 0, opGridPaints = 0, opBarPaints = 0;
    const TDrawSpan span = SpanOf(CurrentAnalysisRange(), DrawResults->RowCount());
    RunAgainstBaseline(
        state,
        [&] {
            const int grid0 = gridPaints.Paints, bar0 = barPaints.Paints;
            (w->*Button)->click();
            QApplication::processEvents();
            ++ops;
            opGridPaints += gridPaints.Paints - grid0;
            opBarPaints += barPaints.Paints - bar0;
        },
        [&] {
            auto rows = Calculation(*DrawResults, EffectiveNumbersPerDraw(), span, {});
            benchmark::DoNotOptimize(rows.data());
            RepaintWholeWindow(shown.Whole());
        });
    state.counters["rows"] = (w->*Grid)->RowCount();
    state.counters["percent"] = (w->*Bar)->Percent();
    // At least one paint of the grid per click: the picture really is made.
    state.counters["grid_paints_per_op"] = ops ? static_cast<double>(opGridPaints) / ops : 0;
    state.counters["bar_paints_per_op"] = ops ? static_cast<double>(opBarPaints) / ops : 0;
}
BENCHMARK_TEMPLATE(BM_ClickToPicture, Tfrm_first, &Tfrm_first::btn_first_calculate, &Tfrm_first::grid_first,
                   &Tfrm_first::progress_first, &FirstAppearancesIn)
    ->Name("BM_FirstClickToPicture")->Args({1000, 0})->Args({9248, 0})->Args({9248, 1})->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_TEMPLATE(BM_ClickToPicture, Tfrm_last, &Tfrm_last::btn_calc_previous, &Tfrm_last::grid_previous,
                   &Tfrm_last::Progress_last, &LastDrawnDistancesIn)
    ->Name("BM_LastClickToPicture")->Args({1000, 0})->Args({9248, 0})->Args({9248, 1})->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
