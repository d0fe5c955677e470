#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>

namespace DurvanTest
{
// The first top-level window of type T that `match` takes; nullptr when there is none.
template <typename T, typename Match>
T *findTopLevel(Match match)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
    {
        if (auto *found = qobject_cast<T *>(widget); found && match(*found))
            return found;
    }
    return nullptr;
}

// The top-level window of type T named `name`, shown or not.
template <typename T>
T *topLevel(const QString &name)
{
    return findTopLevel<T>([&name](const T &window) { return window.objectName() == name; });
}

// The first shown top-level window of type T, of that name when one is given.
template <typename T = QWidget>
T *shownTopLevel(const QString &name = QString())
{
    return findTopLevel<T>([&name](const T &window) {
        return window.isVisible() && (name.isEmpty() || window.objectName() == name);
    });
}
} // namespace DurvanTest
