#include "base/Convert.h"
#include "base/Memory.h"

#include <QApplication>
#include <QLocale>
#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    KeepFreedMemory(); // as the program does
    SetShortDateLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
