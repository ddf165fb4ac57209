#include "BenchSupport.h"

#include "controls/Freqency.h"
#include "controls/Progress.h"
#include "data/frequency_count.h"
#include "data/results_file.h"
#include "platform/Buttons.h"
#include "platform/Surface.h"
#include "views/Freq.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <span>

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

// Counts what a window's widgets show, paint events and copies straight to the screen, so
// that a run that shows nothing shows.
class PaintCounter : public QObject {
public:
    PaintCounter(QWidget *window, QWidget *progress, QWidget *chart)
        : window_(window), progress_(progress), chart_(chart), copies_([this](const QWidget *widget, std::span<const QRect>) {
              Seen(widget);
          })
    {
        QApplication::instance()->installEventFilter(this);
    }
    ~PaintCounter() override { QApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && object->isWidgetType())
            Seen(static_cast<QWidget *>(object));
        return false;
    }
    int all = 0, progress = 0, chart = 0;

private:
    void Seen(const QWidget *widget)
    {
        all += widget->window() == window_;
        progress += widget == progress_;
        chart += widget == chart_;
    }
    QWidget *window_, *progress_, *chart_;
    TScreenCopyWatch copies_;
};

// A left click in the middle of a widget, as the mouse gives it.
void Click(QWidget *widget)
{
    const QPointF at = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// A Calculate click on the given number of draws, from the press on the button to the window's
// final picture painted (every pending event processed): the count, the progress bar's
// redraws, the chart shown column by column and the grid. Beside the count of the same
// draws and one repaint of the whole window in its final state.
void BM_FrequencyClickToPicture(benchmark::State &state)
{
    const int draws = static_cast<int>(state.range(0));
    TLoadedResults results(draws);
    Tfrm_frequency *w = TForm::Create<Tfrm_frequency>();
    // /1: a child of a multiple-document area, as in the program.
    const TShownForm shown(w, QSize(580, 367), state.range(1) != 0);
    const TIntegerGrid &grid = *DrawResults;
    const int perDraw = EffectiveNumbersPerDraw();
    PaintCounter paints(w->window(), w->progress_frequency, w->FrequencyChart1);
    int clicks = 0, windowPaintsAfterClicks = 0, repaints = 0, windowPaintsInRepaints = 0;
    int progressPaints = 0, chartPaints = 0;
    RunAgainstBaseline(
        state,
        [&] {
            const int before = paints.all, progress = paints.progress, chart = paints.chart;
            Click(w->btn_calculate);
            QApplication::processEvents();
            ++clicks;
            windowPaintsAfterClicks += paints.all > before;
            progressPaints += paints.progress - progress;
            chartPaints += paints.chart - chart;
        },
        [&] {
            const int before = paints.all;
            const TFrequencyCounts counts = CountFrequencies(grid, perDraw);
            benchmark::DoNotOptimize(counts.Count.data());
            RepaintWholeWindow(shown.Whole());
            ++repaints;
            windowPaintsInRepaints += paints.all > before;
        });
    if (clicks && windowPaintsAfterClicks != clicks)
        state.SkipWithError("a click ended without the window painted");
    if (repaints && windowPaintsInRepaints != repaints)
        state.SkipWithError("the baseline's repaint painted nothing");
    state.counters["draws"] = grid.RowCount();
    state.counters["progress_paints_per_click"] = clicks ? double(progressPaints) / clicks : 0;
    state.counters["chart_paints_per_click"] = clicks ? double(chartPaints) / clicks : 0;
    state.counters["xcb"] = QGuiApplication::platformName() == QLatin1String("xcb");
    state.counters["highest_count"] = w->FrequencyChart1->HighestValue();
}
BENCHMARK(BM_FrequencyClickToPicture)->Args({1000, 0})->Args({9248, 0})->Args({1000, 1})->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
