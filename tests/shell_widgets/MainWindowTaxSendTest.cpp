// From the ribbon to the tax system and back, as a new user sends an invoice: the send action,
// the column map, the tax invoice editor, the send queue, the fake tax API, and the result in the
// document and on the ribbon.

#include <gtest/gtest.h>

#include <QDir>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include "TaxApiTestSupport.h"
#include "WindowTestSupport.h"
#include "app/TaxWiring.h"
#include "foundation/CurrencyFunctions.h"
#include "foundation/DurvanDefines.h"
#include "foundation/FileFunctions.h"
#include "foundation/SecretStore.h"
#include "foundation/SolarCalendar.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVDForm.h"
#include "sheet/DurvanDocument.h"
#include "sheet/DurvanFileOptions.h"
#include "sheet/QVGrideModel.h"
#include "sheet/widgets/QVGride.h"
#include "shell/window_api/TAction.h"
#include "support/TaxRoad.h"
#include "support/TopLevels.h"
#include "tax/ITaxEditorWindow.h"
#include "tax/LevycoreTypes.h"
#include "tax/TaxAutoCalc.h"
#include "tax/TaxCalendar.h"
#include "tax/TaxQueueHost.h"
#include "tax/widgets/TaxEditorGrids.h"
#include "tax/widgets/UnitfrmQTax.h"
#include "tax/widgets/UnitfrmQTaxSend.h"
#include "tax/widgets/UnitfrmTaxMap.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using DurvanTest::topLevel;

using TaxRoad::BUYER_CODE;
using TaxRoad::SELLER_CODE;
constexpr char16_t CLIENT_ID[] = u"A1B2C3";
// The product code column of the editor's lines (field position + 1).
constexpr int SSTID = 1;

QString todaySolar()
{
    const Durvan::CalendarDate today = Durvan::todaySolar();
    return u"%1/%2/%3"_s.arg(today.year).arg(today.month, 2, 10, QChar(u'0')).arg(today.day, 2, 10, QChar(u'0'));
}

// Today on Iran's calendar, the day an invoice dated today is issued on.
QString iranTodaySolar()
{
    return Durvan::Tax::dateToSolarText(TLCUtils::TaxNow().date());
}

class MainWindowTaxSend : public WindowTest::SampleSheetWindow
{
protected:
    void SetUp() override
    {
        SampleSheetWindow::SetUp();
        ASSERT_NE(fake.port(), 0);
        // The program's own message boxes are read, not clicked.
        Durvan::setDialogAnswerer([this](TQVDForm &box) {
            boxes.append(box.findChild<QLabel *>(QString::fromUtf16(Durvan::DialogLabelName))->text());
        });
        // The seller's profile as the seller page saves it: the key in the secret store, the
        // profile keeping its reference.
        TaxRoad::GiveTheSellerAProfile(secrets, QString::fromUtf16(CLIENT_ID), fake.baseUrl());
        ASSERT_FALSE(HasFailure());

        // The queue's file is the program's for the whole run; each test has its own home.
        Durvan::setTaxDbPath(Durvan::GetAppDataFolder() + u"qtax.db3"_s);
        TaxQueueTiming timing;
        timing.scale = 0.005;
        tax = std::make_unique<TaxWiring>([this] { return &secrets; }, timing);
        TShellServices withTax = services();
        withTax.Tax = &tax->services();
        startWindow(std::move(withTax));
        ASSERT_FALSE(HasFailure());
        window->ApplySettings();
        tax->AttachWindow(*window, helpers.documentCommands, prompts);
    }

    void TearDown() override
    {
        Durvan::setDialogAnswerer({});
        window.reset();
        tax.reset();
    }

    // A line of three screws at 1,000 on the sample sheet, for a company with an economic code,
    // saved where the user chose.
    void typeAndSaveInvoice()
    {
        TaxRoad::FillTaxInvoice(invoice, {{u"پیچ"_s, u"3"_s, u"عدد"_s, u"1000"_s}});
        dialogs.saveNames = {QDir(Durvan::GetDocumentsPath()).filePath(u"screws.qkf"_s)};
        window->actions().acSave->trigger();
        ASSERT_TRUE(QFile::exists(window->document().FileName()));
    }

    TaxApiTest::FakeTaxServer fake{QJsonObject{{u"registry"_s, true}}};
    SecretStore secrets{SecretStore::DefaultFileFolder()};
    std::unique_ptr<TaxWiring> tax;
    QStringList boxes;
};
} // namespace

TEST_F(MainWindowTaxSend, FromTheRibbonThroughTheEditorToTheTaxSystemAndBack)
{
    typeAndSaveInvoice();
    const QString fileName = window->document().FileName();
    ASSERT_FALSE(fileName.isEmpty());
    TAction *status = window->actions().actQTaxStatus;
    EXPECT_FALSE(status->isVisible());

    // The send: every check passes, the columns are guessed, the editor opens on the invoice.
    window->actions().actTaxSend->trigger();
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'|').toStdString();
    // The sheet keeps the tax amount in a column of its own: the map takes it as the amount, and
    // the row the rate it was printed with (10 %). Nothing was wrong, so nothing is said; every
    // send from this sheet once warned of an "incorrect" tax rate.
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    auto *editor = topLevel<TfrmQTaxSend>(u"frmQTaxSend"_s);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->ShowMapAction()->isEnabled());
    // The header from the window's report values: number, date, seller and buyer.
    EXPECT_EQ(editor->GetControlValueByFieldName(u"NO"_s),
              Durvan::CleanNumberText(invoice.Resolver().Read(u"@Number"_s), false, false));
    // A new document has no number yet: the user gives the tax invoice one.
    if (editor->GetControlValueByFieldName(u"NO"_s).isEmpty())
        editor->SetFieldText(u"NO"_s, u"12"_s);
    // The invoice is dated today: it is issued today on Iran's calendar, the clock its time is read
    // on, whatever day the machine's zone has reached.
    EXPECT_EQ(editor->GetControlValueByFieldName(u"indatim"_s), iranTodaySolar());
    EXPECT_EQ(editor->GetControlValueByFieldName(u"tins"_s), QString::fromUtf16(SELLER_CODE));
    EXPECT_EQ(editor->GetControlValueByFieldName(u"tinb"_s), QString::fromUtf16(BUYER_CODE));
    EXPECT_EQ(editor->GetControlValueByFieldName(u"tob"_s), u"2"_s);
    // The line from the invoice's table.
    TQVGrideModel &body = editor->Grids().BodyModel();
    ASSERT_GE(body.DataRowCount(), 1);
    EXPECT_EQ(body.Cell(2, 1), u"پیچ"_s);
    EXPECT_EQ(body.Cell(3, 1), u"3"_s);
    EXPECT_EQ(body.Cell(1 + TaxBodyField::vra, 1), u"10"_s);
    EXPECT_EQ(body.Cell(1 + TaxBodyField::vam, 1), u"300"_s);
    // The sheet's empty lines are no tax lines: only the row the user wrote comes along.
    ASSERT_EQ(body.DataRowCount(), 1);

    // The sheet has no product code: the editor says so, and the user types it there.
    editor->UpdateToInvoice();
    editor->UpdateToInvoice();
    const auto errors = [editor] {
        QStringList found;
        for (const TLCLog &log : editor->Logs()->Items())
        {
            if (log.LogType == TLCLogTypes::ltError)
                found.append(log.FieldName + u": "_s + log.Msg);
        }
        return found;
    };
    EXPECT_TRUE(errors().join(u'|').contains(u"sstid"_s)) << errors().join(u'|').toStdString();
    body.SetCell(SSTID, 1, u"1234567890123"_s);
    editor->UpdateToInvoice();
    editor->UpdateToInvoice();
    ASSERT_TRUE(errors().isEmpty()) << errors().join(u'|').toStdString();
    const QString shown = editor->SendPack().Invoice.header.taxid.value_or(QString());
    ASSERT_EQ(shown.size(), 22);
    // The lines' page, opened after the editor was filled behind the first: its cells are in
    // sight (the header once stayed where the editor's 30 columns had put it, an empty grid).
    editor->setActivePage(3);
    QTest::qWait(50);
    const QTableView *lines = editor->Grids().grdBody()->View();
    EXPECT_LE(lines->horizontalHeader()->offset(),
              std::max(0, lines->horizontalHeader()->length() - lines->viewport()->width()));
    // And it opens at the lines' start, where the goods' ids are typed, not at their far end.
    EXPECT_EQ(lines->horizontalHeader()->offset(), 0);
    // With DURVAN_PICTURES set, the editor's first page and its lines are kept as pictures.
    if (const QString folder = qEnvironmentVariable("DURVAN_PICTURES"); !folder.isEmpty())
    {
        editor->grab().save(QDir(folder).filePath(u"tax-editor-lines.png"_s));
        editor->setActivePage(0);
        QTest::qWait(50);
        editor->grab().save(QDir(folder).filePath(u"tax-editor-first.png"_s));
    }
    editor->setActivePage(0);

    // Sent: the editor hides, the queue's window shows, and the tax system gets the invoice
    // with the tax number the editor showed, signed with the seller's key.
    editor->btnSendClick();
    ASSERT_TRUE(TaxApiTest::waitUntil([&] { return !fake.requestsOf(u"INVOICE.V01"_s).isEmpty(); }, 60000))
        << boxes.join(u'|').toStdString() << " requests: " << fake.log().size();
    EXPECT_FALSE(editor->isVisible());
    auto *queueWindow = topLevel<TfrmQTax>(u"frmQTax"_s);
    ASSERT_NE(queueWindow, nullptr);
    EXPECT_TRUE(queueWindow->isVisible());
    const QJsonObject sent = fake.requestsOf(u"INVOICE.V01"_s).first();
    EXPECT_TRUE(sent.value(u"problems"_s).toArray().isEmpty()) << QJsonDocument(sent).toJson().toStdString();
    const QJsonObject header = sent.value(u"invoice"_s).toObject().value(u"header"_s).toObject();
    EXPECT_EQ(header.value(u"taxid"_s).toString(), shown);
    EXPECT_EQ(header.value(u"tins"_s).toString(), QString::fromUtf16(SELLER_CODE));
    EXPECT_EQ(header.value(u"tinb"_s).toString(), QString::fromUtf16(BUYER_CODE));
    // At the rate and with the tax the printed invoice shows.
    const QJsonObject line = sent.value(u"invoice"_s).toObject().value(u"body"_s).toArray().first().toObject();
    EXPECT_EQ(line.value(u"vra"_s).toDouble(), 10);
    EXPECT_EQ(line.value(u"vam"_s).toDouble(), Durvan::StrToFloatLoose(invoice.Table(0)->Cell(7, 1), -1));

    // Back: the inquiry finds it registered, the document keeps the result and the ribbon shows
    // the invoice as sent.
    ASSERT_TRUE(TaxApiTest::waitUntil([&] { return status->isVisible(); }, 60000))
        << "inquiries: " << fake.requestsOf(u"INQUIRY_BY_UID"_s).size() << ' ' << boxes.join(u'|').toStdString();
    EXPECT_EQ(status->property("ImageIndex").toInt(), 17);
    const TDurvanFileOptions *options = invoice.DocumentOptions();
    ASSERT_NE(options, nullptr);
    ASSERT_EQ(options->qtax.size(), 1);
    EXPECT_EQ(options->qtax.first().taxid, shown);
    // Written into the document file too: read afresh, it holds the result.
    TDurvanFileOptions stored;
    ASSERT_TRUE(TDurvanDocument::ReadOptions(fileName, stored));
    ASSERT_EQ(stored.qtax.size(), 1);
    EXPECT_EQ(stored.qtax.first().taxid, shown);
}

// The queue's manual entry reads the window's report values through the same names as the send.
TEST_F(MainWindowTaxSend, TheQueueReadsTheWindowsReportValues)
{
    typeAndSaveInvoice();
    const ITaxQueueHost *host = tax->queueHost();
    ASSERT_NE(host, nullptr);
    struct Case
    {
        QString name;
        QString expected;
    };
    const Case cases[] = {
        {u"@ComBCode"_s, QString::fromUtf16(SELLER_CODE)},
        {u"@CustBCode"_s, QString::fromUtf16(BUYER_CODE)},
        {u"@CustType"_s, u"حقوقی"_s},
        {u"@Date"_s, todaySolar()},
        {u"@number_"_s, invoice.Resolver().Read(u"@Number"_s)},
        {u"%PMaliyat"_s, invoice.Resolver().Read(u"%PMaliyat"_s)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(host->ReportValue(c.name), c.expected) << c.name.toStdString();
}
