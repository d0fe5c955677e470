#pragma once

#include <functional>

#include "foundation/Result.h"
#include "report/PreparedReport.h"
#include "report/PrintPreparation.h"
#include "report/ReportBinding.h"
#include "report/ReportExport.h"

class Invoice;
class TQVDurvan;
struct InvoicePrintSettings;

namespace Durvan::Report
{
class ReportEngine;
}

// The one place a report is bound to an invoice, for the window's previews, prints and exports,
// the tax windows' report values and the command line alike: the output sheet's layout read
// afresh, one record per data row of each table, the program's functions and report values
// through the invoice's resolver and the window's answers, the row cursors reset before every
// run, and the print settings applied.
class InvoiceReport final : public Durvan::Report::IPrintSheet,
                            public Durvan::Report::IInvoiceTables,
                            public Durvan::Report::IReportHooks
{
public:
    // outputSheet: the sheet whose layout prints (another one may be chosen for output); none:
    // the invoice's own.
    InvoiceReport(Invoice &invoice, const Durvan::Report::ReportValueHost &window,
                  std::function<TQVDurvan &()> outputSheet = {});
    InvoiceReport(const InvoiceReport &) = delete;
    InvoiceReport &operator=(const InvoiceReport &) = delete;

    // The invoice's tables and the program's hooks on an engine holding a layout already.
    void install(Durvan::Report::ReportEngine &engine);
    // The output sheet's layout prepared with the settings and laid out.
    Durvan::Result<Durvan::Report::PreparedReport> prepare(Durvan::Report::ReportEngine &engine,
                                                           const InvoicePrintSettings &settings);
    // A name as a memo of the printed invoice reads it.
    QString value(const QString &name);
    // The document information of the invoice's PDF: its title, its customer as the subject, the
    // seller's signatory as the creator.
    Durvan::Report::PdfInfo pdfInfo(const InvoicePrintSettings &settings) const;

    Durvan::Report::ReportBinding &binding() { return m_binding; }

    // IPrintSheet
    QByteArray reportLayout() const override;
    void prepareOutput() override;
    // IInvoiceTables
    int tableCount() const override;
    // "UserDataSet1" for the first table and "Table1", "Table2", ... for the further ones, unless
    // the sheet names them.
    QString dataSetName(int table) const override;
    int dataRowCount(int table) const override;
    void resetTableAccess() override;
    // IReportHooks
    void install(Durvan::Report::ReportEngine &engine, std::function<void()> beforeRun) override;

private:
    TQVDurvan &outputSheet() const;

    Invoice &m_invoice;
    std::function<TQVDurvan &()> m_outputSheet;
    Durvan::Report::ReportBinding m_binding;
    Durvan::Report::PrintPreparation m_preparation;
};
