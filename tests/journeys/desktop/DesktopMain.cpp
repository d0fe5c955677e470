#include <gtest/gtest.h>

#include <QApplication>

#include "support/TempHome.h"

int main(int argc, char **argv)
{
    // These journeys run on a real X server with a window manager (on-x-display.sh starts one);
    // their point is what a window manager does to the program's windows.
    if (qEnvironmentVariable("QT_QPA_PLATFORM") != u"xcb" || qEnvironmentVariableIsEmpty("DISPLAY"))
    {
        fprintf(stderr, "run through on-x-display.sh: an X display with a window manager is needed\n");
        return 2;
    }
    DurvanTest::TempHome home;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
