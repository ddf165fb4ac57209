// Draws the program's icon at its six sizes into PNG files (program-<size>.png) in the
// directory given on the command line: the pictures src/shell/icons holds, which the
// program loads instead of drawing them at each start. Run it again when the picture or
// the fonts change; tests/shell/icon_test.cpp compares the stored pictures with the drawn.
//   build/test/tests/icon_pictures src/shell/icons
#include "shell/Icon.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: icon_pictures <output directory>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (int size : ProgramIconSizes()) {
        const QString name = out.filePath(QStringLiteral("program-%1.png").arg(size));
        if (!ProgramIconPicture(size).toImage().convertToFormat(QImage::Format_ARGB32).save(name, "PNG")) {
            std::fprintf(stderr, "icon_pictures: cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
