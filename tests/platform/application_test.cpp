#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/Handler.h"
#include "support/RecordingDialogs.h"

#include <QAction>
#include <QHelpEvent>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

TEST(DefaultHandler, ShowsTheMessageInAnErrorBoxAndAbandonsTheRestOfTheHandler)
{
    Application.Initialize();
    RecordingDialogs dialogs;
    bool rest = false;
    RunHandler([&] {
        throw EConvertError(QStringLiteral("'x' is not a valid integer value"));
        rest = true;
    });
    EXPECT_FALSE(rest);
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Boxes()[0].text, QStringLiteral("'x' is not a valid integer value"));
    EXPECT_EQ(dialogs.Boxes()[0].type, mtError);
    EXPECT_EQ(dialogs.Boxes()[0].buttons, TMsgDlgButtons(mbOK));
    EXPECT_FALSE(dialogs.Boxes()[0].plain);

    // A handler connected to a signal through Guarded, with a foreign exception.
    QAction action(nullptr);
    QObject::connect(&action, &QAction::triggered, Guarded([](bool) { throw std::runtime_error("disk on fire"); }));
    action.trigger();
    EXPECT_EQ(dialogs.LastText(), QStringLiteral("disk on fire"));
}

TEST(RecordingDialogs, AnswersFromTheQueueThenWithTheFirstButtonAskedFor)
{
    RecordingDialogs dialogs;
    dialogs.Answer(mrNo);
    EXPECT_EQ(MessageDlg(QStringLiteral("a"), mtConfirmation, mbYes | mbNo), mrNo);
    ShowMessage(QStringLiteral("plain")); // takes no answer from the queue
    struct Case {
        TMsgDlgButtons buttons;
        TModalResult answer;
    };
    for (const Case c : {Case{mbYes | mbNo, mrYes}, Case{mbNo | mbCancel, mrNo}, Case{mbOK | mbIgnore, mrOk},
                         Case{mbIgnore, mrIgnore}, Case{0, mrOk}})
        EXPECT_EQ(MessageDlg(QStringLiteral("q"), mtWarning, c.buttons), c.answer);
    ASSERT_EQ(dialogs.Count(), 7);
    EXPECT_TRUE(dialogs.Boxes()[1].plain);
    EXPECT_EQ(dialogs.Boxes()[1].text, QStringLiteral("plain"));
    EXPECT_EQ(dialogs.Boxes()[0].answer, mrNo);
    EXPECT_EQ(dialogs.Texts().first(), QStringLiteral("a"));
}

TEST(RecordingDialogs, NestedRecordersPutBackTheOneBefore)
{
    RecordingDialogs outer;
    {
        RecordingDialogs inner;
        ShowMessage(QStringLiteral("inner"));
        EXPECT_EQ(inner.Count(), 1);
    }
    ShowMessage(QStringLiteral("outer"));
    EXPECT_EQ(outer.Count(), 1);
    EXPECT_EQ(outer.LastText(), QStringLiteral("outer"));
}

TEST(RealDialogs, OnAPlatformWhereNobodyCanAnswerTheyTakeTheFirstButtonInsteadOfWaiting)
{
    // The test main runs offscreen: a real box would wait for ever.
    EXPECT_EQ(MessageDlg(QStringLiteral("Save?"), mtConfirmation, mbNo | mbYes), mrYes);
    EXPECT_EQ(MessageDlg(QStringLiteral("Go on?"), mtWarning, mbCancel | mbIgnore), mrCancel);
    ShowMessage(QStringLiteral("shown on the error output"));
}

namespace {
class TPaintNotingForm : public TForm {
public:
    using TForm::TForm;
    bool painted = false;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        painted = true;
        TForm::paintEvent(event);
    }
};
} // namespace

TEST(Application, FormsHeldBackAreMadeOnceTheMainFormHasPaintedOrAtTheFirstInput)
{
    TPaintNotingForm *main = nullptr;
    Application.CreateForm(main);
    ASSERT_EQ(Application.MainForm(), main);
    TForm *later = nullptr;
    Application.CreateFormLater(later);
    QCoreApplication::processEvents();
    EXPECT_EQ(later, nullptr); // nothing on the screen yet
    main->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return later != nullptr; }));
    EXPECT_TRUE(main->painted);
    EXPECT_TRUE(later->isHidden()); // made, not shown
    // With the first picture there, a form asked for later is made at once.
    TForm *after = nullptr;
    Application.CreateFormLater(after);
    EXPECT_NE(after, nullptr);
    Application.DestroyForms();
    EXPECT_EQ(later, nullptr);
    EXPECT_EQ(after, nullptr);

    // A key or a click before the first picture may open any form: the held-back ones
    // are made before it is handled.
    for (bool key : {true, false}) {
        SCOPED_TRACE(key ? "key" : "click");
        Application.CreateForm(main);
        Application.CreateFormLater(later);
        if (key)
            QTest::keyClick(main, Qt::Key_A);
        else
            QTest::mouseClick(main, Qt::LeftButton);
        EXPECT_NE(later, nullptr);
        EXPECT_FALSE(main->painted);
        Application.DestroyForms();
        EXPECT_EQ(later, nullptr);
    }
}

TEST(Application, ProcessMessagesRunsWhatIsWaiting)
{
    int runs = 0;
    QTimer::singleShot(0, [&] { ++runs; });
    QMetaObject::invokeMethod(qApp, [&] { ++runs; }, Qt::QueuedConnection);
    Application.ProcessMessages();
    EXPECT_EQ(runs, 2);
}

TEST(Application, HintsCanBeSwitchedOffAndHaveAPause)
{
    Application.Initialize();
    Application.SetHintPause(2000);
    EXPECT_EQ(Application.HintPause(), 2000);
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 2000);

    QWidget w;
    w.setToolTip(QStringLiteral("tip"));
    w.show();
    int tooltips = 0;
    struct Counter : QObject {
        int *n;
        explicit Counter(int *count) : n(count) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::ToolTip)
                ++*n;
            return false;
        }
    } counter(&tooltips);
    w.installEventFilter(&counter);
    Application.SetShowHint(false);
    QHelpEvent off(QEvent::ToolTip, QPoint(1, 1), w.mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(&w, &off);
    EXPECT_EQ(tooltips, 0);
    Application.SetShowHint(true);
    QHelpEvent on(QEvent::ToolTip, QPoint(1, 1), w.mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(&w, &on);
    EXPECT_EQ(tooltips, 1);
    Application.SetHintPause(800);
}
