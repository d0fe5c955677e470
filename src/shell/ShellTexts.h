#pragma once

#include <QHash>
#include <QString>

// The window's and the start-up's own texts, as the program has always shown them.
namespace Durvan::ShellTexts
{
QString MissingLibrariesHeader();
QString DefaultTemplateQuestion();
QString TemplateInstalled();
QString UnsupportedFileType();
QString RibbonTabGeneral();
QString RibbonTabOutput();
QString RibbonTabSettings();
QString RibbonTabFiles();
QString RibbonTabPreview();
QString PageTabEdit();
QString PageTabCustomer();
QString PageTabFiles();
QString PageTabSeller();
QString FontDefaultEntry();
QString FontSampleSuffix();
QString RecentFilesMenu();
// Caption of each action by its object name.
const QHash<QString, QString> &ActionCaptions();
} // namespace Durvan::ShellTexts
