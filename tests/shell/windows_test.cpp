#include "ShellFixture.h"

#include "support/WarningTrap.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPixmap>

namespace {
const QByteArray ThreeDraws = "[Number Information]\nfrom=49\nhow many=7\n[user numbers]\n"
                              "1=4 9 17 25 38 46 12\n2=3 8 21 30 33 41 27\n3=1 2 3 4 5 6 7\n";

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
