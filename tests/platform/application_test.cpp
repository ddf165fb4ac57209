#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "base/Exception.h"
#include "base/Handler.h"
#include "support/RecordingDialogs.h"

#include <QFontMetrics>
#include <QMessageBox>

#include <QAction>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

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

TEST(RealDialogs, ABoxWithAShortMessageIsWideEnoughForItsTitle)
{
    for (const QString &title : {QStringLiteral("analysis"), QStringLiteral("analysis - Lotto 6aus49 with Superzahl")}) {
        SCOPED_TRACE(title.toStdString());
        QMessageBox plain(QMessageBox::Question, title, QStringLiteral("OK?"));
        plain.addButton(QMessageBox::Ok);
        plain.show();
        QMessageBox fitted(QMessageBox::Question, title, QStringLiteral("OK?"));
        fitted.addButton(QMessageBox::Ok);
        FitMessageBoxToTitle(fitted);
        fitted.show();
        EXPECT_LT(plain.width(), TitleBarWidth(title)); // the fault: the box is as wide as its text
        EXPECT_GE(fitted.width(), TitleBarWidth(title));
        EXPECT_GT(TitleBarWidth(title), QFontMetrics(plain.font()).horizontalAdvance(title));
    }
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
    QPointer<TPaintNotingForm> main;
    Application.CreateForm(main);
    ASSERT_EQ(Application.MainForm(), main);
    QPointer<TForm> later;
    Application.CreateFormLater(later);
    QCoreApplication::processEvents();
    EXPECT_EQ(later, nullptr); // nothing on the screen yet
    main->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return later != nullptr; }));
    EXPECT_TRUE(main->painted);
    EXPECT_TRUE(later->isHidden()); // made, not shown
    // With the first picture there, a form asked for later is made at once.
    QPointer<TForm> after;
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

// A paced pass runs what is waiting the first time, after Expire and once the interval has
// passed (seen at a call that reads the clock); one that follows a real pass sooner returns
// without touching the queue.
TEST(Application, PacedProcessMessagesRunsTheFirstPassThenAtMostOncePerInterval)
{
    int runs = 0;
    const auto post = [&] { QMetaObject::invokeMethod(qApp, [&] { ++runs; }, Qt::QueuedConnection); };
    TMessagePace pace;
    post();
    Application.ProcessMessages(pace);
    EXPECT_EQ(runs, 1) << "the first pass of a loop is a real one";

    // Soon after a real pass: skipped. Timed from before that pass, so a slow machine
    // only leaves the check out, never fails it.
    for (int attempt = 0; attempt < 20; ++attempt) {
        pace.Expire();
        QElapsedTimer since;
        since.start();
        Application.ProcessMessages(pace);
        runs = 0;
        post();
        Application.ProcessMessages(pace);
        const int ranSoon = runs;
        const bool soon = since.nsecsElapsed() < TMessagePace::IntervalNs;
        Application.ProcessMessages();
        if (!soon)
            continue;
        EXPECT_EQ(ranSoon, 0) << "a pass within the interval waits";
        EXPECT_EQ(runs, 1) << "and the next real one runs it";
        break;
    }
    runs = 0;
    post();
    pace.Expire();
    Application.ProcessMessages(pace);
    EXPECT_EQ(runs, 1) << "an expired pace makes a real pass";

    // Once the interval has passed, the next call that reads the clock makes a real pass.
    post();
    std::this_thread::sleep_for(std::chrono::nanoseconds(2 * TMessagePace::IntervalNs));
    for (int call = 1; call < TMessagePace::ClockEvery; ++call)
        Application.ProcessMessages(pace);
    EXPECT_EQ(runs, 1) << "the clock is read at every ClockEvery-th call";
    Application.ProcessMessages(pace);
    EXPECT_EQ(runs, 2) << "once the interval has passed";

    // The unpaced call is always a real pass, however soon.
    post();
    Application.ProcessMessages();
    EXPECT_EQ(runs, 3);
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

// The application's style draws tall scroll bars in bands (so that the raster engine keeps
// their fills in this thread); every pixel must come out as Qt's own style draws it in one
// go, in every state a list's scroll bar takes.
TEST(Application, TallScrollBarsLookAsTheStyleDrawsThem)
{
    Application.Initialize();
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_TRUE(plain);
    struct Case {
        const char *what;
        Qt::Orientation orientation;
        QSize size;
        int value;
        bool enabled;
        bool sliderDown;
        qreal ratio;
    };
    const Case cases[] = {
        {"a list's bar at the top", Qt::Vertical, {14, 367}, 0, true, false, 1.0},
        {"in the middle, slider held", Qt::Vertical, {14, 367}, 500, true, true, 1.0},
        {"at the end, a band that is not full", Qt::Vertical, {16, 451}, 1000, true, false, 1.0},
        {"just over one band", Qt::Vertical, {14, 65}, 300, true, false, 1.0},
        {"turned off", Qt::Vertical, {14, 300}, 0, false, false, 1.0},
        {"sharp picture", Qt::Vertical, {14, 367}, 250, true, false, 2.0},
        {"horizontal", Qt::Horizontal, {500, 14}, 700, true, false, 1.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QScrollBar bar(c.orientation);
        bar.setRange(0, 1000);
        bar.setPageStep(40);
        bar.setValue(c.value);
        bar.setEnabled(c.enabled);
        bar.setSliderDown(c.sliderDown);
        bar.resize(c.size);
        auto draw = [&](QStyle *style) {
            bar.setStyle(style);
            QImage image(c.size * c.ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(c.ratio);
            image.fill(Qt::magenta);
            bar.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            return image;
        };
        const QImage banded = draw(QApplication::style());
        const QImage whole = draw(plain.get());
        bar.setStyle(nullptr);
        ASSERT_EQ(banded.size(), whole.size());
        int differing = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                if (banded.pixel(x, y) != whole.pixel(x, y) && differing++ == 0)
                    first = {x, y};
        EXPECT_EQ(differing, 0) << "first at " << first.x() << "," << first.y();
    }
}
