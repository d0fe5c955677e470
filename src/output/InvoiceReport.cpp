/*
 * Adapts an Invoice to the report layer's three interfaces, so that a PrintPreparation built on
 * this same object can drive a report. The binding holds the invoice's resolver, its names and its
 * template host, together with the window's value host. prepare first takes the pending edit, then
 * runs the preparation with the settings, and only then lays out with the engine. The layout and
 * the output preparation come from the output sheet (the callback's sheet, else the invoice's
 * own). The data-set names always come from the invoice's own sheet.
 */
#include "output/InvoiceReport.h"

#include "output/InvoicePrintSettings.h"
#include "report/ReportEngine.h"
#include "sheet/Invoice.h"
#include "sheet/InvoiceNames.h"
#include "sheet/QVDurvan.h"
#include "sheet/QVGrideModel.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan::Report;

namespace
{
// The invoice's own answers to template variables stand in when it has none to hand on.
const TemplateHost NO_WINDOW;

// Empty when the invoice has no main controls or has no control of that name; otherwise
// GetSetControlText fills text.
QString controlText(Invoice &invoice, const QString &name)
{
    QString text;
    if (NamedControls *controls = invoice.Names().MainControls(); controls && controls->HasControl(name))
        controls->GetSetControlText(name, true, text, QString());
    return text;
}
} // namespace

// Members are built in their declared order, so m_binding exists before m_preparation is given
// this object. NO_WINDOW is a namespace-level constant, so the binding may keep it past this call.
InvoiceReport::InvoiceReport(Invoice &invoice, const ReportValueHost &window, std::function<TQVDurvan &()> outputSheet)
    : m_invoice(invoice), m_outputSheet(std::move(outputSheet)),
      m_binding(invoice.Resolver(), &invoice.Names(),
                invoice.Names().Templates() ? *invoice.Names().Templates() : NO_WINDOW, window),
      m_preparation(*this, *this, *this)
{
}

TQVDurvan &InvoiceReport::outputSheet() const
{
    // The callback is called on each use, so a change of the chosen output sheet takes effect at
    // the next read.
    return m_outputSheet ? m_outputSheet() : m_invoice.Sheet();
}

QByteArray InvoiceReport::reportLayout() const
{
    return outputSheet().ReportBytes();
}

void InvoiceReport::prepareOutput()
{
    outputSheet().PrepaireOutput();
}

int InvoiceReport::tableCount() const
{
    return m_invoice.TableCount();
}

QString InvoiceReport::dataSetName(int table) const
{
    // An index out of range or an unnamed data set falls back to a default: table 0 gives
    // "UserDataSet1", table 2 gives "Table2".
    const auto &tables = m_invoice.Sheet().ConfigDataTable;
    if (table >= 0 && table < int(tables.size()) && !tables[std::size_t(table)].DataSet.Name.isEmpty())
        return tables[std::size_t(table)].DataSet.Name;
    return table == 0 ? u"UserDataSet1"_s : u"Table"_s + QString::number(table);
}

int InvoiceReport::dataRowCount(int table) const
{
    const TQVGrideModel *model = m_invoice.Table(table);
    // A table with no model reports no records.
    return model ? model->DataRowCount() : 0;
}

void InvoiceReport::resetTableAccess()
{
    for (int table = 0; table < m_invoice.TableCount(); ++table)
    {
        if (TQVGrideModel *model = m_invoice.Table(table))
            model->TableAccess.Reset();
    }
}

void InvoiceReport::install(ReportEngine &engine, std::function<void()> beforeRun)
{
    m_binding.install(engine, std::move(beforeRun));
}

void InvoiceReport::install(ReportEngine &engine)
{
    // Each table's record count is set on the engine before the binding installs its hooks.
    for (int table = 0; table < tableCount(); ++table)
        engine.setRecordCount(dataSetName(table), dataRowCount(table));
    m_binding.install(engine);
}

Durvan::Result<PreparedReport> InvoiceReport::prepare(ReportEngine &engine, const InvoicePrintSettings &settings)
{
    // What the user typed into the cell still in edit is what goes out.
    m_invoice.TakePendingEdit();
    // A failed preparation returns its error, and the engine does not lay out.
    if (const Durvan::Result<void> ready = m_preparation.PrepairPreview(engine, settings.report); !ready)
        return ready.error();
    return engine.prepare();
}

QString InvoiceReport::value(const QString &name)
{
    return m_binding.values().MainReportGetValue(name, false);
}

PdfInfo InvoiceReport::pdfInfo(const InvoicePrintSettings &settings) const
{
    PdfInfo info;
    info.title = m_invoice.HeaderValue(u"Tittle"_s);
    info.subject = m_invoice.HeaderValue(u"CustName"_s);
    info.creator = controlText(m_invoice, u"edtComEmzaName"_s);
    // The author is a fixed name, whatever the invoice holds.
    info.author = u"Quarvelton"_s;
    info.persianDigitsInRtl = settings.persianDigitsInPdf;
    return info;
}
