#include <gtest/gtest.h>

#if defined(DURVAN_TEST_GUI)
#include <QApplication>
using TestApplication = QApplication;
#elif defined(DURVAN_TEST_PAINT)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include "support/TempHome.h"

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Every run gets its own HOME and XDG folders, so no test touches the user's real files.
    DurvanTest::TempHome home;
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
