/*
 * Decides, from the editor's text before and after a key, whether that key should be refused for
 * adding decimals, and whether digits may be regrouped as the user types.
 */
#include "foundation/NumberTyping.h"

#include "foundation/CurrencyFunctions.h"

namespace Durvan
{
int TypedDecimals(const QString &rawText)
{
    const QString text = LatinNumberText(rawText);
    const qsizetype point = text.indexOf(u'.');
    if (point < 0 || !IsValidNumber(text))
        return -1;
    int count = 0;
    // Separators after the point are skipped, and counting stops at the first character that is
    // not a digit.
    for (qsizetype i = point + 1; i < text.size(); ++i)
    {
        const QChar c = text.at(i);
        if (c == u',')
            continue;
        if (c < u'0' || c > u'9')
            break;
        ++count;
    }
    return count;
}

bool TakesMoreDecimals(const QString &before, const QString &after, int decimals)
{
    const int typed = TypedDecimals(after);
    // With no decimals allowed, any point at all is too many, since only text without one gives
    // -1; with 2 allowed, "1.23" to "1.234" gives 3 > 2 and 3 > 2, so the key is refused.
    const bool tooMany = decimals > 0 ? typed > decimals : typed >= 0;
    return tooMany && typed > TypedDecimals(before);
}

bool RegroupsWhileTyping(const QString &text)
{
    return !text.contains(u'e', Qt::CaseInsensitive);
}
} // namespace Durvan
