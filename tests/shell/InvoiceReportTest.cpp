#include <gtest/gtest.h>

#include <map>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "report/ReportEngine.h"
#include "report/ReportExport.h"
#include "sheet/Invoice.h"
#include "sheet/NameResolver.h"
#include "shell/InvoiceReport.h"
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
        invoice.SetHeaderValue(u"Note"_s, u"**"_s + words + u"** __"_s + values.value(u"@Tittle"_s).toString() +
                                              u"__::#0:128:0#"_s + values.value(u"@ComName"_s).toString() + u"##"_s);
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
    EXPECT_TRUE(texts.contains(u"<font color=\"#00FFFF00\">"_s + invoice.TotalText() + u"</font>"_s)) << all.toStdString();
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
