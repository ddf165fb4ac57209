#pragma once

#include <QString>

class QDialog;

// The modal windows other than message boxes: choosing a file to open or to save, and
// the program's own dialog windows. They go through the one instance of this interface
// that the application owns, so tests can answer them (and drive a dialog while it is
// "open") without a window waiting for a user.
class TModalDialogs {
public:
    virtual ~TModalDialogs() = default;
    // The chosen file's full name; empty when the user cancels.
    virtual QString OpenFileName(const QString &caption, const QString &filter) = 0;
    virtual QString SaveFileName(const QString &caption, const QString &suggested, const QString &filter) = 0;
    // Shows the dialog modally and returns its result (QDialog::Accepted or Rejected).
    virtual int Execute(QDialog &dialog) = 0;
};

// Real windows unless a test has installed its own. Where nobody can answer them
// (the offscreen platform) the real ones say so on the error output and cancel.
TModalDialogs &ModalDialogs();
// Installs an implementation (not owned); nullptr returns to the real windows.
void SetModalDialogs(TModalDialogs *dialogs);
