// The First Appearance and Last Drawn windows are twins: every test runs on both.
#include "views/First.h"
#include "views/Last.h"

#include "controls/Progress.h"
#include "controls/Rptgrid.h"
#include "data/ball_history.h"
#include "data/draw_calendar.h"
#include "data/results_file.h"
#include "platform/Application.h"
#include "platform/Buttons.h"
#include "base/Convert.h"
#include "base/Handler.h"
#include "platform/Panel.h"
#include "support/PaintCount.h"
#include "support/WindowTest.h"
#include "views/HistoryGrid.h"
#include "views/Numbers.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

// Eleven draws of distinct numbers, except that 5 stands in draw 3 (position 2), draw 10
// (position 4) and draw 11 (position 1), and draw 2 holds 40 as main ball and bonus.
DrawRows FiveInThreeTenEleven()
{
    // Row d - 1 holds draw d and element p - 1 holds position p, so draws[9][3] is the fourth ball
    // of draw 10.
    DrawRows draws;
    for (int d = 1; d <= 11; ++d) {
        std::vector<int> row;
        // The 77 values run on from draw to draw and wrap after 44, so seven in a row are always
        // distinct. Draw 1 gets 7 to 13, since 5 + 1 % 44 + 1 is 7.
        for (int p = 1; p <= 7; ++p)
            row.push_back(5 + ((d - 1) * 7 + p) % 44 + 1);  // 6 to 49, never 5
        draws.push_back(row);
    }
    // Draw 1 holds 7 to 13, so this is the first time 40 appears. It stands here twice, to show
    // how a calculation treats the bonus against a main ball of the same draw.
    draws[1] = {40, 41, 42, 43, 44, 45, 40};
    draws[2][1] = 5;
    draws[9][3] = 5;
    draws[10][0] = 5;
    return draws;
}

// What the twins' layouts differ in.
struct HistoryLayout {
    const char *caption;
    int helpContext;
    int sidePanelWidth;  // Panel1, which holds Calculate and the bar
    QRect calculate;
    TProgressBarOrientation barOrientation;
    const char *heading;  // the label above the list
    int headingHeight;    // 0: it wraps to fit its text (ItsLongCaptionWrapsRatherThanBeingCut)
    const char *legend;   // the label below the list, if there is one
};

// Compile-time description of one twin. HistoryWindow reaches the controls only through these
// functions, because the two forms name their members differently. A new twin needs the same set
// of members to run the typed tests.
struct FirstWindow {
    using Window = Tfrm_first;
    static QPointer<Window> &Reference() { return frm_first; }
    static TRepeatGrid *Grid(Window *w) { return w->grid_first; }
    static TBitBtn *Calculate(Window *w) { return w->btn_first_calculate; }
    static TProgressBar *Bar(Window *w) { return w->progress_first; }
    static QLabel *Heading(Window *w) { return w->Label2; }
    // Null tells the layout test that this window has no legend; it has to agree with the null
    // legend in Layout below.
    static QLabel *Legend(Window *) { return nullptr; }
    static constexpr auto Calculation = &FirstAppearances;
    static inline const HistoryLayout Layout{
        "First Drawn", 101, 105, QRect(8, 8, 87, 25), poHorizontal,
        "Shows draw in which number was first drawn. Colour indicates repetition", 0, nullptr};
};

// Must offer the same members as FirstWindow, since the typed tests are compiled against both.
struct LastWindow {
    using Window = Tfrm_last;
    static QPointer<Window> &Reference() { return frm_last; }
    static TRepeatGrid *Grid(Window *w) { return w->grid_previous; }
    static TBitBtn *Calculate(Window *w) { return w->btn_calc_previous; }
    static TProgressBar *Bar(Window *w) { return w->Progress_last; }
    static QLabel *Heading(Window *w) { return w->Label1; }
    static QLabel *Legend(Window *w) { return w->Label6; }
    static constexpr auto Calculation = &LastDrawnDistances;
    static inline const HistoryLayout Layout{
        "Last Drawn", 104, 97, QRect(6, 8, 81, 25), poVertical,
        "Shows how many draws ago numbers were last drawn", 28, "Colour indicates repeating draw numbers"};
};

// Fixture for the tests that run on either twin. T supplies the controls, the calculation and the
// expected layout; the fixture adds opening, clicking and comparing. A test opens the window
// first, because the other helpers work through w or the grid in it.
template <class T>
class HistoryWindow : public WindowTest {
protected:
    using Window = typename T::Window;

    // Runs after tests that opened only one of the windows too, as deleting a null pointer does
    // nothing. frm_numbers is a global, so it has to be cleared here: the next test may rely on
    // the Drawn Numbers window being absent.
    void TearDown() override
    {
        delete w;
        w = nullptr;
        delete frm_numbers;
        frm_numbers = nullptr;
    }

    // Loads the results before the window is created, so the form comes up with them already in
    // place.
    void Open(const QByteArray &file)
    {
        LoadFile(file);
        w = OpenForm<Window>(560, 430);
    }
    // Stores the form in the global pointer itself, which is also what TearDown deletes.
    void OpenNumbers() { frm_numbers = OpenForm<Tfrm_numbers>(614, 459); }
    void Calculate() { Click(T::Calculate(w)); }
    TRepeatGrid *Grid() { return T::Grid(w); }
    TProgressBar *Bar() { return T::Bar(w); }
    // Reads the nine columns as shown: draw number, date, then seven balls. Rows count from 0, so
    // row r shows draw r + 1.
    QStringList Row(int r)
    {
        QStringList out;
        for (int c = 0; c < 9; ++c)
            out << Grid()->Cells(c, r);
        return out;
    }
    // What the grid must show for the current results: the calculation, formatted.
    std::vector<QStringList> Expected()
    {
        std::vector<QStringList> rows;
        // Runs the same calculation as the window, so a comparison with this proves what the grid
        // displays, not the arithmetic. The tests with FiveInThreeTenEleven check the arithmetic
        // against values worked out by hand.
        const auto cells = T::Calculation(*DrawResults, EffectiveNumbersPerDraw(), TDrawProgress());
        for (size_t i = 0; i < cells.size(); ++i) {
            const int d = static_cast<int>(i) + 1;
            QStringList row{IntToStr(d), DateToStr(DateOfDrawNumber(static_cast<int16_t>(d)))};
            // NoValue stands for an empty cell, so it must become an empty string and not a
            // number.
            for (int16_t v : cells[i])
                row << (v == NoValue ? QString() : IntToStr(v));
            rows.push_back(row);
        }
        return rows;
    }
    // Not usable without draws: the expected rows would then be none, while the grid keeps one
    // empty row. The ASSERTs end only this helper, and the calling test goes on after a failure.
    void ExpectGridShowsTheResults()
    {
        const auto expected = Expected();
        ASSERT_EQ(Grid()->RowCount(), static_cast<int>(expected.size()));
        for (int r = 0; r < Grid()->RowCount(); ++r)
            ASSERT_EQ(Row(r), expected[static_cast<size_t>(r)]) << "row " << r;
    }
    // Takes a row counted from 0 and scrolls it into view before clicking, with two rows above it
    // where there are that many: row 30 puts row 28 at the top, row 1 leaves row 0 there. Column 4
    // is one of the ball columns.
    void ClickRow(int row)
    {
        Grid()->SetTopRow(std::max(0, row - 2));
        ASSERT_GT(Grid()->CellRect(4, row).Width(), 0) << "row " << row << " not in view";
        ClickCell(Grid(), 4, row);
    }

    Window *w = nullptr;
};

using Windows = ::testing::Types<FirstWindow, LastWindow>;
// Instantiates each TYPED_TEST below once per type in Windows. Inside those tests the fixture's
// members need this->, because their base class depends on the type parameter.
TYPED_TEST_SUITE(HistoryWindow, Windows);

TYPED_TEST(HistoryWindow, OpensWithItsCaptionHelpFontPanelsButtonBarAndLabels)
{
    this->Open(FileOf({}));
    const HistoryLayout &l = TypeParam::Layout;
    auto *w = this->w;
    EXPECT_EQ(w->Caption(), QString::fromLatin1(l.caption));
    EXPECT_EQ(w->HelpContext(), l.helpContext);
    EXPECT_EQ(w->Font(), TFont(QStringLiteral("MS Sans Serif"), -13, clBlack));
    EXPECT_EQ(w->Panel1->Width(), l.sidePanelWidth);
    EXPECT_EQ(w->Panel1->Align(), alRight);
    EXPECT_EQ(w->Panel2->Height(), 40);
    EXPECT_EQ(w->Panel2->BevelOuter(), bvNone);
    EXPECT_EQ(TypeParam::Calculate(w)->geometry(), l.calculate);
    EXPECT_EQ(this->Bar()->Orientation(), l.barOrientation);
    EXPECT_EQ(w->Panel3->BorderWidth(), 4);
    EXPECT_EQ(w->Panel3->Align(), alClient);

    // The list stands below its heading, and above its legend where it has one.
    QLabel *heading = TypeParam::Heading(w);
    EXPECT_EQ(heading->text(), QString::fromLatin1(l.heading));
    // A height of 0 in the layout means there is no fixed height to compare with.
    if (l.headingHeight) {
        EXPECT_EQ(heading->height(), l.headingHeight);
    }
    EXPECT_EQ(WidgetAlign(heading), alTop);
    // QRect::bottom() is the last pixel row inside the rectangle, so the next widget starts one
    // further down.
    EXPECT_EQ(this->Grid()->y(), heading->geometry().bottom() + 1);
    QLabel *legend = TypeParam::Legend(w);
    // Both are null or neither is. Stopping here on a mismatch keeps the block below from using a
    // null legend text.
    ASSERT_EQ(legend != nullptr, l.legend != nullptr);
    if (legend) {
        EXPECT_EQ(legend->text(), QString::fromLatin1(l.legend));
        EXPECT_EQ(WidgetAlign(legend), alBottom);
        EXPECT_EQ(this->Grid()->geometry().bottom() + 1, legend->y());
    }
}

TYPED_TEST(HistoryWindow, GridAndBarStartEmptyWithTheirColumnsOptionsAndPlace)
{
    this->Open(FileOf(SampleDraws(3)));
    TRepeatGrid *grid = this->Grid();
    EXPECT_EQ(grid->ColCount(), 9);
    EXPECT_EQ(grid->FixedCols(), 2);
    EXPECT_EQ(grid->FixedRows(), 0);
    EXPECT_EQ(grid->RowCount(), 1);
    EXPECT_EQ(grid->Options(), goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRowSelect);
    EXPECT_EQ(grid->ScrollBars(), ssVertical);
    EXPECT_EQ(this->Row(0), QStringList(9, QString()));  // nothing until Calculate

    TProgressBar *bar = this->Bar();
    EXPECT_EQ(bar->MinValue(), 1);
    EXPECT_EQ(bar->MaxValue(), 100);
    // The value rests on the minimum, which is why the percentage below is 0 although the value is
    // 1.
    EXPECT_EQ(bar->Value(), 1);
    EXPECT_EQ(bar->Percent(), 0);
    EXPECT_EQ(bar->BarSize(), 10);
    EXPECT_EQ(bar->BorderColor(), clBlack);
    EXPECT_EQ(bar->Style(), pbSolid);
    EXPECT_EQ(bar->align(), alClient);
    // The bar fills the right-hand panel below the Calculate panel.
    const QRect inside = AlignClientRect(bar->parentWidget());
    const QRect top = bar->parentWidget()->findChild<TPanel *>("Panel2")->geometry();
    // Built from two corner points, which QRect counts as inside: from the first pixel row under
    // Panel2 to the bottom right of the client area.
    EXPECT_EQ(bar->geometry(), QRect(QPoint(inside.left(), top.bottom() + 1), inside.bottomRight()));
    EXPECT_EQ(TypeParam::Calculate(this->w)->Caption(), QStringLiteral("Calculate"));
    EXPECT_EQ(this->boxes.Count(), 0);
}

TYPED_TEST(HistoryWindow, BallColumnsShareTheWidthAndTheFirstTwoKeep38And90)
{
    this->Open(FileOf(SampleDraws(3)));
    // The widths go up and down, so the columns have to shrink as well as grow.
    for (int width : {552, 800, 400, 700}) {
        SCOPED_TRACE(width);
        this->w->resize(width, 430);
        // Lets the resize and the layout that follows from it take effect before the columns are
        // measured.
        QApplication::processEvents();
        TRepeatGrid *grid = this->Grid();
        EXPECT_EQ(grid->ColWidths(0), 38);
        EXPECT_EQ(grid->ColWidths(1), 90);
        // Whole-number division: a grid 443 wide gives (443 - 38 - 90 - 7) / 7 = 44, and any
        // remainder stays unused.
        const int expected = (grid->width() - 38 - 90 - 7) / 7;
        for (int c = 2; c < 9; ++c)
            EXPECT_EQ(grid->ColWidths(c), expected) << c;
    }
}

TYPED_TEST(HistoryWindow, CalculateShowsEveryDrawAndRunsTheBarToTheEnd)
{
    this->Open(FileOf(SampleDraws(300)));
    this->Calculate();
    this->ExpectGridShowsTheResults();
    EXPECT_EQ(this->Row(299)[1], DateToStr(DateOfDrawNumber(300)));
    EXPECT_EQ(this->Bar()->MinValue(), 1);
    // The range has become the draw numbers, 1 to 300, in place of the initial 1 to 100, so the
    // value is the last draw calculated.
    EXPECT_EQ(this->Bar()->MaxValue(), 300);
    EXPECT_EQ(this->Bar()->Value(), 300);
    EXPECT_EQ(this->Bar()->Percent(), 100);
    EXPECT_EQ(this->boxes.Count(), 0);
}

TYPED_TEST(HistoryWindow, CalculateShowsTheBarAtEachPercentAndPaintsTheFilledGridOnceFromTheTop)
{
    this->Open(FileOf(SampleDraws(300)));
    this->Calculate();
    // Works off the paints still pending from the first calculation, so that they are not counted
    // below. That calculation also leaves the bar at 100 %, from where the second one has to go
    // back.
    QApplication::processEvents();
    // Moves the current row and the view away from the top; otherwise the checks for row 0 at the
    // end would prove nothing.
    this->Grid()->SetRow(150);
    this->Grid()->SetTopRow(140);
    QApplication::processEvents();

    TPaintCount grid(this->Grid()->viewport());
    TPaintCount bar(this->Bar());
    this->Calculate();
    // Painted at once, without the event loop: back to 0 %, then every percentage to 100.
    EXPECT_EQ(bar.Paints, 101);
    QApplication::processEvents();
    // 300 rows are filled but the viewport is painted a single time, counting the calculation and
    // the event loop together.
    EXPECT_EQ(grid.Paints, 1);
    this->ExpectGridShowsTheResults();
    // As if emptied first: the current row and the view are back at the top.
    EXPECT_EQ(this->Grid()->Row(), 0);
    EXPECT_EQ(this->Grid()->TopRow(), 0);
}

TYPED_TEST(HistoryWindow, NoDrawsLeaveOneEmptyRowAndAnEmptyRange)
{
    this->Open(FileOf({}));
    this->Calculate();
    EXPECT_EQ(this->Grid()->RowCount(), 1);
    EXPECT_EQ(this->Row(0), QStringList(9, QString()));
    // With no draws the range runs from 1 to 0. The maximum lies below the minimum, and the
    // percentage must still come out as 0.
    EXPECT_EQ(this->Bar()->MinValue(), 1);
    EXPECT_EQ(this->Bar()->MaxValue(), 0);
    EXPECT_EQ(this->Bar()->Percent(), 0);
    EXPECT_EQ(this->boxes.Count(), 0);
}

TYPED_TEST(HistoryWindow, RecalculationAfterASaveInTheDrawnNumbersWindowKeepsNothingOfTheLast)
{
    this->Open(FileOf(SampleDraws(12)));
    this->OpenNumbers();
    // Fills twelve rows first, so that rows or values left over from this run would show after the
    // second one.
    this->Calculate();
    ASSERT_EQ(this->Grid()->RowCount(), 12);
    // A draw replaced by hand and two removed, then saved: the results are reloaded.
    frm_numbers->grid_numbers->SetCell(2, 0, "48");
    frm_numbers->ShowDraw(12);
    Click(frm_numbers->btn_delete);
    Click(frm_numbers->btn_delete);
    Click(frm_numbers->btn_save);
    // Confirms that the save reached the shared results before the window is judged on them: 12
    // draws less 2, and the new first ball in draw 1.
    ASSERT_EQ(DrawResults->RowCount(), 10);
    ASSERT_EQ(DrawResults->GetValue(1, 1), 48);

    this->Calculate();
    this->ExpectGridShowsTheResults();
    EXPECT_EQ(this->Bar()->MaxValue(), 10);
    EXPECT_EQ(this->Bar()->Percent(), 100);
    EXPECT_EQ(this->boxes.Count(), 0);
}

TYPED_TEST(HistoryWindow, AClickSelectsTheSameDrawInTheDrawnNumbersWindow)
{
    this->Open(FileOf(SampleDraws(40)));
    this->Calculate();
    // Without the Drawn Numbers window a click does nothing.
    this->ClickRow(3);
    EXPECT_EQ(this->Grid()->Row(), 3);

    this->OpenNumbers();
    // The window opened last may have taken the activation. This one must be active before the
    // click, or the check that it stays active would mean nothing.
    this->w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(this->w));
    this->ClickRow(30);
    // Both grids count rows from 0, so row 30 is draw 31 in either window.
    EXPECT_EQ(frm_numbers->grid_numbers->Row(), 30);
    EXPECT_EQ(frm_numbers->grid_current->Cells(0, 0), QStringLiteral("31"));  // shown as if clicked there
    EXPECT_EQ(QApplication::activeWindow(), this->w);

    // Moving the current row by key selects too.
    QTest::keyClick(this->Grid(), Qt::Key_Down);
    EXPECT_EQ(frm_numbers->grid_numbers->Row(), 31);

    // Draws deleted there since the calculation: a row it no longer has selects nothing.
    frm_numbers->ShowDraw(40);
    for (int i = 0; i < 5; ++i)
        Click(frm_numbers->btn_delete);
    ASSERT_EQ(frm_numbers->grid_numbers->RowCount(), 35);
    // Read after the deletions, since they can move the current row themselves.
    const int before = frm_numbers->grid_numbers->Row();
    // This grid still has the 40 rows of its calculation, while the other has only rows 0 to 34.
    // The click therefore moves the current row here and must leave the one there alone.
    this->ClickRow(37);
    EXPECT_EQ(this->Grid()->Row(), 37);
    EXPECT_EQ(frm_numbers->grid_numbers->Row(), before);
    EXPECT_EQ(this->boxes.Count(), 0);
}

TYPED_TEST(HistoryWindow, AClickLeavesTheDrawNumbersWindowOnTheDrawItIsAddingOrEditing)
{
    this->Open(FileOf(SampleDraws(40)));
    this->OpenNumbers();
    this->Calculate();
    const TStringGrid *list = frm_numbers->grid_numbers;
    // Copies row 10, which is draw 11, before anything is edited, to compare with once the new
    // draw has been accepted.
    const QStringList draw11 = [&] {
        QStringList cells;
        for (int c = 0; c < 9; ++c)
            cells << list->Cells(c, 10);
        return cells;
    }();

    // Adding draw 41: a click here must not turn the new draw into draw 11.
    Click(frm_numbers->btn_add);
    ASSERT_EQ(list->Row(), 40);
    this->ClickRow(10);
    // The click still works within this window; only the selection in the other one is held back.
    EXPECT_EQ(this->Grid()->Row(), 10);
    EXPECT_EQ(list->Row(), 40);
    EXPECT_EQ(frm_numbers->grid_current->Cells(0, 0), QStringLiteral("41"));
    for (int n : {3, 9, 14, 22, 35, 41})
        Mark(frm_numbers->ticket1, n);
    // The seventh number is marked as the bonus, which is why it is expected in column 8, the last
    // one.
    Mark(frm_numbers->ticket1, 17, true);
    Click(frm_numbers->btn_accept);
    EXPECT_EQ(list->Cells(2, 40), QStringLiteral("3"));
    EXPECT_EQ(list->Cells(8, 40), QStringLiteral("17"));
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(list->Cells(c, 10), draw11[c]) << "column " << c;

    // Editing draw 41: the marks made stay on it.
    Click(frm_numbers->btn_edit);
    // Marking 3 again takes it off and 4 takes its place, so the first ball reads 4 as long as the
    // edit survives the click.
    Mark(frm_numbers->ticket1, 3);
    Mark(frm_numbers->ticket1, 4);
    this->ClickRow(12);
    EXPECT_EQ(list->Row(), 40);
    EXPECT_EQ(frm_numbers->grid_current->Cells(0, 0), QStringLiteral("41"));
    EXPECT_EQ(frm_numbers->grid_current->Cells(2, 0), QStringLiteral("4"));

    // Back to browsing, a click selects again.
    Click(frm_numbers->btn_noaccept);
    this->ClickRow(13);
    EXPECT_EQ(list->Row(), 13);
    EXPECT_EQ(this->boxes.Count(), 0);
}

using FirstAppearanceWindow = HistoryWindow<FirstWindow>;
using LastDrawnWindow = HistoryWindow<LastWindow>;

TEST_F(FirstAppearanceWindow, ItsLongCaptionWrapsRatherThanBeingCut)
{
    Open(FileOf({}));
    for (int width : {552, 320, 1000}) {
        SCOPED_TRACE(width);
        w->resize(width, 430);
        QApplication::processEvents();
        EXPECT_EQ(w->Label2->width(), AlignClientRect(w->Panel3).width());
        // heightForWidth gives the height the wrapped text needs at this width; a smaller label
        // would cut it off.
        EXPECT_GE(w->Label2->height(), w->Label2->heightForWidth(w->Label2->width()));
        // The list has to move along with the heading as its height changes.
        EXPECT_EQ(w->grid_first->y(), w->Label2->geometry().bottom() + 1);
    }
}

TEST_F(FirstAppearanceWindow, CellsShowTheDrawOfTheFirstAppearance)
{
    Open(FileOf(FiveInThreeTenEleven()));
    Calculate();
    // mid(2) skips the draw number and the date. In the checks below, position p of draw d is
    // Row(d - 1)[p + 1]: position 2 of draw 3 is Row(2)[3].
    EXPECT_EQ(Row(0).mid(2), QStringList(7, "1"));  // draw 1: every ball new
    EXPECT_EQ(Row(1)[2], "2");                      // main ball and bonus alike
    EXPECT_EQ(Row(1)[8], "2");
    EXPECT_EQ(Row(2)[3], "3");                      // 5 first in draw 3 ...
    EXPECT_EQ(Row(9)[5], "3");                      // ... and so in draws 10 and 11
    EXPECT_EQ(Row(10)[2], "3");
}

TEST_F(LastDrawnWindow, CellsShowHowManyDrawsAgo)
{
    Open(FileOf(FiveInThreeTenEleven()));
    Calculate();
    EXPECT_EQ(Row(0).mid(2), QStringList(7, QString()));  // draw 1: all empty
    EXPECT_EQ(Row(1)[2], "");                             // 40 new as main ball ...
    // The main ball stands earlier in the same draw, so the distance is 2 - 2 = 0, which must be
    // shown as a number and not as an empty cell.
    EXPECT_EQ(Row(1)[8], "0");                            // ... and 0 as the bonus
    EXPECT_EQ(Row(2)[3], "");                             // 5: empty, 7, 1
    // Draw 10 less draw 3 is 7. In draw 11 the count starts from the latest appearance, draw 10,
    // and gives 1.
    EXPECT_EQ(Row(9)[5], "7");
    EXPECT_EQ(Row(10)[2], "1");
}

// Reports three draws, then fails.
std::vector<TBallCells> FailingAfterThreeDraws(const TIntegerGrid &, int, TDrawSpan span, const TDrawProgress &progress)
{
    // Each report carries the draw number, an empty cell and a 4, so the rows can be told from
    // those of a real calculation. The cells not given are expected to show as empty.
    for (int d = span.First; d < span.First + 3; ++d)
        progress(d, TBallCells{static_cast<int16_t>(d), NoValue, 4});
    throw std::runtime_error("failed");
}

TEST_F(FirstAppearanceWindow, AFailedCalculationLeavesTheRowsItHadDone)
{
    Open(FileOf(SampleDraws(12)));
    // A complete calculation comes first, so the empty row checked below shows that the old
    // contents were cleared before the failing one began.
    Calculate();
    // Called directly on the window's grid and bar, because the button would run the window's own
    // calculation. The exception must reach the caller.
    EXPECT_THROW(CalculateHistory(*Grid(), *Bar(), &FailingAfterThreeDraws), std::runtime_error);
    // The grid keeps a row for each of the 12 draws, although only three were reported.
    ASSERT_EQ(Grid()->RowCount(), 12);
    EXPECT_EQ(Row(0), (QStringList{"1", DateToStr(DateOfDrawNumber(1)), "1", "", "4", "", "", "", ""}));
    EXPECT_EQ(Row(2).mid(2, 3), (QStringList{"3", "", "4"}));
    EXPECT_EQ(Row(3), QStringList(9, QString()));
    // The bar stays at the last draw reported and does not run on to the end.
    EXPECT_EQ(Bar()->Value(), 3);
}

} // namespace
