#include "ShellFixture.h"

#include "support/WarningTrap.h"
#include "controls/Rptgrid.h"
#include "controls/Ticket.h"
#include "platform/Buttons.h"
#include "platform/Help.h"
#include "platform/StringGrid.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPixmap>
#include <QScrollBar>
#include <QWheelEvent>

namespace {
const QByteArray ThreeDraws = FileOf({{4, 9, 17, 25, 38, 46, 12}, {3, 8, 21, 30, 33, 41, 27}, {1, 2, 3, 4, 5, 6, 7}});

// Paints a widget and everything in it now, as the screen would.
void PaintAll(QWidget *w)
{
    QCoreApplication::processEvents();
    (void)w->grab();
    QCoreApplication::processEvents();
}
} // namespace

class WindowsTest : public ShellTest {};

// Every child window the Tools menu opens, squeezed to 1 x 1 and back, paints without a
// single Qt warning (a component painting into a picture of no size warns on every paint).
TEST_F(WindowsTest, EveryChildWindowResizesToOnePixelAndBackWithoutWarnings)
{
    dir.Write(ResultsFileName, ThreeDraws);
    ShowMain();
    for (QAction *item : frm_mdi->Window1->actions()) {
        if (item->isEnabled())
            item->trigger();
    }
    QCoreApplication::processEvents();
    const QList<QMdiSubWindow *> windows = frm_mdi->ClientArea()->subWindowList();
    ASSERT_FALSE(windows.isEmpty());

    {
        WarningTrap trap;
        for (QMdiSubWindow *sub : windows) {
            QWidget *form = sub->widget();
            ASSERT_NE(form, nullptr);
            const QSize outer = sub->size();
            SCOPED_TRACE(sub->windowTitle().toStdString());
            for (const QSize tiny : {QSize(1, 1), QSize(0, 0), QSize(120, 459), QSize(200, 300), QSize(260, 40)}) {
                sub->resize(tiny);
                form->resize(tiny);
                PaintAll(sub);
                sub->resize(outer);
                PaintAll(sub);
            }
            sub->showMaximized();
            PaintAll(sub);
            sub->showNormal();
            PaintAll(sub);
            EXPECT_EQ(sub->size(), outer);
        }
    }
    EXPECT_TRUE(WarningTrap::Caught().isEmpty()) << WarningTrap::Text();
}

namespace {
// A key as the keyboard gives it: to whatever has the focus.
void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, modifiers);
    QCoreApplication::processEvents();
}

// Moves the ticket's focus mark from where it is to a number, with the arrow keys.
void MoveMarkTo(TLotteryTicket *ticket, int number)
{
    Key(Qt::Key_Home);
    for (int n = 1; n + ticket->Columns() <= number; n += ticket->Columns())
        Key(Qt::Key_Down);
    while (ticket->FocusNumber() < number)
        Key(Qt::Key_Right);
}
} // namespace

// A whole draw from the keyboard alone, starting with the focus on the main window itself:
// Alt+A adds, the arrows and Space mark, Shift+Space sets the bonus, Enter accepts; Alt+E,
// a change and Escape leave the draw as it was.
TEST_F(WindowsTest, ADrawIsEnteredWithTheKeyboardAlone)
{
    dir.Write(ResultsFileName, ThreeDraws);
    ShowMain();
    ASSERT_NE(frm_numbers, nullptr);
    frm_mdi->setFocus(Qt::MouseFocusReason); // a click on the frame's empty area
    QCoreApplication::processEvents();
    ASSERT_TRUE(frm_numbers->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == frm_numbers);

    Key(Qt::Key_A, Qt::AltModifier);
    // A mnemonic presses its button the way a click looks: after a short animation.
    ASSERT_TRUE(QTest::qWaitFor([] { return frm_numbers->Adding(); }, 2000));
    TLotteryTicket *ticket = frm_numbers->ticket1;
    EXPECT_EQ(QApplication::focusWidget(), ticket);
    EXPECT_TRUE(ticket->FocusMarkShown());
    for (int n : {3, 8, 21, 30, 33, 41}) {
        MoveMarkTo(ticket, n);
        Key(Qt::Key_Space);
    }
    MoveMarkTo(ticket, 27);
    Key(Qt::Key_Space, Qt::ShiftModifier);
    Key(Qt::Key_Return);
    EXPECT_FALSE(frm_numbers->Adding());
    EXPECT_EQ(dialogs.Count(), 0) << dialogs.LastText().toStdString();
    QStringList row;
    for (int c = 0; c < 9; ++c)
        row << frm_numbers->grid_numbers->Cells(c, 3);
    EXPECT_EQ(row.mid(2), (QStringList{"3", "8", "21", "30", "33", "41", "27"}));
    EXPECT_EQ(row[0], QStringLiteral("4"));
    EXPECT_EQ(QApplication::focusWidget(), frm_numbers->grid_numbers);

    // Escape cancels an edit: the marks made are dropped.
    Key(Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return frm_numbers->btn_accept->isVisible(); }, 2000));
    MoveMarkTo(ticket, 3);
    Key(Qt::Key_Space);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(frm_numbers->btn_accept->isVisible());
    EXPECT_EQ(frm_numbers->grid_numbers->Cells(2, 3), QStringLiteral("3"));
    EXPECT_TRUE(ticket->Highlighted(3));

    // The tick and the cross name their keys.
    EXPECT_TRUE(frm_numbers->btn_accept->toolTip().contains(QStringLiteral("Enter")));
    EXPECT_TRUE(frm_numbers->btn_noaccept->toolTip().contains(QStringLiteral("Esc")));
    EXPECT_TRUE(frm_numbers->btn_accept->Default());
}

// F1 anywhere in the Drawn Numbers window opens its page, also on the ticket that has the
// keyboard while a draw is entered, not the contents.
TEST_F(WindowsTest, F1InTheDrawnNumbersWindowOpensItsPageWhileADrawIsEntered)
{
    dir.Write(ResultsFileName, ThreeDraws);
    ShowMain();
    ASSERT_NE(frm_numbers, nullptr);
    frm_numbers->btn_add->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return frm_numbers->Adding(); }, 2000));
    ASSERT_EQ(QApplication::focusWidget(), frm_numbers->ticket1);
    Key(Qt::Key_F1);
    EXPECT_EQ(ShownHelpContext(), 100);
    CloseHelp();
    // The buttons and the list lead there too.
    for (QWidget *widget : std::initializer_list<QWidget *>{frm_numbers->btn_noaccept, frm_numbers->grid_numbers}) {
        frm_mdi->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frm_mdi));
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_F1);
        EXPECT_EQ(ShownHelpContext(), 100) << widget->objectName().toStdString();
        CloseHelp();
    }
}

// While a draw is edited the list scrolls, by wheel and scroll bar, without a new selection.
TEST_F(WindowsTest, WhileEditingTheListScrollsButKeepsItsSelection)
{
    dir.Write(ResultsFileName, FileOf(DrawRows(200, {1, 2, 3, 4, 5, 6, 7})));
    ShowMain();
    ASSERT_NE(frm_numbers, nullptr);
    TRepeatGrid *grid = frm_numbers->grid_numbers;
    frm_numbers->ShowDraw(10);
    frm_numbers->btn_editClick();
    const int top = grid->TopRow();
    QWheelEvent wheel(QPointF(50, 50), grid->viewport()->mapToGlobal(QPoint(50, 50)), QPoint(), QPoint(0, -240),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &wheel);
    EXPECT_GT(grid->TopRow(), top);
    grid->verticalScrollBar()->setValue(150);
    EXPECT_EQ(grid->TopRow(), 150);
    const TRect cell = grid->CellRect(3, 152);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.Left + 5, cell.Top + 5));
    EXPECT_EQ(grid->Row(), 9);
    EXPECT_EQ(frm_numbers->grid_current->Cells(0, 0), QStringLiteral("10"));
    EXPECT_TRUE(frm_numbers->btn_accept->isVisible());
}

// Restoring a maximised Drawn Numbers window keeps the selected draw in view.
TEST_F(WindowsTest, TheSelectedDrawStaysInViewWhenAMaximisedWindowIsRestored)
{
    dir.Write(ResultsFileName, FileOf(DrawRows(300, {1, 2, 3, 4, 5, 6, 7})));
    ShowMain();
    ASSERT_NE(frm_numbers, nullptr);
    TRepeatGrid *grid = frm_numbers->grid_numbers;
    frm_numbers->SubWindow()->showMaximized();
    QCoreApplication::processEvents();
    frm_numbers->ShowDraw(300);
    frm_numbers->SubWindow()->showNormal();
    QCoreApplication::processEvents();
    EXPECT_LE(grid->TopRow(), 299);
    EXPECT_LT(299, grid->TopRow() + grid->VisibleRowCount());
}
