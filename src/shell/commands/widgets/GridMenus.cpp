/*
 * Builds the grid's two context menus and runs their commands on whichever grid the tab set
 * reports as active when a command fires, so no grid pointer is kept between calls. The
 * constructor creates each item, names it so action() can find it later, and hooks each menu's
 * aboutToShow to a Prepare method that asks IGridMenuRules what the active table allows. Row
 * numbers pass between two counts: the view's, which starts its data rows at 0, and the grid's,
 * where row 0 is the header (as MenuForCell treats it); currentRow and setCurrentRow convert
 * between them. A right press goes through MenuForCell, which records the header column Sort later
 * uses.
 */
#include "shell/commands/widgets/GridMenus.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTableView>

#include "documents/DocumentTexts.h"
#include "sheet/QVGrideModel.h"
#include "sheet/widgets/QVGride.h"
#include "sheet/widgets/QVGrideTab.h"

using namespace Qt::Literals::StringLiterals;
namespace Texts = Durvan::DocumentTexts;

GridMenus::GridMenus(TQVGrideTab &tabs, IGridMenuRules &rules, QAction *autoHeightRows, QWidget *parent)
    : QObject(parent), m_tabs(tabs), m_rules(rules)
{
    pmGride = new QMenu(parent);
    pmGride->setObjectName(u"pmGride"_s);
    pmGrideHeader = new QMenu(parent);
    pmGrideHeader->setObjectName(u"pmGrideHeader"_s);

    QAction *copy = addAction(pmGride, u"actTCopy"_s, Texts::MenuCopy);
    copy->setShortcut(QKeySequence::Copy);
    // While a cell is being edited, cut, copy and paste work on the editor's text, as its own
    // menu did; otherwise on the selected cells.
    connect(copy, &QAction::triggered, this, [this] {
        if (TQVGride *g = grid(); g && !g->EditorClipboard(TQVGride::EditorCommand::Copy))
            g->CopySelection();
    });
    QAction *cut = addAction(pmGride, u"actTCut"_s, Texts::MenuCut);
    cut->setShortcut(QKeySequence::Cut);
    connect(cut, &QAction::triggered, this, [this] {
        TQVGride *g = grid();
        // Also returns when no grid is active, so the copy and clear below always have a grid.
        if (!g || g->EditorClipboard(TQVGride::EditorCommand::Cut))
            return;
        g->CopySelection();
        // Cutting empties the cells the user may write; the others keep their text.
        g->ClearSelectedCells();
    });
    QAction *paste = addAction(pmGride, u"actTPaste"_s, Texts::MenuPaste);
    paste->setShortcut(QKeySequence::Paste);
    connect(paste, &QAction::triggered, this, [this] {
        if (TQVGride *g = grid(); g && !g->EditorClipboard(TQVGride::EditorCommand::Paste))
            g->PasteClipboard();
    });
    QAction *selectAll = addAction(pmGride, u"actTSelectAll"_s, Texts::MenuSelectAll);
    selectAll->setShortcut(QKeySequence::SelectAll);
    connect(selectAll, &QAction::triggered, this, &GridMenus::SelectAll);
    connect(addAction(pmGride, u"actSetSelectedCells"_s, Texts::MenuGroupFill), &QAction::triggered, this,
            &GridMenus::groupFillRequested);
    pmGride->addSeparator();

    mnuInsertRow = pmGride->addMenu(Texts::MenuInsertRow);
    mnuInsertRow->setObjectName(u"mnuInsertRow"_s);
    connect(addAction(mnuInsertRow, u"mnuAddRowBefore"_s, Texts::MenuRowBefore), &QAction::triggered, this,
            [this] { InsertRow(false); });
    connect(addAction(mnuInsertRow, u"mnuAddRowAfter"_s, Texts::MenuRowAfter), &QAction::triggered, this,
            [this] { InsertRow(true); });
    // Each lambda below captures its own RowMove by value, so each of the four items moves in its
    // own direction.
    const QList<std::tuple<QString, QString, Durvan::RowMove>> moves{
        {u"mnuRMFirst"_s, Texts::MenuMoveFirst, Durvan::RowMove::First},
        {u"mnuRMUp"_s, Texts::MenuMoveUp, Durvan::RowMove::Up},
        {u"mnuRMDown"_s, Texts::MenuMoveDown, Durvan::RowMove::Down},
        {u"mnuRMLast"_s, Texts::MenuMoveLast, Durvan::RowMove::Last},
    };
    // These go straight into pmGride, not a submenu, which is where action() finds them.
    for (const auto &[name, caption, move] : moves)
        connect(addAction(pmGride, name, caption), &QAction::triggered, this, [this, move] { MoveRow(move); });
    mnuDeleteRow = addAction(pmGride, u"mnuDeleteRow"_s, Texts::MenuDeleteRow);
    connect(mnuDeleteRow, &QAction::triggered, this, &GridMenus::DeleteRow);
    pmGride->addSeparator();
    // QMenu::addAction does not reparent the action, so the window keeps owning it; with null the
    // row menu simply has no such item.
    if (autoHeightRows)
        pmGride->addAction(autoHeightRows);
    QAction *search = addAction(pmGride, u"actShowSearch"_s, Texts::SearchCaption);
    search->setShortcut(QKeySequence::Find);
    connect(search, &QAction::triggered, this, &GridMenus::searchToggled);

    // Removes the selected rows; a key only, in no menu.
    actDeleteCurRow = new QAction(pmGride);
    actDeleteCurRow->setObjectName(u"actDeleteCurRow"_s);
    actDeleteCurRow->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    connect(actDeleteCurRow, &QAction::triggered, this, &GridMenus::DeleteSelectedRows);

    mnuGrideSortAZ = addAction(pmGrideHeader, u"mnuGrideSortAZ"_s, Texts::MenuSortAZ);
    connect(mnuGrideSortAZ, &QAction::triggered, this, [this] { Sort(true); });
    mnuGrideSortZA = addAction(pmGrideHeader, u"mnuGrideSortZA"_s, Texts::MenuSortZA);
    connect(mnuGrideSortZA, &QAction::triggered, this, [this] { Sort(false); });
    // The columns follow the sheet's widths; the item stays for those who look for it.
    addAction(pmGrideHeader, u"actAutoSizeCols"_s, Texts::MenuAutoSizeCols);

    // The Prepare methods run at every opening, so the enabled items match the table active at
    // that moment, not at construction.
    connect(pmGride, &QMenu::aboutToShow, this, &GridMenus::PrepareRowMenu);
    connect(pmGrideHeader, &QMenu::aboutToShow, this, &GridMenus::PrepareHeaderMenu);
}

// Parents the new action to its menu, so it is deleted with that menu; the object name is the key
// action() searches by.
QAction *GridMenus::addAction(QMenu *menu, const QString &name, const QString &caption)
{
    auto *item = new QAction(caption, menu);
    item->setObjectName(name);
    menu->addAction(item);
    return item;
}

QAction *GridMenus::action(const QString &name) const
{
    // actDeleteCurRow belongs to no menu's action list, so the search over the menus below would
    // never find it.
    if (name == actDeleteCurRow->objectName())
        return actDeleteCurRow;
    // The first item whose name matches wins; the autoHeightRows action is searched too, since it
    // sits in pmGride.
    for (QMenu *menu : {pmGride, pmGrideHeader, mnuInsertRow})
    {
        for (QAction *item : menu->actions())
        {
            if (item->objectName() == name)
                return item;
        }
    }
    return nullptr;
}

TQVGride *GridMenus::grid() const
{
    return m_tabs.ActiveGride();
}

// View row 0 gives 1. With no grid the result is -1; with a grid but no current cell, the invalid
// index's row of -1 gives 0.
int GridMenus::currentRow() const
{
    const TQVGride *g = grid();
    // The view shows the data rows from its row 0.
    return g ? g->View()->currentIndex().row() + 1 : -1;
}

// The inverse of currentRow: row 3 selects view row 2. Rows below 1 are ignored, and column 0 is
// moved to column 1.
void GridMenus::setCurrentRow(int row)
{
    TQVGride *g = grid();
    if (!g || row < 1)
        return;
    const int col = std::max(1, g->View()->currentIndex().column());
    g->View()->setCurrentIndex(g->View()->model()->index(row - 1, col));
}

// Only row 0 from column 1 on gets the header menu; the corner cell (0, 0) and every data cell get
// the row menu. Pressing a header also tells m_sort the column and stores it for Sort.
QMenu *GridMenus::MenuForCell(int col, int row)
{
    if (row != 0 || col < 1)
        return pmGride;
    m_sort.ColumnPressed(col);
    m_headerColumn = col;
    return pmGrideHeader;
}

// Both the submenu and its own menu action are switched, so the submenu can neither open nor be
// reached; deleting follows the same rule as adding.
void GridMenus::PrepareRowMenu()
{
    const bool canAdd = m_rules.CanAddRow();
    mnuInsertRow->setEnabled(canAdd);
    mnuInsertRow->menuAction()->setEnabled(canAdd);
    mnuDeleteRow->setEnabled(canAdd);
}

void GridMenus::PrepareHeaderMenu()
{
    const bool normal = m_rules.NormalTable();
    mnuGrideSortAZ->setEnabled(normal);
    mnuGrideSortZA->setEnabled(normal);
}

// The row is clamped: after a row it is at least 0, before a row at least 1. With no current cell
// (0), "before" uses row 1 and "after" uses 0. The cursor then moves to the row InsertGridRow
// returns.
void GridMenus::InsertRow(bool after)
{
    TQVGride *g = grid();
    if (!g || !m_rules.CanAddRow())
        return;
    setCurrentRow(Durvan::InsertGridRow(*g->Model(), std::max(currentRow(), after ? 0 : 1), after));
}

void GridMenus::DeleteRow()
{
    // Deletes at the cursor's row; whether the item is enabled comes from PrepareRowMenu, not from
    // a check here.
    if (TQVGride *g = grid())
        Durvan::DeleteGridRow(*g->Model(), currentRow());
}

void GridMenus::DeleteSelectedRows()
{
    TQVGride *g = grid();
    if (!g)
        return;
    // Only the selection's row span is used, top to bottom inclusive; a QRect with bottom above
    // top yields no rows.
    const QRect cells = g->SelectedCells();
    QList<int> rows;
    for (int row = cells.top(); row <= cells.bottom(); ++row)
        rows.append(row);
    Durvan::DeleteGridRows(*g->Model(), rows);
}

void GridMenus::MoveRow(Durvan::RowMove move)
{
    TQVGride *g = grid();
    if (!g)
        return;
    // The cursor follows the moved row only when MoveGridRow returns a row of 1 or more.
    const int target = Durvan::MoveGridRow(*g->Model(), currentRow(), move);
    if (target > 0)
        setCurrentRow(target);
}

// m_headerColumn stays -1 until a header cell has been pressed, so sorting does nothing before
// that.
void GridMenus::Sort(bool ascending)
{
    TQVGride *g = grid();
    if (!g || !m_rules.NormalTable() || m_headerColumn < 1)
        return;
    m_sort.Toggle(*g->Model(), m_headerColumn, ascending);
}

void GridMenus::SelectAll()
{
    if (TQVGride *g = grid())
        g->View()->selectAll();
}
