#include "shell/ShellFixture.h"
#include "views/Guesses.h"

#include "controls/Ticket.h"
#include "data/guesses.h"
#include "platform/Buttons.h"
#include "platform/StringGrid.h"
#include "support/WindowTest.h"

#include <QImage>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QScreen>

TEST_F(ShellTest, ToolsGuessesOpensTheGuessesWindowOnce)
{
    dir.Write(GuessesFileName, "[guessed numbers]\r\n1=19/11/1994:2:1:2:3:4:5:6:\r\n");
    ShowMain();
    ASSERT_TRUE(frm_mdi->mnu_guesses->isEnabled());
    frm_mdi->mnu_guesses->trigger();
    ASSERT_NE(frm_guesses, nullptr);
    Tfrm_guesses *w = frm_guesses;
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Caption(), QStringLiteral("Guesses"));
    EXPECT_EQ(w->HelpContext(), 103);
    EXPECT_EQ(w->GuessCount, 1);

    // Closing only minimises; choosing it again restores the same window without reloading.
    w->grid_guesses->SetCell(0, 0, QStringLiteral("kept"));
    w->SubWindow()->close();
    frm_mdi->mnu_guesses->trigger();
    EXPECT_EQ(frm_guesses, w);
    EXPECT_EQ(w->WindowState(), wsNormal);
    EXPECT_EQ(w->grid_guesses->Cells(0, 0), QStringLiteral("kept"));
    EXPECT_EQ(dialogs.Count(), 0);
}

namespace {

// Pure red pixels of the widget as the main window last painted it.
int RedPixelsShown(QWidget *widget)
{
    QCoreApplication::processEvents();
    const QPoint at = widget->mapTo(frm_mdi, QPoint(0, 0));
    const QImage shot =
        frm_mdi->screen()->grabWindow(frm_mdi->winId(), at.x(), at.y(), widget->width(), widget->height()).toImage();
    int red = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            red += (shot.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
    return red;
}

} // namespace

TEST_F(ShellTest, TheGuessesFramesFollowASaveInTheDrawnNumbersWindow)
{
    // The guess is for draw 2, which the file does not hold yet.
    dir.Write(ResultsFileName, FileOf({{10, 11, 12, 13, 14, 15, 16}}));
    dir.Write(GuessesFileName, "[guessed numbers]\r\n1=26/11/1994:1:1:2:3:4:5:6:\r\n");
    ShowMain();
    frm_mdi->mnu_guesses->trigger();
    ASSERT_NE(frm_guesses, nullptr);
    // Below the Drawn Numbers window, so that the first row stays in view while the draw is entered.
    frm_guesses->SubWindow()->move(0, frm_numbers->SubWindow()->geometry().bottom() - 60);
    EXPECT_EQ(RedPixelsShown(frm_guesses->grid_guesses), 0);

    Click(frm_numbers->btn_add);
    for (int n = 1; n <= 6; ++n)
        Mark(frm_numbers->ticket1, n);
    Mark(frm_numbers->ticket1, 7, true);
    Click(frm_numbers->btn_accept);
    Click(frm_numbers->btn_save);
    ASSERT_EQ(DrawResults->RowCount(), 2);
    EXPECT_EQ(dialogs.Count(), 0) << dialogs.LastText().toStdString();
    // Six numbers framed, with no need to bring the Guesses window to the front.
    EXPECT_GT(RedPixelsShown(frm_guesses->grid_guesses), 6 * 40);
}
