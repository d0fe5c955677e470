#include <gtest/gtest.h>

#include "BackupTestSupport.h"
#include "backup/BackupEntries.h"
#include "backup/BackupRestore.h"
#include "backup/BackupSecrets.h"
#include "backup/BackupTexts.h"
#include "foundation/QVIniFile.h"
#include "tax/LevycoreSendPack.h"

using namespace Qt::Literals::StringLiterals;
using namespace BackupTestSupport;
namespace T = Durvan::BackupTexts;

namespace
{
const QByteArray KEY = "-----BEGIN PRIVATE KEY-----\n"
                       "MIIBVQIBADANBgkqhkiG9w0BAQEFAASCAT8wggE7AgEAAkEAq3fXc1M2dwBzmH6b\n"
                       "yPq8vJg0r2cO9mFq0l1KxS7Wn4u2mJcVvE3QbYyB9tH8sPq1Ld5aZcRkFwXj0HnE\n"
                       "-----END PRIVATE KEY-----\n";
const QByteArray PASSWORD = "gateway-pass-8d41";
const QByteArray TOKEN = "t0k3n-9f2c1e-web";

// A profile whose settings refer to a seller's key, the gateway's password and the web token.
struct SecretProfile : Profile
{
    SecretProfile()
    {
        writeFile(paths.appDataFolder + u"Options.ini"_s,
                  "[Com1]\nmmoComTaxSendPKey.Lines_Count=1\nmmoComTaxSendPKey.Lines[0]=secret:tax-key-1a2b\n"
                  "[Settings]\nedtSMSParamPass.Text=secret:sms-gateway-password\n"
                  "[Service]\n.SToken=secret:web-account-token\n");
        writeFile(paths.warehouseFile, "warehouse bytes");
        EXPECT_TRUE(secrets.store(u"tax-key-1a2b"_s, KEY).ok());
        EXPECT_TRUE(secrets.store(u"sms-gateway-password"_s, PASSWORD).ok());
        EXPECT_TRUE(secrets.store(u"web-account-token"_s, TOKEN).ok());
    }
};

// Every form a secret could be read in without the passphrase.
QList<QByteArray> readableForms()
{
    QList<QByteArray> forms{PASSWORD, TOKEN, PASSWORD.toBase64(), TOKEN.toBase64(), KEY.toBase64()};
    for (const QByteArray &line : KEY.split('\n'))
    {
        if (line.size() > 20 && !line.startsWith("-----"))
            forms.append(line);
    }
    return forms;
}

Durvan::Result<QByteArray> fetch(Profile &profile, const QString &name)
{
    return profile.secrets.fetch(Durvan::SecretReference(name));
}
} // namespace

TEST(BackupSecrets, ASealedPackHoldsNoSecretReadableWithoutThePassphrase)
{
    SecretProfile source;
    QTemporaryDir out;
    const QString pack = out.filePath(u"sealed.qvdb"_s);
    QString log;
    ASSERT_TRUE(Durvan::CreateBackup(pack, log, source.context())) << qPrintable(log);
    EXPECT_EQ(log, lines({T::SecretsSealed, T::BackupDone}));

    TQVFilePack unscrambled;
    ASSERT_TRUE(unscrambled.LoadFromFile(pack).ok());
    EXPECT_EQ(unscrambled.GetFileIndex(Durvan::BackupSecrets::LEGACY_ENTRY), -1);
    ASSERT_GE(unscrambled.GetFileIndex(Durvan::BackupSecrets::SEALED_ENTRY), 0);
    QByteArray everything = readFile(pack);
    for (const TQVFileItem &item : std::as_const(unscrambled.FileItems))
        everything += item.Stream;
    for (const QByteArray &form : readableForms())
        EXPECT_FALSE(everything.contains(form)) << form.constData();

    // A pack made without a passphrase carries no secret at all, and says so.
    const QString bare = out.filePath(u"bare.qvdb"_s);
    ASSERT_TRUE(Durvan::CreateBackup(bare, log, source.context(QString())));
    EXPECT_EQ(log, lines({T::SecretsLeftOut, T::BackupDone}));
    EXPECT_EQ(entryNames(bare), (QStringList{u"Options.ini"_s, u"Data.qkdf"_s}));
}

TEST(BackupSecrets, ARestoreOpensThemWithThePassphraseAndRestoresTheRestWithout)
{
    SecretProfile source;
    QTemporaryDir out;
    const QString pack = out.filePath(u"sealed.qvdb"_s);
    QString log;
    ASSERT_TRUE(Durvan::CreateBackup(pack, log, source.context()));
    const QString toEnterAgain = T::SecretsToEnterAgain
                                 + QStringList{Durvan::BackupSecrets::Describe(u"web-account-token"_s),
                                               Durvan::BackupSecrets::Describe(u"sms-gateway-password"_s),
                                               Durvan::BackupSecrets::Describe(u"tax-key-1a2b"_s)}
                                       .join(u"، "_s);

    struct Case
    {
        const char *what;
        QString passphrase;
        bool secretsBack;
    };
    for (const Case &c : {Case{"with the passphrase", PASSPHRASE, true}, Case{"without one", QString(), false}})
    {
        Profile target;
        ASSERT_TRUE(Durvan::RestoreBackup(pack, log, {}, target.context(c.passphrase))) << c.what << qPrintable(log);
        EXPECT_EQ(readFile(target.paths.appDataFolder + u"Options.ini"_s),
                  readFile(source.paths.appDataFolder + u"Options.ini"_s))
            << c.what;
        EXPECT_EQ(readFile(target.paths.warehouseFile), QByteArray("warehouse bytes")) << c.what;
        EXPECT_EQ(fetch(target, u"tax-key-1a2b"_s).valueOr({}), c.secretsBack ? KEY : QByteArray()) << c.what;
        EXPECT_EQ(fetch(target, u"sms-gateway-password"_s).valueOr({}), c.secretsBack ? PASSWORD : QByteArray());
        EXPECT_EQ(fetch(target, u"web-account-token"_s).valueOr({}), c.secretsBack ? TOKEN : QByteArray());
        EXPECT_EQ(log.contains(T::SecretsRestored), c.secretsBack) << c.what;
        // Only what the user must type again is named (the list is sorted by what is said).
        QStringList expected = log.split(u'\n').filter(T::SecretsToEnterAgain);
        EXPECT_EQ(expected.size(), c.secretsBack ? 0 : 1) << c.what << qPrintable(log);
        if (!c.secretsBack && !expected.isEmpty())
        {
            QStringList said = expected.first().mid(T::SecretsToEnterAgain.size()).split(u"، "_s);
            QStringList wanted = toEnterAgain.mid(T::SecretsToEnterAgain.size()).split(u"، "_s);
            said.sort();
            wanted.sort();
            EXPECT_EQ(said, wanted);
        }
    }

    // A wrong passphrase writes nothing, so the user can try again.
    Profile target;
    Durvan::RestoreRun run({}, target.context(u"not the passphrase"_s));
    EXPECT_FALSE(run.prepare(pack));
    EXPECT_TRUE(run.wrongPassphrase());
    EXPECT_EQ(run.log(), lines({T::WrongPassphrase, T::RestoreFailed}));
    EXPECT_TRUE(snapshot(target.paths.appDataFolder).isEmpty());
}

// The gateway's password in the clear in the options' file (an older file, or a move into the
// store the user stopped) used to travel as it stood, also in a pack made without a passphrase,
// and the log said nothing of it. It travels as the other secrets do: in the pack's copy of the
// file only its reference stands; the password is sealed with the passphrase and comes back into
// the store, or is left out, said so, and named among what to enter again.
TEST(BackupSecrets, AGatewayPasswordInTheClearTravelsAsASecret)
{
    Profile source;
    const QString options = source.paths.appDataFolder + u"Options.ini"_s;
    writeFile(options, "[Settings]\nedtSMSURL.Text=https://sms.example.ir/send\nedtSMSParamPass.Text="_ba + PASSWORD
                           + "\nedtSMSParamFrom.Text=3000\n");
    const QByteArray before = readFile(options);
    const QString reference = Durvan::SecretReference(u"sms-gateway-password"_s);
    struct Case
    {
        const char *what;
        QString passphrase;
        QString logged;
    };
    for (const Case &c : {Case{"sealed", PASSPHRASE, T::SecretsSealed}, Case{"left out", QString(), T::SecretsLeftOut}})
    {
        QTemporaryDir out;
        const QString pack = out.filePath(u"clear.qvdb"_s);
        QString log;
        ASSERT_TRUE(Durvan::CreateBackup(pack, log, source.context(c.passphrase))) << c.what << qPrintable(log);
        EXPECT_EQ(log, lines({c.logged, T::BackupDone})) << c.what;
        EXPECT_EQ(readFile(options), before) << c.what << ": the profile itself is not touched";
        TQVFilePack unscrambled;
        ASSERT_TRUE(unscrambled.LoadFromFile(pack).ok());
        QByteArray everything = readFile(pack);
        for (const TQVFileItem &item : std::as_const(unscrambled.FileItems))
            everything += item.Stream;
        EXPECT_FALSE(everything.contains(PASSWORD)) << c.what;
        EXPECT_FALSE(everything.contains(PASSWORD.toBase64())) << c.what;

        Profile target;
        ASSERT_TRUE(Durvan::RestoreBackup(pack, log, {}, target.context(c.passphrase))) << c.what << qPrintable(log);
        TQVIniFiles restored(target.paths.appDataFolder + u"Options.ini"_s);
        QString value;
        restored.ReadString(u"Settings"_s, u"edtSMSParamPass.Text"_s, QString(), value);
        EXPECT_EQ(value, reference) << c.what;
        restored.ReadString(u"Settings"_s, u"edtSMSURL.Text"_s, QString(), value);
        EXPECT_EQ(value, u"https://sms.example.ir/send"_s) << c.what;
        const bool sealed = !c.passphrase.isEmpty();
        EXPECT_EQ(fetch(target, u"sms-gateway-password"_s).valueOr({}), sealed ? PASSWORD : QByteArray()) << c.what;
        EXPECT_EQ(log.contains(T::SecretsToEnterAgain + Durvan::BackupSecrets::Describe(u"sms-gateway-password"_s)),
                  !sealed)
            << c.what << qPrintable(log);
    }
}

// A seller's key added through the tax queue (never on the seller page) is named by the queue's
// rows alone: it travels sealed in the pack and comes back with the queue, whichever groups are
// restored with it; an invoice text that merely looks like a reference is no secret.
TEST(BackupSecrets, ASellerKeyOnlyTheTaxQueueNamesTravelsAndComesBack)
{
    const QByteArray queuedKey = "-----BEGIN PRIVATE KEY-----\nqueued only\n-----END PRIVATE KEY-----\n";
    SecretProfile source;
    ASSERT_TRUE(source.secrets.store(u"tax-key-5e6f"_s, queuedKey).ok());
    TLCSendPack queued;
    queued.PrivateKey = Durvan::SecretReference(u"tax-key-5e6f"_s);
    queued.FileName = u"secret:no-such-secret"_s;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"queue"_s);
        db.setDatabaseName(source.paths.taxDb);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(u"CREATE TABLE sends (id INTEGER PRIMARY KEY AUTOINCREMENT, file TEXT, data BLOB)"_s));
        ASSERT_TRUE(q.prepare(u"INSERT INTO sends (file, data) VALUES (?, ?)"_s));
        q.addBindValue(queued.FileName);
        q.addBindValue(queued.AsJson().toUtf8());
        ASSERT_TRUE(q.exec()) << qPrintable(q.lastError().text());
    }
    QSqlDatabase::removeDatabase(u"queue"_s);

    QTemporaryDir out;
    const QString pack = out.filePath(u"queue.qvdb"_s);
    QString log;
    ASSERT_TRUE(Durvan::CreateBackup(pack, log, source.context())) << qPrintable(log);
    for (const Durvan::RestoreChoice &choice :
         {Durvan::RestoreChoice{}, Durvan::RestoreChoice{false, true, false, false}})
    {
        Profile target;
        ASSERT_TRUE(Durvan::RestoreBackup(pack, log, choice, target.context())) << qPrintable(log);
        EXPECT_EQ(fetch(target, u"tax-key-5e6f"_s).valueOr({}), queuedKey) << choice.settings;
        EXPECT_FALSE(fetch(target, u"no-such-secret"_s).ok());
        EXPECT_EQ(fetch(target, u"sms-gateway-password"_s).ok(), choice.settings);
    }
}

// A pack made without the secrets, restored on another user's computer: the restored settings
// refer to the seller's key, the SMS gateway's password and the web token by name. This computer
// holds an SMS password and a web token of its own under those names, and the restore kept them
// in use under the restored settings while its box named only the seller's key. Every secret the
// pack did not carry is named: those this computer's own stand in for, and those to enter again.
// A user's own pack restored on their own computer keeps working as before, its secrets named.
TEST(BackupSecrets, ARestoreWithoutTheSecretsNamesThoseThisComputersOwnStandInFor)
{
    SecretProfile source;
    QTemporaryDir out;
    const QString bare = out.filePath(u"bare.qvdb"_s);
    QString log;
    ASSERT_TRUE(Durvan::CreateBackup(bare, log, source.context(QString())));
    namespace S = Durvan::BackupSecrets;

    Profile other;
    ASSERT_TRUE(other.secrets.store(u"sms-gateway-password"_s, "this computer's password").ok());
    ASSERT_TRUE(other.secrets.store(u"web-account-token"_s, "this computer's token").ok());
    ASSERT_TRUE(Durvan::RestoreBackup(bare, log, {}, other.context(QString()))) << qPrintable(log);
    EXPECT_EQ(fetch(other, u"sms-gateway-password"_s).valueOr({}), QByteArray("this computer's password"));
    const QStringList said = log.split(u'\n');
    EXPECT_TRUE(said.contains(T::SecretsKeptFromThisComputer
                              + S::DescribeAll({u"sms-gateway-password"_s, u"web-account-token"_s})))
        << qPrintable(log);
    EXPECT_TRUE(said.contains(T::SecretsToEnterAgain + S::Describe(u"tax-key-1a2b"_s))) << qPrintable(log);
    EXPECT_TRUE(log.endsWith(T::RestoreDone)) << qPrintable(log);
    // The words the user reads: Persian, naming what this computer keeps in use.
    EXPECT_TRUE(log.contains(u"روی این رایانه"_s)) << qPrintable(log);
    EXPECT_TRUE(log.contains(S::Describe(u"sms-gateway-password"_s))) << qPrintable(log);

    // One's own pack on one's own computer: everything stays in use, nothing to enter again.
    ASSERT_TRUE(Durvan::RestoreBackup(bare, log, {}, source.context(QString()))) << qPrintable(log);
    EXPECT_EQ(fetch(source, u"tax-key-1a2b"_s).valueOr({}), KEY);
    EXPECT_EQ(fetch(source, u"sms-gateway-password"_s).valueOr({}), PASSWORD);
    EXPECT_FALSE(log.contains(T::SecretsToEnterAgain)) << qPrintable(log);
    EXPECT_TRUE(log.split(u'\n').contains(T::SecretsKeptFromThisComputer
                                          + S::DescribeAll({u"sms-gateway-password"_s, u"tax-key-1a2b"_s,
                                                            u"web-account-token"_s})))
        << qPrintable(log);
    EXPECT_TRUE(log.endsWith(T::RestoreDone)) << qPrintable(log);
}

TEST(BackupSecrets, APackOfAnOlderBuildStillBringsItsSecretsBack)
{
    SecretProfile source;
    QTemporaryDir out;
    const QString pack = out.filePath(u"new.qvdb"_s);
    QString log;
    ASSERT_TRUE(Durvan::CreateBackup(pack, log, source.context(QString())));
    TQVFilePack older;
    ASSERT_TRUE(older.LoadFromFile(pack).ok());
    older.AddFile(Durvan::BackupSecrets::LEGACY_ENTRY,
                  Durvan::BackupEntries::SecretsBytes({{u"tax-key-1a2b"_s, KEY},
                                                       {u"web-account-token"_s, TOKEN},
                                                       {u"sms-gateway-password"_s, PASSWORD}}));
    const QString olderPack = out.filePath(u"older.qvdb"_s);
    ASSERT_TRUE(older.SaveToFile(olderPack).ok());
    Profile target;
    ASSERT_TRUE(Durvan::RestoreBackup(olderPack, log, {}, target.context(QString()))) << qPrintable(log);
    EXPECT_EQ(fetch(target, u"tax-key-1a2b"_s).valueOr({}), KEY);
    EXPECT_EQ(fetch(target, u"web-account-token"_s).valueOr({}), TOKEN);
    EXPECT_FALSE(log.contains(T::SecretsToEnterAgain));
}

TEST(BackupSecrets, SealingRefusesChangedBytesAndCostlyParameters)
{
    const QHash<QString, QByteArray> secrets{{u"web-account-token"_s, TOKEN}};
    const QByteArray sealed = Durvan::BackupSecrets::Seal(secrets, PASSPHRASE).valueOr({});
    ASSERT_FALSE(sealed.isEmpty());
    EXPECT_EQ(Durvan::BackupSecrets::Open(sealed, PASSPHRASE).valueOr({}), secrets);
    using Error = Durvan::BackupSecrets::OpenError;
    QByteArray flipped = sealed;
    const qsizetype at = flipped.indexOf("\"sealed\":\"") + 12;
    flipped[at] = flipped[at] == 'A' ? 'B' : 'A';
    QByteArray cheaper = sealed;
    cheaper.replace("\"N\":32768", "\"N\":16384");
    QByteArray costly = sealed;
    costly.replace("\"N\":32768", "\"N\":1073741824");
    struct Case
    {
        const char *what;
        QByteArray entry;
        Error error;
    };
    for (const Case &c : {Case{"a changed byte", flipped, Error::WrongPassphrase},
                          Case{"a cheaper derivation", cheaper, Error::WrongPassphrase},
                          Case{"a derivation past the bound", costly, Error::Damaged},
                          Case{"no JSON", QByteArray("garbage"), Error::Damaged}})
    {
        const auto opened = Durvan::BackupSecrets::Open(c.entry, PASSPHRASE);
        ASSERT_FALSE(opened.ok()) << c.what;
        EXPECT_EQ(opened.error().code, static_cast<int>(c.error)) << c.what;
    }
}

TEST(BackupSecrets, AnEntryPastTheCapOfItsKindIsRefusedBeforeItIsRead)
{
    QTemporaryDir out;
    TQVFilePack crafted;
    crafted.setHeader(BACKUP_PACK_HEADER);
    crafted.AddFile(u"Options.ini"_s, QByteArray(Durvan::BackupEntries::SETTINGS_ENTRY_LIMIT + 1, ' '));
    const QString file = out.filePath(u"huge.qvdb"_s);
    ASSERT_TRUE(crafted.SaveToFile(file).ok());
    Profile target;
    QString log;
    EXPECT_FALSE(Durvan::RestoreBackup(file, log, {}, target.context()));
    EXPECT_TRUE(log.startsWith(u'\n' + T::EntryTooLarge)) << qPrintable(log);
    EXPECT_TRUE(log.endsWith(T::RestoreFailed));
    EXPECT_TRUE(snapshot(target.dir.path()).isEmpty());

    for (const auto &[name, limit] :
         std::initializer_list<std::pair<QString, qint64>>{{u"Options.ini"_s, 16 * Durvan::MEGABYTE},
                                                           {u"x.s"_s, 16 * Durvan::MEGABYTE},
                                                           {u"1A2B.t"_s, Durvan::DOCUMENT_SIZE_LIMIT},
                                                           {u"qdata.db3"_s, Durvan::BACKUP_PACK_SIZE_LIMIT},
                                                           {u"Data.qkdf"_s, 768 * Durvan::MEGABYTE},
                                                           {u"Secrets.sealed"_s, 16 * Durvan::MEGABYTE}})
        EXPECT_EQ(Durvan::BackupEntries::EntryLimit(name), limit) << qPrintable(name);
}
