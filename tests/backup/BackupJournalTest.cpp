#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include <QProcess>

#include "BackupTestSupport.h"
#include "backup/BackupSecrets.h"
#include "backup/BackupTexts.h"
#include "backup/FileReplacement.h"
#include "backup/UnitBackup.h"

using namespace Qt::Literals::StringLiterals;
using namespace BackupTestSupport;
namespace T = Durvan::BackupTexts;

namespace
{
// The profile files a restore touches, as the test compares them: databases by their rows, and
// the secret store's files beside them.
QMap<QString, QByteArray> profileState(const Profile &profile)
{
    QMap<QString, QByteArray> state = snapshot(profile.paths.appDataFolder);
    for (const QString &db : {u"qdata.db3"_s, u"qtax.db3"_s})
    {
        if (state.contains(db))
            state[db] = QByteArray::number(countRows(profile.paths.appDataFolder + db));
    }
    const QMap<QString, QByteArray> secrets = snapshot(profile.dir.filePath(u"secrets"_s));
    for (auto it = secrets.cbegin(); it != secrets.cend(); ++it)
        state.insert(u"secrets/"_s + it.key(), it.value());
    return state;
}

// An older profile than the one in the pack: every file differs, the customer book has a journal,
// the seller's key is another and the web token is not there.
void fillOld(Profile &profile)
{
    writeFile(profile.paths.appDataFolder + u"Options.ini"_s, "[Settings]\nold=1\n");
    writeFile(profile.paths.appDataFolder + u"Service.SMS.ini"_s, "old sms");
    writeFile(profile.paths.warehouseFile, "old warehouse");
    makeDatabase(profile.paths.customerDb, 7);
    writeFile(profile.paths.customerDb + u"-journal"_s, "");
    writeFile(profile.paths.settingsFolder + u"QVSALES0001.ini"_s, "old sheet");
    writeFile(profile.paths.templatesFolder + u"Templates.ini"_s, "old list");
    ASSERT_TRUE(profile.secrets.store(u"seller-1-key"_s, "old key").ok());
}

void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
    {
        const QString path = it.next();
        const QString copy = to + QDir(from).relativeFilePath(path);
        QDir().mkpath(QFileInfo(copy).absolutePath());
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(path, copy)) << qPrintable(path);
    }
}

// Restores the pack into the profile in a process of its own, stopped at once after the step
// numbered (0: never).
int runProbe(const QString &pack, const Profile &profile, int stopAfter, const QStringList &options = {})
{
    QProcess probe;
    probe.start(QStringLiteral(DURVAN_RESTORE_KILL_PROBE),
                options + QStringList{pack, profile.dir.path(), QString::number(stopAfter)});
    EXPECT_TRUE(probe.waitForFinished(60000));
    return probe.exitCode();
}

// A full profile's pack, with its secrets sealed or without them; and the old profile's state
// before and after that pack is restored over it, without a stop.
struct Packed
{
    explicit Packed(const QString &passphrase) : passphrase(passphrase)
    {
        source.fill();
        QString log;
        EXPECT_TRUE(Durvan::CreateBackup(pack, log, source.context(passphrase))) << qPrintable(log);
        Profile untouched;
        fillOld(untouched);
        before = profileState(untouched);
        Profile restored;
        fillOld(restored);
        EXPECT_TRUE(Durvan::RestoreBackup(pack, log, {}, restored.context(passphrase))) << qPrintable(log);
        after = profileState(restored);
        EXPECT_NE(before, after);
        EXPECT_FALSE(QFileInfo::exists(Durvan::RestoreJournalPath(restored.paths)));
    }

    QStringList probeOptions() const
    {
        return passphrase.isEmpty() ? QStringList() : QStringList{u"--passphrase="_s + passphrase};
    }

    QString passphrase;
    Profile source;
    QTemporaryDir out;
    QString pack = out.filePath(u"all.qvdb"_s);
    QMap<QString, QByteArray> before;
    QMap<QString, QByteArray> after;
};
} // namespace

// Killed after each step of a restore (what the store held kept aside, the journal written, each
// secret, each rename), the profile is whole at the next start, its files and its secrets on one
// side: the restore is finished once the journal said so, undone before; killed while a failed
// restore was putting things back, undone.
TEST(RestoreJournal, AKillAfterAnyStepLeavesTheNextStartAWholeProfileAndItsSecrets)
{
    // Without secrets, and with them: then the secrets are written between two journal states.
    for (const QString &passphrase : {QString(), PASSPHRASE})
    {
        const Packed packed(passphrase);
        for (int stopAfter = 1;; ++stopAfter)
        {
            Profile killed;
            fillOld(killed);
            const int exit = runProbe(packed.pack, killed, stopAfter, packed.probeOptions());
            if (exit == 0)
            {
                // The restore ran to its end before that step: every stop was tried.
                EXPECT_GT(stopAfter, 10);
                EXPECT_EQ(profileState(killed), packed.after);
                break;
            }
            ASSERT_EQ(exit, 9) << stopAfter;
            const QString journal = Durvan::RestoreJournalPath(killed.paths);
            ASSERT_TRUE(QFileInfo::exists(journal)) << stopAfter;
            const bool committed = readFile(journal).contains("\"commit\"");
            // The same stop, as if a rename had failed there and the kill came while the files
            // were being put back.
            Profile failed;
            copyTree(killed.dir.path() + u'/', failed.dir.path() + u'/');
            const QString failedJournal = Durvan::RestoreJournalPath(failed.paths);
            QByteArray text = readFile(failedJournal);
            writeFile(failedJournal, text.replace(killed.dir.path().toUtf8(), failed.dir.path().toUtf8())
                                         .replace("\"commit\"", "\"rollback\"")
                                         .replace("\"prepare\"", "\"rollback\""));

            for (Profile *target : {&killed, &failed})
            {
                const bool finished = target == &killed && committed;
                const QStringList said = Durvan::FinishInterruptedRestore(target->paths, &target->secrets);
                ASSERT_FALSE(said.isEmpty()) << stopAfter;
                EXPECT_EQ(said.first(), finished ? T::InterruptedRestoreFinished : T::InterruptedRestoreUndone)
                    << stopAfter;
                EXPECT_EQ(profileState(*target), finished ? packed.after : packed.before)
                    << stopAfter << (target == &killed ? " killed" : " failed");
                EXPECT_FALSE(QFileInfo::exists(Durvan::RestoreJournalPath(target->paths)));
                // The next start after that has nothing left to do.
                EXPECT_TRUE(Durvan::FinishInterruptedRestore(target->paths, &target->secrets).isEmpty());
            }
        }
    }
}

// A new file that is not whole (cut short beside its target, or put in place by a copy that a
// kill cut short) is never called a finished restore: the next start undoes it and says why.
TEST(RestoreJournal, ANewFileCutShortIsUndoneNeverCalledFinished)
{
    const Packed packed{QString()};
    struct Case
    {
        const char *what;
        std::function<void(const QString &target, const QString &staged)> cut;
    };
    const auto half = [](const QString &path) {
        const QByteArray bytes = readFile(path);
        return bytes.left(bytes.size() / 2);
    };
    const QList<Case> cases = {
        {"staged file cut short", [&](const QString &, const QString &staged) { writeFile(staged, half(staged)); }},
        {"copied into place, cut short, staged file gone",
         [&](const QString &target, const QString &staged) {
             writeFile(target, half(staged));
             ASSERT_TRUE(QFile::remove(staged));
         }},
    };
    for (const Case &c : cases)
    {
        Profile killed;
        fillOld(killed);
        // Stopped after the journal and the first rename: the old settings are aside, the new
        // ones still staged.
        ASSERT_EQ(runProbe(packed.pack, killed, 2), 9) << c.what;
        const QString target = killed.paths.appDataFolder + u"Options.ini"_s;
        const QString staged = Durvan::FileReplacement::stagedPathOf(target);
        ASSERT_TRUE(QFileInfo::exists(target + Durvan::FileReplacement::asideSuffix())) << c.what;
        ASSERT_TRUE(QFileInfo::exists(staged)) << c.what;
        c.cut(target, staged);

        EXPECT_EQ(Durvan::FinishInterruptedRestore(killed.paths, &killed.secrets),
                  (QStringList{T::InterruptedRestoreNotWhole + u"Options.ini"_s, T::InterruptedRestoreUndone}))
            << c.what;
        EXPECT_EQ(profileState(killed), packed.before) << c.what;
    }
}

// A rename the system refuses (EACCES, as from a failing disk) fails the restore and puts files
// and secrets back: a file is never copied into place instead, which a kill could leave cut.
TEST(RestoreJournal, ARenameTheSystemRefusesFailsTheRestoreInsteadOfCopying)
{
    const Packed packed(PASSPHRASE);
    // A file moved aside, a new file put in place, a late one.
    for (const int refused : {1, 2, 9})
    {
        Profile target;
        fillOld(target);
        const int exit = runProbe(packed.pack, target, 0,
                                  packed.probeOptions() + QStringList{u"--fail-rename="_s + QString::number(refused)});
        EXPECT_EQ(exit, 1) << refused;
        EXPECT_EQ(profileState(target), packed.before) << refused;
        EXPECT_TRUE(Durvan::FinishInterruptedRestore(target.paths, &target.secrets).isEmpty()) << refused;
    }
}

// A restore stopped while it still wrote its new files beside the profile, before any journal
// named them, leaves them half written; the next start removes them and says so.
TEST(RestoreJournal, FilesAStopWhileStagingLeftAreRemovedAtTheNextStart)
{
    Profile profile;
    fillOld(profile);
    const QMap<QString, QByteArray> before = profileState(profile);
    QTemporaryDir elsewhere;
    const QString notTheProfiles = elsewhere.filePath(u"mine.restore-new"_s);
    writeFile(notTheProfiles, "not a restore's");
    for (const QString &target : QStringList{profile.paths.appDataFolder + u"Options.ini"_s, profile.paths.customerDb,
                                             profile.paths.settingsFolder + u"QVSALES0001.ini"_s,
                                             profile.paths.templatesFolder + u"QVDT1A2B.qvdt"_s})
        writeFile(Durvan::FileReplacement::stagedPathOf(target), "half writ");

    EXPECT_EQ(Durvan::FinishInterruptedRestore(profile.paths, &profile.secrets),
              QStringList{T::InterruptedRestoreCleared});
    EXPECT_EQ(profileState(profile), before);
    EXPECT_TRUE(QFileInfo::exists(notTheProfiles));
    EXPECT_TRUE(Durvan::FinishInterruptedRestore(profile.paths, &profile.secrets).isEmpty());
}

// What a restore keeps of the old secrets was written in place, so a kill between making the file
// and writing it left it empty, and every later start said the stopped restore could not be
// finished although the profile was whole. Such a file, empty or unreadable, holds nothing to put
// back: the start removes it without a word of its own, with the key that sealed it.
TEST(RestoreJournal, AnEmptyOrUnreadableKeptFileIsRemovedWithoutAWord)
{
    const Packed packed(PASSPHRASE);
    const QByteArray sealedByNoKey = R"({"sealed":"{\"v\":1}","absent":[]})";
    for (const QByteArray &kept : {QByteArray(), QByteArray("{\"seal"), sealedByNoKey})
    {
        for (const bool journal : {true, false})
        {
            Profile profile;
            fillOld(profile);
            const QString keptPath = profile.paths.appDataFolder + u"Restore.secrets"_s;
            if (journal)
            {
                // Stopped once the key that seals the old secrets was in the store, before the
                // file naming it held them: the journal says the restore was about to start.
                ASSERT_EQ(runProbe(packed.pack, profile, 3, packed.probeOptions()), 9);
                ASSERT_TRUE(readFile(Durvan::RestoreJournalPath(profile.paths)).contains("\"prepare\""));
                ASSERT_FALSE(readFile(keptPath).contains("sealed"));
            }
            writeFile(keptPath, kept);
            const QStringList said = Durvan::FinishInterruptedRestore(profile.paths, &profile.secrets);
            EXPECT_EQ(said, journal ? QStringList{T::InterruptedRestoreUndone} : QStringList())
                << kept.constData() << journal;
            EXPECT_EQ(profileState(profile), packed.before) << kept.constData() << journal;
            EXPECT_TRUE(Durvan::FinishInterruptedRestore(profile.paths, &profile.secrets).isEmpty());
        }
    }
}

// A kill while what is kept was still being written leaves it under its writing name only; the
// next start removes it, and a key no file names, whichever step the kill came after.
TEST(RestoreJournal, NothingARestoreKeptOutlivesTheNextStart)
{
    const Packed packed(PASSPHRASE);
    Profile profile;
    fillOld(profile);
    writeFile(profile.paths.appDataFolder + u"Restore.secrets.writing"_s, "{\"sealed\":");
    EXPECT_TRUE(Durvan::FinishInterruptedRestore(profile.paths, &profile.secrets).isEmpty());
    EXPECT_EQ(profileState(profile), packed.before);
}

namespace
{
// The profile's store, whose wait for the desktop's keyring ends unanswered at the call numbered
// (from 1), with that end (the user stops it, or the program is ending): that call and every
// later one fail as such a wait does, and the later ones are counted.
class StoppingStore final : public ISecretStore
{
public:
    StoppingStore(ISecretStore &store, int stopAt, Durvan::SecretError end)
        : m_store(store), m_stopAt(stopAt), m_end(end)
    {
    }

    Durvan::Result<QString> store(const QString &name, const QByteArray &secret) override
    {
        if (const std::optional<Durvan::Error> stopped = call())
            return *stopped;
        return m_store.store(name, secret);
    }
    Durvan::Result<QByteArray> fetch(const QString &reference) override
    {
        if (const std::optional<Durvan::Error> stopped = call())
            return *stopped;
        return m_store.fetch(reference);
    }
    Durvan::Result<void> remove(const QString &reference) override
    {
        if (const std::optional<Durvan::Error> stopped = call())
            return *stopped;
        return m_store.remove(reference);
    }
    QString backendName() const override { return m_store.backendName(); }

    bool stopped() const { return m_calls >= m_stopAt; }
    int askedAfterTheStop() const { return std::max(0, m_calls - m_stopAt); }

private:
    std::optional<Durvan::Error> call()
    {
        if (++m_calls < m_stopAt)
            return std::nullopt;
        return Durvan::makeError(static_cast<int>(m_end), u"stopped"_s);
    }

    ISecretStore &m_store;
    int m_stopAt;
    Durvan::SecretError m_end;
    int m_calls = 0;
};

// One restore of the pack over an old profile whose store's wait ends unanswered, with that end, at
// the call numbered; nothing when the restore made fewer calls to the store.
struct StoppedRestore
{
    bool restored = false;
    int askedAfterTheStop = 0;
    QString log;
};
std::optional<StoppedRestore> restoreStoppedAt(const Packed &packed, Profile &profile, int stopAt,
                                               Durvan::SecretError end)
{
    fillOld(profile);
    StoppingStore stopping(profile.secrets, stopAt, end);
    Durvan::BackupContext context = profile.context();
    context.secretStore = &stopping;
    StoppedRestore run;
    run.restored = Durvan::RestoreBackup(packed.pack, run.log, {}, context);
    if (!stopping.stopped())
        return std::nullopt;
    run.askedAfterTheStop = stopping.askedAfterTheStop();
    return run;
}

QMap<QString, QByteArray> withoutSecrets(QMap<QString, QByteArray> state)
{
    state.removeIf([](const auto &entry) { return entry.key().startsWith(u"secrets/"_s); });
    return state;
}
} // namespace

// The program's end (the session ends) while a restore waits for the keyring, at any of the
// restore's calls to the store: the restore asks the store nothing more, where its undoing used to
// ask again (a spin once the program had ended). What is left stays on the disk, and the next
// start, whose store answers, makes the profile whole: undone, or, when only the dropping of the
// kept values was left, done.
TEST(RestoreJournal, TheProgramsEndInAWaitForTheStoreIsTheRestoresLastAndTheNextStartFinishes)
{
    const Packed packed(PASSPHRASE);
    for (int stopAt = 1;; ++stopAt)
    {
        Profile profile;
        const std::optional<StoppedRestore> run =
            restoreStoppedAt(packed, profile, stopAt, Durvan::SecretError::ProgramEnding);
        if (!run)
        {
            // Every call of a restore was tried.
            EXPECT_GT(stopAt, 4);
            break;
        }
        const bool restored = run->restored;
        EXPECT_EQ(run->askedAfterTheStop, 0) << stopAt << qPrintable(run->log);
        const bool journal = QFileInfo::exists(Durvan::RestoreJournalPath(profile.paths));
        EXPECT_EQ(journal, !restored) << stopAt;
        if (!restored)
            EXPECT_TRUE(run->log.contains(T::RestoreUndoneAtNextStart)) << stopAt << qPrintable(run->log);

        const QStringList said = Durvan::FinishInterruptedRestore(profile.paths, &profile.secrets);
        EXPECT_EQ(said.value(0), restored ? QString() : T::InterruptedRestoreUndone) << stopAt;
        EXPECT_EQ(profileState(profile), restored ? packed.after : packed.before) << stopAt;
        EXPECT_TRUE(Durvan::FinishInterruptedRestore(profile.paths, &profile.secrets).isEmpty()) << stopAt;
    }
}

// A wait for the keyring that the user stops (or that a keyring leaving ends) at any of a
// restore's calls to the store ends the work with the secrets alone, as the wait's window says:
// the files all go in, every secret of the pack is in the store or named to be entered again,
// the store is asked nothing more, and the next start only drops what was kept of the old values.
// It used to undo the whole restore. The settings refer to no secret named to be entered again:
// what the store holds under its name is the old profile's.
TEST(RestoreJournal, AWaitTheUserStopsLeavesOutOnlyTheSecretsNotYetPutIn)
{
    const Packed packed(PASSPHRASE);
    for (int stopAt = 1;; ++stopAt)
    {
        Profile profile;
        const std::optional<StoppedRestore> run =
            restoreStoppedAt(packed, profile, stopAt, Durvan::SecretError::WaitStopped);
        if (!run)
        {
            EXPECT_GT(stopAt, 4);
            break;
        }
        const QString &log = run->log;
        EXPECT_TRUE(run->restored) << stopAt << qPrintable(log);
        EXPECT_TRUE(log.endsWith(T::RestoreDone)) << stopAt << qPrintable(log);
        EXPECT_EQ(run->askedAfterTheStop, 0) << stopAt << qPrintable(log);
        EXPECT_FALSE(QFileInfo::exists(Durvan::RestoreJournalPath(profile.paths))) << stopAt;

        EXPECT_TRUE(Durvan::FinishInterruptedRestore(profile.paths, &profile.secrets).isEmpty()) << stopAt;
        const QMap<QString, QByteArray> state = profileState(profile);
        const QString toEnter = log.section(T::SecretsToEnterAgain, 1).section(u'\n', 0, 0);
        QMap<QString, QByteArray> expected = withoutSecrets(packed.after);
        for (const QString &name : {u"seller-1-key"_s, u"web-token"_s})
        {
            const QString file = u"secrets/"_s + name + u".secret"_s;
            const bool putIn = state.value(file) == packed.after.value(file);
            EXPECT_NE(putIn, toEnter.split(u"، "_s).contains(Durvan::BackupSecrets::Describe(name)))
                << stopAt << qPrintable(name) << qPrintable(log);
            if (!putIn)
            {
                for (QByteArray &bytes : expected)
                    bytes.replace(QByteArray("=secret:" + name.toUtf8() + "\n"), QByteArray("=\n"));
            }
        }
        EXPECT_EQ(withoutSecrets(state), expected) << stopAt;
    }
}
