#pragma once

#include <functional>
#include <memory>

#include <QString>

class FloatingPanels;
class IShellDocument;
class IShellPrompts;
class QLabel;
class ReportWindowValues;
class TQVDurvan;
class QWidget;
class IMainWindow;
class IOptionsValues;
class ISettingsFiles;
class Invoice;
class MainSettings;
class SheetPrintSettings;
struct MainWindowActions;
class ISellerProfiles;

namespace Durvan
{
class IPrinterBackend;
}

// What the output commands use besides the window itself.
struct OutputWindowParts
{
    // The invoice put out, the typed actions, the program's settings and the loaded sheet's print
    // settings, the options, and the settings files the printers chosen are kept in.
    Invoice *invoice = nullptr;
    const MainWindowActions *actions = nullptr;
    MainSettings *settings = nullptr;
    SheetPrintSettings *printSettings = nullptr;
    IOptionsValues *options = nullptr;
    ISettingsFiles *files = nullptr;
    // The preview page, whose place holder the preview control takes.
    QWidget *previewPage = nullptr;
    // The document shown, whose name and folder an export offers.
    IShellDocument *document = nullptr;
    // Takes the document's next number, when an output asks for one.
    std::function<void()> newNumber;
    // Told before every print or export: a number the invoice only shows is drawn for it.
    std::function<void()> numberForPaper;
    // Told after every print or export whether it went out: the number it carried is kept, or
    // given back.
    std::function<void(bool wentOut)> numberOnPaper;
    // The label the preview tells its page on.
    QLabel *status = nullptr;
    // The window's answers to report values.
    const ReportWindowValues *reportValues = nullptr;
    // The sheet a printout uses, and the other one chosen for output.
    std::function<TQVDurvan &()> printSheet;
    std::function<const TQVDurvan &()> otherSheet;
    // The seller profile chosen, whose logo and signature a printout shows as they are shown.
    const ISellerProfiles *seller = nullptr;
    // The panels over the invoice's grids, which the printers panel joins.
    FloatingPanels *panelsOverGrids = nullptr;
    // Where the fast print sends its pages; the system's printers when null.
    Durvan::IPrinterBackend *printers = nullptr;
};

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
std::shared_ptr<void> WireOutputCommands(IMainWindow &window, IShellPrompts &prompts, OutputWindowParts parts);
