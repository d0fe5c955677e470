#include <QApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include "JourneyHarness.h"
#include "app/TaxSendWiring.h"
#include "backup/BackupEntries.h"
#include "backup/BackupTexts.h"
#include "backup/UnitBackup.h"
#include "backup/widgets/UnitfrmBackup.h"
#include "books/BankFile.h"
#include "foundation/DurvanDefines.h"
#include "foundation/SecretStore.h"
#include "sheet/ShellPrompts.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/TAction.h"
#include "support/TopLevels.h"
#include "tax/TaxGoodsIds.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;
namespace T = Durvan::BackupTexts;

class BackupJourney : public JourneyTest
{
};

// What a database holds, as its tables' names and their rows, so a copy compares equal to it.
QByteArray databaseContents(const QString &path)
{
    const QString name = u"journey-"_s + path;
    QByteArray contents;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(path);
        db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
        if (db.open())
        {
            QSqlQuery tables(db);
            tables.exec(u"SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"_s);
            while (tables.next())
            {
                const QString table = tables.value(0).toString();
                contents += table.toUtf8() + ':';
                QSqlQuery rows(db);
                rows.exec(u"SELECT * FROM \"%1\""_s.arg(table));
                while (rows.next())
                {
                    for (int column = 0; rows.value(column).isValid(); ++column)
                        contents += rows.value(column).toString().toUtf8() + '|';
                    contents += '\n';
                }
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return contents;
}

// Every file under a folder by its path inside it; databases by what they hold.
QMap<QString, QByteArray> filesUnder(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
    {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        files.insert(QDir(folder).relativeFilePath(path),
                     path.endsWith(u".db3"_s) ? databaseContents(path) : file.readAll());
    }
    return files;
}

// The same profile's files under another data folder.
Durvan::BackupPaths movedTo(const Durvan::BackupPaths &paths, const QString &folder)
{
    const auto moved = [&](const QString &path) -> QString { return folder + path.mid(paths.appDataFolder.size()); };
    return {folder,
            moved(paths.settingsFolder),
            moved(paths.templatesFolder),
            moved(paths.warehouseFile),
            moved(paths.customerDb),
            moved(paths.taxDb)};
}

// Runs the wizard the moment it shows, through to its result page, then closes it.
void driveWizardWhenShown(const std::function<void(TfrmBackup &)> &steps)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, steps] {
        auto *wizard = DurvanTest::shownTopLevel<TfrmBackup>();
        if (!wizard)
            return;
        poll->stop();
        poll->deleteLater();
        steps(*wizard);
    });
    poll->start(20);
}
} // namespace

// A profile in use (a warehouse, the customer book and the tax queue made by the program, the
// sheet's settings written at close, the goods ids typed in the tax editor) is backed up from the
// ribbon, and the pack restored by the wizard into another fresh profile: every file the program
// wrote is declared in the table of the profile's files, every one the table says a backup
// carries comes back, and nothing is written anywhere else.
TEST_F(BackupJourney, AUsedProfileComesBackWholeInAnotherFreshProfile)
{
    ASSERT_FALSE(startProgram());
    // Used: a setting changed from the ribbon, kept when the program closes; goods in the
    // warehouse and a goods id from the tax editor, each by the program's own writer and path.
    trigger(actions().actMute);
    TDataMem goods;
    goods.Code = u"101"_s;
    goods.Sharh1 = u"دفتر"_s;
    ASSERT_TRUE(Durvan::SaveBankFile(Durvan::WarehouseData{{goods}, Durvan::DefaultWarehouseNames()}));
    ASSERT_TRUE(TaxGoodsIds(TaxGoodsIdsPath()).Keep({{u"101"_s, u"دفتر"_s, u"2710000138624"_s}}));
    stopProgram();
    ASSERT_FALSE(startProgram());

    // The profile as the backup finds it; its close afterwards writes the settings again.
    const Durvan::BackupPaths used = Durvan::BackupPaths::current();
    const QMap<QString, QByteArray> before = filesUnder(used.appDataFolder);
    QTemporaryDir out;
    const QString pack = out.filePath(u"profile.qvdb"_s);
    TfrmBackup::ChooseFile = [&pack](QWidget *, bool, const QString &, const QString &) { return pack; };
    QString backupLog;
    driveWizardWhenShown([&backupLog](TfrmBackup &wizard) {
        QObject::connect(&wizard, &TfrmBackup::workFinished, &wizard, [&wizard, &backupLog](bool, const QString &log) {
            backupLog = log;
            wizard.btnCancelClick();
        });
        wizard.btnNextClick();
        wizard.edtFileLocationLeftButtonClick();
        wizard.btnNextClick();
    });
    trigger(actions().actBackupMenu);
    EXPECT_TRUE(backupLog.endsWith(T::BackupDone)) << qPrintable(backupLog);
    stopProgram();

    for (const QString &file :
         {u"Options.ini"_s, u"qtax.db3"_s, u"Data.qkdf"_s, u"TaxGoodsIds.json"_s, u"Settings/QVSALES0001.ini"_s})
        ASSERT_TRUE(before.contains(file)) << qPrintable(file) << " is not in the used profile";

    // Another fresh profile, restored by the wizard as a ".qvdb" opens it.
    QTemporaryDir fresh;
    const QString freshData = fresh.filePath(u".local/share/Quarvelton/Durvan"_s) + u'/';
    SecretStore secrets(fresh.filePath(u".local/share/Quarvelton/DurvanSecrets"_s));
    BackupWizardServices services;
    services.paths = movedTo(used, freshData);
    services.secrets = [&secrets] { return &secrets; };
    QStringList ended;
    services.endProgram = [&ended](int code) { ended.append(QString::number(code)); };
    QStringList shown;
    class Prompts final : public IShellPrompts
    {
    public:
        explicit Prompts(QStringList &shown) : m_shown(shown) {}
        void ShowMessage(const QString &text, const QString &) override { m_shown.append(text); }
        bool AskYesNo(const QString &, const QString &) override { return false; }

    private:
        QStringList &m_shown;
    } prompts(shown);
    TfrmBackup wizard(services, prompts);
    wizard.PrepareRestore(pack);
    QSignalSpy finished(&wizard, &TfrmBackup::workFinished);
    wizard.btnNextClick();
    wizard.btnNextClick();
    ASSERT_TRUE(finished.wait(60000));
    const QString restoreLog = finished.first().at(1).toString();
    EXPECT_TRUE(finished.first().at(0).toBool()) << qPrintable(restoreLog);
    EXPECT_TRUE(restoreLog.endsWith(T::RestoreDone));
    EXPECT_EQ(ended, QStringList{u"0"_s});
    snapshot(u"backup-restore-log"_s, &wizard);

    // Nothing written beside the profile: the fresh home holds the restored data folder alone
    // (counted before the databases are opened to be compared, which makes SQLite's side files).
    QStringList written;
    QDirIterator everything(fresh.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (everything.hasNext())
        written.append(QDir(freshData).relativeFilePath(everything.next()));
    written.sort();

    // Every file the program wrote is one the table declares; those it says a backup carries are
    // back as they were, the others (the sheets the program installs itself, its temporary files,
    // the tax queue's lock, SQLite's side files, whose content is in the database as read) are not.
    const QList<Durvan::BackupEntries::ProfileFile> table = Durvan::BackupEntries::ProfileFiles(used);
    QMap<QString, QByteArray> expected = before;
    expected.removeIf([&](const auto &file) {
        const Durvan::BackupEntries::ProfileFile *row =
            Durvan::BackupEntries::ProfileFileOf(table, used.appDataFolder + file.key());
        EXPECT_TRUE(row) << qPrintable(file.key()) << " is written by the program but not in the table";
        return !row || row->carried == Durvan::BackupEntries::Carried::LeftOut;
    });
    EXPECT_EQ(written, expected.keys());
    const QMap<QString, QByteArray> restored = filesUnder(freshData);
    for (auto file = expected.cbegin(); file != expected.cend(); ++file)
        EXPECT_TRUE(restored.value(file.key()) == file.value()) << qPrintable(file.key());
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"profile.qvdb"_s});
}

// A restore killed between its renames left its journal: the next start finishes it before it
// reads the profile, says so, and runs on the restored settings.
TEST_F(BackupJourney, TheNextStartFinishesARestoreStoppedBetweenItsRenames)
{
    const QString data = homeFile(u".local/share/Quarvelton/Durvan"_s) + u'/';
    const QString options = data + u"Options.ini"_s;
    QDir().mkpath(data);
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(options, "[Settings]\nactMute.Checked=False\n");
    const QByteArray restored = "[Settings]\nactMute.Checked=True\n";
    write(options + u".restore-new"_s, restored);
    write(data + u"Restore.journal"_s,
          R"({"state": "commit", "steps": [{"target": ")" + options.toUtf8() + R"(", "moves": [")" + options.toUtf8()
              + R"("], "size": )" + QByteArray::number(restored.size()) + R"(, "sha256": ")"
              + QCryptographicHash::hash(restored, QCryptographicHash::Sha256).toHex() + R"("}]})");

    ASSERT_FALSE(startProgram());
    EXPECT_TRUE(boxes().contains(T::InterruptedRestoreFinished)) << qPrintable(boxes().join(u'\n'));
    EXPECT_FALSE(QFileInfo::exists(data + u"Restore.journal"_s));
    EXPECT_FALSE(QFileInfo::exists(options + u".restore-new"_s));
    EXPECT_FALSE(QFileInfo::exists(options + u".restore-old"_s));
    EXPECT_TRUE(window().actions().actMute->isChecked());
}
