#pragma once

#include "platform/Canvas.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"

#include <QString>
#include <QWidget>
#include <utility>

class QMdiArea;
class QMdiSubWindow;

enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter };

// Base of the program's windows. Its handlers are virtual and always run inside
// RunHandler. Whoever creates a form runs FormCreate once right after construction
// (TForm::Create, TApplication::CreateForm or the main window's ShowChildWindow).
//
// An MDI child (FormStyle fsMDIChild) lives in a subwindow of the main window's MDI
// area (AttachToMdiArea); its Caption is the subwindow's title, WindowState acts on
// the subwindow, and closing the subwindow only minimises it.
class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget *parent = nullptr);
    ~TForm() override;

    // Constructs a form and runs its FormCreate.
    template <class T, class... Args>
    static T *Create(Args &&...args)
    {
        T *form = new T(std::forward<Args>(args)...);
        form->DoCreate();
        return form;
    }

    QString Caption() const { return caption_; }
    void SetCaption(const QString &caption);
    // Marks the caption as the desktop marks a window with unsaved changes.
    void SetModifiedMark(bool modified);
    bool ModifiedMark() const { return modifiedMark_; }

    int ClientWidth() const { return width(); }
    int ClientHeight() const { return height(); }
    void SetClientSize(int width, int height);

    // Designed bounds of the window (outer position and size).
    void SetBounds(int left, int top, int width, int height);

    const TFont &Font() const { return font_; }
    void SetFont(const TFont &font);

    // Help context of the window (0: none); F1 within it opens the help at it.
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int context);
    // The help context of a control of the form (or any widget or menu item).
    static void SetHelpContext(QObject *object, int context) { ::SetHelpContext(object, context); }

    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle style) { formStyle_ = style; }

    TWindowState WindowState() const;
    void SetWindowState(TWindowState state);

    void SetPosition(TPosition position) { position_ = position; }

    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool value) { showHint_ = value; }

    // The form's colour (clBtnFace unless set).
    TColor Color() const { return color_; }
    void SetColor(TColor color);

    bool Visible() const { return isVisible(); }
    void Show();
    void Hide();
    // Brings the window to the front and makes it the active one.
    void BringToFront();
    void Close();

    // Runs the form as a modal window until ModalResult becomes non-zero (or the
    // window is closed: mrCancel); returns it. ModalResult is mrNone on entry.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult result);
    bool IsModal() const { return modal_; }

    // The subwindow an MDI child lives in (nullptr before AttachToMdiArea).
    QMdiSubWindow *SubWindow() const { return subWindow_; }
    // Puts an MDI child into a subwindow of the area (once).
    QMdiSubWindow *AttachToMdiArea(QMdiArea *area);

    // Entry points for whoever creates, activates or frees the form; each runs its
    // handler inside RunHandler. DoCreate and DoDestroy run their handler only once.
    void DoCreate();
    void DoActivate();
    void DoDestroy();
    // Runs DoDestroy (of this form, then of the forms it owns) and deletes the form.
    void Free();

signals:
    // After the window closed (not for a modal run or an MDI child, which only minimises).
    void Closed();

protected:
    virtual void FormCreate() {}
    virtual void FormActivate() {}
    virtual void FormShow() {}
    virtual void FormDestroy() {}
    virtual void FormResize() {}
    virtual void FormClose() {}
    // Asked before the window closes; false keeps it open.
    virtual bool FormCloseQuery() { return true; }
    // A character typed while the form itself has the keyboard (no child control does).
    virtual void FormKeyPress(QChar key) { (void)key; }

    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ApplyCaption();
    void ApplyColor();
    // Gives the keyboard to the first control that takes Tab, unless a control has it.
    void SelectFirst();
    void CentreOnScreen();
    void KeepInsideArea();

    QString caption_;
    bool modifiedMark_ = false;
    TFont font_;
    TColor color_ = clBtnFace;
    int helpContext_ = 0;
    TFormStyle formStyle_ = fsNormal;
    TPosition position_ = poDesigned;
    bool showHint_ = false;
    TModalResult modalResult_ = mrNone;
    bool modal_ = false;
    bool created_ = false;
    bool destroyed_ = false;
    bool placed_ = false;
    QMdiSubWindow *subWindow_ = nullptr;
    QSize pendingClient_;
    class QEventLoop *modalLoop_ = nullptr;
};
