#include <gtest/gtest.h>

#include <map>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <poppler-qt6.h>

#include "foundation/CurrencyFunctions.h"
#include "foundation/QVIniFile.h"
#include "foundation/SellerProfile.h"
#include "foundation/SettingsKeys.h"
#include "output/InvoicePrintSettings.h"
#include "output/InvoiceReport.h"
#include "report/ReportDocumentExport.h"
#include "report/ReportEngine.h"
#include "report/ReportExport.h"
#include "sheet/DurvanDocument.h"
#include "sheet/Invoice.h"
#include "sheet/InvoiceDocumentScreen.h"
#include "sheet/NameResolver.h"
#include "sheet/QVGrideModel.h"
#include "sheet/StandaloneDocument.h"
#include "shell/MainSettings.h"
#include "shell/ReportWindowValues.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan::Report;

namespace
{
const QString SAMPLE = QStringLiteral(DURVAN_SOURCE_DIR "/resources/sheets/sales/");

QJsonObject sampleValues()
{
    QFile file(SAMPLE + u"sample-values.json"_s);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The seller's fields as the window's declared controls give them: read only.
class SellerControls : public NamedControls
{
public:
    bool HasControl(const QString &name) const override { return texts.count(name.toLower()) > 0; }
    void GetSetControlText(const QString &name, bool get, QString &result, const QString &) override
    {
        if (get)
            result = texts.at(name.toLower());
    }
    QString GetSetLabelCaption(const QString &, bool, const QString &) override { return {}; }
    void HideLabel(const QString &) override {}
    bool CanWrite(const QString &) const override { return false; }

    std::map<QString, QString> texts; // by lower-cased name
};

// The sample sales invoice drawn on its sheet, printed through the program's report values.
class InvoiceReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const QString &font : {u"VAZIR"_s, u"VAZIRBOLD"_s})
            QFontDatabase::addApplicationFont(u":/fonts/"_s + font);
        ASSERT_EQ(invoice.LoadSheet(QStringLiteral(DURVAN_SALES_SHEET)), TSheetReadOutcome::Read);
        const QJsonObject values = sampleValues();
        for (const QString &name : {u"ComName"_s, u"ComBCode"_s, u"ComAdr"_s, u"ComTell"_s, u"ComPCode"_s})
            seller.texts[u"edt"_s + name.toLower()] = values.value(u"@"_s + name).toString();
        invoice.SetWindowControls(&seller);
        invoice.SetWindowTemplates(&window);

        const auto column = [&values](const QString &name) { return values.value(u"#"_s + name).toArray(); };
        QList<QStringList> rows;
        for (qsizetype i = 0; i < column(u"sharh"_s).size(); ++i)
        {
            const auto cell = [&](const QString &name) { return column(name).at(i).toVariant().toString(); };
            rows.append({cell(u"sharh"_s), cell(u"count"_s), cell(u"vahed"_s), cell(u"fee"_s), QString(),
                         cell(u"takhfif"_s)});
        }
        InvoiceBatch batch(invoice);
        for (const QString &name : {u"Tittle"_s, u"Number"_s, u"Date"_s, u"ComCaption"_s, u"CustCaption"_s,
                                    u"CustBCode"_s, u"CustAdr"_s, u"CustTell"_s, u"CustPCode"_s})
            invoice.SetHeaderValue(name, values.value(u"@"_s + name).toString());
        // A customer whose name holds markup characters, and a note with the inline markup.
        customer = values.value(u"@CustName"_s).toString() + u" <B&C>"_s;
        invoice.SetHeaderValue(u"CustName"_s, customer);
        words = values.value(u"@SumAllStr"_s).toString();
        invoice.SetHeaderValue(u"Note"_s, u"**"_s + words + u"** __"_s + values.value(u"@Tittle"_s).toString()
                                              + u"__::#0:128:0#"_s + values.value(u"@ComName"_s).toString() + u"##"_s);
        invoice.AppendRows(0, rows);
    }

    PreparedReport run()
    {
        QFile layout(SAMPLE + u"report.xml"_s);
        EXPECT_TRUE(layout.open(QIODevice::ReadOnly));
        EXPECT_TRUE(engine.loadLayout(layout.readAll()).ok());
        // The sheet shows the payable field there; the window's total takes its place, so its
        // colour shows.
        ReportObject *total = engine.layout().findObject(u"ec_pay"_s);
        EXPECT_NE(total, nullptr);
        total->text = u"[@SumAll]"_s;
        total->html = true;
        total->displayFormat = DisplayFormat::Text;
        report.install(engine);
        const auto prepared = engine.prepare();
        EXPECT_TRUE(prepared.ok()) << prepared.error().message.toStdString();
        return prepared.ok() ? prepared.value() : PreparedReport();
    }

    MainSettings settings;
    ReportWindowValues window{settings, {}};
    SellerControls seller;
    Invoice invoice;
    InvoiceReport report{invoice, window};
    ReportEngine engine;
    QString customer;
    QString words;
};
// Saves the invoice as the window saves it.
void SaveDocument(Invoice &invoice, const QString &path)
{
    InvoiceDocumentScreen screen(invoice);
    SilentDocumentUi ui;
    TDurvanDocument document(&screen, &ui);
    const Durvan::Result<QByteArray> bytes = document.BuildBytes(false, false);
    ASSERT_TRUE(bytes.ok());
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_EQ(out.write(bytes.value()), bytes.value().size());
}

// What durvan-tool writes on its standard output, run on a profile of its own in `home`, and its
// exit code.
struct ToolRun
{
    int exitCode = -1;
    QString out;
};

ToolRun RunTool(const QTemporaryDir &home, const QStringList &args)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home.path());
    environment.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(DURVAN_TOOL_PATH), args);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}
} // namespace

TEST_F(InvoiceReportTest, SampleInvoicePrintsThroughTheProgramsValues)
{
    settings.NumberColor = u"0000FF"_s; // blue-green-red: red
    settings.SumAllColor = u"00FFFF"_s; // yellow
    const PreparedReport prepared = run();
    ASSERT_EQ(prepared.pages.size(), 1u);
    const QStringList texts = prepared.pageTexts(0);
    const QString all = texts.join(u'\n');
    EXPECT_TRUE(texts.contains(u"<font color=\"#00FF0000\">"_s + invoice.Number() + u"</font>"_s)) << all.toStdString();
    EXPECT_TRUE(texts.contains(u"<font color=\"#00FFFF00\">"_s + invoice.TotalText() + u"</font>"_s))
        << all.toStdString();
    EXPECT_TRUE(all.contains(u"<b>"_s + words + u"</b>"_s));
    EXPECT_TRUE(all.contains(u"<font color=\"#00008000\">"_s));
    EXPECT_TRUE(all.contains(u"&lt;B&amp;C&gt;"_s));
    EXPECT_FALSE(all.contains(u"<B&C>"_s));
    // Every row once, in order, through the row cursors.
    const QJsonArray goods = sampleValues().value(u"#sharh"_s).toArray();
    qsizetype at = 0;
    for (const QJsonValue &item : goods)
    {
        at = all.indexOf(item.toString(), at);
        EXPECT_GE(at, 0) << item.toString().toStdString();
    }

    // For looking at: the picture stays in the temporary folder under a fixed name.
    const QString picture = QDir::temp().filePath(u"durvan-sample-invoice.png"_s);
    QFile::remove(picture);
    const auto written = exportImages(prepared, picture, 110);
    ASSERT_TRUE(written.ok());
}

TEST(InvoicePrintSettings, SheetSettingsReadWithTheirDefaults)
{
    const QString defaultSize = Durvan::FontSizeItems().at(Durvan::DEFAULT_FONT_SIZE_INDEX);
    const struct
    {
        QString lines; // of section "FormMain"
        std::function<void(const InvoicePrintSettings &)> check;
    } cases[] = {
        // A fresh profile: the layout's own fonts and sizes, one copy, the switches' defaults.
        {QString(),
         [&](const InvoicePrintSettings &s) {
             EXPECT_TRUE(s.report.fontName.isEmpty());
             EXPECT_EQ(s.report.fontSizeStep, defaultSize);
             EXPECT_EQ(s.copies, 1);
             EXPECT_TRUE(s.report.showBackRow && s.report.showCustInfo && s.report.showComInfo);
             EXPECT_FALSE(s.report.hideCountSum || s.report.page.rotate || s.canvas);
             EXPECT_TRUE(s.persianDigitsInPdf);
             EXPECT_EQ(s.report.page.moveH, 0);
         }},
        // The text kept when no font was ever chosen, and the box's default entry, are no font.
        {u"actFontName.Caption=actFontName"_s,
         [](const InvoicePrintSettings &s) { EXPECT_TRUE(s.report.fontName.isEmpty()); }},
        {u"actFontName.Caption=Default"_s,
         [](const InvoicePrintSettings &s) { EXPECT_TRUE(s.report.fontName.isEmpty()); }},
        {u"actFontName.Caption=Tahoma"_s,
         [](const InvoicePrintSettings &s) { EXPECT_EQ(s.report.fontName, u"Tahoma"_s); }},
        {u"cmbFontSize.ItemIndex=8"_s,
         [](const InvoicePrintSettings &s) { EXPECT_EQ(s.report.fontSizeStep, u"+2"_s); }},
        {u"cmbFontSize.ItemIndex=99"_s,
         [&](const InvoicePrintSettings &s) { EXPECT_EQ(s.report.fontSizeStep, defaultSize); }},
        {u"edtPrintCopyCount.Value=3\nspnMoveH.Value=-4\nspnMoveV.Value=2"_s,
         [](const InvoicePrintSettings &s) {
             EXPECT_EQ(s.copies, 3);
             EXPECT_EQ(s.report.page.moveH, -4);
             EXPECT_EQ(s.report.page.moveV, 2);
         }},
        {u"actShowBackRow.Checked=False\nactForcePersianNumberInPDF.Checked=False\nactPrinterEx.Checked=True\n"
         "actRotateOutput.Checked=True\nactNewNumberExport.Checked=True"_s,
         [](const InvoicePrintSettings &s) {
             EXPECT_FALSE(s.report.showBackRow);
             EXPECT_FALSE(s.persianDigitsInPdf);
             EXPECT_TRUE(s.canvas && s.report.page.rotate && s.newNumberOnExport);
             EXPECT_FALSE(s.newNumberOnPrint);
         }},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.lines.toStdString());
        TQVIniFiles ini;
        ini.LoadFromText(u"[FormMain]\n"_s + c.lines + u'\n');
        c.check(Durvan::PrintSettingsFromSheetSettings(ini));
    }
}

TEST_F(InvoiceReportTest, MarginsAreTheDocumentsElseTheSheetsAndPicturesTheSellers)
{
    SellerProfile profile;
    profile.logo = u"/pictures/logo.png"_s;
    profile.signature = u"/pictures/sign.png"_s;
    const TQVIniFiles none;
    InvoicePrintSettings print = Durvan::LoadPrintSettings(none, invoice, profile);
    const Durvan::Report::PageSetup &page = print.report.page;
    const TConfigDataSettings &sheet = invoice.Sheet().ConfigDataSettings;
    EXPECT_EQ(page.marginLeft, sheet.margin_left);
    EXPECT_EQ(page.marginRight, sheet.margin_right);
    EXPECT_EQ(page.marginTop, sheet.margin_top);
    EXPECT_EQ(page.marginBottom, sheet.margin_bottom);
    EXPECT_EQ(print.report.logoPath, u"/pictures/logo.png"_s);
    EXPECT_EQ(print.report.signaturePath, u"/pictures/sign.png"_s);

    invoice.SetHeaderValue(u"MarginLeft"_s, u"17"_s);
    invoice.SetHeaderValue(u"MarginBottom"_s, u"no number"_s);
    print = Durvan::LoadPrintSettings(none, invoice, profile);
    EXPECT_EQ(print.report.page.marginLeft, 17);
    EXPECT_EQ(print.report.page.marginBottom, sheet.margin_bottom);
}

// The print job, the HTML page's title and the PDF the print dialog offers go by the invoice's own
// name, its title and number, not by the program's.
TEST_F(InvoiceReportTest, TheOutputIsNamedAfterTheInvoice)
{
    struct Case
    {
        QString title;
        QString number;
        QString name;
    };
    const Case cases[] = {
        {u"فاکتور فروش"_s, u"1024"_s, u"فاکتور فروش 1024"_s},
        {u" پیش فاکتور "_s, u"1403/12"_s, u"پیش فاکتور 1403-12"_s},
        {u"فاکتور"_s, QString(), u"فاکتور"_s},
        {QString(), QString(), u"Quarvelton Durvan"_s},
    };
    QTemporaryDir folder;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name.toStdString());
        invoice.SetHeaderValue(u"Tittle"_s, c.title);
        invoice.SetHeaderValue(u"Number"_s, c.number);
        const Durvan::Result<PreparedReport> prepared =
            report.prepare(engine, Durvan::LoadPrintSettings(TQVIniFiles(), invoice, SellerProfile()));
        ASSERT_TRUE(prepared.ok()) << prepared.error().message.toStdString();
        EXPECT_EQ(prepared.value().name, c.name);
        const QString html = folder.filePath(u"invoice.html"_s);
        ASSERT_TRUE(exportHtml(prepared.value(), html).ok());
        QFile written(html);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(written.readAll()).contains(u"<title>"_s + c.name + u"</title>"_s));
    }
}

// The command line prints an invoice through the same path, with what the profile keeps.
TEST(InvoicePdfTool, PrintsTheShippedSheetWithTheProfilesSettings)
{
    QTemporaryDir home;
    const QString data = home.filePath(u"data"_s);
    const auto run = [&](const QStringList &args, QString *out = nullptr) {
        const ToolRun ran = RunTool(home, args);
        if (out)
            *out = ran.out;
        return ran.exitCode;
    };
    // The seller profile the program keeps in its main settings file.
    const QString options = data + u"/Quarvelton/Durvan/Options.ini"_s;
    QDir().mkpath(QFileInfo(options).path());
    TQVIniFiles profile;
    profile.WriteInteger(u"Com1"_s, u"mmoComName.Lines_Count"_s, 1);
    profile.WriteString(u"Com1"_s, u"mmoComName.Lines[0]"_s, u"فروشگاه نمونه"_s);
    ASSERT_TRUE(profile.SaveToFile(options).ok());

    // A fresh profile: the sheet's font, its margins.
    const QString fresh = home.filePath(u"fresh.pdf"_s);
    QString out;
    ASSERT_EQ(run({u"invoice"_s, u"pdf"_s, QStringLiteral(DURVAN_SALES_SHEET), u"-o"_s, fresh}, &out), 0)
        << out.toStdString();
    EXPECT_TRUE(out.contains(u"margins 10 10 10 10 move 0 0"_s)) << out.toStdString();
    std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(fresh);
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->info(u"Producer"_s), u"Quarvelton Durvan Report"_s);
    QStringList fonts;
    for (const Poppler::FontInfo &font : pdf->fonts())
        fonts << font.name();
    EXPECT_FALSE(fonts.filter(u"Vazir"_s).isEmpty()) << fonts.join(u' ').toStdString();
    EXPECT_TRUE(fonts.filter(u"DejaVu"_s).isEmpty()) << fonts.join(u' ').toStdString();
    // A new invoice starts as the window starts one: the sheet's title and captions.
    const QString freshText = pdf->page(0)->text(QRectF());
    EXPECT_TRUE(freshText.contains(u"فروشگاه نمونه"_s)) << freshText.toStdString();
    TQVIniFiles config;
    ASSERT_TRUE(config.LoadFromFile(QStringLiteral(DURVAN_SOURCE_DIR "/resources/sheets/sales/config.ini")).ok());
    QString title;
    QString sellerCaption;
    config.ReadString(u"Settings"_s, u"def_Tittle"_s, QString(), title);
    config.ReadString(u"Settings"_s, u"def_ComCaption"_s, QString(), sellerCaption);
    ASSERT_FALSE(title.isEmpty());
    EXPECT_EQ(pdf->info(u"Title"_s), title);
    EXPECT_TRUE(freshText.contains(u"مشخصات "_s + sellerCaption)) << freshText.toStdString();

    // The sheet's settings file as a window would have left it.
    const QString settings = home.filePath(u"sheet.ini"_s);
    TQVIniFiles kept;
    kept.WriteString(u"FormMain"_s, u"spnMoveH.Value"_s, u"3"_s);
    kept.WriteString(u"FormMain"_s, u"actFontName.Caption"_s, u"Default"_s);
    ASSERT_TRUE(kept.SaveToFile(settings).ok());
    ASSERT_EQ(run({u"invoice"_s, u"pdf"_s, QStringLiteral(DURVAN_SALES_SHEET), u"--settings"_s, settings, u"-o"_s,
                   home.filePath(u"moved.pdf"_s)},
                  &out),
              0);
    EXPECT_TRUE(out.contains(u"move 3 0 font (the layout's)"_s)) << out.toStdString();
    EXPECT_EQ(run({u"invoice"_s, u"pdf"_s, QStringLiteral(DURVAN_SALES_SHEET), u"--settings"_s,
                   home.filePath(u"missing.ini"_s), u"-o"_s, home.filePath(u"x.pdf"_s)}),
              1);
}

// The command line calculates a document as the window does: the rounding step and price unit
// the document keeps count in its total and its words, for the calculation and the PDF alike.
TEST(InvoiceTools, ADocumentsRoundingAndPriceUnitCountAsInTheWindow)
{
    QTemporaryDir home;
    const QString file = home.filePath(u"rounded.qkf"_s);
    {
        Invoice invoice;
        ASSERT_EQ(invoice.LoadSheet(QStringLiteral(DURVAN_SALES_SHEET)), TSheetReadOutcome::Read);
        invoice.Table(0)->SetDataRows({{u"قلم"_s, u"2"_s, QString(), u"1234"_s}});
        ASSERT_TRUE(invoice.SetHeaderValue(u"Round"_s, u"1000"_s));
        ASSERT_TRUE(invoice.SetHeaderValue(u"PriceUnit"_s, u"تومان"_s));
        invoice.Recalculate();
        ASSERT_NO_FATAL_FAILURE(SaveDocument(invoice, file));
    }
    const auto run = [&home](const QStringList &args) { return RunTool(home, args).out; };
    // 2 × 1,234 and a tenth in VAT is 2,714.8; the document rounds it to thousands, in tomans.
    const QString calculated = run({u"invoice"_s, u"calc"_s, QStringLiteral(DURVAN_SALES_SHEET), u"--doc"_s, file});
    EXPECT_TRUE(calculated.contains(u"\ntotal: 3,000\n"_s)) << calculated.toStdString();
    EXPECT_TRUE(calculated.contains(QRegularExpression(u"\nwords: [^\n]+ تومان\n"_s))) << calculated.toStdString();

    const QString pdfFile = home.filePath(u"rounded.pdf"_s);
    run({u"invoice"_s, u"pdf"_s, QStringLiteral(DURVAN_SALES_SHEET), u"--doc"_s, file, u"-o"_s, pdfFile});
    std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(pdfFile);
    ASSERT_TRUE(pdf);
    const QString text = pdf->page(0)->text(QRectF());
    EXPECT_TRUE(text.contains(u"تومان"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"ریال"_s)) << text.toStdString();
}

// The shipped sheet printed the payable field before the rounding step beside the total and
// its words after it: 146,664.1 next to 147,000 and "یکصد و چهل و هفت هزار تومان".
TEST(InvoiceTools, ARoundedInvoicePrintsOnePayableInFiguresAndWords)
{
    QTemporaryDir home;
    const QString file = home.filePath(u"rounded.qkf"_s);
    {
        Invoice invoice;
        ASSERT_EQ(invoice.LoadSheet(QStringLiteral(DURVAN_SALES_SHEET)), TSheetReadOutcome::Read);
        invoice.Table(0)->SetDataRows({{u"قلم"_s, u"4"_s, QString(), u"33333"_s, QString(), u"1"_s}});
        ASSERT_TRUE(invoice.SetHeaderValue(u"Round"_s, u"1000"_s));
        ASSERT_TRUE(invoice.SetHeaderValue(u"PriceUnit"_s, u"تومان"_s));
        // The window's options, as the document keeps them for the command line.
        invoice.SetOptions(CalculationOptions::fromOptions(2, u"1000"_s, false, u"تومان"_s));
        invoice.Recalculate();
        EXPECT_EQ(invoice.TotalText(), u"147,000"_s);
        EXPECT_EQ(Durvan::StrToFloatLoose(invoice.Resolver().Read(u"%pay"_s), 0), 147000);
        ASSERT_NO_FATAL_FAILURE(SaveDocument(invoice, file));
    }
    const QString pdfFile = home.filePath(u"rounded.pdf"_s);
    ASSERT_EQ(RunTool(home,
                      {u"invoice"_s, u"pdf"_s, QStringLiteral(DURVAN_SALES_SHEET), u"--doc"_s, file, u"-o"_s, pdfFile})
                  .exitCode,
              0);
    std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(pdfFile);
    ASSERT_TRUE(pdf);
    // The words mix the Arabic and Persian forms of yeh and kaf; they are compared as one.
    const QString text = Durvan::LatinNumberText(pdf->page(0)->text(QRectF()))
                             .replace(QChar(0x064A), QChar(0x06CC))
                             .replace(QChar(0x0643), QChar(0x06A9));
    EXPECT_TRUE(text.contains(u"147,000"_s)) << text.toStdString();
    // The row's total and the table's sum keep their figure; the payable field no longer shows it.
    EXPECT_EQ(text.count(u"146,664.1"_s), 2) << text.toStdString();
    EXPECT_TRUE(text.contains(u"یکصد و چهل و هفت هزار تومان"_s)) << text.toStdString();
}

// The grid shows the counts "2.5*2" and "2*3x4/2" as typed; the shipped sheet printed "2*2.5", and
// "3x4/*2" over "2", cut off by the row.
TEST(InvoiceTools, TypedCountsPrintAsTheGridShowsThem)
{
    QTemporaryDir home;
    const QString file = home.filePath(u"counts.qkf"_s);
    {
        Invoice invoice;
        ASSERT_EQ(invoice.LoadSheet(QStringLiteral(DURVAN_SALES_SHEET)), TSheetReadOutcome::Read);
        invoice.Table(0)->SetDataRows({{u"قلم"_s, u"2.5*2"_s, QString(), u"1000"_s},
                                       {u"کالا"_s, u"2*3x4/2"_s, QString(), u"100"_s}});
        invoice.Recalculate();
        ASSERT_NO_FATAL_FAILURE(SaveDocument(invoice, file));
    }
    const QString pdfFile = home.filePath(u"counts.pdf"_s);
    ASSERT_EQ(RunTool(home,
                      {u"invoice"_s, u"pdf"_s, QStringLiteral(DURVAN_SALES_SHEET), u"--doc"_s, file, u"-o"_s, pdfFile})
                  .exitCode,
              0);
    std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(pdfFile);
    ASSERT_TRUE(pdf);
    // The reader marks the direction of what it extracts; the letters and their order count.
    static const QRegularExpression marks(u"[\u200E\u200F\u202A-\u202E\u2066-\u2069]"_s);
    const QString text = Durvan::LatinNumberText(pdf->page(0)->text(QRectF())).remove(marks);
    // Each count a word of its own, whole, on its row's line.
    const QStringList words = text.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
    for (const QString &count : {u"2.5*2"_s, u"2*3x4/2"_s})
        EXPECT_TRUE(words.contains(count)) << count.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(u"2*2.5"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"3x4/*2"_s)) << text.toStdString();
}
