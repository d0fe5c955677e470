/*
 * Keeps the customer book in an SQLite file and reads it back as records, packed rows or a live
 * query. Opening registers a connection under a name unique to the book, creates the table in an
 * empty file or brings an older table up to the current columns in one transaction, then takes
 * back a copy in memory kept over the last close. Each search first asks `searchedInMemory`
 * whether the copy in memory can answer it. If it can, the positions found there are turned into
 * records, rows or a query that joins their ids. If not, SQLite runs the same search with a LIKE
 * over folded columns. Every reading of a whole row relies on `CustomerColumnNames()` giving the
 * table's column order.
 */
#include "books/CustomerBook.h"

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
#include "foundation/DatabaseDamage.h"
#include "foundation/Logging.h"
#include "foundation/ProfilePermissions.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan::CustomerBookSql;

namespace Durvan
{
namespace
{
// The table a rebuild fills and then renames to the book's own name.
const QString NEW_TABLE = u"custNew"_s;
// The name the replaced table is given during a rebuild; it stays in the file afterwards.
const QString OLD_TABLE = u"cust_old"_s;
// A book without this column is an older layout that `upgrade` rebuilds.
const QString SOCIAL_ADR = u"SocialAdr"_s;

// Columns that older books were given one by one before the table was rebuilt.
const QStringList ADDED_COLUMNS = {u"CustType"_s, u"CustBDate"_s, u"CustCompany"_s};

using TextMember = QString CustomerRecord::*;
// Maps each stored column to its member of the record. `recordFrom` and `membersInTableOrder` rely
// on every name in `CustomerColumnNames()` having an entry here.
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

// A linear search over the twenty-one pairs. An unknown name gives nullptr, which `value` and
// `setValue` check.
TextMember memberOf(const QString &column)
{
    for (const auto &[name, member] : RECORD_MEMBERS)
    {
        if (name == column)
            return member;
    }
    return nullptr;
}

// Longer search texts go to SQLite: nobody types them, and SQLite's own limit on a pattern's
// length then answers as it always did.
constexpr qsizetype LONGEST_INDEXED_TEXT = 1000;

bool searchedInMemory(const QString &text)
{
    // Both checks must pass for the copy in memory to answer. Otherwise SQLite's LIKE does, so
    // both ways find the same rows.
    return text.size() <= LONGEST_INDEXED_TEXT && CustomerIndex::canMatch(text);
}

const std::vector<TextMember> &membersInTableOrder()
{
    // Built once, under the language's thread-safe static initialisation. Its order is the table's
    // column order, so entry i is the member held in a row's field i.
    static const std::vector<TextMember> members = [] {
        std::vector<TextMember> list;
        for (const QString &column : CustomerColumnNames())
            list.push_back(memberOf(column));
        return list;
    }();
    return members;
}

// Sort keys are fixed text, so no caller text reaches the statement.
QString sortSuffix(CustomerSort sort)
{
    switch (sort)
    {
    case CustomerSort::CodeDescending:
        return u" ORDER BY CustCode DESC"_s;
    case CustomerSort::NameAscending:
        return u" ORDER BY CustName ASC"_s;
    case CustomerSort::NameDescending:
        return u" ORDER BY CustName DESC"_s;
    case CustomerSort::CodeAscending:
        // Code ascending is also the order for any value not listed above.
        break;
    }
    return u" ORDER BY CustCode ASC"_s;
}

// The search text between "%" signs, its own "%", "_" and "\" escaped so they match themselves.
QString likePattern(const QString &text)
{
    // Escaping with "\" matches the ESCAPE '\' that `selectQuery` adds to each LIKE. For example,
    // "50%_" becomes "%50\%\_%".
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

// A searched column as the search compares it: Persian and Arabic-Indic digits made ASCII and the
// Arabic yeh and kaf made Persian, as the search text is. A blob stays as it is where this SQLite
// never matches blobs with LIKE.
QString searchedColumnSql(const QString &column)
{
    // Each replacement wraps the expression built so far. After the ten digits of each of the two
    // digit sets and the letter folds, the column sits inside that many nested replace() calls.
    QString folded = column;
    const auto replace = [&folded](char16_t from, char16_t to) {
        folded = u"replace("_s + folded + u", '"_s + QChar(from) + u"', '"_s + QChar(to) + u"')"_s;
    };
    for (const char16_t zero : {char16_t(0x06F0), char16_t(0x0660)})
    {
        for (char16_t digit = 0; digit < 10; ++digit)
            replace(char16_t(zero + digit), char16_t(u'0' + digit));
    }
    for (const CustomerBookSql::LetterFold &fold : CustomerBookSql::LETTER_FOLDS)
        replace(fold.from, fold.to);
    // `x'41' LIKE 'A'` tests, inside the statement itself, whether this SQLite's LIKE matches a
    // blob. Only where it does not is a blob column compared unfolded.
    return u"(CASE WHEN typeof("_s + column + u") = 'blob' AND NOT (x'41' LIKE 'A') THEN "_s + column + u" ELSE "_s
           + folded + u" END)"_s;
}

// Every text column is declared TEXT, so codes and numbers keep their leading zeros.
QString createTableSql(const QString &table)
{
    // The id is an AUTOINCREMENT key, so SQLite does not reuse the id of a deleted customer.
    QString sql = u"CREATE TABLE "_s + table + u" (id INTEGER PRIMARY KEY AUTOINCREMENT"_s;
    for (const QString &column : CustomerColumnNames())
        sql += u", "_s + column + u" TEXT"_s;
    return sql + u')';
}

// Expects the id in column 0 and then every column in `CustomerColumnNames()` order, as
// `selectColumns()` and `listQuery` select them.
CustomerRecord recordFrom(const QSqlQuery &query)
{
    CustomerRecord record;
    record.id = query.value(0).toLongLong();
    int at = 1;
    for (const QString &column : CustomerColumnNames())
        record.*memberOf(column) = query.value(at++).toString();
    // A record read from the file always carries a normalised kind, whatever text older writes
    // left.
    record.CustType = NormalizeCustType(record.CustType);
    return record;
}

QString connectionName()
{
    // Each book gets its own connection name, even when books are made on several threads. Two
    // books never share or remove each other's connection.
    static std::atomic<int> counter{0};
    return u"durvan.customers."_s + QString::number(++counter);
}
} // namespace

// The row's record is made here, where the record's members are known by their columns.
CustomerRow::CustomerRow(const CustomerRecord &record) : m_id(record.id)
{
    // The total length is summed first, so the packed string is allocated once.
    qsizetype length = 0;
    for (const TextMember member : membersInTableOrder())
        length += (record.*member).size();
    m_packed.reserve(length);
    int column = 0;
    for (const TextMember member : membersInTableOrder())
    {
        m_packed += record.*member;
        // `m_ends[i]` is the offset just past column i in the packed text. Column i therefore
        // spans from the previous end (or 0) up to this end.
        m_ends[size_t(column++)] = qint32(m_packed.size());
    }
}

CustomerRecord CustomerRow::record() const
{
    CustomerRecord record;
    record.id = m_id;
    int column = 0;
    for (const TextMember member : membersInTableOrder())
        record.*member = field(column++).toString();
    return record;
}

QString CustomerRecord::value(const QString &column) const
{
    const TextMember member = memberOf(column);
    // An unknown column reads as an empty string, the same as an unset field.
    return member ? this->*member : QString();
}

void CustomerRecord::setValue(const QString &column, const QString &text)
{
    if (const TextMember member = memberOf(column))
        this->*member = text;
}

CustomerBook::CustomerBook(QString path) : m_path(std::move(path)), m_connectionName(connectionName())
{
}

CustomerBook::~CustomerBook()
{
    close();
}

bool CustomerBook::isOpen() const
{
    // The name is checked first, so an unregistered connection is never looked up.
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

Error CustomerBook::databaseError(const QSqlError &error) const
{
    // SQLite's words alone say neither that the file itself is at fault nor which file it is.
    if (SaysDatabaseDamaged(error))
    {
        // SQLite's own message is preferred; Qt's combined text is used only when SQLite gave
        // none.
        const QString said = error.databaseText().isEmpty() ? error.text() : error.databaseText();
        return makeError(beDatabaseDamaged,
                         CUSTOMER_DB_DAMAGED_TEXT + QFileInfo(m_path).fileName() + u"\r\n"_s + FailureDetailLine(said));
    }
    return databaseError(error.text());
}

Result<QSqlQuery> CustomerBook::run(const QString &sql, const QVariantList &values) const
{
    QSqlQuery query(database());
    // A forward-only query holds no buffered rows for the statements and single passes that use
    // it.
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return databaseError(query.lastError());
    // Values are bound by position in the order given, one per "?".
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        return databaseError(query.lastError());
    return query;
}

Result<void> CustomerBook::open()
{
    if (isOpen())
        return {};
    // SQLite opens a nameless database in memory: every save would vanish with it.
    if (m_path.trimmed().isEmpty())
        return databaseError(u"the customer book has no file"_s);
    const QFileInfo file(m_path);
    // Known before opening, because SQLite creates a missing file on open.
    const bool existed = file.exists();
    // SQLite's words for a folder under the name ("unable to open database file") name no file,
    // and the owner-only mode below is for a file.
    if (existed && !file.isFile())
        return makeError(beDatabaseDamaged, CUSTOMER_DB_NOT_A_FILE_TEXT + file.fileName());
    // A missing folder is created first; SQLite does not create folders on open.
    if (!existed && !QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return databaseError(m_path);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connectionName);
        db.setDatabaseName(m_path);
        // Another program holding the write lock is waited for, not failed at once.
        db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=5000"_s);
        if (!db.open())
        {
            const Error failed = databaseError(db.lastError());
            // The handle is released here so that `close` removes a connection no longer in use.
            db = QSqlDatabase();
            close();
            return failed;
        }
        // The customers are the user's alone; set before the first write, since SQLite gives
        // its journal the database's mode.
        MakeOwnerOnly(m_path);
    }
    // Every failure after the open leaves the book closed, so `isOpen` stays false until a full
    // open succeeds.
    auto fail = [this](const Error &error) {
        close();
        return error;
    };
    // FULL syncs the file at each commit, so a committed customer survives a power loss.
    if (const auto synchronous = run(u"PRAGMA synchronous = FULL"_s); !synchronous)
        return fail(synchronous.error());
    auto tables = run(u"SELECT name FROM sqlite_master WHERE type = 'table'"_s);
    if (!tables)
        return fail(tables.error());
    QStringList tableNames;
    for (QSqlQuery query = std::move(tables).value(); query.next();)
        tableNames.append(query.value(0).toString());
    // Compared without case, as SQLite compares table names.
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
    // The kept copy is taken back only once the table is in its final layout.
    takeBackKeptIndex();
    return {};
}

void CustomerBook::close()
{
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    // Runs while the connection still exists, before it is closed.
    keepIndexWhileClosed();
    {
        // Scoped, so this handle is gone before `removeDatabase`.
        QSqlDatabase db = database();
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

Result<void> CustomerBook::createTable()
{
    // SQLite accepts an encoding only before the first table exists, so this must come before
    // CREATE.
    if (const auto encoding = run(u"PRAGMA encoding = 'UTF-8'"_s); !encoding)
        return encoding.error();
    if (const auto created = run(createTableSql(TABLE)); !created)
        return created.error();
    qCInfo(lcBooks) << "created the customer table in" << m_path;
    return {};
}

Result<QStringList> CustomerBook::tableColumns(const QString &table) const
{
    // The table-valued form of table_info lets the table name be bound instead of written into the
    // statement.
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
    auto has = [](const QStringList &columns, const QString &name) {
        return columns.contains(name, Qt::CaseInsensitive);
    };
    QStringList missing;
    for (const QString &column : ADDED_COLUMNS)
    {
        if (!has(before.value(), column))
            missing.append(column);
    }
    // A rebuild is needed whenever SocialAdr is absent, even if every added column is already
    // present.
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
        // Read again after the ALTERs, so columns just added are copied as well. For example, a
        // book lacking CustBDate and SocialAdr first gets CustBDate, then copies id, CustBDate and
        // the other shared columns, and SocialAdr starts empty.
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
        // The new table is filled before the renames swap it in. The ids are copied, so every
        // customer keeps its id.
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
    // Text the copy cannot match goes to SQLite; this query stays scrollable for a list model.
    if (!searchedInMemory(searchText))
        return selectQuery(searchText, sort, false);
    const Result<std::vector<int>> found = findInIndex(searchText, sort);
    if (!found)
        return found.error();
    // The rows found, by record number in the order found: SQLite reads them in the order of the
    // list, as the join below goes through the list first.
    QString ids;
    // Reserves about eight characters per id. For example, rows found with ids 12, 5 and 40 give
    // "[12,5,40]".
    ids.reserve(static_cast<qsizetype>(found.value().size()) * 8 + 2);
    ids += u'[';
    for (const int position : found.value())
    {
        if (ids.size() > 1)
            ids += u',';
        ids += QString::number(m_index->id(position));
    }
    ids += u']';
    // Qualified by table, because `picked` also has columns of its own.
    QStringList columns = {TABLE + u".id"_s};
    for (const QString &column : CustomerColumnNames())
        columns.append(TABLE + u'.' + column);
    QSqlQuery query(database());
    // Scrollable, since a list model reads rows out of order.
    query.setForwardOnly(false);
    // An SQLite built without its JSON functions still lists, by the slower statement.
    if (!query.prepare(u"SELECT "_s + columns.join(u", "_s) + u" FROM json_each(?) AS picked CROSS JOIN "_s + TABLE
                       + u" ON "_s + TABLE + u".id = picked.value"_s))
        return selectQuery(searchText, sort, false);
    query.addBindValue(ids);
    if (!query.exec())
        return databaseError(query.lastError());
    return query;
}

Result<QSqlQuery> CustomerBook::selectQuery(const QString &searchText, CustomerSort sort, bool forwardOnly) const
{
    // Without search text there is no WHERE, so every customer is listed.
    QString sql = u"SELECT "_s + selectColumns() + u" FROM "_s + TABLE;
    QVariantList values;
    if (!searchText.isEmpty())
    {
        QStringList conditions;
        const QString pattern = likePattern(CustomerBookSql::SearchText(searchText));
        // Each searched column gets its own copy of the bound pattern, so the OR matches a
        // customer with the text in any one of them.
        for (const QString &column : SEARCHED_COLUMNS)
        {
            conditions.append(searchedColumnSql(column) + u" LIKE ? ESCAPE '\\'"_s);
            values.append(pattern);
        }
        sql += u" WHERE "_s + conditions.join(u" OR "_s);
    }
    sql += sortSuffix(sort);
    QSqlQuery query(database());
    query.setForwardOnly(forwardOnly);
    if (!query.prepare(sql))
        return databaseError(query.lastError());
    for (const QVariant &value : std::as_const(values))
        query.addBindValue(value);
    if (!query.exec())
        return databaseError(query.lastError());
    return query;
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
    // Positions from `findInIndex` are already in the requested order.
    for (const int position : found.value())
        records.append(m_index->row(position).record());
    return records;
}

Result<std::vector<CustomerRow>> CustomerBook::searchRows(const QString &searchText, CustomerSort sort) const
{
    std::vector<CustomerRow> rows;
    if (!searchedInMemory(searchText))
    {
        const Result<QList<CustomerRecord>> records = searchInDatabase(searchText, sort);
        if (!records)
            return records.error();
        rows.reserve(size_t(records.value().size()));
        // Rows packed from records, the same form the copy in memory hands out.
        for (const CustomerRecord &record : records.value())
            rows.emplace_back(record);
        return rows;
    }
    const Result<std::vector<int>> found = findInIndex(searchText, sort);
    if (!found)
        return found.error();
    rows.reserve(found.value().size());
    for (const int position : found.value())
        rows.push_back(m_index->row(position));
    return rows;
}

Result<QList<CustomerRecord>> CustomerBook::searchInDatabase(const QString &searchText, CustomerSort sort) const
{
    // Forward-only, because the rows are read in one pass.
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
    // Looked up once per run. The rows' field order is the table's column order.
    static const int mobileColumn = static_cast<int>(CustomerColumnNames().indexOf(u"CustMobile"_s));
    static const int nameColumn = static_cast<int>(CustomerColumnNames().indexOf(u"CustName"_s));
    const Result<std::vector<CustomerRow>> rows = searchRows(searchText, sort);
    if (!rows)
        return rows.error();
    QStringList lines;
    for (const CustomerRow &row : rows.value())
    {
        const QString mobile = MobileDigits(row.field(mobileColumn).toString());
        // More than 9 characters means at least 10. For example, "0912345678" is listed and
        // "912345678" is not.
        if (mobile.size() > 9)
            lines.append(mobile + u'|' + row.field(nameColumn));
    }
    return lines;
}
} // namespace Durvan
