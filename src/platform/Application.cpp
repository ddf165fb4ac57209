#include "platform/Application.h"

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/Handler.h"
#include "platform/Help.h"

#include <QEvent>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QStyle>
#include <QToolTip>
#include <algorithm>
#include <exception>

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
        case QEvent::ToolTip:
            if (!app_.ShowHint())
                return true;
            break;
        default:
            break;
        }
        return false;
    }

private:
    TApplication &app_;
};

// Gives Qt the application's hint pause as the tooltip delay.
class THintStyle : public QProxyStyle {
public:
    explicit THintStyle(TApplication &app) : app_(app) {}
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return app_.HintPause();
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    TApplication &app_;
};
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
    QApplication::setStyle(new THintStyle(*this));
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
}

void TApplication::SetShowHint(bool value)
{
    if (showHint_ == value)
        return;
    showHint_ = value;
    if (!value)
        QToolTip::hideText();
}

void TApplication::ProcessMessages()
{
    QCoreApplication::sendPostedEvents();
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
