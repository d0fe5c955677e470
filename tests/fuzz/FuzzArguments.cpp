#include <QStringList>

#include "FuzzTarget.h"
#include "sheet/ShellPrompts.h"
#include "shell/startup/FileDispatcher.h"
#include "shell/startup/StartupParams.h"
#include "shell/startup/StartupSequence.h"

namespace
{
// Nothing is installed, restored or asked: only the reading of the arguments is under test.
class NoHandlers final : public IFileTypeHandlers
{
public:
    bool InstallSheetFile(const QString &, bool) override { return false; }
    void OpenBackupForRestore(const QString &) override {}
    void ReplaceWarehouseData(const QString &) override {}
};

class NoPrompts final : public IShellPrompts
{
public:
    void ShowMessage(const QString &, const QString &) override {}
    bool AskYesNo(const QString &, const QString &) override { return false; }
};
} // namespace

// The command line, and the path a desktop file hands over for "%f": the arguments are the input
// split at zero bytes.
DURVAN_FUZZ_TARGET(arguments)
{
    const QStringList arguments = QString::fromUtf8(DurvanFuzz::bytesOf(data, size)).split(QChar(u'\0'));
    const QString program = QStringLiteral("/usr/lib/durvan/durvan");
    const Durvan::TStartupArgs walked = Durvan::WalkStartupArguments(arguments, program);
    (void)Durvan::StartupSheetId(QStringLiteral("QVSALES0001"), walked.StartupSwitches);
    (void)Durvan::ExcelImportSwitches(walked.StartupSwitches);
    for (const QString &argument : arguments)
        (void)Durvan::StartupFileKind(argument);
    NoHandlers handlers;
    NoPrompts prompts;
    Durvan::TStartupState state;
    (void)Durvan::ReadCommandLine(arguments, program, handlers, prompts, state);
    return 0;
}
