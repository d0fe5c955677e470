#pragma once

#include <functional>

#include "report/OutputCommands.h"

class QPrinter;
class QWidget;

namespace Durvan::Report
{
// The printers the system offers (CUPS on Linux) behind the print commands.
class SystemPrinters final : public IPrinterBackend
{
public:
    Result<QStringList> installedPrinters() override;
    Result<void> print(const PreparedReport &report, const QString &printer, int copies, bool canvas) override;
};

// The print with the system's print dialog (printer, range, copies). Nothing when the user
// cancels; an error when the print could not be sent.
Result<bool> printWithDialog(const PreparedReport &report, int copies, bool canvas, QWidget *parent);
// In place of the print dialog: sets the printer up, false cancels. Tests install one; an empty
// one brings the dialog back.
using PrintDialogAnswer = std::function<bool(QPrinter &printer, QWidget *parent)>;
void setPrintDialogAnswer(PrintDialogAnswer answer);
} // namespace Durvan::Report
