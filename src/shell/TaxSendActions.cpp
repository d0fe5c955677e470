/*
 * Carries out the ribbon's tax send and tax status commands against the window, the tax services
 * and the prompts. A send first takes the pending cell edit, then saves unsaved seller changes,
 * then runs the checks in `SendRefusal`. If the document already holds a registered sale, the user
 * must choose a correction or a cancellation. The column map is then filled and either shown for
 * manual mapping or sent. The free functions read the document's list of tax results to find the
 * registered tax id and the status image, and turn a grid table into the column list and data
 * table the tax editor receives.
 */
#include "shell/TaxSendActions.h"

#include "sheet/DurvanFileOptions.h"
#include "sheet/QVGrideModel.h"
#include "sheet/ShellPrompts.h"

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
const QString SellerUnsaved =
    u"تغییرات صفحه فروشنده هنوز ذخیره نشده است. ذخیره شود و فاکتور با همان اطلاعاتی که این صفحه نشان میدهد ارسال شود؟\r\nبا «خیر» چیزی ارسال نمیشود."_s;
const QString RegisteredCaption = u"فاکتور ثبت شده"_s;
const QString Registered =
    u"این فاکتور پیشتر با شماره منحصر به فرد مالیاتی %1 در سامانه مودیان ثبت شده است و ارسال دوباره آن، همان فروش را بار دیگر ثبت میکند.\r\nبرای تغییر آن صورتحساب اصلاحی صادر شود؟"_s;
const QString OfferCancellation =
    u"صورتحساب ابطالی برای فاکتور ثبت شده با شماره منحصر به فرد مالیاتی %1 صادر شود؟\r\nبا «خیر» چیزی ارسال نمیشود."_s;
} // namespace Texts

// Compared with each result's `ins` value and stored in the `TaxRevision` passed to the editor.
constexpr int CORRECTION = 2;

constexpr int CANCELLATION = 3;
// Image indices returned by `QTaxStatusImage`.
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
    // A file name shorter than five characters after trimming, including an empty one, counts as
    // not saved.
    if (m_window.DocumentFileName().trimmed().size() < 5)
        return Texts::NotSaved;
    const SellerTaxIdentity seller = m_window.Seller();
    // The economic code needs at least ten characters after trimming.
    if (seller.economicCode.trimmed().size() < 10)
        return Texts::NoEconomicCode;
    const QString memoryId = seller.taxMemoryId.trimmed();
    // The memory id must be 5 to 8 characters after trimming: a 4-character id gives
    // `NoTaxMemoryId` and a 9-character one gives `WrongTaxMemoryId`.
    if (memoryId.size() < 5)
        return Texts::NoTaxMemoryId;
    if (memoryId.size() > 8)
        return Texts::WrongTaxMemoryId;
    // The profile keeps only a reference: a key counts when the secret store holds it.
    if (seller.keyReference.trimmed().isEmpty() || m_tax.DecodePrivateKeyText(seller.keyReference).trimmed().isEmpty())
        return Texts::NoPrivateKey;
    if (seller.sendAddress.trimmed().size() < 5)
        return Texts::NoSendAddress;
    return {};
}

void TaxSendActions::actTaxSendExecute()
{
    // Taken first so that the checks and the column map read the invoice as the window shows it.
    m_window.TakePendingEdit();
    // The checks and the send read the saved profile: a page edited but not saved is saved
    // first, or nothing goes.
    if (m_window.SheetLoaded() && m_window.SellerUnsaved())
    {
        // Answering No, or a save that fails, ends the command with nothing sent.
        if (!m_prompts.AskYesNo(Texts::SellerUnsaved) || !m_window.SaveSeller())
            return;
    }
    if (const QString refusal = SendRefusal(); !refusal.isEmpty())
    {
        m_prompts.ShowMessage(refusal);
        return;
    }
    // A registered sale sent again would be registered twice: it is corrected or cancelled.
    std::optional<TaxRevision> revision;
    // Two questions are asked in turn: Yes to the first chooses a correction, Yes to the second
    // chooses a cancellation, and No to both sends nothing.
    if (const std::optional<QString> registered = RegisteredTaxId(m_window.DocumentOptions()))
    {
        if (m_prompts.AskYesNo(Texts::Registered.arg(*registered), Texts::RegisteredCaption))
            revision = TaxRevision{CORRECTION, *registered};
        else if (m_prompts.AskYesNo(Texts::OfferCancellation.arg(*registered), Texts::RegisteredCaption))
            revision = TaxRevision{CANCELLATION, *registered};
        else
            return;
    }
    // Set even when there is no revision, so an earlier command's revision does not carry over to
    // a main invoice.
    m_window.SetRevision(revision);
    ITaxColumnMap &map = m_tax.TaxMap();
    // The source columns are replaced before the string list is rebuilt from them, so the list
    // matches the current table.
    map.SourceCols() = m_window.SourceColumns();
    map.UpdateSourceColsStrList();
    const QString stored = m_window.StoredMap();
    if (stored.isEmpty())
        map.ResolveByMap();
    else
        map.setMap(stored);
    // When no column could be resolved, the user maps columns by hand in the modal dialog;
    // otherwise the send goes straight on.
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
            // Only `ins` values 1 to 4 get a subject text; any other value shows an empty subject
            // after the caption.
            if (item.ins >= 1 && item.ins <= 4)
                m_tax.GetInvoiceSubjectText(static_cast<quint8>(item.ins), subject);
            rows.append({Texts::ResultCaption + subject + u':', {item.indatim, item.taxid, item.uid}});
        }
    }
    m_tax.ShowStatusList(Texts::StatusMessage,
                         {Texts::StatusCaptionDate, Texts::StatusCaptionTaxId, Texts::StatusCaptionUid}, rows,
                         QString());
}

std::optional<QString> RegisteredTaxId(const TDurvanFileOptions *options)
{
    if (!options)
        return std::nullopt;
    // Walks from the newest result backwards and skips failures. The first success decides: a
    // cancellation or an empty tax id means nothing is registered. For example, a success "A"
    // followed by a failed correction gives "A", and a success followed by a successful
    // cancellation gives none.
    for (auto item = options->qtax.crbegin(); item != options->qtax.crend(); ++item)
    {
        if (!item->success)
            continue;
        if (item->ins == CANCELLATION || item->taxid.trimmed().isEmpty())
            return std::nullopt;
        return item->taxid.trimmed();
    }
    return std::nullopt;
}

int QTaxStatusImage(bool sheetLoaded, const TDurvanFileOptions *options)
{
    // -1 keeps the action hidden when there is no sheet, no document or no result.
    if (!sheetLoaded || !options || options->qtax.isEmpty())
        return -1;
    bool sent = false;
    for (const TDurvanFileOptionsQTaxItem &item : options->qtax)
    {
        // A cancellation anywhere in the list wins, whatever its position and whether it
        // succeeded.
        if (item.ins == CANCELLATION)
            return IMAGE_CANCELLED;
        sent = sent || item.success;
    }
    return sent ? IMAGE_SENT : -1;
}

QList<TLCMapSourceInfo> TaxSourceColumns(const TQVGrideModel &table)
{
    QList<TLCMapSourceInfo> columns;
    // Starts at 1, which leaves out the row number column at index 0.
    for (int i = 1; i < table.ColCount(); ++i)
    {
        const TQVGrideCol &column = table.ColsAttrib.at(i);
        if (column.Width.trimmed() == u"0"_s)
            continue;
        // The model's header text is preferred; the column's stored caption is used only when that
        // text is empty.
        QString caption = table.headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        if (caption.isEmpty())
            caption = column.Caption;
        columns.append({caption, column.Name.trimmed(), i});
    }
    return columns;
}

TaxSourceTable TaxSourceTableOf(const TQVGrideModel &table, const std::function<bool(int row)> &rowIsEmpty,
                                int goodsCodeColumn)
{
    TaxSourceTable source;
    // Names are taken for every column, including column 0, so name indices match the cell indices
    // in each row.
    for (int i = 0; i < table.ColCount(); ++i)
        source.columnNames.append(table.ColsAttrib.at(i).Name.trimmed());
    // Data rows are numbered 1 to `DataRowCount` inclusive.
    for (int row = 1; row <= table.DataRowCount(); ++row)
    {
        if (rowIsEmpty && rowIsEmpty(row))
            continue;
        QStringList cells;
        QList<std::optional<double>> numbers;
        for (int i = 0; i < table.ColCount(); ++i)
        {
            cells.append(table.Cell(i, row));
            // A computed value is kept only where the cell's text is a number or a calculation;
            // other cells get `nullopt`, which keeps `numbers` aligned with `cells`.
            numbers.append(Durvan::IsNumberCellText(cells.last()) ? std::optional(table.CellValue(i, row))
                                                                  : std::nullopt);
        }
        source.rows.append(cells);
        source.numbers.append(numbers);
        // `QStringList::value` gives an empty string for an index out of range, and -1 stores an
        // empty code. Either way there is one entry per kept row, so `goodsCodes` stays parallel
        // to `rows`.
        source.goodsCodes.append(goodsCodeColumn >= 0 ? cells.value(goodsCodeColumn).trimmed() : QString());
    }
    return source;
}
