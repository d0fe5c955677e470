/*
 * Tests the stock report built from 45 generated goods in three ways: its layout, its preview
 * inside the warehouse window in light and dark themes, and its report view's paging and printing.
 * BuildStockReport picks the rows and sums, and PrepareStockReport lays them out into pages of
 * named objects. TStockReportView shows and prints those pages, reading its date and remark from
 * the callback it is given.
 */
#include <gtest/gtest.h>

#include <poppler-qt6.h>

#include <QApplication>
#include <QDir>
#include <QPrinter>
#include <QTemporaryDir>

#include "ShellWidgetFakes.h"
#include "books/StockReport.h"
#include "books/Warehouse.h"
#include "books/widgets/UnitfrmBank.h"
#include "foundation/widgets/QVUI.h"
#include "report/ReportExport.h"
#include "report/widgets/ReportPreview.h"
#include "report/widgets/SystemPrinters.h"
#include "shell/quickgoods/StockReportLayout.h"
#include "shell/quickgoods/widgets/StockReportView.h"
#include "support/TempHome.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

namespace
{
// Goods have codes 101 to 145, stock i % 7 (0 to 6) below a minimum of 10, price 1,000 and fee
// 1,500, and only item 3 is unlimited. So every item except item 3 is short.
QList<TDataMem> shortGoods()
{
    QList<TDataMem> items;
    for (int i = 1; i <= 45; ++i)
    {
        TDataMem item;
        item.Code = QString::number(100 + i);
        item.Sharh1 = u"کالای شماره "_s + QString::number(i);
        item.Vahed = u"عدد"_s;
        item.CountEx = static_cast<float>(i % 7);
        item.CountMin = 10;
        item.Price0 = Currency::fromRaw(1000 * Currency::SCALE);
        item.Fe = Currency::fromRaw(1500 * Currency::SCALE);
        item.Unlimited = i == 3;
        items.append(item);
    }
    return items;
}

// Looks only at the first page's objects, and gives null when no object has that name.
const Report::ReportObject *objectNamed(const Report::PreparedReport &report, const QString &name)
{
    for (const Report::ReportObject &object : report.pages.front().objects)
    {
        if (object.name == name)
            return &object;
    }
    return nullptr;
}
} // namespace

TEST(StockReportLayout, RowsSumsDateAndRemarkOnTheProgramsLayout)
{
    ProgramLook look;
    StockReportOptions options;
    options.type = TReportType::rtIsCountMinSupply;
    options.useTaxCodeForCode = false;
    const StockReport report = BuildStockReport(shortGoods(), options);
    ASSERT_EQ(report.rows.size(), 44); // the unlimited item is never short
    const Result<Report::PreparedReport> prepared =
        PrepareStockReport(report, {u"1403/02/01"_s, QString(300, u'ر') + u"<b>x</b>"_s});
    ASSERT_TRUE(prepared) << prepared.error().message.toStdString();
    ASSERT_GE(prepared.value().pages.size(), 2u);
    const QStringList first = prepared.value().pageTexts(0);
    EXPECT_TRUE(first.contains(report.title));
    EXPECT_TRUE(first.contains(u"1403/02/01"_s));
    EXPECT_TRUE(first.contains(report.countCaption));
    // The first short item: 1 in stock of 10, so 9 to buy at 1,000.
    EXPECT_TRUE(first.contains(u"101"_s));
    // Amounts as the layout's "%2.2n" gives them: separators and two decimals, always.
    EXPECT_TRUE(first.contains(u"9,000.00"_s));
    EXPECT_FALSE(first.contains(u"9,000"_s));
    QStringList all;
    for (std::size_t page = 0; page < prepared.value().pages.size(); ++page)
        all += prepared.value().pageTexts(page);
    // Σ 1,000 × (10 − stock) over the 44 short items.
    EXPECT_EQ(report.sumFe.toText(), u"311000"_s);
    EXPECT_TRUE(all.contains(u"311,000.00"_s));
    // The remark: plain, cut to 200 characters.
    EXPECT_TRUE(all.contains(QString(200, u'ر')));
    // Row numbers run on across sheets.
    EXPECT_TRUE(all.contains(u"44"_s));

    options.showUnitColumn = false;
    const Result<Report::PreparedReport> narrow = PrepareStockReport(BuildStockReport(shortGoods(), options), {});
    ASSERT_TRUE(narrow);
    EXPECT_EQ(objectNamed(narrow.value(), u"mmoVahed"_s), nullptr);
    const Report::ReportObject *wide = objectNamed(prepared.value(), u"capSharh"_s);
    const Report::ReportObject *widened = objectNamed(narrow.value(), u"capSharh"_s);
    ASSERT_NE(wide, nullptr);
    ASSERT_NE(widened, nullptr);
    // Without the unit column, its room goes to the description caption, and the count caption
    // moves left to where the unit caption stood.
    EXPECT_GT(widened->bounds.width(), wide->bounds.width());
    EXPECT_EQ(objectNamed(narrow.value(), u"capCount"_s)->bounds.left(),
              objectNamed(prepared.value(), u"capVahed"_s)->bounds.left());
}

TEST(StockReportLayout, PicturesOfThePreviewInBothThemes)
{
    ProgramLook look;
    DurvanTest::TempHome home;
    Warehouse warehouse(home.filePath(u"Data.qkdf"_s));
    warehouse.editItems() = shortGoods();
    for (const bool dark : {false, true})
    {
        // Each pass switches the theme before building a fresh window, so the grab shows that
        // theme's colours.
        SetApplicationTheme(dark ? TQVTheme::mtDark : TQVTheme::mtWhite);
        TBankWindowHost host;
        host.warehouse = &warehouse;
        host.createReportView = [](QWidget *parent) {
            return std::make_unique<TStockReportView>(
                [] {
                    return StockReportContext{u"1403/02/01"_s, u"نکته"_s};
                },
                parent);
        };
        TfrmBank window(host);
        window.RefreshFilterSearchMenus();
        window.UpdateCaptions();
        window.resize(1100, 760);
        window.show();
        window.ShowStockReport(TReportType::rtAll);
        QApplication::processEvents();
        auto *preview = window.findChild<Report::ReportPreview *>();
        ASSERT_NE(preview, nullptr);
        EXPECT_GE(preview->pageCount(), 2);
        const QImage picture = window.grab().toImage();
        // Pictures are written only when DURVAN_PICTURES names a folder; otherwise only the
        // preview's page count is checked.
        const QByteArray folder = qgetenv("DURVAN_PICTURES");
        if (!folder.isEmpty())
        {
            QDir().mkpath(QString::fromLocal8Bit(folder));
            picture.save(QString::fromLocal8Bit(folder)
                         + (dark ? u"/stock-report-dark.png"_s : u"/stock-report-light.png"_s));
            Report::renderPageImage(*preview->report(), 0, 96)
                .save(QString::fromLocal8Bit(folder) + u"/stock-report-page.png"_s);
        }
    }
    // Puts the white theme back so later tests do not run under the dark one.
    SetApplicationTheme(TQVTheme::mtWhite);
}

// The warehouse window moves through the report's sheets and prints them through the program's
// preview and print dialog.
TEST(StockReportView, MovesBetweenSheetsAndPrintsThemAll)
{
    ProgramLook look;
    TStockReportView view([] { return StockReportContext{u"1403/02/01"_s, u"نکته"_s}; }, nullptr);
    // Before any report is shown there is no page, so the index is -1.
    EXPECT_EQ(view.PageIndex(), -1);
    int changes = 0;
    view.setOnPageChanged([&changes] { ++changes; });
    view.ShowReport(BuildStockReport(shortGoods(), StockReportOptions()));
    ASSERT_GE(view.PageCount(), 2);
    EXPECT_EQ(view.PageIndex(), 0);
    // Paging stops at the ends: PriorPage on the first sheet and NextPage on the last leave the
    // index where it is.
    view.PriorPage();
    EXPECT_EQ(view.PageIndex(), 0);
    view.LastPage();
    view.NextPage();
    EXPECT_EQ(view.PageIndex(), view.PageCount() - 1);
    view.FirstPage();
    EXPECT_EQ(view.PageIndex(), 0);
    EXPECT_GE(changes, 3);

    QTemporaryDir folder;
    const QString pdf = folder.filePath(u"stock.pdf"_s);
    // A dialog answer of false cancels printing, so no PDF is written.
    Report::setPrintDialogAnswer([](QPrinter &, QWidget *) { return false; });
    view.Print();
    EXPECT_FALSE(QFile::exists(pdf));
    Report::setPrintDialogAnswer([&pdf](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    view.Print();
    // Clears the answer set for this test.
    Report::setPrintDialogAnswer({});
    const std::unique_ptr<Poppler::Document> printed = Poppler::Document::load(pdf);
    ASSERT_TRUE(printed);
    EXPECT_EQ(printed->numPages(), view.PageCount());
}
