/*
 * Builds the stock report from a layout kept in the program's resources. The engine loads it, and
 * the unit column is removed when the options ask for that. A value callback then feeds the engine
 * the date, the remark, the product page address and each row's fields. The row advances each time
 * the layout reads #index.
 */
#include "shell/quickgoods/StockReportLayout.h"

#include <QFile>

#include "books/StockReport.h"
#include "foundation/DurvanDefines.h"
#include "report/ReportEngine.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
constexpr qsizetype MAX_REMARK = 200;
const QString LAYOUT = u":/reports/stock-report.xml"_s;
const QString DATA_SET = u"dsBank"_s;

// Without the unit column the count takes its place and the description widens by its width.
void dropUnitColumn(Report::ReportLayout &layout)
{
    Report::ReportObject *unitCaption = layout.findObject(u"capVahed"_s);
    Report::ReportObject *unitData = layout.findObject(u"mmoVahed"_s);
    Report::ReportObject *unitSum = layout.findObject(u"mmoSumVahed"_s);
    // If any one of the three unit objects is missing from the layout, nothing is moved or hidden.
    if (!unitCaption || !unitData || !unitSum)
        return;
    // Read before anything moves, so the count column lands exactly where the unit data started.
    const double unitLeft = unitData->bounds.left();
    const double unitWidth = unitData->bounds.width();
    for (Report::ReportObject *unit : {unitCaption, unitData, unitSum})
        unit->visible = false;
    for (const QString &name : {u"capCount"_s, u"mmoCount"_s, u"mmoSumCount"_s})
    {
        if (Report::ReportObject *count = layout.findObject(name))
            count->bounds.moveLeft(unitLeft);
    }
    for (const QString &name : {u"capSharh"_s, u"mmoSharh"_s})
    {
        if (Report::ReportObject *sharh = layout.findObject(name))
            sharh->bounds.setLeft(sharh->bounds.left() - unitWidth);
    }
    if (Report::ReportObject *sumCaption = layout.findObject(u"mmoSumCap"_s))
        sumCaption->bounds.setLeft(sumCaption->bounds.left() - unitWidth);
}
} // namespace

QString StockReportRemark(const QString &remark)
{
    // Plain text on one line: whatever markup the strip carried is shown as it is.
    QString plain = remark.simplified();
    // simplified() has already folded line breaks and runs of spaces into single spaces, so the
    // 200 characters count the one-line text.
    if (plain.size() > MAX_REMARK)
        plain = plain.left(MAX_REMARK);
    return plain;
}

Result<Report::PreparedReport> PrepareStockReport(const StockReport &report, const StockReportContext &context)
{
    QFile file(LAYOUT);
    if (!file.open(QIODevice::ReadOnly))
        return makeError(1, u"the stock report's layout is missing"_s);
    Report::ReportEngine engine;
    if (const Result<void> loaded = engine.loadLayout(file.readAll()); !loaded)
        return loaded.error();
    if (!report.options.showUnitColumn)
        dropUnitColumn(engine.layout());
    engine.setRecordCount(DATA_SET, static_cast<int>(report.rows.size()));
    // Both callbacks share row by reference while prepare() runs; each document start resets it,
    // so every pass counts lines from 0 again.
    int row = -1;
    engine.setBeginDocument([&row] { row = -1; });
    const QString remark = StockReportRemark(context.remark);
    engine.setGetValue([&](const QString &name) -> QString {
        // Reading #index advances the row first, so the first data line reads row 0; the value for
        // #index itself then comes from StockReportValue like any other field.
        if (name.compare(u"#index"_s, Qt::CaseInsensitive) == 0)
            ++row;
        if (name.compare(u"@date"_s, Qt::CaseInsensitive) == 0)
            return context.date;
        if (name.compare(u"@remark"_s, Qt::CaseInsensitive) == 0)
            return remark;
        if (name.compare(u"@web"_s, Qt::CaseInsensitive) == 0)
            return ProductPageUrl();
        return StockReportValue(report, row, name);
    });
    Result<Report::PreparedReport> prepared = engine.prepare();
    // The title becomes the prepared report's name only on success; an error passes through as it
    // came.
    if (prepared)
        prepared.value().name = report.title;
    return prepared;
}
} // namespace Durvan
