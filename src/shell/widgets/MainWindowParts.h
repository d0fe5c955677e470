#pragma once

#include <functional>
#include <memory>

#include <QStringList>

#include "sheet/InvoiceDocumentScreen.h"
#include "shell/commands/widgets/SheetLoadingCommand.h"

class QAction;
class CustomerStrip;
class IQuickGoods;
class IShellDocument;
class InvoicePage;
class MainWindowCardPay;
class MainWindowDocument;
class MainWindowSms;
class MainWindowTools;
class PartyPages;
class PropertyStore;
class TFontNameBox;
class TMainWindowBooks;
class TfrmDurvanMain;

// The document the window shows; commands is null when the document is none of the program's
// own (tests).
struct MainWindowDocumentPart
{
    std::unique_ptr<IShellDocument> document;
    MainWindowDocument *commands = nullptr;
};

// The window's places a sheet loading arranges, and its own steps around one.
struct MainWindowSheetPlaces
{
    PropertyStore &sheetSettings;
    InvoicePage &page;
    TFontNameBox &fontBox;
    // The quick goods panel the services made in the editing page; null without one.
    IQuickGoods *quickGoods;
    SheetLoadingCommand::WindowSteps steps;
};

// What the program's wiring makes for the main window, handed to it whole when it is made. Each
// helper leans on the window and on what the window has built before it, so each comes as a
// maker the window calls at its own step of its build, in its own order; the window keeps the
// helpers, and the wiring keeps what it made to hand on. A maker left empty makes nothing.
struct MainWindowParts
{
    // The document, with the screen hooks it reaches the window's sheet loading through.
    std::function<MainWindowDocumentPart(TfrmDurvanMain &window, InvoiceDocumentScreen::Hooks hooks)> document;
    // The web-service panel and the SMS commands; they read their settings once the window's are in.
    std::function<MainWindowSms &(TfrmDurvanMain &window)> sms;
    // The customer window, the warehouse command and the quick goods; keepQuickGoodsList keeps
    // the quick goods list with the sheet's settings.
    std::function<std::unique_ptr<TMainWindowBooks>(TfrmDurvanMain &window, IQuickGoods *quickGoods,
                                                    std::function<void(const QStringList &)> keepQuickGoodsList)>
        books;
    // The customer and seller pages, filling the window's customer strip.
    std::function<PartyPages &(TfrmDurvanMain &window, CustomerStrip &strip, QAction *selectCustomer)> partyPages;
    std::function<std::unique_ptr<SheetLoadingCommand>(TfrmDurvanMain &window, MainWindowSheetPlaces places)>
        sheetLoading;
    // The splash stands from the first document until the window is first shown.
    bool showSplash = false;
    // Placed on the editing page in the start's theme; none when the program has no card reader.
    std::function<void(TfrmDurvanMain &window)> cardPay;
    // The calculator, the advertisement strip, the wizard, the intro page and the about box.
    std::function<MainWindowTools &(TfrmDurvanMain &window)> tools;
};
