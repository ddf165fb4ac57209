/*
 * Runs the main window: its menus, the area that holds the child windows, and the game whose
 * results they show. The first activation restores the game and the range of draws from the
 * settings, loads the results, and then opens the Drawn Numbers window; switching games closes the
 * child windows and repeats the loading and opening for the new game. The File commands find their
 * work by asking the current child whether it can export or save. The children's places are noted
 * as they move and written to the settings before the windows are closed, keyed by class name, so
 * that a window opened later returns to its place.
 */
#include "shell/Mdi.h"

#include "controls/Bublehnt.h"
#include "data/current_game.h"
#include "data/draw_calendar.h"
#include "data/draw_range.h"
#include "data/data_folder.h"
#include "data/go_to_draw.h"
#include "data/quick_pick.h"
#include "data/game_copy.h"
#include "data/game_presets.h"
#include "data/results_file.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/ModalDialogs.h"
#include "controls/Exportable.h"
#include "base/Handler.h"
#include "platform/Help.h"
#include "shell/About.h"
#include "shell/ChooseGame.h"
#include "shell/CommandLine.h"
#include "shell/ImportExport.h"
#include "shell/RangeDialog.h"
#include "views/CheckReport.h"
#include "views/First.h"
#include "views/Freq.h"
#include "views/Guesses.h"
#include "views/UnsavedWork.h"
#include "views/Last.h"
#include "views/Numbers.h"
#include "views/Pairs.h"
#include "views/Stats.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QKeySequence>
#include <QInputDialog>
#include <QMdiSubWindow>
#include <algorithm>
#include <QScopeGuard>
#include <QSettings>
#include <QMenu>
#include <QMenuBar>
#include <QSessionManager>
#include <QVBoxLayout>
#include <utility>
#include <vector>

int16_t VersionMajor = 0;
int16_t VersionMinor = 0;
QString ProductTitle;

// A QPointer turns null by itself when the window is destroyed, so code holding on to this name
// can test it.
QPointer<Tfrm_mdi> frm_mdi;

namespace {

// A child window's title as its frame shows it, without the place of the unsaved mark.
QString ShownTitle(const QMdiSubWindow *w)
{
    // windowTitle returns a copy, so the window's own title keeps its placeholder.
    return w->windowTitle().replace(QStringLiteral("[*]"), QString());
}

} // namespace

namespace {
// The MDI client area. Qt shows or hides its scroll bars a turn of the event loop after a
// resize has changed their range; here they follow at once, so that a picture painted
// right after the resize (the first one, taken when the main window is maximised with its
// child already open) shows no scroll bar that the new size no longer needs.
class TClientArea : public QMdiArea {
public:
    using QMdiArea::QMdiArea;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        // The base class goes first: it works out the scroll ranges for the new size, on which the
        // lines below rely.
        QMdiArea::resizeEvent(event);
        // Setting a policy lays the scroll bars out again.
        setHorizontalScrollBarPolicy(horizontalScrollBarPolicy());
        setVerticalScrollBarPolicy(verticalScrollBarPolicy());
    }
};
} // namespace

void SetVersionInfo(int16_t major, int16_t minor, const QString &title)
{
    VersionMajor = major;
    VersionMinor = minor;
    // The title is cut to its first 255 characters; a shorter one is kept whole.
    ProductTitle = title.left(255);
}

void GetVersionInfo(int16_t &major, int16_t &minor, QString &title)
{
    major = VersionMajor;
    minor = VersionMinor;
    title = ProductTitle;
}

// Q_INIT_RESOURCE cannot be used inside a namespace, so this function stands at file level,
// outside the unnamed namespaces around it.
static void InitAnalysisResource()
{
    Q_INIT_RESOURCE(analysis);
}

void InitShellResources()
{
    InitAnalysisResource();
}

namespace {
template <class F>
QAction *AddItem(QMenu *menu, const QString &name, const QString &caption, F handler)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    // The menu is the context of the connection, which therefore ends with the menu. The checked
    // state that the signal carries is dropped, as the handlers take no argument.
    QObject::connect(a, &QAction::triggered, menu, Guarded([handler](bool) { handler(); }));
    return a;
}

QAction *AddBlankItem(QMenuBar *bar, const QString &name, const QString &caption)
{
    // A top-level item with no submenu and no handler: choosing it does nothing.
    QAction *a = bar->addAction(caption);
    a->setObjectName(name);
    return a;
}

// Help stands in a menu bar of its own at the right end; Left and Right step between the
// two bars as if they were one: Right from Window and Left from File open Help, and from
// Help they go on to File or back to Window.
class TMenuStep final : public QObject {
public:
    explicit TMenuStep(Tfrm_mdi *owner) : QObject(owner), owner_(owner) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Until MoveHelpRight shows the second bar, all menus stand in one bar and Qt's own
        // stepping is enough.
        if (event->type() != QEvent::KeyPress || !owner_->RightMenu->isVisible())
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *menu = qobject_cast<QMenu *>(watched);
        if (!menu || (key != Qt::Key_Left && key != Qt::Key_Right))
            return false;
        if (key == Qt::Key_Right && menu->activeAction() && menu->activeAction()->menu())
            return false; // opens the item's own submenu
        QMenuBar *to = nullptr;
        QMenu *next = nullptr;
        // From Help, Left goes to Window and Right to File. From the main bar, just the two outer
        // steps are taken over; other keys fall through to Qt with to still null.
        if (menu == owner_->mnu_help) {
            to = owner_->MainMenu1;
            next = key == Qt::Key_Left ? owner_->mnu_window : owner_->File1;
        } else if ((menu == owner_->mnu_window && key == Qt::Key_Right) || (menu == owner_->File1 && key == Qt::Key_Left)) {
            to = owner_->RightMenu;
            next = owner_->mnu_help;
        }
        if (!to)
            return false;
        QMenuBar *from = to == owner_->RightMenu ? owner_->MainMenu1 : owner_->RightMenu;
        // The open menu and the old bar's highlight go first, so that two menus are not open at
        // once. Setting the active action of the other bar then opens its menu.
        menu->hide();
        from->setActiveAction(nullptr);
        to->setActiveAction(next->menuAction());
        // The key is used up here; passed on, it would also move within the menu just left.
        return true;
    }

private:
    Tfrm_mdi *owner_;
};
} // namespace

Tfrm_mdi::Tfrm_mdi(QWidget *parent) : TForm(parent)
{
    // Before anything else in the constructor, so that the resources are there for whatever is
    // built below.
    InitShellResources();
    setObjectName(QStringLiteral("frm_mdi"));
    SetCaption(QStringLiteral("Analysis"));
    SetFormStyle(fsMDIForm);
    SetFont(TFont(QStringLiteral("System"), -13, clWindowText));
    SetShowHint(true);
    SetBounds(55, 154, 673, 435);
    SetWindowState(wsMaximized);
    // Every hint of the application as a balloon, after two seconds.
    BubbleHint1 = new TBubbleHint(this);
    BubbleHint1->setObjectName(QStringLiteral("BubbleHint1"));
    BubbleHint1->SetPause(2000);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // Kept inside the window on every platform, since the Help bar is later placed in this bar's
    // corner.
    MainMenu1->setNativeMenuBar(false);
    layout->setMenuBar(MainMenu1);
    // The desktop's session ends as Exit does: unsaved work is asked about while the session
    // manager lets the program ask.
    SetHelpText(QStringLiteral("data-folder"), [] {
        // The folder is looked up inside the function, not captured, so the text tells where the
        // data is at the time it is asked for.
        const TDataFolder &folder = DataFolder();
        return folder.Portable ? QStringLiteral("They are in the program's own folder, %1, since that folder holds them (or a file named portable).")
                                     .arg(QDir::toNativeSeparators(folder.Directory))
                               : QStringLiteral("They are in %1.").arg(QDir::toNativeSeparators(folder.Directory));
    });
    connect(qApp, &QGuiApplication::commitDataRequest, this, Guarded([](QSessionManager &manager) {
        // allowsInteraction asks the session manager for leave to show boxes, and release gives
        // that leave back once the answer is in. A refusal cancels the end of the session.
        if (!AnswerEndOfSession(manager.allowsInteraction()))
            manager.cancel();
        manager.release();
    }));
    area_ = new TClientArea(this);
    area_->setObjectName(QStringLiteral("ClientArea"));
    area_->setViewMode(QMdiArea::SubWindowView);
    // Scroll bars where a child window reaches beyond the area, so all of it stays reachable.
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setBackground(palette().color(QPalette::Dark));
    layout->addWidget(area_);
    // Comes after the area is made, since BuildMenu sets the File menu's items by asking the area
    // for its current child.
    BuildMenu();
    // The connection is kept because the destructor has to cut it by hand: the signal comes from
    // the application, which outlives this window.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        RunHandler([&] { KeepFocusInActiveChild(now); });
    });
}

Tfrm_mdi::~Tfrm_mdi()
{
    // Focus moves while the widgets below go; this part of the window is gone by then.
    disconnect(focusWatch_);
}

void Tfrm_mdi::KeepFocusInActiveChild(QWidget *now)
{
    // With the focus on the frame or the empty client area, the active child's Alt+letters
    // and Enter and Escape would reach nothing: the keyboard goes to that child instead.
    if (!now || !(now == this || now == area_ || now == area_->viewport()))
        return;
    // A minimised or hidden child is passed over, as it could not show where the keyboard has
    // gone.
    QMdiSubWindow *sub = area_->activeSubWindow();
    if (!sub || sub->isMinimized() || !sub->widget() || !sub->isVisible())
        return;
    QWidget *form = sub->widget();
    QWidget *last = form->focusWidget();
    // The control that last had the focus in the child gets it back if it is still inside the
    // form, enabled and visible; otherwise the form itself takes it.
    QWidget *target = last && last != form && form->isAncestorOf(last) && last->isEnabled() && last->isVisible() ? last : form;
    // This raises focusChanged again, but with a widget inside the child, which the first test of
    // this method turns away; so the call does not go round in circles.
    target->setFocus(Qt::OtherFocusReason);
}

void Tfrm_mdi::BuildMenu()
{
    File1 = MainMenu1->addMenu(QStringLiteral("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    mnu_file_options = AddItem(File1, QStringLiteral("mnu_file_options"), QStringLiteral("Choose &Number Set"), [this] { mnu_file_optionsClick(); });
    File1->addSeparator();
    mnu_file_import = AddItem(File1, QStringLiteral("mnu_file_import"), QStringLiteral("&Import Draws..."), [this] { mnu_file_importClick(); });
    mnu_file_export = AddItem(File1, QStringLiteral("mnu_file_export"), QStringLiteral("&Export..."), [this] { mnu_file_exportClick(); });
    mnu_file_picture = AddItem(File1, QStringLiteral("mnu_file_picture"), QStringLiteral("Save &Picture..."), [this] { mnu_file_pictureClick(); });
    mnu_file_save = AddItem(File1, QStringLiteral("mnu_file_save"), QStringLiteral("&Save"), [this] { mnu_file_saveClick(); });
    mnu_file_save->setShortcut(QKeySequence::Save);
    // Reaches the command from any window of the program, not just from this one.
    mnu_file_save->setShortcutContext(Qt::ApplicationShortcut);
    File1->addSeparator();
    mnu_file_copy = AddItem(File1, QStringLiteral("mnu_file_copy"), QStringLiteral("Copy Draws to &UK Lotto..."), [this] { mnu_file_copyClick(); });
    File1->addSeparator();
    mnu_file_exit = AddItem(File1, QStringLiteral("mnu_file_exit"), QStringLiteral("E&xit"), [this] { mnu_file_exitClick(); });
    // The items are reached only through the menu: it sets them as it opens.
    connect(File1, &QMenu::aboutToShow, this, Guarded([this] { UpdateFileMenu(); }));
    // Ctrl+S works whenever the menu is closed: the item shows greyed only in the open menu,
    // and the key does nothing where there is nothing to save.
    connect(File1, &QMenu::aboutToHide, this, [this] { mnu_file_save->setEnabled(true); });
    UpdateFileMenu();

    Window1 = MainMenu1->addMenu(QStringLiteral("&Tools"));
    Window1->setObjectName(QStringLiteral("Window1"));
    auto tool = [this](const QString &name, const QString &caption, auto open) { return AddItem(Window1, name, caption, open); };
    mnu_first = tool(QStringLiteral("mnu_first"), QStringLiteral("First Appearance"), [] { ShowChildWindow(frm_first); });
    mnu_frequency = tool(QStringLiteral("mnu_frequency"), QStringLiteral("Frequency"), [] { ShowChildWindow(frm_frequency); });
    mnu_guesses = tool(QStringLiteral("mnu_guesses"), QStringLiteral("Guesses"), [] { ShowChildWindow(frm_guesses); });
    mnu_last = tool(QStringLiteral("mnu_last"), QStringLiteral("Last Drawn"), [] { ShowChildWindow(frm_last); });
    mnu_numbers = tool(QStringLiteral("mnu_numbers"), QStringLiteral("Numbers"), [] { ShowChildWindow(frm_numbers); });
    mnu_pair = tool(QStringLiteral("mnu_pair"), QStringLiteral("Pair Frequency"), [] { ShowChildWindow(frm_pairs); });
    mnu_statistics = tool(QStringLiteral("mnu_statistics"), QStringLiteral("Statistics"), [] { ShowChildWindow(frm_statistics); });
    Window1->addSeparator();
    mnu_goto = tool(QStringLiteral("mnu_goto"), QStringLiteral("&Go to Draw..."), [this] { mnu_gotoClick(); });
    mnu_goto->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    mnu_goto->setShortcutContext(Qt::WindowShortcut);
    addAction(mnu_goto);
    mnu_quickpick = tool(QStringLiteral("mnu_quickpick"), QStringLiteral("&Quick Pick..."), [this] { mnu_quickpickClick(); });
    // The lines picked go into the Guesses window, so the item is offered while that window
    // exists. This is looked up afresh when the menu opens.
    connect(Window1, &QMenu::aboutToShow, this, [this] { mnu_quickpick->setEnabled(frm_guesses); });
    mnu_quickpick->setEnabled(false);
    mnu_range = tool(QStringLiteral("mnu_range"), QStringLiteral("&Range of Draws..."), [this] { mnu_rangeClick(); });
    mnu_checkreport = tool(QStringLiteral("mnu_checkreport"), QStringLiteral("Check Report"), [] { ShowChildWindow(frm_checkreport); });

    mnu_window = MainMenu1->addMenu(QStringLiteral("&Window"));
    mnu_window->setObjectName(QStringLiteral("mnu_window"));
    mnu_cascade = AddItem(mnu_window, QStringLiteral("mnu_cascade"), QStringLiteral("Cascade"), [this] { mnu_cascadeClick(); });
    mnu_tile = AddItem(mnu_window, QStringLiteral("mnu_tile"), QStringLiteral("&Tile"), [this] { mnu_tileClick(); });
    mnu_arrange = AddItem(mnu_window, QStringLiteral("mnu_arrange"), QStringLiteral("&Arrange Icons"), [this] { mnu_arrangeClick(); });
    mnu_next = AddItem(mnu_window, QStringLiteral("mnu_next"), QStringLiteral("Ne&xt"), [this] { area_->activateNextSubWindow(); });
    // The standard key stands for all the bindings the platform has for stepping to the next
    // child, hence setShortcuts and not setShortcut.
    mnu_next->setShortcuts(QKeySequence::NextChild);
    mnu_previous = AddItem(mnu_window, QStringLiteral("mnu_previous"), QStringLiteral("Pre&vious"), [this] { area_->activatePreviousSubWindow(); });
    mnu_previous->setShortcuts(QKeySequence::PreviousChild);
    // The keys step through the windows wherever the focus is, a grid's included.
    for (QAction *a : {mnu_next, mnu_previous}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    connect(mnu_window, &QMenu::aboutToShow, this, Guarded([this] { UpdateWindowMenu(); }));

    N2 = AddBlankItem(MainMenu1, QStringLiteral("N2"), QString());

    // Help is built in the main bar like the other menus; MoveHelpRight moves it at the first
    // activation.
    mnu_help = MainMenu1->addMenu(QStringLiteral("Help"));
    mnu_help->setObjectName(QStringLiteral("mnu_help"));
    Contents1 = AddItem(mnu_help, QStringLiteral("Contents1"), QStringLiteral("Contents"), [this] { Contents1Click(); });
    SetHelpContext(Contents1, 1);
    mnu_help_about = AddItem(mnu_help, QStringLiteral("mnu_help_about"), QStringLiteral("About"), [this] { mnu_help_aboutClick(); });

    N1 = AddBlankItem(MainMenu1, QStringLiteral("N1"), QStringLiteral(" "));

    RightMenu = new QMenuBar(MainMenu1);
    RightMenu->setObjectName(QStringLiteral("RightMenu"));
    RightMenu->setNativeMenuBar(false);
    RightMenu->hide();
    auto *step = new TMenuStep(this);
    // Tools needs no filter, as both its neighbours stand in the same bar, where Qt steps by
    // itself.
    for (QMenu *m : {File1, mnu_window, mnu_help})
        m->installEventFilter(step);
}

void Tfrm_mdi::MoveHelpRight()
{
    // The Help menu and N1 stand apart at the right end of the menu bar.
    mnu_help->setTitle(QStringLiteral("&Help"));
    // Just the menu's action moves from bar to bar; the menu, its items and their handlers stay
    // the same objects. It is taken out of the main bar first so that Help does not show in both.
    MainMenu1->removeAction(mnu_help->menuAction());
    MainMenu1->removeAction(N1);
    RightMenu->addAction(mnu_help->menuAction());
    RightMenu->addAction(N1);
    MainMenu1->setCornerWidget(RightMenu, Qt::TopRightCorner);
    // BuildMenu hid this bar, so it has to be shown expressly. From now on TMenuStep handles the
    // keys.
    RightMenu->show();
    MainMenu1->adjustSize();
    MainMenu1->updateGeometry();
}

void Tfrm_mdi::UpdateWindowMenu()
{
    // The window list is built anew whenever the menu opens. Old items leave the menu at once but
    // are deleted from the event loop, so an item whose signal is still being handled is not
    // destroyed under it.
    for (QAction *a : windowItems_) {
        mnu_window->removeAction(a);
        a->deleteLater();
    }
    windowItems_.clear();
    const QList<QMdiSubWindow *> windows = area_->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    // The separator is kept among the window items, so the next update removes it too; without any
    // windows none is added.
    windowItems_ << mnu_window->addSeparator();
    int n = 0;
    for (QMdiSubWindow *w : windows) {
        ++n;
        QString title = ShownTitle(w);
        // A single ampersand would mark a shortcut letter and vanish from the title.
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The first nine windows get their number as a shortcut: the third, titled Pairs, becomes
        // "&3 Pairs", while the tenth shows its title alone. The title is put in last, so a
        // percent sign in it is not taken for a place.
        QAction *a = mnu_window->addAction(n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(title) : title);
        a->setCheckable(true);
        a->setChecked(w == area_->currentSubWindow());
        connect(a, &QAction::triggered, this, Guarded([this, w](bool) {
            // Activating a minimised window would leave it an icon, so it is restored first.
            if (w->isMinimized())
                w->showNormal();
            area_->setActiveSubWindow(w);
        }));
        windowItems_ << a;
    }
}

void Tfrm_mdi::mnu_cascadeClick()
{
    // The area places the windows; each keeps its own size, or the area's cascade size
    // where that is larger (the area would shrink a window without a layout to a bar).
    std::vector<std::pair<QMdiSubWindow *, QSize>> sizes;
    // A maximised window joins the cascade at its normal size.
    for (QMdiSubWindow *w : area_->subWindowList(QMdiArea::StackingOrder)) {
        if (w->isMaximized())
            w->showNormal();
    }
    // The sizes are read after the loop above has restored the maximised windows, and before the
    // area changes them. Minimised windows are left out and stay icons.
    for (QMdiSubWindow *w : area_->subWindowList(QMdiArea::StackingOrder)) {
        if (!w->isMinimized() && !w->isMaximized())
            sizes.emplace_back(w, w->size());
    }
    area_->cascadeSubWindows();
    // expandedTo takes the larger width and the larger height separately: a window of 300 by 200
    // that the cascade made 250 by 260 ends up 300 by 260.
    for (const auto &[w, size] : sizes)
        w->resize(size.expandedTo(w->size()));
}

void Tfrm_mdi::AddChild(TForm *child)
{
    // The order matters: RestoreChildPlace needs the sub-window that attaching gives, and it comes
    // after Show so that the kept place replaces the one the area chose.
    child->AttachToMdiArea(area_);
    child->DoCreate();
    child->Show();
    RestoreChildPlace(child);
    child->BringToFront();
}

namespace {

QString PlaceKey(const QString &name) { return QStringLiteral("Windows/") + name; }
// Each child window is one of a kind: its class names it.
QString PlaceName(const QWidget *form) { return QString::fromLatin1(form->metaObject()->className()); }

} // namespace

void Tfrm_mdi::RestoreChildPlace(TForm *child)
{
    QMdiSubWindow *sub = child->SubWindow();
    if (!sub)
        return;
    // From here on, eventFilter notes the child's moves and changes of size.
    sub->installEventFilter(this);
    std::unique_ptr<QSettings> opened;
    // During the first activation the settings are already open and are borrowed; at other times
    // they are opened here, and opened closes them on return.
    QSettings *settings = startSettings_;
    if (!settings) {
        opened = OpenSettings();
        settings = opened.get();
    }
    const QString key = PlaceKey(PlaceName(child));
    // A missing entry gives an invalid rectangle, which the test below turns away.
    const QRect kept = settings->value(key + QStringLiteral("/Place")).toRect();
    // First opened, it stays where the area put it.
    if (kept.isValid()) {
        // A place outside the area (a smaller screen since) comes back inside it.
        const QSize area = area_->viewport()->size();
        const QSize size = kept.size().boundedTo(area).expandedTo(sub->minimumSize());
        // In an area of 800 by 600, a window of 400 by 300 kept at 700, 50 comes back at 400, 50,
        // the furthest right at which it fits. Where the minimum size is larger than the area, the
        // inner max keeps the upper bound at 0, as clamp needs bounds in order.
        const QPoint at(std::clamp(kept.x(), 0, std::max(0, area.width() - size.width())),
                        std::clamp(kept.y(), 0, std::max(0, area.height() - size.height())));
        sub->setGeometry(QRect(at, size));
    }
    // Noted before the state is applied, so a window that opens maximised or minimised still has
    // its normal place on record.
    if (!sub->isMinimized() && !sub->isMaximized())
        normalPlaces_.insert(PlaceName(child), sub->geometry());
    const QString state = settings->value(key + QStringLiteral("/State")).toString();
    if (state == QLatin1String("maximized"))
        sub->showMaximized();
    else if (state == QLatin1String("minimized"))
        sub->showMinimized();
}

void Tfrm_mdi::SaveChildPlaces()
{
    if (!area_)
        return;
    const std::unique_ptr<QSettings> settings = OpenSettings();
    for (QMdiSubWindow *sub : area_->subWindowList()) {
        const QWidget *form = sub->widget();
        if (!form)
            continue;
        const QString key = PlaceKey(PlaceName(form));
        // The place noted last is preferred, as the geometry of a maximised or minimised window is
        // not its normal one. If none was noted for such a window, the rectangle is empty and the
        // place already in the settings is left alone.
        const QRect place = normalPlaces_.value(PlaceName(form), sub->isMinimized() || sub->isMaximized() ? QRect() : sub->geometry());
        if (place.isValid())
            settings->setValue(key + QStringLiteral("/Place"), place);
        settings->setValue(key + QStringLiteral("/State"), sub->isMaximized()   ? QStringLiteral("maximized")
                                                           : sub->isMinimized() ? QStringLiteral("minimized")
                                                                                : QStringLiteral("normal"));
    }
}

bool Tfrm_mdi::eventFilter(QObject *watched, QEvent *event)
{
    // Places are noted under the class name while the window is visible and in its normal state,
    // so maximising or minimising does not overwrite the last normal place. The event is passed on
    // in any case.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        auto *sub = qobject_cast<QMdiSubWindow *>(watched);
        if (sub && sub->widget() && !sub->isMinimized() && !sub->isMaximized() && sub->isVisible())
            normalPlaces_.insert(PlaceName(sub->widget()), sub->geometry());
    }
    return TForm::eventFilter(watched, event);
}

void Tfrm_mdi::mnu_gotoClick()
{
    ShowChildWindow(frm_numbers);
    if (!frm_numbers)
        return;
    QInputDialog ask(this);
    ask.setWindowTitle(QStringLiteral("Go to Draw"));
    ask.setLabelText(QStringLiteral("Draw number or date:"));
    ask.setInputMode(QInputDialog::TextInput);
    // The Numbers window is tested again because other events run while the box is open, and the
    // window may have gone by then.
    if (ModalDialogs().Execute(ask) != QDialog::Accepted || !frm_numbers)
        return;
    int draw = 0;
    QString problem;
    // The entry is checked against the number of draws the window holds. On failure, problem
    // carries the text to show and nothing moves.
    if (!ParseDrawOrDate(ask.textValue(), frm_numbers->DrawCount(), draw, problem)) {
        ShowMessage(problem);
        return;
    }
    // Moving to another draw is refused while one is being entered, so the entry is not left half
    // done.
    if (frm_numbers->Editing()) {
        ShowMessage(QStringLiteral("Finish the draw being entered first (tick or cross)."));
        return;
    }
    frm_numbers->BringToFront();
    frm_numbers->ShowDraw(draw);
}

void Tfrm_mdi::mnu_quickpickClick()
{
    if (!frm_guesses)
        return;
    // The pick is for the draw after the last one held: 120 rows give draw 121, and no results at
    // all give draw 1.
    const int draw = (DrawResults ? DrawResults->RowCount() : 0) + 1;
    if (draw > LastCalendarDraw()) {
        ShowMessage(QStringLiteral("The calendar dates no draw after draw %1.").arg(LastCalendarDraw()));
        return;
    }
    // The era of that coming draw decides how many numbers a line has and how high they go, so a
    // change of rules is followed from its first draw.
    const TEra &era = EraOfDrawNumber(draw);
    QInputDialog ask(this);
    ask.setWindowTitle(QStringLiteral("Quick Pick"));
    ask.setLabelText(QStringLiteral("Lines of %1 numbers from 1 to %2 for draw %3 on %4, each drawn at random.\n"
                                    "Past draws do not change the odds of the next draw.\n\nHow many lines?")
                         .arg(era.Main)
                         .arg(era.Highest)
                         .arg(draw)
                         .arg(DateToStr(DateOfDrawNumber(static_cast<int16_t>(draw)))));
    ask.setInputMode(QInputDialog::IntInput);
    ask.setIntRange(1, 20);
    ask.setIntValue(1);
    if (ModalDialogs().Execute(ask) != QDialog::Accepted || !frm_guesses)
        return;
    const int lines = std::clamp(ask.intValue(), 1, 20);
    ShowChildWindow(frm_guesses);
    frm_guesses->BringToFront();
    // The numbers come from the system's random generator, and the draw number goes along with the
    // lines to the window.
    frm_guesses->AddGuessLines(QuickPick(lines, era.Main, era.Highest, *QRandomGenerator::system()), draw);
}

void Tfrm_mdi::mnu_rangeClick()
{
    TRangeDialog ask(CurrentAnalysisRange(), EraFirstDraws().size() > 1, this);
    if (ModalDialogs().Execute(ask) != QDialog::Accepted)
        return;
    // Set for this run and written to the settings, from which FormActivate reads it at the next
    // start.
    SetCurrentAnalysisRange(ask.Range());
    WriteDrawRange(*OpenSettings(), ask.Range());
}

void Tfrm_mdi::mnu_tileClick()
{
    area_->tileSubWindows();
}

void Tfrm_mdi::mnu_arrangeClick()
{
    // The minimised windows in rows along the bottom of the area, left to right.
    const QSize area = area_->viewport()->size();
    int x = 0, y = area.height();
    int rowHeight = 0;
    for (QMdiSubWindow *w : area_->subWindowList(QMdiArea::CreationOrder)) {
        if (!w->isMinimized())
            continue;
        const QSize icon = w->size();
        // With icons of 160 by 30 in an area 500 wide, three stand at x 0, 160 and 320; the fourth
        // would end at 640, so it starts a new row 30 higher. The test for x above 0 keeps an icon
        // wider than the area from skipping a row.
        if (x > 0 && x + icon.width() > area.width()) {
            x = 0;
            y -= rowHeight;
            rowHeight = 0;
        }
        if (x == 0)
            rowHeight = icon.height();
        rowHeight = std::max(rowHeight, icon.height());
        // Icons stand on the row's bottom line, and rowHeight holds the tallest so far, so the
        // next row clears them all.
        w->move(x, y - icon.height());
        x += icon.width();
    }
}

void Tfrm_mdi::FormActivate()
{
    if (Activated)
        return;
    // Set before the work below, which can show message boxes: the activation that follows when
    // one closes must not start everything again.
    Activated = true;
    SetVersionInfo(ProgramVersionMajor, ProgramVersionMinor, QStringLiteral("Quenlow"));
    const std::unique_ptr<QSettings> settings = OpenSettings();
    startSettings_ = settings.get();
    // The borrowed pointer is cleared before settings is destroyed, also when a step below throws,
    // since locals go in reverse order.
    const auto done = qScopeGuard([this] { startSettings_ = nullptr; });
    // The game is settled before the results are loaded, as in SwitchGame.
    RestoreChosenGame(*settings);
    SetCurrentAnalysisRange(ReadDrawRange(*settings));
    LoadResults();
    MoveHelpRight();
    OpenResultsWindows();
}

void Tfrm_mdi::OpenResultsWindows()
{
    ShowChildWindow(frm_numbers);
    // What the file held that is no draw: once, after the load, over the list.
    if (!LoadProblems().Empty())
        MessageDlg(LoadProblems().Message(), mtWarning, mbOK);
    // Work a killed or crashed run left unsaved, once the results are in.
    OfferRecovery({.Numbers =
                       [] {
                           // Recovery gets functions, not windows: a window is opened when its
                           // function is called, and its pointer is handed back.
                           ShowChildWindow(frm_numbers);
                           return frm_numbers.data();
                       },
                   .Guesses =
                       [] {
                           ShowChildWindow(frm_guesses);
                           return frm_guesses.data();
                       }});
}

void Tfrm_mdi::FormDestroy()
{
    // The places are written first, while the child windows can still be asked for them.
    SaveChildPlaces();
    FreeResults();
}

IExportable *Tfrm_mdi::ActiveExportable() const
{
    // currentSubWindow still names the child when the main window is not the active one, where
    // activeSubWindow would give none.
    QMdiSubWindow *w = area_ ? area_->currentSubWindow() : nullptr;
    // The cast gives null for a view that does not offer this interface, and the callers take that
    // as nothing to export.
    return w ? dynamic_cast<IExportable *>(w->widget()) : nullptr;
}

IUnsavedWork *Tfrm_mdi::ActiveUnsavedWork() const
{
    QMdiSubWindow *w = area_ ? area_->currentSubWindow() : nullptr;
    return w ? dynamic_cast<IUnsavedWork *>(w->widget()) : nullptr;
}

void Tfrm_mdi::UpdateFileMenu()
{
    const IExportable *x = ActiveExportable();
    // The table is formed here just to see whether it holds anything, so an empty one leaves the
    // item grey.
    mnu_file_export->setEnabled(x && !x->ExportTable().Empty());
    mnu_file_picture->setEnabled(x && x->ExportChart());
    const IUnsavedWork *u = ActiveUnsavedWork();
    mnu_file_save->setEnabled(u && u->HasUnsavedWork());
}

void Tfrm_mdi::mnu_file_saveClick()
{
    // The test is repeated here because the shortcut can arrive without the menu having opened and
    // set the item.
    if (IUnsavedWork *u = ActiveUnsavedWork(); u && u->HasUnsavedWork())
        u->SaveUnsavedWork();
}

bool Tfrm_mdi::FormCloseQuery()
{
    // The same question is asked by SwitchGame before it closes the windows.
    return ConfirmEndOfWork();
}

void Tfrm_mdi::mnu_file_importClick()
{
    ImportDraws();
}

void Tfrm_mdi::mnu_file_exportClick()
{
    // An exportable child was found in the current sub-window, so that sub-window exists when its
    // title is read.
    if (IExportable *x = ActiveExportable())
        ExportTable(x->ExportTable(), ShownTitle(area_->currentSubWindow()));
}

void Tfrm_mdi::mnu_file_pictureClick()
{
    IExportable *x = ActiveExportable();
    if (TGraphicControl *chart = x ? x->ExportChart() : nullptr)
        SavePicture(*chart, ShownTitle(area_->currentSubWindow()));
}

void Tfrm_mdi::mnu_file_exitClick()
{
    Close();
}

void Tfrm_mdi::mnu_help_aboutClick()
{
    if (AboutBox)
        AboutBox->ShowModal();
}

void Tfrm_mdi::Contents1Click()
{
    Application.HelpContext(1);
}

void Tfrm_mdi::ShowGameCaption()
{
    SetCaption(IsDefaultGame() ? QStringLiteral("Analysis") : QStringLiteral("Analysis - %1").arg(CurrentGame().Name));
}

void Tfrm_mdi::RestoreChosenGame(QSettings &settings)
{
    // A results file named at the start is the default game's: that is what was asked for.
    const TDataFolder &folder = DataFolder();
    const QString stem = settings.value(ChosenGameSetting).toString();
    // Comparing as QFileInfo makes two spellings of one path count as the same file. Returning
    // here leaves the kept choice as it is, so a run on a named file does not forget the game.
    if (stem.isEmpty() || QFileInfo(folder.ResultsFile) != QFileInfo(folder.Directory + ResultsFileName)) {
        ShowGameCaption();
        return;
    }
    if (const std::optional<TGameEntry> game = FindGame(AvailableGames(folder.Directory), stem); game && !game->IsDefault()) {
        UseGame(game->Game, game->Stem);
    } else {
        UseDefaultGame();
        // The choice is emptied, so the warning below is not repeated at the next start.
        settings.setValue(ChosenGameSetting, QString());
        // Written before the box, as a setting of its own would be.
        settings.sync();
        MessageDlg(QStringLiteral("The game last chosen, kept in %1, can no longer be found or read; the default game is used.")
                       .arg(GameResultsFileName(stem)),
                   mtWarning, mbOK);
    }
    ShowGameCaption();
}

void Tfrm_mdi::CloseChildWindows()
{
    SaveChildPlaces();
    // The places are in the settings by now, and the windows opened next read them from there.
    normalPlaces_.clear();
    // The list is a copy, so windows can be destroyed while it is walked.
    for (QMdiSubWindow *sub : area_->subWindowList()) {
        if (auto *form = qobject_cast<TForm *>(sub->widget()))
            form->Free();
        else
            delete sub;
    }
}

bool Tfrm_mdi::SwitchGame(const TGameEntry &game)
{
    // Refusing leaves everything as it was, and is the one case that returns false.
    if (!ConfirmEndOfWork())
        return false;
    // The windows show the old game's results, so they close before the game changes beneath them.
    CloseChildWindows();
    if (game.IsDefault())
        UseDefaultGame();
    else
        UseGame(game.Game, game.Stem);
    ShowGameCaption();
    // Kept before the results are loaded, so the choice stands even if loading fails; for the same
    // reason the failure below still returns true.
    OpenSettings()->setValue(ChosenGameSetting, game.Stem);
    try {
        LoadResults();
    } catch (...) {
        // As at the start: said once, and the windows open on nothing when asked for.
        ReportCurrentException();
        return true;
    }
    OpenResultsWindows();
    return true;
}

void Tfrm_mdi::mnu_file_optionsClick()
{
    const QString directory = DataFolder().Directory;
    QStringList problems;
    const QList<TGameEntry> games = AvailableGames(directory, &problems);
    if (!problems.isEmpty())
        MessageDlg(QStringLiteral("These files of the data folder describe no game that can be read, and are not listed:\n") +
                       problems.join(QLatin1Char('\n')),
                   mtWarning, mbOK);
    TChooseGameDialog dialog(games, CurrentGameFileStem(), directory, this);
    PrepareModalWindow(&dialog);
    if (ModalDialogs().Execute(dialog) != QDialog::Accepted)
        return;
    const std::optional<TGameEntry> chosen = dialog.Chosen();
    // Choosing the game already in use does nothing: no question about unsaved work and no
    // reloading. Stems are compared without regard to case.
    if (!chosen || chosen->Stem.compare(CurrentGameFileStem(), Qt::CaseInsensitive) == 0)
        return;
    SwitchGame(*chosen);
}

void Tfrm_mdi::mnu_file_copyClick()
{
    // The preset is taken by its place, the second in the list, so this command depends on the
    // order of PresetGames.
    const TGame uk = PresetGames().value(1);
    const QString stem = PresetStem(uk, false);
    const QString into = GameResultsFileName(stem);
    const QString sourcePath = DataFolder().ResultsFile;
    const QString from = QFileInfo(sourcePath).fileName();
    // The copy is made from the saved file, so changes still in the window would be missing from
    // it.
    if (frm_numbers && frm_numbers->HasUnsavedWork()) {
        MessageDlg(QStringLiteral("The Drawn Numbers window has changes not saved. Save or undo them before copying the draws."),
                   mtInformation, mbOK);
        return;
    }
    if (!QFileInfo::exists(sourcePath)) {
        MessageDlg(QStringLiteral("There is no %1 to copy draws from.").arg(from), mtInformation, mbOK);
        return;
    }
    const QString targetPath = DataFolder().Directory + into;
    // This compares the two files and counts what would happen; the writing waits for
    // WriteDrawCopy below, after the user has agreed.
    const TDrawCopy copy = PlanDrawCopyOfFiles(sourcePath, targetPath, uk);
    const auto draws = [](int n) { return n == 1 ? QStringLiteral("1 draw") : QStringLiteral("%1 draws").arg(n); };
    // The remarks are gathered once and serve both outcomes: after the message that nothing is
    // copied, or after the question.
    QStringList report;
    if (copy.Held > 0)
        report << QStringLiteral("%1 holds %2 of %3 already.").arg(into, draws(copy.Held), from);
    if (copy.Differed > 0)
        report << QStringLiteral("%1 holds %2 of %3 otherwise; they stay as %1 has them.").arg(into, draws(copy.Differed), from);
    if (copy.Unread > 0)
        report << QStringLiteral("%1 of %2 cannot be read as draws of %3 and %4 not copied.")
                      .arg(copy.Unread == 1 ? QStringLiteral("1 entry") : QStringLiteral("%1 entries").arg(copy.Unread), from, uk.Name,
                           copy.Unread == 1 ? QStringLiteral("is") : QStringLiteral("are"));
    if (!copy.Changes()) {
        report.prepend(QStringLiteral("%1 holds no draw that %2 lacks; nothing is copied.").arg(from, into));
        MessageDlg(report.join(QLatin1Char(' ')), mtInformation, mbOK);
        return;
    }
    const QString ask = copy.NewFile ? QStringLiteral("Copy %1 of %2 into a new %3 for %4?").arg(draws(copy.Copied), from, into, uk.Name)
                                     : QStringLiteral("Copy %1 of %2 that %3 lacks into it?").arg(draws(copy.Copied), from, into);
    if (MessageDlg(ask + (report.isEmpty() ? QString() : QLatin1Char(' ') + report.join(QLatin1Char(' '))), mtConfirmation,
                   mbYes | mbNo) != mrYes)
        return;
    EnsureDataFolder();
    // The result tells whether a backup of the old file was kept; a false one adds a sentence to
    // the closing message.
    const bool backup = WriteDrawCopy(targetPath, copy);
    QString done = QStringLiteral("%1 %2 copied into %3; %4 is as it was.")
                       .arg(draws(copy.Copied), copy.Copied == 1 ? QStringLiteral("was") : QStringLiteral("were"), into, from);
    if (!backup)
        done += QStringLiteral(" The backup of the old %1 could not be kept.").arg(into);
    MessageDlg(done, mtInformation, mbOK);
    // The game served now reads its file again.
    if (CurrentGameFileStem().compare(stem, Qt::CaseInsensitive) == 0)
        SwitchGame(TGameEntry{CurrentGame(), CurrentGameFileStem(), true});
}
