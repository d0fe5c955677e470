// "invoice pdf": an invoice printed to PDF the way the window prints it, with the settings a
// window on this profile would use.
#include "ToolCommand.h"
#include "ToolInvoice.h"

#include <QFileInfo>
#include <QFontDatabase>

#include "foundation/QVIniFile.h"
#include "foundation/SettingsKeys.h"
#include "output/InvoicePrintSettings.h"
#include "output/InvoiceReport.h"
#include "report/ReportEngine.h"
#include "report/ReportExport.h"
#include "sheet/CalculationDriver.h"
#include "sheet/Invoice.h"
#include "shell/OptionsValues.h"
#include "shell/parties/SellerProfileStore.h"
#include "shell/parties/StoredSellerProfile.h"
#include "shell/startup/SheetLoading.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr auto USAGE =
    "usage: durvan-tool invoice pdf SHEET.qvd [--doc FILE.qkf] [--settings SHEET_SETTINGS.ini] -o OUT.pdf\n";

// An empty field means the option was not given.
struct Arguments
{
    QString sheet;
    QString document;
    QString settings;
    QString out;
};

// Parsing starts at index 1, past the "pdf" word. The first argument not starting with '-' becomes
// the sheet, and a second such argument fails. Both the sheet and -o are required.
bool readArguments(const QStringList &args, Arguments &parsed)
{
    for (qsizetype i = 1; i < args.size(); ++i)
    {
        const QString &arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (arg == u"--doc"_s && hasValue)
            parsed.document = args.at(++i);
        else if (arg == u"--settings"_s && hasValue)
            parsed.settings = args.at(++i);
        else if (arg == u"-o"_s && hasValue)
            parsed.out = args.at(++i);
        else if (parsed.sheet.isEmpty() && !arg.startsWith(u'-'))
            parsed.sheet = arg;
        else
            return false;
    }
    return !parsed.sheet.isEmpty() && !parsed.out.isEmpty();
}

// The window's answers that its sheet settings hold: remarks printed, the number and total
// colours.
class SheetSettingsValues final : public Durvan::Report::ReportValueHost
{
public:
    // The ini is held by reference, so it must outlive this object. In runInvoicePdfCommand both
    // are locals, with the ini declared first.
    explicit SheetSettingsValues(const TQVIniFiles &ini) : m_ini(ini) {}

    // The key's default comes from the SheetFormKeys table, so a settings file without the entry
    // answers with that default.
    bool PrintRemark() const override
    {
        bool print = true;
        const Durvan::PropertyStoreKey &key = Durvan::KeyNamed(Durvan::SheetFormKeys(), "PrintRemark");
        m_ini.ReadBool(Durvan::SheetFormSection(), key.key, key.defaultValue.toBool(), print);
        return print;
    }
    QString NumberColor() const override { return text("NumberColor"); }
    QString SumAllColor() const override { return text("SumAllColor"); }

private:
    // Reads a named key from the sheet-form section, with empty text as its default.
    QString text(QByteArrayView name) const
    {
        QString value;
        m_ini.ReadString(Durvan::SheetFormSection(), Durvan::KeyNamed(Durvan::SheetFormKeys(), name).key, QString(),
                         value);
        return value;
    }

    const TQVIniFiles &m_ini;
};

// Up to six significant digits. For example, 12.3456789 prints as 12.3457 and 10 as 10.
QString millimetres(double value)
{
    return QString::number(value, 'g', 6);
}
} // namespace

int runInvoicePdfCommand(const QStringList &args, ToolIo &io)
{
    Arguments arguments;
    if (!readArguments(args, arguments))
    {
        io.err << USAGE;
        return 2;
    }
    // The fonts are registered before the report is prepared, so its text can use them.
    for (const QString &name : {u"VAZIR"_s, u"VAZIRBOLD"_s})
        QFontDatabase::addApplicationFont(u":/fonts/"_s + name);

    ToolInvoice tool(io.err, u"invoice pdf"_s);
    Invoice &invoice = tool.invoice();
    if (!tool.loadSheet(arguments.sheet))
        return 1;
    // The sheet's settings: the file given, else the profile's own for this sheet.
    TQVIniFiles sheetSettings;
    QString settingsPath = arguments.settings;
    // The profile's path is looked up by the sheet's GID only when no --settings was given. A
    // failed lookup leaves the path empty.
    if (settingsPath.isEmpty())
    {
        if (const Durvan::Result<QString> own = Durvan::SheetSettingsPath(invoice.Sheet().ConfigDataInfo.GID); own.ok())
            settingsPath = own.value();
    }
    // A missing file found through the profile is not an error: sheetSettings stays empty and
    // every read falls back to its default. Only a missing file named by --settings stops the run.
    if (!settingsPath.isEmpty() && QFileInfo::exists(settingsPath))
    {
        if (const Durvan::Result<void> loaded = sheetSettings.LoadFromFile(settingsPath); !loaded)
        {
            io.err << "invoice pdf: " << settingsPath << ": " << loaded.error().message << '\n';
            return 1;
        }
    }
    else if (!arguments.settings.isEmpty())
    {
        io.err << "invoice pdf: " << arguments.settings << ": no such file\n";
        return 1;
    }

    // Calculated as the window calculates it: with the sheet's options from its settings file,
    // the document's own rounding and price unit where it names them.
    if (const Durvan::Result<void> loaded = tool.options().LoadSheetOptions(sheetSettings.FileName()); !loaded)
        io.err << "invoice pdf: " << loaded.error().message << '\n';
    // RoundSums comes from the sheet settings, with the key's default when absent. It is handed to
    // useOptions before the document opens, so the document is calculated with it.
    bool roundSums = false;
    const Durvan::PropertyStoreKey &roundSumsKey = Durvan::KeyNamed(Durvan::SheetFormKeys(), "RoundSums");
    sheetSettings.ReadBool(Durvan::SheetFormSection(), roundSumsKey.key, roundSumsKey.defaultValue.toBool(), roundSums);
    tool.useOptions(roundSums);

    // A new invoice on the sheet, as the window starts one; an opened document brings its own.
    Durvan::ApplySheetHeaderDefaults(invoice);
    // ApplySheetHeaderDefaults runs before the document opens, so values the document holds are
    // applied after the defaults.
    if (!tool.openDocument(arguments.sheet, arguments.document))
        return 1;
    // Recalculate runs only when no --doc was given.
    if (arguments.document.isEmpty())
        invoice.Recalculate();

    // The seller the document names, as the profile keeps it.
    StoredSellerProfile seller(SellerProfileStore(Durvan::OptionsIniPath()),
                               invoice.HeaderValue(u"SelectedCom"_s).trimmed().toInt());
    // Both pointers are to locals of this function. They are cleared right after prepare, before
    // either outcome is checked, so no early return leaves them set on the invoice.
    invoice.SetWindowControls(&seller, &tool.optionBoxes());

    // The print settings are built from three sources together: the sheet settings, the invoice
    // and the seller's stored profile.
    const InvoicePrintSettings settings = Durvan::LoadPrintSettings(sheetSettings, invoice, seller.profile());
    const SheetSettingsValues values(sheetSettings);
    InvoiceReport report(invoice, values);
    Durvan::Report::ReportEngine engine;
    const Durvan::Result<Durvan::Report::PreparedReport> prepared = report.prepare(engine, settings);
    invoice.SetWindowControls(nullptr);
    if (!prepared)
    {
        io.err << "invoice pdf: " << prepared.error().message << '\n';
        return 1;
    }
    if (const auto written = Durvan::Report::exportPdf(prepared.value(), arguments.out, report.pdfInfo(settings));
        !written)
    {
        io.err << "invoice pdf: " << written.error().message << '\n';
        return 1;
    }
    // The margins, move and font actually used are printed after the PDF is written. An empty font
    // name prints "(the layout's)".
    const Durvan::Report::PageSetup &page = settings.report.page;
    io.out << "margins " << millimetres(page.marginLeft) << ' ' << millimetres(page.marginRight) << ' '
           << millimetres(page.marginTop) << ' ' << millimetres(page.marginBottom) << " move "
           << millimetres(page.moveH) << ' ' << millimetres(page.moveV) << " font "
           << (settings.report.fontName.isEmpty() ? u"(the layout's)"_s : settings.report.fontName) << ' '
           << settings.report.fontSizeStep << '\n';
    // The page count comes from the prepared report, not from the written file.
    io.out << prepared.value().pages.size() << " page(s): " << arguments.out << '\n';
    return 0;
}
