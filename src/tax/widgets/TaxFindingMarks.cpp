/*
 * Draws finding bars over a table view. The widget is a child of the view's viewport, lets mouse
 * events through, follows the viewport's size through an event filter, and repaints when setLogs
 * changes the logs. Each paint looks up the most severe finding of every shown data cell through
 * Finding and draws a short bar along that cell's bottom.
 */
#include "tax/widgets/TaxFindingMarks.h"

#include <QEvent>
#include <QPainter>
#include <QTableView>

TaxFindingMarks::TaxFindingMarks(QTableView *view, QList<TLCFieldAttrib> fields)
    : QWidget(view->viewport()), m_view(view), m_fields(std::move(fields))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    view->viewport()->installEventFilter(this);
    setGeometry(view->viewport()->rect());
    show();
}

void TaxFindingMarks::setLogs(const TLCLogs *logs)
{
    m_logs = logs;
    update();
}

std::optional<TLCLogTypes> TaxFindingMarks::Finding(int col, int row) const
{
    // Column c maps to field c - 1. A log matches when its field name agrees and its 0-based Index
    // plus 1 equals row, so an error and a warning on one cell give the error.
    if (!m_logs || col < 1 || col > m_fields.size())
        return std::nullopt;
    const QString &name = m_fields.at(col - 1).Name;
    std::optional<TLCLogTypes> worst;
    for (const TLCLog &log : m_logs->Items())
    {
        // The enum runs from the most severe: error, warning, note.
        if (log.FieldName == name && log.Index + 1 == row && (!worst || log.LogType < *worst))
            worst = log.LogType;
    }
    return worst;
}

bool TaxFindingMarks::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        setGeometry(m_view->viewport()->rect());
    return QWidget::eventFilter(watched, event);
}

void TaxFindingMarks::paintEvent(QPaintEvent *)
{
    if (!m_logs || m_logs->Count() == 0)
        return;
    QPainter painter(this);
    const QAbstractItemModel *model = m_view->model();
    for (int r = 0; r < model->rowCount(); ++r)
    {
        for (int c = 1; c < model->columnCount(); ++c)
        {
            const std::optional<TLCLogTypes> finding = Finding(c, r + 1);
            if (!finding || m_view->isColumnHidden(c))
                continue;
            const QModelIndex index = model->index(r, c);
            const QRect cell = m_view->visualRect(index);
            if (!cell.isValid())
                continue;
            const bool selected = m_view->selectionModel() && m_view->selectionModel()->isSelected(index);
            painter.setPen(QPen(GetLogTypeColor(*finding), 2, Qt::SolidLine));
            // Selected cells get a narrower bar. Example: a cell from 100 to 199 gives a bar from
            // 100 to 197 when not selected, and from 102 to 193 when selected.
            const int left = cell.left() + (selected ? 2 : 0);
            const int right = cell.right() - (selected ? 6 : 2);
            painter.drawRect(QRect(QPoint(left, cell.bottom() - 3), QPoint(right, cell.bottom() - 1)));
        }
    }
}
