#pragma once

#include "data/draw_calendar.h"
#include "support/Draws.h"
#include "support/PaintCount.h"

#include <QByteArray>
#include <QMainWindow>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>

class QWidget;

// Median wall time of a few runs of fn, in microseconds.
double MedianMicros(const std::function<void()> &fn, int runs = 15);

// Times op and the baseline alternately, once each per iteration, and reports the medians:
// counters op_us, baseline_us and ratio (op / baseline). A setup runs before each op, untimed.
void RunAgainstBaseline(benchmark::State &state, const std::function<void()> &op, const std::function<void()> &baseline,
                        const std::function<void()> &setup = {});

// Draws of six main numbers in ascending order and a bonus, all different, shuffled from a
// fixed seed: the same on every run.
DrawRows GeneratedDraws(int draws);

// A temporary directory taken as the executable's, with a generated LOTNUM.INI of the
// given number of draws loaded into DrawResults; both undone at the end.
class TLoadedResults {
public:
    explicit TLoadedResults(int draws = HighestCalendarDraw);
    ~TLoadedResults();
    TLoadedResults(const TLoadedResults &) = delete;
    TLoadedResults &operator=(const TLoadedResults &) = delete;
    QString FilePath(const QString &name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// Reads every ball of DrawResults once and nothing else: the bare loop the calculations
// are measured against.
void BareLoopOverResults();

// The whole window painted once, as it stands: every widget of it marked for painting, then
// one synchronous paint pass. The window's own repaint() alone leaves the scroll areas'
// viewports (a table's cells, a memo's text) as they were.
void RepaintWholeWindow(QWidget *window);

// Every pending event handled, the update requests among them painted.
void ProcessAllEvents();

// A window shown at a size on its own, or (inArea) as a child of a multiple-document area, as
// the program shows it (its frame masks its corners). Whole() is what a repaint of the whole
// window covers: the form, or its child window with the frame. Deletes the form.
class TShownForm {
public:
    TShownForm(QWidget *form, QSize size, bool inArea);
    ~TShownForm();
    TShownForm(const TShownForm &) = delete;
    TShownForm &operator=(const TShownForm &) = delete;
    QWidget *Whole() const { return whole_; }

private:
    QMainWindow *main_ = nullptr;
    QWidget *form_;
    QWidget *whole_;
};

