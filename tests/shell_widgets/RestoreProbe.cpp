// A program that restores a pack the way the real one does, inside a running main window, and
// then ends: the restore test runs it and looks at the profile afterwards. With "--close" it
// closes its window the ordinary way instead, which writes the settings: the test's control.
#include <QApplication>
#include <QTimer>

#include "app/MainWindowWiring.h"
#include "foundation/widgets/QVStdCtrls.h"

#include "ShellFakes.h"
#include "backup/UnitBackup.h"
#include "backup/widgets/UnitfrmBackup.h"
#include "sheet/Invoice.h"
#include "shell/ShellServices.h"
#include "shell/startup/StartupParams.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/TAction.h"

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    Durvan::TStartupState state;
    FakePrompts prompts;
    Invoice invoice;
    const std::unique_ptr<TfrmDurvanMain> madeWindow = MakeMainWindow(TShellServices{}, invoice, state, prompts).window;
    TfrmDurvanMain &window = *madeWindow;
    window.ApplySettings();
    state.StartupDone = true;
    // A setting changed in this run, which an ordinary close would write.
    window.actions().actMute->setChecked(!window.actions().actMute->isChecked());

    if (args.value(0) == u"--close"_s)
    {
        window.close();
        return 0;
    }
    BackupWizardServices services;
    services.endProgram = [](int code) { Durvan::EndProgramNow(code); };
    TfrmBackup wizard(services, prompts, &window);
    wizard.PrepareRestore(args.value(0));
    wizard.chkSelBank->setChecked(false);
    wizard.chkSelTemplates->setChecked(false);
    QTimer::singleShot(0, &wizard, [&wizard] {
        wizard.btnNextClick();
        wizard.btnNextClick();
    });
    app.exec();
    // Never reached after a restore; were it, the window's close would write its settings.
    window.close();
    return 3;
}
