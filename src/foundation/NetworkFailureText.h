#pragma once

#include <QString>

struct TQVHttpResponse;

namespace Durvan
{
// What the user reads when a request got no answer: in Persian what happened and what to do
// about it (the connection, then the address in the options), with the system's own text kept
// as the last line for whoever helps them.
QString NetworkFailureText(const TQVHttpResponse &response);
// Only the first sentence of that: what happened, in Persian ("the server could not be reached:
// its address was not found"), for a place that gives its own advice.
QString NetworkFailureReason(const TQVHttpResponse &response);
} // namespace Durvan
