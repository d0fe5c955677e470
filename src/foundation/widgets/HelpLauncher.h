#pragma once

#include <QString>

class QWidget;

namespace Durvan
{
// Opens the help page of a control, chosen by its "HelpKeyword" property ("page.anchor").
void ShowContextHelp(QWidget *control);
// The folder picker; true when the user chose a folder, which is then in `folder`.
bool SelectFolderDialog(const QString &title, const QString &defaultFolder, QString &folder,
                        QWidget *parent = nullptr);
} // namespace Durvan
