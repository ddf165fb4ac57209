#pragma once

#include <QString>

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
