#include "sheet/QVGrideModel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QSet>

#include "foundation/CurrencyFunctions.h"
#include "foundation/DurvanException.h"
#include "foundation/Logging.h"
#include "foundation/QVStringTools.h"
#include "sheet/UnitCalculations.h"
#include "sheet/ValueResolver.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan;

namespace
{
quint64 cellKey(int col, int row)
{
    return (static_cast<quint64>(static_cast<quint32>(row)) << 32) | static_cast<quint32>(col);
}

QString sameText(const QString &text)
{
    return text.trimmed().toLower();
}

// Four decimals at most, "." as the point, no separators and no trailing zeros.
QString plainDecimal(double value)
{
    const double rounded = std::round(value * 10000.0) / 10000.0;
    QString text = QString::number(rounded, 'f', 4);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    if (text == u"-0"_s)
        text = u"0"_s;
    return text;
}

QString addedNumbers(const QString &a, const QString &b)
{
    return plainDecimal(StrToFloatLoose(a, 0) + StrToFloatLoose(b, 0));
}

// The comma list `list` with `item` appended unless it already holds it.
QString collectedText(const QString &list, const QString &item)
{
    TQKStrings items;
    items.Init(u',', false);
    items.SetText(list);
    if (items.Contains(item, true) < 0)
        items.Add(item);
    return items.Text();
}

// What a cell adds to its column's sum. Most cells hold a plain number; reading it straight
// keeps sums of long tables quick.
double cellNumber(const QString &text)
{
    double value = 0;
    if (!ReadPlainDecimal(text, value))
        value = StrToFloatLoose(EvaluateSimpleExpression(text), 0);
    return value;
}

bool isBracketedName(const QString &text)
{
    return text.size() >= 3 && text.startsWith(u'<') && text.endsWith(u'>');
}
} // namespace

TQVGrideModel::TQVGrideModel(int iIndex, QObject *parent)
    : QAbstractTableModel(parent), m_index(iIndex)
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
    case Qt::BackgroundRole: {
        const TColor color = CellColor(col, row);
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
    if (role != Qt::EditRole
        || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    SetCell(index.column(), index.row() + 1, value.toString());
    return true;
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
        return orientation == Qt::Horizontal ? QVariant(static_cast<int>(Qt::AlignCenter) | static_cast<int>(Qt::TextWordWrap))
                                             : QVariant::fromValue(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < ColCount() ? Cell(section, 0) : QVariant();
    return section >= 0 && section < DataRowCount() ? Cell(0, section + 1) : QVariant();
}

// ---- cells ------------------------------------------------------------------------------------

QString TQVGrideModel::Cell(int col, int row) const
{
    if (row < 0 || row >= RowCount() || col < 0 || col >= ColCount())
        return {};
    return m_cells.at(allRow(row)).at(col);
}

const QStringList *TQVGrideModel::RowCells(int row) const
{
    return row >= 0 && row < RowCount() ? &m_cells.at(allRow(row)) : nullptr;
}

void TQVGrideModel::SetCell(int col, int row, const QString &text)
{
    if (row < 0 || row >= RowCount() || col < 0 || col >= ColCount())
        return;
    writeCell(col, allRow(row), text);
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
    QString &cell = m_cells[all][col];
    if (cell == text)
        return;
    // A recalculation rewrites most cells with texts of about the same length: one that keeps
    // its own storage is overwritten in place, so the writer's text stays unshared for reuse.
    if (cell.isDetached() && cell.capacity() >= text.size() && !text.isEmpty())
    {
        cell.resize(text.size());
        std::copy_n(text.constData(), text.size(), cell.data());
    }
    else
        cell = text;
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
        return AutoFormatNumberText(text);
    return text;
}

void TQVGrideModel::BeginUpdate()
{
    if (m_updateDepth++ == 0)
    {
        m_pendingChange = false;
        m_resetOpen = false;
    }
}

void TQVGrideModel::EndUpdate()
{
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
    if (m_pendingChange)
    {
        m_pendingChange = false;
        cellsChanged(1, 1, ColCount() - 1, DataRowCount());
    }
}

void TQVGrideModel::openReset()
{
    if (!m_resetOpen)
    {
        m_resetOpen = true;
        beginResetModel();
    }
}

void TQVGrideModel::beginReset()
{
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
    if (m_inCalculate)
        return;
    updateFooterColumns(fromCol, toCol);
    emit Changed();
    emit CellsChanged(fromCol, fromRow, toCol, toRow);
}

// ---- rows and columns -------------------------------------------------------------------------

void TQVGrideModel::setColCount(int count)
{
    count = std::max(count, 1);
    beginReset();
    const int old = ColCount();
    ColsAttrib.resize(count);
    for (int c = old; c < count; ++c)
    {
        ColsAttrib[c].Name = QString::number(c);
        ColsAttrib[c].Width = u"100"_s;
    }
    for (QStringList &row : m_cells)
        row.resize(count);
    endReset();
    emit LayoutChanged();
}

void TQVGrideModel::resizeRows(int count)
{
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
    for (auto it = m_colors.begin(); it != m_colors.end();)
        it = static_cast<int>(it.key() >> 32) >= count ? m_colors.erase(it) : std::next(it);
}

void TQVGrideModel::setRowCount(int count)
{
    beginReset();
    dropFilter();
    resizeRows(count);
    endReset();
    cellsChanged(1, 1, ColCount() - 1, DataRowCount());
}

int TQVGrideModel::DataRowCount() const
{
    return std::max(0, RowCount() - 1 - footerRows());
}

int TQVGrideModel::AllDataRowCount() const
{
    return std::max(0, AllRowCount() - 1 - footerRows());
}

void TQVGrideModel::setDataRowCount(int count)
{
    setRowCount(std::max(count, 0) + (m_footerVisible ? 2 : 1));
}

void TQVGrideModel::setFooterVisible(bool visible)
{
    if (visible == m_footerVisible)
        return;
    const int data = DataRowCount();
    beginReset();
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
    BeginUpdate();
    openReset();
    dropFilter();
    resizeRows(static_cast<int>(rows.size()) + 1 + footerRows());
    for (int r = 0; r < rows.size(); ++r)
    {
        QStringList &cells = m_cells[r + 1];
        const QStringList &source = rows.at(r);
        for (int c = 1; c < ColCount(); ++c)
            cells[c] = c - 1 < source.size() ? source.at(c - 1) : QString();
    }
    UpdateRadif();
    m_pendingChange = true;
    EndUpdate();
}

QList<QStringList> TQVGrideModel::DataRows() const
{
    QList<QStringList> rows;
    rows.reserve(AllDataRowCount());
    for (int r = 1; r <= AllDataRowCount(); ++r)
        rows.append(m_cells.at(r).mid(1));
    return rows;
}

// ---- header filter ----------------------------------------------------------------------------

QStringList TQVGrideModel::FilterItems(int col) const
{
    if (col < 0 || col >= ColCount())
        return {};
    QSet<QString> seen;
    QStringList items;
    for (int r = 1; r <= AllDataRowCount(); ++r)
    {
        const QString text = IsFloatOnlyColumn(col) && ReadsAsNumber(m_cells.at(r).at(col))
                                 ? AutoFormatNumberText(m_cells.at(r).at(col))
                                 : m_cells.at(r).at(col);
        if (text.trimmed().isEmpty() || seen.contains(text))
            continue;
        seen.insert(text);
        items.append(text);
    }
    if (IsFloatOnlyColumn(col))
        std::stable_sort(items.begin(), items.end(), [](const QString &a, const QString &b) {
            return StrToFloatLoose(a, 0) < StrToFloatLoose(b, 0);
        });
    else
        std::sort(items.begin(), items.end(),
                  [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) < 0; });
    return items;
}

void TQVGrideModel::SetColumnFilter(int col, const QStringList &accepted)
{
    if (col < 0 || col >= ColCount())
        return;
    if (accepted.isEmpty())
    {
        if (m_filters.remove(col) == 0)
            return;
    }
    else
        m_filters.insert(col, accepted);
    applyFilter();
}

void TQVGrideModel::ClearFilter()
{
    if (m_filters.isEmpty())
        return;
    m_filters.clear();
    applyFilter();
}

bool TQVGrideModel::RowShown(int allRow) const
{
    if (allRow < 1 || allRow > AllDataRowCount())
        return false;
    return shownRow(allRow) > 0;
}

void TQVGrideModel::applyFilter()
{
    beginReset();
    m_shown.clear();
    if (!m_filters.isEmpty())
    {
        struct Test
        {
            int col;
            QSet<QString> accepted;
            // What each stored text of the column answered: tables repeat their values a lot.
            QHash<QString, bool> answers;
        };
        QList<Test> tests;
        for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it)
            tests.append({it.key(), QSet<QString>(it.value().cbegin(), it.value().cend()), {}});
        for (int r = 1; r <= AllDataRowCount(); ++r)
        {
            bool shown = true;
            for (Test &test : tests)
            {
                const QString &cell = m_cells.at(r).at(test.col);
                auto answer = test.answers.constFind(cell);
                if (answer == test.answers.cend())
                {
                    const bool number = IsFloatOnlyColumn(test.col) && ReadsAsNumber(cell);
                    answer = test.answers.insert(cell, test.accepted.contains(number ? AutoFormatNumberText(cell) : cell));
                }
                shown = *answer;
                if (!shown)
                    break;
            }
            if (shown)
                m_shown.append(r);
        }
    }
    endReset();
    UpdateRadif();
    UpdateFooter();
    emit FilterChanged();
}

void TQVGrideModel::dropFilter()
{
    if (m_filters.isEmpty())
        return;
    m_filters.clear();
    m_shown.clear();
    emit FilterChanged();
}

// ---- clipboard --------------------------------------------------------------------------------

QString TQVGrideModel::CopyText(const QRect &cells) const
{
    QStringList lines;
    for (int r = cells.top(); r <= cells.bottom(); ++r)
    {
        QStringList values;
        for (int c = cells.left(); c <= cells.right(); ++c)
            values.append(Cell(c, r));
        lines.append(values.join(u'\t'));
    }
    return lines.join(u'\n');
}

void TQVGrideModel::PasteText(const QString &text, const QRect &cells,
                              const std::function<bool(int col, int row)> &canWrite)
{
    QString plain = text;
    plain.replace(u"\r\n"_s, u"\n"_s);
    if (plain.endsWith(u'\n'))
        plain.chop(1);
    if (plain.isEmpty() || !cells.isValid())
        return;
    QList<QStringList> values;
    for (const QString &line : plain.split(u'\n'))
        values.append(line.split(u'\t'));
    const int lines = static_cast<int>(values.size());
    const int width = static_cast<int>(values.first().size());

    // What goes where, in grid addresses.
    QMap<std::pair<int, int>, QString> writes;
    if (lines == 2 && width == 1 && values.at(1).size() == 1 && cells.height() > 2)
    {
        for (int c = cells.left(); c <= cells.right(); ++c)
        {
            const QStringList series =
                PastedSeries(values.at(0).at(0), values.at(1).at(0), cells.height(), SeriesCalendar(c));
            for (int i = 0; i < cells.height(); ++i)
                writes.insert({c, cells.top() + i}, series.at(i));
        }
    }
    else if (lines == 1 && width == 2 && cells.width() > 2)
    {
        const QStringList series =
            PastedSeries(values.at(0).at(0), values.at(0).at(1), cells.width(), SeriesCalendar(cells.left()));
        for (int r = cells.top(); r <= cells.bottom(); ++r)
            for (int i = 0; i < cells.width(); ++i)
                writes.insert({cells.left() + i, r}, series.at(i));
    }
    else if (lines == 1 && width == 1)
    {
        for (int r = cells.top(); r <= cells.bottom(); ++r)
            for (int c = cells.left(); c <= cells.right(); ++c)
                writes.insert({c, r}, values.at(0).at(0));
    }
    else
    {
        for (int i = 0; i < lines; ++i)
            for (int j = 0; j < values.at(i).size(); ++j)
                writes.insert({cells.left() + j, cells.top() + i}, values.at(i).at(j));
    }

    writeMany(writes, canWrite);
}

void TQVGrideModel::FillSeries(const QRect &source, const QRect &target,
                               const std::function<bool(int col, int row)> &canWrite)
{
    if (!source.isValid() || !target.contains(source) || target == source)
        return;
    QMap<std::pair<int, int>, QString> writes;
    if (target.height() > source.height())
    {
        for (int c = source.left(); c <= source.right(); ++c)
        {
            const QString first = Cell(c, source.top());
            const QString second = source.height() >= 2 ? Cell(c, source.top() + 1) : first;
            const QStringList series = PastedSeries(first, second, target.height(), SeriesCalendar(c));
            for (int r = source.bottom() + 1; r <= target.bottom(); ++r)
                writes.insert({c, r}, series.at(r - target.top()));
        }
    }
    else
    {
        for (int r = source.top(); r <= source.bottom(); ++r)
        {
            const QString first = Cell(source.left(), r);
            const QString second = source.width() >= 2 ? Cell(source.left() + 1, r) : first;
            const QStringList series = PastedSeries(first, second, target.width(), SeriesCalendar(source.left()));
            for (int c = source.right() + 1; c <= target.right(); ++c)
                writes.insert({c, r}, series.at(c - target.left()));
        }
    }
    writeMany(writes, canWrite);
}

void TQVGrideModel::writeMany(const QMap<std::pair<int, int>, QString> &writes,
                              const std::function<bool(int col, int row)> &canWrite)
{
    // One change for them all: one footer update, one repaint.
    int fromCol = ColCount(), toCol = -1, fromRow = RowCount(), toRow = -1;
    for (auto it = writes.cbegin(); it != writes.cend(); ++it)
    {
        const auto [c, r] = it.key();
        if (c < 1 || c >= ColCount() || !isData(r) || (canWrite && !canWrite(c, r)))
            continue;
        QString &cell = m_cells[allRow(r)][c];
        if (cell == it.value())
            continue;
        cell = it.value();
        fromCol = std::min(fromCol, c);
        toCol = std::max(toCol, c);
        fromRow = std::min(fromRow, r);
        toRow = std::max(toRow, r);
    }
    if (toCol < 0)
        return;
    if (m_updateDepth == 0)
        emit dataChanged(index(fromRow - 1, fromCol), index(toRow - 1, toCol));
    cellsChanged(fromCol, fromRow, toCol, toRow);
}

// ---- attributes and captions ------------------------------------------------------------------

void TQVGrideModel::SetAttribs(const QString &iAttrib)
{
    QString text = iAttrib;
    text.replace(u'|', u',');
    const QStringList items = text.split(u',');
    bool anySum = false;
    for (int c = 0; c < ColCount(); ++c)
    {
        TQVGrideCol &col = ColsAttrib[c];
        if (c < items.size())
        {
            col.ECAttrib = GrideAttribOfText(items.at(c));
            col.ECType = GrideTypeOfAttrib(items.at(c));
        }
        else
        {
            col.ECAttrib = TECATTRIB();
            col.ECType = TECType::etNormal;
        }
        anySum = anySum || col.ECAttrib.has(TECATTRIBS::eaSum);
    }
    if (anySum)
        setFooterVisible(true);
    if (DataRowCount() > 0)
        emit dataChanged(index(0, 0), index(std::max(0, DataRowCount() - 1), ColCount() - 1));
    UpdateFooter();
}

void TQVGrideModel::UpdateColumnsCaption()
{
    for (int c = 0; c < ColCount(); ++c)
    {
        const QString caption = ColsAttrib.at(c).Caption;
        m_cells[0][c] = isBracketedName(caption) ? m_resolver->Read(caption, caption) : caption;
    }
    emit headerDataChanged(Qt::Horizontal, 0, ColCount() - 1);
}

void TQVGrideModel::UpdateRadif()
{
    for (int r = 1; r <= DataRowCount(); ++r)
        m_cells[allRow(r)][0] = QString::number(r);
    if (m_footerVisible)
        m_cells.last()[0] = QString::number(DataRowCount());
    if (DataRowCount() > 0 && m_updateDepth == 0)
        emit headerDataChanged(Qt::Vertical, 0, DataRowCount() - 1);
    emit FooterChanged();
}

void TQVGrideModel::UpdateFooter()
{
    updateFooterColumns(1, ColCount() - 1);
}

void TQVGrideModel::updateFooterColumns(int fromCol, int toCol)
{
    if (!m_footerVisible || m_inCalculate)
        return;
    m_inCalculate = true;
    // All sums in one walk over the rows, each still added up from the first row down.
    struct Sum
    {
        int col;
        double value = 0;
        bool failed = false;
    };
    std::vector<Sum> sums;
    for (int c = std::max(fromCol, 1); c <= toCol && c < ColCount(); ++c)
    {
        if (ColsAttrib.at(c).ECAttrib.has(TECATTRIBS::eaSum))
            sums.push_back({c});
    }
    for (int r = 1; r <= DataRowCount() && !sums.empty(); ++r)
    {
        const QStringList &cells = m_cells.at(allRow(r));
        for (Sum &sum : sums)
        {
            if (sum.failed)
                continue;
            try
            {
                sum.value += cellNumber(cells.at(sum.col));
            }
            catch (const DurvanException &e)
            {
                sum.failed = true;
                qCDebug(lcSheet) << "footer sum of column" << sum.col << "kept:" << e.what();
            }
        }
    }
    QStringList &footer = m_cells.last();
    for (const Sum &sum : sums)
    {
        if (sum.failed)
            continue;
        try
        {
            footer[sum.col] = FloatToMoneyText(sum.value);
        }
        catch (const DurvanException &e)
        {
            qCDebug(lcSheet) << "footer sum of column" << sum.col << "kept:" << e.what();
        }
    }
    m_inCalculate = false;
    emit FooterChanged();
}

double TQVGrideModel::ColumnSum(int iCol, int iFromRow, int iToRow) const
{
    static const QString outside;
    const bool column = iCol >= 0 && iCol < ColCount();
    double sum = 0;
    for (int r = iFromRow; r <= iToRow; ++r)
        sum += cellNumber(column && r >= 0 && r < RowCount() ? m_cells.at(allRow(r)).at(iCol) : outside);
    return sum;
}

int TQVGrideModel::GetColIndexByCaption(const QString &iCap) const
{
    const QString wanted = iCap.trimmed();
    for (int c = 0; c < ColCount(); ++c)
    {
        if (ColsAttrib.at(c).Caption.trimmed() == wanted)
            return c;
    }
    return -1;
}

TQVGrideCol TQVGrideModel::GetColAttribByCaption(const QString &iCap) const
{
    const int c = GetColIndexByCaption(iCap);
    if (c >= 0)
        return ColsAttrib.at(c);
    return ColsAttrib.value(0);
}

QString TQVGrideModel::GetAsText(const QString &iDelimiter, const QStringList &iColsCap) const
{
    QList<int> cols;
    for (const QString &caption : iColsCap)
    {
        const int c = GetColIndexByCaption(caption);
        if (c > 0)
            cols.append(c);
    }
    if (cols.isEmpty())
        return {};
    const QString delimiter = iDelimiter.isEmpty() ? u" "_s : iDelimiter;
    QString text;
    for (int r = 1; r <= DataRowCount(); ++r)
    {
        QStringList values;
        for (const int c : cols)
            values.append(IsFloatOnlyColumn(c) ? AutoFormatNumberText(Cell(c, r)) : Cell(c, r));
        text += values.join(delimiter) + u'\n';
    }
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

QString TQVGrideModel::FooterText(int col) const
{
    return m_footerVisible ? Cell(col, RowCount() - 1) : QString();
}

// ---- adding rows from a buffer ----------------------------------------------------------------

bool TQVGrideModel::AddBuffer(const QStringList &iBuff, bool iDistict, bool iCanExchange, int iCountColIndex)
{
    if (iBuff.isEmpty())
        return false;
    if (iCountColIndex >= 0 && StrToIntLoose(iBuff.value(iCountColIndex), -1) < 1)
        return false;
    const int match = iDistict ? firstMatchingRow(iBuff, iCanExchange) : -1;
    if (match > 0)
    {
        mergeInto(match, iBuff);
        return true;
    }
    const int row = appendRow();
    QStringList &cells = m_cells[allRow(row)];
    for (int c = 0; c < ColCount() && c < iBuff.size(); ++c)
        cells[c] = iBuff.at(c);
    if (m_updateDepth == 0)
        emit dataChanged(index(row - 1, 0), index(row - 1, ColCount() - 1));
    cellsChanged(0, row, ColCount() - 1, row);
    return true;
}

void TQVGrideModel::AddBufferToRow(const QStringList &cells, bool merge, bool allowExchange, int countCol)
{
    AddBuffer(cells, merge, allowExchange, countCol);
}

int TQVGrideModel::firstMatchingRow(const QStringList &buff, bool canExchange) const
{
    const QList<int> &exchange = DistinctData.ExchangeDistinct;
    for (int r = 1; r <= DataRowCount(); ++r)
    {
        bool allEqual = true;
        bool othersEqual = true;
        for (const auto &[src, dst] : DistinctData.DistinctCols)
        {
            Q_UNUSED(src);
            if (sameText(buff.value(dst)) == sameText(Cell(dst, r)))
                continue;
            allEqual = false;
            if (!exchange.contains(dst))
                othersEqual = false;
        }
        if (allEqual)
            return r;
        if (!canExchange || !othersEqual || exchange.isEmpty())
            continue;
        bool crosswise = true;
        const qsizetype k = exchange.size();
        for (qsizetype j = 0; j < k && crosswise; ++j)
            crosswise = sameText(buff.value(exchange.at(j))) == sameText(Cell(exchange.at(k - 1 - j), r));
        if (crosswise)
            return r;
    }
    return -1;
}

void TQVGrideModel::mergeInto(int row, const QStringList &buff)
{
    for (const auto &[src, dst] : DistinctData.MergeSumCols)
    {
        Q_UNUSED(src);
        SetCell(dst, row, addedNumbers(buff.value(dst), Cell(dst, row)));
    }
    for (const auto &[src, dst] : DistinctData.MergeStrCols)
    {
        Q_UNUSED(src);
        SetCell(dst, row, collectedText(Cell(dst, row), buff.value(dst)));
    }
}

// ---- layout and editors -----------------------------------------------------------------------

void TQVGrideModel::setExtraColsWidth(int width)
{
    m_extraColsWidth = width;
    emit LayoutChanged();
}

void TQVGrideModel::setAutoAddTaxability(bool on)
{
    m_autoAddTaxability = on;
    emit LayoutChanged();
}

void TQVGrideModel::setShowTaxCode(bool on)
{
    m_showTaxCode = on;
    emit LayoutChanged();
}

QList<int> TQVGrideModel::ColumnWidths(int clientWidth) const
{
    const int count = ColCount();
    const bool taxShown = m_autoAddTaxability && m_showTaxCode && count > 0;
    auto percentOf = [](const QString &width) { return width.contains(u'%'); };
    auto numberOf = [](const QString &width) {
        QString digits = width;
        digits.remove(u'%');
        return StrToIntLoose(digits.trimmed(), 0);
    };
    // While the tax-code column is shown it takes its share first and the other percentage
    // columns share what is left, so the columns still fill the client width.
    int width = clientWidth;
    if (taxShown && percentOf(ColsAttrib.at(count - 1).Width))
    {
        const int extra = count - 1 == 0 ? 0 : m_extraColsWidth;
        width -= (numberOf(ColsAttrib.at(count - 1).Width) + extra) * clientWidth / 100;
    }
    QList<int> widths;
    widths.reserve(count);
    for (int c = 0; c < count; ++c)
    {
        const TQVGrideCol &col = ColsAttrib.at(c);
        const int extra = c == 0 ? 0 : m_extraColsWidth;
        const int n = numberOf(col.Width) + extra;
        const bool isTax = m_autoAddTaxability && c == count - 1;
        if (isTax && !m_showTaxCode)
            widths.append(0);
        else if (!percentOf(col.Width))
            widths.append(n);
        else
            widths.append(n * (isTax ? clientWidth : width) / 100);
    }
    // Column 0 is drawn as the row numbers, not among the columns.
    if (m_stretchCol >= 1 && m_stretchCol < count && widths.at(m_stretchCol) > 0)
    {
        int used = 0;
        for (int c = 1; c < count; ++c)
            used += widths.at(c);
        widths[m_stretchCol] += std::max(0, clientWidth - used);
    }
    return widths;
}

void TQVGrideModel::setStretchCol(int col)
{
    if (col == m_stretchCol)
        return;
    m_stretchCol = col;
    emit LayoutChanged();
}

TQVGrideModel::EditorKind TQVGrideModel::ColumnEditor(int col) const
{
    if (col < 0 || col >= ColCount())
        return EditorKind::Plain;
    const TQVGrideCol &column = ColsAttrib.at(col);
    TQKStrings read;
    read.Init(u',', true);
    read.SetText(m_resolver->Read(column.DefValue, column.DefValue));
    if (column.ECAttrib.has(TECATTRIBS::eaList) || read.FIsList)
        return column.IsConst ? EditorKind::FixedList : EditorKind::List;
    switch (column.ECType)
    {
    case TECType::etDate:
        return m_miladiDate ? EditorKind::GregorianDate : EditorKind::SolarDate;
    case TECType::etImageAdr:
        return EditorKind::PicturePath;
    default:
        return EditorKind::Plain;
    }
}

QList<int> TQVGrideModel::RowsWithLineBreaks() const
{
    QList<int> rows;
    const int count = DataRowCount();
    for (int r = 1; r <= count; ++r)
    {
        const QStringList &cells = m_cells.at(allRow(r));
        for (qsizetype c = 1; c < cells.size(); ++c)
        {
            if (cells.at(c).contains(u'\n'))
            {
                rows.append(r - 1);
                break;
            }
        }
    }
    return rows;
}

TSeriesCalendar TQVGrideModel::SeriesCalendar(int col) const
{
    return ColumnEditor(col) == EditorKind::GregorianDate ? TSeriesCalendar::Gregorian : TSeriesCalendar::Solar;
}

QStringList TQVGrideModel::ColumnListItems(int col) const
{
    if (col < 0 || col >= ColCount())
        return {};
    const QString def = ColsAttrib.at(col).DefValue;
    TQKStrings list;
    list.Init(u',', true);
    list.SetText(isBracketedName(def) ? m_resolver->Read(def, def) : def);
    return list.GetArray();
}

QString TQVGrideModel::DefaultEditText(int col) const
{
    if (col < 0 || col >= ColCount())
        return {};
    TQKStrings list;
    list.Init(u',', true);
    list.SetText(ColsAttrib.at(col).GetResolvedDefValue(*m_resolver));
    return list.GetItem(0);
}

bool TQVGrideModel::EditsOnClick(int col) const
{
    if (col < 0 || col >= ColCount())
        return false;
    const TQVGrideCol &column = ColsAttrib.at(col);
    TECATTRIB listOnly;
    listOnly.include(TECATTRIBS::eaList);
    return column.ECType == TECType::etImageAdr || column.ECType == TECType::etDate
           || column.ECAttrib == listOnly;
}

// ---- free functions ---------------------------------------------------------------------------

namespace Durvan
{
bool CalculateAutoDistinct(const TQVGrideModel &src, TQVGrideModel &dst, const TAutoDistinctData &data)
{
    dst.BeginUpdate();
    dst.ClearDataRows();
    for (int i = 1; i <= src.DataRowCount(); ++i)
    {
        int match = -1;
        for (int j = 1; j <= dst.DataRowCount() && match < 0; ++j)
        {
            bool equal = true;
            for (const auto &[s, d] : data.DistinctCols)
                equal = equal && sameText(src.Cell(s, i)) == sameText(dst.Cell(d, j));
            if (equal)
                match = j;
        }
        if (match < 0)
        {
            dst.AddRow();
            const int row = dst.DataRowCount();
            // The first row of a group brings its merge-text values too, or they would be lost.
            for (const auto *pairs : {&data.DistinctCols, &data.MergeSumCols, &data.MergeStrCols})
                for (const auto &[s, d] : *pairs)
                    dst.SetCell(d, row, src.Cell(s, i));
            continue;
        }
        for (const auto &[s, d] : data.MergeSumCols)
            dst.SetCell(d, match, addedNumbers(src.Cell(s, i), dst.Cell(d, match)));
        for (const auto &[s, d] : data.MergeStrCols)
            dst.SetCell(d, match, collectedText(dst.Cell(d, match), src.Cell(s, i)));
    }
    dst.EndUpdate();
    return true;
}
} // namespace Durvan
