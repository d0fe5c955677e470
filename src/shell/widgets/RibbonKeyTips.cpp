/*
 * Keyboard access to a ribbon: Alt key tips, Alt+F and F10. One application-wide event filter
 * watches mouse, resize and key events and keeps a level of Hidden, Tabs or Commands. Each level
 * is a list of Badge labels on the window, built by showTabTips or showCommandTips and removed by
 * clearBadges. Typed letters collect in m_typed, which narrows the badges until one tip matches
 * fully, and activateBadge then opens a page or runs, drops down or focuses a command. Commands
 * are looked up each time from the current page's visible widgets. F10 and the keys that move
 * focus inside the ribbon are handled by the focus file through handleFocusKey.
 */
#include "shell/widgets/RibbonKeyTips.h"

#include <algorithm>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

#include "foundation/widgets/WindowFit.h"
#include "shell/RibbonTipLetters.h"
#include "shell/widgets/TQVRibbon.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Quick-access buttons get the digits 1 to 9; buttons past the ninth get no tip.
constexpr int QUICK_ACCESS_TIPS = 9;
// A tool button at least this tall is treated as large when it is placed.
constexpr int LARGE_BUTTON_HEIGHT = 40;
// Where a large button's picture starts below its top: its border, padding and the style's margin.
constexpr int ICON_TOP = 4;

// What a tip reaches on a page: a tool button, or a control that takes the focus. A scroll area
// that holds a page's groups is no command; the commands are inside it.
bool isCommand(const QWidget *widget)
{
    if (qobject_cast<const QToolButton *>(widget))
        return true;
    if (qobject_cast<const QScrollArea *>(widget) || qobject_cast<const QLabel *>(widget))
        return false;
    // Besides tool buttons, any widget that Tab can reach counts, such as a spin box or a combo
    // box.
    return (widget->focusPolicy() & Qt::TabFocus) != 0;
}

// The name a command's tip letter is taken from: its action's, else its own.
QString nameOf(const QWidget *command)
{
    // Actions carry the names used for letters, so a button with a named default action takes its
    // tip from that action.
    if (const auto *button = qobject_cast<const QToolButton *>(command))
    {
        if (const QAction *action = button->defaultAction(); action && !action->objectName().isEmpty())
            return action->objectName();
    }
    return command->objectName();
}

bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta || key == Qt::Key_Alt
           || key == Qt::Key_AltGr;
}

QChar tipLetterOf(const QKeyEvent *event)
{
    // The native scan code is passed only on the xcb platform and is 0 elsewhere.
    const quint32 code = QGuiApplication::platformName() == u"xcb"_s ? event->nativeScanCode() : 0;
    return Durvan::KeyTipLetter(event->key(), event->text(), code);
}

// The keys that move through or leave the ribbon's focus ring; a ShortcutOverride for them is
// accepted while the focus is in the ribbon.
bool isFocusRingKey(const QKeyEvent *event)
{
    switch (event->key())
    {
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return true;
    default:
        return false;
    }
}
} // namespace

// Parented to the ribbon, so it is destroyed along with it.
RibbonKeyTips::RibbonKeyTips(TQVRibbon &ribbon) : QObject(&ribbon), m_ribbon(ribbon)
{
    setObjectName(u"rbnKeyTips"_s);
    // The keys go to whichever control has the focus; Alt and F10 are the window's wherever it is.
    qApp->installEventFilter(this);
    // Focus moving to another window, or to no widget, hides any tips that are showing.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (m_level != Level::Hidden && (!now || now->window() != m_ribbon.window()))
            hideTips();
    });
}

RibbonKeyTips::~RibbonKeyTips()
{
    // The filter was installed on the application, which outlives this object.
    qApp->removeEventFilter(this);
}

bool RibbonKeyTips::isOurs(const QObject *object) const
{
    const auto *widget = qobject_cast<const QWidget *>(object);
    // Only widgets of the ribbon's own window count, and only while the ribbon is shown.
    return widget && m_ribbon.isVisible() && widget->window() == m_ribbon.window();
}

QString RibbonKeyTips::tabTip(int tab) const
{
    for (const Badge &badge : m_badges)
    {
        // Tab badges have tab >= 0 and command badges have -1, so the two lookups never return
        // each other's tips.
        if (badge.tab == tab && tab >= 0)
            return badge.tip;
    }
    return {};
}

QString RibbonKeyTips::tipOf(const QWidget *target) const
{
    for (const Badge &badge : m_badges)
    {
        if (badge.tab < 0 && badge.target == target)
            return badge.tip;
    }
    return {};
}

QList<QWidget *> RibbonKeyTips::pageCommands() const
{
    // The page is looked up now, so a tab change shows up on the next call.
    QWidget *page = m_ribbon.pageAt(m_ribbon.currentTab());
    if (!page)
        return {};
    QList<QWidget *> commands;
    for (QWidget *widget : page->findChildren<QWidget *>())
    {
        if (!widget->isVisibleTo(page) || !isCommand(widget))
            continue;
        // Skips a widget that sits inside another command, such as the inner editor of a spin box,
        // so the outer control gets the only tip.
        bool inside = false;
        for (QWidget *up = widget->parentWidget(); up && up != page && !inside; up = up->parentWidget())
            inside = isCommand(up);
        if (!inside)
            commands.append(widget);
    }
    // Reading order: by columns from the reading start, top to bottom in a column.
    const bool rtl = page->isRightToLeft();
    // stable_sort keeps the findChildren order for widgets with the same column and top.
    std::stable_sort(commands.begin(), commands.end(), [page, rtl](QWidget *a, QWidget *b) {
        const QRect ra(a->mapTo(page, QPoint(0, 0)), a->size());
        const QRect rb(b->mapTo(page, QPoint(0, 0)), b->size());
        // Right-to-left sorts on the negated right edge, so a right edge of 500 (-500) comes
        // before one of 300 (-300).
        const int ca = rtl ? -ra.right() : ra.left();
        const int cb = rtl ? -rb.right() : rb.left();
        if (ca != cb)
            return ca < cb;
        return ra.top() < rb.top();
    });
    return commands;
}

void RibbonKeyTips::showTabTips()
{
    clearBadges();
    m_level = Level::Tabs;
    // The application button's tip is passed to AssignKeyTips as taken, so no tab gets it.
    const QString appTip = u"F"_s;
    addBadge(m_ribbon.applicationButton(), -1, appTip, true);
    QStringList pageNames;
    for (int tab = 0; tab < m_ribbon.tabCount(); ++tab)
    {
        const QWidget *page = m_ribbon.pageAt(tab);
        // Tab tips are drawn from the page's object name with its "rbnpg" prefix removed.
        pageNames.append(page ? page->objectName().remove(u"rbnpg"_s) : QString());
    }
    // tips is indexed like pageNames, one per tab.
    const QStringList tips = Durvan::AssignKeyTips(pageNames, {appTip});
    for (int tab = 0; tab < tips.size(); ++tab)
        addBadge(m_ribbon.tabBar(), tab, tips.at(tab), true);
    int digit = 0;
    for (QAction *action : m_ribbon.quickAccessBar()->actions())
    {
        auto *button = qobject_cast<QToolButton *>(m_ribbon.quickAccessBar()->widgetForAction(action));
        // Hidden buttons are skipped without using up a digit; once nine digits are used, the rest
        // are skipped.
        if (!button || !button->isVisible() || digit == QUICK_ACCESS_TIPS)
            continue;
        // Disabled buttons still get a tip, drawn in the dimmed colours.
        addBadge(button, -1, QString::number(++digit), button->isEnabled());
    }
}

void RibbonKeyTips::showCommandTips()
{
    clearBadges();
    m_level = Level::Commands;
    const QList<QWidget *> commands = pageCommands();
    QStringList names;
    for (const QWidget *command : commands)
        names.append(nameOf(command));
    // AssignKeyTips is given no taken tips here, since only this page's badges are shown.
    const QStringList tips = Durvan::AssignKeyTips(names);
    for (qsizetype i = 0; i < commands.size(); ++i)
        addBadge(commands.at(i), -1, tips.at(i), commands.at(i)->isEnabled());
}

void RibbonKeyTips::hideTips()
{
    clearBadges();
    m_level = Level::Hidden;
}

void RibbonKeyTips::addBadge(QWidget *target, int tab, const QString &tip, bool enabled)
{
    if (!target)
        return;
    // A child of the window rather than of the target, so it can sit over the edges of tabs and
    // groups.
    auto *label = new QLabel(tip, m_ribbon.window());
    label->setObjectName(u"keyTip"_s);
    label->setAlignment(Qt::AlignCenter);
    // Mouse events pass through to the widget underneath.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    const bool dark = m_ribbon.isDark();
    const QString back = dark ? u"#1e1e1e"_s : u"#fcfcfc"_s;
    const QString line = dark ? u"#c8c8c8"_s : u"#5a5a5a"_s;
    const QString text = enabled ? (dark ? u"#f4f4f4"_s : u"#1a1a1a"_s) : (dark ? u"#7a7a7a"_s : u"#a0a0a0"_s);
    label->setStyleSheet(u"QLabel#keyTip { background: %1; border: 1px solid %2; color: %3; border-radius: 2px;"
                         " padding: 0px 3px; font-weight: bold; }"_s.arg(back, line, text));
    label->adjustSize();
    // A single letter comes out at least as wide as it is tall.
    label->setMinimumWidth(label->height());
    Badge badge{target, tab, tip, label};
    // Placed before show(), so the label first appears at its final spot.
    placeBadge(badge);
    label->show();
    label->raise();
    m_badges.append(badge);
}

void RibbonKeyTips::placeBadge(const Badge &badge) const
{
    QWidget *window = m_ribbon.window();
    QLabel *label = badge.label;
    // Applies the minimum width set in addBadge.
    label->resize(std::max(label->width(), label->minimumWidth()), label->height());
    QRect area;
    // A tab's badge is measured from its rectangle inside the tab bar, because the target is the
    // whole bar.
    if (badge.tab >= 0)
        area = m_ribbon.tabBar()->tabRect(badge.tab);
    else
        area = badge.target->rect();
    const QRect onWindow(badge.target->mapTo(window, area.topLeft()), area.size());
    QPoint at;
    if (badge.tab >= 0)
    {
        // Under a tab, so its caption stays readable.
        at = QPoint(onWindow.center().x() - label->width() / 2, onWindow.bottom() - 2);
    }
    else if (badge.target == m_ribbon.applicationButton())
    {
        // The application button's badge overlaps the button's foot by 4 pixels.
        at = QPoint(onWindow.center().x() - label->width() / 2, onWindow.bottom() - label->height() + 4);
    }
    else if (auto *large = qobject_cast<QToolButton *>(badge.target);
             large && large->height() >= LARGE_BUTTON_HEIGHT && large->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
    {
        // On the lower corner of a large button's picture, at its reading end: the caption under
        // the picture may take two lines down to the button's foot, and the group's caption lies
        // below that.
        const QSize icon = large->iconSize();
        // With a 32-pixel icon, a button at y 10 gives an icon bottom at 10 + 4 + 32 = 46, and the
        // label's bottom sits there.
        const int iconBottom = onWindow.top() + ICON_TOP + icon.height();
        const bool rightToLeft = large->isRightToLeft();
        // Half the icon's width toward the reading end: with a 32-pixel icon, 16 pixels left of
        // centre when right-to-left, else 16 right.
        const int corner = onWindow.center().x() + (rightToLeft ? -icon.width() / 2 : icon.width() / 2);
        at = QPoint(corner - label->width() / 2, iconBottom - label->height());
    }
    else if (badge.target->height() >= LARGE_BUTTON_HEIGHT)
    {
        // At the foot of a tall control, clear of its caption and of the group's.
        at = QPoint(onWindow.center().x() - label->width() / 2, onWindow.bottom() - label->height() + 4);
    }
    else
    {
        // Over a small button's picture, at its reading start; over a control's arrows, at its
        // reading end, so its value stays readable.
        const bool start = qobject_cast<QToolButton *>(badge.target) != nullptr;
        // Right edge for a tool button in a right-to-left layout or a control in a left-to-right
        // one; left edge otherwise.
        const bool right = badge.target->isRightToLeft() == start;
        const int x = right ? onWindow.right() - label->width() + 2 : onWindow.left() - 2;
        at = QPoint(x, onWindow.center().y() - label->height() / 2 + 3);
    }
    // Kept inside the window horizontally; a label wider than the window goes to 0.
    at.setX(std::clamp(at.x(), 0, std::max(0, window->width() - label->width())));
    label->move(at);
}

void RibbonKeyTips::clearBadges()
{
    // The labels are owned by the window, so they are deleted here explicitly.
    for (const Badge &badge : std::as_const(m_badges))
        delete badge.label;
    m_badges.clear();
    // Any half-typed tip is dropped along with the badges.
    m_typed.clear();
}

void RibbonKeyTips::filterBadges()
{
    // An empty m_typed matches every tip, so clearing it shows all badges again.
    for (const Badge &badge : std::as_const(m_badges))
        badge.label->setVisible(badge.tip.startsWith(m_typed));
}

bool RibbonKeyTips::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type())
    {
    // Any click hides the tips and also ends an Alt that would otherwise show them on release; the
    // event still goes through.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
        m_altAlone = false;
        if (m_level != Level::Hidden)
            hideTips();
        return false;
    case QEvent::WindowDeactivate:
    case QEvent::Resize:
        // The tips stand where the commands were; a new layout would leave them elsewhere.
        if (watched == m_ribbon.window() && m_level != Level::Hidden)
            hideTips();
        return false;
    case QEvent::ShortcutOverride:
    {
        // Accepting a ShortcutOverride delivers the key as a KeyPress instead of triggering a
        // shortcut; the filter itself still returns false.
        if (!isOurs(watched))
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        auto *focus = qobject_cast<QWidget *>(watched);
        // While tips show, the letters and Escape are theirs; in the ribbon, Escape, Tab and
        // Enter are its own.
        const bool tipKey = key->key() == Qt::Key_Escape || !tipLetterOf(key).isNull();
        // Shift or Alt alone keeps the tips; a non-tip key or a Ctrl chord hides them, and the key
        // then follows its normal path.
        if (m_level != Level::Hidden && !isModifierKey(key->key())
            && (!tipKey || (key->modifiers() & Qt::ControlModifier)))
            hideTips();
        // Tip keys are claimed only while tips show; the focus-ring keys only while the focus is
        // inside the ribbon.
        const bool ours =
            (m_level != Level::Hidden && tipKey) || (focus && m_ribbon.isAncestorOf(focus) && isFocusRingKey(key));
        if (ours)
            event->accept();
        return false;
    }
    case QEvent::KeyPress:
    {
        if (!isOurs(watched))
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // An autorepeat of a held Alt does not count as a fresh press.
        if (key->key() == Qt::Key_Alt)
        {
            if (!key->isAutoRepeat())
                m_altAlone = true;
            return false;
        }
        // Any other key between Alt's press and its release makes it a chord, such as Alt+F, so
        // the release shows no tips.
        m_altAlone = false;
        if (m_level != Level::Hidden)
            return handleTipKey(key);
        // The keypad flag is removed so F10 counts with no modifier.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_F10 && mods == Qt::NoModifier)
        {
            focusRibbon();
            return true;
        }
        // Alt+F is matched by tip letter rather than by key code.
        if (mods == Qt::AltModifier && tipLetterOf(key) == u'F')
        {
            openApplicationMenu();
            return true;
        }
        auto *focus = qobject_cast<QWidget *>(watched);
        // Keys outside the ribbon go on to their target untouched.
        if (focus && m_ribbon.isAncestorOf(focus))
            return handleFocusKey(focus, key);
        return false;
    }
    case QEvent::KeyRelease:
    {
        if (!isOurs(watched))
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Alt || key->isAutoRepeat())
            return false;
        // Cleared before use so the next Alt starts fresh.
        const bool alone = m_altAlone;
        m_altAlone = false;
        if (!alone)
            return false;
        // Alt alone toggles: tips appear from Hidden, and any level hides them.
        if (m_level == Level::Hidden)
            showTabTips();
        else
            hideTips();
        return true;
    }
    default:
        return false;
    }
}

bool RibbonKeyTips::handleTipKey(QKeyEvent *event)
{
    // Returning false lets the Ctrl chord, such as Ctrl+S, go on to its shortcut.
    if (event->modifiers() & Qt::ControlModifier)
    {
        hideTips();
        return false;
    }
    // Escape first clears a partial tip, then steps back from commands to tabs, then hides the
    // tips.
    if (event->key() == Qt::Key_Escape)
    {
        if (!m_typed.isEmpty())
        {
            m_typed.clear();
            filterBadges();
        }
        else if (m_level == Level::Commands)
        {
            showTabTips();
        }
        else
        {
            hideTips();
        }
        return true;
    }
    // A modifier pressed while typing, such as Shift, neither hides the tips nor types a letter.
    if (isModifierKey(event->key()))
        return false;
    // Another key (F5, an arrow) leaves the tips and does what it does.
    const QChar letter = tipLetterOf(event);
    if (letter.isNull())
    {
        hideTips();
        return false;
    }
    // With tips "A", "B1" and "B2", typing B leaves two, so m_typed becomes "B" and "A" is hidden;
    // typing 1 next leaves only "B1", which runs.
    const QString typed = m_typed + letter;
    QList<Badge> starting;
    for (const Badge &badge : std::as_const(m_badges))
    {
        if (badge.tip.startsWith(typed))
            starting.append(badge);
    }
    // A letter that no tip starts with beeps and changes nothing.
    if (starting.isEmpty())
    {
        QApplication::beep();
        return true;
    }
    // It runs only when exactly one tip starts with the typed letters and equals them; otherwise
    // the typed letters keep narrowing.
    if (starting.size() == 1 && starting.first().tip == typed)
    {
        activateBadge(starting.first());
        return true;
    }
    m_typed = typed;
    filterBadges();
    return true;
}

void RibbonKeyTips::activateBadge(const Badge &badge)
{
    // A tab badge switches the page and goes straight on to that page's command tips.
    if (badge.tab >= 0)
    {
        m_ribbon.setCurrentTab(badge.tab);
        showCommandTips();
        return;
    }
    QWidget *target = badge.target;
    // The target may have been destroyed since the badge was made; it and a disabled target only
    // beep, and the tips stay.
    if (!target || !target->isEnabled())
    {
        QApplication::beep();
        return;
    }
    // The labels are removed before a menu opens or a control takes the focus.
    hideTips();
    if (target == m_ribbon.applicationButton())
        openApplicationMenu();
    else
        activateCommand(target);
}

QMenu *RibbonKeyTips::dropDownOf(QToolButton *button)
{
    // A split button with a default action runs that action, so only a menu-only button, or an
    // instant-popup one, counts as dropping down.
    QMenu *menu = button->menu();
    if (menu && (button->popupMode() == QToolButton::InstantPopup || !button->defaultAction()))
        return menu;
    return nullptr;
}

void RibbonKeyTips::activateCommand(QWidget *command)
{
    // A tool button is clicked or drops its menu; any other command only takes the focus.
    if (auto *button = qobject_cast<QToolButton *>(command))
    {
        if (QMenu *menu = dropDownOf(button))
            popUp(button, menu);
        else
            button->click();
        return;
    }
    command->setFocus(Qt::ShortcutFocusReason);
}

void RibbonKeyTips::openApplicationMenu()
{
    hideTips();
    popUp(m_ribbon.applicationButton(), m_ribbon.applicationMenu());
}

void RibbonKeyTips::popUp(QToolButton *button, QMenu *menu) const
{
    // Under the button as the window's other drop-downs, the first entry ready for Enter; the
    // window keeps running while it is open.
    const int assumed = menu->sizeHint().width();
    // The width is taken before PopupUnder so a later change shows the menu filled itself while
    // opening.
    Durvan::PopupUnder(menu, button);
    // A collapsed group fills its menu as it opens, so it was placed at its empty width.
    if (menu->isVisible() && menu->width() != assumed)
    {
        // The widest visible submenu is passed to MenuDropLeft along with the menu's own width.
        int widestSubmenu = 0;
        for (const QAction *action : menu->actions())
        {
            if (action->menu() && action->isVisible())
                widestSubmenu = std::max(widestSubmenu, action->menu()->sizeHint().width());
        }
        const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
        // Without a screen, the button's own rectangle stands in as the available area.
        const QRect available = button->screen() ? button->screen()->availableGeometry() : onScreen;
        menu->move(Durvan::MenuDropLeft(onScreen, menu->width(), widestSubmenu, available, menu->layoutDirection()),
                   menu->y());
    }
    // The first enabled, visible non-separator entry is made active, so Enter runs it.
    for (QAction *action : menu->actions())
    {
        if (!action->isSeparator() && action->isEnabled() && action->isVisible())
        {
            menu->setActiveAction(action);
            break;
        }
    }
}
