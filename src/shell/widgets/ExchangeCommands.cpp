/*
 * Connects the main window's backup, spreadsheet import and Excel export commands to their work.
 * Each call makes one Wiring, which holds the MainWindowInvoice. The import and export lambdas
 * reach it through a raw pointer, and the returned shared_ptr owns it, so that pointer must
 * outlive every connected signal. The prompts object is captured by reference and must also
 * outlive the window. Each connection uses the window as its context.
 */
#include "shell/widgets/ExchangeCommands.h"

#include "shell/ShellPrompts.h"
#include "shell/ShellDocument.h"
#include "shell/UnitBackup.h"
#include "shell/UnitExport.h"
#include "shell/widgets/MainWindowInvoice.h"
#include "shell/widgets/TAction.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/widgets/UnitfrmBackup.h"
#include "shell/widgets/UnitfrmCustExportSCV.h"
#include "shell/widgets/UnitfrmImportExcel.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
struct Wiring
{
    explicit Wiring(TfrmDurvanMain &window) : invoice(window) {}
    MainWindowInvoice invoice;
};
} // namespace

std::shared_ptr<void> WireExchangeCommands(TfrmDurvanMain &window, IShellPrompts &prompts, ExchangeServices services)
{
    auto wiring = std::make_shared<Wiring>(window);
    Wiring *shared = wiring.get();
    QObject::connect(window.action(u"actBackupMenu"_s), &QAction::triggered, &window, [&window, &prompts, services] {
        // The open invoice may be saved first, or the backup is not made.
        if (!window.document().CloseQuery())
            return;
        // The wizard gets the secrets and database-closing services from the caller, and it ends
        // the program through Durvan::EndProgramNow with the code it is given.
        BackupWizardServices wizard;
        wizard.secrets = services.secrets;
        wizard.closeDatabases = services.closeDatabases;
        wizard.endProgram = [](int code) { Durvan::EndProgramNow(code); };
        TfrmBackup backup(wizard, prompts, &window);
        backup.exec();
    });
    // The menu command and the start-up request reach the same import through the shared invoice;
    // only the start-up request passes switches.
    QObject::connect(window.action(u"actImportExcel"_s), &QAction::triggered, &window,
                     [&window, &prompts, shared] { Durvan::ImportExcelIntoInvoice(shared->invoice, prompts, &window); });
    QObject::connect(&window, &TfrmDurvanMain::importExcelRequested, &window,
                     [&window, &prompts, shared](const QStringList &switches) {
                         Durvan::ImportExcelIntoInvoice(shared->invoice, prompts, &window, switches);
                     });
    QObject::connect(window.action(u"actXLS"_s), &QAction::triggered, &window, [&window, &prompts, shared, services] {
        TExportDialogs ui(prompts, &window);
        // Without a csvConfig source, the export falls back to a default-constructed TCSVConfig.
        Durvan::ExportInvoice(shared->invoice, services.csvConfig ? services.csvConfig() : TCSVConfig(), ui);
    });
    return wiring;
}
