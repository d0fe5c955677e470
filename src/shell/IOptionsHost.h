#pragma once

#include <QString>
#include <QStringList>

#include "foundation/Result.h"

class ISellerProfiles;
struct MainWindowActions;

namespace Durvan
{
class Numbering;
}

// The main window as the options window meets it: the actions its check boxes show and change,
// the numbering it composes numbers with, and the few things the options apply or save there.
class IOptionsHost
{
public:
    virtual ~IOptionsHost() = default;
    // The window's actions the boxes show and change, each box bound to its member; null
    // without the window.
    virtual const MainWindowActions *OptionActions() const = 0;
    // Null when the window has no document commands (tests).
    virtual Durvan::Numbering *OptionsNumbering() = 0;
    // Null until the seller page offers its profiles.
    virtual ISellerProfiles *SellerProfiles() = 0;
    // Puts a number into the invoice's number box without marking the document changed.
    virtual void ShowStartNumber(const QString &number) = 0;
    // The numbering was saved: a number the invoice shows without having drawn it is shown
    // afresh from it.
    virtual void NumberingSaved() = 0;
    virtual void ApplySettings() = 0;
    // The window's own settings (main settings file, its per-sheet store).
    virtual Durvan::Result<void> SaveMainSettings() = 0;
    virtual Durvan::Result<void> ReloadMainSettings() = 0;
    virtual Durvan::Result<void> SaveSheetSettings() = 0;
    // Empties the recent files: the list, the ribbon's items and their settings; how the settings
    // file took it.
    virtual Durvan::Result<void> ClearRecents() = 0;
    // The language file chosen for the next start.
    virtual QString SelectedLanguage() const = 0;
    virtual void SetSelectedLanguage(const QString &fileName) = 0;
    virtual QString DefaultSheetCaption() const = 0;
    virtual void ClearDefaultSheet() = 0;
    // The tax system's units of measure, the unit list's reset.
    virtual QStringList TaxUnitNames() const = 0;
    // Lets go of the customer book before its file is copied.
    virtual void CloseDatabases() = 0;
    // The colours of the printed number and total, as "actNumberColor.Caption" and
    // "actSumAllColor.Caption" hold them.
    virtual QString NumberColorCaption() const = 0;
    virtual QString SumAllColorCaption() const = 0;
    virtual void SetColorCaptions(const QString &number, const QString &sumAll) = 0;
    // The grids' look-up while typing follows the sheet's auto-correct switch.
    virtual void ApplyAutoComplete() = 0;
    // Every grid with a tax-code column shows it unless the sheet's switch turns taxability off.
    virtual void ApplyTaxCodeColumn() = 0;
    // The maker's domain the program speaks to now.
    virtual QString MakerDomain() const = 0;
};
