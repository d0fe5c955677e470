#include <gtest/gtest.h>

#include <QObject>
#include <QString>

#include "foundation/SettingSwitch.h"

namespace
{
// A settings object as ours are made: on/off members with a change signal each, one signal for
// the whole object, and a text whose own signal is not a switch's.
class Switches : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool First MEMBER First NOTIFY firstChanged)
    Q_PROPERTY(bool Second MEMBER Second NOTIFY secondChanged)
    Q_PROPERTY(QString Heading MEMBER Heading NOTIFY headingChanged)

public:
    Switches() { Durvan::ForwardMemberChanges(*this, QMetaMethod::fromSignal(&Switches::changed)); }

    bool First = false;
    bool Second = true;
    QString Heading;

signals:
    void changed();
    void firstChanged();
    void secondChanged();
    void headingChanged();
};
} // namespace

TEST(SettingSwitch, AWriteSignalsItsOwnMemberAndTheWholeObjectOnceAndOnlyOnAChange)
{
    Switches switches;
    int first = 0;
    int second = 0;
    int all = 0;
    QObject::connect(&switches, &Switches::firstChanged, &switches, [&first] { ++first; });
    QObject::connect(&switches, &Switches::secondChanged, &switches, [&second] { ++second; });
    QObject::connect(&switches, &Switches::changed, &switches, [&all] { ++all; });

    Durvan::WriteSwitch(switches, &Switches::firstChanged, true);
    EXPECT_TRUE(switches.First);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(all, 1);

    Durvan::WriteSwitch(switches, &Switches::firstChanged, true);
    EXPECT_EQ(first, 1) << "an unchanged value is no change";
    EXPECT_EQ(all, 1);

    switches.setProperty("Heading", QStringLiteral("x"));
    EXPECT_EQ(all, 1) << "only the on/off members are forwarded";
}

TEST(SettingSwitch, ReadsAndFollowsItsMemberWhileTheContextLives)
{
    Switches switches;
    const SettingSwitch second(switches, &Switches::Second, &Switches::secondChanged);
    EXPECT_TRUE(second.bound());
    EXPECT_TRUE(second.on());

    QList<bool> seen;
    {
        QObject context;
        second.follow(&context, [&seen](bool on) { seen.append(on); });
        Durvan::WriteSwitch(switches, &Switches::firstChanged, true);
        Durvan::WriteSwitch(switches, &Switches::secondChanged, false);
        EXPECT_FALSE(second.on());
    }
    Durvan::WriteSwitch(switches, &Switches::secondChanged, true);
    EXPECT_EQ(seen, QList<bool>{false}) << "the other member and a gone context are not heard";
}

TEST(SettingSwitch, AnUnboundOneIsOffAndNeverCalls)
{
    const SettingSwitch none;
    EXPECT_FALSE(none.bound());
    EXPECT_FALSE(none.on());
    QObject context;
    bool called = false;
    none.follow(&context, [&called](bool) { called = true; });
    EXPECT_FALSE(called);
}

#include "SettingSwitchTest.moc"
