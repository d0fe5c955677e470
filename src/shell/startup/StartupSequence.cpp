#include "shell/startup/StartupSequence.h"

#include <exception>

#include <QFileInfo>

#include "foundation/Logging.h"
#include "sheet/ShellPrompts.h"
#include "shell/ShellTexts.h"
#include "shell/exchange/ExcelImport.h"
#include "shell/startup/FileDispatcher.h"
#include "shell/startup/RequiredLibraries.h"
#include "shell/startup/SheetLoadRules.h"
#include "shell/startup/StartupParams.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Shorter paths are leftovers of a bare name such as "a.qkf", never a file we were given.
constexpr qsizetype MIN_STARTUP_FILE_LENGTH = 8;
const QString TEMPLATE_EXTENSION = u".qvdt"_s;

void startNewInvoice(IStartupTarget &target, const Durvan::TStartupState &state)
{
    target.ExecuteNew();
    const QString defaultId = target.DefaultSheetId();
    const QString sheetId = Durvan::StartupSheetId(defaultId, state.StartupSwitches);
    for (const QString &id : SheetLoadRules::StartupSheetIds(sheetId, defaultId))
        if (target.LoadInterfaceWithFGID(id))
            return;
    target.ShowStartPage();
}

void prepareFirstView(IStartupTarget &target, IShellPrompts &prompts, const Durvan::TStartupState &state)
{
    const QString &file = state.StartupFile;
    if (file.size() < MIN_STARTUP_FILE_LENGTH)
    {
        startNewInvoice(target, state);
    }
    else if (!file.toLower().endsWith(TEMPLATE_EXTENSION))
    {
        // The document has said why it did not open; behind its message the user gets the
        // window a plain start gives, not one without a sheet.
        if (!target.OpenDocument(file))
            startNewInvoice(target, state);
    }
    else if (target.OpenTemplate(file))
    {
        const QString name = QFileInfo(file).fileName().chopped(TEMPLATE_EXTENSION.size());
        if (target.AddOpenedAsTemplate(name) && prompts.AskYesNo(Durvan::ShellTexts::DefaultTemplateQuestion()))
        {
            target.MakeLastTemplateDefault();
            prompts.ShowMessage(Durvan::ShellTexts::TemplateInstalled());
        }
    }
    target.UpdateEnables();
    if (target.LastIntroViewedBuild() != Durvan::IntroBuild())
        target.ShowIntro();
}
QString absoluteArgument(const QString &path)
{
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}
} // namespace

namespace Durvan
{
bool CheckRequiredLibraries(const QList<TLibraryProbe> &probes, IShellPrompts &prompts)
{
    const QStringList missing = MissingLibraries(probes);
    if (missing.isEmpty())
        return true;
    prompts.ShowMessage(MissingLibrariesMessage(missing));
    return false;
}

bool ReadCommandLine(const QStringList &arguments, const QString &programPath, IFileTypeHandlers &handlers,
                     IShellPrompts &prompts, TStartupState &state)
{
    const TStartupArgs args = WalkStartupArguments(arguments, programPath);
    state.DebugMode = args.DebugMode;
    state.WarehouseOnlyMode = args.WarehouseOnlyMode;
    state.StartupSwitches = args.StartupSwitches;
    state.StartupFile.clear();
    bool startWindow = true;
    // A name given relative to the folder the program was started in is that folder's file; the
    // rules on short names apply to the whole path.
    if (args.HasFirstFile)
        OpenFileByExtension(absoluteArgument(args.FirstFile), startWindow, state.StartupFile, handlers, prompts);
    return startWindow;
}

QString IntroBuild()
{
    return u"1007"_s;
}

void ProceApplicationParams(IStartupTarget &target, IShellPrompts &prompts, TStartupState &state)
{
    // A failing step must not keep the program in its start-up state: the flag below gates
    // saving settings for the rest of the run.
    try
    {
        prepareFirstView(target, prompts, state);
    }
    catch (const std::exception &error)
    {
        qCWarning(lcShell) << "preparing the first view failed:" << error.what();
    }
    state.StartupDone = true;
    target.SetDocumentChanged(false);
    // Whatever the first view is: the start page is not the only way into a first run.
    target.ShowRequests();

    for (const QStringList &run : ExcelImportRuns(state.StartupSwitches))
        target.ImportExcel(run);
}
} // namespace Durvan
