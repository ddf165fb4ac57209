#pragma once

#include "platform/Form.h"
#include "platform/HintWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QIcon>
#include <QString>
#include <algorithm>
#include <functional>
#include <vector>

// The Qt application with a last line of defence: an exception that escapes an event
// handler anyway is reported by the default handler instead of reaching Qt.
class TQtApplication : public QApplication {
public:
    TQtApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Paces the event passes of a loop that runs the event loop after each step
// (TApplication::ProcessMessages with a pace): the first pass of the loop is a real one,
// and so is the first after IntervalNs has passed since the last; a call sooner returns
// at once. The clock is read at every ClockEvery-th call only (a read costs as much as a
// short step), so no message waits longer than IntervalNs and ClockEvery - 1 steps.
// Inline, since a loop calls it after every step.
class TMessagePace {
public:
    static constexpr qint64 IntervalNs = 250'000;
    static constexpr int ClockEvery = 8;
    // The next pass is a real one however soon it comes (say, after the loop's last step).
    void Expire() { passed_ = false; }
    // Whether this call is to make a real pass.
    bool Due()
    {
        if (!passed_)
            return true;
        if (++calls_ < ClockEvery)
            return false;
        calls_ = 0;
        return last_.nsecsElapsed() >= IntervalNs;
    }
    // A real pass has just ended.
    void Passed()
    {
        passed_ = true;
        calls_ = 0;
        last_.start();
    }

private:
    QElapsedTimer last_;  // since the end of the last real pass
    int calls_ = 0;       // since the last clock read
    bool passed_ = false;
};

// Before the application object: paints an X server shows at once without a round trip each.
// A progress bar shown at every step pays one per step with shared-memory images, which only
// a whole-window paint gains from.
void PrepareDisplayConnection();

// The application object: title, help file, hints, the message loop and its end.
// Initialize (run by the first form, and by main) installs the default exception
// handler (a box with the message, through Dialogs()) and the F1 key.
class TApplication {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication &) = delete;
    TApplication &operator=(const TApplication &) = delete;

    // Safe to call more than once; needs a QApplication.
    void Initialize();

    QString Title() const { return title_; }
    void SetTitle(const QString &title) { title_ = title; }
    void SetHelpFile(const QString &file) { helpFile_ = file; }
    QIcon Icon() const { return icon_; }
    void SetIcon(const QIcon &icon);

    // Milliseconds the mouse rests on a control before its hint shows; setting it
    // cancels a hint that is showing.
    int HintPause() const { return hintPause_; }
    void SetHintPause(int milliseconds);
    // Milliseconds a hint stays up while the mouse stays on its control.
    // Hints (tooltips) of the whole application on or off; switching cancels a hint showing.
    // Switching off frees the hint window; the next hint creates one of HintWindowClass.
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool value);
    // The class of the hint window the application creates; empty: the toolkit's own
    // tooltips. With a class, every control's tooltip text shows in that window.
    const THintWindowClass &HintWindowClass() const { return hintWindowClass_; }
    void SetHintWindowClass(THintWindowClass windowClass) { hintWindowClass_ = std::move(windowClass); }
    // The colour the application gives a hint window it creates (light yellow).
    // The hint window now, if one was created (it belongs to the window of the control
    // whose hint it showed last, and goes with it).
    THintWindow *HintWindow() const { return qobject_cast<THintWindow *>(hintWindow_.data()); }
    // The control whose hint is showing, or nullptr.
    QWidget *HintControl() const;
    // Shows the control's hint (its tooltip text) in the hint window at the mouse
    // pointer; false if it has none or there is no hint window class.
    bool ActivateHint(QWidget *control);
    // Hides a hint that is showing.
    void CancelHint();

    // Handles the events waiting now and returns.
    void ProcessMessages();
    // The same, paced for a loop that calls it after every step: see TMessagePace.
    void ProcessMessages(TMessagePace &pace)
    {
        if (!pace.Due())
            return;
        ProcessMessages();
        pace.Passed();
    }
    // Waits for at least one event and handles what is waiting.
    void HandleMessage();

    // The first form created with CreateForm; closing it ends Run.
    TForm *MainForm() const { return mainForm_; }
    // Creates a form owned by the application, runs its FormCreate, stores it in the
    // reference, which empties itself when the form is destroyed.
    template <class T>
    void CreateForm(QPointer<T> &reference)
    {
        T *form = new T(nullptr);
        reference = form;
        AdoptForm(form);
        RunCreate(form);
    }
    void AdoptForm(TForm *form);
    // Like CreateForm, once the main form's first picture is on the screen (or at the
    // first key or mouse press, should that come sooner): a form that only a menu opens
    // need not hold up the start. The reference stays empty until then.
    template <class T>
    void CreateFormLater(QPointer<T> &reference)
    {
        if (mainPainted_) {
            CreateForm(reference);
            return;
        }
        QPointer<T> *slot = &reference;
        laterForms_.emplace_back([this, slot] { CreateForm(*slot); });
    }
    // Creates the forms CreateFormLater holds back, in the order they were asked for.
    void CreateLaterForms();
    bool HasLaterForms() const { return !laterForms_.empty(); }
    // Told by the application's event filter when the main form paints.
    void MainFormPainted();

    // Shows the main form and runs the message loop until it closes or Terminate;
    // then frees the forms (their FormDestroy runs) and returns the exit code.
    int Run();
    void Terminate(int exitCode = 0);
    bool Terminated() const { return terminated_; }
    // Frees every form the application owns (main form last).
    void DestroyForms();

    // Opens the help file at a context.
    bool HelpContext(int context);

    // Reports an exception the way the default handler does.
    void ShowException(const QString &message);

private:
    void RunCreate(TForm *form);

    QString title_;
    QString helpFile_;
    QIcon icon_;
    int hintPause_ = 800;
    static constexpr int hintHidePause_ = 10000;
    bool showHint_ = true;
    THintWindowClass hintWindowClass_;
    static constexpr TColor hintColor_ = 0x0080FFFF;  // light yellow: red 255, green 255, blue 128
    QPointer<QWidget> hintWindow_;  // a plain QWidget pointer: it may be in its destructor
    QPointer<QWidget> hintControl_;
    class QTimer *hintHideTimer_ = nullptr;
    bool initialized_ = false;
    bool terminated_ = false;
    int exitCode_ = 0;
    TForm *mainForm_ = nullptr;
    std::vector<QPointer<TForm>> forms_;
    std::vector<std::function<void()>> laterForms_;
    bool laterQueued_ = false;
    bool mainPainted_ = false;
    class QObject *filter_ = nullptr;
};

extern TApplication Application;

// Ends the program at once with the exit code: no further handler, message or save runs.
[[noreturn]] void Halt(int exitCode);
