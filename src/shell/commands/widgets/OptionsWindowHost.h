#pragma once

#include <functional>

#include "shell/IOptionsHost.h"

class ICustomerWindow;
class IMainWindow;
class ISettingsFiles;
class Invoice;
class MainSettings;
class SheetSwitches;
struct MainWindowActions;
class TQVGrideTab;
namespace Durvan
{
class Numbering;
}

// What the options reach of the window's helpers besides the window itself.
struct OptionsWindowReach
{
    // The document's numbering; null for a document that is none of the program's own.
    Durvan::Numbering *numbering = nullptr;
    // Shows the number a new invoice shows without having drawn it afresh.
    std::function<void()> refreshShownNumber;
    TQVGrideTab *grids = nullptr;
    // The sheet's on/off choices the grids follow (look-up while typing, the tax-code column).
    const SheetSwitches *switches = nullptr;
    // The customer book, whose database the options close before moving it.
    ICustomerWindow *customers = nullptr;
    // The maker's domain the advertisement strip uses; the built-in one without a strip.
    std::function<QString()> makerDomain;
};

// The main window as the options window meets it.
class OptionsWindowHost final : public IOptionsHost
{
public:
    // taxUnits gives the tax system's units of measure; profiles may be null until the seller
    // page offers its profiles; sheetCaption names an installed sheet by its id (empty when
    // none is installed under it).
    OptionsWindowHost(IMainWindow &window, Invoice &invoice, const MainWindowActions &actions, MainSettings &settings,
                      ISettingsFiles &files, OptionsWindowReach reach, std::function<QStringList()> taxUnits,
                      ISellerProfiles *profiles, std::function<QString(const QString &)> sheetCaption = {});

    const MainWindowActions *OptionActions() const override { return &m_actions; }
    Durvan::Numbering *OptionsNumbering() override;
    ISellerProfiles *SellerProfiles() override { return m_profiles; }
    void ShowStartNumber(const QString &number) override;
    void NumberingSaved() override;
    void ApplySettings() override;
    Durvan::Result<void> SaveMainSettings() override;
    Durvan::Result<void> ReloadMainSettings() override;
    Durvan::Result<void> SaveSheetSettings() override;
    Durvan::Result<void> ClearRecents() override;
    QString SelectedLanguage() const override;
    void SetSelectedLanguage(const QString &fileName) override;
    QString DefaultSheetCaption() const override;
    void ClearDefaultSheet() override;
    QStringList TaxUnitNames() const override;
    void CloseDatabases() override;
    QString NumberColorCaption() const override;
    QString SumAllColorCaption() const override;
    void SetColorCaptions(const QString &number, const QString &sumAll) override;
    void ApplyAutoComplete() override;
    void ApplyTaxCodeColumn() override;
    QString MakerDomain() const override;

private:
    IMainWindow &m_window;
    Invoice &m_invoice;
    const MainWindowActions &m_actions;
    MainSettings &m_settings;
    ISettingsFiles &m_files;
    OptionsWindowReach m_reach;
    std::function<QStringList()> m_taxUnits;
    ISellerProfiles *m_profiles = nullptr;
    std::function<QString(const QString &)> m_sheetCaption;
};
