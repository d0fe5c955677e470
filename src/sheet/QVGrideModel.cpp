/*
 * Presents a grid of cell texts as a Qt table. Stored row 0 holds the column captions, rows 1 to
 * AllDataRowCount hold the data, and an optional last row holds the footer; column 0 carries the
 * row numbers and is never editable. A filter keeps m_shown, the sorted stored indices of the
 * visible data rows. Public "row" arguments count shown rows, with the header as 0, and allRow
 * maps them to stored rows; a Qt row is a shown data row minus one. BeginUpdate and EndUpdate
 * bracket a batch. Inside it, a structural change opens a single model reset and text changes only
 * mark a pending change, which goes out once when the outermost EndUpdate runs.
 */
#include "sheet/QVGrideModel.h"

#include <algorithm>
#include <vector>

#include <QSet>

#include "foundation/CurrencyFunctions.h"
#include "foundation/DurvanException.h"
#include "foundation/Logging.h"
#include "sheet/ECAmount.h"
#include "sheet/NumberReading.h"
#include "sheet/SheetTexts.h"
#include "sheet/ValueResolver.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan;

namespace
{
// The row goes into the high 32 bits and the column into the low ones: col 2 on row 5 gives
// 0x0000000500000002. Colours are keyed by stored row, so they stay with their row when a filter
// changes.
quint64 cellKey(int col, int row)
{
    return (static_cast<quint64>(static_cast<quint32>(row)) << 32) | static_cast<quint32>(col);
}
} // namespace

// Columns are set before rows, because resizeRows fills each new row with ColCount() cells. The
// three rows include the header, plus the footer when it is shown.
TQVGrideModel::TQVGrideModel(int iIndex, QObject *parent) : QAbstractTableModel(parent), m_index(iIndex)
{
    setColCount(4);
    setRowCount(3);
    TableAccess.Reset();
    TableAccess.GetTime();
}

// ---- Qt model ---------------------------------------------------------------------------------

int TQVGrideModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : DataRowCount();
}

int TQVGrideModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColCount();
}

QVariant TQVGrideModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int col = index.column();
    // Qt's row 0 is data row 1, because the header row is not a Qt row.
    const int row = index.row() + 1;
    switch (role)
    {
    case Qt::DisplayRole:
        return DisplayText(col, row);
    case Qt::EditRole:
        return Cell(col, row);
    case FloatCellRole:
        return IsFloatOnlyColumn(col);
    case Qt::TextAlignmentRole:
        if (col == 0)
            return QVariant::fromValue(Qt::AlignCenter);
        return {};
    case Qt::BackgroundRole:
    {
        const TColor color = CellColor(col, row);
        // A colour of -1 means none is set, and the view's own background is used.
        if (color >= 0)
            return colorFromTColor(color);
        return {};
    }
    default:
        return {};
    }
}

bool TQVGrideModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    // Typing is a user's write: a text a number column refuses leaves the cell as it was.
    const QList<LeftOutCell> leftOut = WriteUserCell(index.column(), index.row() + 1, value.toString());
    // WriteUserCell returns the cells whose text was refused; an empty list means the write was
    // accepted.
    if (leftOut.isEmpty())
        return true;
    emit UserTextLeftOut(leftOut);
    return false;
}

Qt::ItemFlags TQVGrideModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() > 0)
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant TQVGrideModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return orientation == Qt::Horizontal
                   ? QVariant(static_cast<int>(Qt::AlignCenter) | static_cast<int>(Qt::TextWordWrap))
                   : QVariant::fromValue(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    // Horizontal captions come from grid row 0. Vertical ones come from column 0 of each data row.
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < ColCount() ? Cell(section, 0) : QVariant();
    return section >= 0 && section < DataRowCount() ? Cell(0, section + 1) : QVariant();
}

// ---- cells ------------------------------------------------------------------------------------

QString TQVGrideModel::Cell(int col, int row) const
{
    // These bounds check shown rows. AllCell and SetAllCell use stored rows and bypass the filter.
    if (row < 0 || row >= RowCount() || col < 0 || col >= ColCount())
        return {};
    return m_cells.at(allRow(row)).at(col);
}

const QStringList *TQVGrideModel::RowCells(int row) const
{
    return row >= 0 && row < RowCount() ? &m_cells.at(allRow(row)) : nullptr;
}

bool TQVGrideModel::CellNumber(int col, int row, double &value) const
{
    if (row < 0 || row >= RowCount() || col < 0 || col >= ColCount())
        return false;
    return m_cells.exactNumber(col, allRow(row), value);
}

bool TQVGrideModel::RowNumbers(int row, int count, bool *exact, double *values) const
{
    if (row < 0 || row >= RowCount() || count < 0 || count > ColCount())
        return false;
    m_cells.exactNumbers(allRow(row), count, exact, values);
    return true;
}

void TQVGrideModel::SetCell(int col, int row, const QString &text)
{
    if (row < 0 || row >= RowCount() || col < 0 || col >= ColCount())
        return;
    writeCell(col, allRow(row), text);
}

void TQVGrideModel::SetNumberCell(int col, int row, double number, int form)
{
    if (row < 0 || row >= RowCount() || col < 0 || col >= ColCount())
        return;
    const int all = allRow(row);
    // Signals follow only when setNumber returns true.
    if (m_cells.setNumber(col, all, number, form))
        cellWritten(col, all);
}

QString TQVGrideModel::AllCell(int col, int row) const
{
    if (row < 0 || row >= AllRowCount() || col < 0 || col >= ColCount())
        return {};
    return m_cells.at(row).at(col);
}

void TQVGrideModel::SetAllCell(int col, int row, const QString &text)
{
    if (row < 0 || row >= AllRowCount() || col < 0 || col >= ColCount())
        return;
    writeCell(col, row, text);
}

void TQVGrideModel::writeCell(int col, int all, const QString &text)
{
    // Signals follow only when setText returns true, so cellWritten runs just for writes the grid
    // accepted.
    if (m_cells.setText(col, all, text))
        cellWritten(col, all);
}

void TQVGrideModel::cellWritten(int col, int all)
{
    // The header and the footer are not Qt rows, so they get their own signals instead of
    // dataChanged.
    if (all == 0)
    {
        emit headerDataChanged(Qt::Horizontal, col, col);
        return;
    }
    if (all > AllDataRowCount())
    {
        emit FooterChanged();
        return;
    }
    // Takes the filtered path when the stored row is not among the rows shown.
    const int row = shownRow(all);
    if (row < 0)
    {
        // A hidden row counts in no sum on screen, but the table did change.
        if (m_updateDepth == 0 && !m_inCalculate)
            emit Changed();
        return;
    }
    if (m_updateDepth == 0)
        emit dataChanged(index(row - 1, col), index(row - 1, col));
    cellsChanged(col, row, col, row);
}

// m_shown must stay sorted for the binary search to work. With m_shown {2,5,9}, stored row 5 gives
// shown row 2 and stored row 4 gives -1. The header, stored row 0, is dealt with in cellWritten
// before this call.
int TQVGrideModel::shownRow(int all) const
{
    if (m_filters.isEmpty())
        return all;
    const auto it = std::lower_bound(m_shown.cbegin(), m_shown.cend(), all);
    return it != m_shown.cend() && *it == all ? static_cast<int>(it - m_shown.cbegin()) + 1 : -1;
}

bool TQVGrideModel::IsFloatOnlyColumn(int col) const
{
    return col >= 0 && col < ColCount() && ColsAttrib.at(col).ECType == TECType::etFloatOnly;
}

void TQVGrideModel::SetCellColor(int col, int row, TColor color)
{
    if (row < 0 || row >= RowCount() || col < 0 || col >= ColCount())
        return;
    // The colour is stored even for the header or the footer; only a data row refreshes the view,
    // and only outside a batch.
    m_colors.insert(cellKey(col, allRow(row)), color);
    if (isData(row) && m_updateDepth == 0)
        emit dataChanged(index(row - 1, col), index(row - 1, col), {Qt::BackgroundRole});
}

TColor TQVGrideModel::CellColor(int col, int row) const
{
    if (row < 0 || row >= RowCount())
        return -1;
    return m_colors.value(cellKey(col, allRow(row)), -1);
}

QString TQVGrideModel::DisplayText(int col, int row) const
{
    const QString text = Cell(col, row);
    if (IsFloatOnlyColumn(col) && ReadsAsNumber(text))
    {
        // A result written in exponent form is read whole, and shown as an error past the
        // amounts an invoice can hold rather than as a smaller figure.
        const double value = StrToFloatLoose(text, 0);
        if (!Durvan::FitsAmount(value))
            return Durvan::SheetTexts::AmountOutOfRange;
        return ShownFigureText(text, value, MoneyDecimals());
    }
    // Typed with Persian or Arabic digits: shown as a computed number is.
    if (IsFloatOnlyColumn(col))
    {
        const QString latin = LatinNumberText(text);
        if (latin != text && IsValidNumber(latin))
            return AutoFormatNumberText(latin, MoneyDecimals());
    }
    return text;
}

double TQVGrideModel::CellValue(int col, int row) const
{
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount())
        return 0;
    // A cell whose sum throws DurvanException counts as 0 rather than stopping the caller.
    try
    {
        return m_cells.sumNumber(col, allRow(row));
    }
    catch (const Durvan::DurvanException &)
    {
        return 0;
    }
}

QString TQVGrideModel::ValueText(int col, int row) const
{
    if (isData(row) && IsFloatOnlyColumn(col))
    {
        // Any text the grid reads as a number leaves as the figure it makes, so that a
        // spreadsheet reads a number: "+5" as 5, as "2x3" as 6. A percentage stays as it shows,
        // which a spreadsheet reads as a number of its own; a number written out too. A text the
        // grid reads as no number leaves as it is, never as a figure ("1e400").
        const QString text = Cell(col, row);
        const Durvan::NumberReading reading = Durvan::ReadNumberText(text);
        if (reading.kind == Durvan::NumberReading::Kind::Text)
            return text;
        const QString trimmed = text.trimmed();
        if (Durvan::IsCalculationText(trimmed)
            || (reading.isNumber() && !trimmed.endsWith(u'%') && !IsValidNumber(trimmed)))
            return Durvan::FloatCellText(CellValue(col, row), MoneyDecimals());
    }
    return DisplayText(col, row);
}

void TQVGrideModel::BeginUpdate()
{
    // Only the outermost call clears the batch state; nested calls only deepen the count.
    if (m_updateDepth++ == 0)
    {
        m_pendingChange = false;
        m_resetOpen = false;
    }
}

void TQVGrideModel::EndUpdate()
{
    // A call with no open batch is ignored, and inner calls only decrease the depth.
    if (m_updateDepth == 0 || --m_updateDepth > 0)
        return;
    // Rows or columns came or went: the views start again. Otherwise only texts changed, and the
    // views keep their current cell and selection.
    if (m_resetOpen)
    {
        m_resetOpen = false;
        endResetModel();
    }
    else if (DataRowCount() > 0)
    {
        emit dataChanged(index(0, 0), index(DataRowCount() - 1, ColCount() - 1));
        emit headerDataChanged(Qt::Horizontal, 0, ColCount() - 1);
    }
    emit FooterChanged();
    // The deferred change goes out once, after the reset or refresh above, over the whole data
    // area.
    if (m_pendingChange)
    {
        m_pendingChange = false;
        cellsChanged(1, 1, ColCount() - 1, DataRowCount());
    }
}

void TQVGrideModel::openReset()
{
    // At most one beginResetModel is opened per batch; EndUpdate closes it.
    if (!m_resetOpen)
    {
        m_resetOpen = true;
        beginResetModel();
    }
}

void TQVGrideModel::beginReset()
{
    // Outside a batch, the reset is paired with endReset right away. Inside one, it stays open
    // until EndUpdate, and endReset does nothing.
    if (m_updateDepth == 0)
        beginResetModel();
    else
        openReset();
}

void TQVGrideModel::endReset()
{
    if (m_updateDepth == 0)
        endResetModel();
}

void TQVGrideModel::cellsChanged(int fromCol, int fromRow, int toCol, int toRow)
{
    if (m_updateDepth > 0)
    {
        m_pendingChange = true;
        return;
    }
    // During a calculation (m_inCalculate), no change is signalled at all, not even later.
    if (m_inCalculate)
        return;
    // updateFooterColumns runs over the changed columns before Changed and CellsChanged are
    // emitted.
    updateFooterColumns(fromCol, toCol);
    emit Changed();
    emit CellsChanged(fromCol, fromRow, toCol, toRow);
}

// ---- rows and columns -------------------------------------------------------------------------

void TQVGrideModel::setColCount(int count)
{
    // At least column 0 always remains. Columns that already exist keep their attributes; new ones
    // are named by their index and get width "100".
    count = std::max(count, 1);
    beginReset();
    const int old = ColCount();
    ColsAttrib.resize(count);
    for (int c = old; c < count; ++c)
    {
        ColsAttrib[c].Name = QString::number(c);
        ColsAttrib[c].Width = u"100"_s;
    }
    m_cells.resizeColumns(count);
    endReset();
    emit LayoutChanged();
}

void TQVGrideModel::resizeRows(int count)
{
    // count includes the header and, when shown, the footer. With the footer shown, 5 gives the
    // header, 3 data rows and the footer. The footer is taken off first, so rows are added or
    // removed before it and it is put back last, resized to ColCount(). No signal is sent here, so
    // callers wrap the call in a reset.
    const int least = m_footerVisible ? 2 : 1;
    count = std::max(count, least);
    QStringList footer;
    if (m_footerVisible && !m_cells.isEmpty())
        footer = m_cells.takeLast();
    const int dataAndHeader = m_footerVisible ? count - 1 : count;
    while (m_cells.size() > dataAndHeader)
        m_cells.removeLast();
    while (m_cells.size() < dataAndHeader)
        m_cells.append(QStringList(ColCount(), QString()));
    if (m_footerVisible)
    {
        footer.resize(ColCount());
        m_cells.append(footer);
    }
    // Colours on rows at or past count are dropped. With the footer shown, its stored index is
    // count-1, so its colour is kept.
    for (auto it = m_colors.begin(); it != m_colors.end();)
        it = static_cast<int>(it.key() >> 32) >= count ? m_colors.erase(it) : std::next(it);
}

void TQVGrideModel::setRowCount(int count)
{
    beginReset();
    // The filter is dropped first, because count is measured in stored rows.
    dropFilter();
    resizeRows(count);
    endReset();
    cellsChanged(1, 1, ColCount() - 1, DataRowCount());
}

int TQVGrideModel::DataRowCount() const
{
    // Subtracts the header and any footer, and never goes below 0.
    return std::max(0, RowCount() - 1 - footerRows());
}

int TQVGrideModel::AllDataRowCount() const
{
    return std::max(0, AllRowCount() - 1 - footerRows());
}

void TQVGrideModel::setDataRowCount(int count)
{
    // For example, 3 data rows with the footer shown gives a row count of 5.
    setRowCount(std::max(count, 0) + (m_footerVisible ? 2 : 1));
}

void TQVGrideModel::setFooterVisible(bool visible)
{
    if (visible == m_footerVisible)
        return;
    const int data = DataRowCount();
    beginReset();
    // A newly shown footer starts empty. Hiding the footer removes the last row, so its texts are
    // lost; the size check keeps the header.
    if (visible)
        m_cells.append(QStringList(ColCount(), QString()));
    else if (m_cells.size() > 1)
        m_cells.removeLast();
    m_footerVisible = visible;
    endReset();
    Q_ASSERT(DataRowCount() == data);
    emit FooterChanged();
}

int TQVGrideModel::appendRow()
{
    // A row added under a filter shows until the filter is applied again.
    const int row = DataRowCount() + 1;
    // The new row is stored after every existing data row and before the footer. Appending it to
    // m_shown therefore keeps m_shown sorted, and the row stays visible until the filter is
    // applied again.
    const int all = AllDataRowCount() + 1;
    if (m_updateDepth == 0)
        beginInsertRows(QModelIndex(), row - 1, row - 1);
    else
        openReset();
    m_cells.insert(all, QStringList(ColCount(), QString()));
    if (!m_filters.isEmpty())
        m_shown.append(all);
    if (m_updateDepth == 0)
        endInsertRows();
    return row;
}

void TQVGrideModel::AddRow()
{
    appendRow();
    UpdateRadif();
}

void TQVGrideModel::InsertRow(int afterRow)
{
    // With no filter, stored and shown indices are the same. With a filter, the row goes right
    // after the stored row of shown row `after`. With m_shown {2,5,9} and after 2, it goes at
    // stored row 6; 9 becomes 10, and m_shown becomes {2,5,6,10}. With after 0, it goes before the
    // first shown row, or at the end of the data when no row is shown.
    const int after = std::clamp(afterRow, 0, DataRowCount());
    const int row = after + 1;
    int all = row;
    if (!m_filters.isEmpty())
    {
        if (after > 0)
            all = m_shown.at(after - 1) + 1;
        else
            all = m_shown.isEmpty() ? AllDataRowCount() + 1 : m_shown.first();
    }
    if (m_updateDepth == 0)
        beginInsertRows(QModelIndex(), row - 1, row - 1);
    else
        openReset();
    m_cells.insert(all, QStringList(ColCount(), QString()));
    if (!m_filters.isEmpty())
    {
        for (int &shown : m_shown)
            shown += shown >= all ? 1 : 0;
        m_shown.insert(after, all);
    }
    // Colours on stored rows at or after the new one move down by one, so each colour stays with
    // its cell.
    QHash<quint64, TColor> moved;
    for (auto it = m_colors.cbegin(); it != m_colors.cend(); ++it)
    {
        const int r = static_cast<int>(it.key() >> 32);
        const int c = static_cast<int>(it.key() & 0xffffffffu);
        moved.insert(cellKey(c, r >= all ? r + 1 : r), it.value());
    }
    m_colors = moved;
    if (m_updateDepth == 0)
        endInsertRows();
    UpdateRadif();
}

void TQVGrideModel::ClearDataRows()
{
    beginReset();
    dropFilter();
    // The result has no data rows: only the header and, when the footer is shown, an empty footer.
    // Every colour is cleared.
    const QStringList header = m_cells.value(0);
    m_cells.clear();
    m_colors.clear();
    m_cells.append(header);
    m_cells.append(QStringList(ColCount(), QString()));
    if (!m_footerVisible)
        m_cells.removeLast();
    endReset();
    UpdateRadif();
    cellsChanged(1, 1, ColCount() - 1, 1);
}

void TQVGrideModel::SetDataRows(const QList<QStringList> &rows)
{
    // The whole load is a single batch with a reset. Texts go straight into m_cells without
    // per-cell signals, and m_pendingChange makes EndUpdate send one change for all the data.
    BeginUpdate();
    openReset();
    dropFilter();
    resizeRows(static_cast<int>(rows.size()) + 1 + footerRows());
    for (int r = 0; r < rows.size(); ++r)
    {
        const QStringList &source = rows.at(r);
        for (int c = 1; c < ColCount(); ++c)
            m_cells.setText(c, r + 1, c - 1 < source.size() ? source.at(c - 1) : QString());
    }
    UpdateRadif();
    m_pendingChange = true;
    EndUpdate();
}

QList<QStringList> TQVGrideModel::DataRows() const
{
    // Every stored data row is returned, hidden ones included, without column 0. This is the same
    // shape that SetDataRows takes.
    QList<QStringList> rows;
    rows.reserve(AllDataRowCount());
    for (int r = 1; r <= AllDataRowCount(); ++r)
        rows.append(m_cells.at(r).mid(1));
    return rows;
}
