#include "books/CustomerBook.h"

// The book's index of its customers in memory: the file's commit count, rebuilding the index and
// keeping it current after the book's own writes.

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
std::optional<CustomerBook::FileMark> CustomerBook::fileMark(const QString &path)
{
    // SQLite counts the commits to a file in its header, for other connections to see, unless
    // the file keeps a write-ahead log (read and write versions 2) instead.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray header = file.read(100);
    if (header.size() < 28 || header.at(18) != 1 || header.at(19) != 1)
        return std::nullopt;
    const QFileInfo info(file);
    return FileMark{qFromBigEndian<quint32>(header.constData() + 24), info.size(), info.lastModified()};
}

namespace
{
// The record, then 1 when a searched column holds something other than text (a number or a blob
// from another program), whose text form LIKE compares has to be asked for.
QString indexSelect()
{
    QStringList plain;
    for (const QString &column : SEARCHED_COLUMNS)
        plain.append(u"typeof("_s + column + u") IN ('text', 'null')"_s);
    return u"SELECT "_s + selectColumns() + u", CASE WHEN "_s + plain.join(u" AND "_s) + u" THEN 0 ELSE 1 END FROM "_s
           + TABLE;
}

// SQLite may be built so that LIKE never matches a blob: the library in use answers for itself.
QString searchedAsTextSelect()
{
    QStringList casts;
    for (const QString &column : SEARCHED_COLUMNS)
    {
        casts.append(u"CASE WHEN typeof("_s + column + u") = 'blob' AND NOT (x'41' LIKE 'A') THEN NULL ELSE CAST("_s
                     + column + u" AS TEXT) END"_s);
    }
    return u"SELECT "_s + casts.join(u", "_s) + u" FROM "_s + TABLE + u" WHERE id = ?"_s;
}
} // namespace

Result<CustomerBook::Stamp> CustomerBook::stamp() const
{
    // Our own changes count every row this connection wrote, through the book or not; the data
    // version moves when another connection commits.
    auto read = run(u"SELECT total_changes(), data_version FROM pragma_data_version"_s);
    if (!read)
        return read.error();
    QSqlQuery &query = read.value();
    if (!query.next())
        return databaseError(query.lastError());
    return Stamp{query.value(0).toLongLong(), query.value(1).toLongLong()};
}

void CustomerBook::dropIndex() const
{
    m_index.reset();
    m_indexStamp = Stamp();
    m_keptMark.reset();
}

void CustomerBook::keepIndexWhileClosed()
{
    // The file's mark is read before the copy is checked: a commit before the mark fails the
    // check, a commit after it changes the mark.
    const std::optional<FileMark> mark = fileMark(m_path);
    if (!mark || !indexIsCurrent())
        return dropIndex();
    m_indexStamp = Stamp();
    m_keptMark = mark;
}

void CustomerBook::takeBackKeptIndex()
{
    if (!m_index || !m_keptMark)
        return dropIndex();
    // The other way round here: the stamp first, so a commit after it is seen by the next search.
    const Result<Stamp> now = stamp();
    const std::optional<FileMark> mark = fileMark(m_path);
    if (!now || !mark || !(*mark == *m_keptMark))
        return dropIndex();
    m_keptMark.reset();
    m_indexStamp = now.value();
}

Result<CustomerIndex::Row> CustomerBook::indexRow(const QSqlQuery &query) const
{
    static const int typeColumn = static_cast<int>(CustomerColumnNames().indexOf(u"CustType"_s));
    static const int codeColumn = static_cast<int>(CustomerColumnNames().indexOf(u"CustCode"_s));
    static const int nameColumn = static_cast<int>(CustomerColumnNames().indexOf(u"CustName"_s));
    static const std::vector<int> searchedColumns = [] {
        std::vector<int> columns;
        for (const QString &column : SEARCHED_COLUMNS)
            columns.push_back(static_cast<int>(CustomerColumnNames().indexOf(column)));
        return columns;
    }();
    const int columns = static_cast<int>(CustomerColumnNames().size());

    CustomerIndex::Row row;
    row.id = query.value(0).toLongLong();
    row.fields.reserve(columns);
    for (int column = 0; column < columns; ++column)
        row.fields.append(query.value(1 + column).toString());
    row.fields[typeColumn] = NormalizeCustType(row.fields.at(typeColumn));
    row.code = CustomerIndex::SortKey::from(query.value(1 + codeColumn));
    row.name = CustomerIndex::SortKey::from(query.value(1 + nameColumn));
    if (query.value(1 + columns).toInt() == 0)
    {
        for (const int column : searchedColumns)
            row.searched.append(row.fields.at(column));
        return row;
    }
    auto asText = run(searchedAsTextSelect(), {row.id});
    if (!asText)
        return asText.error();
    if (QSqlQuery &texts = asText.value(); texts.next())
    {
        for (int i = 0; i < static_cast<int>(searchedColumns.size()); ++i)
            row.searched.append(texts.value(i).toString());
    }
    return row;
}

Result<CustomerIndex *> CustomerBook::currentIndex() const
{
    const Result<Stamp> now = stamp();
    if (!now)
    {
        dropIndex();
        return now.error();
    }
    if (m_index && now.value() == m_indexStamp)
        return m_index.get();

    dropIndex();
    // The stamp is taken before the rows are read (or a read ahead is checked against the file):
    // a commit in between makes the next search read them again rather than miss it.
    std::unique_ptr<CustomerIndex> index = takeReadAhead();
    if (!index)
    {
        Result<std::unique_ptr<CustomerIndex>> read = readIndex();
        if (!read)
            return read.error();
        index = std::move(read).value();
    }
    m_index = std::move(index);
    m_indexStamp = now.value();
    qCDebug(lcBooks) << "read" << m_index->size() << "customers for searching";
    return m_index.get();
}

Result<std::unique_ptr<CustomerIndex>> CustomerBook::readIndex(const std::atomic<bool> *stop) const
{
    auto index = std::make_unique<CustomerIndex>();
    if (auto counted = run(u"SELECT count(*) FROM "_s + TABLE); counted && counted.value().next())
        index->reserve(counted.value().value(0).toLongLong());
    auto rows = run(indexSelect());
    if (!rows)
        return rows.error();
    QSqlQuery &query = rows.value();
    while (query.next())
    {
        if (stop && stop->load(std::memory_order_relaxed))
            return databaseError(u"the reading of the customers was stopped"_s);
        const Result<CustomerIndex::Row> row = indexRow(query);
        if (!row)
            return row.error();
        index->put(row.value());
    }
    if (query.lastError().isValid())
        return databaseError(query.lastError());
    return index;
}

Result<std::vector<int>> CustomerBook::findInIndex(const QString &searchText, CustomerSort sort) const
{
    const Result<CustomerIndex *> index = currentIndex();
    if (!index)
        return index.error();
    return index.value()->find(searchText, sort);
}

bool CustomerBook::indexIsCurrent() const
{
    if (!m_index)
        return false;
    const Result<Stamp> now = stamp();
    return now && now.value() == m_indexStamp;
}

void CustomerBook::afterOwnWrite(bool wasCurrent, bool written, qint64 id)
{
    if (!wasCurrent || !written)
    {
        dropIndex();
        return;
    }
    auto read = run(indexSelect() + u" WHERE id = ?"_s, {id});
    const Result<Stamp> now = stamp();
    if (!read || !now)
    {
        dropIndex();
        return;
    }
    QSqlQuery &query = read.value();
    if (query.next())
    {
        const Result<CustomerIndex::Row> row = indexRow(query);
        if (!row)
            return dropIndex();
        m_index->put(row.value());
    }
    else if (query.lastError().isValid())
    {
        return dropIndex();
    }
    else
    {
        m_index->erase(id);
    }
    // Only our own count moves on: a commit by another connection before this write still makes
    // the next search read the file again.
    m_indexStamp.ownChanges = now.value().ownChanges;
}
} // namespace Durvan
