#pragma once

#include <QString>

#include "foundation/Result.h"
#include "report/PreparedReport.h"

namespace Durvan
{
struct StockReport;

// What the stock report shows besides the warehouse's rows.
struct StockReportContext
{
    // Today's solar date, as the main window's calendar gives it.
    QString date;
    // The advertisement strip's remark; plain text, at most 200 characters shown.
    QString remark;
};

// Lays a stock report out on the report engine with the program's own layout: the rows of the
// report, one line each, and their sums; without the unit column when the options say so.
Result<Report::PreparedReport> PrepareStockReport(const StockReport &report, const StockReportContext &context);
// The remark as the report shows it.
QString StockReportRemark(const QString &remark);
} // namespace Durvan
