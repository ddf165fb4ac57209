#include "views/Pairs.h"

#include "controls/Progress.h"
#include "controls/Scatter.h"
#include "data/results_file.h"
#include "platform/Application.h"
#include "platform/Buttons.h"
#include "shell/ShellFixture.h"
#include "support/Ink.h"
#include "support/WindowTest.h"

#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <vector>

namespace {

// The centre of chart cell (row, column), by the chart's own geometry.
QPoint CellCentre(TScatterChart *chart, int row, int column)
{
    const int64_t cw = chart->CellWidth();
    const int64_t ch = chart->CellHeight();
    const int x = chart->LeftMargin() + 1 + static_cast<int>(((column - 1) * cw + cw / 2) >> 15);
    const int y = chart->Height() - 1 - chart->BottomMargin() - static_cast<int>(((row - 1) * ch + ch / 2) >> 15);
    return QPoint(x, y);
}

class PairsWindow : public WindowTest {
protected:
    void Open(const DrawRows &draws)
    {
        LoadFile(FileOf(draws));
        w = OpenForm<Tfrm_pairs>(573, 430);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    void TearDown() override
    {
        delete w;
        w = nullptr;
    }
    void Calculate() { Click(w->btn_calculate); }
    // Runs action once the calculation has started, from inside its event processing.
    void During(std::function<void()> action)
    {
        QTimer::singleShot(0, w, [this, action] {
            ASSERT_TRUE(w->Calculating());
            action();
        });
    }
    QRgb Shown(QPoint p) { return w->ScatterChart1->Picture().pixel(p) | 0xFF000000u; }

    Tfrm_pairs *w = nullptr;
};

TEST_F(PairsWindow, LayoutCaptionsAndAnEmptyChartBeforeTheFirstCalculation)
{
    Open(SpreadDraws(3));
    EXPECT_EQ(w->Caption(), "Frequency of Pairs");
    EXPECT_EQ(w->HelpContext(), 106);
    EXPECT_EQ(w->Panel1->width(), 93);
    EXPECT_EQ(w->Panel1->x() + 93, w->width());
    EXPECT_EQ(w->btn_calculate->Caption(), "Calculate");
    EXPECT_EQ(w->btn_calculate->geometry(), QRect(6, 8, 81, 25));
    TProgressBar *bar = w->progress_pair;
    EXPECT_EQ(bar->MinValue(), 1);
    EXPECT_EQ(bar->MaxValue(), 100);
    EXPECT_EQ(bar->Value(), 1);
    EXPECT_EQ(bar->Percent(), 0);
    EXPECT_EQ(bar->y(), w->Panel3->y() + 40);
    EXPECT_EQ(w->Label3->text(), "Shows how many times a pair combination has been drawn.");
    EXPECT_EQ(w->Label7->text(), "Colour indicates frequency");
    TScatterChart *chart = w->ScatterChart1;
    EXPECT_EQ(chart->Style(), ctGrid);
    EXPECT_TRUE(chart->DrawAxes());
    EXPECT_TRUE(chart->DrawEnabled());
    EXPECT_EQ(chart->Hint(), "Press \"Calculate\" to load data");
    EXPECT_TRUE(chart->ShowHint());
    EXPECT_EQ(chart->toolTip(), chart->Hint());
    EXPECT_EQ(chart->Rows(), 0);
    EXPECT_GT(chart->Width(), 300);
    EXPECT_GT(chart->Height(), 250);
    EXPECT_EQ(chart->y(), w->Label3->y() + 24);
}

TEST_F(PairsWindow, OneDrawGivesItsTwentyOnePairsAndAShadedChart)
{
    Open({{7, 1, 6, 2, 5, 3, 4}});  // descending and mixed orders count alike
    Calculate();
    TScatterChart *chart = w->ScatterChart1;
    EXPECT_EQ(chart->Rows(), 6);
    EXPECT_EQ(chart->Columns(), 7);
    int total = 0;
    for (int16_t r = 1; r <= 7; ++r)
        for (int16_t c = 1; c <= 7; ++c) {
            EXPECT_EQ(chart->GetCount(r, c), r < c ? 1 : 0) << r << "," << c;
            total += chart->GetCount(r, c);
        }
    EXPECT_EQ(total, 21);
    EXPECT_EQ(Shown(CellCentre(chart, 1, 2)), qRgb(255, 0, 0));
    EXPECT_EQ(Shown(CellCentre(chart, 6, 7)), qRgb(255, 0, 0));
    EXPECT_EQ(Shown(CellCentre(chart, 2, 1)), Rgb(chart->Color()));
    EXPECT_EQ(chart->Hint(), "click to get more details");
    EXPECT_TRUE(w->btn_calculate->isEnabled());
    EXPECT_FALSE(w->Calculating());
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(PairsWindow, PressedCellTellsItsCountAboveTheDiagonalOnly)
{
    DrawRows draws = SpreadDraws(40);
    for (int d = 0; d < 12; ++d)
        draws.push_back({18, 3, 20 + d, 34, 41, 45, 49});
    Open(draws);
    Calculate();
    ASSERT_EQ(w->ScatterChart1->GetCount(3, 18), 12);
    TScatterChart *chart = w->ScatterChart1;

    struct Case {
        int row, column;
        const char *message;  // nullptr: no box
    };
    const Case cases[] = {
        {3, 18, "The pair (3,18) has occured 12 times"},
        {1, 2, "The pair (1,2) has occured 0 times"},
        {18, 3, nullptr},
        {20, 20, nullptr},
    };
    for (const Case &c : cases) {
        boxes.Clear();
        QTest::mouseClick(chart, Qt::LeftButton, {}, CellCentre(chart, c.row, c.column));
        EXPECT_EQ(chart->SelectedRow(), c.row);
        EXPECT_EQ(chart->SelectedColumn(), c.column);
        if (!c.message) {
            EXPECT_EQ(boxes.Count(), 0) << c.row << "," << c.column;
            continue;
        }
        ASSERT_EQ(boxes.Count(), 1) << c.row << "," << c.column;
        const RecordedBox &box = boxes.Boxes()[0];
        EXPECT_EQ(box.text, c.message);
        EXPECT_FALSE(box.plain);
        EXPECT_EQ(box.type, mtInformation);
        EXPECT_EQ(box.buttons, TMsgDlgButtons(mbOK));
    }
    boxes.Clear();
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(2, 50));  // the row numbers' margin
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(PairsWindow, NoDrawsLeaveTheChartEmptyAndPressesSilent)
{
    Open({});
    Calculate();
    EXPECT_EQ(w->progress_pair->MaxValue(), 0);
    EXPECT_EQ(w->ScatterChart1->Rows(), 0);
    QTest::mouseClick(w->ScatterChart1, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_TRUE(w->btn_calculate->isEnabled());
}

TEST_F(PairsWindow, EventsRunDuringTheCountWhileTheButtonStaysDisabled)
{
    Open(SpreadDraws(300));
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (!w->Calculating())
            return;
        ++ticks;
        EXPECT_FALSE(w->btn_calculate->isEnabled());
        EXPECT_FALSE(w->ScatterChart1->DrawEnabled());
        if (ticks == 1) {
            QTest::mouseClick(w->btn_calculate, Qt::LeftButton);  // disabled: nothing
            w->btn_calculateClick();                              // and no second run from code
        }
    });
    ticker.start();
    Calculate();
    ticker.stop();
    EXPECT_GE(ticks, 1) << "the event loop ran during the count";
    EXPECT_EQ(w->progress_pair->MaxValue(), 300);
    EXPECT_EQ(w->progress_pair->Value(), 300);
    EXPECT_EQ(w->progress_pair->Percent(), 100);
    int total = 0;
    for (int16_t r = 1; r <= 49; ++r)
        for (int16_t c = 1; c <= 49; ++c)
            total += w->ScatterChart1->GetCount(r, c);
    EXPECT_EQ(total, 21 * 300) << "counted once";
    EXPECT_TRUE(w->btn_calculate->isEnabled());
}

// Messages that come in the middle of the count (after its first pass, so they wait in the
// queue) are handled before it ends, however the passes are paced, and the count is whole.
TEST_F(PairsWindow, MessagesThatComeDuringTheCountAreHandledBeforeItEnds)
{
    Open(SpreadDraws(300));
    struct OtherWindow : QWidget {
        std::function<void()> painted;
        void paintEvent(QPaintEvent *) override
        {
            if (painted)
                painted();
        }
    } other;
    other.setGeometry(700, 100, 200, 80);
    auto *button = new QPushButton(QStringLiteral("Other"), &other);
    button->setGeometry(10, 10, 80, 25);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    QApplication::processEvents();

    int handled = 0;
    int handledWhileCounting = 0;
    const auto seen = [&] {
        ++handled;
        if (w->Calculating())
            ++handledWhileCounting;
    };
    QObject::connect(button, &QPushButton::clicked, seen);
    const auto postClick = [&](QEvent::Type type) {
        const QPointF at(20, 12);
        QCoreApplication::postEvent(button, new QMouseEvent(type, at, button->mapToGlobal(at), Qt::LeftButton,
                                                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                            Qt::NoModifier));
    };
    struct Case {
        const char *what;
        std::function<void()> post;
    };
    const Case cases[] = {
        {"a queued call", [&] { QMetaObject::invokeMethod(qApp, seen, Qt::QueuedConnection); }},
        {"a click on another window",
         [&] {
             postClick(QEvent::MouseButtonPress);
             postClick(QEvent::MouseButtonRelease);
         }},
        {"a repaint of another window",
         [&] {
             other.painted = [&] {
                 other.painted = nullptr;
                 seen();
             };
             other.update();
         }},
    };
    for (const Case &c : cases) {
        handled = handledWhileCounting = 0;
        bool posted = false;
        QTimer ticker;
        ticker.setInterval(0);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            if (posted || !w->Calculating() || w->progress_pair->Value() >= w->progress_pair->MaxValue())
                return;
            posted = true;
            c.post();
        });
        ticker.start();
        Calculate();
        ticker.stop();
        ASSERT_TRUE(posted) << c.what;
        EXPECT_EQ(handled, 1) << c.what;
        EXPECT_EQ(handledWhileCounting, 1) << c.what << ": handled before the count ended";
        int total = 0;
        for (int16_t r = 1; r <= 49; ++r)
            for (int16_t col = 1; col <= 49; ++col)
                total += w->ScatterChart1->GetCount(r, col);
        EXPECT_EQ(total, 21 * 300) << c.what;
        EXPECT_EQ(w->progress_pair->Value(), 300) << c.what;
        EXPECT_TRUE(w->btn_calculate->isEnabled()) << c.what;
    }
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(PairsWindow, ResultsReloadedOrFreedDuringTheCountDoNotDisturbIt)
{
    struct Case {
        const char *what;
        std::function<void(TempExeDir &)> meanwhile;
    };
    const Case cases[] = {
        {"saved and reloaded with other draws",
         [](TempExeDir &d) {
             d.Write(ResultsFileName, FileOf(SpreadDraws(5, 11)));
             LoadResults();
         }},
        {"freed", [](TempExeDir &) { FreeResults(); }},
    };
    for (const Case &c : cases) {
        delete w;
        w = nullptr;
        Open(SpreadDraws(200));
        During([&] { c.meanwhile(dir); });
        Calculate();
        int total = 0;
        for (int16_t r = 1; r <= 49; ++r)
            for (int16_t col = 1; col <= 49; ++col)
                total += w->ScatterChart1->GetCount(r, col);
        EXPECT_EQ(total, 21 * 200) << c.what << ": the draws as they were when Calculate was pressed";
        EXPECT_TRUE(w->btn_calculate->isEnabled()) << c.what;
        EXPECT_EQ(boxes.Count(), 0) << c.what;
    }
    // The next press counts the results as they are now.
    Calculate();
    EXPECT_EQ(w->ScatterChart1->Rows(), 0);
}

TEST_F(PairsWindow, PressesDuringTheCountTellNothing)
{
    Open(SpreadDraws(100));
    Calculate();
    const QPoint cell = CellCentre(w->ScatterChart1, 1, 40);
    During([&] { QTest::mouseClick(w->ScatterChart1, Qt::LeftButton, {}, cell); });
    Calculate();
    EXPECT_EQ(boxes.Count(), 0) << "a count of 0 while counting would be wrong";
}

class PairsInMainWindow : public ShellTest {};

TEST_F(PairsInMainWindow, ToolsOpensItAndClosingItWhileCountingOnlyMinimisesIt)
{
    dir.Write(ResultsFileName, FileOf(SpreadDraws(200)));
    ShowMain();
    ASSERT_TRUE(frm_mdi->mnu_pair->isEnabled());
    frm_mdi->mnu_pair->trigger();
    ASSERT_NE(frm_pairs, nullptr);
    Tfrm_pairs *w = frm_pairs;
    QApplication::processEvents();

    QTimer::singleShot(0, w, [w] {
        ASSERT_TRUE(w->Calculating());
        w->SubWindow()->close();
    });
    QTest::mouseClick(w->btn_calculate, Qt::LeftButton);
    EXPECT_EQ(frm_pairs, w);
    EXPECT_EQ(w->WindowState(), wsMinimized);
    EXPECT_EQ(w->progress_pair->Value(), 200);
    EXPECT_EQ(w->ScatterChart1->Rows(), 42);  // 42 and 49 are the last pair the samples hold
    frm_mdi->mnu_pair->trigger();  // brought back, not made anew
    EXPECT_EQ(frm_pairs, w);
    EXPECT_EQ(w->WindowState(), wsNormal);
}

}  // namespace

// The keyboard presses a cell as the mouse does: the same box for the same cell, none on or
// below the diagonal. A Calculate from the keyboard keeps the focus on the button and leaves
// the chart shown without the mark.
TEST_F(PairsWindow, TheKeyboardPressesACellAsAClickDoes)
{
    DrawRows draws = SpreadDraws(40);
    for (int d = 0; d < 12; ++d)
        draws.push_back({18, 3, 20 + d, 34, 41, 45, 49});
    Open(draws);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->btn_calculate->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w->btn_calculate, Qt::Key_Space);
    ASSERT_EQ(w->ScatterChart1->GetCount(3, 18), 12);
    QApplication::processEvents();
    EXPECT_TRUE(w->btn_calculate->hasFocus());
    TScatterChart *chart = w->ScatterChart1;
    const QImage shown = chart->Picture();
    const QImage kept = chart->Bitmap();
    const qreal ratio = shown.devicePixelRatio();
    int differing = 0;
    for (int y = 0; y < chart->Height(); ++y)
        for (int x = 0; x < chart->Width(); ++x)
            differing += (shown.pixel(int(x * ratio), int(y * ratio)) | 0xFF000000u) != (kept.pixel(int(x * ratio), int(y * ratio)) | 0xFF000000u);
    EXPECT_EQ(differing, 0) << "no mark left on the chart";

    QTest::keyClick(w->btn_calculate, Qt::Key_Tab);
    ASSERT_TRUE(chart->hasFocus());
    QApplication::processEvents();
    struct Case {
        int row, column;
        const char *message;  // nullptr: no box
    };
    const Case cases[] = {{3, 18, "The pair (3,18) has occured 12 times"}, {18, 3, nullptr}, {1, 2, "The pair (1,2) has occured 0 times"}};
    for (const Case &c : cases) {
        boxes.Clear();
        QTest::keyClick(chart, Qt::Key_Home, Qt::ControlModifier);
        for (int r = 1; r < c.row; ++r)
            QTest::keyClick(chart, Qt::Key_Up);
        for (int col = 1; col < c.column; ++col)
            QTest::keyClick(chart, Qt::Key_Right);
        EXPECT_EQ(boxes.Count(), 0);
        QTest::keyClick(chart, Qt::Key_Enter);
        EXPECT_EQ(chart->SelectedRow(), c.row);
        EXPECT_EQ(chart->SelectedColumn(), c.column);
        if (!c.message) {
            EXPECT_EQ(boxes.Count(), 0);
            continue;
        }
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Boxes()[0].text, c.message);
        EXPECT_EQ(boxes.Boxes()[0].type, mtInformation);
    }
    EXPECT_EQ(chart->accessibleName(), "Pair chart");
    EXPECT_EQ(chart->accessibleDescription(), "How often each pair of numbers, 1 to 49, was drawn together");
}
