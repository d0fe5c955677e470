#include "tax/TaxMapTransfer.h"

#include <cmath>

#include <QDate>
#include <QHash>

#include "foundation/CurrencyFunctions.h"
#include "foundation/DurvanDefines.h"
#include "tax/ITaxEditorWindow.h"
#include "tax/LevycoreTypes.h"
#include "tax/LevycoreValidation.h"
#include "tax/TaxAutoCalc.h"
#include "tax/TaxCalendar.h"
#include "tax/TaxEditorRules.h"
#include "tax/TaxMapTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// A tax rate above this is an amount in the rate's column.
const double MAX_RATE = 40;

int columnOf(const TLCMapSourceInfo &source, const TaxSourceTable &table)
{
    if (source.Column >= 0 && source.Column < table.columnNames.size())
        return source.Column;
    for (qsizetype c = 0; c < table.columnNames.size(); ++c)
        if (table.columnNames.at(c).compare(source.Name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(c);
    return -1;
}

// A number as the editor shows amounts, with thousands separators; every decimal it has is kept
// (a count of 2.125 is no 2.13).
QString amountText(double value)
{
    const QString general = Durvan::FloatToGeneralText(value);
    if (!Durvan::IsValidNumber(general))
        return general; // the exponent form, or a small negative the editor reads as it is
    const qsizetype point = general.indexOf(u'.');
    return Durvan::AutoFormatNumberText(general, point < 0 ? 0 : static_cast<int>(general.size() - point - 1));
}

// The text an amount field takes from a cell: the grid's number for a number or calculation;
// a percent stays as typed for the rate's own reading, and other text for the editor to refuse.
QString fieldText(const TaxSourceTable &table, int row, int column)
{
    const QString text = table.cell(row, column);
    const std::optional<double> number = table.number(row, column);
    return number && !text.contains(u'%') ? amountText(*number) : text;
}
} // namespace

int CommonTaxPercent(const QString &reportValue)
{
    const QString text = reportValue.trimmed();
    if (text.isEmpty() || !Durvan::IsNumberText(text))
        return 0;
    const int percent = Durvan::StrToIntLoose(text, -1);
    return percent > 0 ? percent : 0;
}

QString TaxRateCellText(const QString &cell, int commonPercent, const QString &rowRate, bool &replaced)
{
    QString text = cell.trimmed();
    if (text.contains(u'%'))
        text = Durvan::CleanNumberText(text, true, false);
    else if (const double value = Durvan::StrToFloatLoose(text, 0); value > MAX_RATE || value < 0)
    {
        // Never a fixed rate here: the invoice was printed with its own, and a guess sends the
        // tax office another tax than the customer paid.
        replaced = true;
        return commonPercent > 0 ? QString::number(commonPercent) : rowRate;
    }
    if (commonPercent > 0)
        text = QString::number(qint64(Durvan::StrToIntLoose(text, 0)) + commonPercent);
    return text;
}

QString RowTaxRate(const QString &taxAmount, const QStringList &cells)
{
    const auto number = [&cells](int field) { return Durvan::StrToFloatLoose(cells.value(field).trimmed(), 0); };
    const auto given = [&cells](int field) { return !cells.value(field).trimmed().isEmpty(); };
    double base = 0;
    if (given(TaxBodyField::adis))
        base = number(TaxBodyField::adis);
    else if (given(TaxBodyField::prdis))
        base = number(TaxBodyField::prdis) - number(TaxBodyField::dis);
    else
        base = number(TaxBodyField::am) * number(TaxBodyField::fee) - number(TaxBodyField::dis);
    const double amount = Durvan::StrToFloatLoose(taxAmount.trimmed(), 0);
    // A return (-2 x 700 with tax -140) has its rate as plainly as a sale: both below zero.
    if (base == 0 || amount == 0 || (base < 0) != (amount < 0))
        return QString();
    const double rate = std::round(amount * 100 / base * 100) / 100;
    if (!(rate > 0 && rate <= MAX_RATE))
        return QString();
    QString text = QString::number(rate, 'f', 2);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

TaxTransfer TransferInvoiceRows(const TaxColumnMap &map, const TaxSourceTable &table, int commonPercent)
{
    TaxTransfer transfer;
    transfer.commonPercent = commonPercent;
    for (qsizetype r = 0; r < table.rows.size(); ++r)
    {
        const int row = static_cast<int>(r);
        QStringList cells(TaxColumnMap::FieldCount);
        for (int j = 0; j < TaxColumnMap::FieldCount; ++j)
        {
            const TLCMapSourceInfo *source = map.sourceOf(j);
            if (!source)
                continue;
            const int column = columnOf(*source, table);
            if (column < 0)
                continue;
            cells[j] =
                IsTaxAmountField(BodyFieldAttribs().at(j)) ? fieldText(table, row, column) : table.cell(row, column);
        }
        // The rate last: a row's own rate is read from its other cells.
        bool replaced = false;
        const QString rate = cells.at(TaxBodyField::vra);
        if (map.sourceOf(TaxBodyField::vra))
            cells[TaxBodyField::vra] = TaxRateCellText(rate, commonPercent, RowTaxRate(rate, cells), replaced);
        else if (map.sourceOf(TaxBodyField::vam))
        {
            // The sheet keeps the tax amount and no rate (the shipped sheet does): the rate it
            // printed the row with. Left empty, the editor would take 0 and drop the tax.
            const QString amount = cells.at(TaxBodyField::vam);
            cells[TaxBodyField::vra] = commonPercent > 0 ? QString::number(commonPercent) : RowTaxRate(amount, cells);
            if (cells.at(TaxBodyField::vra).isEmpty() && Durvan::StrToFloatLoose(amount.trimmed(), 0) != 0)
                transfer.ratesMissing.append(row + 1);
        }
        if (replaced)
            transfer.ratesTaken.append({row + 1, cells.at(TaxBodyField::vra)});
        transfer.bodyRows.append(cells);
    }
    return transfer;
}

QString TaxRateNotice(const TaxTransfer &transfer)
{
    using namespace TaxMapTexts;
    if (transfer.ratesTaken.isEmpty())
    {
        if (transfer.ratesMissing.isEmpty())
            return QString();
        QStringList rows;
        for (const int row : transfer.ratesMissing)
            rows.append(QString::number(row));
        return RateNoticeNoRate + u"\n\n"_s + RateNoticeEnterRates.arg(rows.join(u"، "_s));
    }
    QString notice = RateNoticeHead;
    // The rows by the rate they took, in the order the rates first came.
    QStringList rates;
    QHash<QString, QStringList> rowsByRate;
    for (const TaxRateTaken &taken : transfer.ratesTaken)
    {
        if (!rowsByRate.contains(taken.rate))
            rates.append(taken.rate);
        rowsByRate[taken.rate].append(QString::number(taken.row));
    }
    QStringList found;
    for (const QString &rate : rates)
        if (!rate.isEmpty())
            found.append(RateNoticeRowsRate.arg(rate, rowsByRate.value(rate).join(u"، "_s)));
    if (transfer.commonPercent > 0)
        notice += RateNoticeTakenCommon.arg(transfer.commonPercent);
    else if (!found.isEmpty())
        notice += RateNoticeTakenRows.arg(found.join(u"؛ "_s));
    else
        notice += RateNoticeNotFound;
    if (rowsByRate.contains(QString()))
        notice += u"\n\n"_s + RateNoticeEnterRates.arg(rowsByRate.value(QString()).join(u"، "_s));
    return notice + u"\n\n"_s + RateNoticeHint;
}

TaxEditorHeader ReadTaxEditorHeader(const std::function<QString(const QString &)> &reportValue,
                                    const std::function<std::optional<QString>()> &pendingNumber)
{
    TaxEditorHeader header;
    header.number = Durvan::CleanNumberText(reportValue(u"@number_"_s), false, false);
    if (const std::optional<QString> pending =
            pendingNumber && header.number.isEmpty() ? pendingNumber() : std::nullopt)
    {
        header.numberOnSave = true;
        header.number = Durvan::CleanNumberText(*pending, false, false);
    }
    // The editor's picker is solar whatever the window shows; the tax id and the issue time are
    // made from its day.
    header.date =
        Durvan::Tax::invoiceSolarDate(reportValue(u"@Date"_s), Durvan::TextToBool(reportValue(u"@MiladiDate"_s)));
    // An invoice dated today on the machine's calendar is issued now. Its time is read on Iran's
    // clock, so its day must be Iran's as well: where the machine's zone has not yet reached (or
    // has passed) Iran's midnight, the machine's today with Iran's time names a moment a day off.
    if (const std::optional<QDate> day = Durvan::Tax::solarTextToDate(header.date.trimmed());
        day && *day == QDate::currentDate())
        header.date = Durvan::Tax::dateToSolarText(TLCUtils::TaxNow().date());
    header.sellerCode = reportValue(u"@ComBCode"_s);
    header.buyerCode = reportValue(u"@CustBCode"_s);
    header.buyerNationalCode = reportValue(u"@CustSMCode"_s);
    header.personType = static_cast<int>(TaxEditorListItems(u"tob"_s).indexOf(reportValue(u"@CustType"_s)));
    header.buyerPostalCode = reportValue(u"@CustPCode"_s);
    return header;
}

TaxEditorFill BuildTaxEditorFill(const TaxColumnMap &map, const ITaxSendSource &source, QString &rateNotice)
{
    const TaxSourceTable table = source.ActiveTable();
    const TaxTransfer transfer = TransferInvoiceRows(map, table, CommonTaxPercent(source.ReportValue(u"%PMaliyat"_s)));
    rateNotice = TaxRateNotice(transfer);
    TaxEditorFill fill;
    fill.bodyRows = transfer.bodyRows;
    // A goods id the sheet does not carry is taken from what the program knows of the goods.
    for (qsizetype r = 0; r < fill.bodyRows.size(); ++r)
    {
        QStringList &cells = fill.bodyRows[r];
        const TaxGoodsId goods{table.goodsCodes.value(r).trimmed(), cells.value(TaxBodyField::sstt).trimmed(), {}};
        if (cells.value(TaxBodyField::sstid).trimmed().isEmpty() && cells.size() > TaxBodyField::sstid)
            cells[TaxBodyField::sstid] = source.GoodsTaxId(goods.code, goods.description);
        fill.goods.append(goods);
    }
    fill.moneyDecimals = source.MoneyDecimals();
    fill.header = ReadTaxEditorHeader([&source](const QString &name) { return source.ReportValue(name); },
                                      [&source] { return source.PendingNumber(); });
    fill.header.revision = source.Revision();
    FillPackSeller(fill.pack, source.CurrentSeller());
    fill.pack.FileName = source.DocumentFileName();
    return fill;
}
