#include "BenchSupport.h"

#include "data/guesses.h"
#include "data/results_file.h"
#include "base/Convert.h"
#include "platform/Buttons.h"
#include "platform/StringGrid.h"
#include "views/Guesses.h"
#include "support/RecordingDialogs.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <vector>

namespace {

// 9,248 draws and 40 guesses, each played from draw 1 for every draw: the most framing
// and checking a list can ask for.
struct Window {
    TLoadedResults results;
    Tfrm_guesses *w = nullptr;
    explicit Window(int draws = HighestCalendarDraw) : results(draws)
    {
        QByteArray guesses("[guessed numbers]\r\n");
        for (int g = 1; g <= 40; ++g) {
            guesses += QByteArray::number(g) + "=19/11/1994:" + QByteArray::number(draws) + ':';
            for (int i = 0; i < 6; ++i)
                guesses += QByteArray::number((g * 5 + i * 7) % 49 + 1) + ':';
            guesses += "\r\n";
        }
        QFile file(results.FilePath(GuessesFileName));
        file.open(QIODevice::WriteOnly);
        file.write(guesses);
        file.close();
        w = TForm::Create<Tfrm_guesses>();
        w->resize(623, 800);
        w->show();
        QApplication::processEvents();
    }
    ~Window() { delete w; }
};

void BM_PaintGuessesScreenful(benchmark::State &state)
{
    Window win;
    TStringGrid *grid = win.w->grid_guesses;
    // Baseline: a grid of the same size and texts without the frames.
    TStringGrid plain;
    plain.resize(grid->size());
    plain.SetColCount(grid->ColCount());
    plain.SetRowCount(grid->RowCount());
    plain.SetFixedCols(3);
    plain.SetFixedRows(0);
    plain.SetOptions(grid->Options());
    for (int c = 0; c < grid->ColCount(); ++c)
        plain.SetColWidths(c, grid->ColWidths(c));
    for (int r = 0; r < grid->RowCount(); ++r)
        for (int c = 0; c < grid->ColCount(); ++c)
            plain.SetCell(c, r, grid->Cells(c, r));
    RunAgainstBaseline(
        state, [&] { benchmark::DoNotOptimize(grid->RenderCells().constBits()); },
        [&] { benchmark::DoNotOptimize(plain.RenderCells().constBits()); });
    state.counters["visible_rows"] = grid->VisibleRowCount();
}
BENCHMARK(BM_PaintGuessesScreenful)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_CheckGuesses(benchmark::State &state)
{
    Window win;
    std::vector<TGuessRow> rows;
    for (int r = 0; r < win.w->GuessCount; ++r)
        rows.push_back(win.w->GuessOfRow(r));
    const TIntegerGrid &results = *DrawResults;
    int wins = 0;
    RunAgainstBaseline(
        state,
        [&] {
            TCheckEvents events;
            events.OnWin = [&](int, int, int) { ++wins; };
            benchmark::DoNotOptimize(CheckGuesses(rows, results, 7, events));
        },
        [&] {
            // Baseline: every main number of every draw read once per guess.
            long sum = 0;
            for (size_t g = 0; g < rows.size(); ++g)
                for (int d = 1; d <= results.RowCount(); ++d)
                    for (int j = 1; j < 7; ++j)
                        sum += results.GetValue(static_cast<uint16_t>(d), static_cast<uint16_t>(j));
            benchmark::DoNotOptimize(sum);
        });
    state.counters["guesses"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_CheckGuesses)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// From the Check click to its summary box and the Win column painted, 40 guesses each
// played over every draw, offscreen; every box answered by RecordingDialogs. Against the
// check that finds the wins (CheckGuesses) plus one repaint of the window as it then stands.
void BM_CheckClickToPicture(benchmark::State &state)
{
    Window win(static_cast<int>(state.range(0)));
    Tfrm_guesses *w = win.w;
    RecordingDialogs boxes;
    const auto click = [w] {
        w->btn_check->click();
        ProcessAllEvents();
    };
    {
        TPaintCount grid(w->grid_guesses->viewport());
        click();
        state.counters["grid_paints"] = grid.Paints;
    }
    state.counters["boxes"] = boxes.Count();
    std::vector<TGuessRow> rows;
    for (int r = 0; r < w->GuessCount; ++r)
        rows.push_back(w->GuessOfRow(r));
    const TGuessPlaces places = CurrentGuessPlaces();
    int wins = 0;
    RunAgainstBaseline(
        state, click,
        [&] {
            TCheckEvents events;
            events.OnWin = [&](int, int, int) { ++wins; };
            benchmark::DoNotOptimize(CheckGuesses(rows, *DrawResults, places, events));
            RepaintWholeWindow(w);
        },
        [&] { boxes.Clear(); });
    state.counters["guesses"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_CheckClickToPicture)->Arg(1000)->Arg(HighestCalendarDraw)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
