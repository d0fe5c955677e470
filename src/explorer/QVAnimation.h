#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QTimer>

// Something the layout animation can move: a tile of the folder view.
class IQVAnimationTarget
{
public:
    virtual ~IQVAnimationTarget() = default;
    virtual QPoint AnimationPos() const = 0;
    virtual void SetAnimationPos(QPoint pos) = 0;
};

// One animated move.
struct TQVAnimationListItem
{
    IQVAnimationTarget *Obj = nullptr;
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    int xw = 0;
    int yw = 0;
    int Steps = 0;
    int CurStep = 0;
};

// Moves a set of targets to their places in eased steps: after a start delay one step every
// 30 ms, until every target has arrived. Its owner clears it before it frees a listed target.
class TQVAnimation final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TQVAnimation)

public:
    static constexpr int StepIntervalMs = 30;

    explicit TQVAnimation(QObject *parent = nullptr);
    ~TQVAnimation() override;

    int AnimSteps() const { return FSteps; }
    void setAnimSteps(int steps) { FSteps = steps; }
    // A step count of 0 or less takes AnimSteps.
    void Add(IQVAnimationTarget *iObj, int NewX, int NewY, int iStep = 0);
    void StartWithDelay(int iDelay);
    // Every listed target straight to its place, then the list is empty.
    void GotoEnd();
    void Clear();
    void UpdatePositions();
    void CleanupEndAnimaions();

    const QList<TQVAnimationListItem> &Items() const { return FAnimList; }
    bool IsRunning() const { return m_timer.isActive(); }

signals:
    // After each step, so that the owner repaints once.
    void Stepped();
    // The list ran empty; the animation does nothing more.
    void Finished();

private:
    void tick();

    QList<TQVAnimationListItem> FAnimList;
    int FSteps = 7;
    int FDelayStart = 0;
    QTimer m_timer;
};
