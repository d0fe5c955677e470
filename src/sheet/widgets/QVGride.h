#pragma once

#include <functional>

#include <QListWidget>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>

#include "foundation/widgets/QVUI.h"
#include "sheet/QVGrideModel.h"

class QComboBox;
class QHeaderView;
class QPlainTextEdit;

class TQVGride;

// How one cell is painted; the grid's colour hook sees it and may change it.
struct TQVGrideCellLook
{
    // The row's band colour, or the colour a formula gave the cell; invalid on the header,
    // which then keeps its gradient.
    QColor brush;
    QColor font;
    bool selected = false;
    bool active = false;
};

// The editors of the grid's cells, chosen by each column's attributes.
class TQVGrideDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TQVGrideDelegate(TQVGride *grid);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Asks for a picture file, starting in `folder`; empty when none was chosen. Tests replace it.
    static std::function<QString(QWidget *parent, const QString &folder)> ChoosePicture;

private:
    TQVGride *m_grid;
};

// One invoice table on screen: the cells, a footer that stays visible under them, and the
// editors of the column attributes. The cells and all that is computed from them live in the
// model it is given; this widget shows them and forwards the user's input.
class TQVGride : public QWidget, public IQVTheme
{
    Q_OBJECT
public:
    static constexpr int DefaultRowHeight = 25;
    // Room between a cell's edge and its text.
    static constexpr int CellTextMargin = 4;

    // Shows the model, which belongs to the invoice and outlives the grid.
    explicit TQVGride(TQVGrideModel *model, QWidget *parent = nullptr);
    ~TQVGride() override;

    TQVGrideModel *Model() const { return m_model; }
    QTableView *View() const { return m_view; }
    QWidget *Footer() const { return m_footer; }
    QHeaderView *Header() const;

    bool ApplyTheme(TQVTheme theme) override;
    // Lays the column widths out for the current client width.
    void UpdateColumnWidths();
    // Moves to the next cell the user may type in, as Enter and Tab do; past the last such cell
    // of the table asks for a new row.
    void MoveNextCell();
    // Where a key that moves the current cell leads from `proposed`, the place the view itself
    // would go. Tab and Shift+Tab pass over cells that refuse typing, as Enter does; Down on a
    // filled last row asks for a new row.
    QModelIndex TabTarget(bool forward, const QModelIndex &proposed);
    QModelIndex DownTarget(Qt::KeyboardModifiers modifiers, const QModelIndex &proposed);
    // Gives the grid the keys, on the first cell the user may type in unless a cell is current.
    void TakeKeys();
    // Inserts a row after the current one, as the Insert key does.
    void InsertRowAfterCurrent();
    // Writes the text of the cell being edited into the model, as leaving the cell would, and
    // leaves the cell in edit with its caret where it was; true when that text differed from the
    // cell's. Nothing while no cell is being edited.
    bool TakePendingEdit();

    // The row height the sheet gives its table, never below 25; rows grow from it.
    int RowHeight() const { return m_rowHeight; }
    void SetRowHeight(int height);
    // Whether a row grows and shrinks with the lines of its cells while the user types. While
    // on, rows whose cells hold line breaks also show all their lines when a table is loaded.
    bool AutoHeightRows() const { return m_autoHeightRows; }
    void SetAutoHeightRows(bool on);
    // Whether typing in a text cell completes the text from the column's other rows (number
    // cells never: a completed amount is one nobody typed).
    bool LookUp() const { return m_lookUp; }
    void SetLookUp(bool on) { m_lookUp = on; }
    // Sizes a data row (a model row) to the lines of its cells, never below the row height;
    // for `editCol` it measures `editText`, what its editor holds, instead of the cell.
    void FitRowHeight(int modelRow, int editCol = -1, const QString &editText = QString());

    // The cell under a point of the grid, as QPoint(column, row) in grid addresses (row 0 the
    // header, the last row the footer); (-1, -1) for none.
    QPoint MouseToCell(const QPoint &pos) const;
    // The selected cells in grid addresses; the current cell when nothing is selected.
    QRect SelectedCells() const;
    void CopySelection() const;
    // Pastes the clipboard into the selection; cells the edit hook refuses keep their text. A text
    // a number column refuses is left out, and the user is told once which.
    void PasteClipboard();
    // Empties the selected cells the edit hook lets the user write.
    void ClearSelectedCells();
    // Cut, copy or paste in the text of the cell being edited; false, and nothing done, while no
    // cell is being edited.
    enum class EditorCommand
    {
        Cut,
        Copy,
        Paste
    };
    bool EditorClipboard(EditorCommand command);
    // The handle at the selection's corner that drags a series out of it, in the view's
    // viewport; empty without a selection.
    QRect FillHandleRect() const;

    // The filter button of a column, in the header's viewport; empty for column 0 and hidden columns.
    QRect FilterButtonRect(int col) const;
    // Opens the column's filter list under its header.
    void ShowFilterList(int col);
    // The open filter list, or nullptr.
    QListWidget *FilterList() const { return qobject_cast<QListWidget *>(m_filterList.data()); }

    // Asks the edit hook; true when nobody objects.
    bool CanEdit(int col, int row);
    // The look of a cell after the colour hook.
    TQVGrideCellLook CellLook(int col, int row, const TQVGrideCellLook &base);
    // A cell's or the footer's text as the grid draws it in the column: a number reads left to
    // right, its sign in front also in a right-to-left grid.
    QString ShownText(int col, const QString &text) const;

    // Colours in use, for the view, the delegate and the footer.
    struct Colors
    {
        QColor activeRow;
        QColor activeCell;
        QColor activeCellText;
        QColor footer;
        QColor footerBorder;
        QColor footerText;
        QColor band1;
        QColor band2;
        QColor text;
        QColor fixedText;
        QColor grid;
        QColor lines;
        QColor headerFrom;
        QColor headerTo;
    };
    const Colors &ThemeColors() const { return m_colors; }
    // The invoice grid's colours in a theme.
    static Colors ThemePalette(TQVTheme theme);
    // Shows the grid in colours of its owner's choosing; the owner gives them again after each
    // ApplyTheme, which brings back the invoice grid's.
    void ApplyColors(const Colors &colors, TQVTheme theme);

signals:
    void Changed();
    void CellsChanged(int fromCol, int fromRow, int toCol, int toRow);
    void EditChange(int col, const QString &value, int row);
    void CanAddRow(bool &allow);
    void AutoAddRow();
    void CanInsertRow(bool &allow);
    void AutoInsertRow();
    void SelectCell(int col, int row);
    // Asked before an editor opens on a cell and before a paste writes one.
    void CanEditCell(int col, int row, bool &canEdit);
    // The user chose an item of a list editor.
    void ComboChange(int col, int row, int itemIndex, const QString &selection);
    // A list editor's drop-down closed.
    void ComboCloseUp(int col, int row);
    // Asked for every painted cell: header, data rows, row numbers and footer.
    void GetCellColor(int col, int row, TQVGrideCellLook &look);
    void Click();
    // Keys on the grid and on its editors; a key set to 0 (a character set to null) is swallowed,
    // a character set to another is typed instead.
    void KeyDown(int &key, Qt::KeyboardModifiers shift);
    void KeyPress(QChar &key);
    void KeyUp(int &key, Qt::KeyboardModifiers shift);
    // A mouse button pressed anywhere on the grid; pos in the grid's coordinates.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint &pos);
    // The user asks for a menu: a right click anywhere on the grid, also on an open cell editor,
    // or the Menu key or Shift+F10 (pos then at the current cell); pos in the grid's coordinates.
    // While someone listens, the editors show no menu of their own.
    void ContextMenu(const QPoint &pos);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    friend class TQVGrideDelegate;
    // Tells the user once of the cells a paste or a fill left out.
    static void tellLeftOut(const QList<Durvan::LeftOutCell> &leftOut);
    void editorTextEdited(QLineEdit *editor, int col, int row);
    void textEditorChanged(QPlainTextEdit *editor, int col, int row);
    // The look-up's completion of what `editor` holds, the added part selected so that typing
    // on replaces it; true when it completed (and announced the change itself).
    bool lookUpText(QPlainTextEdit *editor, int col, int row);
    // The rows with line breaks, sized to their lines while rows follow their text.
    void fitMultiLineRows();
    // Every row back to the row height.
    void resetRowHeights();
    void fitChangedRows(int fromCol, int fromRow, int toCol, int toRow);
    // Watches an editor's keys like the grid's own.
    void watchEditor(QWidget *editor);
    // The editor of the cell being edited, or nullptr.
    QWidget *openEditor() const;
    // Whether the menu the grid's owner opened on request (or a submenu of it) is open.
    bool ownerMenuOpen() const;
    // The list cell whose open drop-down `watched` belongs to, if any.
    static QComboBox *openListOf(QObject *watched);
    // Tab and presses outside at a list cell's open drop-down; true when the event was taken.
    bool openListHooks(QComboBox *combo, QObject *watched, QEvent *event);
    // A press that closed a drop-down goes where it was aimed: the cell or control under it.
    void pressAfterList(QComboBox *combo, const QPoint &global);
    // The key hooks; true when the key is swallowed or was typed as another.
    bool keyHooks(QObject *watched, QKeyEvent *key);
    // Whether a key at a text cell's editor belongs to the grid: it moves to another cell.
    bool leavesTextEditor(QObject *watched, const QKeyEvent *key) const;
    void mouseHooks(QObject *watched, QEvent *event);
    // Dragging the selection's handle; true when the event belonged to it.
    bool fillDrag(QEvent *event);
    // The next (or previous) visible cell after `from` in reading order whose column is shown
    // and, with `editableOnly`, that the user may type in; invalid past either end.
    QModelIndex stepCell(const QModelIndex &from, bool forward, bool editableOnly);
    // Whether no cell of a data row (model row) the user may type in holds text.
    bool rowIsEmpty(int modelRow);
    // Appends a row when the row hooks allow it; true when one was added.
    bool appendRowIfAllowed();
    // Where Tab (forward) or Shift+Tab goes from the current cell; invalid without one.
    QModelIndex typingTarget(bool forward);

    TQVGrideModel *m_model;
    QTableView *m_view;
    QWidget *m_footer;
    Colors m_colors;
    bool m_inOnEdit = false;
    int m_rowHeight = DefaultRowHeight;
    bool m_autoHeightRows = true;
    bool m_lookUp = false;
    // A fit of the rows with line breaks is on its way.
    bool m_fitPending = false;
    // A key is being delivered again by the grid; the hooks have seen it.
    bool m_inKeyReplace = false;
    // The last key the hooks saw at an editor, to know it when it comes on to the view.
    const QEvent *m_hookedKey = nullptr;
    bool m_fillingFilter = false;
    // Held as a widget: its filter still sees it while it is being destroyed.
    QPointer<QWidget> m_filterList;
    // The menu opened by the owner on the grid's last request, and whether one is being opened.
    QPointer<QWidget> m_ownerMenu;
    bool m_askingForMenu = false;
    bool m_fillDragging = false;
    QRect m_fillSource;
    QRect m_fillTarget;
    // The editor whose text TakePendingEdit is writing into its cell: it stays as the user left it.
    const QWidget *m_takingFrom = nullptr;
};
