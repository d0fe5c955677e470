#pragma once

#include <functional>

class MainSettings;
class SheetPrintSettings;
class SheetSwitches;
struct MainWindowActions;

// The window's switches show the settings objects and edit them: a loaded or restored value
// checks its switch, a toggled switch sets the value. The values, not the switches, are what the
// settings files keep and what the rest of the program reads. A switch the user flips (a click,
// its key, the options' box for it) is kept: `keep` is called after the value changed, to write
// the file that holds it.
using SwitchKeeper = std::function<void()>;

// The print switches (rotate, row colours, the parties' details, the auxiliary print, a new
// number after an output, Persian digits in PDF): the sheet's print settings.
void BindPrintSwitches(SheetPrintSettings &settings, const MainWindowActions &actions, SwitchKeeper keep);
// The sheet's other switches (Gregorian dates, remarks printed, rounded sums, ...).
void BindSheetSwitches(SheetSwitches &switches, const MainWindowActions &actions, SwitchKeeper keep);
// The program's own switches (borders, the customer strip, mute, dark mode, the files preview).
void BindProgramSwitches(MainSettings &settings, const MainWindowActions &actions, SwitchKeeper keep);
