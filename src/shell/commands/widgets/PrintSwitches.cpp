#include "shell/commands/widgets/PrintSwitches.h"

#include <utility>
#include <vector>

#include "output/SheetPrintSettings.h"
#include "shell/MainSettings.h"
#include "shell/SheetSwitches.h"
#include "shell/window_api/MainWindowActions.h"
#include "shell/window_api/TAction.h"

namespace
{
template <class Settings, class Changed>
void bindSwitches(Settings &settings, Changed changed, std::vector<std::pair<TAction *, bool Settings::*>> switches)
{
    for (const auto &[action, value] : switches)
    {
        QObject::connect(action, &TAction::toggled, &settings,
                         [&settings, value](bool checked) { settings.*value = checked; });
    }
    const auto show = [&settings, switches] {
        for (const auto &[action, value] : switches)
            action->setChecked(settings.*value);
    };
    QObject::connect(&settings, changed, &settings, show);
    show();
}
} // namespace

void BindPrintSwitches(SheetPrintSettings &settings, const MainWindowActions &actions)
{
    using S = SheetPrintSettings;
    bindSwitches(settings, &S::changed,
                 {
                     {actions.actRotateOutput, &S::RotateOutput},
                     {actions.actShowBackRow, &S::ShowBackRow},
                     {actions.actHideCountSum, &S::HideCountSum},
                     {actions.actShowCustInfo, &S::ShowCustInfo},
                     {actions.actShowComInfo, &S::ShowComInfo},
                     {actions.actPrinterEx, &S::PrinterEx},
                     {actions.actNewNumberPrint, &S::NewNumberPrint},
                     {actions.actNewNumberExport, &S::NewNumberExport},
                     {actions.actForcePersianNumberInPDF, &S::ForcePersianNumberInPDF},
                 });
}

void BindSheetSwitches(SheetSwitches &switches, const MainWindowActions &actions)
{
    using S = SheetSwitches;
    bindSwitches(switches, &S::changed,
                 {
                     {actions.actAutoCorrect, &S::AutoCorrect},
                     {actions.actMiladiDate, &S::MiladiDate},
                     {actions.actUseBarcode, &S::UseBarcode},
                     {actions.actPrintRemark, &S::PrintRemark},
                     {actions.actNewNumberForOneFile, &S::NewNumberForOneFile},
                     {actions.actNewNumberSaveAs, &S::NewNumberSaveAs},
                     {actions.actNewNumberNew, &S::NewNumberNew},
                     {actions.actAutoSizeCols, &S::AutoSizeCols},
                     {actions.actRoundSums, &S::RoundSums},
                     {actions.actCardPayConverToRial, &S::CardPayConverToRial},
                     {actions.actQBank, &S::QBank},
                     {actions.actNewNumberConfirm, &S::NewNumberConfirm},
                     {actions.actClearCustInfoWithInterface, &S::ClearCustInfoWithInterface},
                     {actions.actDisableTaxability, &S::DisableTaxability},
                     {actions.actQSBankShow, &S::QSBankShow},
                 });
}

void BindProgramSwitches(MainSettings &settings, const MainWindowActions &actions)
{
    using S = MainSettings;
    bindSwitches(settings, &S::switchesChanged,
                 {
                     {actions.actShowECBBorder, &S::ShowECBBorder},
                     {actions.actHideTopCustInfo, &S::HideTopCustInfo},
                     {actions.actMute, &S::Mute},
                     {actions.actDarkMode, &S::DarkMode},
                     {actions.actExpShowPreview, &S::ExpShowPreview},
                 });
}
