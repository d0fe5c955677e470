#include "WindowBenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontDatabase>

using namespace Qt::Literals::StringLiterals;

namespace
{
// Constant-initialised, so a program's factory set while its own variables are made stays set.
DurvanBench::ApplicationFactory applicationFactory = nullptr;
} // namespace

bool DurvanBench::setApplicationFactory(ApplicationFactory factory)
{
    applicationFactory = factory;
    return true;
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QApplication> app =
        applicationFactory ? applicationFactory(argc, argv) : std::make_unique<QApplication>(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QFontDatabase::addApplicationFont(u":/fonts/VAZIR"_s);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Fixtures may hold windows and open books: they go while the application still exists, not
    // among the exit handlers.
    benchmark::ClearRegisteredBenchmarks();
    benchmark::Shutdown();
    return 0;
}
