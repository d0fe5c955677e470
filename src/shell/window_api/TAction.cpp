/*
 * Object names let settings and sheets find actions by name.
 */
#include "shell/window_api/TAction.h"

TAction::TAction(const QString &name, const QString &caption, QObject *parent) : QAction(caption, parent)
{
    setObjectName(name);
}
