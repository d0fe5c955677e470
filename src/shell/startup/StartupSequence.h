#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class IFileTypeHandlers;
class IShellPrompts;

namespace Durvan
{
struct TStartupState;
struct TLibraryProbe;
} // namespace Durvan

// What the first view needs from the main window once every long-lived form exists.
class IStartupTarget
{
public:
    virtual ~IStartupTarget() = default;
    virtual void ExecuteNew() = 0;
    // The stored default sheet ("0" when never set).
    virtual QString DefaultSheetId() const = 0;
    virtual bool LoadInterfaceWithFGID(const QString &sheetId) = 0;
    virtual void ShowStartPage() = 0;
    virtual bool OpenDocument(const QString &path) = 0;
    virtual bool OpenTemplate(const QString &path) = 0;
    // Adds the opened document as a new template of that name; true when it was added.
    virtual bool AddOpenedAsTemplate(const QString &name) = 0;
    virtual void MakeLastTemplateDefault() = 0;
    virtual void UpdateEnables() = 0;
    virtual QString LastIntroViewedBuild() const = 0;
    virtual void ShowIntro() = 0;
    // The first-run wizard, when a setting it asks for is missing.
    virtual void ShowRequests() = 0;
    virtual void SetDocumentChanged(bool changed) = 0;
    // One spreadsheet import of rows, from its "/iexcel:" switch and the range and order
    // switches after it.
    virtual void ImportExcel(const QStringList &switches) = 0;
};

namespace Durvan
{
// False, after telling the user which are missing, when a library the program needs is not there.
bool CheckRequiredLibraries(const QList<TLibraryProbe> &probes, IShellPrompts &prompts);

// Reads the command line into the state and hands a file given first to its handler. False when
// the program ends here: the file was handled without the window, or refused.
bool ReadCommandLine(const QStringList &arguments, const QString &programPath, IFileTypeHandlers &handlers,
                     IShellPrompts &prompts, TStartupState &state);

// The build whose intro page the user has seen; a different stored build shows it again.
QString IntroBuild();

// Decides what the user sees first: a new invoice on the start-up sheet (the start page when it
// cannot be loaded), or the document or template given on the command line (the new invoice
// when that document cannot be opened); then the intro page, the first-run wizard and one
// spreadsheet import per "/iexcel:" switch. StartupDone is set whatever happens.
void ProceApplicationParams(IStartupTarget &target, IShellPrompts &prompts, TStartupState &state);
} // namespace Durvan
