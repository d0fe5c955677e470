/*
 * Joins the main window to the customer book, the warehouse window and the quick-access goods.
 * TMainWindowBooks hangs under the window widget and builds the customer window, the goods panel
 * and the in-cell quick goods editing. All of them reach the invoice only through goodsTarget,
 * which is null until a sheet is loaded, and goods go in at the grid's cursor row. TBooksWiring
 * holds what the customer and warehouse windows borrow: one import dialog, the customer exporter
 * and the CSV config, handed out in callbacks that capture it. SettleBooksPaths and
 * RunWarehouseOnly serve the start-up and the warehouse-only mode.
 */
#include "shell/books/widgets/MainWindowBooks.h"

#include <algorithm>

#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

#include "books/widgets/UnitfrmCust.h"
#include "books/widgets/WarehouseService.h"
#include "foundation/CurrencyFunctions.h"
#include "foundation/Logging.h"
#include "foundation/QVDialogRules.h"
#include "foundation/SolarCalendar.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/FileDialogFolder.h"
#include "foundation/widgets/QVAlert.h"
#include "sheet/EndCalcFieldList.h"
#include "sheet/Invoice.h"
#include "sheet/QVDurvan.h"
#include "sheet/QVGrideModel.h"
#include "sheet/widgets/QVECList.h"
#include "sheet/widgets/QVGride.h"
#include "sheet/widgets/QVGrideTab.h"
#include "shell/ISettingsFiles.h"
#include "shell/MainSettings.h"
#include "shell/OptionsValues.h"
#include "shell/SettingsWrites.h"
#include "shell/SheetSwitches.h"
#include "shell/ads/AdsRemarks.h"
#include "shell/exchange/UnitExport.h"
#include "shell/exchange/widgets/UnitfrmCustExportSCV.h"
#include "shell/exchange/widgets/UnitfrmImportExcel.h"
#include "shell/parties/PartyTexts.h"
#include "shell/quickgoods/InvoiceGoodsTarget.h"
#include "shell/quickgoods/widgets/QuickGoodsEditing.h"
#include "shell/quickgoods/widgets/StockReportView.h"
#include "shell/startup/FileTypeHandlers.h"
#include "shell/window_api/IMainWindow.h"
#include "shell/window_api/MainWindowActions.h"
#include "shell/window_api/TAction.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The data row of the grid's cursor, the one thing of the screen goods going in depend on.
int cursorRow(const TQVGrideTab &grids)
{
    const TQVGride *grid = grids.ActiveGride();
    // The view shows the data rows only: its first row is data row 1.
    const QModelIndex current = grid ? grid->View()->currentIndex() : QModelIndex();
    // No active grid or no current cell gives 0. View row 4 is data row 5.
    return current.isValid() ? current.row() + 1 : 0;
}
} // namespace

// The goods target is made once and kept. Its row callback captures grids by reference, so the
// grid tabs must outlive this object. Its messages go to a plain message dialog.
TMainWindowBooks::TMainWindowBooks(IMainWindow &window, Invoice &invoice, const MainWindowActions &actions,
                                   const SheetSwitches &switches, const ISettingsFiles &files, TQVGrideTab &grids,
                                   std::function<TQVAlert *()> alert, const TShellServices &services,
                                   IQuickGoods *quickGoods,
                                   std::function<void(const QStringList &lines)> keepQuickAccess)
    : QObject(&window.widget()), m_window(window), m_invoice(invoice), m_actions(actions), m_files(files),
      m_quickGoods(quickGoods), m_target(std::make_unique<Durvan::InvoiceGoodsTarget>(
                                    invoice, [&grids] { return cursorRow(grids); },
                                    [](const QString &message) { Durvan::ShowMessageDialog(message, QString(), 0); }))
{
    // Without a factory there is no customer window, and actCust then does nothing.
    if (services.CreateCustomerWindow)
        m_customers = services.CreateCustomerWindow(&window.widget());
    // The panel asks goodsTarget at each use rather than once. A sheet loaded later is therefore
    // seen, and a window without a sheet gets null.
    Durvan::GoodsPanelHost host;
    host.warehouse = services.Warehouse;
    host.quickGoods = quickGoods;
    host.target = [this] { return goodsTarget(); };
    // The setup is built when the panel asks for it, from the sheet loaded then: its id, its
    // settings file and the money's decimals.
    host.setup = [this] {
        BankWindowSetup setup;
        setup.sheetId = m_invoice.Sheet().ConfigDataInfo.GID;
        setup.sheetSettingsPath = m_files.SheetSettingsPath();
        setup.moneyDecimals = m_invoice.Money().decimals;
        return setup;
    };
    host.tell = [](const QString &message) { Durvan::ShowMessageDialog(message, QString(), 0); };
    host.parent = &window.widget();
    m_goods = std::make_unique<Durvan::GoodsPanel>(host);

    QuickGoodsEditingHost quick;
    quick.warehouse = services.Warehouse;
    quick.target = [this] { return goodsTarget(); };
    quick.enabled = SettingSwitch(switches, &SheetSwitches::QBank, &SheetSwitches::qBankChanged);
    // The alert source is asked at each warning, since it may still be null; with no alert the
    // warning is dropped. A warning shows for 3000 ms.
    quick.warn = [alert = std::move(alert)](const QString &title, const QString &text) {
        if (TQVAlert *notes = alert ? alert() : nullptr)
            notes->Alert(text, title, TQVAlertType::atWarning, QString(), {}, 3000,
                         TQVAlertStayType::asClosableForNewAlert);
    };
    // The strip height is read from the window each time it is asked, not fixed here.
    quick.stripHeight = [&window] { return window.HeightBelowPages(); };
    m_quickGoodsEditing = new QuickGoodsEditing(grids, invoice, window.widget(), std::move(quick));

    connect(actions.actCust, &QAction::triggered, this, [this] {
        if (m_customers)
            m_customers->ShowModalWithMode(TCustFormMode::cmManage);
    });
    connect(actions.actBank, &QAction::triggered, this, [this] { m_goods->ShowBank(Durvan::TBankMode::bmNormal); });
    // Without the quick-access slider none of its hooks are set, and actQSBankShow is left
    // unbound.
    if (!quickGoods)
        return;
    // Adding from the slider opens the warehouse in the mode that picks goods for the slider.
    quickGoods->setOnAddRequested([this] { m_goods->ShowBank(Durvan::TBankMode::bmSelectQSBankSlider); });
    // Closing goes through the action rather than hiding the panel directly, so the action's state
    // and the toggled handler below stay in step.
    quickGoods->setOnCloseRequested([this] { m_actions.actQSBankShow->trigger(); });
    // A pick goes into the invoice only while a sheet is loaded; otherwise it is dropped.
    quickGoods->setOnInsert([this](const QuickGoodsPick &pick) {
        if (Durvan::IGoodsTarget *target = goodsTarget())
            Durvan::InsertQuickStockItem(*target, pick);
    });
    quickGoods->setOnListChanged(std::move(keepQuickAccess));
    // The slider's parent panel follows the action only while a sheet is loaded. A slider with no
    // parent is left as it is.
    connect(actions.actQSBankShow, &QAction::toggled, this, [this](bool shown) {
        if (QWidget *panel = m_quickGoods->widget()->parentWidget(); panel && m_window.IsSheetLoaded())
            panel->setVisible(shown);
    });
}

TMainWindowBooks::~TMainWindowBooks() = default;

Durvan::IGoodsTarget *TMainWindowBooks::goodsTarget()
{
    return m_window.IsSheetLoaded() ? m_target.get() : nullptr;
}

void TMainWindowBooks::SheetLoaded()
{
    // Without a customer window nothing happens. Otherwise it takes all field data of the new
    // sheet and the sheet's settings path.
    if (m_customers)
        m_customers->LoadFields(m_invoice.Sheet().GetAllFieldsData(), m_files.SheetSettingsPath());
}

namespace
{
// The program's import dialog for the customer and warehouse windows.
class TSpreadsheetImport final : public ISpreadsheetImport
{
public:
    explicit TSpreadsheetImport(IShellPrompts &prompts) : m_prompts(prompts) {}

    std::optional<SpreadsheetImportRows> ImportRows(QWidget *parent, const QString &caption,
                                                    const QStringList &targetList) override
    {
        TfrmImportExcel dialog(m_prompts, parent);
        dialog.setCaption(caption);
        dialog.setColsList(targetList);
        // Cancelling, or accepting without a loaded file, gives no rows at all.
        if (dialog.exec() != QDialog::Accepted || !dialog.LoadedFile())
            return std::nullopt;
        SpreadsheetImportRows picked;
        // Each choice of 1 or more names target choice-1; 0 or less is skipped, and a repeated
        // target is kept once. For example, choices {3, 0, 1, 3} give mappedTargets {0, 2} after
        // the sort.
        for (const int choice : dialog.Choices())
        {
            if (choice >= 1 && !picked.mappedTargets.contains(choice - 1))
                picked.mappedTargets.append(choice - 1);
        }
        std::sort(picked.mappedTargets.begin(), picked.mappedTargets.end());
        picked.firstRow = dialog.From();
        picked.rows = dialog.MappedRows();
        return picked;
    }

private:
    IShellPrompts &m_prompts;
};
} // namespace

// m_csvConfig is declared before m_customerExport, so the exporter receives the moved-in callback,
// not an empty one. The import and the exporter are made once and shared by every window this
// wiring serves.
TBooksWiring::TBooksWiring(IShellPrompts &prompts, std::function<TCSVConfig()> csvConfig)
    : m_prompts(prompts), m_csvConfig(std::move(csvConfig)), m_import(std::make_unique<TSpreadsheetImport>(prompts)),
      m_customerExport(std::make_unique<TCustomerExporter>(prompts, m_csvConfig))
{
}

TBooksWiring::~TBooksWiring() = default;

std::unique_ptr<ICustomerWindow> TBooksWiring::MakeCustomerWindow(QWidget *mainWindow, CustomerWindowReach reach)
{
    TCustWindowHost host;
    host.spreadsheetImport = m_import.get();
    // These callbacks capture this, so the wiring must outlive the customer window.
    host.exportCustomers = [this](QWidget *parent, const QString &databasePath, int orderTag) {
        m_customerExport->ExportCustomers(parent, databasePath, orderTag);
    };
    host.captionsWritten = [this](const Durvan::Result<void> &written) {
        Durvan::SettingsWrites::tellOne(m_prompts, "saving the customer captions failed:", written);
    };
    // Only with all three of invoice, settings and files does the window get takeCustomer and the
    // order hooks. With any of them missing these stay unset, and the window only manages the
    // book.
    if (reach.invoice && reach.settings && reach.files)
    {
        // A chosen customer becomes the invoice's header values; whatever shows them follows.
        host.takeCustomer = [reach](const QHash<QString, QString> &fields) {
            Invoice &invoice = *reach.invoice;
            // Every header value of the chosen customer is set while one InvoiceBatch lives on the
            // invoice.
            InvoiceBatch batch(invoice);
            for (auto field = fields.cbegin(); field != fields.cend(); ++field)
                invoice.SetHeaderValue(field.key(), field.value());
        };
        host.orderIndex = [reach] { return reach.settings->OrderIndex; };
        // A new order is written to the main settings at once, and a failed write is told through
        // the prompts.
        host.setOrderIndex = [this, reach](int tag) {
            reach.settings->OrderIndex = tag;
            Durvan::SettingsWrites::tellOne(m_prompts,
                                            "saving the customers' order failed:", reach.files->SaveMainSettings());
        };
    }
    return std::make_unique<TfrmCust>(host, Durvan::CustomerDbPath(), mainWindow);
}

void TBooksWiring::ShareWithWarehouseWindows(TWarehouseService &service, const MainWindowActions &actions,
                                             const SheetSwitches &switches, IOptionsValues &options)
{
    TBankWindowHost shared;
    shared.barcodeReader = actions.actUseBarcode;
    shared.useBarcode = SettingSwitch(switches, &SheetSwitches::UseBarcode, &SheetSwitches::useBarcodeChanged);
    shared.units = [&options] { return options.Units(); };
    shared.choosePicture = [](QWidget *parent) {
        return QFileDialog::getOpenFileName(parent, QString(), Durvan::DialogFolder(),
                                            Durvan::QtFileFilter(Durvan::PartyTexts::GoodsPictureFilter()));
    };
    // Each report view asks for its context anew: today's solar date as year/MM/DD and the current
    // remark. For example, year 1402, month 7, day 3 gives 1402/07/03.
    shared.createReportView = [](QWidget *parent) {
        return std::make_unique<TStockReportView>(
            [] {
                const Durvan::CalendarDate today = Durvan::todaySolar();
                Durvan::StockReportContext context;
                context.date = QString::number(today.year) + u'/' + QString::number(today.month).rightJustified(2, u'0')
                               + u'/' + QString::number(today.day).rightJustified(2, u'0');
                context.remark = Durvan::GetRemark();
                return context;
            },
            parent);
    };
    shared.spreadsheetImport = m_import.get();
    shared.settingsWritten = [this](const Durvan::Result<void> &written) {
        Durvan::SettingsWrites::tellOne(m_prompts, "saving the warehouse window's settings failed:", written);
    };
    // Without a CSV config callback, a default TCSVConfig is used.
    shared.exportItems = [this](QWidget *parent, const Durvan::WarehouseExportTable &table, const QString &sheetName) {
        TExportDialogs ui(m_prompts, parent);
        Durvan::ExportWarehouse(table, sheetName, m_csvConfig ? m_csvConfig() : TCSVConfig(), ui);
    };
    service.setShared(shared);
}

namespace Durvan
{
// A warehouse path already set in this run is kept; only an empty one is filled from the
// configured file. An unset customer book goes beside the warehouse file: a warehouse at
// /data/stock/bank.dat gives /data/stock/qdata.db3.
void SettleBooksPaths()
{
    const QString warehouse = WarehouseFilePath().isEmpty() ? ConfiguredWarehouseFile() : WarehouseFilePath();
    if (WarehouseFilePath().isEmpty())
        setWarehouseFilePath(warehouse);
    if (CustomerDbPath().isEmpty())
        setCustomerDbPath(QFileInfo(warehouse).absolutePath() + u"/qdata.db3"_s);
}

int RunWarehouseOnly(IMainWindow &window, const Invoice &invoice, const ISettingsFiles &files, IWarehouse &warehouse,
                     bool closeAtOnce)
{
    // Without a loaded sheet the bank file is loaded here, and the window gets no sheet id or
    // settings path. Invoice commands are off either way.
    if (!window.IsSheetLoaded())
        warehouse.LoadBankFile();
    BankWindowSetup setup;
    setup.invoiceCommands = false;
    setup.moneyDecimals = invoice.Money().decimals;
    if (window.IsSheetLoaded())
    {
        setup.sheetId = invoice.Sheet().ConfigDataInfo.GID;
        setup.sheetSettingsPath = files.SheetSettingsPath();
    }
    std::unique_ptr<IBankWindow> bank = warehouse.CreateBankWindow(setup, nullptr);
    bank->RefreshFilterSearchMenus();
    bank->UpdateCaptions();
    qCInfo(lcShell) << "the warehouse window opened without an invoice";
    if (closeAtOnce)
    {
        // ShowModal blocks, so the close is queued before it with a zero timer and runs once the
        // window's loop starts. Only a window that is a QWidget is closed this way.
        if (auto *shown = dynamic_cast<QWidget *>(bank.get()))
            QTimer::singleShot(0, shown, [shown] { shown->close(); });
    }
    bank->ShowModal();
    // The order counts are cleared after the window closes, and the exit code is always 0.
    warehouse.ClearBankOrderCounts();
    qCInfo(lcShell) << "the warehouse window closed; the program ends";
    return 0;
}
} // namespace Durvan
