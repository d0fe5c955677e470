#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/mount.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "ShellFakes.h"
#include "foundation/DiskFull.h"
#include "foundation/DurvanDefines.h"
#include "foundation/FileFunctions.h"
#include "shell/DataFolder.h"
#include "shell/OptionsChoices.h"
#include "shell/OptionsTexts.h"
#include "support/SmallDisk.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The colour captions are read back by the report, which wants the same eight digits.
TEST(OptionsChoices, ColourCaptionsReadAndWritten)
{
    const QList<std::pair<QString, TColor>> read{
        {u"clDefault"_s, Durvan::DEFAULT_COLOR_VALUE},
        {u"actNumberColor"_s, Durvan::DEFAULT_COLOR_VALUE}, // the caption a settings file never set
        {QString(), Durvan::DEFAULT_COLOR_VALUE},
        {u"0x0000FF"_s, Durvan::DEFAULT_COLOR_VALUE},
        {u"-FF"_s, Durvan::DEFAULT_COLOR_VALUE},
        {u"123456789"_s, Durvan::DEFAULT_COLOR_VALUE},
        {u"20000000"_s, Durvan::DEFAULT_COLOR_VALUE},
        {u"000000FF"_s, 0x0000FF},
        {u"ff0000"_s, 0xFF0000},
        {u"0"_s, 0},
    };
    for (const auto &[caption, colour] : read)
        EXPECT_EQ(Durvan::ColorOfCaption(caption), colour) << caption.toStdString();

    const QList<std::pair<TColor, QString>> written{{0x0000FF, u"000000FF"_s},
                                                    {0xC0DCC0, u"00C0DCC0"_s},
                                                    {0, u"00000000"_s},
                                                    {Durvan::DEFAULT_COLOR_VALUE, u"20000000"_s}};
    for (const auto &[colour, caption] : written)
    {
        EXPECT_EQ(Durvan::CaptionOfColor(colour), caption);
        EXPECT_EQ(Durvan::ColorOfCaption(caption), colour);
    }
}

TEST(OptionsChoices, CsvConfigFollowsTheExportBoxes)
{
    struct Case
    {
        Durvan::CsvChoices choices;
        QChar delimiter;
        QChar ident;
        QString lineBreak;
    };
    const QList<Case> cases{
        {{0, 0, 0, false, false, true}, u'\t', u'"', u"\r\n"_s},
        {{1, 1, 1, true, true, false}, u',', u'\'', u"\r"_s},
        {{2, 2, 2, false, false, true}, u'|', u'`', u"\n"_s},
        {{3, 0, 0, false, false, true}, u';', u'"', u"\r\n"_s},
        // A stored index no box offers is the first item, never a crash.
        {{9, -1, 7, false, false, true}, u'\t', u'"', u"\r\n"_s},
    };
    for (const Case &c : cases)
    {
        const TCSVConfig config = Durvan::GetCSVConfig(c.choices);
        EXPECT_EQ(config.Delimiter, c.delimiter) << c.choices.delimiter;
        EXPECT_EQ(config.TextIdent, c.ident) << c.choices.textIdent;
        EXPECT_EQ(config.LineBreak, c.lineBreak) << c.choices.lineEnd;
        EXPECT_EQ(config.OnlyTable, c.choices.onlyTable);
        EXPECT_EQ(config.ForceText, c.choices.allIsText);
        EXPECT_EQ(config.WithHeaderFooter, c.choices.headerFooter);
    }
    EXPECT_EQ(Durvan::GetCustRootFolder(u"/home/u/Customers"_s), u"/home/u/Customers/"_s);
    EXPECT_EQ(Durvan::GetCustRootFolder(u"/home/u/Customers/"_s), u"/home/u/Customers/"_s);
    EXPECT_EQ(Durvan::GetCustRootFolder(QString()), QString());
    EXPECT_EQ(Durvan::DefaultFileNameItems().size(), 6);
    EXPECT_TRUE(Durvan::DefaultFileNameItems().first().isEmpty());
}

// A database with one row that says where it was made.
void makeDatabase(const QString &path, const QString &mark)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"options-test"_s);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(u"CREATE TABLE t (mark TEXT)"_s));
        ASSERT_TRUE(query.prepare(u"INSERT INTO t VALUES (?)"_s));
        query.addBindValue(mark);
        ASSERT_TRUE(query.exec());
    }
    QSqlDatabase::removeDatabase(u"options-test"_s);
}

QString markOf(const QString &path)
{
    QString mark;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"options-test"_s);
        db.setDatabaseName(path);
        db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
        if (db.open())
        {
            QSqlQuery query(u"SELECT mark FROM t"_s, db);
            if (query.next())
                mark = query.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(u"options-test"_s);
    return mark;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DataFolderMove : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FreshSettingsFolder();
        from = Durvan::GetAppDataFolder();
        ASSERT_TRUE(QDir().mkpath(from));
        to = target.path() + u"/books/"_s;
        makeDatabase(from + Durvan::CUSTOMER_DB_NAME, u"customers"_s);
        makeDatabase(from + Durvan::TAX_DB_NAME, u"queue"_s);
        writeFile(from + Durvan::WAREHOUSE_NAME, "warehouse");
    }
    Durvan::KeepFileAtTarget answer(bool keep)
    {
        return [this, keep](const QString &file) {
            asked << file;
            return keep;
        };
    }

    QTemporaryDir target;
    QString from;
    QString to;
    QStringList asked;
};

TEST_F(DataFolderMove, EveryBookIsCopiedAndTheFolderCountsFromNowOn)
{
    const Durvan::DataFolderMoveResult moved = Durvan::MoveDataFolder(QString(), to, answer(true));
    EXPECT_TRUE(moved.changed);
    EXPECT_EQ(moved.newSetting, to);
    EXPECT_EQ(moved.message, Durvan::OptionsTexts::FolderChanged);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(markOf(to + Durvan::CUSTOMER_DB_NAME), u"customers"_s);
    EXPECT_EQ(markOf(to + Durvan::TAX_DB_NAME), u"queue"_s);
    EXPECT_EQ(readFile(to + Durvan::WAREHOUSE_NAME), QByteArray("warehouse"));
    // The originals stay where they were.
    EXPECT_EQ(markOf(from + Durvan::CUSTOMER_DB_NAME), u"customers"_s);
}

// The customer book and the tax queue were copied readable by everyone (0644 under the usual
// umask) and stayed so until the next start closed them; every file of the profile is owner-only.
TEST_F(DataFolderMove, TheCopiesAreOwnerOnlyFromTheStart)
{
    const mode_t umaskBefore = umask(022);
    const auto restoreUmask = qScopeGuard([umaskBefore] { umask(umaskBefore); });
    const QFileDevice::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    for (const QString &name : {Durvan::CUSTOMER_DB_NAME, Durvan::TAX_DB_NAME, Durvan::WAREHOUSE_NAME})
        ASSERT_TRUE(QFile::setPermissions(from + name, ownerOnly));
    ASSERT_TRUE(Durvan::MoveDataFolder(QString(), to, answer(true)).changed);
    const QFileDevice::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    for (const QString &name : {Durvan::CUSTOMER_DB_NAME, Durvan::TAX_DB_NAME, Durvan::WAREHOUSE_NAME})
        EXPECT_EQ(QFile::permissions(to + name) & others, QFileDevice::Permissions()) << name.toStdString();
    EXPECT_EQ(markOf(to + Durvan::CUSTOMER_DB_NAME), u"customers"_s);
}

TEST_F(DataFolderMove, AFileAtTheTargetIsNeverWrittenOver)
{
    ASSERT_TRUE(QDir().mkpath(to));
    makeDatabase(to + Durvan::CUSTOMER_DB_NAME, u"theirs"_s);

    // No: nothing is copied and the setting stays.
    const Durvan::DataFolderMoveResult refused = Durvan::MoveDataFolder(QString(), to, answer(false));
    EXPECT_FALSE(refused.changed);
    EXPECT_EQ(asked, QStringList{to + Durvan::CUSTOMER_DB_NAME});
    EXPECT_TRUE(refused.message.startsWith(Durvan::OptionsTexts::FolderChangeFailed));
    EXPECT_TRUE(refused.message.endsWith(Durvan::OptionsTexts::FolderChangeIncomplete));
    EXPECT_FALSE(QFile::exists(to + Durvan::TAX_DB_NAME));
    EXPECT_FALSE(QFile::exists(to + Durvan::WAREHOUSE_NAME));

    // Yes: the file there is the one used; the others join it.
    const Durvan::DataFolderMoveResult kept = Durvan::MoveDataFolder(QString(), to, answer(true));
    EXPECT_TRUE(kept.changed);
    EXPECT_EQ(markOf(to + Durvan::CUSTOMER_DB_NAME), u"theirs"_s);
    EXPECT_EQ(markOf(to + Durvan::TAX_DB_NAME), u"queue"_s);
    EXPECT_EQ(readFile(to + Durvan::WAREHOUSE_NAME), QByteArray("warehouse"));
}

TEST_F(DataFolderMove, BackToTheDefaultBringsEveryFileBack)
{
    ASSERT_TRUE(Durvan::MoveDataFolder(QString(), to, answer(true)).changed);
    for (const QString &name : {Durvan::CUSTOMER_DB_NAME, Durvan::TAX_DB_NAME, Durvan::WAREHOUSE_NAME})
        ASSERT_TRUE(QFile::remove(from + name));
    makeDatabase(to + u"other.db3"_s, u"x"_s);

    const Durvan::DataFolderMoveResult reset = Durvan::ResetDataFolder(to, answer(true));
    EXPECT_TRUE(reset.changed);
    EXPECT_TRUE(reset.newSetting.isEmpty());
    EXPECT_EQ(markOf(from + Durvan::CUSTOMER_DB_NAME), u"customers"_s);
    EXPECT_EQ(readFile(from + Durvan::WAREHOUSE_NAME), QByteArray("warehouse"));
    // The queue's waiting invoices and recorded results come back with the books.
    EXPECT_EQ(markOf(from + Durvan::TAX_DB_NAME), u"queue"_s);
    // Nothing to go back from.
    EXPECT_FALSE(Durvan::ResetDataFolder(QString(), answer(true)).changed);
}

// A move onto a full disk said «… شرح خطا: database or disk is full نمی توان رکورد را واکشی
// کردعملیات تغییر آدرس کامل نشد …»: SQLite's English and the driver's words, run into the closing
// sentence; onto a read-only one, "Read-only file system". Each names the file now and says why in
// our words, on a line of its own, and the copies the move had made are gone again.
TEST_F(DataFolderMove, AFullOrReadOnlyDiskIsToldInOurWords)
{
    const QString disk = DurvanTest::SmallDiskOrRunThere(1024);
    if (disk.isEmpty())
        return;
    const QString books = disk + u"/books/"_s;
    ASSERT_TRUE(QDir().mkpath(books));
    const auto failed = [](const QString &why) -> QString {
        return Durvan::OptionsTexts::FolderChangeFailed + Durvan::OptionsTexts::DataFileNotCopied.arg(u"qdata.db3"_s)
               + u"\r\n"_s + why + u"\r\n"_s + Durvan::OptionsTexts::FolderChangeIncomplete;
    };
    const auto remount = [&disk](unsigned long flags) {
        return ::mount(nullptr, QFile::encodeName(disk).constData(), nullptr, MS_REMOUNT | flags, nullptr) == 0;
    };

    ASSERT_TRUE(remount(MS_RDONLY)) << strerror(errno);
    const Durvan::DataFolderMoveResult readOnly = Durvan::MoveDataFolder(QString(), books, answer(true));
    EXPECT_FALSE(readOnly.changed);
    EXPECT_EQ(readOnly.message,
              failed(Durvan::OptionsTexts::FolderNotWritable.arg(Durvan::FolderForReading(disk + u"/books"_s))));
    ASSERT_TRUE(remount(0)) << strerror(errno);

    DurvanTest::FillDisk(disk);
    const Durvan::DataFolderMoveResult full = Durvan::MoveDataFolder(QString(), books, answer(true));
    EXPECT_FALSE(full.changed);
    EXPECT_EQ(full.message, failed(Durvan::DISK_FULL_TEXT));
    EXPECT_TRUE(QDir(books).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(DataFolderMove, StartUpAsksAboutMissingBooks)
{
    FakePrompts prompts;
    bool reset = false;
    // No customer book there: Yes goes back to the default folder.
    ASSERT_TRUE(QDir().mkpath(to));
    EXPECT_EQ(Durvan::CheckDataFolderAtStart(to, prompts, reset), QString());
    EXPECT_TRUE(reset);
    EXPECT_EQ(prompts.questions, QStringList{Durvan::OptionsTexts::MissingDatabaseQuestion});
    EXPECT_EQ(prompts.captions, QStringList{Durvan::OptionsTexts::MissingDatabaseCaption});

    // The customer book but no tax queue: Yes copies the queue from the default folder.
    makeDatabase(to + Durvan::CUSTOMER_DB_NAME, u"customers"_s);
    prompts.questions.clear();
    EXPECT_EQ(Durvan::CheckDataFolderAtStart(to, prompts, reset), to);
    EXPECT_FALSE(reset);
    EXPECT_EQ(prompts.questions, QStringList{Durvan::OptionsTexts::MissingTaxCopyQuestion});
    EXPECT_EQ(markOf(to + Durvan::TAX_DB_NAME), u"queue"_s);

    // Everything there: nothing is asked; no folder set: nothing is asked either.
    prompts.questions.clear();
    EXPECT_EQ(Durvan::CheckDataFolderAtStart(to, prompts, reset), to);
    EXPECT_EQ(Durvan::CheckDataFolderAtStart(QString(), prompts, reset), QString());
    EXPECT_TRUE(prompts.questions.isEmpty());

    // No to the copy, then No to the reset: the folder stays as configured.
    ASSERT_TRUE(QFile::remove(to + Durvan::TAX_DB_NAME));
    prompts.answerYes = false;
    EXPECT_EQ(Durvan::CheckDataFolderAtStart(to, prompts, reset), to);
    EXPECT_FALSE(reset);
    EXPECT_EQ(prompts.questions, (QStringList{Durvan::OptionsTexts::MissingTaxCopyQuestion,
                                              Durvan::OptionsTexts::MissingTaxResetQuestion}));
}
} // namespace
