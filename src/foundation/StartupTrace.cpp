/*
 * StartupMark logs each step with the milliseconds since an origin fixed once, on the first mark:
 * the DURVAN_STARTUP_TRACE value read as nanoseconds since the system clock's epoch when it is a
 * large enough number, else that first mark's time.
 */
#include "foundation/StartupTrace.h"

#include <chrono>

#include <QtGlobal>

#include "foundation/Logging.h"

namespace
{
using Clock = std::chrono::system_clock;

struct Trace
{
    bool on = false;
    Clock::time_point origin;
};

Trace &trace()
{
    // A function-local static: the variable is read once, and later changes to it are ignored.
    static Trace state = [] {
        Trace made;
        const QByteArray value = qgetenv("DURVAN_STARTUP_TRACE");
        made.on = !value.isEmpty();
        bool isStamp = false;
        const qint64 stamp = value.toLongLong(&isStamp);
        // Anything smaller than a stamp from this century ("1") only switches tracing on.
        made.origin =
            isStamp && stamp > 1'000'000'000'000'000'000LL
                ? Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(stamp)))
                : Clock::now();
        return made;
    }();
    return state;
}
} // namespace

namespace Durvan
{
void StartupMark(const char *step)
{
    Trace &state = trace();
    if (!state.on)
        return;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - state.origin).count();
    qCInfo(lcFoundation, "startup %7.1f ms  %s", ms, step);
}
} // namespace Durvan
