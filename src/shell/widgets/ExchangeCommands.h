#pragma once

#include <functional>
#include <memory>

#include "exchange/CsvWriter.h"

class IShellPrompts;
class IMainWindow;

// What the spreadsheet import and export commands need besides the window.
struct ExchangeServices
{
    // The options' CSV settings; the defaults of a fresh profile without them.
    std::function<TCSVConfig()> csvConfig;
};

// Gives the window's spreadsheet import ("actImportExcel", and the start-up imports) and Excel
// export ("actXLS") commands their work. The returned object keeps
// what the commands share and must live as long as the window.
std::shared_ptr<void> WireExchangeCommands(IMainWindow &window, IShellPrompts &prompts, ExchangeServices services);
