/*
 * Tests TQVAlert, a panel that slides down into its host window, and LazyAlert, which makes such a
 * panel only when first asked. The slide normally advances on a 30 ms timer. settle instead calls
 * the queue's MoveStep and syncToQueue directly until the move timer stops, so positions can be
 * checked without waiting. The fixture's host is 1100 wide, and the soundPlayed signal is recorded
 * to show which alerts make a sound.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "foundation/widgets/QVAlert.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

namespace
{
// Steps the alert's slide until it rests, in place of the 30 ms timer.
void settle(TQVAlert &alert)
{
    // The cap of 100 steps makes a slide that never settles fail its checks instead of hanging the
    // test.
    for (int i = 0; i < 100 && alert.queue().moveTimerActive(); ++i)
    {
        alert.queue().MoveStep();
        alert.syncToQueue();
    }
}

struct AlertFixture
{
    QWidget host;
    TQVAlert *alert = new TQVAlert(&host);
    QList<TQVAlertType> sounds;

    AlertFixture()
    {
        host.resize(1100, 600);
        QObject::connect(alert, &TQVAlert::soundPlayed, [this](TQVAlertType t) { sounds.append(t); });
        host.show();
    }

    QLabel *label(const char *name) const { return alert->findChild<QLabel *>(QString::fromLatin1(name)); }
};
} // namespace

TEST(TQVAlert, SlidesIntoPlaceWithItsTextsAndColour)
{
    AlertFixture f;
    EXPECT_FALSE(f.alert->isVisible());
    // Both 275 here and 375 in a 1300-wide host fit a 550-wide panel centred in its host: (1100 −
    // 550) / 2 = 275 and (1300 − 550) / 2 = 375.
    EXPECT_EQ(f.alert->geometry().left(), 275);
    f.alert->Alert(u"message"_s, u"title"_s, TQVAlertType::atError, QString(), {}, 0);
    EXPECT_TRUE(f.alert->isVisible());
    // The alert starts above the host's top edge, and settle brings it down to y 55.
    EXPECT_LT(f.alert->y(), 0);
    settle(*f.alert);
    EXPECT_EQ(f.alert->y(), 55);
    EXPECT_EQ(f.label("FlblTitle")->text(), u"title"_s);
    EXPECT_EQ(f.label("FlblMessage")->text(), u"message"_s);
    EXPECT_EQ(f.alert->palette().color(QPalette::Window), colorFromTColor(0xF6F6FF));
    EXPECT_EQ(f.sounds, QList<TQVAlertType>{TQVAlertType::atError});
    // An empty link caption hides the link.
    EXPECT_FALSE(f.label("FlblBtnOK")->isVisible());
}

TEST(TQVAlert, MutedAlertStillShowsButPlaysNothing)
{
    AlertFixture f;
    f.alert->setMute(true);
    f.alert->Alert(u"m"_s, u"t"_s);
    EXPECT_TRUE(f.alert->isVisible());
    EXPECT_TRUE(f.sounds.isEmpty());
}

TEST(TQVAlert, CloseMarkAndTitleCloseTheAlert)
{
    for (const char *part : {"FlblClose", "FlblTitle"})
    {
        AlertFixture f;
        f.alert->Alert(u"m"_s, u"t"_s, TQVAlertType::atNormal, QString(), {}, 0);
        settle(*f.alert);
        QTest::mouseClick(f.label(part), Qt::LeftButton);
        // A click on the close mark or the title starts closing. The next settle runs the slide
        // out, which ends hidden.
        EXPECT_EQ(f.alert->queue().state(), TQVAlertState::asClosing) << part;
        settle(*f.alert);
        EXPECT_FALSE(f.alert->isVisible()) << part;
    }
}

TEST(TQVAlert, LinkClosesAndThenRunsItsProcedure)
{
    AlertFixture f;
    int linked = 0;
    TQVAlertState stateWhenLinked = TQVAlertState::asShow;
    f.alert->Alert(
        u"m"_s, u"t"_s, TQVAlertType::atSuccess, u"open"_s,
        [&] {
            ++linked;
            stateWhenLinked = f.alert->queue().state();
        },
        0);
    settle(*f.alert);
    QLabel *link = f.label("FlblBtnOK");
    EXPECT_TRUE(link->isVisible());
    EXPECT_EQ(link->text(), u"open"_s);
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(linked, 1);
    // The link's procedure runs after closing has begun, as the state it recorded shows.
    EXPECT_EQ(stateWhenLinked, TQVAlertState::asClosing);
}

TEST(TQVAlert, DelayRunsOnTheRealCloseTimer)
{
    AlertFixture f;
    f.alert->setMute(true);
    f.alert->Alert(u"m"_s, u"t"_s, TQVAlertType::atNormal, QString(), {}, 50);
    settle(*f.alert);
    ASSERT_EQ(f.alert->queue().state(), TQVAlertState::asShow);
    // settle only moves the slide, so the hide that follows comes from the alert's own close timer
    // after the 50 delay.
    EXPECT_TRUE(QTest::qWaitFor([&f] { return !f.alert->isVisible(); }, 3000));
}

TEST(TQVAlert, StaysCentredWhenTheWindowWidens)
{
    AlertFixture f;
    f.host.resize(1300, 600);
    EXPECT_EQ(f.alert->x(), 375);
}

TEST(LazyAlert, MadeOnFirstAskWhereAPanelMadeWithTheWindowStands)
{
    QWidget host;
    host.resize(1100, 600);
    auto *early = new TQVAlert(&host);
    int made = 0;
    LazyAlert lazy(&host, [&made](TQVAlert &) { ++made; });
    host.show();
    // Odd steps: the panel moves by half of each, rounded each time.
    for (const int width : {1301, 1250, 1367})
        host.resize(width, 600);
    // Resizes alone do not make the panel, so only the early TQVAlert exists.
    EXPECT_FALSE(lazy.isMade());
    EXPECT_EQ(host.findChildren<TQVAlert *>().size(), 1);

    // The first call makes the panel and runs the setup callback once. It places the panel where
    // the early one has moved through all the resizes, and later calls return the same object.
    TQVAlert *alert = lazy.alert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->pos(), early->pos());
    EXPECT_EQ(lazy.alert(), alert);
    EXPECT_EQ(made, 1);
    // Made, it follows the window itself.
    host.resize(1100, 600);
    EXPECT_EQ(alert->pos(), early->pos());
}
