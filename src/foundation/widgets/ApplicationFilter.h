#pragma once

#include <QApplication>
#include <QString>

namespace Durvan
{
// Installs one `Filter` (a QObject with an event filter) on the application, named `name`; a
// second call, as a run that prepares the application again makes, changes nothing.
template <typename Filter>
void InstallApplicationFilterOnce(QApplication &application, const QString &name)
{
    if (application.findChild<Filter *>(name, Qt::FindDirectChildrenOnly))
        return;
    auto *filter = new Filter(&application);
    filter->setObjectName(name);
    application.installEventFilter(filter);
}
} // namespace Durvan
