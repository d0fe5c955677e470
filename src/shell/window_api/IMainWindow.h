#pragma once

#include <functional>

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;
class TQVRibbonGroup;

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
    // Another ribbon tab came to the front: a panel opened from the former one steps aside.
    void ribbonTabChanged();
};

// The main window as the helpers that wire its commands see it: the few things a helper may ask
// of the window itself. Helpers hold this, never the window; the invoice, the typed actions, the
// settings and their files are given to each helper where it is made, and so is a page a helper
// places its control on. It hands out no helper and no part of the window but itself, as the
// parent of the dialogs and panels a helper opens.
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

    // The window's height below the page stack, and the ribbon's height above it.
    virtual int HeightBelowPages() const = 0;
    virtual int RibbonHeight() const = 0;
    // A strip under the page stack, across the window.
    virtual void PlaceBelowPages(QWidget *strip) = 0;
    // Groups a helper adds to the ribbon's pages, for its commands. The pages behind the first
    // tab are made when one of them is first chosen: fill runs then (at once if they are made),
    // given the maker of a new group on a page.
    using RibbonGroupMaker = std::function<TQVRibbonGroup *(RibbonPage page, const QString &caption)>;
    virtual void AddRibbonGroupsLater(std::function<void(const RibbonGroupMaker &addGroup)> fill) = 0;

protected:
    ~IMainWindow() = default;
};
