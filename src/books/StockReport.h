#pragma once

#include <QList>
#include <QString>

#include "books/DataMem.h"

// The three stock reports of the warehouse: which items they list, the values of their rows and
// their sums, without the layout that prints them.
namespace Durvan
{
enum class TReportType
{
    rtAll,
    rtIsCountMin,
    rtIsCountMinSupply
};

struct StockReportOptions
{
    TReportType type = TReportType::rtAll;
    // 0: every warehouse; n: warehouse n only.
    int warehouse = 0;
    // The two chosen prices, as field numbers 6..9 (purchase, partner, wholesale, sale).
    int price1Field = bankFieldNumber(BankField::Price0);
    int price2Field = bankFieldNumber(BankField::Fe);
    bool useTaxCodeForCode = true;
    bool showUnitColumn = true;
};

struct StockReportRow
{
    int radif = 0;
    int item = -1; // position in the warehouse
    QString code;  // the tax identifier instead when the options ask for it
    QString sharh;
    quint64 taxCode = 0;
    int tax = 0;
    // The stock, or in the supply report the shortage.
    Currency count;
    QString vahed;
    // The first chosen price.
    Currency price0;
    // The second chosen price, or in the supply report the first price × the shortage.
    Currency fe;
};

struct StockReport
{
    StockReportOptions options;
    QString title;
    QString price0Caption;
    QString feCaption;
    QString countCaption;
    QList<StockReportRow> rows;
    Currency sumCount;
    // Σ first price × stock.
    Currency sumPrice0;
    // Σ second price × stock, or in the supply report Σ of the rows' fe.
    Currency sumFe;
};

// Whether an item belongs to the report: the "all" report takes every item of the warehouse,
// the shortage reports the limited goods below their minimum stock.
bool BelongsToReport(const TDataMem &item, TReportType type, int warehouse);
int StockReportItemCount(const QList<TDataMem> &items, TReportType type, int warehouse);

// The captions of the price choosers' entries: purchase, partner, wholesale, sale.
QStringList ReportPriceCaptions();
QString StockReportTitle(TReportType type);

StockReport BuildStockReport(const QList<TDataMem> &items, const StockReportOptions &options);

// The report's variables as its layout names them ("#code", "$fe", "@Tittle", ...), for the row
// `row` (ignored by the sums and the report's own values). "#index" is the row number. Date and
// remark are the program's, given by the caller. Unknown names give an empty text.
QString StockReportValue(const StockReport &report, int row, const QString &name);
} // namespace Durvan
