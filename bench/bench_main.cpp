#include "base/Convert.h"
#include "base/Memory.h"
#include "platform/Application.h"

#include <QApplication>
#include <QLocale>
#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    // Offscreen unless the caller names a platform (QT_QPA_PLATFORM=xcb for figures on a display).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    KeepFreedMemory(); // as the program does
    PrepareDisplayConnection();
    SetShortDateLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
