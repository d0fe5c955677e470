#pragma once

#include <functional>
#include <memory>

#include <QString>
#include <QStringList>

#include "shell/widgets/ExchangeCommands.h"

struct TShellServices;
class ISellerProfiles;
class IShellPrompts;
class OptionsWindowHost;
class Invoice;
class TQVMultiLanguage;
class TfrmDurvanMain;

namespace Durvan
{
struct TStartupState;
}

// The main window with the helpers that wire its commands. Each helper is made here, told what
// it uses, and handed to the window at the step of the window's start it belongs to; the window
// only offers them places. The program's session and the window tests build the window here, so
// the tests drive the program's own window. language may be null; the splash shows only when
// showSplash is set.
std::unique_ptr<TfrmDurvanMain> MakeMainWindow(const TShellServices &services, Invoice &invoice,
                                               Durvan::TStartupState &state, IShellPrompts &prompts,
                                               TQVMultiLanguage *language = nullptr, bool showSplash = false);

// The commands the program wires once the window stands, as the program wires them; the returned
// objects live as long as the window.
std::shared_ptr<void> WireMainWindowOutput(TfrmDurvanMain &window, IShellPrompts &prompts);
std::shared_ptr<void> WireMainWindowExchange(TfrmDurvanMain &window, IShellPrompts &prompts, ExchangeServices services);
// What the options window meets of the main window: taxUnits gives the tax system's units,
// profiles may be null, sheetCaption names an installed sheet by its id.
std::unique_ptr<OptionsWindowHost> MakeOptionsWindowHost(TfrmDurvanMain &window, std::function<QStringList()> taxUnits,
                                                         ISellerProfiles *profiles,
                                                         std::function<QString(const QString &)> sheetCaption = {});
