#pragma once

#include <QObject>

#include "shell/commands/widgets/GridMenus.h"
#include "shell/widgets/SearchPanel.h"

class IShellPrompts;
class Invoice;
class QAction;
class IMainWindow;
class InvoicePage;
class SettingSwitch;
struct MainWindowActions;
class IShellDocument;
class TQVGride;
struct TQVGrideCellLook;

// The window's answers to its grids: which cells may be edited, how cells and rows are
// coloured, the context menus with the row commands, the search panel and the row deletion
// key. The invoice keeps every value; this only forwards.
class GridEditing final : public QObject, public IGridMenuRules, public ISearchTarget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GridEditing)

public:
    // page is the editing page whose grids and search panel it serves. The grids' look-up and
    // their rows' growing follow lookUp (the sheet's AutoCorrect) and autoHeightRows (the
    // options' AutoHeightRows).
    GridEditing(IMainWindow &window, Invoice &invoice, const MainWindowActions &actions, InvoicePage &page,
                IShellDocument &document, IShellPrompts &prompts, const SettingSwitch &lookUp,
                const SettingSwitch &autoHeightRows);

    GridMenus &menus() { return *m_menus; }
    // actSetSelectedCells: the group fill of the active grid's selection, modal.
    void ShowGroupFill();

    // IGridMenuRules
    bool CanAddRow() override;
    bool NormalTable() override;
    // ISearchTarget
    TQVGrideModel *SearchModel() override;
    bool ColumnShown(int col) override;
    void SelectCell(int col, int row) override;

private:
    void themeMenus();
    void focusFirstLine();
    void colourCell(TQVGride *grid, int col, int row, TQVGrideCellLook &look);
    const struct TConfigDataTable *tableConfig(int table) const;

    IMainWindow &m_window;
    InvoicePage &m_page;
    IShellDocument &m_document;
    Invoice &m_invoice;
    GridMenus *m_menus = nullptr;
    SearchPanel *m_search = nullptr; // the editing page's
};
