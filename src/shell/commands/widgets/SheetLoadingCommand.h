#pragma once

#include <functional>

#include <QString>

#include "sheet/InvoiceDocumentScreen.h"
#include "sheet/QVDurvan.h"
#include "shell/startup/FileTypeHandlers.h"
#include "shell/startup/SheetLoadRules.h"

class IMainWindow;
class IShellDocument;
class IShellPrompts;
class IOptionsValues;
class IQuickGoods;
class ISheetChooser;
class IWarehouse;
class Invoice;
class InvoicePage;
class MainSettings;
class SheetPrintSettings;
class SheetSwitches;
struct MainWindowActions;
class MainWindowCardPay;
class PartyPages;
class PropertyStore;
class TFontNameBox;
class TMainWindowBooks;

// Puts a sheet into the window and takes it out again: the rules (which pack, which settings
// file, which template, the other sheet for output) are SheetLoadRules'; this arranges the pages,
// the quick goods and the font box around them, and calculates once.
//
// Rules:
// - A sheet that cannot be read leaves the window without a sheet.
// - Everything the loading writes into the invoice counts as one change with one calculation.
class SheetLoadingCommand
{
public:
    // What the command arranges; everything outlives it.
    struct Parts
    {
        Invoice &invoice;
        const MainWindowActions &actions;
        MainSettings &settings;
        SheetPrintSettings &printSettings;
        const SheetSwitches &switches;
        PropertyStore &sheetSettings;
        IOptionsValues &options;
        InvoicePage &page;
        PartyPages &partyPages;
        TMainWindowBooks &books;
        TFontNameBox &fontBox;
        IWarehouse *warehouse = nullptr;
        IQuickGoods *quickGoods = nullptr;
        ISheetChooser *chooser = nullptr;
        std::function<MainWindowCardPay *()> cardPay;
        std::function<void(const QString &url)> openWebPage;
    };
    // The window's own steps around a loading.
    struct WindowSteps
    {
        std::function<void(bool shown)> setCustomerTabShown;
        std::function<void()> showEditingTab;
        std::function<int()> summarySpareHeight;
        std::function<void(bool loaded, const QString &sheetName)> setLoaded;
    };

    SheetLoadingCommand(IMainWindow &window, IShellDocument &document, IShellPrompts &prompts, Parts parts,
                        WindowSteps steps);
    ~SheetLoadingCommand();

    // Puts the sheet pack at that path into the window (unloading the one there first); false,
    // after telling the user why, when it cannot be shown.
    bool Load(const QString &fileName);
    // The installed sheet of that id; false when none is installed.
    bool LoadById(const QString &sheetId);
    // The sheet a document names; newerProgramNeeded tells whether it failed for being too new.
    bool LoadForDocument(const QString &sheetId, bool &newerProgramNeeded);
    // Takes the sheet out of the window, keeping its own settings first; the writes that failed
    // come back for the caller to tell (they are logged).
    Durvan::SettingsWrites Clear();
    // Another sheet for a new invoice, picked in the chooser.
    void ChooseSheetForNewInvoice();
    // Another installed sheet, picked in the chooser, read into the other holder for output.
    void ChooseOutputSheet();

    TQVDurvan &otherSheet() const { return m_rules.otherSheet(); }
    // The other sheet when it is chosen and loaded, else the invoice's.
    TQVDurvan &printSheet() const;
    // What a document read into the invoice needs of the window: its sheet loaded by id, taken
    // out the same way, and the commands brought up to date.
    InvoiceDocumentScreen::Hooks DocumentScreenHooks();

private:
    void showSheet();
    void showFont();
    void applyReportFacts();
    void applyDefaultTemplate();

    IMainWindow &m_window;
    IShellDocument &m_document;
    IShellPrompts &m_prompts;
    Parts m_parts;
    WindowSteps m_steps;
    TSheetPackFileReader m_reader;
    SheetLoadRules m_rules;
};
