#include "BenchSupport.h"

#include "controls/Scatter.h"
#include "data/pair_count.h"
#include "data/results_file.h"
#include "platform/Application.h"
#include "platform/Buttons.h"
#include "views/Pairs.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

void BM_PairCount(benchmark::State &state)
{
    TLoadedResults results;
    const TIntegerGrid &grid = *DrawResults;
    RunAgainstBaseline(
        state, [&] { benchmark::DoNotOptimize(CountPairs(grid, 7).Total()); },
        [&] {
            // Baseline: the same loops over the table, forming the 21 pairs of each draw
            // without counting them.
            int64_t sum = 0;
            for (int d = 1; d <= grid.RowCount(); ++d)
                for (int i = 1; i <= 7; ++i) {
                    const int a = grid.GetValue(uint16_t(d), uint16_t(i));
                    for (int j = i + 1; j <= 7; ++j) {
                        const int b = grid.GetValue(uint16_t(d), uint16_t(j));
                        sum += b > a ? a * 256 + b : b * 256 + a;
                    }
                }
            benchmark::DoNotOptimize(sum);
        });
}
BENCHMARK(BM_PairCount)->Unit(benchmark::kMillisecond)->MinTime(1.0);

struct Window {
    Tfrm_pairs *w = TForm::Create<Tfrm_pairs>();
    Window()
    {
        w->resize(573, 430);
        w->show();
        QApplication::processEvents();
    }
    ~Window() { delete w; }
};

void BM_PairsCalculateClick(benchmark::State &state)
{
    TLoadedResults results;
    Window window;
    Tfrm_pairs *w = window.w;
    const int redrawsBefore = w->ScatterChart1->RedrawCount();
    int runs = 0;
    RunAgainstBaseline(
        state,
        [&] {
            w->btn_calculate->click();  // the count, the progress bar, the chart
            ++runs;
        },
        [&] {
            // Baseline: only the event processing the calculation does after each draw.
            for (int d = 1; d <= 9248; ++d)
                Application.ProcessMessages();
        });
    state.counters["chart_redraws_per_click"] = runs ? double(w->ScatterChart1->RedrawCount() - redrawsBefore) / runs : 0;
    state.counters["rows"] = w->ScatterChart1->Rows();
}
BENCHMARK(BM_PairsCalculateClick)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// From the Calculate click to the finished picture on the screen: the count with the
// event loop run after each draw, the progress bar, the chart's one final draw, and the
// events the click leaves behind, against counting the same draws and repainting the
// window once as it ends up.
void BM_PairsClickToPicture(benchmark::State &state)
{
    const int draws = static_cast<int>(state.range(0));
    TLoadedResults results(draws);
    Tfrm_pairs *w = TForm::Create<Tfrm_pairs>();
    // /1: a child of a multiple-document area, as in the program.
    const TShownForm shown(w, QSize(573, 430), state.range(1) != 0);
    const TIntegerGrid &grid = *DrawResults;
    w->btn_calculate->click();  // the final state the baseline repaints
    QApplication::processEvents();
    RunAgainstBaseline(
        state,
        [&] {
            w->btn_calculate->click();
            QApplication::processEvents();
        },
        [&] {
            benchmark::DoNotOptimize(CountPairs(grid, 7).Total());
            RepaintWholeWindow(shown.Whole());
        });
    state.counters["draws"] = grid.RowCount();
}
BENCHMARK(BM_PairsClickToPicture)->Args({1000, 0})->Args({9248, 0})->Args({1000, 1})->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ScatterMouseMove(benchmark::State &state)
{
    TLoadedResults results;
    Window window;
    Tfrm_pairs *w = window.w;
    w->btn_calculate->click();
    TScatterChart *chart = w->ScatterChart1;
    int redrawsBefore = -1;
    int moves = 0;
    RunAgainstBaseline(
        state,
        [&] {
            if (redrawsBefore < 0)
                redrawsBefore = chart->RedrawCount();
            const QPointF at(60 + moves % 300, 40 + moves % 250);
            QMouseEvent move(QEvent::MouseMove, at, chart->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(chart, &move);
            ++moves;
        },
        [&] { chart->Redraw(); });  // baseline: one rebuild of the whole picture
    state.counters["redraws_per_move"] = moves ? double(chart->RedrawCount() - redrawsBefore) / moves : 0;
}
BENCHMARK(BM_ScatterMouseMove)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
