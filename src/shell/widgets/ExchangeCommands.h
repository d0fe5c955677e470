#pragma once

#include <functional>
#include <memory>

#include "exchange/CsvWriter.h"

class ISecretStore;
class IShellPrompts;
class IMainWindow;

// What the backup, import and export commands need besides the window.
struct ExchangeServices
{
    // Made on first use.
    std::function<ISecretStore *()> secrets;
    // The options' CSV settings; the defaults of a fresh profile without them.
    std::function<TCSVConfig()> csvConfig;
    // Lets go of the customer and tax databases before a restore.
    std::function<void()> closeDatabases;
};

// Gives the window's backup ("actBackupMenu"), spreadsheet import ("actImportExcel", and the
// start-up imports) and Excel export ("actXLS") commands their work. The returned object keeps
// what the commands share and must live as long as the window.
std::shared_ptr<void> WireExchangeCommands(IMainWindow &window, IShellPrompts &prompts, ExchangeServices services);
