/*
 * Builds the warehouse stock reports from the item list. BelongsToReport filters items by
 * warehouse and, for the shortage reports, by minimum stock. BuildStockReport fills one row per
 * kept item and accumulates three sums in fixed-point Currency, so rounding happens per product
 * rather than on floats. StockReportValue then answers the layout's named variables from the built
 * report. In the supply report, the count column holds the shortage and the second price column
 * holds the row total.
 */
#include "books/StockReport.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
Currency priceOf(const TDataMem &item, int field)
{
    // Field numbers 6 to 9 select the four prices; any other number gives a default Currency.
    switch (field)
    {
    case 6:
        return item.Price0;
    case 7:
        return item.Price1;
    case 8:
        return item.Price2;
    case 9:
        return item.Fe;
    default:
        return Currency();
    }
}

// Stock values are kept as single-precision numbers; the report works with the four decimals
// the file's text form keeps of them.
Currency amountOf(double value)
{
    // A value that cannot be converted gives a default Currency instead of failing the report.
    return Currency::fromDoubleRounded(value).value_or(Currency());
}

// price × count, rounded to the currency unit.
Currency times(Currency price, Currency count)
{
    // Both raw values carry the SCALE factor, so their product is divided by SCALE once; the long
    // double and llround round half away from zero.
    const long double product = static_cast<long double>(price.raw()) * count.raw() / Currency::SCALE;
    return Currency::fromRaw(static_cast<qint64>(std::llround(product)));
}

Currency plus(Currency a, Currency b)
{
    return Currency::fromRaw(a.raw() + b.raw());
}
} // namespace

bool BelongsToReport(const TDataMem &item, TReportType type, int warehouse)
{
    // A warehouse of 0 or below takes items of every warehouse.
    if (warehouse > 0 && item.Index != warehouse)
        return false;
    if (type == TReportType::rtAll)
        return true;
    // Unlimited goods never appear in the shortage reports, and stock equal to the minimum is no
    // shortage.
    return !item.Unlimited && item.CountEx < item.CountMin;
}

int StockReportItemCount(const QList<TDataMem> &items, TReportType type, int warehouse)
{
    int count = 0;
    for (const TDataMem &item : items)
        count += BelongsToReport(item, type, warehouse) ? 1 : 0;
    return count;
}

QStringList ReportPriceCaptions()
{
    return {u"قیمت خرید"_s, u"قیمت همکار"_s, u"قیمت عمده"_s, u"قیمت فروش"_s};
}

QString StockReportTitle(TReportType type)
{
    switch (type)
    {
    case TReportType::rtAll:
        return u"گزارش کل انبار"_s;
    case TReportType::rtIsCountMin:
        return u"گزارش کمبود موجودی انبار"_s;
    case TReportType::rtIsCountMinSupply:
        return u"گزارش تامین کمبود موجودی"_s;
    }
    return QString();
}

StockReport BuildStockReport(const QList<TDataMem> &items, const StockReportOptions &options)
{
    StockReport report;
    report.options = options;
    report.title = StockReportTitle(options.type);
    const bool supply = options.type == TReportType::rtIsCountMinSupply;
    const QStringList captions = ReportPriceCaptions();
    // captions.value gives an empty caption for a field outside 6 to 9; field 6 maps to index 0,
    // the purchase caption.
    report.price0Caption = supply ? u"قیمت خرید"_s : captions.value(options.price1Field - 6);
    report.feCaption = supply ? u"قیمت کل"_s : captions.value(options.price2Field - 6);
    report.countCaption = supply ? u"کمبود"_s : u"موجودی"_s;

    for (qsizetype i = 0; i < items.size(); ++i)
    {
        const TDataMem &item = items.at(i);
        if (!BelongsToReport(item, options.type, options.warehouse))
            continue;
        StockReportRow row;
        // radif counts only kept rows, while item keeps the position in the full list: keeping
        // items 0 and 2 gives radif 1 and 2 with item 0 and 2.
        row.radif = static_cast<int>(report.rows.size()) + 1;
        row.item = static_cast<int>(i);
        row.code = options.useTaxCodeForCode ? QString::number(item.TaxCode) : item.Code;
        row.sharh = item.Sharh1;
        row.taxCode = item.TaxCode;
        row.tax = item.Tax;
        row.vahed = item.Vahed;
        const Currency stock = amountOf(item.CountEx);
        // The shortage is computed in double before rounding: minimum 10 and stock 3.5 give 6.5.
        row.count = supply ? amountOf(static_cast<double>(item.CountMin) - item.CountEx) : stock;
        row.price0 = priceOf(item, options.price1Field);
        row.fe = supply ? times(row.price0, row.count) : priceOf(item, options.price2Field);
        report.sumCount = plus(report.sumCount, row.count);
        // sumPrice0 multiplies by the stock even in the supply report, while sumFe there adds the
        // rows' totals.
        report.sumPrice0 = plus(report.sumPrice0, times(row.price0, stock));
        report.sumFe = plus(report.sumFe, supply ? row.fe : times(row.fe, stock));
        report.rows.append(row);
    }
    return report;
}

QString StockReportValue(const StockReport &report, int row, const QString &name)
{
    // A name needs a sigil and at least one key character.
    if (name.size() < 2)
        return QString();
    const QChar sigil = name.at(0);
    // The key after the sigil is matched case-insensitively, so "@Tittle" and "@tittle" are the
    // same.
    const QString key = name.mid(1).toLower();
    if (sigil == u'#')
    {
        // Captions are answered before the row is checked, so any row index works for them.
        if (key == u"price0cap"_s)
            return report.price0Caption;
        if (key == u"fecap"_s)
            return report.feCaption;
        if (key == u"countcap"_s)
            return report.countCaption;
        // Row variables for a row outside the report give an empty text.
        if (row < 0 || row >= report.rows.size())
            return QString();
        const StockReportRow &r = report.rows.at(row);
        if (key == u"index"_s)
            return QString::number(r.radif);
        if (key == u"code"_s)
            return r.code;
        if (key == u"taxcode"_s)
            return QString::number(r.taxCode);
        if (key == u"tax"_s)
            return QString::number(r.tax);
        if (key == u"sharh"_s)
            return r.sharh;
        if (key == u"count"_s)
            return r.count.toText();
        if (key == u"vahed"_s)
            return r.vahed;
        if (key == u"price0"_s)
            return r.price0.toText();
        if (key == u"fe"_s)
            return r.fe.toText();
        return QString();
    }
    if (sigil == u'$')
    {
        if (key == u"count"_s)
            return report.sumCount.toText();
        if (key == u"price0"_s)
            return report.sumPrice0.toText();
        if (key == u"fe"_s)
            return report.sumFe.toText();
        return QString();
    }
    if (sigil == u'@')
    {
        if (key == u"tittle"_s)
            return report.title;
        if (key == u"showunitcol"_s)
            return report.options.showUnitColumn ? u"true"_s : u"false"_s;
    }
    // An unknown "@" key and any other sigil end here with an empty text.
    return QString();
}
} // namespace Durvan
