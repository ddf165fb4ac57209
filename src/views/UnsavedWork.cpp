#include "views/UnsavedWork.h"

#include "base/Handler.h"
#include "platform/Dialogs.h"
#include "views/Guesses.h"
#include "views/Numbers.h"

#include <initializer_list>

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
