/*
 * Connects an invoice to a report engine. The constructor builds the binding from the invoice's
 * resolver, names and template answers. install() then gives the engine each table's record count
 * before handing the engine to the binding.
 */
#include "shell/InvoiceReport.h"

#include "report/ReportEngine.h"
#include "sheet/Invoice.h"
#include "sheet/InvoiceNames.h"
#include "sheet/QVGrideModel.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The invoice's own answers to template variables stand in when it has none to hand on.
const TemplateHost NO_WINDOW;
} // namespace

// Templates() may be null. The binding then takes the default-built NO_WINDOW host in its place.
InvoiceReport::InvoiceReport(Invoice &invoice, const Durvan::Report::ReportValueHost &window)
    : m_invoice(invoice),
      m_binding(invoice.Resolver(), &invoice.Names(),
                invoice.Names().Templates() ? *invoice.Names().Templates() : NO_WINDOW, window)
{
}

void InvoiceReport::install(Durvan::Report::ReportEngine &engine)
{
    for (int table = 0; table < m_invoice.TableCount(); ++table)
    {
        const QString dataSet = table == 0 ? u"UserDataSet1"_s : u"Table"_s + QString::number(table);
        engine.setRecordCount(dataSet, m_invoice.Table(table)->DataRowCount());
    }
    m_binding.install(engine);
}
