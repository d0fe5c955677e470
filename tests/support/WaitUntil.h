#pragma once

#include <functional>

namespace DurvanTest
{
// Handles events until done() holds or the time is up; false when the time ran out.
bool waitFor(const std::function<bool()> &done, int timeoutMs = 5000);
} // namespace DurvanTest
