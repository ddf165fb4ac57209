#include "views/Numbers.h"

#include "controls/Rptgrid.h"
#include "controls/Ticket.h"
#include "data/draw_calendar.h"
#include "data/results_file.h"
#include "platform/Buttons.h"
#include "platform/Dialogs.h"
#include "platform/Header.h"
#include "platform/StringGrid.h"
#include "support/Ink.h"
#include "support/WindowTest.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

namespace {

// Which controls the window offers: enabled, and for the tick and cross, shown.
struct Offered {
    bool grid, ticket, add, edit, del, save, tickAndCross;
    bool operator==(const Offered &) const = default;
};

void PrintTo(const Offered &o, std::ostream *os)
{
    *os << "{grid " << o.grid << ", ticket " << o.ticket << ", add " << o.add << ", edit " << o.edit << ", del " << o.del
        << ", save " << o.save << ", tick and cross " << o.tickAndCross << "}";
}

const Offered BrowsingNothingShown{.grid = true, .ticket = false, .add = true, .edit = false, .del = false, .save = true, .tickAndCross = false};
const Offered BrowsingADraw{.grid = true, .ticket = false, .add = true, .edit = true, .del = true, .save = true, .tickAndCross = false};
const Offered Editing{.grid = false, .ticket = true, .add = false, .edit = false, .del = false, .save = false, .tickAndCross = true};

class NumbersWindow : public WindowTest {
protected:
    void Open(const QByteArray &file)
    {
        LoadFile(file);
        OpenWindow();
    }
    void OpenWindow()
    {
        delete w;
        w = OpenForm<Tfrm_numbers>(614, 459);
    }
    void TearDown() override
    {
        delete w;
        w = nullptr;
    }
    void Mark(int number, bool shift = false) { ::Mark(w->ticket1, number, shift); }
    QStringList Current() const
    {
        QStringList out;
        for (int c = 0; c < 9; ++c)
            out << w->grid_current->Cells(c, 0);
        return out;
    }
    QStringList ListRow(int r) const
    {
        QStringList out;
        for (int c = 0; c < 9; ++c)
            out << w->grid_numbers->Cells(c, r);
        return out;
    }
    Offered State() const
    {
        return {.grid = w->grid_numbers->Enabled(),
                .ticket = w->ticket1->isEnabled(),
                .add = w->btn_add->isEnabled(),
                .edit = w->btn_edit->isEnabled(),
                .del = w->btn_delete->isEnabled(),
                .save = w->btn_save->isEnabled(),
                .tickAndCross = w->btn_accept->isVisible() && w->btn_noaccept->isVisible()};
    }

    Tfrm_numbers *w = nullptr;
};

} // namespace

TEST_F(NumbersWindow, FirstActivationFillsTheListOnce)
{
    Open(FileOf(SampleDraws(250)));
    ASSERT_EQ(w->grid_numbers->RowCount(), 250);
    const auto first = SampleDraws(1)[0];
    QStringList expected{"1", DateToStr(EncodeDate(1994, 11, 19))};
    for (int v : first)
        expected << QString::number(v);
    EXPECT_EQ(ListRow(0), expected);
    EXPECT_EQ(w->grid_numbers->Cells(1, 249), DateToStr(EncodeDate(1998, 5, 16)));
    EXPECT_EQ(State(), BrowsingNothingShown);

    w->grid_numbers->SetCell(2, 0, "edited");
    w->DoActivate();
    EXPECT_EQ(w->grid_numbers->Cells(2, 0), QStringLiteral("edited"));
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(NumbersWindow, ColumnsStandUnderTheHeaderSections)
{
    Open(FileOf(SampleDraws(3)));
    for (int width : {614, 800, 420}) {
        w->resize(width, 459);
        QApplication::processEvents();
        const int sectionWidth = w->head_numbers->SectionWidth(2);
        EXPECT_EQ(sectionWidth, (w->head_numbers->width() - 38 - 90 - 9) / 7) << width;
        for (int c = 0; c < 9; ++c) {
            EXPECT_EQ(w->grid_numbers->ColWidths(c), w->head_numbers->SectionWidth(c) - 1) << c;
            EXPECT_EQ(w->grid_current->ColWidths(c), w->grid_numbers->ColWidths(c)) << c;
        }
    }
}

// The designed face is drawn with a hinted sans serif of the same pixel height (smoothed in
// widgets), whose widths keep every caption, date and number inside the designed columns.
TEST_F(NumbersWindow, TheFontKeepsCaptionsAndNumbersInsideTheirColumns)
{
    const QFont font = TFont(QStringLiteral("MS Sans Serif"), -13, clBlack).ToQFont();
    EXPECT_TRUE(QFontInfo(font).family() == QStringLiteral("Liberation Sans") ||
                QFontInfo(font).family() == QStringLiteral("DejaVu Sans"))
        << QFontInfo(font).family().toStdString();
    EXPECT_EQ(QFontInfo(font).pixelSize(), 13);
    EXPECT_NE(font.styleStrategy() & QFont::NoAntialias, QFont::NoAntialias);

    Open(FileOf(SampleDraws(3)));
    const QFontMetrics grid(w->grid_numbers->Font().ToQFont());
    const QFontMetrics header(w->head_numbers->font());
    for (int c = 0; c < 9; ++c) {
        SCOPED_TRACE(c);
        EXPECT_LE(header.horizontalAdvance(w->head_numbers->SectionText(c)) + 4, w->head_numbers->SectionWidth(c));
    }
    EXPECT_LE(grid.horizontalAdvance(DateToStr(EncodeDate(2028, 12, 30))) + 2, w->grid_numbers->ColWidths(1));
    EXPECT_LE(grid.horizontalAdvance(QStringLiteral("9248")) + 2, w->grid_numbers->ColWidths(0));
    EXPECT_LE(grid.horizontalAdvance(QStringLiteral("49")) + 2, w->grid_numbers->ColWidths(2));
    EXPECT_TRUE(w->ticket1->TextShown());
    const QFontMetrics buttons(w->btn_edit->font());
    for (TBitBtn *b : {w->btn_add, w->btn_delete, w->btn_edit})
        EXPECT_LE(buttons.horizontalAdvance(QString(b->Caption()).remove(QLatin1Char('&'))) + 6, b->width())
            << b->Caption().toStdString();
}

TEST_F(NumbersWindow, ClickingARowShowsItOnTheCurrentRowAndTicket)
{
    Open(FileOf({{4, 9, 17, 25, 38, 46, 12}, {3, 8, 21, 30, 33, 41, 27}, {1, 2, 3, 4, 5, 6, 7}}));
    w->ShowDraw(2); // as the other windows select a draw
    EXPECT_EQ(Current(), (QStringList{"2", DateToStr(DateOfDrawNumber(2)), "3", "8", "21", "30", "33", "41", "27"}));
    for (int n : {3, 8, 21, 30, 33, 41})
        EXPECT_TRUE(w->ticket1->Highlighted(n)) << n;
    EXPECT_EQ(w->ticket1->HighlightedCount(), 6);
    EXPECT_TRUE(w->ticket1->BonusSet());
    EXPECT_EQ(w->ticket1->BonusNumber(), 27);
    EXPECT_TRUE(w->btn_edit->isEnabled());
    EXPECT_FALSE(w->btn_delete->isEnabled()); // not the last row
    // The current-draw row displays only: no cell of it is highlighted.
    const QImage current = w->grid_current->RenderCells();
    for (int c = 2; c < 9; ++c) {
        const TRect cell = w->grid_current->CellRect(c, 0);
        EXPECT_EQ(current.pixelColor(cell.Right - 3, cell.Bottom - 3), QColor(Qt::white)) << c;
    }

    ClickCell(w->grid_numbers, 3, 2);
    EXPECT_EQ(w->grid_numbers->Row(), 2);
    EXPECT_EQ(Current()[0], QStringLiteral("3"));
    EXPECT_TRUE(w->btn_delete->isEnabled());
}

TEST_F(NumbersWindow, SelectingTheCurrentRowFromElsewhereShowsItAndScrollsToIt)
{
    Open(FileOf(SampleDraws(250)));
    // At first row 0 is current but no draw is shown: draw 1 must still appear.
    w->ShowDraw(1);
    EXPECT_EQ(Current()[0], QStringLiteral("1"));
    EXPECT_EQ(w->ticket1->HighlightedCount(), 6);
    EXPECT_TRUE(w->btn_edit->isEnabled());

    // Scrolled away with the scroll bar, the same draw chosen again comes back into view.
    w->ShowDraw(200);
    w->grid_numbers->SetTopRow(0);
    w->ShowDraw(200);
    const int top = w->grid_numbers->TopRow();
    EXPECT_LE(top, 199);
    EXPECT_GT(top + w->grid_numbers->VisibleRowCount(), 199);
    EXPECT_EQ(w->grid_numbers->Row(), 199);
}

TEST_F(NumbersWindow, AddAppendsTheNextDrawAndCancelRemovesIt)
{
    Open(FileOf(SampleDraws(250)));
    Click(w->btn_add);
    ASSERT_EQ(w->grid_numbers->RowCount(), 251);
    EXPECT_EQ(w->grid_numbers->Row(), 250);
    EXPECT_EQ(ListRow(250), (QStringList{"251", DateToStr(EncodeDate(1998, 5, 20)), "", "", "", "", "", "", ""}));
    EXPECT_EQ(Current(), ListRow(250));
    EXPECT_EQ(w->ticket1->HighlightedCount(), 0);
    EXPECT_FALSE(w->ticket1->BonusSet());
    EXPECT_EQ(State(), Editing);
    EXPECT_GE(w->grid_numbers->TopRow() + w->grid_numbers->VisibleRowCount(), 251); // the new row is in view

    Mark(3);
    Click(w->btn_noaccept);
    EXPECT_EQ(w->grid_numbers->RowCount(), 250);
    EXPECT_EQ(w->grid_numbers->Row(), 249);
    EXPECT_EQ(Current(), ListRow(249));
    // The ticket shows draw 250 again: the mark made while adding is gone.
    const auto draw250 = SampleDraws(250)[249];
    for (int n = 1; n <= 49; ++n)
        EXPECT_EQ(w->ticket1->Highlighted(n), std::find(draw250.begin(), draw250.begin() + 6, n) != draw250.begin() + 6) << n;
    EXPECT_EQ(w->ticket1->BonusNumber(), draw250[6]);
    EXPECT_EQ(State(), BrowsingADraw);
}

TEST_F(NumbersWindow, MarkedNumbersAreShownInOrderAndAccepted)
{
    Open(FileOf(SampleDraws(10)));
    Click(w->btn_add);
    for (int n : {12, 5, 33, 41, 7, 28})
        Mark(n);
    Mark(19, true);
    EXPECT_EQ(Current().mid(2), (QStringList{"5", "7", "12", "28", "33", "41", "19"}));
    Mark(50); // outside the ticket's numbers: nothing
    Mark(1);  // a seventh main number is refused by the ticket
    EXPECT_EQ(Current().mid(2), (QStringList{"5", "7", "12", "28", "33", "41", "19"}));
    Click(w->btn_accept);
    EXPECT_EQ(ListRow(10).mid(2), (QStringList{"5", "7", "12", "28", "33", "41", "19"}));
    EXPECT_EQ(ListRow(10)[0], QStringLiteral("11"));
    EXPECT_EQ(State(), BrowsingADraw);
    EXPECT_FALSE(w->Adding());
    EXPECT_EQ(boxes.Count(), 0);

    // Another row shows its own numbers again; cancelling an edit removes no row.
    w->ShowDraw(3);
    EXPECT_EQ(Current(), ListRow(2));
    Click(w->btn_edit);
    Mark(SampleDraws(10)[2][0]);
    Click(w->btn_noaccept);
    EXPECT_EQ(w->grid_numbers->RowCount(), 11);
    EXPECT_EQ(Current(), ListRow(2));
}

// Each new entry's keyboard starts at number 1, wherever the last one was marked.
TEST_F(NumbersWindow, TheKeyboardStartsEachNewDrawAtTheFirstNumber)
{
    Open(FileOf(SampleDraws(10)));
    Click(w->btn_add);
    for (int n : {12, 5, 33, 41, 7, 28})
        Mark(n);
    Mark(19, true);
    ASSERT_EQ(w->ticket1->FocusNumber(), 19);
    Click(w->btn_accept);
    for (TBitBtn *start : {w->btn_add, w->btn_edit}) {
        SCOPED_TRACE(start->objectName().toStdString());
        Click(start);
        EXPECT_EQ(w->ticket1->FocusNumber(), 1);
        w->ticket1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w->ticket1, Qt::Key_Right);
        EXPECT_EQ(w->ticket1->FocusNumber(), 2);
        Mark(40);
        Click(w->btn_noaccept);
    }
}

TEST_F(NumbersWindow, AcceptRefusesAnEmptyNumber)
{
    Open(FileOf(SampleDraws(5)));
    Click(w->btn_add);
    for (int n : {1, 2, 3, 4, 5})
        Mark(n);
    Mark(9, true);
    Click(w->btn_accept); // five numbers
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Boxes()[0].plain);
    EXPECT_EQ(boxes.LastText(), QStringLiteral("Can't accept the numbers as some are empty"));
    EXPECT_EQ(State(), Editing);
    Mark(6);
    Mark(9, true); // clears the bonus
    Click(w->btn_accept);
    EXPECT_EQ(boxes.Count(), 2);
    EXPECT_EQ(State(), Editing);
    EXPECT_TRUE(ListRow(5)[2].isEmpty());
}

// A draw missing from the file shows zeros: 0 is no number, on the ticket or for Accept.
TEST_F(NumbersWindow, ZerosAreNoNumbersOnTheTicketAndAcceptRefusesThem)
{
    Open(FileOf({{4, 9, 17, 25, 38, 46, 12}, {}, {3, 8, 21, 30, 33}}));
    w->ShowDraw(2);
    EXPECT_EQ(ListRow(1).mid(2), (QStringList{"0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(w->ticket1->HighlightedCount(), 0);
    EXPECT_FALSE(w->ticket1->BonusSet());
    EXPECT_EQ(w->ticket1->BonusNumber(), TLotteryTicket::NoBonus);
    w->ShowDraw(3);
    EXPECT_EQ(w->ticket1->HighlightedCount(), 5);
    EXPECT_FALSE(w->ticket1->BonusSet());

    for (int draw : {2, 3}) {
        SCOPED_TRACE(draw);
        w->ShowDraw(draw);
        Click(w->btn_edit);
        Click(w->btn_accept); // unchanged: zeros stand where numbers are missing
        EXPECT_EQ(boxes.LastText(), QStringLiteral("Can't accept the numbers as some are empty"));
        EXPECT_EQ(State(), Editing);
        Click(w->btn_noaccept);
    }
    EXPECT_EQ(boxes.Count(), 2);
    EXPECT_EQ(ListRow(1).mid(2), (QStringList{"0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(ListRow(2).mid(2), (QStringList{"3", "8", "21", "30", "33", "0", "0"}));

    // Completed on the ticket, the draw is taken.
    w->ShowDraw(3);
    Click(w->btn_edit);
    Mark(44);
    Mark(45, true);
    Click(w->btn_accept);
    EXPECT_EQ(boxes.Count(), 2);
    EXPECT_EQ(ListRow(2).mid(2), (QStringList{"3", "8", "21", "30", "33", "44", "45"}));
}

TEST_F(NumbersWindow, AnEditedDrawIsWrittenBackSortedAndDelRemovesTheLast)
{
    Open(FileOf({{1, 2, 3, 4, 5, 6, 7}, {30, 4, 22, 9, 41, 15, 2}, {8, 9, 10, 11, 12, 13, 14}}));
    w->ShowDraw(2);
    Click(w->btn_edit);
    EXPECT_EQ(State(), Editing);
    Click(w->btn_accept);
    EXPECT_EQ(ListRow(1).mid(2), (QStringList{"4", "9", "15", "22", "30", "41", "2"}));
    // Del removes the last draw, so after accepting a middle draw it is not offered.
    EXPECT_FALSE(w->btn_delete->isEnabled());
    EXPECT_TRUE(w->btn_edit->isEnabled());
    EXPECT_EQ(w->ticket1->HighlightedCount(), 6); // the ticket keeps the marks
    w->ShowDraw(3);
    Click(w->btn_edit);
    Click(w->btn_accept);
    EXPECT_TRUE(w->btn_delete->isEnabled());
    Click(w->btn_delete);
    EXPECT_EQ(w->grid_numbers->RowCount(), 2);
    EXPECT_EQ(ListRow(1).mid(2), (QStringList{"4", "9", "15", "22", "30", "41", "2"}));
    EXPECT_EQ(w->grid_numbers->Row(), 1);
    Click(w->btn_delete);
    Click(w->btn_delete); // the last row stays
    EXPECT_EQ(w->grid_numbers->RowCount(), 1);
    EXPECT_EQ(ListRow(0)[0], QStringLiteral("1"));
}

TEST_F(NumbersWindow, SaveWritesTheListAndAFreshWindowShowsIt)
{
    Open(FileOf({{4, 9, 17, 25, 38, 46, 12}}));
    Click(w->btn_add);
    for (int n : {3, 8, 21, 30, 33, 41})
        Mark(n);
    Mark(27, true);
    Click(w->btn_accept);
    Click(w->btn_save);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(dir.Read(ResultsFileName), QByteArray("[Number Information]\r\nfrom=49\r\nhow many=7\r\n[user numbers]\r\n"
                                                    "1=4 9 17 25 38 46 12 \r\n2=3 8 21 30 33 41 27 \r\n"));
    EXPECT_EQ(DrawResults->RowCount(), 2);
    EXPECT_EQ(DrawResults->GetValue(2, 7), 27);

    const QStringList saved = ListRow(1);
    LoadResults();
    OpenWindow();
    EXPECT_EQ(w->grid_numbers->RowCount(), 2);
    EXPECT_EQ(ListRow(1), saved);
}

// Each Save keeps the file it replaced as LOTNUM.INI.bak; where that cannot be kept the
// save is still made, and the box says so once in a run.
TEST_F(NumbersWindow, SaveKeepsTheReplacedFileAsItsBackup)
{
    const QByteArray before = FileOf({{4, 9, 17, 25, 38, 46, 12}});
    Open(before);
    const auto addDraw = [&](int bonus) {
        Click(w->btn_add);
        for (int n : {3, 8, 21, 30, 33, 41})
            Mark(n);
        Mark(bonus, true);
        Click(w->btn_accept);
        Click(w->btn_save);
    };
    addDraw(27);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(dir.Read(ResultsFileName + QStringLiteral(".bak")), before);

    ASSERT_TRUE(QFile::remove(dir.FilePath(ResultsFileName + QStringLiteral(".bak"))));
    ASSERT_TRUE(QDir(dir.Path()).mkdir(ResultsFileName + QStringLiteral(".bak")));
    addDraw(28);
    EXPECT_TRUE(dir.Read(ResultsFileName).endsWith("3=3 8 21 30 33 41 28 \r\n"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.LastText(), QStringLiteral("The changes are saved, but the old file could not be kept as %1.")
                                    .arg(dir.FilePath(ResultsFileName + QStringLiteral(".bak"))));
    addDraw(29);
    EXPECT_EQ(boxes.Count(), 1) << "said once";
}

TEST_F(NumbersWindow, AFailedSaveSaysSoAndKeepsEverything)
{
    const QByteArray before = FileOf(SampleDraws(2));
    Open(before);
    Click(w->btn_add);
    for (int n : {1, 2, 3, 4, 5, 6})
        Mark(n);
    Mark(7, true);
    Click(w->btn_accept);
    if (!MakeUnwritable(dir.Path()))
        GTEST_SKIP() << "cannot make a directory unwritable here";
    Click(w->btn_save);
    MakeWritable(dir.Path());
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.LastText(), QStringLiteral("Unable to write to %1").arg(dir.FilePath(ResultsFileName)));
    EXPECT_EQ(dir.Read(ResultsFileName), before);
    EXPECT_EQ(w->grid_numbers->RowCount(), 3);
    EXPECT_EQ(DrawResults->RowCount(), 2);
}

TEST_F(NumbersWindow, AnEmptyFileShowsAnEmptyListAndTheFirstDrawIsOne)
{
    Open(QByteArray());
    EXPECT_EQ(w->DrawCount(), 0);
    EXPECT_EQ(w->grid_numbers->RowCount(), 1);
    EXPECT_TRUE(w->grid_numbers->Cells(0, 0).isEmpty());
    w->grid_numbersClick();
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_FALSE(w->btn_edit->isEnabled());
    EXPECT_FALSE(w->btn_delete->isEnabled());

    Click(w->btn_add);
    EXPECT_EQ(w->grid_numbers->RowCount(), 1);
    EXPECT_EQ(Current().mid(0, 2), (QStringList{"1", DateToStr(EncodeDate(1994, 11, 19))}));
    Click(w->btn_noaccept);
    EXPECT_EQ(w->DrawCount(), 0);
    EXPECT_FALSE(w->btn_edit->isEnabled());

    Click(w->btn_save); // nothing to write but the shape
    EXPECT_EQ(dir.Read(ResultsFileName), QByteArray("[Number Information]\r\nfrom=49\r\nhow many=7\r\n"));

    Click(w->btn_add);
    for (int n : {10, 20, 30, 40, 45, 49})
        Mark(n);
    Mark(1, true);
    Click(w->btn_accept);
    Click(w->btn_save);
    EXPECT_TRUE(dir.Read(ResultsFileName).endsWith("[user numbers]\r\n1=10 20 30 40 45 49 1 \r\n"));
    EXPECT_EQ(boxes.Count(), 0);
}

namespace {
// Each "how many" outside the usual in a fresh window.
struct ShapeRow {
    const char *name;
    const char *howMany;
};
void PrintTo(const ShapeRow &row, std::ostream *os) { *os << "how many=" << row.howMany; }
class NumbersWindowShape : public NumbersWindow, public ::testing::WithParamInterface<ShapeRow> {};
} // namespace

TEST_P(NumbersWindowShape, NeverReadsOutsideTheGrid)
{
    Open(QByteArray("[Number Information]\nhow many=") + GetParam().howMany +
         "\n[user numbers]\n1=1 2 3 4 5 6 7\n2=8 9 10 11 12 13 14\n");
    w->ShowDraw(2);
    Click(w->btn_edit);
    Click(w->btn_accept);
    Click(w->btn_add);
    Click(w->btn_noaccept);
    EXPECT_EQ(w->grid_numbers->RowCount(), 2);
    EXPECT_EQ(ListRow(1).mid(2, 6), (QStringList{"8", "9", "10", "11", "12", "13"}));
}

INSTANTIATE_TEST_SUITE_P(HowMany, NumbersWindowShape,
                         ::testing::Values(ShapeRow{"Zero", "0"}, ShapeRow{"MinusTwo", "-2"}, ShapeRow{"Six", "6"},
                                           ShapeRow{"Twelve", "12"}),
                         RowName());

TEST_F(NumbersWindow, ANumberThatIsNoWholeNumberIsReportedWhenShown)
{
    Open(FileOf({{1, 2, 3, 4, 5, 6, 7}, {8, 9, 10, 11, 12, 13, 14}}));
    w->grid_numbers->SetCell(4, 1, "abc");
    w->ShowDraw(2);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.LastText(), QStringLiteral("'abc' is not a valid integer value"));
    EXPECT_TRUE(w->ticket1->Highlighted(8));
    EXPECT_FALSE(w->ticket1->Highlighted(11)); // the rest of the row is not shown
    EXPECT_TRUE(w->ticket1->DrawEnabled());    // and the ticket still draws
}

// The list is filled with numbers kept as numbers; the repeat colouring must still find
// them, in every ball column and the bonus, and never in the fixed columns.
TEST_F(NumbersWindow, TheFilledListColoursRepeatsFromThePreviousDraws)
{
    Open(FileOf({{1, 2, 3, 4, 5, 6, 7}, {8, 9, 10, 11, 12, 13, 1}, {2, 14, 15, 16, 17, 18, 19}, {20, 21, 22, 23, 24, 25, 26}}));
    w->grid_numbers->SetRow(0);
    const QImage shot = w->grid_numbers->RenderCells();
    const auto background = [&](int col, int row) {
        const TRect r = w->grid_numbers->CellRect(col, row);
        return shot.pixel(r.Right - 3, r.Bottom - 3) | 0xFF000000u;
    };
    EXPECT_EQ(background(8, 1), Rgb(TRepeatGrid::DistanceColour(1)));  // the bonus 1 after ball 1
    EXPECT_EQ(background(2, 2), Rgb(TRepeatGrid::DistanceColour(2)));  // 2 two draws down
    EXPECT_EQ(background(3, 2), Rgb(w->grid_numbers->Color()));
    EXPECT_EQ(background(0, 2), Rgb(w->grid_numbers->FixedColor()));   // draw 3, with ball 3 above
    EXPECT_EQ(background(1, 2), Rgb(w->grid_numbers->FixedColor()));
    for (int c = 2; c < 9; ++c)
        EXPECT_EQ(background(c, 3), Rgb(w->grid_numbers->Color())) << c;
}
