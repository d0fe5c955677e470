#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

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
// A change of the settings that could not be written; the reason follows on a line of its own.
QString SettingsNotKept();
// Installing a sheet pack and replacing the warehouse file.
QString SheetPackUnreadable();
// A message with the reason a sheet was refused on a line of its own, when there is one.
QString WithSheetRefusal(const QString &message, const QString &refusal);
QString SheetVersionLabel();
QString SheetMakerLabel();
QString SheetPageSizeLabel();
QString SheetDescriptionLabel();
QString NewerSheetInstalledQuestion();
QString SheetInstalledHeader();
QString SheetInstallErrorHeader();
QString ErrorCaption();
QString ReplaceWarehouseCaption();
QString ReplaceWarehouseQuestion();
QString CannotMoveOldWarehouse();
QString CannotCopyWarehouse();
// Our own notes where the program used to fail without a word: the installed sheet could not be
// written, a file given as warehouse data is none, backups cannot be restored in this build.
QString SheetCopyFailed();
QString NotAWarehouseFile();
QString BackupRestoreUnavailable();
// Loading a sheet into the window.
QString SheetUnreadable();
QString SheetNeedsNewerProgram();
QString DefaultSellerCaption();
QString DefaultCustomerCaption();
// The search box's first item: every column.
QString SearchAllColumns();
// The invoice titles a fresh profile offers.
QStringList DefaultInvoiceTitles();
// A path or a system message inside a right-to-left message, kept in its own left-to-right order.
QString LeftToRight(const QString &text);
// Caption of each action by its object name.
const QHash<QString, QString> &ActionCaptions();
} // namespace Durvan::ShellTexts
