#include "shell/TaxSendActions.h"

#include "sheet/DurvanFileOptions.h"
#include "sheet/QVGrideModel.h"
#include "shell/ShellPrompts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
namespace Texts
{
const QString NoSheet = u"ابتدا میبایست یک برگه انتخاب نمایید"_s;
const QString NoTable = u"این برگه فاقد جدول است!"_s;
const QString NotSaved = u"ابتدا فاکتور را در یک محل ثابت ذخیره نمایید"_s;
const QString NoEconomicCode = u"شماره اقتصادی فروشنده الزامی است"_s;
const QString NoTaxMemoryId = u"شناسه یکتای حافظه مالیاتی  فروشنده وارد نشده است"_s;
const QString WrongTaxMemoryId = u"شناسه یکتای حافظه مالیاتی  فروشنده اشتباه است"_s;
const QString NoPrivateKey = u"کلید خصوصی ارتباط  فروشنده وارد نشده است"_s;
const QString NoSendAddress = u"آدرس ارسال سامانه مالیاتی وارد نشده است"_s;
const QString ResultCaption = u"ارسال موفق صورتحساب با موضوع "_s;
const QString StatusMessage = u"وضعیت ارسالهای موفق به سامانه مودیان این فایل"_s;
const QString StatusCaptionDate = u"      تاریخ      "_s;
const QString StatusCaptionTaxId = u"شماره منحصر به فرد مالیاتی\t"_s;
const QString StatusCaptionUid = u"      UID      "_s;
} // namespace Texts

constexpr int CANCELLATION = 3;
constexpr int IMAGE_CANCELLED = 4;
constexpr int IMAGE_SENT = 17;
} // namespace

TaxSendActions::TaxSendActions(ITaxSendWindow &window, ITaxServices &tax, IShellPrompts &prompts)
    : m_window(window), m_tax(tax), m_prompts(prompts)
{
}

QString TaxSendActions::SendRefusal() const
{
    if (!m_window.SheetLoaded())
        return Texts::NoSheet;
    if (!m_window.HasTables())
        return Texts::NoTable;
    if (m_window.DocumentFileName().trimmed().size() < 5)
        return Texts::NotSaved;
    const TaxSellerProfile seller = m_window.Seller();
    if (seller.economicCode.trimmed().size() < 10)
        return Texts::NoEconomicCode;
    const QString memoryId = seller.taxMemoryId.trimmed();
    if (memoryId.size() < 5)
        return Texts::NoTaxMemoryId;
    if (memoryId.size() > 8)
        return Texts::WrongTaxMemoryId;
    // The profile keeps only a reference: a key counts when the secret store holds it.
    if (seller.privateKey.trimmed().isEmpty() || m_tax.DecodePrivateKeyText(seller.privateKey).trimmed().isEmpty())
        return Texts::NoPrivateKey;
    if (seller.sendAddress.trimmed().size() < 5)
        return Texts::NoSendAddress;
    return {};
}

void TaxSendActions::actTaxSendExecute()
{
    if (const QString refusal = SendRefusal(); !refusal.isEmpty())
    {
        m_prompts.ShowMessage(refusal);
        return;
    }
    ITaxColumnMap &map = m_tax.TaxMap();
    map.SourceCols() = m_window.SourceColumns();
    map.UpdateSourceColsStrList();
    const QString stored = m_window.StoredMap();
    if (stored.isEmpty())
        map.ResolveByMap();
    else
        map.setMap(stored);
    if (map.ResolvedCount() == 0)
        map.ShowModal();
    else
        map.GoSendTax();
}

void TaxSendActions::actQTaxStatusExecute()
{
    TStatusListData rows;
    if (const TDurvanFileOptions *options = m_window.DocumentOptions())
    {
        for (const TDurvanFileOptionsQTaxItem &item : options->qtax)
        {
            QString subject;
            if (item.ins >= 1 && item.ins <= 4)
                m_tax.GetInvoiceSubjectText(static_cast<quint8>(item.ins), subject);
            rows.append({Texts::ResultCaption + subject + u':', {item.indatim, item.taxid, item.uid}});
        }
    }
    m_tax.ShowStatusList(Texts::StatusMessage,
                         {Texts::StatusCaptionDate, Texts::StatusCaptionTaxId, Texts::StatusCaptionUid}, rows,
                         QString());
}

int QTaxStatusImage(bool sheetLoaded, const TDurvanFileOptions *options)
{
    if (!sheetLoaded || !options || options->qtax.isEmpty())
        return -1;
    bool sent = false;
    for (const TDurvanFileOptionsQTaxItem &item : options->qtax)
    {
        if (item.ins == CANCELLATION)
            return IMAGE_CANCELLED;
        sent = sent || item.success;
    }
    return sent ? IMAGE_SENT : -1;
}

QList<TLCMapSourceInfo> TaxSourceColumns(const TQVGrideModel &table)
{
    QList<TLCMapSourceInfo> columns;
    for (int i = 1; i < table.ColCount(); ++i)
    {
        const TQVGrideCol &column = table.ColsAttrib.at(i);
        if (column.Width.trimmed() == u"0"_s)
            continue;
        QString caption = table.headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        if (caption.isEmpty())
            caption = column.Caption;
        columns.append({caption, column.Name.trimmed(), i});
    }
    return columns;
}

TaxSourceTable TaxSourceTableOf(const TQVGrideModel &table, const std::function<bool(int row)> &rowIsEmpty)
{
    TaxSourceTable source;
    for (int i = 0; i < table.ColCount(); ++i)
        source.columnNames.append(table.ColsAttrib.at(i).Name.trimmed());
    for (int row = 1; row <= table.DataRowCount(); ++row)
    {
        if (rowIsEmpty && rowIsEmpty(row))
            continue;
        QStringList cells;
        for (int i = 0; i < table.ColCount(); ++i)
            cells.append(table.Cell(i, row));
        source.rows.append(cells);
    }
    return source;
}
