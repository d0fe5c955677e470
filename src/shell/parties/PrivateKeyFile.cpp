/*
 * Accepts a private key file's text only when, after trimming, it begins with the PEM opening,
 * ends with a key's PEM ending and has at least SHORTEST_KEY characters. Each failed check returns
 * its own error code along with a message.
 */
#include "shell/parties/PrivateKeyFile.h"

#include "shell/parties/PartyTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const QString PEM_OPENING = u"-----BEGIN "_s;
const QString PEM_KEY_ENDING = u" KEY-----"_s;
constexpr int SHORTEST_KEY = 80;
} // namespace

namespace Durvan
{
Result<QString> CheckPrivateKeyFileText(const QString &text)
{
    namespace T = PartyTexts;
    const QString key = text.trimmed();
    // The error codes 1, 2 and 3 follow the order of the checks, so only the first failure is
    // reported.
    if (!key.startsWith(PEM_OPENING))
        return makeError(1, T::NotAKeyFile() + u'\n' + T::DoesNotBeginWith() + u'\n' + PEM_OPENING);
    if (!key.endsWith(PEM_KEY_ENDING))
        return makeError(2, T::NotAKeyFile() + u'\n' + T::DoesNotEndWith() + u'\n' + PEM_KEY_ENDING);
    // For example, a trimmed text of 79 characters fails here and one of 80 passes.
    if (key.size() < SHORTEST_KEY)
        return makeError(3, T::NotAKeyFile() + u'\n' + T::TooShort());
    return key;
}
} // namespace Durvan
