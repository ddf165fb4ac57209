#include "views/Freq.h"

#include "controls/Freqency.h"
#include "controls/Progress.h"
#include "data/results_file.h"
#include "platform/Application.h"
#include "platform/Buttons.h"
#include "platform/Screen.h"
#include "platform/StringGrid.h"
#include "support/Games.h"
#include "support/PaintCount.h"
#include "support/WindowTest.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

const DrawRows TwoDraws = {{1, 2, 3, 4, 5, 6, 7}, {1, 8, 9, 10, 11, 12, 13}};

class FrequencyWindow : public WindowTest {
protected:
    void Open(const QByteArray &file)
    {
        LoadFile(file);
        delete w;
        w = OpenForm<Tfrm_frequency>(580, 367);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    ~FrequencyWindow() override { delete w; }
    void Calculate() { Click(w->btn_calculate); }
    QStringList Row(int row) const
    {
        QStringList out;
        for (int c = 0; c < w->grid_frequencies->ColCount(); ++c)
            out << w->grid_frequencies->Cells(c, row);
        return out;
    }
    std::vector<int> ChartValues() const
    {
        std::vector<int> out;
        for (int i = 0; i < w->FrequencyChart1->DataCount(); ++i) {
            EXPECT_EQ(w->FrequencyChart1->Data(i).Column, i + 1);
            out.push_back(w->FrequencyChart1->Data(i).Value);
        }
        return out;
    }
    void PressBar(int number)
    {
        TFrequencyChart *chart = w->FrequencyChart1;
        const double bar = (chart->Width() - 2) / static_cast<double>(chart->DataCount());
        QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(static_cast<int>((number - 0.5) * bar), chart->Height() / 2));
    }

    Tfrm_frequency *w = nullptr;
};

TEST_F(FrequencyWindow, LayoutCaptionsAndAnEmptyChartBeforeTheFirstCalculation)
{
    Open(FileOf(TwoDraws));
    EXPECT_EQ(w->Caption(), "Frequency of Numbers");
    EXPECT_EQ(w->HelpContext(), 102);
    EXPECT_EQ(w->Panel1->Width(), 97);
    EXPECT_EQ(w->btn_calculate->geometry(), QRect(8, 8, 81, 25));
    EXPECT_EQ(w->btn_calculate->text(), "Calculate");
    EXPECT_EQ(w->btn_calculate->Hint(), "Press \"Calculate\" to load data");
    EXPECT_EQ(w->Label4->text(), "Shows how many times a number has been drawn");

    TProgressBar *bar = w->progress_frequency;
    EXPECT_EQ(bar->Orientation(), poVertical);
    EXPECT_EQ(bar->Style(), pbBars);
    EXPECT_EQ(bar->BarSize(), 10);
    EXPECT_EQ(bar->MaxValue(), 100);
    EXPECT_EQ(bar->Value(), 0);
    EXPECT_EQ(bar->geometry().top(), w->Panel3->geometry().bottom() + 1);  // below the button's panel

    TFrequencyChart *chart = w->FrequencyChart1;
    EXPECT_EQ(chart->Style(), ctBar);
    EXPECT_TRUE(chart->Filled());
    EXPECT_EQ(chart->FontHeight(), 7);
    EXPECT_EQ(chart->DataCount(), 0);
    EXPECT_TRUE(chart->Hint().isEmpty());
    EXPECT_GT(chart->Width(), 400);
    EXPECT_EQ(chart->geometry().bottom() + 1, w->grid_frequencies->geometry().top());

    TStringGrid *grid = w->grid_frequencies;
    EXPECT_EQ(grid->height(), 65);
    EXPECT_EQ(grid->ColCount(), 49);
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->FixedCols(), 0);
    EXPECT_EQ(grid->ColWidths(48), 40);
    EXPECT_EQ(grid->ScrollBars(), ssHorizontal);
    EXPECT_EQ(grid->Cells(0, 0), "1");
    EXPECT_EQ(grid->Cells(48, 0), "49");
    EXPECT_EQ(grid->Cells(0, 1), "");
}

TEST_F(FrequencyWindow, HeaderRowFollowsTheHighestNumber)
{
    Open(FileOf(TwoDraws, 54));
    EXPECT_EQ(w->grid_frequencies->ColCount(), 54);
    EXPECT_EQ(w->grid_frequencies->Cells(53, 0), "54");
}

// Numbers 7 and 13 are drawn only as bonus balls.
TEST_F(FrequencyWindow, CalculateCountsEveryBallIntoChartAndGrid)
{
    Open(FileOf(TwoDraws));
    Calculate();
    QStringList expected;
    for (int n = 1; n <= 49; ++n)
        expected << (n == 1 ? "2" : n <= 13 ? "1" : "0");
    EXPECT_EQ(Row(1), expected);
    std::vector<int> values(49, 0);
    values[0] = 2;
    std::fill(values.begin() + 1, values.begin() + 13, 1);
    EXPECT_EQ(ChartValues(), values);
    EXPECT_TRUE(w->FrequencyChart1->Filled());
    EXPECT_EQ(w->FrequencyChart1->Hint(), "Click to see number in grid below");
    EXPECT_TRUE(w->btn_calculate->isEnabled());
    EXPECT_EQ(Screen.Cursor(), crDefault);
    EXPECT_EQ(w->progress_frequency->MaxValue(), 49);
    EXPECT_EQ(w->progress_frequency->Value(), 49);

    // Again: the same counts, nothing added to the first result.
    Calculate();
    EXPECT_EQ(Row(1), expected);
    EXPECT_EQ(ChartValues(), values);
    EXPECT_EQ(boxes.Count(), 0);
}

// What the user sees while it runs: the progress over the balls counted, then over the
// numbers shown; each bar appearing outlined, then all filled; the button off meanwhile.
TEST_F(FrequencyWindow, ProgressAndBarsShowAsTheCalculationRuns)
{
    Open(FileOf(TwoDraws));
    struct Seen {
        int max, value;
    };
    std::vector<Seen> progress;
    std::vector<std::pair<int, bool>> bars;
    bool buttonOn = false, arrow = false;
    TPaintCount progressSpy(w->progress_frequency, [&] {
        progress.push_back({w->progress_frequency->MaxValue(), w->progress_frequency->Value()});
        buttonOn |= w->btn_calculate->isEnabled();
        arrow |= Screen.Cursor() != crHourGlass;
    });
    TPaintCount chartSpy(w->FrequencyChart1, [&] {
        bars.emplace_back(w->FrequencyChart1->DataCount(), w->FrequencyChart1->Filled());
        buttonOn |= w->btn_calculate->isEnabled();
    });
    Calculate();
    ASSERT_GE(progress.size(), 4u);
    EXPECT_EQ(progress[0].max, 14);
    EXPECT_EQ(progress[1].max, 14);
    EXPECT_EQ(progress[1].value, 7);
    EXPECT_EQ(progress[2].max, 14);
    EXPECT_EQ(progress[2].value, 14);
    EXPECT_EQ(progress.back().max, 49);
    EXPECT_EQ(progress.back().value, 49);
    EXPECT_FALSE(buttonOn);
    EXPECT_FALSE(arrow);

    // The old bars are cleared first; the filled chart comes once all 49 are there.
    std::vector<std::pair<int, bool>> expected;
    expected.emplace_back(0, false);
    for (int n = 1; n <= 49; ++n)
        expected.emplace_back(n, false);
    expected.emplace_back(49, true);
    ASSERT_GE(bars.size(), expected.size());
    bars.resize(expected.size());
    EXPECT_EQ(bars, expected);
}

// The chart draws each column's strip alone as it comes; what the window shows at every
// step and at the end must be what a full rebuild of the same columns shows.
TEST_F(FrequencyWindow, EveryStepOfTheChartIsTheWholeRebuiltPicture)
{
    for (const int highest : {49, 90}) {
        SCOPED_TRACE(highest);
        DrawRows draws;
        for (int d = 0; d < 300; ++d) {
            std::vector<int> balls;
            for (int j = 0; j < 7; ++j)
                balls.push_back((d * (d % 5 + 1) + j * 13) % highest + 1);
            draws.push_back(balls);
        }
        std::unique_ptr<UsingGame> game;
        if (highest == 90)
            game = std::make_unique<UsingGame>(SixNinety(), QStringLiteral("Test-Game"));
        Open(FileOf(draws, highest));
        if (highest == 90)
            UseDraws(draws);
        TFrequencyChart *chart = w->FrequencyChart1;
        std::vector<QImage> shown;
        std::vector<std::vector<TChartColumn>> columns;
        std::vector<bool> filled;
        TPaintCount spy(chart, [&] {
            shown.push_back(chart->Picture().copy());
            columns.emplace_back();
            for (int i = 0; i < chart->DataCount(); ++i)
                columns.back().push_back(chart->Data(i));
            filled.push_back(chart->Filled());
        });
        Calculate();
        ASSERT_GE(shown.size(), static_cast<size_t>(highest + 2));
        const QImage last = chart->Picture().copy();

        // The same states rebuilt whole on a chart of the window's size and settings.
        QWidget parent;
        TFrequencyChart rebuilt(&parent);
        rebuilt.SetFont(chart->Font());
        rebuilt.SetColor(chart->Color());
        rebuilt.SetFontHeight(chart->FontHeight());
        rebuilt.SetBounds(0, 0, chart->Width(), chart->Height());
        int scale = 1;
        for (const TChartColumn &c : columns.back())
            scale = std::max<int>(scale, c.Value);
        for (size_t step = 0; step < shown.size(); ++step) {
            rebuilt.SetDrawEnabled(false);
            rebuilt.ClearColumns();
            rebuilt.SetLayout(static_cast<int16_t>(highest), scale);
            rebuilt.SetFilled(filled[step]);
            for (const TChartColumn &c : columns[step])
                rebuilt.SetColumnValue(c.Column, c.Value);
            rebuilt.SetDrawEnabled(true);
            ASSERT_TRUE(shown[step] == rebuilt.Picture()) << "paint " << step << ", " << columns[step].size() << " columns";
        }
        // And the finished chart is the one its own rebuild gives.
        chart->Redraw();
        EXPECT_TRUE(chart->Picture() == last);
        delete w;
        w = nullptr;
    }
}

TEST_F(FrequencyWindow, NoDrawsGiveFortyNineBarsOfZero)
{
    Open(FileOf({}));
    Calculate();
    EXPECT_EQ(Row(1), QStringList(49, "0"));
    EXPECT_EQ(ChartValues(), std::vector<int>(49, 0));
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(FrequencyWindow, PressingABarMakesItsNumbersColumnCurrentAndVisible)
{
    Open(FileOf(TwoDraws));
    Calculate();
    PressBar(37);
    EXPECT_EQ(w->FrequencyChart1->Selected(), 36);
    TStringGrid *grid = w->grid_frequencies;
    EXPECT_EQ(grid->Col(), 36);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_LE(grid->LeftCol(), 36);
    EXPECT_LT(36, grid->LeftCol() + grid->VisibleColCount());
    PressBar(2);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_LE(grid->LeftCol(), 1);
}

// Seven balls of 9,248 draws are more than the progress bar's 16 bits hold: it counts in
// steps of two balls and still ends full.
TEST_F(FrequencyWindow, ProgressOfTheLargestTableStillRunsToTheEnd)
{
    Open(FileOf({}));
    for (uint16_t d = 1; d <= 9248; ++d) {
        const int16_t balls[7] = {1, 2, 3, 4, 5, 6, static_cast<int16_t>(d % 49 + 1)};
        DrawResults->SetValues(d, balls, 7);
    }
    std::vector<int> maxima, percents;
    TPaintCount spy(w->progress_frequency, [&] {
        maxima.push_back(w->progress_frequency->MaxValue());
        percents.push_back(w->progress_frequency->Percent());
    });
    Calculate();
    ASSERT_GE(maxima.size(), 3u);
    EXPECT_EQ(maxima[1], 9248 * 7 / 2);
    const auto full = std::find(percents.begin(), percents.end(), 100);
    ASSERT_NE(full, percents.end());
    EXPECT_EQ(maxima[static_cast<size_t>(full - percents.begin())], 9248 * 7 / 2);
    EXPECT_EQ(w->grid_frequencies->Cells(0, 1), "9436");  // 9,248 and 188 bonus balls
}

// The bar counts single balls up to the 32,767 its range holds, and steps of two from one more.
TEST_F(FrequencyWindow, ProgressStepsOfBallsBeginAboveTheRangesLimit)
{
    struct Case {
        int draws, balls, range;
    };
    for (const Case c : {Case{1, 7, 7}, Case{4681, 32767, 32767}, Case{4682, 32774, 16387}}) {
        SCOPED_TRACE(c.draws);
        Open(FileOf({}));
        for (int d = 1; d <= c.draws; ++d) {
            const int16_t balls[7] = {1, 2, 3, 4, 5, 6, 7};
            DrawResults->SetValues(static_cast<uint16_t>(d), balls, 7);
        }
        ASSERT_EQ(c.draws * 7, c.balls);
        std::vector<int> maxima;
        TPaintCount spy(w->progress_frequency, [&] { maxima.push_back(w->progress_frequency->MaxValue()); });
        Calculate();
        ASSERT_GE(maxima.size(), 2u);
        EXPECT_EQ(maxima[1], c.range);
    }
}

}  // namespace

// Calculate turns the button off while it runs; a keyboard user's focus must come back
// to it, so that Space calculates again.
TEST_F(FrequencyWindow, CalculateFromTheKeyboardKeepsTheFocusOnTheButton)
{
    Open(FileOf(TwoDraws));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->btn_calculate->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(w->btn_calculate->hasFocus());
    QTest::keyClick(w->btn_calculate, Qt::Key_Space);
    EXPECT_EQ(Row(1)[0], "2");
    EXPECT_TRUE(w->btn_calculate->hasFocus()) << "focus on " << qPrintable(QApplication::focusWidget()->objectName());
    w->grid_frequencies->SetCell(0, 1, "");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(Row(1)[0], "2");
}

// Tab from the button reaches the chart, then the grid; Enter on a bar does what a click does.
TEST_F(FrequencyWindow, TheKeyboardPressesABarAsAClickDoes)
{
    Open(FileOf(TwoDraws));
    Calculate();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->btn_calculate->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w->btn_calculate, Qt::Key_Tab);
    TFrequencyChart *chart = w->FrequencyChart1;
    ASSERT_TRUE(chart->hasFocus());
    for (int i = 0; i < 36; ++i)
        QTest::keyClick(chart, Qt::Key_Right);
    QTest::keyClick(chart, Qt::Key_Space);
    EXPECT_EQ(chart->Selected(), 36);
    EXPECT_EQ(w->grid_frequencies->Col(), 36);
    QTest::keyClick(chart, Qt::Key_Home);
    QTest::keyClick(chart, Qt::Key_Return);
    EXPECT_EQ(w->grid_frequencies->Col(), 0);
    QTest::keyClick(chart, Qt::Key_Tab);
    EXPECT_TRUE(w->grid_frequencies->hasFocus());
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(chart->accessibleName(), "Frequency chart");
    EXPECT_EQ(chart->accessibleDescription(), "Frequency of each number, 1 to 49");
}
