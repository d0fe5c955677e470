#pragma once

#include <QStringList>
#include <QTextStream>

// One subcommand of durvan-tool: it gets the words after its name and writes to out and err;
// the return value is the exit code.
struct ToolIo
{
    QTextStream &out;
    QTextStream &err;
};

using ToolCommandFunction = int (*)(const QStringList &args, ToolIo &io);

struct ToolCommand
{
    const char *name;
    const char *usage;
    ToolCommandFunction run;
};

// One function per area of the program, each in its own file.
int runNumberCommand(const QStringList &args, ToolIo &io);
int runFormulaCommand(const QStringList &args, ToolIo &io);
int runTaxCommand(const QStringList &args, ToolIo &io);
int runTaxQueueCommand(const QStringList &args, ToolIo &io);
// "tax map-guess" and "tax calc", reached through "tax"; -1 for any other words.
int runTaxMapCommand(const QStringList &args, ToolIo &io);
int runDateCommand(const QStringList &args, ToolIo &io);
int runWordsCommand(const QStringList &args, ToolIo &io);
int runPackCommand(const QStringList &args, ToolIo &io);
int runBackupCommand(const QStringList &args, ToolIo &io);
int runGalleryCommand(const QStringList &args, ToolIo &io);
int runReportCommand(const QStringList &args, ToolIo &io);
int runDocCommand(const QStringList &args, ToolIo &io);
int runExplorerCommand(const QStringList &args, ToolIo &io);
int runCalcCommand(const QStringList &args, ToolIo &io);
int runSheetCommand(const QStringList &args, ToolIo &io);
int runCardPayCommand(const QStringList &args, ToolIo &io);
int runSmsCommand(const QStringList &args, ToolIo &io);
int runWorkbookCommand(const QStringList &args, ToolIo &io);
int runInvoiceCommand(const QStringList &args, ToolIo &io);
// "invoice export", reached through "invoice".
int runInvoiceExportCommand(const QStringList &args, ToolIo &io);
int runInvoicePdfCommand(const QStringList &args, ToolIo &io);
int runCustomersCommand(const QStringList &args, ToolIo &io);
int runBankCommand(const QStringList &args, ToolIo &io);
int runNumberingCommand(const QStringList &args, ToolIo &io);
int runTemplatesCommand(const QStringList &args, ToolIo &io);
