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
} // namespace QVHttpLogin
