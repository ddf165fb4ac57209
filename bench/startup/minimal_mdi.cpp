// The smallest Qt Widgets program like ours: a maximised main window with a menu and an MDI
// area holding one child of the Drawn Numbers window's size. bench/time_startup.sh times it
// beside the program, both ending at their first complete picture (shell/StartupProbe).
#include "shell/StartupProbe.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    InstallStartupProbe();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"), &app, &QApplication::quit);
    auto *area = new QMdiArea(&window);
    window.setCentralWidget(area);
    auto *child = new QWidget;
    child->setObjectName(QStringLiteral("child"));
    QMdiSubWindow *sub = area->addSubWindow(child);
    sub->resize(614, 459);
    window.showMaximized();
    sub->show();
    return app.exec();
}
