#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QStringList>

#include "exchange/CsvWriter.h"
#include "shell/ShellServices.h"
#include "shell/quickgoods/GoodsInsertion.h"

class IShellPrompts;
class QuickGoodsEditing;
class IMainWindow;
class IOptionsValues;
class ISettingsFiles;
class Invoice;
class MainSettings;
class SheetSwitches;
class TQVAlert;
class TQVGrideTab;
class TWarehouseService;
struct MainWindowActions;

// The main window's side of the customer book, the warehouse and the quick-access goods: the
// customer window kept for the run, the warehouse command, and the slider's requests.
class TMainWindowBooks final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMainWindowBooks)

public:
    // `keepQuickAccess` stores the quick-access lines with the sheet's settings; goods go in at
    // the cursor of `grids`; `alert` (null until the window has its notes) tells of quick goods
    // that cannot go in.
    TMainWindowBooks(IMainWindow &window, Invoice &invoice, const MainWindowActions &actions,
                     const SheetSwitches &switches, const ISettingsFiles &files, TQVGrideTab &grids,
                     std::function<TQVAlert *()> alert, const TShellServices &services, IQuickGoods *quickGoods,
                     std::function<void(const QStringList &lines)> keepQuickAccess);
    ~TMainWindowBooks() override;

    ICustomerWindow *customers() const { return m_customers.get(); }
    Durvan::GoodsPanel &goods() { return *m_goods; }
    // The invoice as goods go in; nullptr without a loaded sheet.
    Durvan::IGoodsTarget *goodsTarget();

    // After a sheet was put into the window: the customer captions follow it.
    void SheetLoaded();
    // The goods offered while a cell is typed; nullptr when the window has no grids.
    QuickGoodsEditing *quickGoodsEditing() const { return m_quickGoodsEditing; }

private:
    IMainWindow &m_window;
    Invoice &m_invoice;
    const MainWindowActions &m_actions;
    const ISettingsFiles &m_files;
    IQuickGoods *m_quickGoods;
    std::unique_ptr<ICustomerWindow> m_customers;
    std::unique_ptr<Durvan::IGoodsTarget> m_target;
    std::unique_ptr<Durvan::GoodsPanel> m_goods;
    QuickGoodsEditing *m_quickGoodsEditing = nullptr;
};

// The program's side of the customer and warehouse windows: the spreadsheet import dialog, the
// exports, the reports and what the main window lends them. It outlives the windows.
class TBooksWiring
{
public:
    TBooksWiring(IShellPrompts &prompts, std::function<TCSVConfig()> csvConfig);
    ~TBooksWiring();
    TBooksWiring(const TBooksWiring &) = delete;
    TBooksWiring &operator=(const TBooksWiring &) = delete;

    // What the customer window takes from the main window: the invoice a chosen customer fills,
    // and the settings that keep the list's order. Without them it only manages the book.
    struct CustomerWindowReach
    {
        Invoice *invoice = nullptr;
        MainSettings *settings = nullptr;
        ISettingsFiles *files = nullptr;
    };
    // The customer window of the program, over the main window.
    std::unique_ptr<ICustomerWindow> MakeCustomerWindow(QWidget *mainWindow, CustomerWindowReach reach);
    // What every warehouse window shares: the barcode switch and the setting it shows, the units,
    // pictures, reports, import and export.
    void ShareWithWarehouseWindows(TWarehouseService &service, const MainWindowActions &actions,
                                   const SheetSwitches &switches, IOptionsValues &options);

private:
    IShellPrompts &m_prompts;
    std::function<TCSVConfig()> m_csvConfig;
    std::unique_ptr<ISpreadsheetImport> m_import;
    std::unique_ptr<ICustomerExport> m_customerExport;
};

namespace Durvan
{
// Where the customer book and the warehouse file are, as the options name the data folder,
// unless the run has settled them already.
void SettleBooksPaths();
// The warehouse-only mode: the warehouse window alone, without an invoice; the answer is the
// program's exit code. With `closeAtOnce` the window closes as soon as it is shown.
int RunWarehouseOnly(IMainWindow &window, const Invoice &invoice, const ISettingsFiles &files, IWarehouse &warehouse,
                     bool closeAtOnce);
} // namespace Durvan
