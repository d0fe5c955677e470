#include "tax/TaxMapTransfer.h"

#include "foundation/CurrencyFunctions.h"
#include "tax/ITaxEditorWindow.h"
#include "tax/TaxEditorRules.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const int VRA_FIELD = 14;

int columnOf(const TLCMapSourceInfo &source, const TaxSourceTable &table)
{
    if (source.Column >= 0 && source.Column < table.columnNames.size())
        return source.Column;
    for (qsizetype c = 0; c < table.columnNames.size(); ++c)
        if (table.columnNames.at(c).compare(source.Name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(c);
    return -1;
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

QString TaxRateCellText(const QString &cell, int commonPercent, bool &notice)
{
    QString text = cell.trimmed();
    if (text.contains(u'%'))
        text = Durvan::CleanNumberText(text, true, false);
    else if (Durvan::StrToFloatLoose(text, 0) > 40)
    {
        text = u"9"_s;
        notice = true;
    }
    if (commonPercent > 0)
        text = QString::number(qint64(Durvan::StrToIntLoose(text, 0)) + commonPercent);
    return text;
}

TaxTransfer TransferInvoiceRows(const TaxColumnMap &map, const TaxSourceTable &table, int commonPercent)
{
    TaxTransfer transfer;
    for (qsizetype r = 0; r < table.rows.size(); ++r)
    {
        QStringList cells(TaxColumnMap::FieldCount);
        for (int j = 0; j < TaxColumnMap::FieldCount; ++j)
        {
            const TLCMapSourceInfo *source = map.sourceOf(j);
            if (!source)
                continue;
            const int column = columnOf(*source, table);
            QString text = column < 0 ? QString() : table.cell(static_cast<int>(r), column);
            if (j == VRA_FIELD)
                text = TaxRateCellText(text, commonPercent, transfer.rateNotice);
            cells[j] = text;
        }
        transfer.bodyRows.append(cells);
    }
    return transfer;
}

TaxEditorHeader ReadTaxEditorHeader(const std::function<QString(const QString &)> &reportValue)
{
    TaxEditorHeader header;
    header.number = Durvan::CleanNumberText(reportValue(u"@number_"_s), false, false);
    header.date = reportValue(u"@Date"_s);
    header.sellerCode = reportValue(u"@ComBCode"_s);
    header.buyerCode = reportValue(u"@CustBCode"_s);
    header.buyerNationalCode = reportValue(u"@CustSMCode"_s);
    header.personType = static_cast<int>(TaxEditorListItems(u"tob"_s).indexOf(reportValue(u"@CustType"_s)));
    header.buyerPostalCode = reportValue(u"@CustPCode"_s);
    return header;
}

TaxEditorFill BuildTaxEditorFill(const TaxColumnMap &map, const ITaxSendSource &source, bool &rateNotice)
{
    const TaxSourceTable table = source.ActiveTable();
    const TaxTransfer transfer =
        TransferInvoiceRows(map, table, CommonTaxPercent(source.ReportValue(u"%PMaliyat"_s)));
    rateNotice = transfer.rateNotice;
    TaxEditorFill fill;
    fill.bodyRows = transfer.bodyRows;
    fill.header = ReadTaxEditorHeader([&source](const QString &name) { return source.ReportValue(name); });
    const TaxSellerProfile seller = source.CurrentSeller();
    fill.pack.Url = seller.sendAddress;
    fill.pack.ClientId = seller.taxMemoryId;
    fill.pack.ClientType = seller.clientType == 1 ? TLCClientType::ctTSP : TLCClientType::ctSELF_TSP;
    // The queue finds the key again by this reference; the key itself stays in the secret store.
    fill.pack.PrivateKey = seller.privateKey;
    fill.pack.FileName = source.DocumentFileName();
    return fill;
}
