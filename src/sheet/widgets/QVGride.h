#pragma once

#include <functional>

#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>

#include "foundation/widgets/QVUI.h"
#include "sheet/QVGrideModel.h"

class TQVGride;

// The editors of the grid's cells, chosen by each column's attributes.
class TQVGrideDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TQVGrideDelegate(TQVGride *grid);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Asks for a picture file, starting in `folder`; empty when none was chosen. Tests replace it.
    static std::function<QString(QWidget *parent, const QString &folder)> ChoosePicture;

private:
    TQVGride *m_grid;
};

// One invoice table on screen: the cells, a footer that stays visible under them, and the
// editors of the column attributes. The cells and all that is computed from them live in the
// model; this widget shows them and forwards the user's input.
class TQVGride : public QWidget, public IQVTheme
{
    Q_OBJECT
public:
    explicit TQVGride(int iIndex, QWidget *parent = nullptr);

    TQVGrideModel *Model() const { return m_model; }
    QTableView *View() const { return m_view; }
    QWidget *Footer() const { return m_footer; }

    bool ApplyTheme(TQVTheme theme) override;
    // Lays the column widths out for the current client width.
    void UpdateColumnWidths();
    // Moves to the next cell as Enter does; on the last cell asks for a new row.
    void MoveNextCell();
    // Inserts a row after the current one, as the Insert key does.
    void InsertRowAfterCurrent();

    // Colours in use, for the delegate and the footer.
    struct Colors
    {
        QColor activeRow;
        QColor activeCell;
        QColor activeCellText;
        QColor footer;
        QColor footerBorder;
        QColor footerText;
    };
    const Colors &ThemeColors() const { return m_colors; }

signals:
    void Changed();
    void CellsChanged(int fromCol, int fromRow, int toCol, int toRow);
    void EditChange(int col, const QString &value, int row);
    void CanAddRow(bool &allow);
    void AutoAddRow();
    void CanInsertRow(bool &allow);
    void AutoInsertRow();
    void SelectCell(int col, int row);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TQVGrideDelegate;
    void editorTextEdited(QLineEdit *editor, int col, int row);

    TQVGrideModel *m_model;
    QTableView *m_view;
    QWidget *m_footer;
    Colors m_colors;
    bool m_inOnEdit = false;
};
