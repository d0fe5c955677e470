#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QFile>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QVariant>

#include "books/CustomerBook.h"
#include "foundation/DatabaseDamage.h"
#include "support/WaitUntil.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

namespace
{
CustomerRecord customer(const QString &code, const QString &name, const QString &mobile = QString())
{
    CustomerRecord record;
    record.CustCode = code;
    record.CustName = name;
    record.CustMobile = mobile.isEmpty() ? QString() : StoredPhone(mobile);
    return record;
}

QStringList codesOf(const QList<CustomerRecord> &records)
{
    QStringList codes;
    for (const CustomerRecord &record : records)
        codes.append(record.CustCode);
    return codes;
}

// Runs statements on a file through a connection of the test's own.
class RawDatabase
{
public:
    explicit RawDatabase(const QString &path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, NAME);
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
    }
    ~RawDatabase()
    {
        QSqlDatabase::database(NAME).close();
        QSqlDatabase::removeDatabase(NAME);
    }
    void exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(QSqlDatabase::database(NAME));
        ASSERT_TRUE(query.prepare(sql)) << sql.toStdString();
        for (const QVariant &value : values)
            query.addBindValue(value);
        ASSERT_TRUE(query.exec()) << sql.toStdString();
    }
    QStringList column(const QString &sql)
    {
        QSqlQuery query(QSqlDatabase::database(NAME));
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
        QStringList values;
        while (query.next())
            values.append(query.value(0).toString());
        return values;
    }

private:
    static inline const QString NAME = u"test.raw"_s;
};

class CustomerBookTest : public ::testing::Test
{
protected:
    QString path() const { return m_dir.filePath(u"db/qdata.db3"_s); }
    QTemporaryDir m_dir;
};
} // namespace

TEST_F(CustomerBookTest, ABookWithoutAFileDoesNotOpen)
{
    // SQLite would open a nameless book in memory and lose every save with it.
    CustomerBook book{QString()};
    EXPECT_FALSE(book.open().ok());
    EXPECT_FALSE(book.isOpen());
}

TEST_F(CustomerBookTest, MissingFileIsCreatedWithTextColumns)
{
    {
        CustomerBook book(path());
        const Result<void> opened = book.open();
        ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
        CustomerRecord record = customer(u"00123"_s, u"0045"_s, u"09120000000"_s);
        record.CustPCode = u"0012345678"_s;
        ASSERT_TRUE(book.insert(record).ok());
        const QList<CustomerRecord> rows = book.search(QString(), CustomerSort::CodeAscending).value();
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].CustCode, u"00123"_s);
        EXPECT_EQ(rows[0].CustName, u"0045"_s);
        EXPECT_EQ(rows[0].CustPCode, u"0012345678"_s);
        EXPECT_EQ(rows[0].CustMobile, u"|09120000000"_s);
        EXPECT_GT(rows[0].id, 0);
    }
    // The customers are the user's alone, the journal SQLite made beside them too.
    EXPECT_EQ(QFile::permissions(path()) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    RawDatabase raw(path());
    const QStringList types = raw.column(u"SELECT type FROM pragma_table_info('cust') WHERE name <> 'id'"_s);
    EXPECT_EQ(types, QStringList(CustomerColumnNames().size(), u"TEXT"_s));
}

TEST_F(CustomerBookTest, OldLayoutIsUpgradedKeepingEveryRow)
{
    QDir().mkpath(m_dir.filePath(u"db"_s));
    {
        RawDatabase raw(path());
        // The layout before the social address: codes still STRING, no birth date yet.
        raw.exec(u"CREATE TABLE cust (id INTEGER PRIMARY KEY AUTOINCREMENT, CustCode STRING, CustName STRING, "
                 "CustPName STRING, CustBCode STRING, CustPCode STRING, CustTell STRING, CustMobile STRING, "
                 "CustWeb STRING, CustAdr STRING, CustAdrOstan STRING, CustAdrMCity STRING, CustAdrCity STRING, "
                 "CustSMCode STRING, CustSSCode STRING, CustEmail STRING, CustFax STRING, CustAcc STRING, "
                 "CustType STRING, CustCompany STRING)"_s);
        raw.exec(
            u"INSERT INTO cust (id, CustCode, CustName, CustMobile, CustType, CustCompany) VALUES (?, ?, ?, ?, ?, ?)"_s,
            {5, u"A1"_s, u"Ali"_s, u"|09351112233"_s, u"حقوقی"_s, u"Acme"_s});
        raw.exec(u"INSERT INTO cust (id, CustCode, CustName, CustType) VALUES (?, ?, ?, ?)"_s,
                 {9, u"B2"_s, u"Bita"_s, u"مشاکرت مدنی"_s});
    }
    {
        CustomerBook book(path());
        const Result<void> opened = book.open();
        ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
        const QList<CustomerRecord> rows = book.search(QString(), CustomerSort::CodeAscending).value();
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0].id, 5);
        EXPECT_EQ(rows[0].CustType, u"حقوقی"_s);
        EXPECT_EQ(rows[0].CustCompany, u"Acme"_s);
        EXPECT_EQ(rows[0].CustMobile, u"|09351112233"_s);
        EXPECT_EQ(rows[0].SocialAdr, QString());
        EXPECT_EQ(rows[1].id, 9);
        EXPECT_EQ(rows[1].CustType, u"مشارکت مدنی"_s); // the old spelling reads as the new
        // New rows continue after the kept numbers.
        EXPECT_GT(book.insert(customer(u"C3"_s, u"Cyrus"_s)).value(), 9);
    }
    RawDatabase raw(path());
    EXPECT_EQ(raw.column(u"SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'cust%' ORDER BY name"_s),
              (QStringList{u"cust"_s, u"cust_old"_s}));
    EXPECT_EQ(raw.column(u"SELECT CustCode FROM cust_old ORDER BY id"_s), (QStringList{u"A1"_s, u"B2"_s}));
    const QStringList columns = raw.column(u"SELECT name FROM pragma_table_info('cust')"_s);
    EXPECT_EQ(columns, QStringList{u"id"_s} + CustomerColumnNames());
}

TEST_F(CustomerBookTest, OldestLayoutGainsTheAddedColumnsToo)
{
    QDir().mkpath(m_dir.filePath(u"db"_s));
    {
        RawDatabase raw(path());
        raw.exec(u"CREATE TABLE cust (id INTEGER PRIMARY KEY AUTOINCREMENT, CustCode VARCHAR, CustName STRING, "
                 "CustPName STRING, CustBCode VARCHAR, CustPCode VARCHAR, CustTell VARCHAR, CustMobile VARCHAR, "
                 "CustWeb STRING, CustAdr STRING, CustAdrOstan STRING, CustAdrMCity STRING, CustAdrCity STRING, "
                 "CustSMCode VARCHAR, CustSSCode VARCHAR, CustEmail STRING, CustFax VARCHAR, CustAcc VARCHAR)"_s);
        raw.exec(u"INSERT INTO cust (CustCode, CustName) VALUES (?, ?)"_s, {u"X"_s, u"Xerxes"_s});
    }
    CustomerBook book(path());
    ASSERT_TRUE(book.open().ok());
    const QList<CustomerRecord> rows = book.search(QString(), CustomerSort::CodeAscending).value();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].CustName, u"Xerxes"_s);
    CustomerRecord changed = rows[0];
    changed.CustBDate = u"1370/01/01"_s;
    changed.CustCompany = u"Persepolis"_s;
    ASSERT_TRUE(book.update(changed).ok());
    EXPECT_EQ(book.search(QString(), CustomerSort::CodeAscending).value().value(0), changed);
}

TEST_F(CustomerBookTest, FailedUpgradeChangesNothing)
{
    QDir().mkpath(m_dir.filePath(u"db"_s));
    {
        RawDatabase raw(path());
        raw.exec(u"CREATE TABLE cust (id INTEGER PRIMARY KEY AUTOINCREMENT, CustCode STRING, CustName STRING)"_s);
        raw.exec(u"INSERT INTO cust (CustCode) VALUES ('kept')"_s);
        raw.exec(u"CREATE TABLE cust_old (x)"_s); // the rename cannot happen
    }
    {
        CustomerBook book(path());
        const Result<void> opened = book.open();
        ASSERT_FALSE(opened.ok());
        EXPECT_EQ(opened.error().code, beDatabase);
        EXPECT_TRUE(opened.error().message.startsWith(u"خطای زیر در هنگام اتصال به دیتابیس رخ داده است:\n"_s));
        EXPECT_FALSE(book.isOpen());
    }
    RawDatabase raw(path());
    EXPECT_EQ(raw.column(u"SELECT name FROM pragma_table_info('cust')"_s),
              (QStringList{u"id"_s, u"CustCode"_s, u"CustName"_s}));
    EXPECT_EQ(raw.column(u"SELECT CustCode FROM cust"_s), QStringList{u"kept"_s});
}

TEST_F(CustomerBookTest, FileOfSomethingElseIsRefused)
{
    QDir().mkpath(m_dir.filePath(u"db"_s));
    {
        RawDatabase raw(path());
        raw.exec(u"CREATE TABLE other (x)"_s);
    }
    CustomerBook book(path());
    const Result<void> opened = book.open();
    ASSERT_FALSE(opened.ok());
    EXPECT_TRUE(opened.error().message.startsWith(u"خطای زیر در هنگام اتصال به دیتابیس رخ داده است:"_s));
}

// A damaged qdata.db3 was told under the connection's heading in SQLite's English words alone,
// never naming the file or saying it was damaged; damage past the pages that opening reads (a
// page of the rows zeroed, a page that is no page of a table) reached only the log, from the read
// ahead. Each is now named as damaged, with SQLite's words on the detail line: on opening, or by
// the read ahead to the window that asked for it, once.
TEST_F(CustomerBookTest, ADamagedFileIsNamedAsDamaged)
{
    constexpr qsizetype PAGE = 4096;
    struct Case
    {
        const char *name;
        std::function<void(QByteArray &)> damage;
        bool opens;
        QString said;
    };
    const QString malformed = u"database disk image is malformed"_s;
    const Case cases[] = {
        {"cut short", [](QByteArray &bytes) { bytes.truncate(bytes.size() / 3); }, false, malformed},
        {"no database at all", [](QByteArray &bytes) { bytes.replace(0, 16, "not a database!!"); }, false,
         u"file is not a database"_s},
        {"a page of the rows zeroed", [](QByteArray &bytes) { bytes.replace(PAGE, PAGE, QByteArray(PAGE, '\0')); },
         true, malformed},
        {"a page that is no page of a table", [](QByteArray &bytes) { bytes[3 * PAGE] = 0x77; }, true, malformed},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        {
            CustomerBook book(path());
            ASSERT_TRUE(book.open().ok());
            QList<QStringList> rows;
            for (int i = 0; i < 2000; ++i)
                rows.append({QString::number(i), u"Sara Sara Sara"_s});
            ASSERT_TRUE(book.importRows({u"CustCode"_s, u"CustName"_s}, rows).ok());
        }
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        ASSERT_GT(bytes.size(), 4 * PAGE);
        c.damage(bytes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();

        const QString named = CUSTOMER_DB_DAMAGED_TEXT + u"qdata.db3\r\n"_s + FAILURE_DETAIL_TEXT + c.said;
        CustomerBook book(path());
        const Result<void> opened = book.open();
        if (!c.opens)
        {
            ASSERT_FALSE(opened.ok());
            EXPECT_EQ(opened.error().code, beDatabaseDamaged);
            EXPECT_EQ(opened.error().message, named);
            continue;
        }
        ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
        QObject window;
        QStringList told;
        book.prepareSearches(CustomerSort::CodeAscending, &window,
                             [&told](const Error &error) { told.append(error.message); });
        ASSERT_TRUE(DurvanTest::waitUntil([&] { return !told.isEmpty(); }));
        DurvanTest::waitUntil([] { return false; }, 100);
        EXPECT_EQ(told, QStringList{named});
        const Result<QList<CustomerRecord>> listed = book.search(QString(), CustomerSort::CodeAscending);
        ASSERT_FALSE(listed.ok());
        EXPECT_EQ(listed.error().message, named) << "the window's own listing names it alike";
    }
}

// A folder under the book's name was opened as a database: SQLite's "unable to open database file"
// came without the file's name, and the book turned the folder's mode to 0600, shutting its owner
// out. The folder is named in our words and its mode left alone.
TEST_F(CustomerBookTest, AFolderInTheBooksPlaceIsNamedAndLeftAlone)
{
    ASSERT_TRUE(QDir().mkpath(path()));
    const QFileDevice::Permissions mode = QFile::permissions(path());
    CustomerBook book(path());
    const Result<void> opened = book.open();
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error().code, beDatabaseDamaged);
    EXPECT_EQ(opened.error().message, CUSTOMER_DB_NOT_A_FILE_TEXT + u"qdata.db3"_s);
    EXPECT_FALSE(book.isOpen());
    EXPECT_EQ(QFile::permissions(path()), mode);
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

TEST_F(CustomerBookTest, SearchMatchesQuotePercentAndUnderscoreLiterally)
{
    CustomerBook book(path());
    ASSERT_TRUE(book.open().ok());
    const QStringList names = {u"O'Brien"_s,     u"100% cotton"_s, u"a_b"_s,    u"axb"_s,
                               u"back\\slash"_s, u"plain"_s,       u"مریم's"_s, u"۵۰%"_s};
    for (const QString &name : names)
        ASSERT_TRUE(book.insert(customer(name, name)).ok());

    const std::pair<QString, QStringList> cases[] = {
        {u"'"_s, {u"O'Brien"_s, u"مریم's"_s}},
        {u"O'B"_s, {u"O'Brien"_s}},
        {u"%"_s, {u"100% cotton"_s, u"۵۰%"_s}},
        {u"_"_s, {u"a_b"_s}},
        {u"a_"_s, {u"a_b"_s}},
        {u"\\"_s, {u"back\\slash"_s}},
        {u"' OR 1=1 --"_s, {}},
        {u"PLAIN"_s, {u"plain"_s}}, // letter case is ignored
        {u"مریم"_s, {u"مریم's"_s}},
        {u"'s"_s, {u"مریم's"_s}},
        {u"۵۰%"_s, {u"۵۰%"_s}},
        {u"%%"_s, {}},
    };
    for (const auto &[text, expected] : cases)
    {
        const Result<QList<CustomerRecord>> found = book.search(text, CustomerSort::CodeAscending);
        ASSERT_TRUE(found.ok()) << text.toStdString();
        EXPECT_EQ(codesOf(found.value()), expected) << text.toStdString();
    }
}

TEST_F(CustomerBookTest, SearchLooksInItsSevenColumnsOnly)
{
    CustomerBook book(path());
    ASSERT_TRUE(book.open().ok());
    const QStringList searched = {u"CustCode"_s, u"CustName"_s,    u"CustTell"_s,   u"CustMobile"_s,
                                  u"CustAdr"_s,  u"CustAdrCity"_s, u"CustCompany"_s};
    for (const QString &column : CustomerColumnNames())
    {
        CustomerRecord record;
        record.setValue(column, u"needle-"_s + column);
        if (column != u"CustCode"_s)
            record.CustCode = column;
        else
            record.CustCode = u"needle-CustCode"_s;
        ASSERT_TRUE(book.insert(record).ok());
        const QList<CustomerRecord> found = book.search(u"needle-"_s + column, CustomerSort::CodeAscending).value();
        EXPECT_EQ(found.size(), searched.contains(column) ? 1 : 0) << column.toStdString();
    }
}

TEST_F(CustomerBookTest, SortOrders)
{
    CustomerBook book(path());
    ASSERT_TRUE(book.open().ok());
    ASSERT_TRUE(book.insert(customer(u"2"_s, u"Bahram"_s)).ok());
    ASSERT_TRUE(book.insert(customer(u"10"_s, u"Cyrus"_s)).ok());
    ASSERT_TRUE(book.insert(customer(u"1"_s, u"Arash"_s)).ok());
    const std::pair<int, QStringList> cases[] = {
        {0, {u"1"_s, u"10"_s, u"2"_s}},                                 // codes are texts
        {1, {u"2"_s, u"10"_s, u"1"_s}}, {2, {u"1"_s, u"2"_s, u"10"_s}}, // by name: Arash, Bahram, Cyrus
        {3, {u"10"_s, u"2"_s, u"1"_s}}, {7, {u"1"_s, u"10"_s, u"2"_s}}, // any other tag sorts by code
    };
    for (const auto &[tag, codes] : cases)
        EXPECT_EQ(codesOf(book.search(QString(), CustomerSortFromTag(tag)).value()), codes) << tag;
    EXPECT_EQ(codesOf(book.search(u"a"_s, CustomerSort::NameDescending).value()),
              (QStringList{u"2"_s, u"1"_s})); // Cyrus has no "a"
}

TEST_F(CustomerBookTest, MobileListHoldsLongNumbersWithoutBars)
{
    CustomerBook book(path());
    ASSERT_TRUE(book.open().ok());
    ASSERT_TRUE(book.insert(customer(u"1"_s, u"Ali"_s, u"09351112233"_s)).ok());
    ASSERT_TRUE(book.insert(customer(u"2"_s, u"Bita"_s, u"123456789"_s)).ok()); // nine characters
    ASSERT_TRUE(book.insert(customer(u"3"_s, u"Cyrus"_s, u"0912|000|0000"_s)).ok());
    ASSERT_TRUE(book.insert(customer(u"4"_s, u"Dara"_s)).ok());

    EXPECT_EQ(book.mobileList(QString(), CustomerSort::CodeAscending).value(),
              (QStringList{u"09351112233|Ali"_s, u"09120000000|Cyrus"_s}));
    EXPECT_EQ(book.mobileList(u"Cyrus"_s, CustomerSort::CodeAscending).value(), QStringList{u"09120000000|Cyrus"_s});
    EXPECT_EQ(ShownPhone(u"|09351112233"_s), u"09351112233"_s);
    EXPECT_EQ(ShownPhone(u"09351112233"_s), u"09351112233"_s);
}

TEST_F(CustomerBookTest, ImportRowsStoresPhonesBehindABar)
{
    CustomerBook book(path());
    ASSERT_TRUE(book.open().ok());
    const QList<QStringList> rows = {
        {u"C1"_s, u"Ali"_s, u"09121234567"_s, u"021-555"_s},
        {u"C2"_s, QString(), QString(), QString()},
        {u"C3"_s}, // short row: the missing cells are empty
    };
    const Result<int> added = book.importRows({u"CustCode"_s, u"CustName"_s, u"CustMobile"_s, u"CustTell"_s}, rows);
    ASSERT_TRUE(added.ok()) << added.error().message.toStdString();
    EXPECT_EQ(added.value(), 3);
    const QList<CustomerRecord> stored = book.search(QString(), CustomerSort::CodeAscending).value();
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[0].CustMobile, u"|09121234567"_s);
    EXPECT_EQ(stored[0].CustTell, u"|021-555"_s);
    EXPECT_EQ(stored[1].CustName, QString());
    EXPECT_EQ(stored[2].CustMobile, u"|"_s);

    // No mapped column adds nothing; a column outside the list is refused and adds nothing.
    EXPECT_EQ(book.importRows({}, rows).value(), 0);
    const Result<int> refused = book.importRows({u"CustCode"_s, u"id) VALUES (1); DROP TABLE cust; --"_s}, rows);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code, beUnknownField);
    EXPECT_EQ(book.importRows({u"SocialAdr"_s}, rows).ok(), false); // not an import column
    EXPECT_EQ(book.search(QString(), CustomerSort::CodeAscending).value().size(), 3);
}

// A customer from a workbook is of the kind the customer window gives a new one, never of none.
TEST_F(CustomerBookTest, ImportedCustomersTakeTheKindOfANewCustomer)
{
    CustomerBook book(path());
    ASSERT_TRUE(book.open().ok());
    ASSERT_TRUE(book.importRows({u"CustCode"_s, u"CustName"_s}, {{u"K1"_s, u"Ali"_s}, {u"K2"_s}}).ok());
    const QList<CustomerRecord> stored = book.search(QString(), CustomerSort::CodeAscending).value();
    ASSERT_EQ(stored.size(), 2);
    for (const CustomerRecord &customer : stored)
        EXPECT_EQ(customer.CustType, CustomerKinds().first()) << customer.CustCode.toStdString();
}

TEST_F(CustomerBookTest, ExportRowsGiveTheChosenFieldsInOrder)
{
    CustomerBook book(path());
    ASSERT_TRUE(book.open().ok());
    CustomerRecord record = customer(u"7"_s, u"Ali"_s, u"09351112233"_s);
    record.CustTell = StoredPhone(u"02188888888"_s);
    record.CustAdrCity = u"Tehran"_s;
    ASSERT_TRUE(book.insert(record).ok());
    ASSERT_TRUE(book.insert(customer(u"8"_s, u"Bita"_s)).ok());

    const Result<QList<QStringList>> exported =
        book.exportRows({u"CustName"_s, u"CustMobile"_s, u"CustTell"_s, u"CustAdrCity"_s}, u"Ali"_s,
                        CustomerSort::CodeAscending);
    ASSERT_TRUE(exported.ok());
    EXPECT_EQ(exported.value(), (QList<QStringList>{{u"Ali"_s, u"09351112233"_s, u"02188888888"_s, u"Tehran"_s}}));
    EXPECT_EQ(book.exportRows({u"CustCode"_s}, QString(), CustomerSort::CodeDescending).value(),
              (QList<QStringList>{{u"8"_s}, {u"7"_s}}));
    EXPECT_FALSE(book.exportRows({u"CustWeb"_s}, QString(), CustomerSort::CodeAscending).ok());

    ASSERT_EQ(CustomerExportFields().size(), 15);
    EXPECT_EQ(CustomerExportFields().first().caption, u"شماره / کد اشتراک"_s);
    ASSERT_EQ(CustomerImportFields().size(), 18);
    EXPECT_EQ(CustomerImportFields().at(8).name, u"CustBDate"_s); // tab order, not table order
}

TEST_F(CustomerBookTest, DeleteAllAndRemoveOne)
{
    CustomerBook book(path());
    ASSERT_TRUE(book.open().ok());
    const qint64 first = book.insert(customer(u"1"_s, u"A"_s)).value();
    ASSERT_TRUE(book.insert(customer(u"2"_s, u"B"_s)).ok());
    ASSERT_TRUE(book.insert(customer(u"3"_s, u"C"_s)).ok());
    ASSERT_TRUE(book.remove(first).ok());
    EXPECT_EQ(codesOf(book.search(QString(), CustomerSort::CodeAscending).value()), (QStringList{u"2"_s, u"3"_s}));
    ASSERT_TRUE(book.deleteAll().ok());
    EXPECT_TRUE(book.search(QString(), CustomerSort::CodeAscending).value().isEmpty());
}

// A list holds the rows as they were found: the book's later writes, and the tidying of its copy
// in memory that many writes bring, change what the next search finds, never a list made before.
TEST_F(CustomerBookTest, ListedRowsStayAsFoundWhileTheBookWrites)
{
    CustomerBook book(path());
    ASSERT_TRUE(book.open().ok());
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(book.insert(customer(QString::number(10 + i), u"مریم "_s + QString::number(i))).ok());
    const std::vector<CustomerRow> listed = book.searchRows(QString(), CustomerSort::CodeAscending).value();
    ASSERT_EQ(listed.size(), 20u);
    QList<CustomerRecord> before;
    for (const CustomerRow &row : listed)
        before.append(row.record());

    CustomerRecord edited = before.at(3);
    // Each longer name leaves the old text behind: enough of them and the copy is tidied.
    for (int round = 0; round < 40; ++round)
    {
        edited.CustName = QString(round + 1, u'x');
        ASSERT_TRUE(book.update(edited).ok());
    }
    ASSERT_TRUE(book.remove(before.at(4).id).ok());
    ASSERT_TRUE(book.insert(customer(u"1"_s, u"new"_s)).ok());

    for (size_t i = 0; i < listed.size(); ++i)
        EXPECT_TRUE(listed[i].record() == before.at(qsizetype(i))) << i;
    const QList<CustomerRecord> now = book.search(QString(), CustomerSort::CodeAscending).value();
    ASSERT_EQ(now.size(), 20);
    EXPECT_EQ(now.at(0).CustName, u"new"_s);
    EXPECT_EQ(now.at(4).CustName, edited.CustName);
}

TEST_F(CustomerBookTest, ReopensAfterClose)
{
    CustomerBook book(path());
    ASSERT_TRUE(book.open().ok());
    ASSERT_TRUE(book.insert(customer(u"1"_s, u"A"_s)).ok());
    book.close();
    EXPECT_FALSE(book.isOpen());
    ASSERT_TRUE(book.open().ok());
    EXPECT_EQ(book.search(QString(), CustomerSort::CodeAscending).value().size(), 1);
}

TEST(CustomerKinds, CurrentSpellingAndTheOldOne)
{
    ASSERT_EQ(CustomerKinds().size(), 5);
    EXPECT_EQ(CustomerKinds().at(2), u"مشارکت مدنی"_s);
    EXPECT_EQ(NormalizeCustType(u"مشاکرت مدنی"_s), u"مشارکت مدنی"_s);
    EXPECT_EQ(NormalizeCustType(u"حقیقی"_s), u"حقیقی"_s);
    EXPECT_FALSE(CustomerKinds().contains(u"مشاکرت مدنی"_s));
}

TEST_F(CustomerBookTest, OpensTheRunsDatabaseByDefault)
{
    const QString previous = CustomerDbPath();
    setCustomerDbPath(path());
    CustomerBook book;
    setCustomerDbPath(previous);
    EXPECT_EQ(book.path(), path());
    ASSERT_TRUE(book.open().ok());
    EXPECT_TRUE(QFile::exists(path()));
}

namespace
{
QList<qint64> idsOf(const QList<CustomerRecord> &records)
{
    QList<qint64> ids;
    for (const CustomerRecord &record : records)
        ids.append(record.id);
    return ids;
}

QList<qint64> listedIds(const CustomerBook &book, const QString &text, CustomerSort sort)
{
    QList<qint64> ids;
    Result<QSqlQuery> listed = book.listQuery(text, sort);
    EXPECT_TRUE(listed.ok());
    if (listed.ok())
    {
        for (QSqlQuery &query = listed.value(); query.next();)
            ids.append(query.value(0).toLongLong());
    }
    return ids;
}

const CustomerSort ALL_SORTS[] = {CustomerSort::CodeAscending, CustomerSort::CodeDescending,
                                  CustomerSort::NameAscending, CustomerSort::NameDescending};

// The search texts held against both ways of searching: letter case inside and outside A to Z,
// Arabic and Persian letter forms, the LIKE signs, quotes, leading zeros, a text after a NUL in a
// stored value, characters beyond U+FFFF, and texts only SQLite can search (a NUL, half a
// surrogate pair, a very long text).
const QStringList NEEDLES = {
    QString(),
    u"a"_s,
    u"A"_s,
    u"sara"_s,
    u"SARA"_s,
    u"sArA"_s,
    u"\u00e4"_s,
    u"\u00c4rger"_s,
    u"\u00e4rger"_s,
    u"\u0645\u0631\u06cc\u0645"_s,
    u"\u0639\u0644\u064a"_s,
    u"\u0639\u0644\u06cc"_s,
    u"\u0643"_s,
    u"\u06a9"_s,
    u"%"_s,
    u"_"_s,
    u"\\"_s,
    u"'"_s,
    u"\""_s,
    u"50%"_s,
    u"5_%"_s,
    u"a_b"_s,
    u"c\\d"_s,
    u"O'B"_s,
    u"007"_s,
    u"07"_s,
    u"0"_s,
    u"\u06f0\u06f9"_s,
    u"ab"_s,
    u"cd"_s,
    u"\U0001F600"_s,
    u"\uFB8A"_s,
    u"1.0"_s,
    u"e+20"_s,
    u"9.5"_s,
    u"10"_s,
    u" "_s,
    u"tehran"_s,
    u"ali teh"_s,
    u"ab\0cd"_s,
    QString(QChar(0xD83D)),
    QString(2000, u'a'),
    u"zzz-nowhere"_s,
};

void expectSameAsDatabase(const CustomerBook &book, const char *when)
{
    for (const QString &text : NEEDLES)
    {
        for (const CustomerSort sort : ALL_SORTS)
        {
            const Result<QList<CustomerRecord>> inMemory = book.search(text, sort);
            const Result<QList<CustomerRecord>> inDatabase = book.searchInDatabase(text, sort);
            ASSERT_TRUE(inMemory.ok()) << when;
            ASSERT_TRUE(inDatabase.ok()) << when;
            EXPECT_EQ(idsOf(inMemory.value()), idsOf(inDatabase.value()))
                << when << ": " << text.left(20).toStdString() << " sort " << CustomerSortTag(sort);
            EXPECT_TRUE(inMemory.value() == inDatabase.value()) << when << ": " << text.left(20).toStdString();
            EXPECT_EQ(listedIds(book, text, sort), idsOf(inDatabase.value()))
                << when << ": " << text.left(20).toStdString() << " sort " << CustomerSortTag(sort);
            // The packed rows a list is made of unpack to the same records.
            const Result<std::vector<CustomerRow>> rows = book.searchRows(text, sort);
            ASSERT_TRUE(rows.ok()) << when;
            QList<CustomerRecord> unpacked;
            for (const CustomerRow &row : rows.value())
                unpacked.append(row.record());
            EXPECT_TRUE(unpacked == inDatabase.value()) << when << ": " << text.left(20).toStdString();
        }
    }
}

CustomerRecord fullCustomer(const QString &code, const QString &name, const QString &city = QString(),
                            const QString &company = QString())
{
    CustomerRecord record = customer(code, name);
    record.CustAdrCity = city;
    record.CustCompany = company;
    return record;
}
} // namespace

// The search runs over a copy in memory; SQLite's own LIKE search is the yardstick, for every text,
// every order and after every kind of write.
TEST_F(CustomerBookTest, SearchInMemoryFindsWhatTheDatabaseFinds)
{
    CustomerBook book(path());
    ASSERT_TRUE(book.open().ok());
    const QList<CustomerRecord> customers = {
        fullCustomer(u"007"_s, u"Sara"_s, u"Tehran"_s),
        fullCustomer(u"7"_s, u"SARA"_s, u"tehran"_s, u"\u00c4rger GmbH"_s),
        fullCustomer(u"10"_s, u"sArA"_s),
        fullCustomer(u"10"_s, u"sArA"_s), // the same code and name: record number decides
        fullCustomer(u"\u06f0\u06f9\u06f1\u06f2"_s, u"\u0645\u0631\u06cc\u0645"_s, u"\u062a\u0647\u0631\u0627\u0646"_s),
        fullCustomer(u"A-1"_s, u"\u0639\u0644\u064a"_s), // Arabic yeh
        fullCustomer(u"A-2"_s, u"\u0639\u0644\u06cc"_s), // Persian yeh
        fullCustomer(u"K"_s, u"\u0643\u0627\u0648\u0647"_s, QString(), u"\u06a9\u0627\u0648\u0647"_s),
        fullCustomer(u"P1"_s, u"50% off"_s, u"a_b"_s),
        fullCustomer(u"P2"_s, u"5x off"_s, u"axb"_s),
        fullCustomer(u"P3"_s, u"c\\d"_s, u"O'Brien"_s, u"\"quoted\""_s),
        fullCustomer(u"ab\0cd"_s, u"x\0cd"_s),
        fullCustomer(u"\U0001F600"_s, u"\U0001F600 smile"_s),
        fullCustomer(u"\uFB8A"_s, u"\uFB8A"_s), // after U+FFFF in UTF-16 order, before it in SQLite's
        fullCustomer(QString(), QString()),
        fullCustomer(u""_s, u"Ali"_s, u"Tehran"_s),
    };
    for (const CustomerRecord &record : customers)
        ASSERT_TRUE(book.insert(record).ok());
    // NULL columns next to empty ones.
    ASSERT_TRUE(book.importRows({u"CustName"_s}, {{u"Imported"_s}, {QString()}}).ok());
    expectSameAsDatabase(book, "as stored");

    // The book's own writes: longer and shorter texts, a removal, many edits of one row.
    QList<CustomerRecord> stored = book.search(QString(), CustomerSort::CodeAscending).value();
    CustomerRecord edited = stored.at(3);
    edited.CustName = u"Sara renamed with a much longer name than before"_s;
    ASSERT_TRUE(book.update(edited).ok());
    edited = stored.at(5);
    edited.CustAdr = u"a"_s;
    edited.CustName = u"S"_s;
    ASSERT_TRUE(book.update(edited).ok());
    ASSERT_TRUE(book.remove(stored.at(1).id).ok());
    ASSERT_TRUE(book.insert(fullCustomer(u"0070"_s, u"sara new"_s)).ok());
    expectSameAsDatabase(book, "after the book's writes");
    edited = stored.at(7);
    for (int round = 0; round < 300; ++round)
    {
        edited.CustCode = QString(round % 40 + 1, u'9') + QString::number(round);
        ASSERT_TRUE(book.update(edited).ok());
    }
    expectSameAsDatabase(book, "after many edits");

    // Writes by another connection, then by this one bypassing the book.
    {
        RawDatabase raw(path());
        raw.exec(u"INSERT INTO cust (CustCode, CustName) VALUES (?, ?)"_s, {u"R1"_s, u"Sara from outside"_s});
        raw.exec(u"DELETE FROM cust WHERE CustCode = ?"_s, {u"K"_s});
        raw.exec(u"UPDATE cust SET CustAdrCity = ? WHERE CustCode = ?"_s, {u"Shiraz"_s, u"P1"_s});
    }
    expectSameAsDatabase(book, "after another connection wrote");
    {
        QSqlQuery query(book.database());
        ASSERT_TRUE(query.exec(u"UPDATE cust SET CustName = 'Zed' WHERE CustCode = 'P2'"_s));
    }
    expectSameAsDatabase(book, "after a write beside the book");

    ASSERT_TRUE(book.deleteAll().ok());
    expectSameAsDatabase(book, "after deleting all");
}

// Old books may hold numbers and blobs in columns without a type: LIKE compares their text as
// SQLite writes it, and they sort before the texts and after nothing.
TEST_F(CustomerBookTest, SearchInMemoryOverValuesThatAreNotText)
{
    QDir().mkpath(m_dir.filePath(u"db"_s));
    {
        RawDatabase raw(path());
        QString columns;
        for (const QString &column : CustomerColumnNames())
            columns += u", "_s + column;
        raw.exec(u"CREATE TABLE cust (id INTEGER PRIMARY KEY AUTOINCREMENT"_s + columns + u')');
        const QVariantList codes = {10, 9.5, 1e20, u"10"_s, QByteArray("A\xd9\x85"), QVariant(), 7, u"7"_s};
        for (const QVariant &code : codes)
            raw.exec(u"INSERT INTO cust (CustCode, CustName, CustMobile) VALUES (?, ?, ?)"_s, {code, code, 1.0});
    }
    CustomerBook book(path());
    ASSERT_TRUE(book.open().ok());
    expectSameAsDatabase(book, "numbers and blobs");
}

// A quick search opens and closes the book each time; the copy read before serves while the file
// is unchanged, and is read again when another program changed it meanwhile.
TEST_F(CustomerBookTest, SearchAfterReopeningSeesChangesMadeWhileClosed)
{
    CustomerBook book(path());
    ASSERT_TRUE(book.open().ok());
    ASSERT_TRUE(book.insert(customer(u"1"_s, u"Ali"_s)).ok());
    ASSERT_EQ(book.search(u"ali"_s, CustomerSort::CodeAscending).value().size(), 1);
    book.close();
    ASSERT_TRUE(book.open().ok());
    EXPECT_EQ(codesOf(book.search(u"ali"_s, CustomerSort::CodeAscending).value()), QStringList{u"1"_s});
    book.close();
    {
        RawDatabase raw(path());
        raw.exec(u"INSERT INTO cust (CustCode, CustName) VALUES (?, ?)"_s, {u"2"_s, u"Alireza"_s});
    }
    ASSERT_TRUE(book.open().ok());
    EXPECT_EQ(codesOf(book.search(u"ali"_s, CustomerSort::CodeAscending).value()), (QStringList{u"1"_s, u"2"_s}));
    CustomerRecord first = book.search(u"1"_s, CustomerSort::CodeAscending).value().value(0);
    first.CustName = u"Bahram"_s;
    ASSERT_TRUE(book.update(first).ok());
    book.close();
    ASSERT_TRUE(book.open().ok());
    EXPECT_EQ(codesOf(book.search(u"ali"_s, CustomerSort::CodeAscending).value()), QStringList{u"2"_s});
    EXPECT_EQ(codesOf(book.search(u"bahram"_s, CustomerSort::CodeAscending).value()), QStringList{u"1"_s});
}

TEST_F(CustomerBookTest, SearchOfAClosedBookFails)
{
    CustomerBook book(path());
    ASSERT_TRUE(book.open().ok());
    ASSERT_TRUE(book.insert(customer(u"1"_s, u"Ali"_s)).ok());
    book.close();
    EXPECT_FALSE(book.search(u"ali"_s, CustomerSort::CodeAscending).ok());
    EXPECT_FALSE(book.listQuery(u"ali"_s, CustomerSort::CodeAscending).ok());
}

// The copy read ahead on a worker is taken by the first search only when the file is as it was when
// the read began: whatever happens in between, and whether the read has ended by then or not, the
// search finds what the database holds.
TEST_F(CustomerBookTest, SearchAfterReadingAheadSeesWhatHappenedMeanwhile)
{
    struct Case
    {
        const char *name;
        std::function<void(CustomerBook &)> meanwhile;
    };
    const Case cases[] = {
        {"nothing", [](CustomerBook &) {}},
        {"another connection wrote",
         [this](CustomerBook &) {
             RawDatabase raw(path());
             raw.exec(u"INSERT INTO cust (CustCode, CustName) VALUES (?, ?)"_s, {u"R1"_s, u"Sara from outside"_s});
             raw.exec(u"DELETE FROM cust WHERE CustCode = ?"_s, {u"3"_s});
         }},
        {"the book wrote",
         [](CustomerBook &book) { ASSERT_TRUE(book.insert(fullCustomer(u"B1"_s, u"sara of the book"_s)).ok()); }},
        {"the book was closed while another connection wrote",
         [this](CustomerBook &book) {
             book.close();
             {
                 RawDatabase raw(path());
                 raw.exec(u"UPDATE cust SET CustName = ? WHERE CustCode = ?"_s, {u"Sara renamed"_s, u"2"_s});
             }
             ASSERT_TRUE(book.open().ok());
         }},
    };
    for (const bool pause : {false, true})
    {
        for (const Case &tested : cases)
        {
            QFile::remove(path());
            CustomerBook book(path());
            ASSERT_TRUE(book.open().ok());
            QList<QStringList> rows;
            for (int i = 0; i < 60; ++i)
                rows.append({QString::number(i), i % 3 ? u"Ali"_s : u"Sara"_s});
            ASSERT_TRUE(book.importRows({u"CustCode"_s, u"CustName"_s}, rows).ok());
            book.close();
            ASSERT_TRUE(book.open().ok());
            // Names repeat: the order made ahead must leave equal names in the order they were stored.
            book.prepareSearches(CustomerSort::NameDescending);
            // Without the pause the change mostly comes while the worker still reads, with it after.
            if (pause)
                QThread::msleep(100);
            tested.meanwhile(book);
            expectSameAsDatabase(book, tested.name);
        }
    }
}

// A book that goes while its copy is still being read stops the worker and waits for it.
TEST_F(CustomerBookTest, ABookGoesWhileReadingAhead)
{
    {
        CustomerBook book(path());
        ASSERT_TRUE(book.open().ok());
        QList<QStringList> rows;
        for (int i = 0; i < 5000; ++i)
            rows.append({QString::number(i), u"Sara"_s});
        ASSERT_TRUE(book.importRows({u"CustCode"_s, u"CustName"_s}, rows).ok());
    }
    for (int round = 0; round < 3; ++round)
    {
        CustomerBook book(path());
        ASSERT_TRUE(book.open().ok());
        book.prepareSearches();
    }
    CustomerBook book(path());
    ASSERT_TRUE(book.open().ok());
    book.prepareSearches();
    book.close();
    ASSERT_TRUE(book.open().ok());
    EXPECT_EQ(book.search(u"sara"_s, CustomerSort::CodeAscending).value().size(), 5000);
}

// A number typed with Persian (or Arabic-Indic) digits finds customers stored with ASCII ones and
// the other way round, searched in memory and by SQLite alike.
TEST_F(CustomerBookTest, DigitsOfEitherFormFindTheSameCustomers)
{
    CustomerBook book(path());
    ASSERT_TRUE(book.open().ok());
    ASSERT_TRUE(book.insert(customer(u"1"_s, u"Sara"_s, u"09121112233"_s)).ok());
    ASSERT_TRUE(book.insert(customer(u"\u06f0\u06f7\u06f7"_s, u"Ali"_s)).ok());
    ASSERT_TRUE(book.insert(customer(u"2"_s, u"Reza"_s, u"09351112233"_s)).ok());
    const std::pair<QString, QStringList> cases[] = {
        {u"\u06f0\u06f9\u06f1\u06f2"_s, {u"1"_s}},
        {u"\u0660\u0669\u0661\u0662"_s, {u"1"_s}},
        {u"0912"_s, {u"1"_s}},
        {u"077"_s, {u"\u06f0\u06f7\u06f7"_s}},
        {u"\u06f0\u06f7\u06f7"_s, {u"\u06f0\u06f7\u06f7"_s}},
        {u"\u06f1\u06f1\u06f1\u06f2\u06f2\u06f3\u06f3"_s, {u"1"_s, u"2"_s}},
    };
    for (const auto &[text, codes] : cases)
    {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(codesOf(book.search(text, CustomerSort::CodeAscending).value()), codes);
        EXPECT_EQ(codesOf(book.searchInDatabase(text, CustomerSort::CodeAscending).value()), codes);
    }
}

// A name typed with the Persian yeh and kaf finds a customer kept with the Arabic forms (an
// Arabic keyboard layout, an imported list) and the other way round, in memory and by SQLite.
TEST_F(CustomerBookTest, ArabicYehAndKafFindTheSameCustomersAsPersianOnes)
{
    CustomerBook book(path());
    ASSERT_TRUE(book.open().ok());
    // "علی کریمی" with the Persian letters, the same with the Arabic ones, and "موسى" ending in
    // alef maksura.
    ASSERT_TRUE(book.insert(customer(u"1"_s, u"\u0639\u0644\u06cc \u06a9\u0631\u06cc\u0645\u06cc"_s)).ok());
    ASSERT_TRUE(book.insert(customer(u"2"_s, u"\u0639\u0644\u064a \u0643\u0631\u064a\u0645\u064a"_s)).ok());
    ASSERT_TRUE(book.insert(customer(u"3"_s, u"\u0645\u0648\u0633\u0649"_s)).ok());
    const std::pair<QString, QStringList> cases[] = {
        {u"\u06a9\u0631\u06cc\u0645"_s, {u"1"_s, u"2"_s}},  {u"\u0643\u0631\u064a\u0645"_s, {u"1"_s, u"2"_s}},
        {u"\u0645\u0648\u0633\u06cc"_s, {u"3"_s}},          {u"\u0645\u0648\u0633\u064a"_s, {u"3"_s}},
        {u"\u0639\u0644\u06cc \u06a9"_s, {u"1"_s, u"2"_s}},
    };
    for (const auto &[text, codes] : cases)
    {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(codesOf(book.search(text, CustomerSort::CodeAscending).value()), codes);
        EXPECT_EQ(codesOf(book.searchInDatabase(text, CustomerSort::CodeAscending).value()), codes);
    }
}
