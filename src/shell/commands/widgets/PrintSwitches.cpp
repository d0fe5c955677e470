/*
 * Ties checkable window actions to bool members of a settings object in both directions. For each
 * action, bindSwitches connects toggled to a write of the value through the member's own change
 * signal. It also connects the object's overall change signal to a refresh that sets every
 * action's checked state from the values, then runs that refresh once so the actions start out
 * matching the current values. The three public functions differ only in the settings object they
 * bind, the overall signal they listen to and their table of action, member and signal.
 */
#include "shell/commands/widgets/PrintSwitches.h"

#include <vector>

#include "foundation/SettingSwitch.h"
#include "output/SheetPrintSettings.h"
#include "shell/MainSettings.h"
#include "shell/SheetSwitches.h"
#include "shell/window_api/MainWindowActions.h"
#include "shell/window_api/TAction.h"

namespace
{
// One row of the table: the action, a pointer to the bool member it shows, and that member's
// change signal, which is handed to WriteSwitch.
template <class Settings>
struct Switch
{
    TAction *action;
    bool Settings::*value;
    void (Settings::*changed)(); // the value's own change signal
};

// A toggled switch writes its value through the property, so whoever follows the value hears it
// as it hears a load.
template <class Settings, class Changed>
void bindSwitches(Settings &settings, Changed changed, const SwitchKeeper &keep, std::vector<Switch<Settings>> switches)
{
    for (const Switch<Settings> &item : switches)
    {
        // The settings object is also the connection's context, so the connection ends when the
        // settings object is destroyed. The lambda captures the settings by reference and the
        // signal pointer by value.
        QObject::connect(item.action, &TAction::toggled, &settings,
                         [&settings, memberChanged = item.changed](bool checked) {
                             Durvan::WriteSwitch(settings, memberChanged, checked);
                         });
        // After toggled, which set the value; a load or a restore checks the switch without it.
        if (keep)
            QObject::connect(item.action, &TAction::triggered, &settings, [keep] { keep(); });
    }
    // The refresh captures its own copy of the table because it runs long after bindSwitches has
    // returned. It reads each value through the member pointer.
    const auto show = [&settings, switches] {
        for (const Switch<Settings> &item : switches)
            item.action->setChecked(settings.*item.value);
    };
    // Listening to the single overall signal means one load refreshes every action at once. The
    // direct call after it makes the actions match values that were loaded before the binding
    // existed.
    QObject::connect(&settings, changed, &settings, show);
    show();
}
} // namespace

// Binds the print actions to the sheet's print settings; the refresh follows
// SheetPrintSettings::changed.
void BindPrintSwitches(SheetPrintSettings &settings, const MainWindowActions &actions, SwitchKeeper keep)
{
    using S = SheetPrintSettings;
    bindSwitches(settings, &S::changed, keep,
                 {
                     {actions.actRotateOutput, &S::RotateOutput, &S::rotateOutputChanged},
                     {actions.actShowBackRow, &S::ShowBackRow, &S::showBackRowChanged},
                     {actions.actHideCountSum, &S::HideCountSum, &S::hideCountSumChanged},
                     {actions.actShowCustInfo, &S::ShowCustInfo, &S::showCustInfoChanged},
                     {actions.actShowComInfo, &S::ShowComInfo, &S::showComInfoChanged},
                     {actions.actPrinterEx, &S::PrinterEx, &S::printerExChanged},
                     {actions.actNewNumberPrint, &S::NewNumberPrint, &S::newNumberPrintChanged},
                     {actions.actNewNumberExport, &S::NewNumberExport, &S::newNumberExportChanged},
                     {actions.actForcePersianNumberInPDF, &S::ForcePersianNumberInPDF,
                      &S::forcePersianNumberInPDFChanged},
                 });
}

// Binds the sheet's other actions to SheetSwitches; the refresh follows SheetSwitches::changed.
void BindSheetSwitches(SheetSwitches &switches, const MainWindowActions &actions, SwitchKeeper keep)
{
    using S = SheetSwitches;
    bindSwitches(switches, &S::changed, keep,
                 {
                     {actions.actAutoCorrect, &S::AutoCorrect, &S::autoCorrectChanged},
                     {actions.actMiladiDate, &S::MiladiDate, &S::miladiDateChanged},
                     {actions.actUseBarcode, &S::UseBarcode, &S::useBarcodeChanged},
                     {actions.actPrintRemark, &S::PrintRemark, &S::printRemarkChanged},
                     {actions.actNewNumberForOneFile, &S::NewNumberForOneFile, &S::newNumberForOneFileChanged},
                     {actions.actNewNumberSaveAs, &S::NewNumberSaveAs, &S::newNumberSaveAsChanged},
                     {actions.actNewNumberNew, &S::NewNumberNew, &S::newNumberNewChanged},
                     {actions.actAutoSizeCols, &S::AutoSizeCols, &S::autoSizeColsChanged},
                     {actions.actRoundSums, &S::RoundSums, &S::roundSumsChanged},
                     {actions.actCardPayConverToRial, &S::CardPayConverToRial, &S::cardPayConverToRialChanged},
                     {actions.actQBank, &S::QBank, &S::qBankChanged},
                     {actions.actNewNumberConfirm, &S::NewNumberConfirm, &S::newNumberConfirmChanged},
                     {actions.actClearCustInfoWithInterface, &S::ClearCustInfoWithInterface,
                      &S::clearCustInfoWithInterfaceChanged},
                     {actions.actDisableTaxability, &S::DisableTaxability, &S::disableTaxabilityChanged},
                     {actions.actQSBankShow, &S::QSBankShow, &S::qSBankShowChanged},
                 });
}

// The program's switches refresh on MainSettings::switchesChanged rather than on a general changed
// signal.
void BindProgramSwitches(MainSettings &settings, const MainWindowActions &actions, SwitchKeeper keep)
{
    using S = MainSettings;
    bindSwitches(settings, &S::switchesChanged, keep,
                 {
                     {actions.actShowECBBorder, &S::ShowECBBorder, &S::showECBBorderChanged},
                     {actions.actHideTopCustInfo, &S::HideTopCustInfo, &S::hideTopCustInfoChanged},
                     {actions.actMute, &S::Mute, &S::muteChanged},
                     {actions.actDarkMode, &S::DarkMode, &S::darkModeChanged},
                     {actions.actExpShowPreview, &S::ExpShowPreview, &S::expShowPreviewChanged},
                 });
}
