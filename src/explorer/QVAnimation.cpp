/*
 * Moves targets toward their places on a single-shot timer that is re-armed after each step. Add
 * records each target's start, end and distance; StartWithDelay arms the first tick. Each tick
 * moves every listed item one step, emits Stepped and drops the items that have arrived. When the
 * list is empty it emits Finished and stops. GotoEnd jumps every item to its end at once.
 */
#include "explorer/QVAnimation.h"

#include <cmath>
#include <cstdlib>

namespace
{
// Closer than this to its place a target jumps there.
constexpr int SNAP_DISTANCE = 10;

// Returns how far short of the target the item stands after this step. The gap shrinks roughly as
// 1/step. Example: distance 100 over 7 steps gives 100/1.3 - 100/7, about 62.6, rounded to 63
// short at step 1. At step 6 the gap is about 1.6, rounded to 2. A negative distance gives a gap
// on the start side.
int eased(int target, int distance, int step, int steps)
{
    const double left = distance / (step + 0.3) - static_cast<double>(distance) / steps;
    return target - static_cast<int>(std::rint(left));
}
} // namespace

TQVAnimation::TQVAnimation(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TQVAnimation::tick);
}

TQVAnimation::~TQVAnimation() = default;

void TQVAnimation::Add(IQVAnimationTarget *iObj, int NewX, int NewY, int iStep)
{
    TQVAnimationListItem item;
    item.Obj = iObj;
    const QPoint from = iObj->AnimationPos();
    item.x0 = from.x();
    item.y0 = from.y();
    item.x1 = NewX;
    item.y1 = NewY;
    item.xw = item.x1 - item.x0;
    item.yw = item.y1 - item.y0;
    // Each item keeps its own step count, so an item added with no count (0 or less) still uses
    // the default of 7.
    item.Steps = iStep > 0 ? iStep : FSteps;
    FAnimList.append(item);
}

void TQVAnimation::StartWithDelay(int iDelay)
{
    FDelayStart = iDelay;
    m_timer.start(FDelayStart);
}

void TQVAnimation::GotoEnd()
{
    for (qsizetype i = FAnimList.size() - 1; i >= 0; --i)
    {
        const TQVAnimationListItem &item = FAnimList.at(i);
        if (item.Obj)
            item.Obj->SetAnimationPos({item.x1, item.y1});
    }
    FAnimList.clear();
}

void TQVAnimation::Clear()
{
    FAnimList.clear();
}

void TQVAnimation::UpdatePositions()
{
    for (TQVAnimationListItem &item : FAnimList)
    {
        if (!item.Obj)
            continue;
        ++item.CurStep;
        int x = item.x1;
        int y = item.y1;
        // At the last step the raw end position is used directly; the eased formula would
        // overshoot slightly there.
        if (item.CurStep < item.Steps)
        {
            x = eased(item.x1, item.xw, item.CurStep, item.Steps);
            y = eased(item.y1, item.yw, item.CurStep, item.Steps);
        }
        if (std::abs(item.x1 - x) < SNAP_DISTANCE)
            x = item.x1;
        if (std::abs(item.y1 - y) < SNAP_DISTANCE)
            y = item.y1;
        // Once both coordinates have snapped, the item is marked finished early so that
        // CleanupEndAnimaions removes it this tick.
        if (x == item.x1 && y == item.y1)
            item.CurStep = item.Steps;
        item.Obj->SetAnimationPos({x, y});
    }
    CleanupEndAnimaions();
}

void TQVAnimation::CleanupEndAnimaions()
{
    // Walks backward so that removeAt does not shift the indices still to be visited.
    for (qsizetype i = FAnimList.size() - 1; i >= 0; --i)
    {
        if (FAnimList.at(i).CurStep == FAnimList.at(i).Steps)
            FAnimList.removeAt(i);
    }
}

void TQVAnimation::tick()
{
    if (!FAnimList.isEmpty())
    {
        UpdatePositions();
        emit Stepped();
    }
    // Also reached when the list was already empty before the tick: Finished is then emitted
    // without a Stepped.
    if (FAnimList.isEmpty())
    {
        emit Finished();
        return;
    }
    m_timer.start(StepIntervalMs);
}
