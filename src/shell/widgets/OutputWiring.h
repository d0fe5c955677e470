#pragma once

#include <functional>
#include <memory>

#include <QString>

class IShellPrompts;
class QWidget;
class IMainWindow;
class ISellerProfiles;

namespace OutputDialogs
{
// The save dialog of the exports and the screen shot: the offered name and the filter in, the
// chosen file out (empty: cancelled). Tests answer it.
extern std::function<QString(QWidget *parent, const QString &offered, const QString &filter)> ChooseFile;
// The preview's search text (empty: cancelled).
extern std::function<QString(QWidget *parent)> AskSearchText;
} // namespace OutputDialogs

// Gives the window's preview page, print, fast print, printers panel, report exports and screen
// shot their work, and adds the print ribbon's boxes. The returned object keeps what the
// commands share and must live as long as the window.
// The seller's logo and signature come from the profile chosen, as it is shown.
std::shared_ptr<void> WireOutputCommands(IMainWindow &window, IShellPrompts &prompts, const ISellerProfiles &seller);
