#pragma once

#include <memory>

class IShellPrompts;
class TfrmDurvanMain;

// Gives the window's preview page, print, fast print, printers panel, report exports and screen
// shot their work, and adds the print ribbon's boxes. The returned object keeps what the
// commands share and must live as long as the window.
std::shared_ptr<void> WireOutputCommands(TfrmDurvanMain &window, IShellPrompts &prompts);
