#pragma once

#include <functional>

namespace DurvanTest
{
// Handles events until done() holds or the time is up; false when the time ran out. Each suite
// passes the patience its work needs: a fake server's answer takes longer than a timer's tick.
bool waitUntil(const std::function<bool()> &done, int timeoutMs = 5000);
} // namespace DurvanTest
