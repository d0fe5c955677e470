#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "foundation/Result.h"
#include "output/InvoicePrintSettings.h"
#include "sheet/InvoiceDocumentScreen.h"

class IOptionsValues;
class IShellDocument;
class IShellPrompts;
class Invoice;
class InvoicePage;
class MainSettings;
class MainWindowDocument;
class MainWindowTools;
class NamedControls;
class QLabel;
class QWidget;
class ReportWindowValues;
class TExplorerPage;
class TMainWindowBooks;
class TQVAlert;
class TQVDurvan;
class TQVGrideTab;
class TQVRibbonGroup;
struct MainWindowActions;

// What the main window announces; the helpers that wire its commands follow it here.
class MainWindowEvents final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindowEvents)

public:
    explicit MainWindowEvents(QObject *parent) : QObject(parent) {}

signals:
    void StartPageShown();
    // A sheet is in the window with its own settings loaded; the controls showing them follow.
    void sheetLoaded();
    // The window took the light or dark colours; parts placed on it by others follow.
    void themeApplied(bool dark);
    // A new or opened document, a sheet unloaded or the actions enabled: the tax status action
    // may have to show or hide.
    void taxStatusDue();
    // A start-up import of spreadsheet rows, with its switches.
    void importExcelRequested(const QStringList &switches);
};

// The main window as the helpers that wire its commands see it: the invoice and the sheets it
// shows, the prompts, the typed actions, the settings and the few things a helper may ask of the
// window itself. Helpers hold this, never the window; the ribbon, the page stack and the settings
// files stay the window's own.
class IMainWindow
{
public:
    enum Page
    {
        tsDurvan,
        tsCustumer,
        tsExplorer,
        tsShoper,
        tsPreview,
        PageCount
    };
    enum class RibbonPage
    {
        Output,
        Preview,
    };

    // The window as the parent of the dialogs and panels a helper opens.
    virtual QWidget &widget() = 0;
    virtual MainWindowEvents &events() = 0;

    virtual Invoice &invoice() const = 0;
    virtual IShellPrompts &prompts() const = 0;
    virtual const MainWindowActions &actions() const = 0;
    // The settings, print settings among them, and the option values.
    virtual MainSettings &settings() const = 0;
    virtual IOptionsValues &options() const = 0;
    virtual IShellDocument &document() const = 0;

    // The settings files: the program's, and the loaded sheet's own (empty path when none).
    virtual Durvan::Result<void> SaveMainSettings() = 0;
    virtual Durvan::Result<void> LoadMainSettings() = 0;
    virtual Durvan::Result<void> SaveSheetSettings() = 0;
    virtual QString SheetSettingsPath() const = 0;
    // What a printout would take now: the sheet's settings as its file would keep them, the
    // invoice's margins and the seller's pictures.
    virtual InvoicePrintSettings PrintSettings() const = 0;

    // The sheets: the invoice's, the one chosen for output, and the one a printout uses.
    virtual bool IsSheetLoaded() const = 0;
    virtual TQVDurvan &currentSheet() const = 0;
    virtual TQVDurvan &otherSheet() const = 0;
    virtual TQVDurvan &printSheet() const = 0;
    virtual bool LoadDurvanInterface(const QString &fileName) = 0;
    virtual bool LoadInterfaceWithFGID(const QString &sheetId) = 0;
    virtual void SetDefaultFGID(const QString &sheetId) = 0;
    virtual void CalcAll() = 0;
    virtual InvoiceDocumentScreen::Hooks DocumentScreenHooks() = 0;
    virtual NamedControls *sheetControls() const = 0;
    virtual const ReportWindowValues &reportValues() const = 0;

    // What the window shows of the document.
    virtual void ApplySettings() = 0;
    virtual void UpdateEnables() = 0;
    virtual void UpdateApplicationTitle() = 0;
    virtual void SetDocumentChanged(bool changed) = 0;
    virtual QStringList recentFiles() const = 0;
    virtual void AddtoRecent(const QString &path) = 0;
    virtual bool IsPreviewShowing() const = 0;
    virtual void ExitPreview() = 0;

    // The parts of the window other helpers carry; any may be null while the window is built.
    virtual InvoicePage *invoicePage() const = 0;
    virtual TQVGrideTab *gridTabs() const = 0;
    virtual MainWindowDocument *documentCommands() const = 0;
    virtual TMainWindowBooks *books() const = 0;
    virtual MainWindowTools *tools() const = 0;
    virtual TQVAlert *alert() const = 0;
    virtual QLabel *statusLabel2() const = 0;
    virtual TExplorerPage *explorerPage() const = 0;

    // A page of the stack (for a helper that places its control on it), and showing one with
    // its tab.
    virtual QWidget *pageWidget(Page page) const = 0;
    virtual void ShowPage(Page page) = 0;
    // The window's height below the page stack, and the ribbon's height above it.
    virtual int HeightBelowPages() const = 0;
    virtual int RibbonHeight() const = 0;
    // A strip under the page stack, across the window.
    virtual void PlaceBelowPages(QWidget *strip) = 0;
    // A new group on a ribbon page, for the commands a helper adds.
    virtual TQVRibbonGroup *AddRibbonGroup(RibbonPage page, const QString &caption) = 0;

    virtual bool CustomerTabShown() const = 0;

protected:
    ~IMainWindow() = default;
};
