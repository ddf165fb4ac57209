#include "ShellFixture.h"

#include "platform/Buttons.h"
#include "platform/Panel.h"
#include "platform/StdCtrls.h"

#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>

namespace {
// Runs the About box modally; `inside` runs in its message loop once it is up.
TModalResult RunAbout(const std::function<void()> &inside)
{
    QTimer::singleShot(0, [inside] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(AboutBox));
        inside();
    });
    return AboutBox->ShowModal();
}

void ClickIcon(int times)
{
    for (int i = 0; i < times; ++i)
        QTest::mouseClick(AboutBox->ProgramIcon, Qt::LeftButton, {}, QPoint(20, 20));
}

// Runs `then` once OK's handler of this box waits for a key (gives up after a second).
void WhenWaiting(std::function<void()> then)
{
    auto *timer = new QTimer(AboutBox);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, tries, then] {
        if (AboutBox->Waiting()) {
            timer->stop();
            then();
        } else if (++*tries > 100 || !AboutBox->isVisible()) {
            timer->stop();
        }
    });
    timer->start(10);
}

int VisibleControls()
{
    int n = 0;
    const TAboutBox *b = AboutBox;
    for (const QWidget *w : std::initializer_list<const QWidget *>{b->Panel1, b->ProgramIcon, b->lbl_ProductName, b->Version,
                                                                  b->btn_ok, b->pnl_info, b->Memo1})
        n += w->isHidden() ? 0 : 1;
    return n;
}
} // namespace

class AboutTest : public ShellTest {};

TEST_F(AboutTest, LayoutOfThePanelsPictureTextsAndButton)
{
    TAboutBox *b = AboutBox;
    EXPECT_EQ(b->Caption(), QStringLiteral("About"));
    EXPECT_EQ(b->ClientWidth(), 424);
    EXPECT_FALSE(b->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(b->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(b->Panel1->geometry(), QRect(0, 0, 424, 129));
    EXPECT_EQ(b->pnl_info->geometry(), QRect(0, 129, 424, b->ClientHeight() - 129));
    EXPECT_EQ(b->ProgramIcon->geometry(), QRect(5, 10, 56, 56));
    EXPECT_TRUE(b->ProgramIcon->Stretch());
    EXPECT_EQ(b->lbl_ProductName->pos(), QPoint(105, 5));
    EXPECT_EQ(b->Version->pos(), QPoint(105, 25));
    EXPECT_TRUE(b->Version->font().bold());
    EXPECT_EQ(b->Version->font().pixelSize(), 13);
    EXPECT_EQ(b->btn_ok->geometry(), QRect(315, 10, 99, 31));
    EXPECT_EQ(b->btn_ok->Caption(), QStringLiteral("OK"));
    EXPECT_TRUE(b->btn_ok->Default());
    EXPECT_EQ(b->btn_ok->ModalResult(), mrOk);
    EXPECT_TRUE(b->Memo1->isReadOnly());
    EXPECT_EQ(b->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_FALSE(b->Memo1->Text().isEmpty());

    // The memo stays 4 pixels inside its panel.
    b->show();
    EXPECT_EQ(b->Memo1->geometry(), QRect(4, 4, 416, b->pnl_info->height() - 8));
    b->pnl_info->SetAlign(alNone);
    b->pnl_info->resize(300, 120);
    EXPECT_EQ(b->Memo1->geometry(), QRect(4, 4, 292, 112));
    b->hide();
}

TEST_F(AboutTest, CaptionsAreSetAtTheFirstActivationOnly)
{
    SetVersionInfo(4, 0, QStringLiteral("Quenlow"));
    QString version, product;
    EXPECT_EQ(RunAbout([&] {
                  version = AboutBox->Version->Caption();
                  product = AboutBox->lbl_ProductName->Caption();
                  QTest::mouseClick(AboutBox->btn_ok, Qt::LeftButton);
              }),
              mrOk);
    EXPECT_EQ(version, QStringLiteral("Version 4.0"));
    EXPECT_EQ(product, QStringLiteral("Quenlow"));
    EXPECT_FALSE(AboutBox->isVisible());

    SetVersionInfo(12, 7, QStringLiteral("Other"));
    RunAbout([&] {
        version = AboutBox->Version->Caption();
        product = AboutBox->lbl_ProductName->Caption();
        QTest::keyClick(AboutBox, Qt::Key_Return);
    });
    EXPECT_EQ(version, QStringLiteral("Version 4.0"));
    EXPECT_EQ(product, QStringLiteral("Quenlow"));
}

TEST_F(AboutTest, VersionIsWrittenWithoutLeadingZeros)
{
    SetVersionInfo(12, 5, QStringLiteral("Quenlow"));
    RunAbout([] { AboutBox->btn_ok->click(); });
    EXPECT_EQ(AboutBox->Version->Caption(), QStringLiteral("Version 12.5"));
}

namespace {
// Clicks on the icon before OK, each in a fresh About box.
struct IconClicksRow {
    const char *name;
    int clicks;
    bool hidden;
};
void PrintTo(const IconClicksRow &row, std::ostream *os) { *os << row.clicks << " clicks"; }
class AboutIconClicks : public AboutTest, public ::testing::WithParamInterface<IconClicksRow> {};
} // namespace

TEST_P(AboutIconClicks, OnlyEightThenOkHideEverythingUntilAKey)
{
    const IconClicksRow c = GetParam();
    bool waited = false;
    int visibleWhileWaiting = -1;
    RunAbout([&] {
        ClickIcon(c.clicks);
        EXPECT_EQ(AboutBox->ClickCounter(), 2 * c.clicks);
        WhenWaiting([&] {
            waited = true;
            visibleWhileWaiting = VisibleControls();
            EXPECT_TRUE(AboutBox->isVisible());
            // Only a character key ends the wait: not a function key, an arrow or Shift.
            for (Qt::Key key : {Qt::Key_F5, Qt::Key_Left, Qt::Key_PageDown, Qt::Key_Shift}) {
                QTest::keyClick(AboutBox, key);
                EXPECT_FALSE(AboutBox->KeyFlag()) << QTest::toString(key);
            }
            QTest::keyClick(AboutBox, Qt::Key_Z);
        });
        QTest::mouseClick(AboutBox->btn_ok, Qt::LeftButton);
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(waited, c.hidden);
    if (c.hidden) {
        EXPECT_EQ(visibleWhileWaiting, 0);
    }
    EXPECT_FALSE(AboutBox->isVisible());
    EXPECT_EQ(AboutBox->ClickCounter(), 0);
    EXPECT_EQ(VisibleControls() == 0, c.hidden);
}

INSTANTIATE_TEST_SUITE_P(Icon, AboutIconClicks,
                         ::testing::Values(IconClicksRow{"Seven", 7, false}, IconClicksRow{"Eight", 8, true},
                                           IconClicksRow{"Nine", 9, false}, IconClicksRow{"None", 0, false}),
                         RowName());

TEST_F(AboutTest, TheCounterStartsAgainAfterOk)
{
    RunAbout([] {
        ClickIcon(7);
        AboutBox->btn_ok->click();
    });
    RunAbout([] {
        ClickIcon(1);
        EXPECT_EQ(AboutBox->ClickCounter(), 2);
        AboutBox->btn_ok->click();
    });
    EXPECT_GT(VisibleControls(), 0);
}

TEST_F(AboutTest, AfterTheHiddenRoutineALaterShowingStillCloses)
{
    RunAbout([] {
        ClickIcon(8);
        WhenWaiting([] { QTest::keyClick(AboutBox, Qt::Key_Space); });
        AboutBox->btn_ok->click();
    });
    ASSERT_EQ(VisibleControls(), 0);
    bool shown = false;
    EXPECT_EQ(RunAbout([&] {
                  shown = AboutBox->isVisible();
                  QTest::keyClick(AboutBox, Qt::Key_Escape);
              }),
              mrCancel);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(AboutBox->isVisible());
    EXPECT_EQ(VisibleControls(), 0) << "nothing shows the controls again";
}

TEST_F(AboutTest, EscapeClosesTheBox)
{
    EXPECT_EQ(RunAbout([] { QTest::keyClick(AboutBox, Qt::Key_Escape); }), mrCancel);
    EXPECT_FALSE(AboutBox->isVisible());
}

// A modal window cannot be lost: a dialog transient for the main window without
// minimise or maximise buttons, and back in front when the main window is turned to
// after it was minimised anyway.
TEST_F(AboutTest, TheModalBoxIsATransientDialogThatComesBackWhenMinimised)
{
    ShowMain();
    const auto checkHints = [](QWidget *box) {
        const Qt::WindowFlags flags = box->windowFlags();
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(box->windowHandle() && box->windowHandle()->transientParent() == frm_mdi->windowHandle());
    };
    const TModalResult result = RunAbout([&] {
        checkHints(AboutBox);
        AboutBox->setWindowState(AboutBox->windowState() | Qt::WindowMinimized);
        EXPECT_TRUE(AboutBox->isMinimized());
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(frm_mdi, &activate);
        EXPECT_FALSE(AboutBox->isMinimized());
        EXPECT_TRUE(AboutBox->isVisible());
        AboutBox->btn_ok->Click();
    });
    EXPECT_EQ(result, mrOk);

    // The message boxes are made the same way (their parent is the window that asks).
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("analysis"), QStringLiteral("text"), QMessageBox::Ok, frm_mdi);
    PrepareModalWindow(&box);
    checkHints(&box);
}
