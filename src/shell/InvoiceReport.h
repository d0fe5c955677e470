#pragma once

#include "report/ReportBinding.h"

class Invoice;

namespace Durvan::Report
{
class ReportEngine;
}

// A report run over an invoice: the program's functions and report values through the
// invoice's resolver and the window's answers, one record per data row of each table, and the
// row cursors reset before every run.
class InvoiceReport
{
public:
    InvoiceReport(Invoice &invoice, const Durvan::Report::ReportValueHost &window);

    // The first table's rows go to "UserDataSet1", the further tables' to "Table1", "Table2", ...
    void install(Durvan::Report::ReportEngine &engine);
    Durvan::Report::ReportBinding &binding() { return m_binding; }

private:
    Invoice &m_invoice;
    Durvan::Report::ReportBinding m_binding;
};
