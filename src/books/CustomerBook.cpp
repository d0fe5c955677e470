#include "books/CustomerBook.h"

#include <atomic>
#include <utility>

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <QFileInfo>
#include <QSqlError>
#include <QVariant>

#include "books/CustomerIndex.h"
#include "foundation/Logging.h"

using namespace Qt::Literals::StringLiterals;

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
const QString TABLE = u"cust"_s;
const QString NEW_TABLE = u"custNew"_s;
const QString OLD_TABLE = u"cust_old"_s;
const QString SOCIAL_ADR = u"SocialAdr"_s;

// Columns that older books were given one by one before the table was rebuilt.
const QStringList ADDED_COLUMNS = {u"CustType"_s, u"CustBDate"_s, u"CustCompany"_s};
const QStringList SEARCHED_COLUMNS = {
    u"CustCode"_s, u"CustName"_s, u"CustTell"_s, u"CustMobile"_s, u"CustAdr"_s, u"CustAdrCity"_s, u"CustCompany"_s,
};

using TextMember = QString CustomerRecord::*;
const std::pair<QString, TextMember> RECORD_MEMBERS[] = {
    {u"CustCode"_s, &CustomerRecord::CustCode},         {u"CustName"_s, &CustomerRecord::CustName},
    {u"CustPName"_s, &CustomerRecord::CustPName},       {u"CustBCode"_s, &CustomerRecord::CustBCode},
    {u"CustPCode"_s, &CustomerRecord::CustPCode},       {u"CustTell"_s, &CustomerRecord::CustTell},
    {u"CustMobile"_s, &CustomerRecord::CustMobile},     {u"CustWeb"_s, &CustomerRecord::CustWeb},
    {u"CustAdr"_s, &CustomerRecord::CustAdr},           {u"CustAdrOstan"_s, &CustomerRecord::CustAdrOstan},
    {u"CustAdrMCity"_s, &CustomerRecord::CustAdrMCity}, {u"CustAdrCity"_s, &CustomerRecord::CustAdrCity},
    {u"CustSMCode"_s, &CustomerRecord::CustSMCode},     {u"CustSSCode"_s, &CustomerRecord::CustSSCode},
    {u"CustEmail"_s, &CustomerRecord::CustEmail},       {u"CustFax"_s, &CustomerRecord::CustFax},
    {u"CustAcc"_s, &CustomerRecord::CustAcc},           {u"CustBDate"_s, &CustomerRecord::CustBDate},
    {u"SocialAdr"_s, &CustomerRecord::SocialAdr},       {u"CustType"_s, &CustomerRecord::CustType},
    {u"CustCompany"_s, &CustomerRecord::CustCompany},
};

TextMember memberOf(const QString &column)
{
    for (const auto &[name, member] : RECORD_MEMBERS)
    {
        if (name == column)
            return member;
    }
    return nullptr;
}

QString selectColumns()
{
    return u"id, "_s + CustomerColumnNames().join(u", "_s);
}

// Longer search texts go to SQLite: nobody types them, and SQLite's own limit on a pattern's
// length then answers as it always did.
constexpr qsizetype LONGEST_INDEXED_TEXT = 1000;

bool searchedInMemory(const QString &text)
{
    return text.size() <= LONGEST_INDEXED_TEXT && CustomerIndex::canMatch(text);
}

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

const std::vector<TextMember> &membersInTableOrder()
{
    static const std::vector<TextMember> members = [] {
        std::vector<TextMember> list;
        for (const QString &column : CustomerColumnNames())
            list.push_back(memberOf(column));
        return list;
    }();
    return members;
}

CustomerRecord recordAt(const CustomerIndex &index, int slot)
{
    CustomerRecord record;
    record.id = index.id(slot);
    int column = 0;
    for (const TextMember member : membersInTableOrder())
        record.*member = index.field(slot, column++).toString();
    return record;
}

QString sortSuffix(CustomerSort sort)
{
    switch (sort)
    {
    case CustomerSort::CodeDescending: return u" ORDER BY CustCode DESC"_s;
    case CustomerSort::NameAscending: return u" ORDER BY CustName ASC"_s;
    case CustomerSort::NameDescending: return u" ORDER BY CustName DESC"_s;
    case CustomerSort::CodeAscending: break;
    }
    return u" ORDER BY CustCode ASC"_s;
}

// The search text between "%" signs, its own "%", "_" and "\" escaped so they match themselves.
QString likePattern(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (const QChar c : text)
    {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return u'%' + escaped + u'%';
}

// Every text column is declared TEXT, so codes and numbers keep their leading zeros.
QString createTableSql(const QString &table)
{
    QString sql = u"CREATE TABLE "_s + table + u" (id INTEGER PRIMARY KEY AUTOINCREMENT"_s;
    for (const QString &column : CustomerColumnNames())
        sql += u", "_s + column + u" TEXT"_s;
    return sql + u')';
}

CustomerRecord recordFrom(const QSqlQuery &query)
{
    CustomerRecord record;
    record.id = query.value(0).toLongLong();
    int at = 1;
    for (const QString &column : CustomerColumnNames())
        record.*memberOf(column) = query.value(at++).toString();
    record.CustType = NormalizeCustType(record.CustType);
    return record;
}

QString connectionName()
{
    static std::atomic<int> counter{0};
    return u"durvan.customers."_s + QString::number(++counter);
}

// A column the caller named, as our own constant: no caller text ever reaches the statement.
QString knownColumn(const QList<CustomerColumn> &allowed, const QString &column)
{
    for (const CustomerColumn &field : allowed)
    {
        if (field.name == column)
            return field.name;
    }
    return QString();
}
} // namespace

QString CustomerRecord::value(const QString &column) const
{
    const TextMember member = memberOf(column);
    return member ? this->*member : QString();
}

void CustomerRecord::setValue(const QString &column, const QString &text)
{
    if (const TextMember member = memberOf(column))
        this->*member = text;
}

CustomerBook::CustomerBook(QString path) : m_path(std::move(path)), m_connectionName(connectionName()) {}

CustomerBook::~CustomerBook()
{
    close();
}

bool CustomerBook::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && database().isOpen();
}

QSqlDatabase CustomerBook::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

Error CustomerBook::databaseError(const QString &text) const
{
    return makeError(beDatabase, u"خطای زیر در هنگام اتصال به دیتابیس رخ داده است:"_s + u'\n' + text);
}

Result<QSqlQuery> CustomerBook::run(const QString &sql, const QVariantList &values) const
{
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return databaseError(query.lastError().text());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        return databaseError(query.lastError().text());
    return query;
}

Result<void> CustomerBook::open()
{
    if (isOpen())
        return {};
    // SQLite opens a nameless database in memory: every save would vanish with it.
    if (m_path.trimmed().isEmpty())
        return databaseError(u"the customer book has no file"_s);
    const bool existed = QFileInfo::exists(m_path);
    if (!existed && !QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return databaseError(m_path);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connectionName);
        db.setDatabaseName(m_path);
        // Another program holding the write lock is waited for, not failed at once.
        db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=5000"_s);
        if (!db.open())
        {
            const QString text = db.lastError().text();
            db = QSqlDatabase();
            close();
            return databaseError(text);
        }
    }
    auto fail = [this](const Error &error) {
        close();
        return error;
    };
    if (const auto synchronous = run(u"PRAGMA synchronous = FULL"_s); !synchronous)
        return fail(synchronous.error());
    auto tables = run(u"SELECT name FROM sqlite_master WHERE type = 'table'"_s);
    if (!tables)
        return fail(tables.error());
    QStringList tableNames;
    for (QSqlQuery query = std::move(tables).value(); query.next();)
        tableNames.append(query.value(0).toString());
    if (!tableNames.contains(TABLE, Qt::CaseInsensitive))
    {
        // Only a new, empty file gets a table; a file of something else is left alone.
        if (!tableNames.isEmpty())
            return fail(databaseError(u"no such table: "_s + TABLE));
        if (const Result<void> created = createTable(); !created)
            return fail(created.error());
    }
    if (const Result<void> upgraded = upgrade(); !upgraded)
        return fail(upgraded.error());
    takeBackKeptIndex();
    return {};
}

void CustomerBook::close()
{
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    keepIndexWhileClosed();
    {
        QSqlDatabase db = database();
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

Result<void> CustomerBook::createTable()
{
    if (const auto encoding = run(u"PRAGMA encoding = 'UTF-8'"_s); !encoding)
        return encoding.error();
    if (const auto created = run(createTableSql(TABLE)); !created)
        return created.error();
    qCInfo(lcBooks) << "created the customer table in" << m_path;
    return {};
}

Result<QStringList> CustomerBook::tableColumns(const QString &table) const
{
    auto info = run(u"SELECT name FROM pragma_table_info(?)"_s, {table});
    if (!info)
        return info.error();
    QStringList columns;
    for (QSqlQuery query = std::move(info).value(); query.next();)
        columns.append(query.value(0).toString());
    return columns;
}

Result<void> CustomerBook::upgrade()
{
    const Result<QStringList> before = tableColumns(TABLE);
    if (!before)
        return before.error();
    auto has = [](const QStringList &columns, const QString &name) { return columns.contains(name, Qt::CaseInsensitive); };
    QStringList missing;
    for (const QString &column : ADDED_COLUMNS)
    {
        if (!has(before.value(), column))
            missing.append(column);
    }
    const bool rebuild = !has(before.value(), SOCIAL_ADR);
    if (missing.isEmpty() && !rebuild)
        return {};

    // All steps or none: a half-rebuilt book would have its rows in the wrong table.
    if (const auto begin = run(u"BEGIN IMMEDIATE"_s); !begin)
        return begin.error();
    auto steps = [&]() -> Result<void> {
        for (const QString &column : std::as_const(missing))
        {
            if (const auto added = run(u"ALTER TABLE "_s + TABLE + u" ADD COLUMN "_s + column + u" TEXT"_s); !added)
                return added.error();
        }
        if (!rebuild)
            return {};
        const Result<QStringList> old = tableColumns(TABLE);
        if (!old)
            return old.error();
        QStringList copied = {u"id"_s};
        for (const QString &column : CustomerColumnNames())
        {
            if (has(old.value(), column))
                copied.append(column);
        }
        const QString list = copied.join(u", "_s);
        const QString statements[] = {
            createTableSql(NEW_TABLE),
            u"INSERT INTO "_s + NEW_TABLE + u" ("_s + list + u") SELECT "_s + list + u" FROM "_s + TABLE,
            u"ALTER TABLE "_s + TABLE + u" RENAME TO "_s + OLD_TABLE,
            u"ALTER TABLE "_s + NEW_TABLE + u" RENAME TO "_s + TABLE,
        };
        for (const QString &sql : statements)
        {
            if (const auto done = run(sql); !done)
                return done.error();
        }
        return {};
    };
    if (const Result<void> done = steps(); !done)
    {
        (void)run(u"ROLLBACK"_s);
        return done.error();
    }
    if (const auto commit = run(u"COMMIT"_s); !commit)
    {
        (void)run(u"ROLLBACK"_s);
        return commit.error();
    }
    qCInfo(lcBooks) << "upgraded the customer table in" << m_path;
    return {};
}

Result<QSqlQuery> CustomerBook::listQuery(const QString &searchText, CustomerSort sort) const
{
    if (!searchedInMemory(searchText))
        return selectQuery(searchText, sort, false);
    const Result<std::vector<int>> found = findInIndex(searchText, sort);
    if (!found)
        return found.error();
    // The rows found, by record number in the order found: SQLite reads them in the order of the
    // list, as the join below goes through the list first.
    QString ids;
    ids.reserve(static_cast<qsizetype>(found.value().size()) * 8 + 2);
    ids += u'[';
    for (const int position : found.value())
    {
        if (ids.size() > 1)
            ids += u',';
        ids += QString::number(m_index->id(position));
    }
    ids += u']';
    QStringList columns = {TABLE + u".id"_s};
    for (const QString &column : CustomerColumnNames())
        columns.append(TABLE + u'.' + column);
    QSqlQuery query(database());
    query.setForwardOnly(false);
    // An SQLite built without its JSON functions still lists, by the slower statement.
    if (!query.prepare(u"SELECT "_s + columns.join(u", "_s) + u" FROM json_each(?) AS picked CROSS JOIN "_s + TABLE
                       + u" ON "_s + TABLE + u".id = picked.value"_s))
        return selectQuery(searchText, sort, false);
    query.addBindValue(ids);
    if (!query.exec())
        return databaseError(query.lastError().text());
    return query;
}

Result<QSqlQuery> CustomerBook::selectQuery(const QString &searchText, CustomerSort sort, bool forwardOnly) const
{
    QString sql = u"SELECT "_s + selectColumns() + u" FROM "_s + TABLE;
    QVariantList values;
    if (!searchText.isEmpty())
    {
        QStringList conditions;
        const QString pattern = likePattern(searchText);
        for (const QString &column : SEARCHED_COLUMNS)
        {
            conditions.append(column + u" LIKE ? ESCAPE '\\'"_s);
            values.append(pattern);
        }
        sql += u" WHERE "_s + conditions.join(u" OR "_s);
    }
    sql += sortSuffix(sort);
    QSqlQuery query(database());
    query.setForwardOnly(forwardOnly);
    if (!query.prepare(sql))
        return databaseError(query.lastError().text());
    for (const QVariant &value : std::as_const(values))
        query.addBindValue(value);
    if (!query.exec())
        return databaseError(query.lastError().text());
    return query;
}

Result<CustomerBook::Stamp> CustomerBook::stamp() const
{
    // Our own changes count every row this connection wrote, through the book or not; the data
    // version moves when another connection commits.
    auto read = run(u"SELECT total_changes(), data_version FROM pragma_data_version"_s);
    if (!read)
        return read.error();
    QSqlQuery &query = read.value();
    if (!query.next())
        return databaseError(query.lastError().text());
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
    // The stamp is taken before the rows are read: a commit in between makes the next search
    // read them again rather than miss it.
    auto index = std::make_unique<CustomerIndex>();
    if (auto counted = run(u"SELECT count(*) FROM "_s + TABLE); counted && counted.value().next())
        index->reserve(counted.value().value(0).toLongLong());
    auto rows = run(indexSelect());
    if (!rows)
        return rows.error();
    QSqlQuery &query = rows.value();
    while (query.next())
    {
        const Result<CustomerIndex::Row> row = indexRow(query);
        if (!row)
            return row.error();
        index->put(row.value());
    }
    if (query.lastError().isValid())
        return databaseError(query.lastError().text());
    m_index = std::move(index);
    m_indexStamp = now.value();
    qCDebug(lcBooks) << "read" << m_index->size() << "customers for searching";
    return m_index.get();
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

Result<QList<CustomerRecord>> CustomerBook::search(const QString &searchText, CustomerSort sort) const
{
    if (!searchedInMemory(searchText))
        return searchInDatabase(searchText, sort);
    const Result<std::vector<int>> found = findInIndex(searchText, sort);
    if (!found)
        return found.error();
    QList<CustomerRecord> records;
    records.reserve(static_cast<qsizetype>(found.value().size()));
    for (const int position : found.value())
        records.append(recordAt(*m_index, position));
    return records;
}

Result<QList<CustomerRecord>> CustomerBook::searchInDatabase(const QString &searchText, CustomerSort sort) const
{
    Result<QSqlQuery> listed = selectQuery(searchText, sort, true);
    if (!listed)
        return listed.error();
    QList<CustomerRecord> records;
    for (QSqlQuery &query = listed.value(); query.next();)
        records.append(recordFrom(query));
    return records;
}

Result<QStringList> CustomerBook::mobileList(const QString &searchText, CustomerSort sort) const
{
    const Result<QList<CustomerRecord>> records = search(searchText, sort);
    if (!records)
        return records.error();
    QStringList lines;
    for (const CustomerRecord &record : records.value())
    {
        const QString mobile = MobileDigits(record.CustMobile);
        if (mobile.size() > 9)
            lines.append(mobile + u'|' + record.CustName);
    }
    return lines;
}

Result<qint64> CustomerBook::insert(const CustomerRecord &record)
{
    QVariantList values;
    for (const QString &column : CustomerColumnNames())
        values.append(record.value(column));
    const QString marks = QStringList(CustomerColumnNames().size(), u"?"_s).join(u", "_s);
    const bool wasCurrent = indexIsCurrent();
    const auto inserted = run(u"INSERT INTO "_s + TABLE + u" ("_s + CustomerColumnNames().join(u", "_s)
                                  + u") VALUES ("_s + marks + u')',
                              values);
    if (!inserted)
    {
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
    values.append(record.id);
    const bool wasCurrent = indexIsCurrent();
    const auto updated = run(u"UPDATE "_s + TABLE + u" SET "_s + assignments.join(u", "_s) + u" WHERE id = ?"_s, values);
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
        const QString known = knownColumn(CustomerImportFields(), column);
        if (known.isEmpty())
            return makeError(beUnknownField, u"ستون ناشناخته برای ورود اطلاعات مشتری: "_s + column);
        if (!targets.contains(known))
            targets.append(known);
    }
    if (targets.isEmpty() || rows.isEmpty())
        return 0;
    dropIndex();

    QSqlQuery query(database());
    const QString marks = QStringList(targets.size(), u"?"_s).join(u", "_s);
    if (!query.prepare(u"INSERT INTO "_s + TABLE + u" ("_s + targets.join(u", "_s) + u") VALUES ("_s + marks + u')'))
        return databaseError(query.lastError().text());
    if (const auto begin = run(u"BEGIN IMMEDIATE"_s); !begin)
        return begin.error();
    for (const QStringList &row : rows)
    {
        CustomerRecord record;
        // A field named by two columns takes the later cell, as if typed in turn.
        for (qsizetype i = 0; i < columns.size(); ++i)
        {
            const QString cell = row.value(i);
            record.setValue(columns.at(i), IsPhoneColumn(columns.at(i)) ? StoredPhone(cell) : cell);
        }
        for (const QString &target : std::as_const(targets))
            query.addBindValue(record.value(target));
        if (!query.exec())
        {
            const Error error = databaseError(query.lastError().text());
            (void)run(u"ROLLBACK"_s);
            return error;
        }
    }
    if (const auto commit = run(u"COMMIT"_s); !commit)
    {
        (void)run(u"ROLLBACK"_s);
        return commit.error();
    }
    return static_cast<int>(rows.size());
}

Result<QList<QStringList>> CustomerBook::exportRows(const QStringList &columns, const QString &searchText,
                                                    CustomerSort sort) const
{
    for (const QString &column : columns)
    {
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
