#pragma once

#include <QObject>

#include "sheet/GridRowCommands.h"

class QAction;
class QMenu;
class QWidget;
class TQVGride;
class TQVGrideTab;

// What the menus need to know of the active table.
class IGridMenuRules
{
public:
    virtual ~IGridMenuRules() = default;
    // Rows may be added to the active table.
    virtual bool CanAddRow() = 0;
    // The active table is one the user fills (not one the sheet builds).
    virtual bool NormalTable() = 0;
};

// The grid's two context menus, pmGride for the rows and pmGrideHeader for the header, with
// their commands on the active grid. None of them recalculates: the grid's next change does.
class GridMenus final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GridMenus)

public:
    // autoHeightRows is the window's switch of the rows that grow while typed, shown in the row
    // menu; may be null.
    GridMenus(TQVGrideTab &tabs, IGridMenuRules &rules, QAction *autoHeightRows, QWidget *parent);

    QMenu *rowMenu() const { return pmGride; }
    QMenu *headerMenu() const { return pmGrideHeader; }
    // The action of that object name among the menus' commands, or nullptr.
    QAction *action(const QString &name) const;
    // The menu a right press at that cell of a grid opens (header from column 1: the header's).
    QMenu *MenuForCell(int col, int row);
    // The header column last pressed.
    int headerColumn() const { return m_headerColumn; }
    const GridSort &sort() const { return m_sort; }

    // Enables the items as the active table allows; called before a menu opens.
    void PrepareRowMenu();
    void PrepareHeaderMenu();

    void InsertRow(bool after);
    void DeleteRow();
    void DeleteSelectedRows();
    void MoveRow(Durvan::RowMove move);
    void Sort(bool ascending);
    void SelectAll();

signals:
    // The group fill dialog is wanted (actSetSelectedCells).
    void groupFillRequested();
    // The search panel is to show or hide (actShowSearch).
    void searchToggled();

private:
    QAction *addAction(QMenu *menu, const QString &name, const QString &caption);
    TQVGride *grid() const;
    int currentRow() const;
    void setCurrentRow(int row);

    TQVGrideTab &m_tabs;
    IGridMenuRules &m_rules;
    GridSort m_sort;
    int m_headerColumn = -1;
    QMenu *pmGride = nullptr;
    QMenu *pmGrideHeader = nullptr;
    QMenu *mnuInsertRow = nullptr;
    QAction *mnuDeleteRow = nullptr;
    QAction *actDeleteCurRow = nullptr;
    QAction *mnuGrideSortAZ = nullptr;
    QAction *mnuGrideSortZA = nullptr;
};
