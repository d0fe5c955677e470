/*
 * Builds a SafeName only from a name that passes isValid; any other name gives error code 1 with
 * the name in its message.
 */
#include "foundation/SafeName.h"

using namespace Qt::Literals::StringLiterals;

bool SafeName::isValid(const QString &name)
{
    if (name.isEmpty() || name == u"."_s || name == u".."_s || name.contains(u".."_s))
        return false;
    for (const QChar c : name)
    {
        // Besides separators, a colon and every unit below code 32 (the control characters) are
        // refused.
        if (c == u'/' || c == u'\\' || c.unicode() < 32 || c == u':')
            return false;
    }
    return true;
}

Durvan::Result<SafeName> SafeName::make(const QString &name)
{
    if (!isValid(name))
        return Durvan::makeError(1, u"نام «%1» برای فایل مجاز نیست"_s.arg(name));
    return SafeName(name);
}
