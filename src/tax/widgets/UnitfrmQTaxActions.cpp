// The queue window's commands: details, copying, deleting, cancellation, resending, manual entry
// and the bulk add from a workbook.
#include "tax/widgets/UnitfrmQTax.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QTreeWidget>

#include "foundation/QVDialogRules.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "tax/TaxBulkAdd.h"
#include "tax/TaxReadingOrder.h"
#include "tax/TaxSendQueue.h"
#include "tax/TaxStatusList.h"
#include "tax/widgets/UnitfrmQTaxTexts.h"
#include "tax/widgets/UnitfrmStatusList.h"

using namespace Qt::Literals::StringLiterals;
using namespace TaxQueueWindowTexts;

namespace
{
// Buttons of the program's message box: 0 OK, 3 Yes, No and Cancel.
constexpr int OK_BUTTON = 0;
constexpr int YES_NO_CANCEL = 3;
constexpr int IMPORT_COLUMN_WIDTH = 180;

void tell(const QString &text)
{
    Durvan::ShowMessageDialog(text, QString(), OK_BUTTON);
}

bool confirm(const QString &text, const QString &title)
{
    // Only a Yes answer counts as consent. No, Cancel and any other result all read as refusal.
    return Durvan::ShowMessageDialog(text, title, YES_NO_CANCEL) == Durvan::mrYes;
}
} // namespace

std::optional<TDataItem> TfrmQTax::TryGetSelectedData()
{
    const int id = SelectedId();
    // A negative id means no row is selected. An id missing from FListItems, the cache of the page
    // last shown, is treated the same way. The entry returned is what the cache held when that
    // page was read, not a fresh read of the queue.
    if (id < 0 || !FListItems.contains(static_cast<quint32>(id)))
    {
        tell(NothingSelected());
        return std::nullopt;
    }
    return FListItems.value(static_cast<quint32>(id));
}

// Unlike TryGetSelectedData, this asks the queue for the row again and gets the answer through a
// callback, so `then` sees the row's current pack and state.
void TfrmQTax::TryGetSelectedPack(std::function<void(const TLCSendPack &, TLCSendStatus)> then)
{
    const int id = SelectedId();
    if (id < 0)
    {
        tell(NothingSelected());
        return;
    }
    // The reply can arrive after the window is gone. The QPointer turns that case into a silent
    // return.
    const QPointer<TfrmQTax> self(this);
    m_queue.ReadRow(id, [self, then](const std::optional<TaxQueueRow> &row) {
        // A row that no longer exists, for example one deleted since the page was read, ends here
        // without any message.
        if (!self || !row)
            return;
        const std::optional<TLCSendPack> pack = ReadSendPack(row->data);
        if (!pack)
        {
            tell(NotFound());
            return;
        }
        then(*pack, row->sendStatus());
    });
}

void TfrmQTax::mnuShowStatusClick()
{
    const std::optional<TDataItem> item = TryGetSelectedData();
    if (!item)
        return;
    // The tax system's English words read in order inside the Persian lines.
    TStatusListData data = StatusDetailsData(*item);
    for (TStatusListDataItem &row : data)
        for (QString &cell : row.Datas)
            cell = IsolateLeftToRightRuns(cell);
    ShowStatusList(StatusDetailsMessage(), {}, data, StatusDetailsHelpKeyword());
}

void TfrmQTax::mnuCopyTaxitClick()
{
    // Copying stays silent when nothing is selected, where TryGetSelectedData would show a
    // message.
    const int id = SelectedId();
    if (id >= 0 && FListItems.contains(static_cast<quint32>(id)))
        QGuiApplication::clipboard()->setText(FListItems.value(static_cast<quint32>(id)).Taxid);
}

void TfrmQTax::mnuCopyStatusMsgClick()
{
    const int id = SelectedId();
    if (id >= 0 && FListItems.contains(static_cast<quint32>(id)))
        QGuiApplication::clipboard()->setText(FListItems.value(static_cast<quint32>(id)).Status_msg);
}

std::function<void(int)> TfrmQTax::afterDelete()
{
    // The queue reports the deleted count through this callback. The QPointer drops the reply if
    // the window has been destroyed by then.
    return [self = QPointer<TfrmQTax>(this)](int deleted) {
        if (!self)
            return;
        // A count of zero or less is reported as a failure. The page is read again in every case,
        // so the list follows the queue.
        if (deleted <= 0)
            tell(DeleteFailed());
        self->UpdateData();
    };
}

void TfrmQTax::btnDeleteClick()
{
    if (!selectedRowItem())
        return;
    if (!confirm(DeleteRowQuestion(), DeleteRowTitle()))
        return;
    const int id = SelectedId();
    if (id <= 0)
        return;
    m_queue.DeleteRow(id, afterDelete());
}

void TfrmQTax::mnuDeleteAllClick()
{
    // FSelectedGroupId indexes m_groups and is set by the last right click on a group header. Any
    // value outside the list means no group.
    if (FSelectedGroupId < 0 || FSelectedGroupId >= m_groups.size())
    {
        tell(NoGroupSelected());
        return;
    }
    const QString file = m_groups.at(FSelectedGroupId)->data(0, FileRole).toString();
    // The file name is shown on its own line under the question.
    if (!confirm(DeleteAllQuestion() + u"\r\n"_s + file, DeleteAllTitle()))
        return;
    if (file.trimmed().isEmpty())
        return;
    m_queue.DeleteFile(file, afterDelete());
}

void TfrmQTax::mnuEbtaalClick()
{
    if (!m_links.editor)
        return;
    ITaxInvoiceEditor *editor = m_links.editor;
    // Only the editor pointer is captured, so the cancellation does not depend on the window.
    // Cancellation is offered only for rows the tax system accepted, judged from the fresh read.
    TryGetSelectedPack([editor](const TLCSendPack &pack, TLCSendStatus status) {
        if (status != TLCSendStatus::ssSuccess)
        {
            tell(WrongState(SuccessText()));
            return;
        }
        editor->ShowForCancellation(pack);
    });
}

void TfrmQTax::mnuSendByNewUIDClick()
{
    if (!confirm(ResendQuestion(), SendByNewUid()))
        return;
    const QPointer<TfrmQTax> self(this);
    TryGetSelectedPack([self](const TLCSendPack &pack, TLCSendStatus status) {
        if (!self)
            return;
        // Only rows still pending can be sent again under a new UID.
        if (status != TLCSendStatus::ssPending)
        {
            tell(WrongState(PendingText()));
            return;
        }
        // The old row stays and is still asked about; the new one joins the same file's group.
        TLCSendPack fresh = pack;
        fresh.Uid = TLCUtils::GenerateUID();
        self->m_queue.AddSendPack(fresh, true);
        // Prompts the queue to process soon, so the copy goes out without waiting for its normal
        // cycle.
        self->m_queue.DoNext(TDelayDuration::ddShort);
    });
}

void TfrmQTax::btnAddManualyClick()
{
    if (m_links.editor)
        m_links.editor->ShowForManualEntry();
}

void TfrmQTax::btnAddFromExcelClick()
{
    // Both the host and the workbook import are required. The secret store may be null and is
    // simply passed on to the seller check.
    if (!m_links.host || !m_links.spreadsheetImport)
        return;
    const SellerTaxIdentity seller = m_links.host->CurrentSeller();
    // A returned text is the reason this seller cannot bulk add. No value means the add may go
    // ahead.
    if (const std::optional<QString> refused = CheckSellerForBulkAdd(seller, m_links.secrets))
    {
        tell(*refused);
        return;
    }
    const std::optional<TaxImportSheet> sheet =
        m_links.spreadsheetImport->Run(BulkAddTargets(), IMPORT_COLUMN_WIDTH, m_links.host->GroupImportMap());
    if (!sheet)
        return;
    // The chosen mapping is saved as comma-separated numbers, e.g. choices 2, 0 and 5 give
    // "2,0,5". It is saved before the packs are built, so it is kept even when the rows fail.
    QStringList map;
    for (const int choice : sheet->map)
        map.append(QString::number(choice));
    m_links.host->SetGroupImportMap(map.join(u','));

    const TaxBulkAddResult result = BuildBulkPacks(*sheet, seller, m_links.host->ReportValue(u"@ComBCode"_s));
    // Any error in the logs drops the whole batch: no pack from the sheet is added.
    if (result.logs.HaveError())
    {
        ShowLogsStatusList(LogsErrorMessage(), {}, result.logs, QString());
        return;
    }
    m_queue.AddSendPack(result.packs);
}
