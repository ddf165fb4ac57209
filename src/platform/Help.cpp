#include "platform/Help.h"

#include "platform/Application.h"
#include "platform/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const char *const HelpProperty = "helpContext";

// "analysis.hlp" -> "analysis"
QString HelpBase(const QString &helpFile)
{
    return QFileInfo(helpFile).completeBaseName().toLower();
}

// Topic file name "100.html" -> 100; 0 when it is not one.
int ContextOfUrl(const QUrl &url)
{
    bool ok = false;
    const int n = QFileInfo(url.path()).completeBaseName().toInt(&ok);
    return ok ? n : 0;
}
} // namespace

// The help window: a browser over the topics of one help file, with links between them.
class THelpWindow : public QWidget {
public:
    THelpWindow() : QWidget(nullptr, Qt::Window)
    {
        setObjectName(QStringLiteral("helpWindow"));
        resize(460, 420);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        browser_ = new QTextBrowser(this);
        browser_->setOpenLinks(true);
        browser_->setOpenExternalLinks(false);
        layout->addWidget(browser_);
        connect(browser_, &QTextBrowser::sourceChanged, this, [this](const QUrl &url) {
            context_ = ContextOfUrl(url);
            setWindowTitle(browser_->documentTitle().isEmpty() ? QStringLiteral("Help")
                                                               : browser_->documentTitle() + QStringLiteral(" - Help"));
        });
        if (!Application.Icon().isNull())
            setWindowIcon(Application.Icon());
    }

    void Open(const QString &url)
    {
        browser_->setSource(QUrl(url));
        context_ = ContextOfUrl(QUrl(url));
        show();
        raise();
        activateWindow();
    }

    int Context() const { return context_; }
    QTextBrowser *Browser() const { return browser_; }

private:
    QTextBrowser *browser_;
    int context_ = 0;
};

void SetHelpContext(QObject *object, int context)
{
    if (object)
        object->setProperty(HelpProperty, context);
}

int HelpContextOf(const QObject *object)
{
    if (!object)
        return 0;
    const QVariant v = object->property(HelpProperty);
    return v.isValid() ? v.toInt() : 0;
}

int ResolveHelpContext(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (const int c = HelpContextOf(w))
            return c;
    }
    return 0;
}

int CurrentHelpContext()
{
    // An open menu: its highlighted item, else the menu's own context.
    if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
        if (QAction *a = menu->activeAction()) {
            if (const int c = HelpContextOf(a))
                return c;
            if (a->menu()) {
                if (const int c = HelpContextOf(a->menu()))
                    return c;
            }
        }
        if (const int c = HelpContextOf(menu))
            return c;
        return HelpContextOf(menu->menuAction());
    }
    if (QWidget *focus = QApplication::focusWidget()) {
        if (auto *bar = qobject_cast<QMenuBar *>(focus)) {
            if (QAction *a = bar->activeAction()) {
                if (const int c = HelpContextOf(a))
                    return c;
            }
        }
        return ResolveHelpContext(focus);
    }
    return ResolveHelpContext(QApplication::activeWindow());
}

QString HelpTopicUrl(const QString &helpFile, int context)
{
    return QStringLiteral("qrc:/help/%1/%2.html").arg(HelpBase(helpFile)).arg(context);
}

namespace {
THelpWindow *TheHelpWindow()
{
    static QPointer<THelpWindow> window;
    if (!window)
        window = new THelpWindow;
    return window;
}
} // namespace

QWidget *HelpWindow()
{
    return TheHelpWindow();
}

bool ShowHelp(const QString &helpFile, int context)
{
    const QString url = HelpTopicUrl(helpFile, context);
    const QString file = QUrl(url).path().prepend(QLatin1Char(':'));
    if (!QFile::exists(file)) {
        const QString index = QStringLiteral(":/help/%1/1.html").arg(HelpBase(helpFile));
        if (!QFile::exists(index))
            Dialogs().MessageDlg(QStringLiteral("Cannot find the help file %1.").arg(helpFile), mtError, mbOK);
        else
            Dialogs().MessageDlg(QStringLiteral("Help topic %1 does not exist in %2.").arg(context).arg(helpFile),
                                 mtError, mbOK);
        return false;
    }
    TheHelpWindow()->Open(url);
    return true;
}

int ShownHelpContext()
{
    static int none = 0;
    THelpWindow *w = TheHelpWindow();
    return w && w->isVisible() ? w->Context() : none;
}

void CloseHelp()
{
    HelpWindow()->close();
}
