#include "platform/Help.h"

#include "platform/Application.h"
#include "platform/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocument>
#include <map>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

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

QPoint HelpWindowPlace(const QRect &owner, const QSize &help, const QRect &screen)
{
    const int gap = 8;
    QPoint at;
    if (owner.right() + gap + help.width() <= screen.right())
        at = QPoint(owner.right() + gap, owner.top());
    else if (owner.left() - gap - help.width() >= screen.left())
        at = QPoint(owner.left() - gap - help.width(), owner.top());
    else
        at = owner.center() - QPoint(help.width() / 2, help.height() / 2);
    // Wholly on the screen where it fits, its title bar at least where it does not.
    at.setX(std::max(screen.left(), std::min(at.x(), screen.right() + 1 - help.width())));
    at.setY(std::max(screen.top(), std::min(at.y(), screen.bottom() + 1 - help.height())));
    return at;
}

namespace {
// Where the user last had the help window (frame position and size), kept for a window
// made again after the old one was destroyed.
QRect &RememberedPlace()
{
    static QRect place;
    return place;
}

// The window the help is asked from: the active one, else the program's main window.
QWidget *HelpOwner(const QWidget *help)
{
    QWidget *w = QApplication::activeWindow();
    if (w == help)
        w = nullptr;
    if (!w)
        w = Application.MainForm();
    return w && w->isVisible() ? w : nullptr;
}
} // namespace

// The help window: a browser over the topics of one help file, with links between them.
namespace {

std::map<QString, std::function<QString()>> &HelpTexts()
{
    static std::map<QString, std::function<QString()>> texts;
    return texts;
}

// The pages with the program's facts put in at their markers.
class THelpBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int type, const QUrl &name) override
    {
        QVariant resource = QTextBrowser::loadResource(type, name);
        if (type != QTextDocument::HtmlResource || HelpTexts().empty())
            return resource;
        QString html = resource.typeId() == QMetaType::QByteArray ? QString::fromUtf8(resource.toByteArray()) : resource.toString();
        for (const auto &[marker, text] : HelpTexts())
            html.replace(QStringLiteral("<!--%1-->").arg(marker), text().toHtmlEscaped());
        return html;
    }
};

} // namespace

class THelpWindow : public QWidget {
public:
    THelpWindow() : QWidget(nullptr, Qt::Window)
    {
        setObjectName(QStringLiteral("helpWindow"));
        resize(460, 420);
        if (RememberedPlace().isValid()) {
            resize(RememberedPlace().size());
            move(RememberedPlace().topLeft());
            placed_ = true;
        }
        auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        escape->setContext(Qt::WindowShortcut);
        connect(escape, &QShortcut::activated, this, &QWidget::close);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        browser_ = new THelpBrowser(this);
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

    ~THelpWindow() override { Remember(); }

    void Open(const QString &url)
    {
        browser_->setSource(QUrl(url));
        context_ = ContextOfUrl(QUrl(url));
        if (!placed_) {
            // The first time beside the window that asked (or centred on it), where it
            // covers neither the menu nor the list.
            placed_ = true;
            QWidget *owner = HelpOwner(this);
            QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
            if (owner && screen)
                move(HelpWindowPlace(owner->frameGeometry(), frameGeometry().size().expandedTo(size()),
                                     screen->availableGeometry()));
        } else if (!isVisible() && RememberedPlace().isValid()) {
            move(RememberedPlace().topLeft());
        }
        if (isMinimized())
            showNormal();
        else
            show();
        if (QWindow *w = windowHandle(); w && w != watched_) {
            watched_ = w;
            w->installEventFilter(this);
        }
        raise();
        activateWindow();
    }

    // Gone for the user although Qt still counts it as shown: its native window was
    // destroyed or unmapped from outside (a window manager can close it that way).
    bool Lost() const
    {
        const QWindow *w = windowHandle();
        if (!w || !isVisible() || isMinimized())
            return false;
        if (!w->handle())
            return true;  // its native window is gone
        // Not yet exposed after showing is normal; unexposed again after that is not.
        return !w->isVisible() || (exposed_ && !w->isExposed());
    }

    int Context() const { return context_; }
    QTextBrowser *Browser() const { return browser_; }

private:
protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (object == watched_ && event->type() == QEvent::Expose && watched_->isExposed())
            exposed_ = true;
        return QWidget::eventFilter(object, event);
    }
    void moveEvent(QMoveEvent *event) override
    {
        QWidget::moveEvent(event);
        Remember();
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        Remember();
    }
    void hideEvent(QHideEvent *event) override
    {
        Remember();
        exposed_ = false;  // shown again, it is exposed anew
        QWidget::hideEvent(event);
    }

private:
    void Remember()
    {
        if (placed_ && isVisible() && !isMinimized() && !isMaximized())
            RememberedPlace() = QRect(pos(), size());
    }

    QTextBrowser *browser_;
    int context_ = 0;
    bool placed_ = false;
    bool exposed_ = false;
    QWindow *watched_ = nullptr;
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
QPointer<THelpWindow> &HelpWindowReference()
{
    static QPointer<THelpWindow> window;
    return window;
}

// The help window, made again when the old one is gone (deleted, or its native window
// destroyed from outside), in the place the user last gave it.
THelpWindow *TheHelpWindow()
{
    QPointer<THelpWindow> &window = HelpWindowReference();
    if (window && window->Lost())
        delete window.data();
    if (!window)
        window = new THelpWindow;
    return window;
}
} // namespace

QWidget *HelpWindow()
{
    QPointer<THelpWindow> &window = HelpWindowReference();
    if (!window)
        window = new THelpWindow;
    return window;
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
    THelpWindow *window = TheHelpWindow();
    window->Open(url);
    if (!window->isVisible() || window->Lost()) {
        // Shown, yet not there (what was left of a destroyed window): a fresh one.
        delete window;
        TheHelpWindow()->Open(url);
    }
    return true;
}

int ShownHelpContext()
{
    THelpWindow *w = HelpWindowReference();
    return w && w->isVisible() ? w->Context() : 0;
}

void CloseHelp()
{
    if (THelpWindow *w = HelpWindowReference())
        w->close();
}

void SetHelpText(const QString &name, std::function<QString()> text)
{
    HelpTexts()[name] = std::move(text);
}
