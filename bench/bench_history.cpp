#include "BenchSupport.h"

#include "controls/Progress.h"
#include "controls/Rptgrid.h"
#include "data/ball_history.h"
#include "data/draw_calendar.h"
#include "data/results_file.h"
#include "platform/Buttons.h"
#include "views/First.h"
#include "views/Last.h"

#include <QApplication>
#include <QFile>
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

// The same table walked with one read a ball and nothing else.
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

template <auto Calculation>
void BM_Calculation(benchmark::State &state)
{
    Results results;
    int told = 0;
    RunAgainstBaseline(
        state,
        [&] {
            auto rows = Calculation(*DrawResults, EffectiveNumbersPerDraw(), [&told](int d, const TBallCells &) { told = d; });
            benchmark::DoNotOptimize(rows.data());
        },
        BareLoop);
    state.counters["draws"] = told;
}
BENCHMARK_TEMPLATE(BM_Calculation, &FirstAppearances)->Name("BM_FirstAppearances")->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK_TEMPLATE(BM_Calculation, &LastDrawnDistances)->Name("BM_LastDrawnDistances")->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// From the Calculate click to the filled grid painted and the bar at 100 %, offscreen.
template <class Window, TBitBtn *Window::*Button, TRepeatGrid *Window::*Grid, TProgressBar *Window::*Bar>
void BM_CalculateClick(benchmark::State &state)
{
    Results results;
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
