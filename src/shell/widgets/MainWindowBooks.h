#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QStringList>

#include "shell/GoodsInsertion.h"
#include "shell/ShellServices.h"

class TfrmDurvanMain;
class TWarehouseService;

// The main window's side of the customer book, the warehouse and the quick-access goods: the
// customer window kept for the run, the warehouse command, and the slider's requests.
class TMainWindowBooks final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMainWindowBooks)

public:
    // `keepQuickAccess` stores the quick-access lines with the sheet's settings.
    TMainWindowBooks(TfrmDurvanMain &window, const TShellServices &services, IQuickGoods *quickGoods,
                     std::function<void(const QStringList &lines)> keepQuickAccess);
    ~TMainWindowBooks() override;

    ICustomerWindow *customers() const { return m_customers.get(); }
    Durvan::GoodsPanel &goods() { return *m_goods; }
    // The invoice as goods go in; nullptr without a loaded sheet.
    Durvan::IGoodsTarget *goodsTarget();

    // After a sheet was put into the window: the customer captions follow it.
    void SheetLoaded();

private:
    class GridTarget;

    TfrmDurvanMain &m_window;
    IQuickGoods *m_quickGoods;
    std::unique_ptr<ICustomerWindow> m_customers;
    std::unique_ptr<GridTarget> m_target;
    std::unique_ptr<Durvan::GoodsPanel> m_goods;
};

namespace Durvan
{
// Where the customer book and the warehouse file are, as the options name the data folder,
// unless the run has settled them already.
void SettleBooksPaths();
// The customer window of the program, over the main window.
std::unique_ptr<ICustomerWindow> MakeCustomerWindow(QWidget *mainWindow);
// What every warehouse window shares: the barcode switch, the units, pictures and reports.
void ShareWithWarehouseWindows(TWarehouseService &service, TfrmDurvanMain &window);
// The warehouse-only mode: the warehouse window alone, without an invoice; the answer is the
// program's exit code. With `closeAtOnce` the window closes as soon as it is shown.
int RunWarehouseOnly(TfrmDurvanMain &window, IWarehouse &warehouse, bool closeAtOnce);
} // namespace Durvan
