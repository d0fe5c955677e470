/*
 * Wires the window's spreadsheet import and Excel export commands to one invoice.
 * WireExchangeCommands builds a shared Wiring that wraps the invoice in an InvoiceExchangeAccess
 * fed by hooks made from the services. It then connects the import action, the window's import
 * request and the export action to lambdas that reach that wiring through a raw pointer. Only the
 * returned shared pointer owns the wiring, so the caller must hold it for as long as these signals
 * can fire.
 */
#include "shell/exchange/widgets/ExchangeCommands.h"

#include "foundation/Logging.h"
#include "sheet/Invoice.h"
#include "sheet/NameResolver.h"
#include "sheet/ShellPrompts.h"
#include "shell/ShellDocument.h"
#include "shell/exchange/InvoiceExchangeAccess.h"
#include "shell/exchange/UnitExport.h"
#include "shell/exchange/widgets/UnitfrmCustExportSCV.h"
#include "shell/exchange/widgets/UnitfrmImportExcel.h"
#include "shell/parties/CustomerCheck.h"
#include "shell/window_api/IMainWindow.h"
#include "shell/window_api/MainWindowActions.h"
#include "shell/window_api/TAction.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
Durvan::InvoiceExchangeAccess::Hooks windowHooks(const ExchangeServices &services)
{
    Durvan::InvoiceExchangeAccess::Hooks hooks;
    // The seller's name is read from the "mmoComName" control; with no sheetControls the hook
    // returns an empty string.
    hooks.sellerName = [controls = services.sheetControls] {
        QString name;
        if (controls)
            controls->GetSetControlText(u"mmoComName"_s, true, name, QString());
        return name;
    };
    hooks.newNumberOnExport = services.newNumberOnExport;
    // Wrapping newNumber means an unset service does nothing instead of calling an empty
    // std::function.
    hooks.newNumber = [newNumber = services.newNumber] {
        if (newNumber)
            newNumber();
    };
    return hooks;
}

struct Wiring
{
    // The hooks are built once here, and each lambda holds its own copies of the services it uses.
    Wiring(Invoice &invoice, const ExchangeServices &services) : invoice(invoice, windowHooks(services)) {}
    Durvan::InvoiceExchangeAccess invoice;
};
} // namespace

std::shared_ptr<void> WireExchangeCommands(IMainWindow &window, Invoice &invoice, const MainWindowActions &actions,
                                           IShellPrompts &prompts, ExchangeServices services)
{
    auto wiring = std::make_shared<Wiring>(invoice, services);
    // The connections capture this raw pointer rather than the shared pointer, so they do not keep
    // the wiring alive themselves.
    Wiring *shared = wiring.get();
    QObject::connect(actions.actImportExcel, &QAction::triggered, &window.widget(), [&window, &prompts, shared] {
        Durvan::ImportExcelIntoInvoice(shared->invoice, prompts, &window.widget());
    });
    QObject::connect(&window.events(), &MainWindowEvents::importExcelRequested, &window.widget(),
                     [&window, &prompts, shared](const QStringList &switches) {
                         Durvan::ImportExcelIntoInvoice(shared->invoice, prompts, &window.widget(), switches);
                     });
    QObject::connect(
        actions.actXLS, &QAction::triggered, &window.widget(), [&window, &invoice, &prompts, shared, services] {
            // The question is asked only when the option is set and returns true; an unset option
            // means no question.
            const bool ask = services.showEmptyCustMsg && services.showEmptyCustMsg();
            // When OutputCustEntered refuses, the export stops here, before any number is drawn
            // for it.
            if (!Durvan::OutputCustEntered(invoice.HeaderValue(u"CustName"_s), ask, prompts))
                return;
            TExportDialogs ui(prompts, &window.widget());
            // numberForPaper runs before the export and numberOnPaper after it with the outcome,
            // so a number drawn for a cancelled or failed export can be given back.
            if (services.numberForPaper)
                services.numberForPaper();
            const bool written =
                Durvan::ExportInvoice(shared->invoice, services.csvConfig ? services.csvConfig() : TCSVConfig(), ui);
            if (services.numberOnPaper)
                services.numberOnPaper(written);
        });
    return wiring;
}
