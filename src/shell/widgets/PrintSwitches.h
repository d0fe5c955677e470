#pragma once

class SheetPrintSettings;
struct MainWindowActions;

// The window's print switches (rotate, row colours, the parties' details, the auxiliary print,
// a new number after an output, Persian digits in PDF) show the sheet's print settings and edit
// them: a loaded or restored value checks its switch, a toggled switch sets the value.
void BindPrintSwitches(SheetPrintSettings &settings, const MainWindowActions &actions);
