/*
 * Writes the customer book: single inserts, updates and removals, clearing it, and importing and
 * exporting rows. Each single-row write notes whether the copy in memory was current before it
 * runs the statement, then passes that and the outcome to `afterOwnWrite`, which keeps or drops
 * the copy. Clearing and importing drop the copy outright. An import first checks every named
 * column against the import fields, then inserts all rows through one prepared statement inside
 * one transaction. An export checks its columns first and then reads the customers through
 * `search`.
 */
#include "books/CustomerBook.h"

// Writing the book: one customer at a time, all of them, and rows imported and exported.

#include <atomic>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QVariant>
#include <QtEndian>

#include "books/CustomerBookSql.h"
#include "books/CustomerIndex.h"
#include "foundation/Logging.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan::CustomerBookSql;

namespace Durvan
{
namespace
{
// A column the caller named, as our own constant: no caller text ever reaches the statement.
QString knownColumn(const QList<CustomerColumn> &allowed, const QString &column)
{
    // Returns the allowed list's own string, so the SQL is built only from this program's
    // constants.
    for (const CustomerColumn &field : allowed)
    {
        if (field.name == column)
            return field.name;
    }
    return QString();
}
} // namespace

Result<qint64> CustomerBook::insert(const CustomerRecord &record)
{
    QVariantList values;
    for (const QString &column : CustomerColumnNames())
        values.append(record.value(column));
    // One "?" per column, in the same order as the values above.
    const QString marks = QStringList(CustomerColumnNames().size(), u"?"_s).join(u", "_s);
    // Taken before the write, since after it the file always differs from the copy.
    const bool wasCurrent = indexIsCurrent();
    const auto inserted =
        run(u"INSERT INTO "_s + TABLE + u" ("_s + CustomerColumnNames().join(u", "_s) + u") VALUES ("_s + marks + u')',
            values);
    if (!inserted)
    {
        // A failed insert has no id to hand over, so the copy is dropped.
        dropIndex();
        return inserted.error();
    }
    const qint64 id = inserted.value().lastInsertId().toLongLong();
    afterOwnWrite(wasCurrent, true, id);
    return id;
}

Result<void> CustomerBook::update(const CustomerRecord &record)
{
    QVariantList values;
    QStringList assignments;
    for (const QString &column : CustomerColumnNames())
    {
        assignments.append(column + u" = ?"_s);
        values.append(record.value(column));
    }
    // The id is bound last, for the WHERE placeholder.
    values.append(record.id);
    const bool wasCurrent = indexIsCurrent();
    const auto updated =
        run(u"UPDATE "_s + TABLE + u" SET "_s + assignments.join(u", "_s) + u" WHERE id = ?"_s, values);
    // Called before the error is checked, so the copy is updated or dropped in either case.
    afterOwnWrite(wasCurrent, updated.ok(), record.id);
    if (!updated)
        return updated.error();
    return {};
}

Result<void> CustomerBook::remove(qint64 id)
{
    const bool wasCurrent = indexIsCurrent();
    const auto removed = run(u"DELETE FROM "_s + TABLE + u" WHERE id = ?"_s, {id});
    afterOwnWrite(wasCurrent, removed.ok(), id);
    if (!removed)
        return removed.error();
    return {};
}

Result<void> CustomerBook::deleteAll()
{
    // Dropped before the statement, so the copy never lists customers that may have been deleted.
    dropIndex();
    const auto removed = run(u"DELETE FROM "_s + TABLE);
    if (!removed)
        return removed.error();
    return {};
}

Result<int> CustomerBook::importRows(const QStringList &columns, const QList<QStringList> &rows)
{
    QStringList targets;
    for (const QString &column : columns)
    {
        // Every column is checked before anything is written, so an unknown name changes nothing.
        const QString known = knownColumn(CustomerImportFields(), column);
        if (known.isEmpty())
            return makeError(beUnknownField, u"ستون ناشناخته برای ورود اطلاعات مشتری: "_s + column);
        if (!targets.contains(known))
            targets.append(known);
    }
    // For example, columns {CustName, CustName} give a single target CustName, and the row takes
    // the later cell.
    if (targets.isEmpty() || rows.isEmpty())
        return 0;
    // A workbook names no kind: an imported customer is of the kind the window gives a new one,
    // so an invoice made out to it carries a buyer type like any other customer's.
    const QString kindColumn = u"CustType"_s;
    targets.append(kindColumn);
    dropIndex();

    QSqlQuery query(database());
    const QString marks = QStringList(targets.size(), u"?"_s).join(u", "_s);
    // Prepared before BEGIN, so a bad statement leaves no transaction open.
    if (!query.prepare(u"INSERT INTO "_s + TABLE + u" ("_s + targets.join(u", "_s) + u") VALUES ("_s + marks + u')'))
        return databaseError(query.lastError());
    if (const auto begin = run(u"BEGIN IMMEDIATE"_s); !begin)
        return begin.error();
    for (const QStringList &row : rows)
    {
        CustomerRecord record;
        record.CustType = CustomerKinds().first();
        // A field named by two columns takes the later cell, as if typed in turn.
        for (qsizetype i = 0; i < columns.size(); ++i)
        {
            // A row shorter than the columns yields empty cells for the missing ones.
            const QString cell = row.value(i);
            record.setValue(columns.at(i), IsPhoneColumn(columns.at(i)) ? StoredPhone(cell) : cell);
        }
        for (const QString &target : std::as_const(targets))
            query.addBindValue(record.value(target));
        if (!query.exec())
        {
            const Error error = databaseError(query.lastError());
            (void)run(u"ROLLBACK"_s);
            return error;
        }
    }
    if (const auto commit = run(u"COMMIT"_s); !commit)
    {
        (void)run(u"ROLLBACK"_s);
        return commit.error();
    }
    // Every row given counts, since each has either been added or the whole import has been rolled
    // back.
    return static_cast<int>(rows.size());
}

Result<QList<QStringList>> CustomerBook::exportRows(const QStringList &columns, const QString &searchText,
                                                    CustomerSort sort) const
{
    for (const QString &column : columns)
    {
        // Every column is checked before searching, so an unknown name reads nothing.
        if (knownColumn(CustomerExportFields(), column).isEmpty())
            return makeError(beUnknownField, u"ستون ناشناخته برای خروجی مشتری: "_s + column);
    }
    const Result<QList<CustomerRecord>> records = search(searchText, sort);
    if (!records)
        return records.error();
    QList<QStringList> table;
    table.reserve(records.value().size());
    for (const CustomerRecord &record : records.value())
    {
        QStringList line;
        for (const QString &column : columns)
            line.append(IsPhoneColumn(column) ? ShownPhone(record.value(column)) : record.value(column));
        table.append(line);
    }
    return table;
}
} // namespace Durvan
