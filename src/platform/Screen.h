#pragma once

#include <QScopeGuard>
#include <functional>

class TBitBtn;

// The screen cursor of the whole application: crHourGlass while a calculation holds
// the thread, crDefault to give every control its own cursor back.
enum TCursor { crDefault, crHourGlass };

class TScreen {
public:
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);

private:
    TCursor cursor_ = crDefault;
};

extern TScreen Screen;

// A calculation that holds the thread: its button is off and the cursor is the hourglass
// until the guard goes (also by an exception), or until End gives both back sooner.
class TBusy {
public:
    explicit TBusy(TBitBtn *button);
    TBusy(const TBusy &) = delete;
    TBusy &operator=(const TBusy &) = delete;

    // Gives the button and the cursor back now; the end of the scope does nothing more.
    void End()
    {
        restore_.dismiss();
        Restore(button_);
    }

private:
    static void Restore(TBitBtn *button);

    TBitBtn *button_;
    QScopeGuard<std::function<void()>> restore_{[this] { Restore(button_); }};
};
