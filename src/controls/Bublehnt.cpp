#include "controls/Bublehnt.h"

#include "controls/Bubble.h"
#include "platform/Application.h"

TBubbleHint::TBubbleHint(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("BubbleHint"));
    pause_ = 2000;
    Application.Initialize();
    Application.SetHintWindowClass(HintWindowClassOf<TBubbleHintWindow>());
    ApplyPause();
}

void TBubbleHint::SetPause(int16_t value)
{
    if (value == pause_)
        return;
    pause_ = value;
    ApplyPause();
}

void TBubbleHint::ApplyPause()
{
    // Switching the hints off and on frees the current hint window, so the next hint
    // comes in a new one of the balloon class, in the application's hint colour.
    Application.SetHintPause(pause_);
    const bool showHint = Application.ShowHint();
    Application.SetShowHint(false);
    Application.SetShowHint(true);
    if (!showHint)
        Application.SetShowHint(false);
}
