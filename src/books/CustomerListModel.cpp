/*
 * Holds the rows of the last listing in m_rows and lets one row at a time carry unwritten edits,
 * tracked by m_pending together with a copy of that row from before the edit. setData and edit
 * both go through beginChange, which posts any other pending row first, so a change to a second
 * row writes the first. post inserts a row whose id is 0 and updates any other, while cancel
 * restores the saved copy or drops a new row. m_rowsChanging is set around every reset, insert and
 * remove, so setData and edit refuse writes while views move their current row.
 */
#include "books/CustomerListModel.h"

#include "books/CustomerFields.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
// A new customer is of the kind the window offers first, as its kind box shows it.
CustomerRecord freshRecord()
{
    CustomerRecord fresh;
    fresh.CustType = CustomerKinds().first();
    return fresh;
}
} // namespace

CustomerListModel::CustomerListModel(CustomerBook &book, QObject *parent) : QAbstractTableModel(parent), m_book(book)
{
}

int CustomerListModel::columnOf(const QString &name)
{
    // indexOf gives -1 for a name not in the list, so an unknown name yields column -1.
    return static_cast<int>(CustomerColumnNames().indexOf(name));
}

QString CustomerListModel::columnName(int column)
{
    // value() gives an empty string for a column outside the list instead of failing.
    return CustomerColumnNames().value(column);
}

Result<void> CustomerListModel::reload(const QString &searchText, CustomerSort sort)
{
    // The request is kept even when the book is closed or the search fails, so searchText() and
    // sort() report what was last asked.
    m_searchText = searchText;
    m_sort = sort;
    std::vector<CustomerRow> rows;
    Result<void> outcome;
    if (m_book.isOpen())
    {
        // On failure m_rows is left empty and the error is returned; the reset below still runs,
        // so views never keep rows from an older listing.
        Result<std::vector<CustomerRow>> found = m_book.searchRows(searchText, sort);
        if (found)
            rows = std::move(found).value();
        else
            outcome = found.error();
    }
    // A pending edit is dropped unwritten here: after the reset its row number would no longer
    // point at the same customer.
    setPending(std::nullopt);
    m_rowsChanging = true;
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    m_rowsChanging = false;
    return outcome;
}

int CustomerListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CustomerListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CustomerListModel::data(const QModelIndex &index, int role) const
{
    // IndexIsValid also checks the row and column against rowCount and columnCount, so the at()
    // calls below stay in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (role != StoredRole && role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    // Only this one cell's text is copied out of the packed row, and only when a view asks for it.
    const QString stored = m_rows.at(size_t(index.row())).field(index.column()).toString();
    if (role == StoredRole)
        return stored;
    // Display and edit roles show a phone through ShownPhone and a kind through NormalizeCustType;
    // StoredRole above returned the raw text.
    if (IsPhoneColumn(CustomerColumnNames().at(index.column())))
        return ShownPhone(stored);
    if (index.column() == CustType)
        return NormalizeCustType(stored);
    return stored;
}

QVariant CustomerListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers, other roles and sections outside the table are left to the base class.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The list names the code by its longer title.
    if (section == CustCode)
        return u"شماره/کد اشتراک"_s;
    return CustomerDefaultCaption(CustomerColumnNames().at(section));
}

Qt::ItemFlags CustomerListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Every valid cell claims to be editable; whether a write is taken is decided in setData.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool CustomerListModel::beginChange(int row)
{
    // The row is already pending, so there is nothing to post and its saved copy must not be
    // replaced.
    if (m_pending && m_pending->row == row)
        return true;
    // Another row is pending, so it is written first; if that write fails, the new change is
    // refused and the other row stays pending.
    if (m_pending && !post())
        return false;
    // The copy taken here is the row from before this edit; cancel restores it and pendingDiffers
    // compares against it.
    setPending(Pending{row, m_rows.at(size_t(row))});
    return true;
}

void CustomerListModel::setPending(std::optional<Pending> pending)
{
    const bool was = m_pending.has_value();
    m_pending = std::move(pending);
    // Emitted only when the state flips between none and some. Going from one pending row to
    // another through post() emits false and then true.
    if (was != m_pending.has_value())
        emit pendingChanged(m_pending.has_value());
}

bool CustomerListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Writes are refused while rows come or go, and only the edit and stored roles are accepted.
    if (m_rowsChanging || !checkIndex(index, CheckIndexOption::IndexIsValid)
        || (role != Qt::EditRole && role != StoredRole))
        return false;
    const QString &name = CustomerColumnNames().at(index.column());
    QString text = value.toString();
    // Only the edit role converts a typed phone to its stored form; StoredRole text is stored as
    // given.
    if (role == Qt::EditRole && IsPhoneColumn(name))
        text = StoredPhone(text);
    const int row = index.row();
    // An unchanged value succeeds without making the row pending, so a view that writes back the
    // same text does not start an edit.
    if (m_rows.at(size_t(row)).field(index.column()) == text)
        return true;
    if (!beginChange(row))
        return false;
    // The row is replaced by a new CustomerRow instead of being changed in place, so the pending
    // copy keeps the old texts.
    CustomerRecord changed = m_rows[size_t(row)].record();
    changed.setValue(name, text);
    m_rows[size_t(row)] = CustomerRow(changed);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole, StoredRole});
    return true;
}

bool CustomerListModel::edit(int row)
{
    if (m_rowsChanging || row < 0 || row >= rowCount())
        return false;
    return beginChange(row);
}

bool CustomerListModel::pendingDiffers() const
{
    if (!m_pending)
        return false;
    const CustomerRecord now = m_rows.at(size_t(m_pending->row)).record();
    // A new row (saved id 0) is compared with a fresh record. The ids are made equal, so the
    // record number alone never counts as a difference.
    CustomerRecord before = m_pending->original.id() == 0 ? freshRecord() : m_pending->original.record();
    before.id = now.id;
    return !(now == before);
}

bool CustomerListModel::insertRows(int row, int count, const QModelIndex &parent)
{
    // Only a single row appended at the end is accepted; any other row or count is refused.
    if (parent.isValid() || count != 1 || row != rowCount())
        return false;
    // A pending row is posted first; if that fails, no row is added.
    if (m_pending && !post())
        return false;
    m_rowsChanging = true;
    beginInsertRows(QModelIndex(), row, row);
    m_rows.emplace_back(freshRecord());
    endInsertRows();
    m_rowsChanging = false;
    // An empty CustomerRow, with id 0, marks the pending row as new, so cancel removes it instead
    // of restoring it.
    setPending(Pending{row, CustomerRow()});
    return true;
}

bool CustomerListModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || count != 1 || row < 0 || row >= rowCount())
        return false;
    // A row not yet posted has id 0. It is only taken out of the model, and nothing is deleted
    // from the book.
    const qint64 id = m_pending && m_pending->row == row ? m_pending->original.id() : m_rows.at(size_t(row)).id();
    if (id != 0)
    {
        if (const Result<void> removed = m_book.remove(id); !removed)
        {
            emit writeFailed(removed.error().message);
            return false;
        }
    }
    if (m_pending && m_pending->row == row)
        setPending(std::nullopt);
    removeRowNow(row);
    // A pending row after the removed one moves up with it: pending at 5, remove 2, pending
    // becomes 4.
    if (m_pending && m_pending->row > row)
        --m_pending->row;
    return true;
}

void CustomerListModel::removeRowNow(int row)
{
    m_rowsChanging = true;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
    m_rowsChanging = false;
}

Result<void> CustomerListModel::post()
{
    if (!m_pending)
        return {};
    CustomerRecord record = m_rows[size_t(m_pending->row)].record();
    Result<void> written;
    // Id 0 means the row was never inserted. The record number returned is written into the row,
    // so the next post updates it instead of inserting again.
    if (record.id == 0)
    {
        const Result<qint64> inserted = m_book.insert(record);
        if (inserted)
        {
            record.id = inserted.value();
            m_rows[size_t(m_pending->row)] = CustomerRow(record);
        }
        else
        {
            written = inserted.error();
        }
    }
    else
    {
        written = m_book.update(record);
    }
    // On failure the row stays pending, so the user can correct it and post again.
    if (!written)
    {
        emit writeFailed(written.error().message);
        return written;
    }
    setPending(std::nullopt);
    return {};
}

void CustomerListModel::cancel()
{
    if (!m_pending)
        return;
    // Dropped first: the views move their current row while the row goes, and that must not
    // write it.
    const Pending pending = *m_pending;
    setPending(std::nullopt);
    if (pending.original.id() == 0)
    {
        // A new row was never written, so cancelling removes it from the model.
        removeRowNow(pending.row);
    }
    else
    {
        m_rows[size_t(pending.row)] = pending.original;
        // Every column of the restored row is announced, since any of them may have changed.
        emit dataChanged(index(pending.row, 0), index(pending.row, ColumnCount - 1));
    }
}
} // namespace Durvan
