#include "ShellFixture.h"

#include "platform/Buttons.h"
#include "platform/StringGrid.h"
#include "views/Freq.h"

#include <QAction>
#include <QMdiSubWindow>

namespace {

const QByteArray TwoDraws = FileOf({{4, 9, 17, 25, 38, 46, 12}, {3, 8, 21, 30, 33, 41, 27}});

class FrequencyMenuTest : public ShellTest {};

TEST_F(FrequencyMenuTest, ToolsFrequencyOpensTheWindowAndBringsTheSameOneBack)
{
    dir.Write(ResultsFileName, TwoDraws);
    ShowMain();
    ASSERT_TRUE(frm_mdi->mnu_frequency->isEnabled());
    frm_mdi->mnu_frequency->trigger();
    ASSERT_NE(frm_frequency, nullptr);
    Tfrm_frequency *w = frm_frequency;
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->SubWindow()->windowTitle(), "Frequency of Numbers");
    QTest::mouseClick(w->btn_calculate, Qt::LeftButton);
    EXPECT_EQ(w->grid_frequencies->Cells(3, 1), "1");   // 4
    EXPECT_EQ(w->grid_frequencies->Cells(11, 1), "1");  // 12, a bonus ball
    EXPECT_EQ(w->grid_frequencies->Cells(1, 1), "0");   // 2

    // Closed, it is only minimised; chosen again, the same window with its results.
    w->SubWindow()->close();
    EXPECT_EQ(w->WindowState(), wsMinimized);
    frm_mdi->mnu_frequency->trigger();
    EXPECT_EQ(frm_frequency, w);
    EXPECT_EQ(w->WindowState(), wsNormal);
    EXPECT_EQ(w->grid_frequencies->Cells(11, 1), "1");

    // F1 in the window opens its topic.
    w->activateWindow();
    w->btn_calculate->setFocus();
    QTest::keyClick(w->btn_calculate, Qt::Key_F1);
    EXPECT_EQ(ShownHelpContext(), 102);
}

}  // namespace
