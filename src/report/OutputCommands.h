#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "foundation/Result.h"
#include "report/PreparedReport.h"
#include "report/ReportExport.h"

namespace Durvan
{
// The window's side of printing and exporting: the customer check before any output, and the
// invoice number drawn for an output and kept once it went out.
class IOutputHost
{
public:
    virtual ~IOutputHost() = default;
    // Whether a customer is entered, or the user agreed to go on without one.
    virtual bool CustEntered() = 0;
    // A new invoice number, counted up.
    virtual void NewNumber() = 0;
    // The invoice is about to go out: a number it only shows so far is drawn for it now.
    virtual void NumberForPaper() {}
    // The output went out with that number and the invoice keeps it, or it did not and the
    // number drawn for it is given back.
    virtual void NumberOnPaper(bool /*wentOut*/) {}
    // The program's own message box.
    virtual void ShowMessage(const QString &text) = 0;
};

// The printers of the system: CUPS in the program, PDF files in the tests.
class IPrinterBackend
{
public:
    virtual ~IPrinterBackend() = default;
    virtual Result<QStringList> installedPrinters() = 0;
    // Prints silently; an empty name is the default printer. Canvas: through page pictures.
    virtual Result<void> print(const Report::PreparedReport &report, const QString &printer, int copies,
                               bool canvas) = 0;
};

enum class ExportKind
{
    Pdf,
    Jpg,
    Bmp,
    Gif,
    Html,
    Rtf,
};

struct OutputOptions
{
    int copies = 1;
    bool canvas = false;            // actPrinterEx
    bool newNumberOnPrint = false;  // actNewNumberPrint
    bool newNumberOnExport = false; // actNewNumberExport
};

// Print, fast print and the report exports, without widgets. The report is prepared once per
// command; a new number is taken once, and only when the output went out.
class OutputCommands
{
public:
    using Prepare = std::function<Result<Report::PreparedReport>()>;

    OutputCommands(IOutputHost &host, IPrinterBackend &printers, Prepare prepare);

    // The fast print: the default printer when none is chosen, else every chosen printer in
    // turn; a missing or failing printer is reported and the next one follows. True when at
    // least one printer got the invoice.
    bool fastPrint(const QStringList &chosen, const OutputOptions &options);

    // The report written as one file (PDF, HTML, RTF) or one picture per page, into the file
    // choosePath gives (empty: cancelled, nothing written); the files written. The file is asked
    // for only once the customer check passed.
    Result<QStringList> exportReport(ExportKind kind, const std::function<QString()> &choosePath,
                                     const Report::PdfInfo &info, const OutputOptions &options);

    // The offered file name: the document's name without folder and extension.
    static QString offeredName(const QString &documentPath);
    static QString extension(ExportKind kind);

private:
    Result<Report::PreparedReport> prepared();

    IOutputHost &m_host;
    IPrinterBackend &m_printers;
    Prepare m_prepare;
};
} // namespace Durvan
