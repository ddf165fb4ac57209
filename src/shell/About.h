#pragma once

#include "platform/Form.h"

#include <QPointer>
#include <cstdint>

class TBitBtn;
class TImage;
class TLabel;
class TMemo;
class TPanel;

// The About box: program name, version and an information text; shown modally.
class TAboutBox : public TForm {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);

    TPanel *Panel1 = nullptr;
    TImage *ProgramIcon = nullptr;
    TLabel *lbl_ProductName = nullptr;
    TLabel *Version = nullptr;
    TBitBtn *btn_ok = nullptr;
    TPanel *pnl_info = nullptr;
    TMemo *Memo1 = nullptr;

    int16_t ClickCounter() const { return clickCounter_; }
    bool KeyFlag() const { return keyFlag_; }
    // True while OK waits for a key with every control hidden.
    bool Waiting() const { return waiting_; }

protected:
    void FormCreate() override;
    void FormActivate() override;
    void FormKeyPress(QChar key) override;
    void FormClose() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void pnl_infoResize();
    void ProgramIconClick();
    void btn_okClick();
    void HiddenRoutine();

    int16_t clickCounter_ = 0;
    bool keyFlag_ = false;
    bool activated_ = false;
    bool waiting_ = false;
    bool controlsHidden_ = false;
};

extern QPointer<TAboutBox> AboutBox;
