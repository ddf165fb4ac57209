#include "platform/Dialogs.h"

#include "platform/Application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <utility>

namespace {
struct ButtonInfo {
    TMsgDlgBtn button;
    const char *caption;
    TModalResult result;
    QMessageBox::ButtonRole role;
};

// In the order the old platform put them on a box.
constexpr ButtonInfo ButtonOrder[] = {
    {mbYes, "&Yes", mrYes, QMessageBox::YesRole},
    {mbNo, "&No", mrNo, QMessageBox::NoRole},
    {mbOK, "OK", mrOk, QMessageBox::AcceptRole},
    {mbCancel, "Cancel", mrCancel, QMessageBox::RejectRole},
    {mbIgnore, "&Ignore", mrIgnore, QMessageBox::DestructiveRole},
};

// A box on a platform where nobody can see or answer it (offscreen, minimal) would
// wait for ever: write it to the error output and take its first button instead.
bool Unanswerable()
{
    const QString name = QGuiApplication::platformName();
    return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}

QWidget *BoxParent()
{
    QWidget *w = QApplication::activeModalWidget();
    if (!w)
        w = QApplication::activeWindow();
    return w;
}

QString BoxCaption()
{
    return Application.Title();
}

class TRealDialogs final : public TDialogs {
public:
    void ShowMessage(const QString &message) override
    {
        if (Unanswerable()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(BoxCaption()), qPrintable(message));
            return;
        }
        QMessageBox box(QMessageBox::NoIcon, BoxCaption(), message, QMessageBox::NoButton, BoxParent());
        QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        box.exec();
    }

    TModalResult MessageDlg(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons) override
    {
        if (buttons == 0)
            buttons = mbOK;
        if (Unanswerable()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(BoxCaption()), qPrintable(message));
            for (const ButtonInfo &b : ButtonOrder) {
                if (buttons & b.button)
                    return b.result;
            }
            return mrOk;
        }
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        switch (type) {
        case mtWarning: icon = QMessageBox::Warning; break;
        case mtError: icon = QMessageBox::Critical; break;
        case mtInformation: icon = QMessageBox::Information; break;
        case mtConfirmation: icon = QMessageBox::Question; break;
        case mtCustom: break;
        }
        QMessageBox box(icon, BoxCaption(), message, QMessageBox::NoButton, BoxParent());
        std::vector<std::pair<QAbstractButton *, TModalResult>> made;
        QAbstractButton *cancel = nullptr;
        for (const ButtonInfo &b : ButtonOrder) {
            if (!(buttons & b.button))
                continue;
            QPushButton *btn = box.addButton(QString::fromLatin1(b.caption), b.role);
            if (made.empty())
                box.setDefaultButton(btn);
            if (b.result == mrCancel || (b.result == mrNo && !(buttons & mbCancel)))
                cancel = btn;
            made.emplace_back(btn, b.result);
        }
        if (made.size() == 1)
            cancel = made.front().first;
        if (cancel)
            box.setEscapeButton(cancel);
        box.exec();
        QAbstractButton *pressed = box.clickedButton();
        for (const auto &[btn, result] : made) {
            if (btn == pressed)
                return result;
        }
        return mrCancel;
    }
};

TDialogs *&Installed()
{
    static TDialogs *installed = nullptr;
    return installed;
}
} // namespace

TDialogs &Dialogs()
{
    static TRealDialogs real;
    TDialogs *d = Installed();
    return d ? *d : real;
}

void SetDialogs(TDialogs *dialogs)
{
    Installed() = dialogs;
}
