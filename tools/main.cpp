/*
 * Entry point of the command-line tool: it looks up the first argument in a table of named
 * commands and hands the remaining arguments, with shared stdout and stderr streams, to that
 * command's handler. The handler's return value becomes the process exit status. An empty or
 * unknown command prints every usage line from the same table and exits with 2. Only the report
 * render and invoice pdf subcommands start a GUI application.
 */
#include <cstdio>
#include <memory>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include "ToolCommand.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Each entry holds a name, a usage line and a handler. The usage listing follows this order, and
// the first entry whose name exactly equals the first argument is run.
const ToolCommand COMMANDS[] = {
    {"number", "number format TEXT [--decimals N] | number parse TEXT", &runNumberCommand},
    {"formula", "formula eval CALCS CELL...", &runFormulaCommand},
    {"tax",
     "tax taxid MEMORYID DAYNUMBER SERIAL | tax verhoeff DIGITS | tax validate FILE.json | tax queue add DB PACK.json"
     " KEY.pem | tax queue run DB [--until-idle] [--time-scale F] | tax queue list DB"
     " | tax map-guess NAME=CAPTION ... | tax calc FILE.json",
     &runTaxCommand},
    {"date", "date to-gregorian [Y/M/D] | date to-solar [YYYY/MM/DD] | date today", &runDateCommand},
    {"words", "words TEXT [--lang fa|en|ar]", &runWordsCommand},
    {"pack",
     "pack create OUT FILE... | pack list PACK | pack extract PACK DIR | pack build CONFIG.ini OUT.qvd"
     " | pack dump PACK",
     &runPackCommand},
    {"backup", "backup create HOME OUT.qvdb [--passphrase P] | backup restore PACK.qvdb HOME [--passphrase P]",
     &runBackupCommand},
    {"doc", "doc dump FILE.qkf [--password P]", &runDocCommand},
    {"explorer",
     "explorer list FOLDER [--sort name|type|size|modified] [--desc] [--filter 0-6] [--search TEXT]"
     " | explorer thumb FILE [--box N] -o OUT.png",
     &runExplorerCommand},
    {"calc", "calc KEY... (captions, or * / ( for their keys)", &runCalcCommand},
    {"sheet", "sheet list | sheet find ID", &runSheetCommand},
    {"cardpay", "cardpay devices", &runCardPayCommand},
    {"workbook", "workbook dump FILE [--sheet N]", &runWorkbookCommand},
    {"invoice",
     "invoice calc SHEET.qvd [--rows T=FILE.tsv]... [--doc FILE.qkf] [--decimals N] [--round UNIT] [--round-sums]"
     " | invoice export SHEET.qvd [--doc FILE.qkf] -o OUT.xlsx|OUT.csv"
     " | invoice pdf SHEET.qvd [--doc FILE.qkf] [--settings SHEET_SETTINGS.ini] -o OUT.pdf",
     &runInvoiceCommand},
    {"customers", "customers export qdata.db3 FIELD... -o OUT.xlsx|OUT.csv", &runCustomersCommand},
    {"bank",
     "bank report all|short|supply FILE.qkdf [--warehouse N] [--price1 FIELD] [--price2 FIELD] [--item-code]"
     " | bank export FILE.qkdf OUT.csv [--delimiter C] [--no-header]",
     &runBankCommand},
    {"gallery", "gallery [--theme light|dark] -o OUT.png", &runGalleryCommand},
    {"sms", "sms count TEXT | sms request OPTIONS.ini PHONES TEXT [--password P]", &runSmsCommand},
    {"numbering", "numbering next OPTIONS.ini [--profile N] [--at YYYY-MM-DDTHH:MM:SS.zzz] [--dry-run]",
     &runNumberingCommand},
    {"templates", "templates list TEMPLATES.ini GID", &runTemplatesCommand},
    {"report",
     "report render LAYOUT.xml --values VALUES.json [--rows NAME=N]... -o OUT.pdf|OUT.png|OUT.jpg|OUT.bmp|OUT.gif|"
     "OUT.html|OUT.rtf | report pagesetup WxH portrait|landscape --margins L,R,T,B [--move H,V] [--rotate]"
     " | report eval EXPR [--values VALUES.json] | report markup [--plain] TEXT",
     &runReportCommand},
};

// Lists one usage line per table entry under a general line, all on standard error.
void printUsage(QTextStream &err)
{
    err << "usage: durvan-tool COMMAND ...\n";
    for (const ToolCommand &command : COMMANDS)
        err << "  " << command.usage << '\n';
}
} // namespace

int main(int argc, char *argv[])
{
    // Painting reports needs fonts and so a GUI application; it never needs a screen.
    const bool paints = argc > 2
                        && ((qstrcmp(argv[1], "report") == 0 && qstrcmp(argv[2], "render") == 0)
                            || (qstrcmp(argv[1], "invoice") == 0 && qstrcmp(argv[2], "pdf") == 0));
    // Only set when the caller has not chosen a platform, so an explicit choice stands; offscreen
    // lets the GUI application start with no display.
    if (paints && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept as a base-class pointer so either kind of application lives until main returns, which
    // QCoreApplication::arguments below relies on.
    std::unique_ptr<QCoreApplication> app;
    if (paints)
        app = std::make_unique<QGuiApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    ToolIo io{out, err};

    // mid(1) drops the program path, leaving the command name first.
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
    {
        printUsage(err);
        return 2;
    }
    // Taking the name off means each handler sees only its own arguments: for example,
    // "durvan-tool words 12 --lang en" hands ["12", "--lang", "en"] to runWordsCommand.
    const QString name = args.takeFirst();
    for (const ToolCommand &command : COMMANDS)
    {
        if (name == QLatin1StringView(command.name))
            return command.run(args, io);
    }
    // An unknown name exits with 2, the same status as an empty argument list.
    err << "durvan-tool: unknown command " << name << '\n';
    printUsage(err);
    return 2;
}
