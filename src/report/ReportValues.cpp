/*
 * Gives each name a report layout shows its printed value. ResolveReportValue reads the name
 * through the ValueResolver, runs the text through the template markup (escaped first for HTML
 * memos) and wraps the invoice number and total in the colour the host picks. MainReportGetValue
 * calls it and takes a value equal to the name itself as unresolved; it then retries under the
 * name's alias and keeps whichever answer resolved.
 */
#include "report/ReportValues.h"

#include <array>
#include <utility>

#include "sheet/TemplateVariables.h"
#include "sheet/TextMarkup.h"
#include "sheet/ValueResolver.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::Report
{
namespace
{
// Old and new parts of variable names, tried in this order.
const std::array<std::pair<QString, QString>, 4> ALIASES = {{
    {u"takhfif"_s, u"ec1"_s},
    {u"maliyat"_s, u"ec2"_s},
    {u"avarez"_s, u"ec3"_s},
    {u"p1"_s, u"pe"_s},
}};

// A parsed caption equal to this leaves the value uncoloured, as "clDefault" does.
constexpr quint32 DEFAULT_COLOUR = 0x20000000;
} // namespace

QString ReportValues::markup(const QString &text, bool html)
{
    if (!html)
        return m_templates.AdvTextToHTML(text, false);
    // The raw text is escaped before the markup runs, and each caption resolved inside it is
    // escaped on its own, so "&", "<" and ">" print as written in both.
    return Durvan::AdvTextToHTML(EscapeHtmlText(text), false, [this](const QString &caption) {
        return EscapeHtmlText(m_templates.ResolveDynamicTextEqual(caption));
    });
}

QString ReportValues::ResolveReportValue(const QString &VarName, bool html)
{
    // Names beginning with "v" belong to the report's script.
    if (VarName.startsWith(u'v'))
        return VarName;
    const QString lower = VarName.toLower();
    if (!m_host.PrintRemark() && lower == u"@remark"_s)
        return QString();
    // The underscore forms read the same value but leave it uncoloured.
    if (lower == u"@number_"_s)
        return markup(m_resolver.Read(u"@number"_s), html);
    if (lower == u"@sumall_"_s)
        return markup(m_resolver.Read(u"@sumall"_s), html);
    const QString value = markup(m_resolver.Read(VarName), html);
    if (lower == u"@number"_s)
        return ColourValue(m_host.NumberColor(), value);
    if (lower == u"@sumall"_s)
        return ColourValue(m_host.SumAllColor(), value);
    return value;
}

QString ReportValues::MainReportGetValue(const QString &VarName, bool html)
{
    const QString value = ResolveReportValue(VarName, html);
    if (value != (html ? EscapeHtmlText(VarName) : VarName))
        return value;
    QString altered = VarName;
    if (!ApplyReportNameAlias(altered))
        return value;
    const QString retried = ResolveReportValue(altered, html);
    return retried != (html ? EscapeHtmlText(altered) : altered) ? retried : value;
}

bool ReportValues::ApplyReportNameAlias(QString &name)
{
    const QString lower = name.toLower();
    for (const auto &[oldPart, newPart] : ALIASES)
    {
        for (const auto &[part, other] : {std::pair{oldPart, newPart}, std::pair{newPart, oldPart}})
        {
            if (lower.contains(part))
            {
                // Every occurrence of the part is replaced, ignoring case, and only the first
                // matching pair is applied: "Takhfif_Sum" becomes "ec1_Sum", and "EC1_Sum" becomes
                // "takhfif_Sum".
                name.replace(part, other, Qt::CaseInsensitive);
                return true;
            }
        }
    }
    return false;
}

QString ReportValues::ColourValue(const QString &caption, const QString &value)
{
    if (caption.size() <= 2 || caption.trimmed().toLower() == u"cldefault"_s)
        return value;
    bool ok = false;
    // A caption that does not parse, or starts with "0x", gives colour 0 and so "#00000000".
    quint32 colour = caption.toUInt(&ok, 16);
    if (!ok || caption.startsWith(u"0x"_s, Qt::CaseInsensitive))
        colour = 0;
    if (colour == DEFAULT_COLOUR)
        return value;
    // The caption is blue-green-red, so its low and third bytes swap and the others stay:
    // "000000FF" gives 0x00FF0000, written "#00FF0000".
    const quint32 rgb = (colour & 0xFF00FF00u) | ((colour & 0xFFu) << 16) | ((colour >> 16) & 0xFFu);
    return u"<font color=\"#"_s + u"%1"_s.arg(rgb, 8, 16, QChar(u'0')).toUpper() + u"\">"_s + value + u"</font>"_s;
}
} // namespace Durvan::Report
