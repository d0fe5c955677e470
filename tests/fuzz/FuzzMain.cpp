// The start of every libFuzzer harness: an offscreen GUI application (report layouts measure
// text with real fonts) and HOME pointed at a temporary folder, as the test suite does.
#include <cstdlib>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "FuzzTarget.h"

namespace DurvanFuzz
{
bool registerTarget(const char *, Target)
{
    return true;
}
} // namespace DurvanFuzz

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("DURVAN_TEST", "1");
    static QGuiApplication app(*argc, *argv);
    return 0;
}
