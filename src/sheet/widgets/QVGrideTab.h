#pragma once

#include <QList>
#include <QWidget>

#include "foundation/widgets/QVUI.h"
#include "sheet/PendingEdit.h"
#include "sheet/widgets/QVGride.h"

class QStackedWidget;
class QTabBar;

// The grids of the current sheet, one per table, with a tab strip at the bottom once there are
// two. The grids' events come out of the tab set with the grid as first argument, so the main
// window wires one set of handlers for every table.
class TQVGrideTab : public QWidget, public IQVTheme, public IPendingEdit
{
    Q_OBJECT
    Q_PROPERTY(int TabIndex READ TabIndex WRITE setTabIndex)
    Q_PROPERTY(int Count READ Count)
public:
    explicit TQVGrideTab(QWidget *parent = nullptr);

    // A grid showing the model (which outlives it), captioned with the model's caption.
    int AddTab(TQVGrideModel *model);
    void Clear();
    void Refresh();
    int TabIndex() const { return m_tabIndex; }
    void setTabIndex(int index);
    int Count() const { return static_cast<int>(Grides.size()); }
    // nullptr when no grid is selected.
    TQVGride *ActiveGride() const;
    TQVGride *Gride(int index) const { return index >= 0 && index < Count() ? Grides.at(index) : nullptr; }
    void setShowTaxCode(bool on);
    // The look-up of every grid, those added later included.
    void SetLookUp(bool on);
    // Whether every grid's rows grow with their text while it is typed, those added later too.
    void SetAutoHeightRows(bool on);
    void ResetAllTableAccess();
    bool ApplyTheme(TQVTheme theme) override;
    bool CalculateAutoDistinct(int iTableSrc, int iTableDst, const TAutoDistinctData &iDistincData);
    // The cell being edited in any of the grids.
    bool TakePendingEdit() override;

    QTabBar *TabSet() const { return m_tabSet; }

signals:
    void TabChange(QObject *sender, int newTab, bool &allow);
    void GrideCellsChanged(TQVGride *grid, int fromCol, int fromRow, int toCol, int toRow);
    void GrideEditChange(TQVGride *grid, int col, const QString &value, int row);
    void GrideCanAddRow(TQVGride *grid, bool &allow);
    void GrideAutoAddRow(TQVGride *grid);
    void GrideCanInsertRow(TQVGride *grid, bool &allow);
    void GrideAutoInsertRow(TQVGride *grid);
    void GrideSelectCell(TQVGride *grid, int col, int row);
    void GrideCanEditCell(TQVGride *grid, int col, int row, bool &canEdit);
    void GrideComboChange(TQVGride *grid, int col, int row, int itemIndex, const QString &selection);
    void GrideComboCloseUp(TQVGride *grid, int col, int row);
    void GrideGetCellColor(TQVGride *grid, int col, int row, TQVGrideCellLook &look);
    void GrideClick(TQVGride *grid);
    void GrideKeyDown(TQVGride *grid, int &key, Qt::KeyboardModifiers shift);
    void GrideKeyPress(TQVGride *grid, QChar &key);
    void GrideKeyUp(TQVGride *grid, int &key, Qt::KeyboardModifiers shift);
    void GrideMouseDown(TQVGride *grid, Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint &pos);
    void GrideContextMenu(TQVGride *grid, const QPoint &pos);

private:
    void hook(TQVGride *grid);

    QList<TQVGride *> Grides;
    bool m_lookUp = false;
    bool m_autoHeightRows = true;
    QStackedWidget *m_stack;
    QTabBar *m_tabSet;
    int m_tabIndex = -1;
};
