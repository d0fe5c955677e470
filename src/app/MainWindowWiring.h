#pragma once

#include <functional>
#include <memory>

#include <QString>
#include <QStringList>

#include "shell/exchange/widgets/ExchangeCommands.h"

struct TShellServices;
class ISellerProfiles;
class IShellPrompts;
class OptionsWindowHost;
class Invoice;
class TQVMultiLanguage;
class TfrmDurvanMain;
class MainWindowCardPay;
class MainWindowDocument;
class MainWindowSms;
class MainWindowTools;
class PartyPages;
class TMainWindowBooks;

namespace Durvan
{
class IPrinterBackend;
struct TStartupState;
} // namespace Durvan

// The helpers made for the main window, as the wiring keeps them to hand on; the window owns
// them and they live as long as it.
struct MainWindowHelpers
{
    // Null when a test gave the window a document of its own.
    MainWindowDocument *documentCommands = nullptr;
    MainWindowSms *sms = nullptr;
    // The customer window, the warehouse command and the quick goods.
    TMainWindowBooks *books = nullptr;
    // The customer and seller pages with the seller profiles.
    PartyPages *partyPages = nullptr;
    // Null when the program has no card reader to give.
    MainWindowCardPay *cardPay = nullptr;
    // The calculator, the advertisement strip, the wizard, the intro page and the about box.
    MainWindowTools *tools = nullptr;

    ISellerProfiles &sellerProfiles() const;
};

struct MadeMainWindow
{
    std::unique_ptr<TfrmDurvanMain> window;
    MainWindowHelpers helpers;
};

// The main window with the helpers that wire its commands. Each helper is made here, told what
// it uses, and handed to the window in one parts object: the window calls each maker at the
// step of its build it belongs to. The program's session and the window tests build the window
// here, so the tests drive the program's own window. language may be null; the splash shows only
// when showSplash is set.
MadeMainWindow MakeMainWindow(const TShellServices &services, Invoice &invoice, Durvan::TStartupState &state,
                              IShellPrompts &prompts, TQVMultiLanguage *language = nullptr, bool showSplash = false);

// The commands the program wires once the window stands, as the program wires them; the returned
// objects live as long as the window.
// printers: where the fast print sends its pages; the system's printers when null.
std::shared_ptr<void> WireMainWindowOutput(TfrmDurvanMain &window, const MainWindowHelpers &helpers,
                                           IShellPrompts &prompts, Durvan::IPrinterBackend *printers = nullptr);
std::shared_ptr<void> WireMainWindowExchange(TfrmDurvanMain &window, const MainWindowHelpers &helpers,
                                             IShellPrompts &prompts, ExchangeServices services);
// What the options window meets of the main window: taxUnits gives the tax system's units,
// profiles may be null, sheetCaption names an installed sheet by its id.
std::unique_ptr<OptionsWindowHost> MakeOptionsWindowHost(TfrmDurvanMain &window, const MainWindowHelpers &helpers,
                                                         std::function<QStringList()> taxUnits,
                                                         ISellerProfiles *profiles,
                                                         std::function<QString(const QString &)> sheetCaption = {});
