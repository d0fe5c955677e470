/*
 * Checks TQVAnimation. UpdatePositions moves each target added with Add toward its end point in
 * eased steps. The timer started by StartWithDelay drives those steps and emits Finished. GotoEnd
 * places every target at once. Target logs each x it receives, so the tests can compare the exact
 * step path.
 */
#include <gtest/gtest.h>

#include "explorer/QVAnimation.h"
#include "support/WaitUntil.h"

namespace
{
// Test double that keeps the current position and appends every x it is given, so a test sees both
// the final point and the path taken.
struct Target final : IQVAnimationTarget
{
    QPoint pos;
    QList<int> xs;
    QPoint AnimationPos() const override { return pos; }
    void SetAnimationPos(QPoint p) override
    {
        pos = p;
        xs.append(p.x());
    }
};
} // namespace

TEST(QVAnimation, EasesAMoveOfThreeHundredPixelsInSevenSteps)
{
    Target target;
    TQVAnimation animation;
    animation.Add(&target, 300, 0);
    // Updates until the item is dropped; each call adds one x to target.xs, so the list ends up
    // holding the whole eased path.
    while (!animation.Items().isEmpty())
        animation.UpdatePositions();
    // 188, 88, 48, 27 and 14 pixels are left after the first five steps; the sixth would leave 5.
    EXPECT_EQ(target.xs, (QList<int>{112, 212, 252, 273, 286, 300}));
}

TEST(QVAnimation, ShortMovesAndSingleStepsEndAtOnce)
{
    struct Case
    {
        QPoint to;
        int steps;
        int expectedSteps;
        bool endsAtFirstStep;
    };
    // Each case gives the target, the requested steps, the steps the item reports, and whether one
    // update already lands it: for example {9,-9} asked for 0 steps reports 7 but lands at once,
    // while -1 also yields 7.
    const QList<Case> cases{
        {{9, -9}, 0, 7, true}, {{300, 300}, 1, 1, true}, {{40, 0}, -1, 7, false}, {{0, 120}, 3, 3, false}};
    for (const Case &c : cases)
    {
        Target target;
        TQVAnimation animation;
        animation.Add(&target, c.to.x(), c.to.y(), c.steps);
        ASSERT_EQ(animation.Items().size(), 1);
        EXPECT_EQ(animation.Items().first().Steps, c.expectedSteps);
        animation.UpdatePositions();
        EXPECT_EQ(animation.Items().isEmpty(), c.endsAtFirstStep) << c.to.x() << "," << c.to.y();
        EXPECT_EQ(target.pos == c.to, c.endsAtFirstStep);
    }
}

TEST(QVAnimation, RunsOnItsTimerAndSaysWhenDone)
{
    Target target;
    TQVAnimation animation;
    int finished = 0;
    QObject::connect(&animation, &TQVAnimation::Finished, [&finished] { ++finished; });
    animation.StartWithDelay(0);
    ASSERT_TRUE(DurvanTest::waitUntil([&] { return finished == 1; }, 2000)) << "an empty animation ends at once";

    animation.Add(&target, 0, 200);
    animation.StartWithDelay(10);
    ASSERT_TRUE(DurvanTest::waitUntil([&] { return finished == 2; }, 2000));
    EXPECT_EQ(target.pos, QPoint(0, 200));
    EXPECT_FALSE(animation.IsRunning());
}

TEST(QVAnimation, GotoEndPlacesEverythingAndEmptiesTheList)
{
    Target a;
    Target b;
    TQVAnimation animation;
    animation.Add(&a, 100, 50);
    animation.Add(&b, -20, 7);
    animation.GotoEnd();
    EXPECT_EQ(a.pos, QPoint(100, 50));
    EXPECT_EQ(b.pos, QPoint(-20, 7));
    EXPECT_TRUE(animation.Items().isEmpty());
}
