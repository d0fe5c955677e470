#pragma once

#include <optional>

#include <QString>
#include <QStringList>

class IFileTypeHandlers;
class Invoice;
class ISheetPackReader;

// Lets the user pick an installed sheet; the window installs the real chooser once it exists.
class ISheetChooser
{
public:
    virtual ~ISheetChooser() = default;
    // Shows the chooser for an id too short to look up by itself; true with the chosen file.
    virtual bool ChooseSheet(const QString &sheetId, QString &fileName) = 0;
};

// Finding an installed sheet by its id and installing the sheets that come with the program.
namespace Durvan
{
// Whether an id (trimmed) can name a sheet at all: ids of 4 characters or fewer name none.
bool NamesASheet(const QString &sheetId);
// The installed sheet file for an id (trimmed): ids of 4 characters or fewer name nothing; ids
// of 6 or more are looked up among the installed sheets; a 5-character id goes to the chooser.
std::optional<QString> FindSheetFileForId(const QString &sheetId, ISheetPackReader &reader, ISheetChooser *chooser);

// Installs every sheet pack of bundleFolder whose id is not installed yet, silently; the ids
// installed, in the folder's name order.
QStringList InstallBundledSheets(const QString &bundleFolder, ISheetPackReader &reader, IFileTypeHandlers &handlers);
// The sheets that come with the program, beside it.
QString BundledSheetsFolder();

// What a sheet just loaded gives the invoice's header: its margins, its title when it has one,
// and the seller's and customer's captions (the program's own when the sheet gives none). The
// window and the command line start an invoice on a sheet alike.
void ApplySheetHeaderDefaults(Invoice &invoice);
} // namespace Durvan
