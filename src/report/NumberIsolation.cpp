/*
 * Decides, by character class alone, whether a text is one number-like stretch, and wraps such
 * values in LRI … PDI. isNumberLike strips tags when html is set and trims the text. It then
 * requires every character to belong to the allowed set and at least one character to be a digit.
 * isOneNumberLike removes the isolate marks first, so a value that is already wrapped is still
 * recognised.
 */
#include "report/NumberIsolation.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace Durvan::Report
{
namespace
{
QString plainOf(const QString &text, bool html)
{
    // Removes only whole <...> tags. An entity such as &amp; stays, and since '&' and ';' are not
    // number parts, such a text is never number-like.
    static const QRegularExpression markup(u"<[^>]*>"_s);
    QString plain = text;
    if (html)
        plain.remove(markup);
    return plain.trimmed();
}

bool isDigit(QChar c)
{
    // ASCII digits, Extended Arabic-Indic (Persian) digits and Arabic-Indic digits.
    return (c >= u'0' && c <= u'9') || (c >= QChar(0x06F0) && c <= QChar(0x06F9))
           || (c >= QChar(0x0660) && c <= QChar(0x0669));
}

bool isNumberPart(QChar c)
{
    // Includes the Arabic decimal and thousands separators and the multiplication and division
    // signs. A blank is not in the set, so "1 050" is not number-like.
    static const QString marks = u".,\u066B\u066C+-*/\\|x\u00D7\u00F7()%:_#"_s;
    return isDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || marks.contains(c);
}
} // namespace

bool isNumberLike(const QString &text, bool html)
{
    const QString plain = plainOf(text, html);
    bool digit = false;
    for (const QChar c : plain)
    {
        if (!isNumberPart(c))
            return false;
        digit = digit || isDigit(c);
    }
    // "AB-12" gives true, "ABC" gives false because it has no digit, and an empty or blank text
    // gives false.
    return digit;
}

QString isolateNumberLike(const QString &value, bool html)
{
    if (!isNumberLike(value, html))
        return value;
    return LEFT_TO_RIGHT_ISOLATE + value + POP_DIRECTIONAL_ISOLATE;
}

bool isOneNumberLike(const QString &text, bool html)
{
    QString plain = text;
    plain.remove(LEFT_TO_RIGHT_ISOLATE).remove(POP_DIRECTIONAL_ISOLATE);
    return isNumberLike(plain, html);
}
} // namespace Durvan::Report
