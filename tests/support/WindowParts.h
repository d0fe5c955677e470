#pragma once

#include <QAction>
#include <QList>
#include <QMenu>
#include <QStackedWidget>
#include <QTabBar>
#include <QWidget>

#include "shell/widgets/LazyPage.h"
#include "shell/widgets/TQVRibbon.h"

// The main window's parts as a test reaches them: by the names its settings and sheets address,
// as any outside code would, since the window hands none of them out.
inline TQVRibbon *RibbonOf(const QWidget &window)
{
    return window.findChild<TQVRibbon *>();
}

inline QStackedWidget *PagesOf(const QWidget &window)
{
    return window.findChild<QStackedWidget *>(QStringLiteral("pgcAll"));
}

inline QTabBar *PageTabsOf(const QWidget &window)
{
    return window.findChild<QTabBar *>(QStringLiteral("dtsMain"));
}

// A page of the stack made now, as showing it would make it, without showing it.
inline QWidget *MadePageOf(const QWidget &window, int index)
{
    QWidget *place = PagesOf(window)->widget(index);
    if (auto *lazy = qobject_cast<LazyPage *>(place))
        return lazy->page();
    return place;
}

inline QWidget *PreviewRibbonPageOf(const QWidget &window)
{
    return window.findChild<QWidget *>(QStringLiteral("rbnpgPreview"));
}

// The actions a menu holds, its submenus' too.
inline QList<QAction *> MenuActions(const QMenu *menu)
{
    QList<QAction *> found;
    for (QAction *action : menu->actions())
    {
        found.append(action);
        if (action->menu())
            found += MenuActions(action->menu());
    }
    return found;
}
