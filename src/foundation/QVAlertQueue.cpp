/*
 * Gives each alert type its panel and bar colours, and runs the alert panel as a state machine
 * without any widget. Alert queues a message; showNext takes it only while the panel is closed.
 * MoveStep moves `top` on each tick while the panel slides in or out, and the end of a slide-out
 * shows the next message. The timers are only flags for the widget to mirror.
 */
#include "foundation/QVAlertQueue.h"

#include <algorithm>

#include "foundation/DurvanDefines.h"

namespace Durvan
{
TColor AlertPanelColor(TQVAlertType type)
{
    switch (type)
    {
    case TQVAlertType::atSuccess:
        return 0xF6FFF6;
    case TQVAlertType::atWarning:
        return 0xF6FFFF;
    case TQVAlertType::atError:
        return 0xF6F6FF;
    case TQVAlertType::atNormal:
        break;
    }
    return 0xFEFEFE;
}

TColor AlertBarColor(TQVAlertType type)
{
    const TColor c = AlertPanelColor(type);
    // Each channel goes through ClampAddByte with -16.
    return makeTColor(ClampAddByte(quint8(redOf(c)), -16), ClampAddByte(quint8(greenOf(c)), -16),
                      ClampAddByte(quint8(blueOf(c)), -16));
}
} // namespace Durvan

void QVAlertQueue::Alert(const TQVAlertMessage &message)
{
    // When every waiting message may give way to a new one, the queue is emptied; an empty queue
    // passes this test, and clearing it changes nothing.
    const bool allClosable = std::all_of(m_queue.cbegin(), m_queue.cend(), [](const TQVAlertMessage &m) {
        return m.AlertStayType == TQVAlertStayType::asClosableForNewAlert;
    });
    if (allClosable)
        m_queue.clear();
    // The shown alert starts closing if its stay type lets a new alert replace it; the new message
    // waits in the queue until that slide-out ends.
    if (m_stay == TQVAlertStayType::asClosableForNewAlert)
        CloseAlert();
    m_queue.append(message);
    showNext();
}

void QVAlertQueue::CloseAlert()
{
    // Closing stops the close timer and restarts the move timer, so MoveStep slides the panel up.
    m_closeTimer = false;
    m_state = TQVAlertState::asClosing;
    m_moveTimer = true;
}

void QVAlertQueue::CloseTimerElapsed()
{
    CloseAlert();
}

void QVAlertQueue::MoveStep()
{
    switch (m_state)
    {
    case TQVAlertState::asShowing:
        if (m_top < TargetTop)
        {
            // Moves 20 per tick, capped at 60: from -100, eight ticks reach 60, and the next tick
            // bounces the panel to 55 and settles it.
            m_top = std::min(TargetTop, m_top + 20);
        }
        else
        {
            // A small bounce back before it settles.
            m_top -= 5;
            m_state = TQVAlertState::asShow;
            // Nothing moves while it is shown; closing starts the timer again.
            m_moveTimer = false;
            // No close timer runs for a delay of 0 or less.
            m_closeTimer = m_shown.Delay > 0;
        }
        break;
    case TQVAlertState::asClosing:
        // Moves 30 per tick until the bottom edge is at or above 60: from 55 with height 100, top
        // goes 25, -5, -35, -65, and ends there since -65 + 100 = 35.
        m_top -= 30;
        if (m_top + m_height <= TargetTop)
        {
            m_state = TQVAlertState::asClosed;
            m_moveTimer = false;
            if (onHidden)
                onHidden();
            // The next message comes only after onHidden, so the widget can finish hiding before
            // onShow fires.
            showNext();
        }
        break;
    case TQVAlertState::asClosed:
    case TQVAlertState::asShow:
        break;
    }
}

void QVAlertQueue::showNext()
{
    // Only a closed panel takes a message; while it shows or slides, messages wait for the end of
    // the slide-out.
    if (m_state != TQVAlertState::asClosed || m_queue.isEmpty())
        return;
    m_shown = m_queue.takeFirst();
    m_stay = m_shown.AlertStayType;
    if (onShow)
        onShow(m_shown);
    m_state = TQVAlertState::asShowing;
    m_moveTimer = true;
}
