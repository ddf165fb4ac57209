#include "platform/Screen.h"

#include "platform/Buttons.h"

#include <QApplication>
#include <QCursor>

TScreen Screen;

void TScreen::SetCursor(TCursor cursor)
{
    if (cursor == cursor_)
        return;
    cursor_ = cursor;
    // One override at most, so setting the default always takes it off.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (cursor == crHourGlass)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

TBusy::TBusy(TBitBtn *button) : button_(button)
{
    button_->SetEnabled(false);
    Screen.SetCursor(crHourGlass);
}

void TBusy::Restore(TBitBtn *button)
{
    Screen.SetCursor(crDefault);
    button->SetEnabled(true);
}
