#include "views/UnsavedWork.h"

#include "base/Handler.h"
#include "data/recovery.h"
#include "platform/Dialogs.h"
#include "views/Guesses.h"
#include "views/Numbers.h"

#include <QStringList>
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
    // LOTNUM.INI's record is offered here first, once the results window keeps one, as the
    // end of the program asks about the results first: a TRecoverable of its own, restored
    // through an opener of TRecoveryOpeners for that window.
    OfferRecord({Tfrm_guesses::DataFilePath(), &Tfrm_guesses::RecoveryReadable, [&](const TRecoveryRecord &record) {
                     if (Tfrm_guesses *w = open.Guesses ? open.Guesses() : nullptr)
                         w->RestoreGuesses(record);
                 }});
}
