#pragma once

#include "platform/Canvas.h"
#include "platform/Dialogs.h"

#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <functional>

enum TBitBtnKind { bkCustom, bkOK, bkCancel };

// A push button with an optional picture (glyph) left of its caption. An "&" in the
// caption marks the mnemonic letter. Pressing it sets the modal result of the form
// it is on (if ModalResult is not mrNone), then runs OnClick inside RunHandler.
class TBitBtn : public QPushButton {
    Q_OBJECT
public:
    explicit TBitBtn(QWidget *parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString &caption);

    // bkOK: caption "OK", a green tick, default button, modal result mrOk.
    // bkCancel: caption "Cancel", a red cross, cancel button, modal result mrCancel.
    TBitBtnKind Kind() const { return kind_; }
    void SetKind(TBitBtnKind kind);

    // The picture; Qt derives the disabled look unless one is given.
    void SetGlyph(const QIcon &glyph);
    void SetGlyph(const QPixmap &normal, const QPixmap &disabled);

    // Enter on the form presses the default button; Escape the cancel button.
    bool Default() const { return default_; }
    void SetDefault(bool value);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool value) { cancel_ = value; }

    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult result) { modalResult_ = result; }

    QString Hint() const { return hint_; }
    void SetHint(const QString &hint);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool value);

    bool Enabled() const { return isEnabled(); }
    // Turned off while it has the focus and on again before the focus moved on (a Calculate
    // button off while its handler runs), it takes the focus back from where Qt passed it.
    void SetEnabled(bool enabled);
    bool Visible() const { return isVisible(); }
    void SetVisible(bool visible) { setVisible(visible); }

    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

    const TFont &Font() const { return font_; }
    void SetFont(const TFont &font);

    // Presses the button from code, as a click would.
    void Click();

    std::function<void()> OnClick;

    // The pictures of the OK and Cancel kinds, also for others to use.
    static QPixmap TickGlyph(int size = 18, bool disabled = false);
    static QPixmap CrossGlyph(int size = 18, bool disabled = false);

private:
    void Clicked();
    void UpdateToolTip();

    QString caption_;
    TBitBtnKind kind_ = bkCustom;
    bool default_ = false;
    bool cancel_ = false;
    TModalResult modalResult_ = mrNone;
    QString hint_;
    bool showHint_ = true;
    TFont font_;
    bool focusWasHere_ = false;
    QPointer<QWidget> focusPassedTo_;
};
