/*
 * Ties each print switch action to one bool member of the sheet's print settings, in both
 * directions. A list of action and member-pointer pairs drives both ways: a toggled action writes
 * its member, and each changed() signal of the settings checks every action to match. The settings
 * object is the context of every connection, so they end when it is destroyed.
 */
#include "shell/widgets/PrintSwitches.h"

#include <utility>
#include <vector>

#include "output/SheetPrintSettings.h"
#include "shell/widgets/MainWindowActions.h"
#include "shell/widgets/TAction.h"

void BindPrintSwitches(SheetPrintSettings &settings, const MainWindowActions &actions)
{
    using Switch = std::pair<TAction *, bool SheetPrintSettings::*>;
    // Adding a switch takes only a new pair here; both directions use this list.
    const std::vector<Switch> switches{
        {actions.actRotateOutput, &SheetPrintSettings::RotateOutput},
        {actions.actShowBackRow, &SheetPrintSettings::ShowBackRow},
        {actions.actHideCountSum, &SheetPrintSettings::HideCountSum},
        {actions.actShowCustInfo, &SheetPrintSettings::ShowCustInfo},
        {actions.actShowComInfo, &SheetPrintSettings::ShowComInfo},
        {actions.actPrinterEx, &SheetPrintSettings::PrinterEx},
        {actions.actNewNumberPrint, &SheetPrintSettings::NewNumberPrint},
        {actions.actNewNumberExport, &SheetPrintSettings::NewNumberExport},
        {actions.actForcePersianNumberInPDF, &SheetPrintSettings::ForcePersianNumberInPDF},
    };
    for (const auto &[action, value] : switches)
    {
        // The captured member pointer picks which bool this action writes.
        QObject::connect(action, &TAction::toggled, &settings,
                         [&settings, value](bool checked) { settings.*value = checked; });
    }
    // The list is captured by copy because the lambda outlives this function through the
    // connection.
    const auto show = [&settings, switches] {
        for (const auto &[action, value] : switches)
            action->setChecked(settings.*value);
    };
    // setChecked on a changed state emits toggled, which writes back the value the member already
    // holds.
    QObject::connect(&settings, &SheetPrintSettings::changed, &settings, show);
    // Run once now so the actions match the settings before any changed() arrives.
    show();
}
