#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "shell/startup/FileTypeHandlers.h"

class IShellPrompts;
class ISheetChooser;

// One installed sheet as the chooser and the command line list it.
struct TInstalledSheetEntry
{
    QString FileName;
    TSheetPackInfo Info;
};

// The installed sheets as the user meets them: listed, chosen and uninstalled.
namespace Durvan
{
// The readable sheets of the sheets folder, newest first (their file names are the time stamps
// of their installs); files that do not read as sheets are left out.
QList<TInstalledSheetEntry> ListInstalledSheets(ISheetPackReader &reader);

// The name of the installed sheet with that id; empty when none carries it.
QString InstalledSheetName(ISheetPackReader &reader, const QString &sheetId);

// The names of a sheet's groups joined by ","; numbers without a name are left out.
QString SheetGroupNames(const QList<quint8> &groups);

// The sheet file for an id (trimmed): one of 6 characters or more is looked up without asking;
// a shorter or empty one lets the user choose. Nothing when no sheet is found or chosen.
std::optional<QString> ChooseSheetFile(const QString &sheetId, ISheetPackReader &reader, ISheetChooser *chooser);

// Asks, then removes the installed file of the sheet with that id, and tells the user how it
// went. True when a file was removed.
bool UninstallSheet(const QString &sheetId, ISheetPackReader &reader, IShellPrompts &prompts);

// The maker's page of further sheets.
QString MoreSheetsPageUrl();
} // namespace Durvan
