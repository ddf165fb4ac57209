#include "RecordingDialogs.h"

namespace {
TDialogs *current = nullptr;

TModalResult FirstButton(TMsgDlgButtons buttons)
{
    struct Pair {
        TMsgDlgBtn button;
        TModalResult result;
    };
    constexpr Pair order[] = {{mbSave, mrSave}, {mbDiscard, mrDiscard}, {mbYes, mrYes},      {mbNo, mrNo},
                              {mbOK, mrOk},     {mbCancel, mrCancel},   {mbIgnore, mrIgnore}};
    for (const Pair &p : order) {
        if (buttons & p.button)
            return p.result;
    }
    return mrOk;
}
} // namespace

RecordingDialogs::RecordingDialogs() : previous_(current)
{
    current = this;
    SetDialogs(this);
}

RecordingDialogs::~RecordingDialogs()
{
    current = previous_;
    SetDialogs(previous_);
}

QStringList RecordingDialogs::Texts() const
{
    QStringList out;
    for (const RecordedBox &b : boxes_)
        out << b.text;
    return out;
}

QString RecordingDialogs::LastText() const
{
    return boxes_.empty() ? QString() : boxes_.back().text;
}

void RecordingDialogs::ShowMessage(const QString &message)
{
    RecordedBox box;
    box.plain = true;
    box.text = message;
    boxes_.push_back(box);
    if (OnShow)
        OnShow(boxes_.back());
}

TModalResult RecordingDialogs::MessageDlg(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons)
{
    RecordedBox box;
    box.type = type;
    box.text = message;
    box.buttons = buttons;
    if (!answers_.empty()) {
        box.answer = answers_.front();
        answers_.pop_front();
    } else {
        box.answer = FirstButton(buttons);
    }
    boxes_.push_back(box);
    const TModalResult answer = box.answer;
    if (OnShow)
        OnShow(boxes_.back());
    return answer;
}
