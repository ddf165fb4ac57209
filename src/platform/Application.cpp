#include "platform/Application.h"

#include "platform/Dialogs.h"
#include "base/Exception.h"
#include "base/Handler.h"
#include "platform/Help.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

#ifdef ANALYSIS_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

TApplication Application;

namespace {
// F1 anywhere opens the help at the current context; hints off eats tooltips.
class TApplicationFilter : public QObject {
public:
    explicit TApplicationFilter(TApplication &app) : QObject(qApp), app_(app) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
            // Input may open any form: those held back are made first.
            if (app_.HasLaterForms())
                RunHandler([this] { app_.CreateLaterForms(); });
            break;
        case QEvent::Paint:
            if (watched == app_.MainForm())
                app_.MainFormPainted();
            break;
        default:
            break;
        }
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier && watched->isWidgetType()) {
                const int context = CurrentHelpContext();
                RunHandler([&] { app_.HelpContext(context ? context : 1); });
                return true;
            }
            break;
        }
        case QEvent::ShortcutOverride: {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
                event->accept();
                return false;
            }
            break;
        }
        case QEvent::WindowStateChange:
            // Minimised while it holds the input (a window manager offers that even where
            // the box asks for no such button): back at once, once the change is done.
            if (watched == QApplication::activeModalWidget() && static_cast<QWidget *>(watched)->isMinimized())
                QMetaObject::invokeMethod(qApp, [] { RunHandler([] { BringBackModalWindow(); }); }, Qt::QueuedConnection);
            break;
        case QEvent::WindowActivate:
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
            // A modal box that was minimised comes back when the program is turned to.
            if (QApplication::activeModalWidget())
                RunHandler([] { BringBackModalWindow(); });
            break;
        case QEvent::ToolTip:
            if (!app_.ShowHint())
                return true;
            if (app_.HintWindowClass() && watched->isWidgetType()) {
                // A control without a hint leaves the event to its parent, as Qt does.
                auto *control = static_cast<QWidget *>(watched);
                if (control->toolTip().isEmpty())
                    return false;
                RunHandler([&] { app_.ActivateHint(control); });
                event->accept();
                return true;
            }
            break;
        default:
            break;
        }
        if (app_.HintControl())
            WatchShowingHint(watched, event);
        return false;
    }

private:
    // A hint goes when the mouse leaves its control, or on a press, a key or a wheel.
    void WatchShowingHint(QObject *watched, QEvent *event)
    {
        QWidget *control = app_.HintControl();
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
        case QEvent::ApplicationDeactivate:
            app_.CancelHint();
            break;
        case QEvent::Leave:
        case QEvent::Hide:
        case QEvent::WindowDeactivate:
            if (watched == control || watched == control->window() ||
                (watched->isWidgetType() && static_cast<QWidget *>(watched)->isAncestorOf(control)))
                app_.CancelHint();
            break;
        case QEvent::MouseMove:
            // Windows see every move, also over controls that do not track the mouse.
            if (watched->isWindowType()) {
                const QPoint at = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
                if (!QRect(control->mapToGlobal(QPoint(0, 0)), control->size()).contains(at))
                    app_.CancelHint();
            }
            break;
        default:
            break;
        }
    }

    TApplication &app_;
};

// The application's style: Qt's own, with the application's hint pause as the tooltip
// delay, and tall scroll bars drawn in bands.
class TApplicationStyle : public QProxyStyle {
public:
    explicit TApplicationStyle(TApplication &app) : app_(app) {}
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return app_.HintPause();
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    // Qt's raster engine hands a gradient fill of more than about 96 lines to a pool of
    // threads, split by lines: the groove of a list's vertical scroll bar was the first
    // such fill of a run, and starting the pool's threads cost a millisecond or more of
    // the first picture. A tall scroll bar is drawn in bands of fewer lines instead, each
    // into a picture of its own that is then copied in place (the style sets clip
    // rectangles of its own, so a band cannot be a clip on the painter).
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        constexpr int Band = 64;
        const QRect r = option ? option->rect : QRect();
        const QPaintDevice *device = painter ? painter->device() : nullptr;
        // Only where a logical pixel is a device pixel (a widget rendered into a sharper
        // picture reports its own ratio, the painter's device transform tells).
        if (control != CC_ScrollBar || r.height() <= Band || !device || device->devicePixelRatioF() != 1.0
            || painter->transform().type() > QTransform::TxTranslate || painter->deviceTransform().type() > QTransform::TxTranslate) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        QImage picture(r.width(), Band, QImage::Format_ARGB32_Premultiplied);
        for (int top = r.top(); top <= r.bottom(); top += Band) {
            picture.fill(Qt::transparent);
            {
                QPainter p(&picture);
                p.setRenderHints(painter->renderHints());
                p.setFont(painter->font());
                p.setPen(painter->pen());
                p.setBrush(painter->brush());
                p.translate(-r.left(), -top);
                QProxyStyle::drawComplexControl(control, option, &p, widget);
            }
            const int height = std::min(Band, r.bottom() + 1 - top);
            painter->drawImage(QPoint(r.left(), top), picture, QRect(0, 0, r.width(), height));
        }
    }

private:
    TApplication &app_;
};
} // namespace

namespace {
// Sends the requests waiting in the connection to the window system (under X, the new
// window's map request) without waiting for an answer, so that the window manager frames
// and maps the window while the program goes on with its own work.
void FlushWindowSystem()
{
#ifdef ANALYSIS_HAVE_XCB
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (xcb_connection_t *connection = x11 ? x11->connection() : nullptr)
        xcb_flush(connection);
#endif
}
} // namespace

TQtApplication::TQtApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TQtApplication::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    RunHandler([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

namespace {
// The default handler reports through the message boxes as soon as there is an
// application, even before anything calls Initialize (tests of single controls).
void InstallReporter()
{
    SetExceptionReporter([](const QString &message) { Application.ShowException(message); });
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(InstallReporter)

TApplication::TApplication() = default;

TApplication::~TApplication() = default;

void TApplication::Initialize()
{
    if (initialized_ || !qApp)
        return;
    initialized_ = true;
    InstallReporter();
    filter_ = new TApplicationFilter(*this);
    qApp->installEventFilter(filter_);
    // A click on a window that a modal box blocks reaches no widget; the window system
    // still gives that window the focus.
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, filter_, [](QWindow *window) {
        if (window && QApplication::activeModalWidget())
            RunHandler([] { BringBackModalWindow(); });
    });
    QApplication::setStyle(new TApplicationStyle(*this));
}

void TApplication::SetIcon(const QIcon &icon)
{
    icon_ = icon;
    if (qApp)
        QApplication::setWindowIcon(icon);
}

void TApplication::SetHintPause(int milliseconds)
{
    hintPause_ = std::max(0, milliseconds);
    QToolTip::hideText();
    CancelHint();
}

void TApplication::SetShowHint(bool value)
{
    if (showHint_ == value)
        return;
    showHint_ = value;
    if (!value) {
        QToolTip::hideText();
        CancelHint();
        delete hintWindow_.data();
    }
}

QWidget *TApplication::HintControl() const
{
    return hintWindow_ && hintWindow_->isVisible() ? hintControl_.data() : nullptr;
}

bool TApplication::ActivateHint(QWidget *control)
{
    const QString hint = control ? control->toolTip() : QString();
    if (hint.isEmpty() || !hintWindowClass_ || !showHint_)
        return false;
    // Resting again on the control whose hint is up leaves the hint where it is, unless
    // the pointer is so far away that a hint there would not touch this one.
    if (HintControl() == control && HintWindow() && HintWindow()->Caption() == hint) {
        const QRect up = HintWindow()->geometry();
        const TPoint p = MousePosition();
        if (up.adjusted(-up.width(), -up.height(), up.width(), up.height()).contains(QPoint(p.X, p.Y)))
            return true;
    }
    QWidget *owner = control->window();
    THintWindow *window = HintWindow();
    if (!window) {
        window = hintWindowClass_();
        window->SetColor(hintColor_);
        hintWindow_ = window;
    }
    // The hint window belongs to the control's window (on Wayland its transient parent).
    if (window->parentWidget() != owner) {
        window->hide();
        window->setParent(owner, window->windowFlags());
    }
    hintControl_ = control;
    TRect rect = window->CalcHintRect(hint);
    const TPoint pointer = MousePosition();
    // Below the pointer's arrow, as tooltips sit.
    rect = TRect{pointer.X, pointer.Y + 20, pointer.X + rect.Width(), pointer.Y + 20 + rect.Height()};
    window->ActivateHint(rect, hint);
    if (!hintHideTimer_) {
        hintHideTimer_ = new QTimer(qApp);
        hintHideTimer_->setSingleShot(true);
        QObject::connect(hintHideTimer_, &QTimer::timeout, [this] { CancelHint(); });
    }
    hintHideTimer_->start(hintHidePause_);
    return true;
}

void TApplication::CancelHint()
{
    hintControl_ = nullptr;
    if (hintHideTimer_)
        hintHideTimer_->stop();
    if (THintWindow *window = HintWindow())
        window->ReleaseHint();
}

void TApplication::ProcessMessages()
{
    // processEvents sends the posted events itself, with both the glib and the unix dispatcher.
    // Qt tells nothing public of what is waiting (posted events, window system events, due
    // timers), so a pass that would find nothing cannot be told from one that would: a loop's
    // pace (TMessagePace) bounds how long a message waits instead.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::HandleMessage()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void TApplication::AdoptForm(TForm *form)
{
    if (!mainForm_)
        mainForm_ = form;
    forms_.emplace_back(form);
}

void TApplication::CreateLaterForms()
{
    std::vector<std::function<void()>> forms;
    forms.swap(laterForms_);
    for (const auto &create : forms)
        create();
}

void TApplication::MainFormPainted()
{
    mainPainted_ = true;
    // After this paint and the rest of the first picture.
    if (laterForms_.empty() || laterQueued_)
        return;
    laterQueued_ = true;
    QMetaObject::invokeMethod(qApp, [this] {
        laterQueued_ = false;
        RunHandler([this] { CreateLaterForms(); });
    }, Qt::QueuedConnection);
}

void TApplication::RunCreate(TForm *form)
{
    form->DoCreate();
}

int TApplication::Run()
{
    Initialize();
    if (mainForm_ && !terminated_) {
        // The loop ends when the main form closes (or on Terminate).
        QApplication::setQuitOnLastWindowClosed(false);
        QObject::connect(mainForm_, &TForm::Closed, qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        switch (mainForm_->WindowState()) {
        case wsMaximized: mainForm_->showMaximized(); break;
        case wsMinimized: mainForm_->showMinimized(); break;
        case wsNormal: mainForm_->Show(); break;
        }
        // Without a window manager nobody else gives the new window the focus.
        mainForm_->raise();
        mainForm_->activateWindow();
        // The old platform activated the main window as it showed it, before its first
        // paint. The window system activates it later (under X once the window manager has
        // mapped it, after the empty frame has been painted): its activation handler runs
        // now, while the window manager maps the window, and the window system's
        // activation finds that work done.
        FlushWindowSystem();
        mainForm_->DoActivate();
        if (!terminated_)
            QCoreApplication::exec();
        terminated_ = true;
    }
    DestroyForms();
    return exitCode_;
}

void TApplication::Terminate(int exitCode)
{
    exitCode_ = exitCode;
    terminated_ = true;
    if (qApp)
        QCoreApplication::exit(exitCode);
}

void TApplication::DestroyForms()
{
    // Last created first; the main form last of all.
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) {
        TForm *f = it->data();
        if (f && f != mainForm_)
            f->Free();
    }
    if (mainForm_)
        mainForm_->Free();
    forms_.clear();
    laterForms_.clear();
    mainPainted_ = false;
    mainForm_ = nullptr;
}

bool TApplication::HelpContext(int context)
{
    return ShowHelp(helpFile_, context);
}

void TApplication::ShowException(const QString &message)
{
    Dialogs().MessageDlg(message, mtError, mbOK);
}

void Halt(int exitCode)
{
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

void PrepareDisplayConnection()
{
    // The user's own choice stands.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}
