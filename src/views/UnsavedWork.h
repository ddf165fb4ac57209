#pragma once

#include <QString>
#include <QStringList>
#include <QUndoCommand>
#include <functional>
#include <utility>

class QAction;
class QUndoStack;
class QWidget;
class Tfrm_guesses;
class Tfrm_numbers;

// A window whose work may not be written to its file yet: changes since the last save or
// load, or an entry begun and not yet accepted.
class IUnsavedWork {
public:
    virtual ~IUnsavedWork() = default;
    virtual bool HasUnsavedWork() const = 0;
    // The file the work goes to, as the question names it ("LOTNUM.INI").
    virtual QString UnsavedFileName() const = 0;
    // Accepts an open entry and saves; false, having said why, where that cannot be done.
    virtual bool SaveUnsavedWork() = 0;
    // Drops an open entry and every change since the last save; the file stays as it is.
    virtual void DiscardUnsavedWork() = 0;
};

// Before the program ends: for each window with unsaved work, the results' first and then
// the guesses', asks "Save the changes to <file>?" with Save (the default), Discard and
// Cancel. True when the program may end: every file saved or its changes discarded. Cancel,
// or a save that fails (it says so), keeps the program running.
bool ConfirmEndOfWork();

// The desktop's session is ending (its session manager asks to save): with leave to ask
// the user, as ConfirmEndOfWork; without it nothing is written and the session may end.
// False asks the session manager not to end the session.
bool AnswerEndOfSession(bool mayAskUser);

// How the offer at start opens the windows whose records it restores (the shell's
// ShowChildWindow): each gives its window created, loaded and in front.
struct TRecoveryOpeners {
    std::function<Tfrm_numbers *()> Numbers;
    std::function<Tfrm_guesses *()> Guesses;
};

// At start, after the results are loaded: for each data file with a recovery record (the
// results' first, then the guesses'), asks whether to restore its unsaved changes, saying
// when the file changed since. Yes opens the window and lists the changes there unsaved; No
// removes the record. A record that cannot be read is not offered and stays as it is.
void OfferRecovery(const TRecoveryOpeners &open);

// What the windows with undo share.

// One step of a window's list: its state before and after, as the window's ShowList shows
// one. The window is already in the after state when the step is pushed.
template <class Window>
class TListStep : public QUndoCommand {
public:
    using State = typename Window::TListState;
    TListStep(Window *window, const QString &text, State before, State after)
        : QUndoCommand(text), window_(window), before_(std::move(before)), after_(std::move(after))
    {
    }
    void undo() override { window_->ShowList(before_); }
    void redo() override
    {
        if (pushed_)
            window_->ShowList(after_);
        pushed_ = true;
    }

private:
    Window *window_;
    State before_, after_;
    bool pushed_ = false;
};

// Ctrl+Z (undo) and Ctrl+Shift+Z or Ctrl+Y (redo) as shortcuts of the window and its
// controls, each running its key's handler inside the default exception handler.
void AddUndoKeys(QWidget *window, QAction *&undo, QAction *&redo, std::function<void()> undoKey,
                 std::function<void()> redoKey);

// The steps between the stack's state and its saved one; where the saved state is no longer on
// the stack (undone past, then a new step), every step there is.
int StepsSinceSave(const QUndoStack &stack);

// SaveUnsavedWork's course in both windows: an open entry accepted first (false where it is
// refused, with its reason), then the save (false where it fails: the handler says why).
bool AcceptAndSave(const std::function<bool()> &entryOpen, const std::function<void()> &accept,
                   const std::function<void()> &save);

// Writes the data file's recovery record (WriteRecovery). One that cannot be written says so
// once in a run, with `kept` after the reason: the step stands, only its safety copy is missing.
void KeepRecoveryRecord(const QString &dataFile, int changes, const QStringList &lines, const QString &kept);
