/*
 * Gives the benchmarks their timing, test data and window handling. RunAgainstBaseline samples an
 * operation and its baseline in turn and publishes the results as counters on the benchmark state.
 * TLoadedResults writes generated draws to a results file and loads them into the shared
 * DrawResults, so it must outlive whatever reads that table, BareLoopOverResults included.
 * TShownForm keeps a window on screen for as long as paints are measured.
 */
#include "BenchSupport.h"

#include "data/results_file.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <random>
#include <vector>

// Needs at least one run, as the middle element is read unconditionally. With 15 runs that is the
// eighth fastest; an even count gives the upper of the two middle times.
double MedianMicros(const std::function<void()> &fn, int runs)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        const auto a = std::chrono::steady_clock::now();
        fn();
        const auto b = std::chrono::steady_clock::now();
        t.push_back(std::chrono::duration<double, std::micro>(b - a).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

void RunAgainstBaseline(benchmark::State &state, const std::function<void()> &op, const std::function<void()> &baseline,
                        const std::function<void()> &setup)
{
    // The two alternate, one of each per iteration, so that a busy machine slows both alike.
    baseline();
    std::vector<double> times, bases;
    for (auto _ : state) {
        if (setup) {
            state.PauseTiming();
            setup();
            state.ResumeTiming();
        }
        const auto a = std::chrono::steady_clock::now();
        op();
        const auto b = std::chrono::steady_clock::now();
        // The baseline runs with the benchmark's own timer paused, so the time it reports covers
        // op alone; the counters come from the separate clock readings.
        state.PauseTiming();
        const auto c = std::chrono::steady_clock::now();
        baseline();
        const auto e = std::chrono::steady_clock::now();
        state.ResumeTiming();
        times.push_back(std::chrono::duration<double, std::micro>(b - a).count());
        bases.push_back(std::chrono::duration<double, std::micro>(e - c).count());
    }
    // Sorts the caller's vector in place, which min_ratio below relies on when it takes front() as
    // the fastest time.
    const auto median = [](std::vector<double> &v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    const double op_us = median(times), base = median(bases);
    state.counters["op_us"] = op_us;
    state.counters["baseline_us"] = base;
    state.counters["ratio"] = base > 0 ? op_us / base : 0;
    // The fastest of each: what the code costs when nothing else disturbs it.
    state.counters["min_ratio"] = bases.empty() || bases.front() <= 0 ? 0 : times.front() / bases.front();
}

DrawRows GeneratedDraws(int draws)
{
    std::mt19937 rng(1234);
    DrawRows out;
    for (int d = 1; d <= draws; ++d) {
        std::vector<int> balls(49);
        for (int i = 0; i < 49; ++i)
            balls[i] = i + 1;
        std::shuffle(balls.begin(), balls.end(), rng);
        // Only the first six are sorted; the seventh stays as the bonus. A shuffle starting 31, 4,
        // 18, 49, 7, 22, 10 gives 4, 7, 18, 22, 31, 49 and bonus 10.
        std::sort(balls.begin(), balls.begin() + 6);
        out.emplace_back(balls.begin(), balls.begin() + 7);
    }
    return out;
}

TLoadedResults::TLoadedResults(int draws)
{
    // The override has to be in place before LoadResults, and the file closed by then so that its
    // buffered bytes are written out.
    SetExeDirectoryOverride(dir_.path());
    QFile f(dir_.filePath(ResultsFileName));
    f.open(QIODevice::WriteOnly);
    f.write(FileOf(GeneratedDraws(draws)));
    f.close();
    LoadResults();
}

TLoadedResults::~TLoadedResults()
{
    FreeResults();
    SetExeDirectoryOverride(QString());
}

void BareLoopOverResults()
{
    const TIntegerGrid &draws = *DrawResults;
    const int perDraw = EffectiveNumbersPerDraw();
    int sum = 0;
    for (int d = 1; d <= draws.RowCount(); ++d)
        for (int p = 1; p <= perDraw; ++p)
            sum += draws.GetValue(static_cast<uint16_t>(d), static_cast<uint16_t>(p));
    // Using the sum keeps the compiler from dropping the loop.
    benchmark::DoNotOptimize(sum);
}

void RepaintWholeWindow(QWidget *window)
{
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    // update() only marks a widget; the repaint() that follows does the painting.
    for (QWidget *w : children)
        w->update();
    window->repaint();
}

void ProcessAllEvents()
{
    // Painting can post more events (a layout, a scroll bar's range): a few rounds.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

TShownForm::TShownForm(QWidget *form, QSize size, bool inArea) : form_(form), whole_(form)
{
    if (inArea) {
        main_ = new QMainWindow;
        auto *area = new QMdiArea;
        main_->setCentralWidget(area);
        main_->resize(size + QSize(340, 270));
        whole_ = area->addSubWindow(form);
        // In the area the size applies to the child window, frame included, so the form itself
        // comes out smaller.
        whole_->resize(size);
        main_->show();
    } else {
        form->resize(size);
        form->show();
    }
    // On a real display the window is shown some time after show(): until then nothing paints.
    QElapsedTimer shown;
    shown.start();
    QWidget *top = form->window();
    // The native window handle may not exist at first, hence the null check. After five seconds
    // the wait ends even if the window was never exposed.
    while (!(top->windowHandle() && top->windowHandle()->isExposed()) && shown.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    QApplication::processEvents();
}

TShownForm::~TShownForm()
{
    if (main_)
        delete main_;  // the area, its child window and the form
    else
        delete form_;
}
