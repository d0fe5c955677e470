/*
 * Connects print commands to the system printers. SystemPrinters lists the installed printer names
 * and prints to a named or default printer without a dialog. printWithDialog instead lets
 * QPrintDialog, or an installed answer function, set up the printer. Both set the copies and
 * document name, then send picks either the page-image path or direct painting.
 */
#include "report/widgets/SystemPrinters.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "report/OutputTexts.h"
#include "report/widgets/ReportPrinter.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::Report
{
namespace
{
Result<void> send(const PreparedReport &report, QPrinter &printer, bool canvas)
{
    return canvas ? printOnCanvas(report, printer) : printReport(report, printer);
}

// A process-wide static; while it is empty, printWithDialog shows the real dialog.
PrintDialogAnswer &dialogAnswer()
{
    static PrintDialogAnswer answer;
    return answer;
}
} // namespace

void setPrintDialogAnswer(PrintDialogAnswer answer)
{
    dialogAnswer() = std::move(answer);
}

Result<QStringList> SystemPrinters::installedPrinters()
{
    return QPrinterInfo::availablePrinterNames();
}

Result<void> SystemPrinters::print(const PreparedReport &report, const QString &printer, int copies, bool canvas)
{
    // An empty name means the system's default printer.
    const QPrinterInfo info = printer.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printer);
    if (info.isNull())
        return makeError(1, printer.isEmpty() ? OutputTexts::NoPrinter : OutputTexts::PrinterMissing + u'\n' + printer);
    // Page pictures are made at the printer's resolution: its own, not the finest it offers.
    QPrinter device(info, canvas ? QPrinter::ScreenResolution : QPrinter::HighResolution);
    if (canvas)
        device.setResolution(
            std::min(300, info.supportedResolutions().isEmpty() ? 300 : info.supportedResolutions().constLast()));
    if (!device.isValid())
        return makeError(1, OutputTexts::PrinterMissing + u'\n' + info.printerName());
    // A copy count below 1 becomes 1.
    device.setCopyCount(std::max(1, copies));
    device.setDocName(report.name);
    return send(report, device, canvas);
}

Result<bool> printWithDialog(const PreparedReport &report, int copies, bool canvas, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setCopyCount(std::max(1, copies));
    // The range starts as all pages, so accepting the dialog unchanged prints everything.
    printer.setFromTo(1, int(report.pages.size()));
    printer.setDocName(report.name);
    if (dialogAnswer())
    {
        // A false answer is a cancel: the result is false with no error and nothing is sent.
        if (!dialogAnswer()(printer, parent))
            return false;
    }
    else
    {
        QPrintDialog dialog(&printer, parent);
        dialog.setMinMax(1, int(report.pages.size()));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    // A send failure is passed on as the error; true means the job was sent.
    if (const Result<void> sent = send(report, printer, canvas); !sent)
        return sent.error();
    return true;
}
} // namespace Durvan::Report
