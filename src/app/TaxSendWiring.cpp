/*
 * Connects the main window's tax send and status actions to the tax services. WindowTaxSend
 * answers both the window's questions and the send's reads from the invoice, the sheet settings,
 * the seller host, the profiles and the warehouse. TaxSendActions works through it, and the tax
 * services get it as their map links. StatusFollowingDocument wraps an open document so that each
 * result it takes refreshes the status action, which UpdateQTaxStatus shows or hides and gives an
 * icon.
 */
#include "app/TaxSendWiring.h"

#include <QStyle>

#include "books/IBooksServices.h"
#include "foundation/DurvanDefines.h"
#include "sheet/Invoice.h"
#include "sheet/QVGrideModel.h"
#include "shell/MainSettings.h"
#include "shell/SettingsWrites.h"
#include "shell/ShellDocument.h"
#include "shell/TaxQueueShellHost.h"
#include "shell/TaxSendActions.h"
#include "shell/parties/ISellerProfiles.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/TAction.h"
#include "tax/ITaxEditorWindow.h"
#include "tax/TaxDocumentRecorder.h"
#include "tax/TaxGoodsIds.h"
#include "tax/widgets/TaxServices.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The window's invoice, seller and sheet settings as the tax send reads them.
class WindowTaxSend final : public ITaxSendWindow, public ITaxSendSource
{
public:
    // Only references are held to the window, document, seller and prompts, so these must outlive
    // this object; profiles and warehouse may be null.
    WindowTaxSend(IMainWindow &window, TaxSendWindowValues values, const IShellDocument &document,
                  const TaxQueueShellHost &seller, IShellPrompts &prompts, ISellerProfiles *profiles,
                  IWarehouse *warehouse)
        : m_window(window), m_values(values), m_document(document), m_seller(seller), m_prompts(prompts),
          m_profiles(profiles), m_warehouse(warehouse)
    {
    }

    // ITaxSendWindow
    bool SheetLoaded() const override { return m_window.IsSheetLoaded(); }
    bool HasTables() const override { return m_values.invoice.TableCount() > 0; }
    QString DocumentFileName() const override { return m_document.FileName(); }
    SellerTaxIdentity Seller() const override { return m_seller.CurrentSeller(); }
    QList<TLCMapSourceInfo> SourceColumns() const override
    {
        const TQVGrideModel *table = activeTable();
        return table ? TaxSourceColumns(*table) : QList<TLCMapSourceInfo>();
    }
    QString StoredMap() const override { return m_values.settings.TaxCurrentMap2; }
    const TDurvanFileOptions *DocumentOptions() const override { return m_values.invoice.DocumentOptions(); }
    // Without profiles nothing is unsaved and nothing needs saving, so a send goes on as if the
    // save had succeeded.
    bool SellerUnsaved() const override { return m_profiles && m_profiles->TaxIdentityUnsaved(); }
    bool SaveSeller() override { return !m_profiles || m_profiles->SaveShown(); }
    void SetRevision(const std::optional<TaxRevision> &revision) override { m_revision = revision; }
    void TakePendingEdit() override { m_values.invoice.TakePendingEdit(); }

    // ITaxSendSource
    TaxSourceTable ActiveTable() const override
    {
        const TQVGrideModel *table = activeTable();
        if (!table)
            return TaxSourceTable();
        // Rows are judged empty by EmptyRowTest on the invoice's active table, handed on as a
        // lambda, with goodsCodeColumn naming the goods code column.
        const EmptyRowTest isEmpty(m_values.invoice, m_values.invoice.ActiveTable());
        return TaxSourceTableOf(
            *table, [&isEmpty](int row) { return isEmpty(row); }, goodsCodeColumn());
    }
    // Looks first in the goods ids kept from the tax editor, matched by code and description. Only
    // when none is kept does it search the warehouse, by code alone, taking the first item whose
    // code matches.
    QString GoodsTaxId(const QString &code, const QString &description) const override
    {
        if (const QString kept = TaxGoodsIds(TaxGoodsIdsPath()).Find(code, description); !kept.isEmpty())
            return kept;
        if (!m_warehouse || code.isEmpty())
            return {};
        const int codeField = m_warehouse->BankFieldIndex(u"code"_s);
        const int taxField = m_warehouse->BankFieldIndex(u"taxcode"_s);
        // If either field is missing (index -1), the loop ends before any item is read, giving an
        // empty id.
        for (int i = 0; codeField >= 0 && taxField >= 0 && i < m_warehouse->ItemCount(); ++i)
        {
            IDataMem &item = m_warehouse->Item(i);
            if (item.GetSetByIndex(codeField, true).trimmed() != code)
                continue;
            // The warehouse keeps 0 for goods without an id.
            const QString id = item.GetSetByIndex(taxField, true).trimmed();
            return id == u"0"_s ? QString() : id;
        }
        return {};
    }
    QString ReportValue(const QString &name) const override { return m_seller.ReportValue(name); }
    SellerTaxIdentity CurrentSeller() const override { return Seller(); }
    int MoneyDecimals() const override { return m_values.invoice.Money().decimals; }
    std::optional<TaxRevision> Revision() const override { return m_revision; }
    // The map is kept in the settings first and then written with the sheet's settings. A failed
    // write is told through the prompts, but the in-memory map stays changed.
    void StoreMap(const QString &map) override
    {
        m_values.settings.TaxCurrentMap2 = map;
        Durvan::SettingsWrites::tellOne(m_prompts,
                                        "saving the tax column map failed:", m_values.files.SaveSheetSettings());
    }

private:
    const TQVGrideModel *activeTable() const { return m_values.invoice.Table(m_values.invoice.ActiveTable()); }
    // The active table's column that goods insertion fills with the warehouse's goods code (the
    // warehouse's first field), however the sheet shows it; -1 when it has none.
    int goodsCodeColumn() const
    {
        const Invoice &invoice = m_values.invoice;
        const int active = invoice.ActiveTable();
        if (!invoice.SheetLoaded() || active < 0 || active >= invoice.Sheet().TableCount())
            return -1;
        const QList<qint8> &references = invoice.Sheet().ConfigDataTable.at(static_cast<size_t>(active)).RefrenceMap;
        // RefrenceMap gives, for each column, the warehouse field that fills it; the first column
        // holding field 0 is the answer. For example, {3, -1, 0, 0} gives 2, and indexOf gives -1
        // when no column holds 0.
        const qsizetype column = references.indexOf(static_cast<qint8>(0));
        return static_cast<int>(column);
    }

    IMainWindow &m_window;
    TaxSendWindowValues m_values;
    const IShellDocument &m_document;
    const TaxQueueShellHost &m_seller;
    IShellPrompts &m_prompts;
    ISellerProfiles *m_profiles;
    IWarehouse *m_warehouse;
    std::optional<TaxRevision> m_revision;
};
// Passes each result to the wrapped document and refreshes the status action only when the
// document took it; the wrapped document and the wiring must outlive this wrapper.
class StatusFollowingDocument final : public ITaxOpenDocument
{
public:
    StatusFollowingDocument(ITaxOpenDocument &document, TaxSendWiring &wiring) : m_document(document), m_wiring(wiring)
    {
    }

    bool TakeTaxResult(const QString &fileName, const TDurvanFileOptionsQTaxItem &item) override
    {
        const bool taken = m_document.TakeTaxResult(fileName, item);
        if (taken)
            m_wiring.UpdateQTaxStatus();
        return taken;
    }

private:
    ITaxOpenDocument &m_document;
    TaxSendWiring &m_wiring;
};
} // namespace

// source is declared before actions, so it is built first and actions can hold it; the reverse
// order would hand actions an unbuilt source.
struct TaxSendWiring::Parts
{
    Parts(IMainWindow &window, TaxSendWindowValues values, const IShellDocument &document, TaxServices &tax,
          const TaxQueueShellHost &seller, IShellPrompts &prompts, ISellerProfiles *profiles, IWarehouse *warehouse)
        : window(window), values(values), source(window, values, document, seller, prompts, profiles, warehouse),
          actions(source, tax, prompts)
    {
    }

    IMainWindow &window;
    TaxSendWindowValues values;
    WindowTaxSend source;
    TaxSendActions actions;
};

TaxSendWiring::TaxSendWiring(IMainWindow &window, TaxSendWindowValues values, const IShellDocument &document,
                             TaxServices &tax, const TaxQueueShellHost &seller, IShellPrompts &prompts,
                             ISellerProfiles *profiles, IWarehouse *warehouse)
    : m_parts(std::make_unique<Parts>(window, values, document, tax, seller, prompts, profiles, warehouse))
{
    // source lives in m_parts, so the map links the tax services get stay valid as long as this
    // wiring lives.
    tax.setMapLinks(&m_parts->source);
    // Each connection has the window's widget as its context, so it ends when that widget is
    // destroyed.
    QObject::connect(values.actions.actTaxSend, &QAction::triggered, &window.widget(),
                     [this] { m_parts->actions.actTaxSendExecute(); });
    QObject::connect(values.actions.actQTaxStatus, &QAction::triggered, &window.widget(),
                     [this] { m_parts->actions.actQTaxStatusExecute(); });
    QObject::connect(&window.events(), &MainWindowEvents::taxStatusDue, &window.widget(),
                     [this] { UpdateQTaxStatus(); });
    UpdateQTaxStatus();
}

TaxSendWiring::~TaxSendWiring() = default;

QString TaxGoodsIdsPath()
{
    return Durvan::GetAppDataFolder() + Durvan::TAX_GOODS_IDS_FILE;
}

std::unique_ptr<ITaxOpenDocument> TaxSendWiring::FollowingStatus(ITaxOpenDocument &document)
{
    return std::make_unique<StatusFollowingDocument>(document, *this);
}

bool TaxSendWiring::UpdateQTaxStatus()
{
    IMainWindow &window = m_parts->window;
    TAction *action = m_parts->values.actions.actQTaxStatus;
    // QTaxStatusImage gives a negative number when there is no status to show. Otherwise 4 takes
    // the warning icon and any other value the apply icon, while ImageIndex keeps the raw number.
    const int image = QTaxStatusImage(window.IsSheetLoaded(), m_parts->values.invoice.DocumentOptions());
    action->setProperty("ImageIndex", image);
    action->setVisible(image >= 0);
    if (image >= 0)
        action->setIcon(window.widget().style()->standardIcon(image == 4 ? QStyle::SP_MessageBoxWarning
                                                                         : QStyle::SP_DialogApplyButton));
    return image >= 0;
}
