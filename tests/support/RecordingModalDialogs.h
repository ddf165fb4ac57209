#pragma once

#include "platform/ModalDialogs.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

// A TModalDialogs for tests: file dialogs answer with the names queued (empty, as a
// cancel, when none is left); a dialog window is handed to OnExecute while "open",
// which may drive it and returns its result (Rejected when no OnExecute is set).
// Installed for its lifetime; puts back what was installed before.
class RecordingModalDialogs final : public TModalDialogs {
public:
    RecordingModalDialogs() : previous_(&ModalDialogs()) { SetModalDialogs(this); }
    ~RecordingModalDialogs() override { SetModalDialogs(previous_); }
    RecordingModalDialogs(const RecordingModalDialogs &) = delete;
    RecordingModalDialogs &operator=(const RecordingModalDialogs &) = delete;

    void AnswerFile(const QString &name) { files_.push_back(name); }
    std::function<int(QDialog &)> OnExecute;
    // The captions of the file dialogs and the titles of the windows, in order.
    QStringList Shown;

    QString OpenFileName(const QString &caption, const QString &) override { return Next(caption); }
    QString SaveFileName(const QString &caption, const QString &suggested, const QString &) override
    {
        Suggested = suggested;
        return Next(caption);
    }
    int Execute(QDialog &dialog) override
    {
        Shown << dialog.windowTitle();
        return OnExecute ? OnExecute(dialog) : QDialog::Rejected;
    }

    QString Suggested;   // the name the last save dialog suggested

private:
    QString Next(const QString &caption)
    {
        Shown << caption;
        if (files_.empty())
            return QString();
        QString name = files_.front();
        files_.pop_front();
        return name;
    }

    TModalDialogs *previous_;
    std::deque<QString> files_;
};
