#pragma once

#include "platform/Dialogs.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

// One box the program showed.
struct RecordedBox {
    bool plain = false;                 // ShowMessage (a plain box with OK)
    TMsgDlgType type = mtCustom;        // for MessageDlg
    QString text;
    TMsgDlgButtons buttons = mbOK;
    TModalResult answer = mrOk;
};

// A TDialogs for tests: records every box and answers from a queue (when the queue is
// empty: the first button asked for, in the order Save, Discard, Yes, No, OK, Cancel, Ignore). It is
// installed for its lifetime and puts back what was installed before.
class RecordingDialogs final : public TDialogs {
public:
    RecordingDialogs();
    ~RecordingDialogs() override;
    RecordingDialogs(const RecordingDialogs &) = delete;
    RecordingDialogs &operator=(const RecordingDialogs &) = delete;

    // Queues the answer to the next question box (plain boxes take none).
    void Answer(TModalResult result) { answers_.push_back(result); }

    const std::vector<RecordedBox> &Boxes() const { return boxes_; }
    int Count() const { return static_cast<int>(boxes_.size()); }
    QStringList Texts() const;
    // The text of the last box; empty if none was shown.
    QString LastText() const;
    void Clear() { boxes_.clear(); }

    // Runs while a box is "open", after it was recorded (e.g. to look at the program).
    std::function<void(const RecordedBox &)> OnShow;

    void ShowMessage(const QString &message) override;
    TModalResult MessageDlg(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons) override;

private:
    TDialogs *previous_;
    std::deque<TModalResult> answers_;
    std::vector<RecordedBox> boxes_;
};
