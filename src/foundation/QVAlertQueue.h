#pragma once

#include <functional>

#include <QList>
#include <QObject>
#include <QString>

#include "foundation/ColorUtils.h"

class QVAlertTypes
{
    Q_GADGET
public:
    enum class TQVAlertType
    {
        atNormal,
        atSuccess,
        atWarning,
        atError
    };
    Q_ENUM(TQVAlertType)
    enum class TQVAlertStayType
    {
        asNormal,
        asClosableForNewAlert
    };
    Q_ENUM(TQVAlertStayType)
    enum class TQVAlertState
    {
        asClosed,
        asShowing,
        asShow,
        asClosing
    };
    Q_ENUM(TQVAlertState)
};
using TQVAlertType = QVAlertTypes::TQVAlertType;
using TQVAlertStayType = QVAlertTypes::TQVAlertStayType;
using TQVAlertState = QVAlertTypes::TQVAlertState;

struct TQVAlertMessage
{
    QString Title;
    QString Text;
    int Delay = 0;
    QString LinkCaption;
    std::function<void()> LinkProc;
    TQVAlertType AlertType = TQVAlertType::atNormal;
    TQVAlertStayType AlertStayType = TQVAlertStayType::asNormal;
};

namespace Durvan
{
TColor AlertPanelColor(TQVAlertType type);
// The bottom bar: the panel colour with each channel 16 darker.
TColor AlertBarColor(TQVAlertType type);
} // namespace Durvan

// The queue and the slide of the alert panel, without the panel: the widget mirrors `top`,
// the two timers and the shown message, and feeds the timers' ticks back in. Tests drive the
// ticks themselves, so no test waits for the real timers.
class QVAlertQueue final
{
public:
    static constexpr int TargetTop = 60;
    static constexpr int MoveInterval = 30;

    // Queues a message and shows the next one when the panel is free.
    void Alert(const TQVAlertMessage &message);
    void CloseAlert();
    // One step of the 30 ms move timer.
    void MoveStep();
    // The close timer ran out.
    void CloseTimerElapsed();

    TQVAlertState state() const { return m_state; }
    int top() const { return m_top; }
    void setTop(int top) { m_top = top; }
    int height() const { return m_height; }
    void setHeight(int height) { m_height = height; }
    bool moveTimerActive() const { return m_moveTimer; }
    // A delay of 0 keeps the alert until the user closes it, so no close timer runs then.
    bool closeTimerActive() const { return m_closeTimer; }
    const TQVAlertMessage &shown() const { return m_shown; }
    qsizetype queued() const { return m_queue.size(); }

    // Called when a message is taken from the queue (before it slides in) and after the panel
    // has slid out of sight.
    std::function<void(const TQVAlertMessage &)> onShow;
    std::function<void()> onHidden;

private:
    void showNext();

    QList<TQVAlertMessage> m_queue;
    TQVAlertMessage m_shown;
    TQVAlertStayType m_stay = TQVAlertStayType::asNormal;
    TQVAlertState m_state = TQVAlertState::asClosed;
    int m_top = -100;
    int m_height = 100;
    bool m_moveTimer = false;
    bool m_closeTimer = false;
};
