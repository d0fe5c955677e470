#pragma once

#include <QString>

class TemplateVariables;
class ValueResolver;

namespace Durvan::Report
{
// The window's switches over report values: whether remarks print, and the colours of the
// invoice number and the total (the captions of actNumberColor and actSumAllColor: hexadecimal
// blue-green-red, "clDefault" or nothing).
class ReportValueHost
{
public:
    virtual ~ReportValueHost() = default;

    virtual bool PrintRemark() const { return true; }
    virtual QString NumberColor() const { return {}; }
    virtual QString SumAllColor() const { return {}; }
};

// The value of every name a report layout shows: read through the resolver, its markup turned
// into the HTML memos render, the number and total coloured, old names retried under their
// new ones.
class ReportValues
{
public:
    ReportValues(ValueResolver &resolver, TemplateVariables &templates, const ReportValueHost &host)
        : m_resolver(resolver), m_templates(templates), m_host(host)
    {
    }

    // The engine's get-value hook. With html the memo renders HTML: "&", "<" and ">" of the
    // values are escaped before the markup is applied, so they print as written.
    QString MainReportGetValue(const QString &VarName, bool html);
    QString ResolveReportValue(const QString &VarName, bool html);

    // The name with its first old part replaced by the new one (or back); false when the name
    // holds none of them.
    static bool ApplyReportNameAlias(QString &name);
    // "<font color=\"#00RRGGBB\">" around value for a colour caption that asks for one.
    static QString ColourValue(const QString &caption, const QString &value);

private:
    QString markup(const QString &text, bool html);

    ValueResolver &m_resolver;
    TemplateVariables &m_templates;
    const ReportValueHost &m_host;
};
} // namespace Durvan::Report
