#pragma once

// Takes a slow start apart without a profiler. With DURVAN_STARTUP_TRACE set, each mark logs
// the milliseconds since the program was started: since the moment the variable names (as
// nanoseconds since the epoch, which the start-up bench passes so the loader's share counts),
// or since the first mark when it holds anything else. Without the variable a mark costs a
// flag test.
namespace Durvan
{
void StartupMark(const char *step);
} // namespace Durvan
