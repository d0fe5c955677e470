#include <csignal>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "JourneyHarness.h"
#include "foundation/DurvanDefines.h"
#include "foundation/SettingsKeys.h"
#include "shell/ShellDocument.h"
#include "shell/widgets/UnitDurvanMain.h"

using namespace Qt::Literals::StringLiterals;

// The desktop ends the session (log-out, shut-down) with SIGTERM, a closed terminal with SIGHUP.
// That used to end the process on the spot: the tax queue's lock kept the process id, and the
// next start said the previous run had not let go of the queue. Now it is an ordinary close that
// asks nothing: the run ends, what a close keeps is kept, and the queue is let go.
namespace
{
QByteArray queueLockHolder()
{
    QFile lock(Durvan::TaxDbPath() + u".lock"_s);
    return lock.open(QIODevice::ReadOnly) ? lock.readAll().trimmed() : QByteArray("<no lock file>");
}

class ShutdownSignalJourney : public Journey::JourneyTest, public ::testing::WithParamInterface<int>
{
};
} // namespace

TEST_P(ShutdownSignalJourney, ASignalOfTheDesktopIsAnOrdinaryCloseThatAsksNothingAndLetsGoOfTheQueue)
{
    ASSERT_FALSE(startProgram());
    ASSERT_EQ(queueLockHolder(), QByteArray::number(QCoreApplication::applicationPid()))
        << "the send queue holds its lock while the program runs";
    // Work the user has not saved: a close by the user would ask about it, this one asks nothing.
    window().document().SetChanged(true);
    const QString options = Durvan::OptionsIniPath();
    QFile::remove(options);

    ASSERT_EQ(::raise(GetParam()), 0);
    QElapsedTimer waited;
    waited.start();
    while (!runEnded() && waited.elapsed() < 10000)
        settle(50);

    ASSERT_TRUE(runEnded()) << "the signal closed the main window and ended the run";
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(boxes(), QStringList()) << "nothing was asked or said";
    EXPECT_EQ(dialogs.messages, QStringList()) << "not even about the changed document";
    EXPECT_TRUE(QFileInfo::exists(options)) << "the close kept the main settings";
    stopProgram();
    EXPECT_EQ(queueLockHolder(), QByteArray()) << "the queue was let go";

    // The next start finds the queue free and says nothing about it.
    ASSERT_FALSE(startProgram());
    settle(300);
    EXPECT_EQ(boxes(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(TermAndHangUp, ShutdownSignalJourney, ::testing::Values(SIGTERM, SIGHUP),
                         [](const auto &info) { return info.param == SIGTERM ? "Term" : "HangUp"; });
