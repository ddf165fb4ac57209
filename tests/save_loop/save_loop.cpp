// Saves a file over and over until it is killed, for the test of a save killed midway:
// save_loop <file> <size> writes <size> bytes of 'a', then of 'b', and so on.
#include "base/Exception.h"
#include "base/SaveFile.h"

#include <QByteArray>
#include <QFile>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    const QString path = QFile::decodeName(argv[1]);
    const qsizetype size = std::atoll(argv[2]);
    const QByteArray contents[2] = {QByteArray(size, 'a'), QByteArray(size, 'b')};
    try {
        for (unsigned i = 0;; ++i)
            WriteWholeFile(path, contents[i % 2]);
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
