#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "foundation/Result.h"
#include "output/InvoicePrintSettings.h"
#include "sheet/InvoiceDocumentScreen.h"

class IOptionsValues;
class Invoice;
class MainSettings;
class SheetPrintSettings;
class QWidget;
class TQVDurvan;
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
// files stay the window's own. It hands out no helper and no part of the window but the page a
// helper places its control on: a helper that needs another helper or a part is given it where
// it is made.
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
    virtual const MainWindowActions &actions() const = 0;
    // The program's settings, the loaded sheet's print settings and the option values.
    virtual MainSettings &settings() const = 0;
    virtual SheetPrintSettings &printSettings() const = 0;
    virtual IOptionsValues &options() const = 0;

    // The settings files: the program's, and the loaded sheet's own (empty path when none).
    virtual Durvan::Result<void> SaveMainSettings() = 0;
    virtual Durvan::Result<void> LoadMainSettings() = 0;
    virtual Durvan::Result<void> SaveSheetSettings() = 0;
    virtual QString SheetSettingsPath() const = 0;

    // Whether the invoice shows a sheet, and the one a new invoice starts on.
    virtual bool IsSheetLoaded() const = 0;
    virtual void SetDefaultFGID(const QString &sheetId) = 0;

    // What the window shows of the document.
    virtual void ApplySettings() = 0;
    virtual void UpdateEnables() = 0;
    virtual void UpdateApplicationTitle() = 0;
    virtual void SetDocumentChanged(bool changed) = 0;
    virtual QStringList recentFiles() const = 0;
    virtual void AddtoRecent(const QString &path) = 0;
    virtual bool IsPreviewShowing() const = 0;
    virtual void ExitPreview() = 0;

    // A page of the stack, for a helper that places its control on it.
    virtual QWidget *pageWidget(Page page) const = 0;
    // The window's height below the page stack, and the ribbon's height above it.
    virtual int HeightBelowPages() const = 0;
    virtual int RibbonHeight() const = 0;
    // A strip under the page stack, across the window.
    virtual void PlaceBelowPages(QWidget *strip) = 0;
    // A new group on a ribbon page, for the commands a helper adds.
    virtual TQVRibbonGroup *AddRibbonGroup(RibbonPage page, const QString &caption) = 0;

protected:
    ~IMainWindow() = default;
};
