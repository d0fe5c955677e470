#include "foundation/widgets/FloatingPanels.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace
{
bool isEscape(const QEvent *event)
{
    const auto *key = static_cast<const QKeyEvent *>(event);
    return key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The focus comes back to where it was when the window is in front again or a menu closes: the
// user took no step toward the covered part then.
bool stepOfTheUser(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}
} // namespace

FloatingPanels::FloatingPanels(QWidget &covered, QObject *parent) : QObject(parent), m_covered(covered)
{
    setObjectName(u"FloatingPanels"_s);
}

void FloatingPanels::add(QWidget *panel)
{
    if (!panel || m_panels.contains(panel))
        return;
    m_panels.append(panel);
    panel->installEventFilter(this);
    if (panel->isVisible())
        watchApplication(true);
}

void FloatingPanels::hideAll()
{
    for (const QPointer<QWidget> &panel : std::as_const(m_panels))
    {
        if (panel)
            panel->hide();
    }
}

bool FloatingPanels::eventFilter(QObject *watched, QEvent *event)
{
    if (panelEvent(watched, event))
        return false;
    switch (event->type())
    {
    case QEvent::MouseButtonPress:
        if (inCovered(watched))
            hideAll();
        return false;
    case QEvent::FocusIn:
        if (stepOfTheUser(static_cast<QFocusEvent *>(event)->reason()) && inCovered(watched))
            hideAll();
        return false;
    case QEvent::ShortcutOverride:
        // Taken from the window's shortcuts (leaving the preview is also Escape), so that the key
        // comes as a key press.
        if (!isEscape(event) || !inWindow(watched))
            return false;
        event->accept();
        return true;
    case QEvent::KeyPress:
        // A control on a panel may use Escape itself (the calendar's year box goes back to its
        // year); one that leaves it hands it on to its panel, which then goes.
        if (!isEscape(event) || !inWindow(watched) || onPanel(watched))
            return false;
        hideAll();
        return true;
    default:
        return false;
    }
}

bool FloatingPanels::panelEvent(QObject *watched, const QEvent *event)
{
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
        return false;
    const bool panel =
        std::any_of(m_panels.cbegin(), m_panels.cend(), [watched](const QPointer<QWidget> &p) { return p == watched; });
    if (!panel)
        return false;
    watchApplication(event->type() == QEvent::Show || anyShownBut(watched));
    return true;
}

bool FloatingPanels::anyShownBut(const QObject *leaving) const
{
    return std::any_of(m_panels.cbegin(), m_panels.cend(),
                       [leaving](const QPointer<QWidget> &p) { return p && p != leaving && p->isVisible(); });
}

void FloatingPanels::watchApplication(bool on)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (on == m_watching || !application)
        return;
    m_watching = on;
    if (on)
        application->installEventFilter(this);
    else
        application->removeEventFilter(this);
}

bool FloatingPanels::inCovered(const QObject *object) const
{
    const auto *widget = qobject_cast<const QWidget *>(object);
    return widget && (widget == &m_covered || m_covered.isAncestorOf(widget));
}

bool FloatingPanels::onPanel(const QObject *object) const
{
    const auto *widget = qobject_cast<const QWidget *>(object);
    return widget && std::any_of(m_panels.cbegin(), m_panels.cend(), [widget](const QPointer<QWidget> &p) {
               return p && p->isAncestorOf(widget);
           });
}

bool FloatingPanels::inWindow(const QObject *object) const
{
    const auto *widget = qobject_cast<const QWidget *>(object);
    return widget && widget->window() == m_covered.window();
}
