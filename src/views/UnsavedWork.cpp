#include "views/UnsavedWork.h"

#include "base/Exception.h"
#include "base/Handler.h"
#include "data/recovery.h"
#include "platform/Dialogs.h"
#include "views/Guesses.h"
#include "views/Numbers.h"

#include <QAction>
#include <QKeySequence>
#include <QStringList>
#include <QUndoStack>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <optional>

bool ConfirmEndOfWork()
{
    for (QObject *window : std::initializer_list<QObject *>{frm_numbers.data(), frm_guesses.data()}) {
        auto *w = dynamic_cast<IUnsavedWork *>(window);
        if (!w || !w->HasUnsavedWork())
            continue;
        switch (MessageDlg(QStringLiteral("Save the changes to %1?").arg(w->UnsavedFileName()), mtConfirmation,
                           mbSave | mbDiscard | mbCancel)) {
        case mrSave:
            if (!w->SaveUnsavedWork())
                return false;
            break;
        case mrDiscard:
            w->DiscardUnsavedWork();
            break;
        default:
            return false;
        }
    }
    return true;
}

bool AnswerEndOfSession(bool mayAskUser)
{
    return !mayAskUser || ConfirmEndOfWork();
}

namespace {

// One data file's record and what the offer does with it.
struct TRecoverable {
    QString DataFile;
    // Whether the record's lines are work the window can take; a record whose lines are not
    // is damaged, and not offered.
    std::function<bool(const QStringList &lines)> Readable;
    std::function<void(const TRecoveryRecord &record)> Restore;
};

void OfferRecord(const TRecoverable &r)
{
    const std::optional<TRecoveryRecord> record = ReadRecovery(r.DataFile);
    if (!record || !r.Readable(record->Lines))
        return;
    // Yes and No answer the question as it is put ("Restore 3 unsaved changes to ...?");
    // Save and Discard would name what the box does not do: nothing is saved either way.
    switch (MessageDlg(RestoreQuestion(*record, r.DataFile), mtConfirmation, mbYes | mbNo)) {
    case mrYes:
        r.Restore(*record);
        break;
    case mrNo:
        RemoveRecovery(r.DataFile);
        break;
    default:
        break;  // closed without an answer: asked again at the next start
    }
}

} // namespace

void OfferRecovery(const TRecoveryOpeners &open)
{
    // The results' first, as the end of the program asks about them first.
    OfferRecord({Tfrm_numbers::DataFilePath(), &Tfrm_numbers::RecoveryReadable, [&](const TRecoveryRecord &record) {
                     if (Tfrm_numbers *w = open.Numbers ? open.Numbers() : nullptr)
                         w->RestoreDraws(record);
                 }});
    OfferRecord({Tfrm_guesses::DataFilePath(), &Tfrm_guesses::RecoveryReadable, [&](const TRecoveryRecord &record) {
                     if (Tfrm_guesses *w = open.Guesses ? open.Guesses() : nullptr)
                         w->RestoreGuesses(record);
                 }});
}

void AddUndoKeys(QWidget *window, QAction *&undo, QAction *&redo, std::function<void()> undoKey,
                 std::function<void()> redoKey)
{
    undo = new QAction(QStringLiteral("Undo"), window);
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redo = new QAction(QStringLiteral("Redo"), window);
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction *a : {undo, redo}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        window->addAction(a);
    }
    QObject::connect(undo, &QAction::triggered, window, [f = std::move(undoKey)] { RunHandler(f); });
    QObject::connect(redo, &QAction::triggered, window, [f = std::move(redoKey)] { RunHandler(f); });
}

int StepsSinceSave(const QUndoStack &stack)
{
    const int cleanAt = stack.cleanIndex();
    return cleanAt >= 0 ? std::abs(stack.index() - cleanAt) : stack.index();
}

void KeepRecoveryRecord(const QString &dataFile, int changes, const QStringList &lines, const QString &kept)
{
    try {
        WriteRecovery(dataFile, changes, lines);
    } catch (const Exception &e) {
        // Once a run: it would come at every step.
        ShowMessageOnce(e.Message() + QStringLiteral("\n\n") + kept);
    }
}

bool AcceptAndSave(const std::function<bool()> &entryOpen, const std::function<void()> &accept,
                   const std::function<void()> &save)
{
    if (entryOpen())
        accept();
    if (entryOpen())
        return false;
    bool saved = false;
    RunHandler([&] {
        save();
        saved = true;
    });
    return saved;
}
