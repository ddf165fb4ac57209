#pragma once

#include <QObject>
#include <cstdint>

// Placed once on the main window: makes every hint of the application show as a
// balloon (TBubbleHintWindow) after the mouse has rested Pause milliseconds.
class TBubbleHint : public QObject {
    Q_OBJECT
public:
    explicit TBubbleHint(QObject *owner = nullptr);

    // Milliseconds the mouse must rest on a control before its hint shows (2000).
    int16_t Pause() const { return pause_; }
    void SetPause(int16_t value);

private:
    // Gives the application the pause and a fresh hint window of the balloon class.
    void ApplyPause();

    int16_t pause_ = 2000;
};
