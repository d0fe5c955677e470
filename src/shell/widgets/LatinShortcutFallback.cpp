#include "shell/widgets/LatinShortcutFallback.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

#include "foundation/widgets/ApplicationFilter.h"
#include "shell/RibbonTipLetters.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr Qt::KeyboardModifiers SHORTCUT_MODIFIERS =
    Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier;

bool isLatinKey(int key)
{
    return (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
}

// The Latin letter or digit on the physical key of `event`; a null QChar when the key is not one
// of the letter or digit keys. The key's place is the surest guide (a shifted Persian key may
// give a letter that sits elsewhere unshifted), its Persian letter the next.
QChar latinOf(const QKeyEvent *event)
{
    if (QGuiApplication::platformName() == u"xcb"_s)
    {
        if (const QChar place = Durvan::KeyTipLetter(Qt::Key_unknown, QString(), event->nativeScanCode());
            !place.isNull())
            return place;
    }
    QString text = event->text();
    // With Ctrl held the text may be empty, and the key code is then the letter itself.
    const int key = event->key();
    if ((text.isEmpty() || !text.at(0).isPrint()) && key > 0x7f && key <= 0xffff)
        text = QString(QChar(static_cast<char16_t>(key)));
    return Durvan::KeyTipLetter(Qt::Key_unknown, text, 0);
}

// Whether `widget` is a place from which an action of `context` answers, as Qt's own shortcut map
// decides it.
bool reaches(const QWidget *widget, Qt::ShortcutContext context, const QWidget *focus, const QWidget *activeWindow)
{
    if (const auto *menu = qobject_cast<const QMenu *>(widget))
    {
        // An action in a menu answers where the menu is reached from (its menu bar or ribbon).
        const QAction *menuAction = menu->menuAction();
        for (const QObject *owner : menuAction->associatedObjects())
        {
            const auto *ownerWidget = qobject_cast<const QWidget *>(owner);
            if (ownerWidget && ownerWidget != widget && reaches(ownerWidget, context, focus, activeWindow))
                return true;
        }
        return false;
    }
    if (!widget->isVisible())
        return false;
    switch (context)
    {
    case Qt::ApplicationShortcut:
        return true;
    case Qt::WidgetShortcut:
        return widget == focus;
    case Qt::WidgetWithChildrenShortcut:
    {
        const QWidget *at = focus;
        while (at && at != widget && !at->isWindow())
            at = at->parentWidget();
        return at == widget;
    }
    case Qt::WindowShortcut:
        return widget->window() == activeWindow;
    }
    return false;
}

bool answers(const QAction *action, const QKeySequence &sequence, const QWidget *focus, const QWidget *activeWindow)
{
    if (!action->isEnabled() || !action->shortcuts().contains(sequence))
        return false;
    for (const QObject *owner : action->associatedObjects())
    {
        const auto *widget = qobject_cast<const QWidget *>(owner);
        if (widget && reaches(widget, action->shortcutContext(), focus, activeWindow))
            return true;
    }
    return false;
}

// The one action the focus reaches with `sequence`; null when none, or when several would be
// ambiguous (Qt fires none then either).
QAction *actionFor(const QKeySequence &sequence, const QWidget *focus, QWidget *activeWindow)
{
    QAction *found = nullptr;
    // An action answers only through the widgets it is added to, and those live in the windows.
    for (QWidget *top : QApplication::topLevelWidgets())
    {
        QList<QAction *> candidates = top->findChildren<QAction *>();
        candidates += top->actions();
        for (QAction *action : std::as_const(candidates))
        {
            if (action == found || !answers(action, sequence, focus, activeWindow))
                continue;
            if (found)
                return nullptr;
            found = action;
        }
    }
    return found;
}

class LatinShortcutFallback final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        // A press climbs from the focus widget to its parents; it is looked at once, where it starts.
        QWidget *activeWindow = QApplication::activeWindow();
        QWidget *focus = QApplication::focusWidget();
        QWidget *target = focus ? focus : activeWindow;
        if (!target || watched != target || !activeWindow || QApplication::activePopupWidget())
            return false;
        const auto *press = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers modifiers = press->modifiers() & SHORTCUT_MODIFIERS;
        if (!(modifiers & Qt::ControlModifier) || isLatinKey(press->key()))
            return false;
        const QChar latin = latinOf(press);
        if (latin.isNull())
            return false;
        const auto latinKey = static_cast<Qt::Key>(latin.unicode());
        // The focused widget's own keys come first, as they do for the Latin key.
        QKeyEvent override(QEvent::ShortcutOverride, latinKey, modifiers);
        override.ignore();
        QCoreApplication::sendEvent(target, &override);
        if (override.isAccepted())
            return false;
        QAction *action = actionFor(QKeySequence(QKeyCombination(modifiers, latinKey)), focus, activeWindow);
        if (!action)
            return false;
        action->trigger();
        return true;
    }
};
} // namespace

namespace Durvan
{
void InstallLatinShortcutFallback(QApplication &app)
{
    InstallApplicationFilterOnce<LatinShortcutFallback>(app, u"durvanLatinShortcutFallback"_s);
}
} // namespace Durvan
