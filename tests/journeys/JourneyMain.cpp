#include <gtest/gtest.h>

#include <QApplication>

#include "support/TempHome.h"

int main(int argc, char **argv)
{
    // Offscreen, on one screen of the size the program meets most often: 1366×768.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" DURVAN_JOURNEY_SCREEN);
    // The run's own HOME and XDG folders; each journey makes a fresh profile inside them.
    DurvanTest::TempHome home;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
