// A customer book (qdata.db3) damaged before the program starts, on a profile that otherwise starts
// as a fresh one with the shipped sheet. A file cut short was told at the start as «خطای زیر در
// هنگام اتصال به دیتابیس رخ داده است:» twice over SQLite's English words, which neither named the
// file nor said it was damaged; a page of its rows zeroed reached only the log. Each is now named
// once as damaged, with SQLite's words on a detail line.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "JourneyHarness.h"
#include "books/CustomerBook.h"
#include "foundation/DatabaseDamage.h"
#include "foundation/DurvanDefines.h"
#include "support/WaitUntil.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;

struct Damage
{
    const char *name;
    // Done to the file's bytes: a book of 2,000 customers in pages of 4 KiB.
    std::function<void(QByteArray &)> damage;
};

class DamagedCustomerBookJourney : public JourneyTest, public ::testing::WithParamInterface<Damage>
{
};

TEST_P(DamagedCustomerBookJourney, IsNamedOnceAtTheStart)
{
    const QString path = Durvan::GetAppDataFolder() + u"qdata.db3"_s;
    ASSERT_TRUE(QDir().mkpath(Durvan::GetAppDataFolder()));
    {
        Durvan::CustomerBook book(path);
        ASSERT_TRUE(book.open().ok());
        QList<QStringList> rows;
        for (int i = 0; i < 2000; ++i)
            rows.append({QString::number(i), u"مشتری شماره "_s + QString::number(i)});
        ASSERT_TRUE(book.importRows({u"CustCode"_s, u"CustName"_s}, rows).ok());
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    GetParam().damage(bytes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();

    ASSERT_FALSE(startProgram());
    const QString named = Durvan::CUSTOMER_DB_DAMAGED_TEXT + u"qdata.db3\r\n"_s + Durvan::FAILURE_DETAIL_TEXT
                          + u"database disk image is malformed"_s;
    const auto aboutTheBook = [this] {
        QStringList said = boxes();
        said.removeIf([](const QString &box) { return !box.contains(u"دیتابیس"_s); });
        return said;
    };
    ASSERT_TRUE(DurvanTest::waitUntil([&] { return !aboutTheBook().isEmpty(); }, 10000)) << "nothing was said";
    // Whatever else reads the book meanwhile says nothing more of it.
    settle(1000);
    EXPECT_EQ(aboutTheBook(), QStringList{named});
}

// A folder under the book's name: SQLite's "unable to open database file" came without the file's
// name, and the start turned the folder's mode to 0600. It is named once in our words, and the
// folder keeps its mode.
TEST_F(JourneyTest, AFolderInTheCustomerBooksPlaceIsNamedOnceAndLeftAlone)
{
    const QString path = Durvan::GetAppDataFolder() + u"qdata.db3"_s;
    ASSERT_TRUE(QDir().mkpath(path));
    // Owner-only, as the start keeps every folder of the profile: a folder's mode, not a file's.
    const QFileDevice::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    ASSERT_TRUE(QFile::setPermissions(path, mode));
    ASSERT_FALSE(startProgram());
    const auto aboutTheBook = [this] {
        QStringList said = boxes();
        said.removeIf([](const QString &box) { return !box.contains(u"دیتابیس"_s); });
        return said;
    };
    ASSERT_TRUE(DurvanTest::waitUntil([&] { return !aboutTheBook().isEmpty(); }, 10000)) << "nothing was said";
    settle(1000);
    EXPECT_EQ(aboutTheBook(), QStringList{Durvan::CUSTOMER_DB_NOT_A_FILE_TEXT + u"qdata.db3"_s});
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), mode);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedCustomerBookJourney,
    ::testing::Values(Damage{"CutShort", [](QByteArray &bytes) { bytes.truncate(bytes.size() / 3); }},
                      Damage{"APageOfTheRowsZeroed",
                             [](QByteArray &bytes) { bytes.replace(4096, 4096, QByteArray(4096, '\0')); }}),
    [](const auto &info) { return std::string(info.param.name); });
} // namespace
