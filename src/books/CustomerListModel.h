#pragma once

#include <optional>
#include <vector>

#include <QAbstractTableModel>
#include <QString>

#include "books/CustomerBook.h"
#include "books/CustomerRow.h"
#include "foundation/Result.h"

namespace Durvan
{
// The customers of the last listing as a table, for the customer window's grid and its bound
// edits. One row at a time can hold changes not yet written, as a record being edited does: the
// changes go to the book when the row is posted, or when another row is changed; a new row lives
// only in the model until it is posted.
// Rows are kept packed as the book lists them; a cell's text is made when a view asks for it, so
// a long listing costs a copy of references, not a string per cell.
class CustomerListModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomerListModel)

public:
    // Every column of the table, in table order.
    enum Column
    {
        CustCode,
        CustName,
        CustPName,
        CustBCode,
        CustPCode,
        CustTell,
        CustMobile,
        CustWeb,
        CustAdr,
        CustAdrOstan,
        CustAdrMCity,
        CustAdrCity,
        CustSMCode,
        CustSSCode,
        CustEmail,
        CustFax,
        CustAcc,
        CustBDate,
        SocialAdr,
        CustType,
        CustCompany,
        ColumnCount
    };
    // The column's text as stored: telephone and mobile with their "|". The display role gives
    // them without it, as every reader does.
    static constexpr int StoredRole = Qt::UserRole + 1;

    explicit CustomerListModel(CustomerBook &book, QObject *parent = nullptr);

    static int columnOf(const QString &name);
    static QString columnName(int column);

    // Lists the book again: everyone, or those holding the search text. Changes not yet posted
    // are dropped. Without an open book the list is empty.
    Result<void> reload(const QString &searchText, CustomerSort sort);
    const QString &searchText() const { return m_searchText; }
    CustomerSort sort() const { return m_sort; }

    CustomerRecord record(int row) const { return m_rows.at(size_t(row)).record(); }
    // The row holding changes not yet written, or -1.
    int pendingRow() const { return m_pending ? m_pending->row : -1; }
    bool hasPendingChanges() const { return m_pending.has_value(); }
    // While rows come or go: the views move their current row then, and nothing may be
    // written meanwhile.
    bool rowsChanging() const { return m_rowsChanging; }

    // The user began to change the row, in a bound control: it holds changes from now on, before
    // the control hands its text over (another row's changes are written first). False when they
    // could not be.
    bool edit(int row);
    // Whether the pending row differs from what it was: a new row from a customer never filled.
    bool pendingDiffers() const;
    // Writes the pending row to the book; nothing to do when no row is pending. A failure is
    // also announced by writeFailed. The views' own submit() and revert() calls, which come
    // with every move of their current row, change nothing: the window posts and cancels.
    Result<void> post();
    // Drops the pending changes; a new row goes again.
    void cancel();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Telephone and mobile take the typed number and store it behind a "|" (the stored role
    // takes the stored text as it is).
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // One new, empty row at the end; it stays until posted or cancelled.
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    // Deletes the customer from the book at once.
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

signals:
    // A write to the book failed; the message is the database's.
    void writeFailed(const QString &message);
    void pendingChanged(bool pending);

private:
    struct Pending
    {
        int row = -1;
        CustomerRow original; // id 0 for a new row
    };
    // Before a change to `row`: another row's changes are posted first.
    bool beginChange(int row);
    void setPending(std::optional<Pending> pending);
    void removeRowNow(int row);

    CustomerBook &m_book;
    std::vector<CustomerRow> m_rows;
    std::optional<Pending> m_pending;
    QString m_searchText;
    CustomerSort m_sort = CustomerSort::CodeAscending;
    bool m_rowsChanging = false;
};
} // namespace Durvan
