/*
 * Shows a worksheet's used range in the import dialog's table view and greys the cells that will
 * not be imported. setWorksheet swaps in a new sheet with a full model reset. setRange and
 * setChoices only ask the view to repaint backgrounds, since the cell texts stay the same. greyed
 * decides each cell's colour from the row range (counted from 1) and the column's list choice.
 */
#include "shell/exchange/ImportPreviewModel.h"

#include <QColor>

#include "foundation/QVStringTools.h"
#include "sheet/NameResolver.h"
#include "sheet/NumberReading.h"

ImportPreviewModel::ImportPreviewModel(QObject *parent) : QAbstractTableModel(parent)
{
}

void ImportPreviewModel::setWorksheet(Durvan::Worksheet sheet)
{
    beginResetModel();
    m_sheet = std::move(sheet);
    endResetModel();
}

// Only the backgrounds change, so one dataChanged over every cell with the background role alone
// repaints without reloading texts. An empty sheet emits nothing.
void ImportPreviewModel::setRange(int from, int to)
{
    m_from = from;
    m_to = to;
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

void ImportPreviewModel::setChoices(const QList<int> &choices)
{
    m_choices = choices;
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

int ImportPreviewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_sheet.rowCount;
}

int ImportPreviewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_sheet.colCount;
}

// Example: with range 2..3 and choices {0, 2}, row 1 of column 1 is row number 2 with choice 2 and
// stays white, while row 0 (number 1) and all of column 0 are grey. A column past the end of the
// choices reads -1. Until setRange is called, from 1 and to 0 grey every row.
bool ImportPreviewModel::greyed(int row, int col) const
{
    const int number = row + 1;
    return number < m_from || number > m_to || m_choices.value(col, -1) < 1;
}

QVariant ImportPreviewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    switch (role)
    {
    case Qt::DisplayRole:
    {
        // A number or a small calculation reads as typed ("2.5*2", "-3"), as in the grid's cells;
        // the right-to-left dialog would turn its order round.
        const QString text = m_sheet.cell(index.row(), index.column());
        return Durvan::IsNumberCellText(text) ? Durvan::IsolatedLeftToRight(text) : text;
    }
    case Qt::BackgroundRole:
        return QColor::fromRgb(greyed(index.row(), index.column()) ? GREYED : 0xFFFFFF);
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    case Qt::TextAlignmentRole:
        // Right whatever the direction, as the numbers of a sheet stand.
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    default:
        return {};
    }
}

// Columns are headed by their letters and rows by numbers from 1. Other roles, and sections
// outside the sheet, give nothing.
QVariant ImportPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || section < 0)
        return {};
    if (orientation == Qt::Horizontal)
        return section < columnCount() ? Durvan::ColumnIndexToLetters(static_cast<quint16>(section)) : QVariant();
    return section < rowCount() ? QVariant(section + 1) : QVariant();
}
