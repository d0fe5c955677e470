/*
 * Runs the fast print and the report exports against two interfaces: IOutputHost for the customer
 * check, the invoice number and messages, and IPrinterBackend for printing. Each command checks
 * the customer first and then calls NumberForPaper. It then prepares the report through the
 * injected function. From that point on, every path ends in NumberOnPaper, with true only when the
 * output went out. NewNumber follows only on success, and only when the matching option is set.
 */
#include "report/OutputCommands.h"

#include <QFile>
#include <QFileInfo>

#include "foundation/FileFunctions.h"
#include "foundation/WriteFailure.h"
#include "report/OutputTexts.h"
#include "report/ReportDocumentExport.h"
#include "sheet/SheetTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
OutputCommands::OutputCommands(IOutputHost &host, IPrinterBackend &printers, Prepare prepare)
    : m_host(host), m_printers(printers), m_prepare(std::move(prepare))
{
}

// A preparation failure is shown to the user here, so callers only need to give the drawn number
// back.
Result<Report::PreparedReport> OutputCommands::prepared()
{
    Result<Report::PreparedReport> report = m_prepare();
    if (!report)
        m_host.ShowMessage(OutputTexts::PrintFailed + u'\n' + report.error().message);
    return report;
}

bool OutputCommands::fastPrint(const QStringList &chosen, const OutputOptions &options)
{
    // Returns before any number is drawn, so there is nothing to give back.
    if (!m_host.CustEntered())
        return false;
    m_host.NumberForPaper();
    const Result<Report::PreparedReport> report = prepared();
    if (!report)
    {
        // Every failure after NumberForPaper must call NumberOnPaper(false) to return the drawn
        // number.
        m_host.NumberOnPaper(false);
        return false;
    }
    bool printed = false;
    // No chosen printer: an empty name sends the job to the default printer, and the installed
    // list is never read.
    if (chosen.isEmpty())
    {
        if (const Result<void> done = m_printers.print(report.value(), QString(), options.copies, options.canvas); done)
            printed = true;
        else
            m_host.ShowMessage(OutputTexts::PrintFailed + u'\n' + done.error().message);
    }
    else
    {
        // The installed list is read once for all chosen printers. If it cannot be read, nothing
        // is printed at all.
        const Result<QStringList> installed = m_printers.installedPrinters();
        if (!installed)
        {
            m_host.ShowMessage(OutputTexts::PrintersUnreadable + u'\n' + installed.error().message);
            m_host.NumberOnPaper(false);
            return false;
        }
        for (const QString &printer : chosen)
        {
            // A chosen printer that is no longer installed is reported and skipped. The others
            // still print, and printed stays true if any one of them succeeded.
            if (!installed.value().contains(printer))
            {
                m_host.ShowMessage(OutputTexts::PrinterMissing + u'\n' + printer);
                continue;
            }
            if (const Result<void> done = m_printers.print(report.value(), printer, options.copies, options.canvas);
                done)
                printed = true;
            else
                m_host.ShowMessage(OutputTexts::PrintFailedBefore + u'"' + printer + u'"'
                                   + OutputTexts::PrintFailedAfter + u'\n' + done.error().message);
        }
    }
    // One invoice went out, to however many printers: one number.
    m_host.NumberOnPaper(printed);
    // Runs after NumberOnPaper has settled the number the printout used.
    if (printed && options.newNumberOnPrint)
        m_host.NewNumber();
    return printed;
}

Result<QStringList> OutputCommands::exportReport(ExportKind kind, const std::function<QString()> &choosePath,
                                                 const Report::PdfInfo &info, const OutputOptions &options)
{
    // The customer check comes first: a user who stops there has chosen no file for nothing.
    if (!m_host.CustEntered())
        return makeError(1, u"no customer"_s);
    // The path is asked for only after the customer check. The error codes 1, 2 and 3 tell apart
    // three early stops, none of which has drawn a number.
    const QString path = choosePath();
    if (path.isEmpty())
        return makeError(2, u"no file chosen"_s);
    // Refused by the disk as it is written (its temporary beside it is named longer still), the
    // name would only get the system's "File name too long"; the save road says why in our words.
    if (QFile::encodeName(QFileInfo(path).fileName()).size() > SAVED_NAME_MAX_BYTES)
    {
        m_host.ShowMessage(OutputTexts::ExportFailed + u'\n' + PathForReading(path) + u'\n'
                           + SheetTexts::FileNameTooLong);
        return makeError(3, SheetTexts::FileNameTooLong);
    }
    m_host.NumberForPaper();
    const Result<Report::PreparedReport> report = prepared();
    if (!report)
    {
        m_host.NumberOnPaper(false);
        return report.error();
    }
    // Starts as the single chosen path. The PDF, HTML and RTF branches keep it on success, while
    // the picture kinds replace it with exportImages' list of written files.
    Result<QStringList> written = QStringList{path};
    switch (kind)
    {
    case ExportKind::Pdf:
        if (const Result<void> done = Report::exportPdf(report.value(), path, info); !done)
            written = done.error();
        break;
    case ExportKind::Html:
        if (const Result<void> done = Report::exportHtml(report.value(), path); !done)
            written = done.error();
        break;
    case ExportKind::Rtf:
        if (const Result<void> done = Report::exportRtf(report.value(), path); !done)
            written = done.error();
        break;
    case ExportKind::Jpg:
        written = Report::exportImages(report.value(), path, 200);
        break;
    case ExportKind::Bmp:
    case ExportKind::Gif:
        written = Report::exportImages(report.value(), path, 96);
        break;
    }
    // The failure message names the path and the write failure, and the drawn number is given
    // back.
    if (!written)
    {
        m_host.ShowMessage(OutputTexts::ExportFailed + u'\n' + PathForReading(path) + u'\n'
                           + WriteFailureLine(path, written.error().message));
        m_host.NumberOnPaper(false);
        return written;
    }
    m_host.NumberOnPaper(true);
    if (options.newNumberOnExport)
        m_host.NewNumber();
    return written;
}

// completeBaseName drops only the last suffix: "/a/invoice.v2.dvn" gives "invoice.v2". An empty
// path gives an empty name.
QString OutputCommands::offeredName(const QString &documentPath)
{
    return documentPath.isEmpty() ? QString() : QFileInfo(documentPath).completeBaseName();
}

QString OutputCommands::extension(ExportKind kind)
{
    switch (kind)
    {
    case ExportKind::Pdf:
        return u"pdf"_s;
    case ExportKind::Jpg:
        return u"jpg"_s;
    case ExportKind::Bmp:
        return u"bmp"_s;
    case ExportKind::Gif:
        return u"gif"_s;
    case ExportKind::Html:
        return u"html"_s;
    case ExportKind::Rtf:
        return u"rtf"_s;
    }
    // Reached only for a value outside the listed enumerators, which gets an empty extension.
    return QString();
}
} // namespace Durvan
