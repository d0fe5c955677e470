/*
 * Keeps row cursors for one grid that go back to zero after two seconds without use, timed by a
 * steady millisecond clock that can be replaced. It also reads a column's attribute text into
 * flags and a kind, and resolves a column's default value through a value resolver. GetTime marks
 * a use, CheckTime compares against that mark, and AccessIndex moves the cursors.
 */
#include "sheet/GrideTypes.h"

#include <QElapsedTimer>

#include "sheet/TemplateVariables.h"
#include "sheet/ValueResolver.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
qint64 steadyMilliseconds()
{
    // Built on the first call and shared by every TTableAccess, so all cursors measure time from
    // the same start.
    static QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    // Starting well above zero keeps a reset cursor's "long ago" positive.
    return clock.elapsed() + 1000000;
}
} // namespace

std::function<qint64()> TTableAccess::TickCount = steadyMilliseconds;

void TTableAccess::Reset()
{
    Indexs.fill(0);
    // Sets the last use 100 seconds back, so a CheckTime before the next GetTime sees a gap far
    // above 2000 ms and resets again.
    LastTime = TickCount() - 100000;
}

void TTableAccess::GetTime()
{
    LastTime = TickCount();
}

void TTableAccess::CheckTime()
{
    // Example: GetTime at 5000 and CheckTime at 7001 gives 2001, so every cursor returns to 0. At
    // exactly 7000 the cursors stay.
    if (TickCount() - LastTime > 2000)
        Reset();
}

int TTableAccess::AccessIndex(int iIndex, bool iGoNext)
{
    // Only indexes 0 to 99 reach the array. Anything else answers -1 and moves nothing.
    if (iIndex < 0 || iIndex >= CursorCount)
        return -1;
    int &cursor = Indexs.at(static_cast<std::size_t>(iIndex));
    // The cursor moves before it is returned, so a fresh cursor asked with iGoNext answers 1.
    if (iGoNext)
        ++cursor;
    return cursor;
}

namespace
{
// A template variable is a name in angle brackets; the value resolver answers it.
QString resolveVariable(ValueResolver &resolver, const QString &text)
{
    // Only text of three or more characters wrapped in angle brackets is looked up. "<>" and plain
    // text come back unchanged.
    if (text.size() >= 3 && text.startsWith(u'<') && text.endsWith(u'>'))
        return resolver.Read(text, text);
    return text;
}
} // namespace

QString TQVGrideCol::GetResolvedDefValue(ValueResolver &resolver) const
{
    // Every list item the helper yields goes through the template check on its own.
    return Durvan::ResolveListItems(DefValue,
                                    [&resolver](const QString &item) { return resolveVariable(resolver, item); });
}

namespace Durvan
{
TECATTRIB GrideAttribOfText(const QString &item)
{
    TECATTRIB attribs;
    // Every flag whose letter occurs anywhere in the item is included, so "AB" can yield two
    // flags.
    for (int i = 0; i < ECAttribCount; ++i)
    {
        if (item.contains(EC_ATTRIB_LETTERS.at(static_cast<std::size_t>(i))))
            attribs.include(static_cast<TECATTRIBS>(i));
    }
    return attribs;
}

TECType GrideTypeOfAttrib(const QString &item)
{
    for (int i = 0; i < ECTypeCount; ++i)
    {
        const QChar letter = EC_TYPE_LETTERS.at(static_cast<std::size_t>(i));
        // Kinds are tried in enum order and the first letter found wins. A kind with a null letter
        // never matches; no match gives etOpr.
        if (!letter.isNull() && item.contains(letter))
            return static_cast<TECType>(i);
    }
    return TECType::etOpr;
}
} // namespace Durvan
