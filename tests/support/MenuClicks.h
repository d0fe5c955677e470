#pragma once

#include <algorithm>
#include <functional>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace DurvanTest
{
// Clicks `opener` as a user does and, in the menu that drops down, the entry `pick` chooses. The
// menu that opened, null when none did; a menu without such an entry is closed unchosen. The
// menu may run its own loop (a button's instant menu) or be left open by the click.
inline QMenu *ClickMenuEntry(QWidget *opener, const std::function<bool(const QAction *)> &pick)
{
    QPointer<QMenu> opened;
    QTimer::singleShot(0, opener, [&opened, &pick] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        opened = menu;
        const QList<QAction *> entries = menu->actions();
        const auto found = std::find_if(entries.cbegin(), entries.cend(), pick);
        if (found == entries.cend())
        {
            menu->close();
            return;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(*found).center());
    });
    QTest::mouseClick(opener, Qt::LeftButton);
    // A click that opened nothing, or a menu left open: the look comes now.
    QApplication::processEvents();
    return opened;
}

inline QMenu *ClickMenuEntry(QWidget *opener, const QAction *entry)
{
    return ClickMenuEntry(opener, [entry](const QAction *action) { return action == entry; });
}
} // namespace DurvanTest
