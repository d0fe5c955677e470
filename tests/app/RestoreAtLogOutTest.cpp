#include <gtest/gtest.h>

#include <csignal>

#include <QElapsedTimer>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include "BackupTestSupport.h"
#include "FakeSecretService.h"
#include "backup/BackupTexts.h"

using namespace Qt::Literals::StringLiterals;
using namespace BackupTestSupport;
namespace T = Durvan::BackupTexts;

// The real program on a desktop of its own (Xvfb and openbox, from on-x-display.sh), a new user's
// profile with the sheets it ships, and a desktop keyring that asks the user to unlock it and never
// hears an answer. The user restores a pack with its secrets; while the program waits for the
// keyring, the session ends (SIGTERM). That used to leave the program spinning at full CPU until it
// was killed.
namespace
{
const QString WIZARD = u"پشتیبان گیری"_s;
const QString KEYRING_WAIT = u"انتظار برای انبار رمزها"_s;
// Inside the wizard, a fixed 660 × 408 window: its "بعدی" button, leftmost in the footer of the
// right-to-left window, and the restore's passphrase box on its second page.
const QPoint NEXT_BUTTON(57, 382);
const QPoint RESTORE_PASSPHRASE(330, 163);

QString xdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(u"xdotool"_s, arguments);
    if (!tool.waitForFinished(10000))
        tool.kill();
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// The shown window of that title; empty when none shows in time.
QString windowTitled(const QString &title, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    do
    {
        const QString found = xdotool({u"search"_s, u"--onlyvisible"_s, u"--name"_s, u'^' + title + u'$'});
        if (!found.isEmpty())
            return found.split(u'\n').first();
        QThread::msleep(200);
    } while (waited.elapsed() < timeoutMs);
    return {};
}

void clickIn(const QString &window, QPoint at)
{
    xdotool({u"mousemove"_s, u"--window"_s, window, QString::number(at.x()), QString::number(at.y()), u"click"_s,
             u"1"_s});
    QThread::msleep(500);
}

// A user's fresh profile: the environment the program runs in, on the desktop or offscreen.
struct NewUser
{
    QProcessEnvironment environment(bool onDesktop) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, home.path());
        env.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
        env.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
        env.insert(u"TZ"_s, u"America/New_York"_s);
        env.insert(u"QT_QPA_PLATFORM"_s, onDesktop ? u"xcb"_s : u"offscreen"_s);
        env.remove(u"DURVAN_SECRET_STORE"_s);
        return env;
    }
    QString profileFile(const QString &name) const { return home.filePath(u"data/Quarvelton/Durvan/"_s + name); }

    // A start that ends by itself once it stands, saying in its log what it would have shown.
    QString startAndQuit() const
    {
        QProcess program;
        program.setProcessEnvironment(environment(false));
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(DURVAN_PROGRAM), {u"--quit-after-start"_s});
        EXPECT_TRUE(program.waitForFinished(120000));
        return QString::fromUtf8(program.readAll());
    }

    QTemporaryDir home;
};
} // namespace

TEST(RestoreAtLogOut, ARestoreWaitingForTheKeyringEndsWithTheSessionAndTheNextStartUndoesIt)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || QStandardPaths::findExecutable(u"xdotool"_s).isEmpty())
        GTEST_SKIP() << "needs a desktop (on-x-display.sh) and xdotool";
    DurvanTest::FakeSecretService keyring(u"locked"_s, DurvanTest::FakeSecretService::NEVER);
    if (const QString why = keyring.start(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();

    Profile source;
    source.fill();
    QTemporaryDir out;
    const QString pack = out.filePath(u"with-secrets.qvdb"_s);
    QString log;
    ASSERT_TRUE(Durvan::CreateBackup(pack, log, source.context())) << qPrintable(log);

    NewUser user;
    user.startAndQuit();
    const QByteArray options = readFile(user.profileFile(u"Options.ini"_s));
    ASSERT_NE(options, QByteArray("<missing>"));

    QProcess program;
    program.setProcessEnvironment(user.environment(true));
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(DURVAN_PROGRAM), {pack});
    const QString wizard = windowTitled(WIZARD, 60000);
    ASSERT_FALSE(wizard.isEmpty()) << "the pack opened the restore";
    clickIn(wizard, NEXT_BUTTON);
    clickIn(wizard, RESTORE_PASSPHRASE);
    xdotool({u"type"_s, u"--delay"_s, u"20"_s, PASSPHRASE});
    clickIn(wizard, NEXT_BUTTON);
    ASSERT_TRUE(keyring.waitFor("PROMPT unlock", 30000)) << "the restore asked the keyring";
    ASSERT_FALSE(windowTitled(KEYRING_WAIT, 30000).isEmpty()) << "the program waits for the keyring";

    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
    const bool ended = program.waitForFinished(5000);
    if (!ended)
    {
        program.kill();
        program.waitForFinished(10000);
    }
    EXPECT_TRUE(ended) << "the program ended within 5 s of the signal";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(QFileInfo::exists(user.profileFile(u"Restore.journal"_s))) << "left for the next start";

    // The next start undoes what the stopped restore left, without asking the keyring again.
    EXPECT_TRUE(user.startAndQuit().contains(T::InterruptedRestoreUndone));
    EXPECT_EQ(readFile(user.profileFile(u"Options.ini"_s)), options);
    EXPECT_FALSE(QFileInfo::exists(user.profileFile(u"Restore.journal"_s)));
    EXPECT_EQ(keyring.lines().count("PROMPT unlock"), 1);
}
