#include "base/Convert.h"

#include <QCoreApplication>
#include <QLocale>
#include <gtest/gtest.h>

// Main of the data tests: no GUI, only an event loop's application object.
int main(int argc, char **argv)
{
    // A fixed locale, whatever the machine has.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    SetShortDateLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
