#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include "books/BooksError.h"
#include "books/CustomerFields.h"
#include "books/CustomerIndex.h"
#include "books/CustomerRow.h"
#include "foundation/DurvanDefines.h"
#include "foundation/Result.h"

class QObject;
class QSqlError;

namespace Durvan
{
// Heads what the user is told when SQLite finds the customer database damaged, or no database at
// all: the file's name follows, and SQLite's own words come on a detail line below.
inline const QString CUSTOMER_DB_DAMAGED_TEXT = QStringLiteral("فایل دیتابیس مشتریان آسیب دیده است : ");
// Heads what the user is told when something other than a file (a folder) stands under the
// customer database's name; the name follows.
inline const QString CUSTOMER_DB_NOT_A_FILE_TEXT = QStringLiteral("فایل دیتابیس مشتریان یک پوشه است و باز نمی شود : ");

// One row of the customer table, as stored: telephone and mobile keep their leading "|".
struct CustomerRecord
{
    qint64 id = 0; // 0 until the row is stored
    QString CustCode;
    QString CustName;
    QString CustPName;
    QString CustBCode;
    QString CustPCode;
    QString CustTell;
    QString CustMobile;
    QString CustWeb;
    QString CustAdr;
    QString CustAdrOstan;
    QString CustAdrMCity;
    QString CustAdrCity;
    QString CustSMCode;
    QString CustSSCode;
    QString CustEmail;
    QString CustFax;
    QString CustAcc;
    QString CustBDate;
    QString SocialAdr;
    QString CustType;
    QString CustCompany;

    // A column's value by its name; empty for an unknown name.
    QString value(const QString &column) const;
    void setValue(const QString &column, const QString &text);

    bool operator==(const CustomerRecord &) const = default;
};

// The customer book in its SQLite file. The connection is opened only while it is needed and
// belongs to the thread that opened it. Every statement binds its values; column names and the
// order come from fixed lists.
// Searches run over a copy of the customers in memory, read on the first search after opening and
// kept up to date by the book's own writes; a write by another connection is noticed before the
// next search and the copy is read again. A window can have the copy read ahead on a worker thread
// (`prepareSearches`), so that a large book is not read on its first key.
class CustomerBook
{
public:
    // The run's customer database unless another file is named.
    explicit CustomerBook(QString path = CustomerDbPath());
    ~CustomerBook();
    CustomerBook(const CustomerBook &) = delete;
    CustomerBook &operator=(const CustomerBook &) = delete;

    const QString &path() const { return m_path; }

    // Opens the file (creating it with an empty table when it does not exist yet) and brings an
    // older table up to the current columns.
    Result<void> open();
    // Every query handed out must be gone before closing.
    void close();
    // Starts reading the copy in memory on a worker thread, over a connection of its own, unless a
    // copy is held or already being read. The first search that needs a copy takes it, waiting for
    // the rest of the read if it is not done, provided the file has not changed since the read
    // began; otherwise that search reads the book itself, as without this call. A read ahead
    // outlives a close and is stopped when the book goes. The copy comes in the order `sort`
    // already, which a first listing of the whole book would otherwise spend most of its time on.
    // A read that finds the file damaged (a page SQLite cannot read, which opening the file does
    // not reach) calls `damaged` with the error, on the thread of `teller` through its event
    // loop; the teller must outlive the book.
    void prepareSearches(CustomerSort sort = CustomerSort::CodeAscending, QObject *teller = nullptr,
                         std::function<void(const Error &)> damaged = {});
    bool isOpen() const;
    // For a list model over `listQuery`. Writes made through it are noticed by the next search.
    QSqlDatabase database() const;

    // All customers when `searchText` is empty, else those with the text in one of the searched
    // columns, literally (quotes, "%" and "_" match themselves).
    Result<QList<CustomerRecord>> search(const QString &searchText, CustomerSort sort) const;
    // The same rows as `search` finds, packed: a list of many rows is made without a string per
    // column and row.
    Result<std::vector<CustomerRow>> searchRows(const QString &searchText, CustomerSort sort) const;
    // The same rows as an executed query, for a list model.
    Result<QSqlQuery> listQuery(const QString &searchText, CustomerSort sort) const;
    // The same search done by SQLite alone, row by row: the yardstick of `search`, and its way for
    // the texts the copy in memory cannot match alike.
    Result<QList<CustomerRecord>> searchInDatabase(const QString &searchText, CustomerSort sort) const;
    // One line per customer whose mobile, every "|" removed, is longer than 9 characters:
    // the mobile, "|" and the name.
    Result<QStringList> mobileList(const QString &searchText, CustomerSort sort) const;

    Result<qint64> insert(const CustomerRecord &record);
    Result<void> update(const CustomerRecord &record);
    Result<void> remove(qint64 id);
    Result<void> deleteAll();

    // Appends one customer per row: `columns` names the import columns the row's cells go into
    // (telephone and mobile get their "|"). Nothing is added when no column is named. All rows
    // or none are added. Gives the number of rows added.
    Result<int> importRows(const QStringList &columns, const QList<QStringList> &rows);
    // The export columns' values of the listed customers, telephone and mobile without "|".
    Result<QList<QStringList>> exportRows(const QStringList &columns, const QString &searchText,
                                          CustomerSort sort) const;

private:
    Result<void> createTable();
    Result<void> upgrade();
    Result<QStringList> tableColumns(const QString &table) const;
    Result<QSqlQuery> run(const QString &sql, const QVariantList &values = {}) const;
    Result<QSqlQuery> selectQuery(const QString &searchText, CustomerSort sort, bool forwardOnly) const;
    Error databaseError(const QString &text) const;
    Error databaseError(const QSqlError &error) const;

    struct Stamp
    {
        qint64 ownChanges = -1;
        qint64 dataVersion = -1;
        bool operator==(const Stamp &) const = default;
    };
    Result<Stamp> stamp() const;
    // The copy in memory, read again when the file changed since it was read.
    Result<CustomerIndex *> currentIndex() const;
    // Every row of the book as the copy keeps it; ends early with an error once `stop` is set.
    Result<std::unique_ptr<CustomerIndex>> readIndex(const std::atomic<bool> *stop = nullptr) const;
    // The copy read ahead, when there is one and the file is as it was when the read began.
    std::unique_ptr<CustomerIndex> takeReadAhead() const;
    // One row of `indexSelect` as the copy in memory keeps it.
    Result<CustomerIndex::Row> indexRow(const QSqlQuery &query) const;
    // Positions in `m_index` of the rows found.
    Result<std::vector<int>> findInIndex(const QString &searchText, CustomerSort sort) const;
    // Around one of the book's own writes of one row: the copy takes the row as now stored, or is
    // dropped when it was out of date before the write or the write failed.
    bool indexIsCurrent() const;
    void afterOwnWrite(bool wasCurrent, bool written, qint64 id);
    void dropIndex() const;
    // The copy outlives a close while nothing can change the file unseen, and is taken back on
    // opening when the file is as it was: a quick search opens and closes the book each time.
    struct FileMark
    {
        quint32 commits = 0;
        qint64 size = 0;
        QDateTime modified;
        bool operator==(const FileMark &) const = default;
    };
    static std::optional<FileMark> fileMark(const QString &path);
    void keepIndexWhileClosed();
    void takeBackKeptIndex();

    QString m_path;
    QString m_connectionName;
    mutable std::unique_ptr<CustomerIndex> m_index;
    mutable Stamp m_indexStamp;
    mutable std::optional<FileMark> m_keptMark;
    struct ReadAhead;
    // Stops the worker and waits for it; defined beside the read ahead, which is known only there.
    struct ReadAheadDeleter
    {
        void operator()(ReadAhead *readAhead) const;
    };
    mutable std::unique_ptr<ReadAhead, ReadAheadDeleter> m_readAhead;
};
} // namespace Durvan
