#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The tax invoice editor's automatic calculation, as a function of its grids' texts: the
// computed body columns, the totals rows and the header totals. Amounts are read as ten-thousandths
// (halves to even), products and quotients are taken in 128 bits, and every step reads back the
// text the step before it wrote, as the grid does.
struct TaxCalcInput
{
    int inty = 0; // 1 to 3; 0 unset
    int inp = 0;  // 1 to 7; 0: no pattern, nothing is calculated
    int setm = 0; // 1 to 3; 0 unset
    bool autoCalcs = true;
    QString creditEntry;
    // One list of 30 body field texts per data row, and of 9 payment field texts.
    QList<QStringList> body;
    QList<QStringList> payments;
};

struct TaxCalcResult
{
    // False without a pattern: the grids and the header are left as they are.
    bool ran = false;
    QList<QStringList> body;
    // The totals rows: 30 and 9 texts, empty for the columns that are not summed.
    QStringList bodyTotals;
    QStringList paymentTotals;
    // The header totals written, by field name ("tprdis", "tvam", "cap", ...), in writing order.
    QList<QPair<QString, QString>> header;
};

TaxCalcResult CalculateTaxInvoice(const TaxCalcInput &input);

// Body field positions the calculation and its callers share.
namespace TaxBodyField
{
enum : int
{
    sstid = 0,
    sstt,
    am,
    mu,
    nw,
    fee,
    cfee,
    cut,
    exr,
    ssrv,
    sscv,
    prdis,
    dis,
    adis,
    vra,
    vam,
    odt,
    odr,
    odam,
    olt,
    olr,
    olam,
    consfee,
    spro,
    bros,
    tcpbs,
    cop,
    vop,
    bsrn,
    tsstam,
    Count
};
} // namespace TaxBodyField
namespace TaxPaymentField
{
enum : int
{
    iinn = 0,
    acn,
    trmn,
    pmt,
    trn,
    pcn,
    pid,
    pdt,
    pv,
    Count
};
} // namespace TaxPaymentField

// An amount of ten-thousandths as the grids show it: thousands separators, at most 2 decimals
// (rounded half away from zero).
QString TaxAmountText(qint64 raw);
