#pragma once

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
