#include "shell/ShellFixture.h"
#include "views/Guesses.h"

#include "data/guesses.h"
#include "platform/StringGrid.h"

#include <QMdiSubWindow>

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
