#pragma once

#include "platform/Form.h"

#include <QApplication>
#include <QPointer>
#include <QIcon>
#include <QString>
#include <vector>

// The Qt application with a last line of defence: an exception that escapes an event
// handler anyway is reported by the default handler instead of reaching Qt.
class TQtApplication : public QApplication {
public:
    TQtApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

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
    QString HelpFile() const { return helpFile_; }
    void SetHelpFile(const QString &file) { helpFile_ = file; }
    QIcon Icon() const { return icon_; }
    void SetIcon(const QIcon &icon);

    // Milliseconds the mouse rests on a control before its hint shows.
    int HintPause() const { return hintPause_; }
    void SetHintPause(int milliseconds);
    // Hints (tooltips) of the whole application on or off; switching cancels a hint showing.
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool value);

    // Handles the events waiting now and returns.
    void ProcessMessages();
    // Waits for at least one event and handles what is waiting.
    void HandleMessage();

    // The first form created with CreateForm; closing it ends Run.
    TForm *MainForm() const { return mainForm_; }
    // Creates a form owned by the application, runs its FormCreate, stores it in the
    // reference; the reference empties itself when the form is destroyed.
    template <class T>
    void CreateForm(T *&reference)
    {
        T *form = new T(nullptr);
        reference = form;
        ClearWhenDestroyed(form, reference);
        AdoptForm(form);
        RunCreate(form);
    }
    void AdoptForm(TForm *form);

    // Shows the main form and runs the message loop until it closes or Terminate;
    // then frees the forms (their FormDestroy runs) and returns the exit code.
    int Run();
    void Terminate(int exitCode = 0);
    bool Terminated() const { return terminated_; }
    int ExitCode() const { return exitCode_; }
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
    bool showHint_ = true;
    bool initialized_ = false;
    bool terminated_ = false;
    int exitCode_ = 0;
    TForm *mainForm_ = nullptr;
    std::vector<QPointer<TForm>> forms_;
    class QObject *filter_ = nullptr;
};

extern TApplication Application;
