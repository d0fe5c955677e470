/*
 * Binds a report engine to one value resolver. install registers the script functions and the
 * value hooks. At the start of each run it sets the engine's money decimals from the invoice,
 * resets every table's row cursor, then calls the caller's hook. The host methods forward reads
 * and writes to the resolver, reach grids through the optional name host, and pass function
 * results through the template markup.
 */
#include "report/ReportBinding.h"

#include "report/ReportEngine.h"
#include "sheet/GrideTypes.h"
#include "sheet/NameResolver.h"
#include "sheet/QVGrideModel.h"
#include "sheet/ValueResolver.h"

namespace Durvan::Report
{
namespace
{
// Table numbers a name can reach ("#99_Price" at most).
constexpr int MAX_TABLES = 100;
} // namespace

// Members initialise in declaration order, so m_templates exists before m_values receives it.
ReportBinding::ReportBinding(ValueResolver &resolver, NameResolverHost *names, const TemplateHost &templateHost,
                             const ReportValueHost &valueHost)
    : m_resolver(resolver), m_names(names), m_templates(resolver, names, templateHost),
      m_values(resolver, m_templates, valueHost), m_functions(*this)
{
}

void ReportBinding::install(ReportEngine &engine, std::function<void()> beforeRun)
{
    m_functions.registerOn(engine.functions());
    // Scripts read values as the memos show them in plain text; memos say whether they render HTML.
    engine.setGetValue([this](const QString &name) { return m_values.MainReportGetValue(name, false); });
    engine.setShownValue([this](const QString &name, bool html) { return m_values.MainReportGetValue(name, html); });
    engine.setBeginDocument([this, &engine, beforeRun = std::move(beforeRun)] {
        // prepare fires this hook again before each repeated run, so every run takes the invoice's
        // current decimals.
        engine.setMoneyDecimals(MoneyDecimals());
        ResetCursors();
        if (beforeRun)
            beforeRun();
    });
}

int ReportBinding::MoneyDecimals() const
{
    return DecimalsOf(m_names ? m_names->Money() : nullptr);
}

void ReportBinding::ResetCursors()
{
    // Without a name host nothing is reset; tables 0 to 99 are tried and those without a grid are
    // skipped.
    for (int table = 0; m_names && table < MAX_TABLES; ++table)
    {
        if (TQVGrideModel *grid = m_names->GridOfTable(table))
            grid->TableAccess.Reset();
    }
}

QString ReportBinding::ReadValue(const QString &name)
{
    return m_resolver.Read(name);
}

bool ReportBinding::WriteValue(const QString &name, const QString &value)
{
    m_resolver.Write(name, value);
    // Write gives no answer itself; the resolver records whether a target took the last value.
    return m_resolver.LastWriteTaken();
}

TQVGrideModel *ReportBinding::Grid(int index)
{
    return m_names && index >= 0 ? m_names->GridOfTable(index) : nullptr;
}

QString ReportBinding::Markup(const QString &text)
{
    return m_templates.AdvTextToHTML(text, false);
}
} // namespace Durvan::Report
