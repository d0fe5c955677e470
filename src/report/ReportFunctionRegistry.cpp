/*
 * Keeps the functions a layout's script expressions may call, each parsed from a Pascal-style
 * declaration into a name and a parameter list. registerFunction fills m_functions and the
 * upper-case m_byName index together. find looks a name up through that index, case ignored, and
 * functions lists every entry in registration order. The pointers both hand out refer into
 * m_functions, so they hold only until a registration appends another function.
 */
#include "report/ReportExpression.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace Durvan::Report
{
namespace
{
// Trims, then drops one pair of matching outer quotes: "'%s'" gives "%s", while a lone quote or
// mixed quotes stay as they are.
QString unquote(QString text)
{
    text = text.trimmed();
    if (text.size() >= 2
        && ((text.startsWith(u'\'') && text.endsWith(u'\'')) || (text.startsWith(u'"') && text.endsWith(u'"'))))
        return text.mid(1, text.size() - 2);
    return text;
}
} // namespace

Result<void> FunctionRegistry::registerFunction(const QString &declaration, ReportFunction call,
                                                const QString &category, const QString &description)
{
    static const QRegularExpression shape(
        u"^\\s*function\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*(?:\\((.*)\\))?\\s*(?::\\s*\\w+)?\\s*;?\\s*$"_s,
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = shape.match(declaration);
    if (!match.hasMatch())
        return makeError(1, u"not a function declaration: "_s + declaration);

    RegisteredFunction function;
    function.name = match.captured(1);
    function.declaration = declaration;
    function.category = category;
    function.description = description;
    function.call = std::move(call);
    const QString list = match.captured(2).trimmed();
    bool sawDefault = false;
    // For "a :string; b :integer=7; c :string='%s'" the groups give a with no default, b with "7"
    // and c with "%s"; a group without a colon has no type and so no default.
    for (const QString &group : list.split(u';', Qt::SkipEmptyParts))
    {
        // "a, b :type=default": several names may share one type and default.
        const qsizetype colon = group.indexOf(u':');
        const QString names = colon < 0 ? group : group.left(colon);
        std::optional<QString> defaultValue;
        if (colon >= 0)
        {
            const QString typeAndDefault = group.mid(colon + 1);
            const qsizetype equals = typeAndDefault.indexOf(u'=');
            if (equals >= 0)
                defaultValue = unquote(typeAndDefault.mid(equals + 1));
        }
        for (const QString &name : names.split(u',', Qt::SkipEmptyParts))
        {
            // Once one parameter has a default, every later one must have one; otherwise the whole
            // registration fails and nothing is stored.
            if (sawDefault && !defaultValue)
                return makeError(1, u"a parameter without default follows one with a default: "_s + declaration);
            sawDefault = sawDefault || defaultValue.has_value();
            function.parameters.push_back({name.trimmed(), defaultValue});
        }
    }
    const QString key = function.name.toUpper();
    // Registering a name again, in any case, replaces the entry in place, so its index and its
    // position in functions() stay the same.
    if (const auto it = m_byName.constFind(key); it != m_byName.constEnd())
        m_functions[std::size_t(*it)] = std::move(function);
    else
    {
        m_byName.insert(key, qsizetype(m_functions.size()));
        m_functions.push_back(std::move(function));
    }
    return {};
}

const RegisteredFunction *FunctionRegistry::find(const QString &name) const
{
    const auto it = m_byName.constFind(name.toUpper());
    return it == m_byName.constEnd() ? nullptr : &m_functions[std::size_t(*it)];
}

std::vector<const RegisteredFunction *> FunctionRegistry::functions() const
{
    std::vector<const RegisteredFunction *> result;
    for (const RegisteredFunction &f : m_functions)
        result.push_back(&f);
    return result;
}
} // namespace Durvan::Report
