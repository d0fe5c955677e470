/*
 * Passes the options window's requests on to the main window, the settings files and the helpers
 * gathered in OptionsWindowReach, so the options code never reaches those objects itself. Most
 * methods forward straight through. The reach members and callbacks that get called are checked
 * for null first, so a host built with an empty reach still answers every call. The language and
 * the colour captions are only written into MainSettings in memory here; the Save methods and
 * ClearRecents are what write files.
 */
#include "shell/commands/widgets/OptionsWindowHost.h"

#include "books/IBooksServices.h"
#include "foundation/SettingsKeys.h"
#include "sheet/Invoice.h"
#include "sheet/widgets/QVGrideTab.h"
#include "shell/ISettingsFiles.h"
#include "shell/MainSettings.h"
#include "shell/ServiceAddresses.h"
#include "shell/SheetSwitches.h"
#include "shell/ads/widgets/UnitAds.h"
#include "shell/window_api/IMainWindow.h"
#include "shell/window_api/MainWindowActions.h"
#include "shell/window_api/TAction.h"

using namespace Qt::Literals::StringLiterals;

OptionsWindowHost::OptionsWindowHost(IMainWindow &window, Invoice &invoice, const MainWindowActions &actions,
                                     MainSettings &settings, ISettingsFiles &files, OptionsWindowReach reach,
                                     std::function<QStringList()> taxUnits, ISellerProfiles *profiles,
                                     std::function<QString(const QString &)> sheetCaption)
    : m_window(window), m_invoice(invoice), m_actions(actions), m_settings(settings), m_files(files),
      m_reach(std::move(reach)), m_taxUnits(std::move(taxUnits)), m_profiles(profiles),
      m_sheetCaption(std::move(sheetCaption))
{
}

Durvan::Numbering *OptionsWindowHost::OptionsNumbering()
{
    return m_reach.numbering;
}

// The header write comes first and the changed flag is cleared after it, so showing a start number
// never leaves the document marked as edited.
void OptionsWindowHost::ShowStartNumber(const QString &number)
{
    m_invoice.SetHeaderValue(u"Number"_s, number);
    m_window.SetDocumentChanged(false);
}

void OptionsWindowHost::NumberingSaved()
{
    if (m_reach.refreshShownNumber)
        m_reach.refreshShownNumber();
}

void OptionsWindowHost::ApplySettings()
{
    m_window.ApplySettings();
}

Durvan::Result<void> OptionsWindowHost::SaveMainSettings()
{
    return m_files.SaveMainSettings();
}

Durvan::Result<void> OptionsWindowHost::ReloadMainSettings()
{
    return m_files.LoadMainSettings();
}

Durvan::Result<void> OptionsWindowHost::SaveSheetSettings()
{
    // An empty path means there is no sheet settings file to write, and that counts as success
    // rather than as an error.
    if (m_files.SheetSettingsPath().isEmpty())
        return {};
    return m_files.SaveSheetSettings();
}

Durvan::Result<void> OptionsWindowHost::ClearRecents()
{
    // The recent list is emptied in memory and the window is told through AddtoRecent with an
    // empty path. Then only the recents keys are bound to a store on the recents section of the
    // options ini file and saved, so the emptied list reaches disk without writing the rest of the
    // main settings.
    m_settings.Recents.clear();
    m_window.AddtoRecent(QString());
    PropertyStore recents(Durvan::OptionsIniPath(), Durvan::RecentsSection());
    m_settings.bind(recents, Durvan::RecentsKeys());
    return recents.Save();
}

QString OptionsWindowHost::SelectedLanguage() const
{
    return m_settings.SelectedLanguage;
}

void OptionsWindowHost::SetSelectedLanguage(const QString &fileName)
{
    m_settings.SelectedLanguage = fileName;
}

QString OptionsWindowHost::DefaultSheetCaption() const
{
    // The user knows a sheet by its name; an id no installed sheet carries is shown as it is.
    const QString id = m_settings.DefaultFGID;
    // The lookup is skipped when no lookup function was given and when the id is blank. For
    // example, an id of " " comes back as " " itself.
    const QString caption = m_sheetCaption && !id.trimmed().isEmpty() ? m_sheetCaption(id) : QString();
    return caption.isEmpty() ? id : caption;
}

void OptionsWindowHost::ClearDefaultSheet()
{
    m_window.SetDefaultFGID(QString());
}

QStringList OptionsWindowHost::TaxUnitNames() const
{
    // With no tax-units source the list is empty.
    return m_taxUnits ? m_taxUnits() : QStringList();
}

void OptionsWindowHost::CloseDatabases()
{
    if (m_reach.customers)
        m_reach.customers->CloseConnection();
}

QString OptionsWindowHost::NumberColorCaption() const
{
    return m_settings.NumberColor;
}

QString OptionsWindowHost::SumAllColorCaption() const
{
    return m_settings.SumAllColor;
}

void OptionsWindowHost::SetColorCaptions(const QString &number, const QString &sumAll)
{
    m_settings.NumberColor = number;
    m_settings.SumAllColor = sumAll;
}

void OptionsWindowHost::ApplyAutoComplete()
{
    // Look-up while typing follows the sheet's AutoCorrect switch. Nothing changes when either the
    // grids or the switches are missing.
    if (TQVGrideTab *grids = m_reach.grids; grids && m_reach.switches)
        grids->SetLookUp(m_reach.switches->AutoCorrect);
}

void OptionsWindowHost::ApplyTaxCodeColumn()
{
    // With no switches the tax-code column is shown. With switches, it is hidden only when
    // DisableTaxability is set.
    if (TQVGrideTab *grids = m_reach.grids)
        grids->setShowTaxCode(!m_reach.switches || !m_reach.switches->DisableTaxability);
}

QString OptionsWindowHost::MakerDomain() const
{
    // Without a callback in the reach, the built-in maker domain is used.
    return m_reach.makerDomain ? m_reach.makerDomain() : Durvan::MakerDomain();
}
