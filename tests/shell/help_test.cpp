/*
 * Drives the help by context number, by F1 and by links, then checks which topic is shown and
 * where the window stands. Application.HelpContext opens a topic and tells whether it could;
 * ShownHelpContext and HelpWindow read the outcome back. The help window and the help file name
 * outlast a single call, so the F1 tests close the help between cases and the test that changes
 * the file name puts it back. Placement is also checked as plain arithmetic through
 * HelpWindowPlace, without a window.
 */
#include "ShellFixture.h"

#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>

class HelpTest : public ShellTest {};

// Every topic links to every other one (the bar at its top), so none is reachable only
// through the contents.
TEST_F(HelpTest, EveryContextHasATopicWhoseLinksLeadToTopics)
{
    // 105 is left out because it has no topic; the next test depends on that gap.
    const QList<int> contexts = {1, 100, 101, 102, 103, 104, 106, 107};
    for (int context : contexts) {
        SCOPED_TRACE(context);
        ASSERT_TRUE(Application.HelpContext(context));
        EXPECT_EQ(ShownHelpContext(), context);
        QFile f(QStringLiteral(":/help/analysis/%1.html").arg(context));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(html.contains(QStringLiteral("<title>")));
        static const QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
        QSet<QString> targets;
        for (auto it = link.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            targets.insert(target);
            EXPECT_TRUE(QFile::exists(QStringLiteral(":/help/analysis/") + target)) << target.toStdString();
        }
        // The inner loop includes the topic itself, so the bar has to link to its own page too.
        for (int other : contexts)
            EXPECT_TRUE(targets.contains(QStringLiteral("%1.html").arg(other))) << other;
    }
    EXPECT_EQ(dialogs.Count(), 0);
}

TEST_F(HelpTest, AMissingTopicIsReported)
{
    EXPECT_FALSE(Application.HelpContext(105));
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_TRUE(dialogs.LastText().contains(QStringLiteral("105")));
    Application.SetHelpFile(QStringLiteral("other.hlp"));
    EXPECT_FALSE(Application.HelpContext(1));
    EXPECT_EQ(dialogs.LastText(), QStringLiteral("Cannot find the help file other.hlp."));
    // Application is global: without this, the wrong file name would stay in force for code that
    // runs later in the same process.
    Application.SetHelpFile(QStringLiteral("analysis.hlp"));
}

TEST_F(HelpTest, F1OpensTheContextOfTheFocusedControlOrOfTheNearestThatHasOne)
{
    TForm *form = TForm::Create<TForm>();
    form->SetHelpContext(102);
    auto *panel = new QWidget(form);
    auto *plain = new QLineEdit(panel);
    auto *own = new QLineEdit(panel);
    // The panel and the plain edit get no context, so F1 on the plain edit has to climb past the
    // panel to the form's 102.
    SetHelpContext(own, 100);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));

    struct Case {
        QWidget *focus;
        int context;
    };
    for (const Case c : {Case{own, 100}, Case{plain, 102}}) {
        c.focus->setFocus();
        QTest::keyClick(c.focus, Qt::Key_F1);
        EXPECT_EQ(ShownHelpContext(), c.context);
        CloseHelp();
    }
    // Nothing with a context: the contents.
    form->SetHelpContext(0);
    plain->setFocus();
    QTest::keyClick(plain, Qt::Key_F1);
    EXPECT_EQ(ShownHelpContext(), 1);
    form->Free();
}

TEST_F(HelpTest, F1OnAHighlightedMenuItemUsesThatItemsContext)
{
    ShowMain();
    QMenu menu;
    QAction *withContext = menu.addAction(QStringLiteral("Last"));
    SetHelpContext(withContext, 104);
    QAction *plain = menu.addAction(QStringLiteral("Plain"));
    SetHelpContext(&menu, 103);
    // An item without a context takes the menu's.
    for (const auto &[item, context] : {std::pair{withContext, 104}, std::pair{plain, 103}}) {
        int shown = -1;
        // exec() blocks in its own event loop, so the key press is queued beforehand and runs
        // inside it. The context is read before close(), which ends exec().
        QTimer::singleShot(0, [&, item = item] {
            menu.setActiveAction(item);
            QTest::keyClick(&menu, Qt::Key_F1);
            shown = ShownHelpContext();
            menu.close();
        });
        menu.exec(QPoint(10, 10));
        EXPECT_EQ(shown, context);
        CloseHelp();
    }
}

TEST_F(HelpTest, LinksMoveBetweenTopics)
{
    ASSERT_TRUE(Application.HelpContext(1));
    QTextBrowser *browser = HelpWindow()->findChild<QTextBrowser *>();
    ASSERT_NE(browser, nullptr);
    browser->setSource(QUrl(QStringLiteral("qrc:/help/analysis/106.html")));
    EXPECT_EQ(ShownHelpContext(), 106);
    EXPECT_TRUE(HelpWindow()->windowTitle().startsWith(QStringLiteral("Pair Frequency")));
}

TEST(HelpPlace, BesideTheOwnerWhereItFitsElseCentredAndAlwaysOnTheScreen)
{
    const QRect screen(0, 0, 1280, 900);
    const QSize help(460, 420);
    struct Case {
        const char *name;
        QRect owner;
        QPoint expected;
    };
    // A gap of 8 is kept beside the owner: its last column is 709, so the help starts at 717; on
    // the left 560 - 8 - 460 = 92. Centring uses the owner's integer centre: 639 - 230 = 409 and
    // 449 - 210 = 239. In the fourth case y would be 899 - 210 = 689 and is pulled up to 900 - 420
    // = 480.
    const Case cases[] = {
        {"room on the right", QRect(10, 50, 700, 500), QPoint(717, 50)},
        {"room on the left only", QRect(560, 50, 700, 500), QPoint(92, 50)},
        {"maximised: centred", QRect(0, 0, 1280, 900), QPoint(409, 239)},
        {"centred, kept on the screen", QRect(-300, 700, 1400, 400), QPoint(169, 480)},
        {"wider than the screen: centred on it", QRect(-300, 0, 2000, 900), QPoint(469, 239)},
        {"help larger than the screen", QRect(0, 0, 300, 300), QPoint(0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The last case is recognised by its owner rectangle and gets a help size larger than the
        // screen.
        const QSize size = c.owner == QRect(0, 0, 300, 300) ? QSize(2000, 1000) : help;
        EXPECT_EQ(HelpWindowPlace(c.owner, size, screen), c.expected);
    }
}

// Escape closes the help; opened again it stands where the user left it, also when the
// window was destroyed in between (help always comes back).
TEST_F(HelpTest, EscapeClosesItAndItComesBackWhereItWasLeftEvenAfterItWasDestroyed)
{
    ShowMain();
    ASSERT_TRUE(Application.HelpContext(1));
    QWidget *help = HelpWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    help->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : help, Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());

    ASSERT_TRUE(Application.HelpContext(100));
    EXPECT_EQ(HelpWindow(), help);
    help->move(37, 41);  // the user moves it
    QCoreApplication::processEvents();
    help->close();
    ASSERT_TRUE(Application.HelpContext(1));
    EXPECT_EQ(help->pos(), QPoint(37, 41));

    // With the widget gone, the position has to come from somewhere other than the widget itself.
    delete help;  // destroyed
    ASSERT_TRUE(Application.HelpContext(1));
    QWidget *again = HelpWindow();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->pos(), QPoint(37, 41));
    EXPECT_EQ(ShownHelpContext(), 1);

    // Its native window destroyed behind Qt's back: shown again all the same.
    again->windowHandle()->destroy();
    // The QWidget still exists here but has lost its platform window, so showing it again has to
    // create a new handle.
    ASSERT_TRUE(Application.HelpContext(100));
    QWidget *third = HelpWindow();
    EXPECT_TRUE(third->isVisible());
    ASSERT_NE(third->windowHandle(), nullptr);
    EXPECT_NE(third->windowHandle()->handle(), nullptr);
    EXPECT_EQ(ShownHelpContext(), 100);
}
