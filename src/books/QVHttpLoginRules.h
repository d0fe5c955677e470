#pragma once

#include <QString>

#include "foundation/QVHttpClient.h"

// The log-in dialog's rules, apart from its controls.
namespace QVHttpLogin
{
// "98" and the number, a leading "0" dropped.
QString UserName(const QString &number);
// Why the entered number and password are not sent; empty when they may be.
QString InputRefusal(const QString &number, const QString &password);
// The dialog's message for an answer that was no result.
QString NotResultText(const TQVHttpResponse &response);
// What the user reads when a request to the maker's service got no answer at all (no network,
// no such host, refused, silent): what happened, what to do, and the socket's number as a detail
// for whoever helps them. Empty when an answer came.
QString NoAnswerText(const TQVHttpResponse &response);
} // namespace QVHttpLogin
