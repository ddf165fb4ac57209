#pragma once

#include "platform/Form.h"

#include <QHash>
#include <QPointer>
#include <QRect>
#include <QString>
#include <cstdint>

struct TGameEntry;
class IExportable;
class IUnsavedWork;
class QAction;
class QSettings;
class TBubbleHint;
class QMdiArea;
class QMenu;
class QMenuBar;

// Version and product title that the About box shows.
extern int16_t VersionMajor;
extern int16_t VersionMinor;
extern QString ProductTitle;   // at most 255 characters
void SetVersionInfo(int16_t major, int16_t minor, const QString &title);
void GetVersionInfo(int16_t &major, int16_t &minor, QString &title);

// Registers the shell's resources (help pages); the main window does it too.
void InitShellResources();

// The multiple-document main window: its menu opens the analysis windows.
class Tfrm_mdi : public TForm {
    Q_OBJECT
public:
    explicit Tfrm_mdi(QWidget *parent = nullptr);
    ~Tfrm_mdi() override;

    QMenuBar *MainMenu1 = nullptr;
    TBubbleHint *BubbleHint1 = nullptr;
    QMenu *File1 = nullptr;
    QAction *mnu_file_options = nullptr;
    QAction *mnu_file_import = nullptr;
    QAction *mnu_file_export = nullptr;
    QAction *mnu_file_picture = nullptr;
    QAction *mnu_file_save = nullptr;
    QAction *mnu_file_copy = nullptr;
    QAction *mnu_file_exit = nullptr;
    QMenu *Window1 = nullptr;
    QAction *mnu_first = nullptr;
    QAction *mnu_frequency = nullptr;
    QAction *mnu_guesses = nullptr;
    QAction *mnu_last = nullptr;
    QAction *mnu_numbers = nullptr;
    QAction *mnu_pair = nullptr;
    QAction *mnu_statistics = nullptr;
    QAction *mnu_goto = nullptr; // Ctrl+G
    QAction *mnu_quickpick = nullptr; // while the Guesses window is open
    QAction *mnu_range = nullptr;     // the draws the analysis windows work over
    QAction *mnu_checkreport = nullptr;
    QMenu *mnu_window = nullptr;
    QAction *mnu_cascade = nullptr;
    QAction *mnu_tile = nullptr;
    QAction *mnu_arrange = nullptr;
    QAction *mnu_next = nullptr;      // Ctrl+Tab
    QAction *mnu_previous = nullptr;  // Ctrl+Shift+Tab
    QAction *N2 = nullptr;
    QMenu *mnu_help = nullptr;
    QAction *Contents1 = nullptr;
    QAction *mnu_help_about = nullptr;
    QAction *N1 = nullptr;
    // Holds the Help menu and N1 at the right end of the menu bar after the first activation.
    QMenuBar *RightMenu = nullptr;

    // True once the first activation was handled.
    bool Activated = false;

    QMdiArea *ClientArea() const { return area_; }
    // Puts a new child window into the client area, runs its FormCreate, shows it in front.
    void AddChild(TForm *child);
    // The active child window's table and chart, if it offers them; nullptr otherwise.
    IExportable *ActiveExportable() const;
    // Export and Save Picture follow what the active child window has to export, Save its
    // unsaved work; run when the File menu opens.
    void UpdateFileMenu();
    // The active child window's unsaved work, if it keeps any; nullptr otherwise.
    IUnsavedWork *ActiveUnsavedWork() const;

    // Serves another game: unsaved work is asked about first (false, nothing changed, on
    // Cancel); then every child window closes, the game becomes current and is kept in the
    // settings for the next start, its results load and its Drawn Numbers window opens.
    bool SwitchGame(const TGameEntry &game);

protected:
    void FormActivate() override;
    void FormDestroy() override;
    // The program ends with the main window: unsaved work is asked about first.
    bool FormCloseQuery() override;

private:
    void BuildMenu();
    void MoveHelpRight();
    void UpdateWindowMenu();
    void mnu_cascadeClick();
    void mnu_tileClick();
    void mnu_gotoClick();
    void mnu_quickpickClick();
    void mnu_rangeClick();
    void mnu_arrangeClick();
    // Each child window's place and state, kept in the settings: it opens there next time.
    void RestoreChildPlace(TForm *child);
    void SaveChildPlaces();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void KeepFocusInActiveChild(QWidget *now);
    void mnu_file_importClick();
    void mnu_file_exportClick();
    void mnu_file_pictureClick();
    void mnu_file_saveClick();
    void mnu_file_optionsClick();
    void mnu_file_copyClick();
    // The game kept in the settings, made current before the first load.
    void RestoreChosenGame(QSettings &settings);
    void ShowGameCaption();
    void CloseChildWindows();
    // After a load: the Drawn Numbers window, what the load could not read, and the offer
    // of what a killed run left unsaved.
    void OpenResultsWindows();
    void mnu_file_exitClick();
    void mnu_help_aboutClick();
    void Contents1Click();

    QMdiArea *area_ = nullptr;
    QList<QAction *> windowItems_;
    // The last place of each child window while it was neither minimised nor maximised.
    QHash<QString, QRect> normalPlaces_;
    QMetaObject::Connection focusWatch_;
    // The settings, opened once for the whole first activation (the game, the range of draws,
    // the first windows' places); null after it.
    QSettings *startSettings_ = nullptr;
};

extern QPointer<Tfrm_mdi> frm_mdi;

// Opens the single instance of a child window class: created on first use (owned by
// the main window, FormCreate run, shown and brought to the front), restored if it
// is minimised, otherwise left as it is. The reference empties itself when the window
// is destroyed (with the main window), so a later call creates a new one.
template <class T>
void ShowChildWindow(QPointer<T> &reference)
{
    if (!reference) {
        T *form = new T(nullptr);
        reference = form;
        if (frm_mdi) {
            frm_mdi->AddChild(form);
        } else {
            form->DoCreate();
            form->Show();
            form->BringToFront();
        }
        return;
    }
    if (reference->WindowState() == wsMinimized)
        reference->SetWindowState(wsNormal);
}

