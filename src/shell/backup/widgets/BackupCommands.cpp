/*
 * Binds the backup action to a lambda that runs the backup wizard modally over the main window,
 * but only once the open document passes its close query. The lambda captures the window, document
 * and prompts by reference, so they must outlive the action's connection; the services are copied
 * into it.
 */
#include "shell/backup/widgets/BackupCommands.h"

#include "backup/UnitBackup.h"
#include "backup/widgets/UnitfrmBackup.h"
#include "shell/ShellDocument.h"
#include "shell/window_api/IMainWindow.h"
#include "shell/window_api/MainWindowActions.h"
#include "shell/window_api/TAction.h"

void WireBackupCommands(IMainWindow &window, const MainWindowActions &actions, IShellDocument &document,
                        IShellPrompts &prompts, BackupCommandServices services)
{
    QObject::connect(actions.actBackupMenu, &QAction::triggered, &window.widget(),
                     [&window, &document, &prompts, services] {
                         // The open invoice may be saved first, or the backup is not made.
                         if (!document.CloseQuery())
                             return;
                         BackupWizardServices wizard;
                         wizard.secrets = services.secrets;
                         wizard.closeDatabases = services.closeDatabases;
                         wizard.endProgram = [](int code) { Durvan::EndProgramNow(code); };
                         // The wizard can end the program at once with an exit code. The dialog
                         // lives on the stack only until exec returns.
                         TfrmBackup backup(wizard, prompts, &window.widget());
                         backup.exec();
                     });
}
