#pragma once

#include <QString>

#include "foundation/Result.h"

namespace Durvan
{
// The checks a private key file passes before it is taken: a PEM opening, a key's PEM ending and
// more than 79 characters. Gives back the trimmed text, or the message that says what is wrong.
Result<QString> CheckPrivateKeyFileText(const QString &text);
} // namespace Durvan
