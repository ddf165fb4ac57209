#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

class QAction;
class QObject;
class QWidget;
class QTextBrowser;

// Help contexts of widgets and menu items (0: none). Kept as a dynamic property
// ("helpContext"), so plain Qt widgets and actions can carry one.
void SetHelpContext(QObject *object, int context);
int HelpContextOf(const QObject *object);

// The context F1 opens for a widget: its own, else that of the nearest enclosing
// widget or window that has one; 0 if none has.
int ResolveHelpContext(const QWidget *widget);
// The context F1 opens at the moment: the highlighted item of an open menu (or of the
// menu bar), else the focused widget's resolved context; 0 if none.
int CurrentHelpContext();

// The help pages of a help file are Qt resources ":/help/<file name without its
// extension>/<context>.html"; links between topics name those files.
QString HelpTopicUrl(const QString &helpFile, int context);

// The small window that shows the help pages (a QTextBrowser inside): created on first
// use and made again whenever it is gone; Escape closes it. It opens first beside the
// window the help was asked from (or centred on it), later where the user left it.
QWidget *HelpWindow();
// Where a help window of a size (frame included) opens first: right of the owner's frame
// if it fits on the screen, else left of it, else centred on it; kept on the screen.
QPoint HelpWindowPlace(const QRect &owner, const QSize &help, const QRect &screen);
// Opens the help file at a context; false (after telling the user) if the file or
// topic is missing.
bool ShowHelp(const QString &helpFile, int context);
// The context the help window shows (0 before any was opened).
int ShownHelpContext();
void CloseHelp();

// Text the help pages take at their marker "<!--name-->" when shown (the program's own facts,
// such as the folder in use), worked out at each showing; HTML-escaped.
void SetHelpText(const QString &name, std::function<QString()> text);
