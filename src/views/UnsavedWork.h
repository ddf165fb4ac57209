#pragma once

#include <QString>
#include <functional>

class Tfrm_guesses;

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
    std::function<Tfrm_guesses *()> Guesses;
};

// At start, after the results are loaded: for each data file with a recovery record (the
// results' first, then the guesses'), asks whether to restore its unsaved changes, saying
// when the file changed since. Yes opens the window and lists the changes there unsaved; No
// removes the record. A record that cannot be read is not offered and stays as it is.
void OfferRecovery(const TRecoveryOpeners &open);
