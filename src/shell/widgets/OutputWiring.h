#pragma once

#include <functional>
#include <memory>

#include <QString>

class IShellDocument;
class IShellPrompts;
class QLabel;
class ReportWindowValues;
class TQVDurvan;
class QWidget;
class IMainWindow;
class ISellerProfiles;
class ISellerProfiles;

// What the output commands use besides the window itself.
struct OutputWindowParts
{
    // The document shown, whose name and folder an export offers.
    IShellDocument *document = nullptr;
    // Takes the document's next number, when an output asks for one.
    std::function<void()> newNumber;
    // The label the preview tells its page on.
    QLabel *status = nullptr;
    // The window's answers to report values.
    const ReportWindowValues *reportValues = nullptr;
    // The sheet a printout uses, and the other one chosen for output.
    std::function<TQVDurvan &()> printSheet;
    std::function<const TQVDurvan &()> otherSheet;
    // The seller profile chosen, whose logo and signature a printout shows as they are shown.
    const ISellerProfiles *seller = nullptr;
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
