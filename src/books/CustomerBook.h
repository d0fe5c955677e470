#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include "books/BooksError.h"
#include "books/CustomerFields.h"
#include "foundation/DurvanDefines.h"
#include "foundation/Result.h"

namespace Durvan
{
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
    bool isOpen() const;
    // For a list model over `listQuery`.
    QSqlDatabase database() const;

    // All customers when `searchText` is empty, else those with the text in one of the searched
    // columns, literally (quotes, "%" and "_" match themselves).
    Result<QList<CustomerRecord>> search(const QString &searchText, CustomerSort sort) const;
    // The same rows as an executed query, for a list model.
    Result<QSqlQuery> listQuery(const QString &searchText, CustomerSort sort) const;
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

    QString m_path;
    QString m_connectionName;
};
} // namespace Durvan
