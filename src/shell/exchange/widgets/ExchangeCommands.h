#pragma once

#include <functional>
#include <memory>

#include "exchange/CsvWriter.h"

class IShellPrompts;
class IMainWindow;
class Invoice;
class NamedControls;
struct MainWindowActions;

// What the spreadsheet import and export commands need besides the window.
struct ExchangeServices
{
    // The options' CSV settings; the defaults of a fresh profile without them.
    std::function<TCSVConfig()> csvConfig;
    // Takes the document's next number, when an export asks for one.
    std::function<void()> newNumber;
    // Told before an export: a number the invoice only shows is drawn for it.
    std::function<void()> numberForPaper;
    // Told after an export whether it was written: the number it carried is kept, or given back.
    std::function<void(bool wentOut)> numberOnPaper;
    // The window's controls a sheet reaches by name; the seller's name is read there.
    NamedControls *sheetControls = nullptr;
    // The sheet's switch whether an export takes the document's next number first.
    std::function<bool()> newNumberOnExport;
    // The option whether an export without a customer asks first.
    std::function<bool()> showEmptyCustMsg;
};

// Gives the window's spreadsheet import ("actImportExcel", and the start-up imports) and Excel
// export ("actXLS") commands their work. The returned object keeps
// what the commands share and must live as long as the window.
std::shared_ptr<void> WireExchangeCommands(IMainWindow &window, Invoice &invoice, const MainWindowActions &actions,
                                           IShellPrompts &prompts, ExchangeServices services);
