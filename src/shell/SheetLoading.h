#pragma once

#include <optional>

#include <QString>
#include <QStringList>

class EndCalcFieldList;
class IFileTypeHandlers;
class ISheetPackReader;
class TQVDurvan;
class TQVGrideModel;
struct TConfigDataSettings;

// Lets the user pick an installed sheet; the window installs the real chooser once it exists.
class ISheetChooser
{
public:
    virtual ~ISheetChooser() = default;
    // Shows the chooser for an id too short to look up by itself; true with the chosen file.
    virtual bool ChooseSheet(const QString &sheetId, QString &fileName) = 0;
};

// What the main window does with a sheet that needs no widget: reading and accepting the pack,
// filling a grid's model from one of its tables and the end-calculation fields from its end
// section, finding an installed sheet by its id.
namespace Durvan
{
// Sheets made for this build or an older one; a newer program's sheet may use what we lack.
constexpr int FIRST_REFUSED_SHEET_BUILD = 1008;

enum class TSheetReadOutcome
{
    Read,
    Unreadable,
    TooNew,
};

// Reads the whole pack into the holder; a sheet for a newer program is marked on the holder.
TSheetReadOutcome ReadSheetForWindow(TQVDurvan &sheet, const QString &fileName);

// A default value as a sheet writes it: "^a,b" is a fixed list, "#a,b" an editable one; the mark
// alone is plain text.
struct TMarkedDefault
{
    QString text;
    bool isList = false;
    bool isConst = false;
};
TMarkedDefault ReadMarkedDefault(const QString &definition);

// What the unit column shows when the sheet gives it no default.
QString UnitColumnDefault();

// Sets up the model of a grid already made with the table's column count and attribute text:
// table settings, column captions, widths and defaults (list columns and calculated columns
// marked on the sheet's table too), the default rows and the captions shown. Widget settings
// (row heights) are left to the caller.
void FillGridFromTable(TQVGrideModel &grid, TQVDurvan &sheet, int tableIndex, bool showTaxCode);

// Fills the list with the sheet's end-calculation fields and hands it and the sheet's
// pre-calculations their formulas; then applies the fields' visibility expressions.
void FillFieldList(EndCalcFieldList &list, TQVDurvan &sheet);

// One round of calculation over what the window shows: each table's row formulas on every data
// row the user wrote into, then the end calculation of the fields. Failures are logged; the cells keep what they had.
void CalculateSheet(TQVDurvan &sheet, const QList<TQVGrideModel *> &grids, EndCalcFieldList *fields);

// The installed sheet file for an id (trimmed): ids of 4 characters or fewer name nothing; ids
// of 6 or more are looked up among the installed sheets; a 5-character id goes to the chooser.
std::optional<QString> FindSheetFileForId(const QString &sheetId, ISheetPackReader &reader, ISheetChooser *chooser);

// Installs every sheet pack of bundleFolder whose id is not installed yet, silently; the ids
// installed, in the folder's name order.
QStringList InstallBundledSheets(const QString &bundleFolder, ISheetPackReader &reader, IFileTypeHandlers &handlers);
// The sheets that come with the program, beside it.
QString BundledSheetsFolder();
} // namespace Durvan
