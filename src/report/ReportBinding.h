#pragma once

#include <functional>

#include "report/QVfrxFunctions.h"
#include "report/ReportValues.h"
#include "sheet/TemplateVariables.h"

class NameResolverHost;
class ValueResolver;

namespace Durvan::Report
{
class ReportEngine;

// Everything the program gives a report run over one resolver: the template variables, the
// report values as the engine's get-value hook, the nineteen script functions, and the row
// cursors reset before the run. The window and the command line bind their engines alike.
class ReportBinding final : public ReportFunctionHost
{
public:
    ReportBinding(ValueResolver &resolver, NameResolverHost *names, const TemplateHost &templateHost,
                  const ReportValueHost &valueHost);
    ReportBinding(const ReportBinding &) = delete;
    ReportBinding &operator=(const ReportBinding &) = delete;

    // Registers the functions and hooks on the engine; beforeRun runs with the cursor reset at
    // the start of every run.
    void install(ReportEngine &engine, std::function<void()> beforeRun = {});
    // Every grid's row cursors back to the first row.
    void ResetCursors();

    TemplateVariables &templates() { return m_templates; }
    ReportValues &values() { return m_values; }
    QVfrxFunctions &functions() { return m_functions; }

    // ReportFunctionHost
    QString ReadValue(const QString &name) override;
    bool WriteValue(const QString &name, const QString &value) override;
    TQVGrideModel *Grid(int index) override;
    QString Markup(const QString &text) override;
    // The decimals of the invoice the names belong to.
    int MoneyDecimals() const override;

private:
    ValueResolver &m_resolver;
    NameResolverHost *m_names;
    TemplateVariables m_templates;
    ReportValues m_values;
    QVfrxFunctions m_functions;
};
} // namespace Durvan::Report
