#include "sheet/widgets/QVGride.h"

#include <QMouseEvent>

#include "sheet/widgets/QVGrideParts.h"

// Where the keys that move the current cell lead. The cells the user cannot type in (computed,
// constant, hidden) are passed over: stopping there only costs a key and refuses what is typed.

QModelIndex TQVGride::stepCell(const QModelIndex &from, bool forward, bool editableOnly)
{
    const int lastCol = m_model->ColCount() - 1;
    const int rows = m_model->DataRowCount();
    if (lastCol < 1)
        return {};
    int row = from.isValid() ? from.row() : (forward ? 0 : rows - 1);
    int col = from.isValid() ? from.column() : (forward ? 0 : lastCol + 1);
    for (;;)
    {
        col += forward ? 1 : -1;
        if (col > lastCol)
        {
            col = 1;
            ++row;
        }
        else if (col < 1)
        {
            col = lastCol;
            --row;
        }
        if (row < 0 || row >= rows)
            return {};
        if (m_view->isColumnHidden(col))
            continue;
        if (!editableOnly || CanEdit(col, row + 1))
            return m_model->index(row, col);
    }
}

bool TQVGride::rowIsEmpty(int modelRow)
{
    for (int c = 1; c < m_model->ColCount(); ++c)
        if (!m_view->isColumnHidden(c) && CanEdit(c, modelRow + 1)
            && !m_model->Cell(c, modelRow + 1).trimmed().isEmpty())
            return false;
    return true;
}

bool TQVGride::appendRowIfAllowed()
{
    bool allow = true;
    emit CanAddRow(allow);
    if (!allow)
        return false;
    m_model->AddRow();
    emit AutoAddRow();
    return true;
}

QModelIndex TQVGride::typingTarget(bool forward)
{
    const QModelIndex current = m_view->currentIndex();
    if (const QModelIndex next = stepCell(current, forward, true); next.isValid())
        return next;
    if (!current.isValid())
        return {};
    if (forward && appendRowIfAllowed())
    {
        const QModelIndex rowStart = m_model->index(m_model->DataRowCount() - 1, 0);
        const QModelIndex first = stepCell(rowStart, true, true);
        return first.isValid() ? first : stepCell(rowStart, true, false);
    }
    // A table nobody types in is still walked cell by cell.
    if (!CanEdit(current.column(), current.row() + 1))
        if (const QModelIndex next = stepCell(current, forward, false); next.isValid())
            return next;
    return current;
}

void TQVGride::TakeKeys()
{
    // The cell becomes current without opening its editor: the first key opens it, as on a
    // cell clicked, and an editor left open while the window showed another page would keep
    // the cell's keys from the grid.
    if (!m_view->currentIndex().isValid())
        if (const QModelIndex first = stepCell({}, true, true); first.isValid())
        {
            const QAbstractItemView::EditTriggers triggers = m_view->editTriggers();
            m_view->setEditTriggers(triggers & ~QAbstractItemView::CurrentChanged);
            m_view->setCurrentIndex(first);
            m_view->setEditTriggers(triggers);
        }
    m_view->setFocus(Qt::OtherFocusReason);
}

void TQVGride::MoveNextCell()
{
    const QModelIndex next = typingTarget(true);
    if (next.isValid())
        m_view->setCurrentIndex(next);
}

QModelIndex TQVGride::TabTarget(bool forward, const QModelIndex &proposed)
{
    // Without a current cell (the view asks when it takes the focus) nothing is added.
    if (!m_view->currentIndex().isValid())
    {
        const QModelIndex first = stepCell({}, true, true);
        return first.isValid() ? first : proposed;
    }
    const QModelIndex target = typingTarget(forward);
    return target.isValid() ? target : proposed;
}

QModelIndex TQVGride::DownTarget(Qt::KeyboardModifiers modifiers, const QModelIndex &proposed)
{
    // Down past a filled last row starts the next line, as Enter does on its last cell; an
    // empty last row stays the only one, however long Down is held.
    const QModelIndex current = m_view->currentIndex();
    const bool plain = (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!plain || !current.isValid() || current.row() != m_model->DataRowCount() - 1)
        return proposed;
    // What the open editor holds counts, though it is kept only as the cell is left.
    QWidget *editor = m_view->indexWidget(current);
    const bool typed = editor && !QVGrideParts::editorText(editor).trimmed().isEmpty();
    if ((typed || !rowIsEmpty(current.row())) && appendRowIfAllowed())
        return m_model->index(current.row() + 1, current.column());
    return proposed;
}
