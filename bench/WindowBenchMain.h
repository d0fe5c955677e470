#pragma once

#include <memory>

class QApplication;

// The main() of the benchmark programs that show windows, in the library durvan_bench_window_main:
// offscreen unless a platform is chosen, right to left, with the Vazir font, like the program.
namespace DurvanBench
{
// Makes the program's application object from main's arguments.
using ApplicationFactory = std::unique_ptr<QApplication> (*)(int &argc, char **argv);

// A program that needs its own kind of application (one that times its events, say) names its
// factory before main runs, from the initialiser of a variable of its own:
//     const bool timed = DurvanBench::setApplicationFactory(&makeTimedApplication);
// Without one, the programs run under a plain QApplication.
bool setApplicationFactory(ApplicationFactory factory);
} // namespace DurvanBench
