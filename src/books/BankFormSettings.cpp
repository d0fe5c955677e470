/*
 * Reads and writes the warehouse window's options in section "FormBank" of the sheet's settings
 * file through TQVIniFiles. Load starts from a default-built BankFormSettings and reads each key
 * over its field. Save hands one callback to UpdateIniFile, which writes every field back under
 * the same key texts. The key texts are what earlier files hold, so the two functions must keep
 * using the same constants.
 */
#include "books/BankFormSettings.h"

#include <QFileInfo>

#include "foundation/QVIniFile.h"
#include "foundation/SettingsFileUpdate.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
const QString SECTION = u"FormBank"_s;

// The keys, once: "component.Property" as the window's controls are named.
const QString ONLY_FOR_THIS_PAGE = u"chkOnlyForThisPage.Checked"_s;
const QString PERCENT_FE = u"edtPFe.Text"_s;
const QString PERCENT_PRICE1 = u"edtPPrice1.Text"_s;
const QString PERCENT_PRICE2 = u"edtPPrice2.Text"_s;
// Kept exactly as spelled: it is the key already stored in the files, and changing it would leave
// earlier values unread.
const QString ONLY_START_WITH = u"mnuFilterOnlyStrartWith.Checked"_s;
// Holds the number of the default price field, an int whose default is 9.
const QString DEFAULT_PRICE = u"pmDefPrice.Tag"_s;
const QString SELECTED_WAREHOUSE = u"cmbSelectIndex.ItemIndex"_s;
const QString REPORT_UNIT_COLUMN = u"mnuRepShowUnitCol.Checked"_s;
const QString REPORT_TAX_CODE = u"mnuRepUseTaxCodeForCode.Checked"_s;
} // namespace

BankFormSettings BankFormSettings::Load(const QString &path)
{
    BankFormSettings settings;
    TQVIniFiles ini;
    // An empty path, a file that is not there and a file that fails to load all give the defaults,
    // with no error reported.
    if (path.isEmpty() || !QFileInfo::exists(path) || !ini.LoadFromFile(path))
        return settings;
    // Each read gets the field's current value, which is still its default here, so an absent key
    // leaves that value in place.
    ini.ReadBool(SECTION, ONLY_FOR_THIS_PAGE, settings.onlyForThisPage, settings.onlyForThisPage);
    ini.ReadString(SECTION, PERCENT_FE, settings.percentFe, settings.percentFe);
    ini.ReadString(SECTION, PERCENT_PRICE1, settings.percentPrice1, settings.percentPrice1);
    ini.ReadString(SECTION, PERCENT_PRICE2, settings.percentPrice2, settings.percentPrice2);
    ini.ReadBool(SECTION, ONLY_START_WITH, settings.onlyStartWith, settings.onlyStartWith);
    ini.ReadInteger(SECTION, DEFAULT_PRICE, settings.defaultPriceField, settings.defaultPriceField);
    ini.ReadInteger(SECTION, SELECTED_WAREHOUSE, settings.selectedWarehouse, settings.selectedWarehouse);
    ini.ReadBool(SECTION, REPORT_UNIT_COLUMN, settings.reportShowUnitColumn, settings.reportShowUnitColumn);
    ini.ReadBool(SECTION, REPORT_TAX_CODE, settings.reportUseTaxCodeForCode, settings.reportUseTaxCodeForCode);
    return settings;
}

Result<void> BankFormSettings::Save(const QString &path) const
{
    // Every copy of the program on the profile writes the sheet's settings file: the section is
    // written into the file as it is then, under the settings folder's lock.
    return UpdateIniFile(path, [this](TQVIniFiles &ini) -> Result<void> {
        // The same keys as Load reads, so a value saved here is found again on the next load.
        ini.WriteBool(SECTION, ONLY_FOR_THIS_PAGE, onlyForThisPage);
        ini.WriteString(SECTION, PERCENT_FE, percentFe);
        ini.WriteString(SECTION, PERCENT_PRICE1, percentPrice1);
        ini.WriteString(SECTION, PERCENT_PRICE2, percentPrice2);
        ini.WriteBool(SECTION, ONLY_START_WITH, onlyStartWith);
        ini.WriteInteger(SECTION, DEFAULT_PRICE, defaultPriceField);
        ini.WriteInteger(SECTION, SELECTED_WAREHOUSE, selectedWarehouse);
        ini.WriteBool(SECTION, REPORT_UNIT_COLUMN, reportShowUnitColumn);
        ini.WriteBool(SECTION, REPORT_TAX_CODE, reportUseTaxCodeForCode);
        return {};
    });
}
} // namespace Durvan
