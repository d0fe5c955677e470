// The ribbon by keyboard: F10 and the focus moving through the current page.
#include "shell/widgets/RibbonKeyTips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTabBar>
#include <QToolButton>

#include "shell/widgets/TQVRibbon.h"

void RibbonKeyTips::focusRibbon()
{
    hideTips();
    QWidget *focus = QApplication::focusWidget();
    if (focus && !m_ribbon.isAncestorOf(focus))
    {
        // With its holders: a grid's cell editor closes when the grid loses the keys, and then
        // the grid takes them back.
        m_focusBefore.clear();
        for (QWidget *w = focus; w && !w->isWindow(); w = w->parentWidget())
            m_focusBefore.append(w);
    }
    m_ribbon.tabBar()->setFocus(Qt::ShortcutFocusReason);
}

QList<QWidget *> RibbonKeyTips::focusRing() const
{
    QList<QWidget *> ring{m_ribbon.tabBar()};
    for (QWidget *command : pageCommands())
    {
        if (command->isEnabled())
            ring.append(command);
    }
    return ring;
}

void RibbonKeyTips::moveFocus(QWidget *from, int step)
{
    const QList<QWidget *> ring = focusRing();
    const auto at = ring.indexOf(from);
    const auto count = ring.size();
    const auto next = ((at < 0 ? 0 : at) + step + count) % count;
    ring.at(next)->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void RibbonKeyTips::giveFocusBack()
{
    for (const QPointer<QWidget> &before : std::as_const(m_focusBefore))
    {
        if (before && before->isVisible() && before->isEnabled()
            && (before == m_focusBefore.first() || (before->focusPolicy() & Qt::TabFocus)))
        {
            before->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // The first control after the ribbon, most often the invoice grid.
    for (QWidget *next = m_ribbon.nextInFocusChain(); next && next != &m_ribbon; next = next->nextInFocusChain())
    {
        if (!m_ribbon.isAncestorOf(next) && next->window() == m_ribbon.window() && next->isVisible()
            && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus))
        {
            next->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

bool RibbonKeyTips::handleFocusKey(QWidget *focus, QKeyEvent *event)
{
    const bool onTabs = focus == m_ribbon.tabBar();
    auto *button = qobject_cast<QToolButton *>(focus);
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (mods != Qt::NoModifier)
        return false;
    // Left and Right as they look: in a right-to-left ribbon Left goes on in reading order.
    const int forward = focus->isRightToLeft() ? Qt::Key_Left : Qt::Key_Right;
    const int backward = focus->isRightToLeft() ? Qt::Key_Right : Qt::Key_Left;
    const int key = event->key();
    if (key == Qt::Key_Escape)
    {
        giveFocusBack();
        return true;
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
    {
        moveFocus(focus, key == Qt::Key_Tab ? 1 : -1);
        return true;
    }
    if (onTabs)
    {
        // Left and Right are the tab bar's own.
        if (key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter)
        {
            moveFocus(focus, 1);
            return true;
        }
        return false;
    }
    if (!button)
        return false;
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
    {
        if (!button->isEnabled())
            return true;
        const bool dropsDown = dropDownOf(button) != nullptr;
        activateCommand(button);
        // A command run from the ribbon gives the keys back to the work; a menu keeps them.
        if (!dropsDown)
            giveFocusBack();
        return true;
    }
    if (key == forward || key == Qt::Key_Down)
    {
        moveFocus(focus, 1);
        return true;
    }
    if (key == backward || key == Qt::Key_Up)
    {
        moveFocus(focus, -1);
        return true;
    }
    return false;
}
