// Sending an invoice to the tax system as a new user does: the seller's profile with its key, an
// invoice on the shipped sheet saved, the ribbon's send, the column map's guess, the editor, the
// fake tax API, and the result in the queue and in the document file.

#include <cstdlib>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include "JourneyHarness.h"
#include "TaxApiTestSupport.h"
#include "app/ProgramSession.h"
#include "app/TaxWiring.h"
#include "cardpay/CardPayRules.h"
#include "documents/Numbering.h"
#include "foundation/CurrencyFunctions.h"
#include "foundation/DurvanDefines.h"
#include "foundation/FileFunctions.h"
#include "foundation/QVIniFile.h"
#include "foundation/SecretStore.h"
#include "foundation/SettingsKeys.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "sheet/DurvanFileOptions.h"
#include "sheet/Invoice.h"
#include "sheet/QVGrideModel.h"
#include "sheet/widgets/QVGride.h"
#include "shell/ShellDocument.h"
#include "shell/exchange/UnitExport.h"
#include "shell/sms/InvoiceSmsValues.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/TAction.h"
#include "shell/window_api/TQVRibbonGroup.h"
#include "support/MachineZone.h"
#include "support/TaxRoad.h"
#include "support/TopLevels.h"
#include "support/WindowParts.h"
#include "tax/LevycoreTypes.h"
#include "tax/TaxAutoCalc.h"
#include "tax/TaxCalendar.h"
#include "tax/TaxEditorTexts.h"
#include "tax/TaxQueueLock.h"
#include "tax/TaxQueueTexts.h"
#include "tax/TaxQueueTypes.h"
#include "tax/widgets/TaxEditorGrids.h"
#include "tax/widgets/UnitfrmQTax.h"
#include "tax/widgets/UnitfrmQTaxSend.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using DurvanTest::topLevel;
using Journey::JourneyTest;

class TaxSendJourney : public JourneyTest
{
protected:
    // The seller's profile as the seller page keeps it: codes and address in the settings, the
    // key in the secret store with only its reference in the profile.
    void giveTheSellerAProfile(const QString &memoryId = u"A1B2C3"_s)
    {
        SecretStore secrets(SecretStore::DefaultFileFolder());
        TaxRoad::GiveTheSellerAProfile(secrets, memoryId, fake.baseUrl());
    }

    // Rows of goods for a company with an economic code, saved where the user chose, and the
    // ribbon's send: the column map's guess and the editor, ready to send. By default two rows,
    // the second one's fee and amount such as a number writer might put in exponent form (1e+05,
    // 2e+05).
    TfrmQTaxSend *editorReadyToSend(const QList<TaxRoad::GoodsLine> &goods = {
                                        {u"پیچ"_s, u"3"_s, u"عدد"_s, u"1000"_s},
                                        {u"مهره"_s, u"2"_s, u"عدد"_s, u"100000"_s}})
    {
        TaxRoad::FillTaxInvoice(invoice(), goods);
        const QString file = savedFile();
        dialogs.saveNames = {file};
        trigger(actions().acSave);
        EXPECT_TRUE(QFileInfo::exists(file));

        // The send: the map guesses the columns and takes the sheet's tax amounts as the amounts;
        // the rows take the 10 % they were printed with. Nothing was wrong, so nothing is said.
        trigger(actions().actTaxSend);
        settle();
        // Without a desktop keyring the first secret read also says, once, where secrets are kept.
        QStringList said = boxes();
        said.removeIf([](const QString &box) { return box.contains(u"/DurvanSecrets/"_s); });
        EXPECT_TRUE(said.isEmpty()) << said.join(u'|').toStdString();
        auto *editor = topLevel<TfrmQTaxSend>(u"frmQTaxSend"_s);
        if (!editor || !editor->isVisible())
        {
            ADD_FAILURE() << "the editor did not open";
            return nullptr;
        }
        // The written rows, none of the sheet's empty ones.
        TQVGrideModel &lines = editor->Grids().BodyModel();
        EXPECT_EQ(lines.DataRowCount(), goods.size());
        editor->setActivePage(3);
        settle();
        const QTableView *view = editor->Grids().grdBody()->View();
        EXPECT_LE(view->horizontalHeader()->offset(),
                  std::max(0, view->horizontalHeader()->length() - view->viewport()->width()));
        snapshot(u"tax-editor-lines"_s, editor);

        // The sheet has no product codes: the user types them, and a number when the invoice has none.
        for (int row = 1; row <= lines.DataRowCount(); ++row)
            lines.SetCell(1, row, u"123456789012"_s + QString::number(row + 2));
        if (editor->GetControlValueByFieldName(u"NO"_s).isEmpty())
            editor->SetFieldText(u"NO"_s, u"12"_s);
        editor->UpdateToInvoice();
        editor->UpdateToInvoice();
        QStringList errors;
        for (const TLCLog &log : editor->Logs()->Items())
            if (log.LogType == TLCLogTypes::ltError)
                errors.append(log.FieldName + u": "_s + log.Msg);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        return editor;
    }

    static QString savedFile() { return QDir(Durvan::GetDocumentsPath()).filePath(u"screws.qkf"_s); }

    explicit TaxSendJourney(QJsonObject fakeConfig = QJsonObject{{u"registry"_s, true}}) : fake(std::move(fakeConfig))
    {
    }

    // The ribbon group a command's button sits in.
    QString ribbonGroupOf(TAction *action) const
    {
        for (QWidget *w = ribbonButton(action); w; w = w->parentWidget())
            if (auto *group = qobject_cast<TQVRibbonGroup *>(w))
                return group->caption();
        return {};
    }

    static void clickOn(QWidget *widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton);
        settle();
    }

    static QString yes() { return Durvan::DialogButtonName(Durvan::mrYes); }
    static QString no() { return Durvan::DialogButtonName(Durvan::mrNo); }

    TaxApiTest::FakeTaxServer fake;
};

TEST_F(TaxSendJourney, TheShippedSheetsInvoiceReachesTheTaxSystemAtItsPrintedRate)
{
    const MachineZone machine("UTC");
    ASSERT_NE(fake.port(), 0);
    // The seller's profile as the seller page leaves it, on a profile the program has not started
    // on yet. (One run per test: the tax wiring ends every request of the process when it ends.)
    giveTheSellerAProfile();
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(startProgram({}, [](ProgramRunOptions &options) { options.taxTiming.scale = 0.005; }));
    ASSERT_TRUE(window().IsSheetLoaded());

    const qint64 openedAt = QDateTime::currentMSecsSinceEpoch();
    TfrmQTaxSend *editor = editorReadyToSend();
    ASSERT_NE(editor, nullptr);
    ASSERT_FALSE(HasFailure());
    Invoice &bill = invoice();
    const QString file = savedFile();
    const QString taxNumber = editor->SendPack().Invoice.header.taxid.value_or(QString());
    ASSERT_EQ(taxNumber.size(), 22);

    editor->btnSendClick();
    ASSERT_TRUE(TaxApiTest::waitUntil([&] { return !fake.requestsOf(u"INVOICE.V01"_s).isEmpty(); }, 60000))
        << boxes().join(u'|').toStdString() << " requests: " << fake.log().size() << ' '
        << (fake.log().isEmpty() ? std::string() : QJsonDocument(fake.log().first()).toJson().toStdString());
    const QJsonObject sent = fake.requestsOf(u"INVOICE.V01"_s).first();
    EXPECT_TRUE(sent.value(u"problems"_s).toArray().isEmpty());
    const QJsonObject invoiceSent = sent.value(u"invoice"_s).toObject();
    EXPECT_EQ(invoiceSent.value(u"header"_s).toObject().value(u"taxid"_s).toString(), taxNumber);
    // Issued at the moment of issue, on a machine set to UTC as on any other (the editor shows
    // hours and minutes, the seconds are the clock's).
    const qint64 issued = invoiceSent.value(u"header"_s).toObject().value(u"indatim"_s).toInteger();
    EXPECT_LE(std::abs(issued - openedAt), 120000)
        << QDateTime::fromMSecsSinceEpoch(issued, QTimeZone::utc()).toString(Qt::ISODate).toStdString();
    // The tax the printed invoice shows, row by row, at its rate.
    const QJsonArray body = invoiceSent.value(u"body"_s).toArray();
    ASSERT_EQ(body.size(), 2);
    for (int row = 0; row < 2; ++row)
    {
        EXPECT_EQ(body.at(row).toObject().value(u"vra"_s).toDouble(), 10);
        EXPECT_EQ(body.at(row).toObject().value(u"vam"_s).toDouble(),
                  Durvan::StrToFloatLoose(bill.Table(0)->Cell(7, row + 1), -1));
    }

    // The queue shows the send done, and the document file keeps the tax number.
    auto *queue = topLevel<TfrmQTax>(u"frmQTax"_s);
    ASSERT_NE(queue, nullptr);
    EXPECT_TRUE(queue->isVisible());
    ASSERT_TRUE(TaxApiTest::waitUntil(
        [&] {
            const TDurvanFileOptions *options = bill.DocumentOptions();
            return options && !options->qtax.isEmpty() && options->qtax.first().success;
        },
        60000));
    // The queue's window shows the row registered: its status column ("وضعیت") says success.
    const auto queueShowsSuccess = [queue] {
        for (const QAbstractItemView *view : queue->findChildren<QAbstractItemView *>(u"lvMain"_s))
        {
            const QAbstractItemModel *model = view->model();
            int status = -1;
            for (int column = 0; column < model->columnCount(); ++column)
                if (model->headerData(column, Qt::Horizontal).toString() == u"وضعیت"_s)
                    status = column;
            for (int row = 0; status >= 0 && row < model->rowCount(); ++row)
            {
                const QModelIndex group = model->index(row, 0);
                for (int line = 0; line < model->rowCount(group); ++line)
                    if (model->index(line, status, group).data().toInt() == static_cast<int>(TLCSendStatus::ssSuccess))
                        return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(TaxApiTest::waitUntil(queueShowsSuccess, 60000));
    settle(200);
    snapshot(u"tax-queue"_s, queue);
    TDurvanFileOptions stored;
    ASSERT_TRUE(TDurvanDocument::ReadOptions(file, stored));
    ASSERT_EQ(stored.qtax.size(), 1);
    EXPECT_EQ(stored.qtax.first().taxid, taxNumber);
    EXPECT_TRUE(stored.qtax.first().success);
}

// «عمومی» → «از برگی دیگر» on an invoice that was sent and registered: the other invoice's rows
// and fields come in, as they do on a new invoice, and the invoice stays the registered one. The
// other file's tax results came in with its rows, so the result of this invoice looked as if it
// still waited: it was written into the file once more and «نتیجه ثبت این فاکتور ... اکنون در
// فایل نوشته شد» was shown over the rows just taken in.
TEST_F(TaxSendJourney, AnotherInvoicesContentsComeIntoASentInvoice)
{
    ASSERT_NE(fake.port(), 0);
    giveTheSellerAProfile();
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(startProgram({}, [](ProgramRunOptions &options) { options.taxTiming.scale = 0.005; }));
    // The other invoice: glue, saved before.
    const QString other = QDir(Durvan::GetDocumentsPath()).filePath(u"glue.qkf"_s);
    TaxRoad::FillTaxInvoice(invoice(), {{u"چسب"_s, u"4"_s, u"عدد"_s, u"250"_s}});
    dialogs.saveNames = {other};
    trigger(actions().acSave);
    ASSERT_TRUE(QFileInfo::exists(other));
    trigger(actions().acNew);
    settle();
    ASSERT_TRUE(invoice().Table(0)->Cell(Journey::SHARH, 1).isEmpty());

    TfrmQTaxSend *editor = editorReadyToSend();
    ASSERT_NE(editor, nullptr);
    ASSERT_FALSE(HasFailure());
    const QString taxNumber = editor->SendPack().Invoice.header.taxid.value_or(QString());
    editor->btnSendClick();
    Invoice &bill = invoice();
    ASSERT_TRUE(TaxApiTest::waitUntil(
        [&] {
            const TDurvanFileOptions *options = bill.DocumentOptions();
            return options && !options->qtax.isEmpty() && options->qtax.first().success;
        },
        60000))
        << boxes().join(u'|').toStdString();
    settle(500);
    const QString file = savedFile();
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray registered = saved.readAll();
    saved.close();
    const qsizetype before = boxes().size();

    dialogs.openNames = {other};
    trigger(actions().actOpenWithoutInterface);
    // The queue reads its rows on its own thread; what it would write comes after.
    settle(1500);

    const QStringList said = boxes().mid(before);
    EXPECT_TRUE(said.isEmpty()) << said.join(u'|').toStdString();
    // The other invoice's row comes in after the rows the invoice holds, as a template's would.
    EXPECT_EQ(bill.Table(0)->Cell(Journey::SHARH, 1), u"پیچ"_s);
    EXPECT_EQ(bill.Table(0)->Cell(Journey::SHARH, 2), u"مهره"_s);
    EXPECT_EQ(bill.Table(0)->Cell(Journey::SHARH, 3), u"چسب"_s);
    EXPECT_EQ(bill.Table(0)->Cell(Journey::COUNT, 3), u"4"_s);
    EXPECT_TRUE(bill.Table(0)->Cell(Journey::SHARH, 4).isEmpty());
    // Still the registered invoice, under its own name, with its result; the change waits for a save.
    EXPECT_EQ(window().document().FileName(), file);
    EXPECT_TRUE(window().document().Changed());
    const TDurvanFileOptions *options = bill.DocumentOptions();
    ASSERT_NE(options, nullptr);
    ASSERT_EQ(options->qtax.size(), 1);
    EXPECT_EQ(options->qtax.first().taxid, taxNumber);
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), registered) << "the file is written by the user's save alone";
}

// With Gregorian dates on («تاریخ میلادی» on the settings tab), the invoice's date box holds today's
// Gregorian date. The editor took it for a solar one ("2026/12/16" in its solar picker), found the
// issue time in the future and kept «ارسال» off. It takes the invoice's day in solar dates; the tax
// id and the issue time follow that day. The invoice's other readers of its date keep theirs: the
// name offered shows the date as the window does, the number's date part is solar as set.
TEST_F(TaxSendJourney, WithGregorianDatesShownTheInvoiceGoesOutOnItsSolarDay)
{
    const MachineZone machine("America/New_York");
    ASSERT_NE(fake.port(), 0);
    giveTheSellerAProfile();
    ASSERT_FALSE(HasFailure());
    // Numbers made of today's solar date and a counter.
    {
        TQVIniFiles settings(Durvan::OptionsIniPath());
        Durvan::NumberingParts parts{};
        parts[0] = {int(Durvan::TNumbering::ntDate), QString()};
        parts[1] = {int(Durvan::TNumbering::ntIncrement), u"7"_s};
        Durvan::WriteNumberingParts(settings, 0, parts);
        ASSERT_TRUE(settings.SaveToFile(Durvan::OptionsIniPath()).ok());
    }
    ASSERT_FALSE(startProgram({}, [](ProgramRunOptions &options) { options.taxTiming.scale = 0.005; }));
    trigger(actions().actMiladiDate);
    settle();
    ASSERT_TRUE(actions().actMiladiDate->isChecked());
    const QDate today = QDate::currentDate();
    EXPECT_EQ(invoice().Date(), today.toString(u"yyyy/MM/dd"_s));

    TfrmQTaxSend *editor = editorReadyToSend();
    ASSERT_NE(editor, nullptr);
    ASSERT_FALSE(HasFailure());
    // Today in solar dates, on Iran's clock as every invoice of today.
    EXPECT_EQ(editor->GetControlValueByFieldName(u"indatim"_s),
              Durvan::Tax::dateToSolarText(TLCUtils::TaxNow().date()));
    EXPECT_TRUE(editor->findChild<QWidget *>(u"btnSend"_s)->isEnabled());
    snapshot(u"tax-editor-gregorian-invoice"_s, editor);
    ASSERT_FALSE(dialogs.proposals.isEmpty());
    EXPECT_TRUE(dialogs.proposals.last().startsWith(today.toString(u"yyyy-MM-dd"_s)))
        << dialogs.proposals.last().toStdString();
    const QString solarDigits = Durvan::Tax::dateToSolarText(today).remove(u'/');
    EXPECT_TRUE(invoice().Number().startsWith(solarDigits)) << invoice().Number().toStdString();
    EXPECT_EQ(editor->GetControlValueByFieldName(u"NO"_s), Durvan::CleanNumberText(invoice().Number(), false, false));

    const qint64 openedAt = QDateTime::currentMSecsSinceEpoch();
    editor->btnSendClick();
    ASSERT_TRUE(TaxApiTest::waitUntil([&] { return !fake.requestsOf(u"INVOICE.V01"_s).isEmpty(); }, 60000))
        << boxes().join(u'|').toStdString();
    const QJsonObject header =
        fake.requestsOf(u"INVOICE.V01"_s).first().value(u"invoice"_s).toObject().value(u"header"_s).toObject();
    const qint64 issued = header.value(u"indatim"_s).toInteger();
    EXPECT_LE(std::abs(issued - openedAt), 120000)
        << QDateTime::fromMSecsSinceEpoch(issued, QTimeZone::utc()).toString(Qt::ISODate).toStdString();
    bool serialRead = false;
    const qint64 serial = header.value(u"inno"_s).toString().toLongLong(&serialRead, 16);
    ASSERT_TRUE(serialRead);
    EXPECT_EQ(header.value(u"taxid"_s).toString(),
              TLCUtils::GetTaxId(u"A1B2C3"_s, TLCUtils::TaxDayNumber(issued), serial));
}

// With «تاریخ میلادی» on, the seller types the invoice's solar date into the date box (today's,
// which is also a Gregorian day as written). The box keeps it as the solar date typed; the editor
// read it as a Gregorian day, showed 0784/07/04 and kept «ارسال» off over the invoice number. It
// takes the date as the box does, and the invoice goes out on that day.
TEST_F(TaxSendJourney, ASolarDateTypedWithGregorianDatesShownGoesOutOnThatDay)
{
    const MachineZone machine("America/New_York");
    ASSERT_NE(fake.port(), 0);
    giveTheSellerAProfile();
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(startProgram({}, [](ProgramRunOptions &options) { options.taxTiming.scale = 0.005; }));
    trigger(actions().actMiladiDate);
    settle();
    ASSERT_TRUE(actions().actMiladiDate->isChecked());
    const QString solarToday = Durvan::Tax::dateToSolarText(QDate::currentDate());
    auto *dateBox = window().findChild<QLineEdit *>(u"txtDate"_s);
    ASSERT_NE(dateBox, nullptr);
    // The box's text as the date roads set it.
    dateBox->setText(solarToday);
    settle();
    ASSERT_EQ(invoice().Date(), solarToday);

    TfrmQTaxSend *editor = editorReadyToSend();
    ASSERT_NE(editor, nullptr);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(editor->GetControlValueByFieldName(u"indatim"_s),
              Durvan::Tax::dateToSolarText(TLCUtils::TaxNow().date()));
    EXPECT_TRUE(editor->findChild<QWidget *>(u"btnSend"_s)->isEnabled());
    // The issue date on the editor's first page.
    editor->setActivePage(0);
    settle();
    snapshot(u"tax-editor-solar-date-typed-under-gregorian"_s, editor);

    const qint64 openedAt = QDateTime::currentMSecsSinceEpoch();
    editor->btnSendClick();
    ASSERT_TRUE(TaxApiTest::waitUntil([&] { return !fake.requestsOf(u"INVOICE.V01"_s).isEmpty(); }, 60000))
        << boxes().join(u'|').toStdString();
    const qint64 issued = fake.requestsOf(u"INVOICE.V01"_s)
                              .first()
                              .value(u"invoice"_s)
                              .toObject()
                              .value(u"header"_s)
                              .toObject()
                              .value(u"indatim"_s)
                              .toInteger();
    EXPECT_LE(std::abs(issued - openedAt), 120000)
        << QDateTime::fromMSecsSinceEpoch(issued, QTimeZone::utc()).toString(Qt::ISODate).toStdString();
}

// Counts typed as the grid takes calculations: the tax system gets the amounts the grid computed
// (5, 12 and 3,000) and the paper's total. Copied as typed and read loosely, "2x1500" at 7 went
// out as 21,500 items worth 150,500, and the invoice's total as many times the paper's.
TEST_F(TaxSendJourney, CountsTypedAsCalculationsLeaveAsTheAmountsTheGridComputed)
{
    const MachineZone machine("America/New_York");
    ASSERT_NE(fake.port(), 0);
    giveTheSellerAProfile();
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(startProgram({}, [](ProgramRunOptions &options) { options.taxTiming.scale = 0.005; }));
    const QList<TaxRoad::GoodsLine> goods = {{u"پیچ"_s, u"2.5*2"_s, u"عدد"_s, u"1000"_s},
                                             {u"مهره"_s, u"2*3x4/2"_s, u"عدد"_s, u"1000"_s},
                                             {u"واشر"_s, u"2x1500"_s, u"عدد"_s, u"7"_s}};
    TfrmQTaxSend *editor = editorReadyToSend(goods);
    ASSERT_NE(editor, nullptr);
    ASSERT_FALSE(HasFailure());
    // The invoice keeps what was typed; the editor shows the counts it will send.
    Invoice &bill = invoice();
    const TQVGrideModel &lines = editor->Grids().BodyModel();
    const QStringList counts{u"5"_s, u"12"_s, u"3,000"_s};
    for (int row = 1; row <= 3; ++row)
    {
        EXPECT_EQ(bill.Table(0)->Cell(2, row), goods.at(row - 1).amount);
        EXPECT_EQ(lines.Cell(1 + TaxBodyField::am, row), counts.at(row - 1));
    }
    snapshot(u"tax-editor-typed-counts"_s, editor);
    // The invoice's other readers take the grid's figures as well: the card reader is asked for the
    // paper's total, an SMS gives the sums, a spreadsheet the counts.
    EXPECT_EQ(bill.TotalText(), u"41,800"_s);
    EXPECT_EQ(Durvan::CardPay::payAmountFromTotal(bill.TotalText(), false).value(), 41800);
    EXPECT_EQ(InvoiceSmsValues(bill, {}).ResolveDynamicTextEqual(u"مبلغ کل"_s), u"38,000"_s);
    QStringList exported;
    for (const QStringList &row : Durvan::InvoiceTableRows(*bill.Table(0), false).mid(0, 3))
        exported.append(row.value(1));
    EXPECT_EQ(exported, counts);

    editor->btnSendClick();
    ASSERT_TRUE(TaxApiTest::waitUntil([&] { return !fake.requestsOf(u"INVOICE.V01"_s).isEmpty(); }, 60000))
        << boxes().join(u'|').toStdString();
    const QJsonObject sent = fake.requestsOf(u"INVOICE.V01"_s).first();
    EXPECT_TRUE(sent.value(u"problems"_s).toArray().isEmpty());
    const QJsonObject packet = sent.value(u"invoice"_s).toObject();
    const QJsonArray body = packet.value(u"body"_s).toArray();
    ASSERT_EQ(body.size(), 3);
    const double amounts[] = {5, 12, 3000};
    for (int row = 0; row < 3; ++row)
    {
        SCOPED_TRACE(row);
        const QJsonObject line = body.at(row).toObject();
        EXPECT_EQ(line.value(u"am"_s).toDouble(), amounts[row]);
        EXPECT_EQ(line.value(u"prdis"_s).toDouble(), Durvan::StrToFloatLoose(bill.Table(0)->Cell(5, row + 1), -1));
        EXPECT_EQ(line.value(u"vra"_s).toDouble(), 10);
        EXPECT_EQ(line.value(u"vam"_s).toDouble(), Durvan::StrToFloatLoose(bill.Table(0)->Cell(7, row + 1), -1));
        EXPECT_EQ(line.value(u"tsstam"_s).toDouble(), Durvan::StrToFloatLoose(bill.Table(0)->Cell(8, row + 1), -1));
    }
    EXPECT_EQ(packet.value(u"header"_s).toObject().value(u"tbill"_s).toDouble(), bill.Total());
    EXPECT_EQ(bill.Total(), 41800);
}

// A return on the shipped sheet (-2 x 700, tax -140) reached the editor with rate 0 and tax 0 after
// a notice asking for its rate; a user who clicked through sent the invoice with 140 more tax than
// the paper shows. The return's rate is its own 10 %, nothing is asked, and the packet carries the
// paper's tax.
TEST_F(TaxSendJourney, AReturnsRowLeavesWithItsRateAndThePapersTax)
{
    ASSERT_NE(fake.port(), 0);
    giveTheSellerAProfile();
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(startProgram({}, [](ProgramRunOptions &options) { options.taxTiming.scale = 0.005; }));
    TfrmQTaxSend *editor =
        editorReadyToSend({{u"پیچ"_s, u"3"_s, u"عدد"_s, u"1000"_s}, {u"پیچ مرجوعی"_s, u"-2"_s, u"عدد"_s, u"700"_s}});
    ASSERT_NE(editor, nullptr);
    ASSERT_FALSE(HasFailure());
    Invoice &bill = invoice();
    ASSERT_EQ(Durvan::StrToFloatLoose(bill.Table(0)->Cell(7, 2), 0), -140);
    const TQVGrideModel &lines = editor->Grids().BodyModel();
    EXPECT_EQ(lines.Cell(1 + TaxBodyField::vra, 2), u"10"_s);
    EXPECT_EQ(lines.Cell(1 + TaxBodyField::vam, 2), u"-140"_s);

    editor->btnSendClick();
    ASSERT_TRUE(TaxApiTest::waitUntil([&] { return !fake.requestsOf(u"INVOICE.V01"_s).isEmpty(); }, 60000))
        << boxes().join(u'|').toStdString();
    const QJsonObject packet = fake.requestsOf(u"INVOICE.V01"_s).first().value(u"invoice"_s).toObject();
    const double paperTax =
        Durvan::StrToFloatLoose(bill.Table(0)->Cell(7, 1), 0) + Durvan::StrToFloatLoose(bill.Table(0)->Cell(7, 2), 0);
    EXPECT_EQ(packet.value(u"header"_s).toObject().value(u"tvam"_s).toDouble(), paperTax);
    EXPECT_EQ(packet.value(u"body"_s).toArray().at(1).toObject().value(u"vra"_s).toDouble(), 10);
}

// The queue's window stays open on top of the main window; closing the main window still ends the
// program, lets go of the queue for the next start, and leaves no window behind.
TEST_F(TaxSendJourney, ClosingTheMainWindowEndsTheProgramWithTheQueueWindowOpen)
{
    giveTheSellerAProfile();
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(startProgram({}, [](ProgramRunOptions &options) { options.taxTiming.scale = 0.005; }));
    trigger(actions().actTaxStatus);
    settle();
    auto *queue = topLevel<TfrmQTax>(u"frmQTax"_s);
    ASSERT_NE(queue, nullptr);
    ASSERT_TRUE(queue->isVisible());
    // The user clicks into the queue's list, then goes back to the main window and closes it as
    // its title bar's close button does.
    if (auto *list = queue->findChild<QAbstractItemView *>(u"lvMain"_s))
        QTest::mouseClick(list->viewport(), Qt::LeftButton);
    activateMainWindow();
    ASSERT_TRUE(window().windowHandle());
    window().windowHandle()->close();
    settle(200);

    EXPECT_TRUE(runEnded());
    EXPECT_FALSE(window().isVisible());
    EXPECT_FALSE(queue->isVisible());
    // The queue is free for the next start.
    TaxQueueLock next(Durvan::TaxDbPath());
    EXPECT_TRUE(next.tryLock());
    EXPECT_FALSE(next.takeTakenOver());
}

// The tax system takes its time over the invoice: closing the program meanwhile asks first.
class TaxSendUnderWayJourney : public TaxSendJourney
{
protected:
    TaxSendUnderWayJourney()
        : TaxSendJourney(QJsonObject{{u"packets"_s, QJsonObject{{u"INVOICE.V01"_s, u"DELAY"_s}}}, {u"delay"_s, 8}})
    {
    }
};

TEST_F(TaxSendUnderWayJourney, ClosingWhileAnInvoiceIsOnItsWayAsksFirst)
{
    giveTheSellerAProfile();
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(startProgram({}, [](ProgramRunOptions &options) { options.taxTiming.scale = 0.005; }));
    TfrmQTaxSend *editor = editorReadyToSend();
    ASSERT_NE(editor, nullptr);
    editor->btnSendClick();
    ASSERT_TRUE(TaxApiTest::waitUntil([this] { return session().tax()->Sending(); }, 30000));

    // The user stays: the program goes on with its send.
    answerBoxes({u"btnNo"_s});
    activateMainWindow();
    window().windowHandle()->close();
    settle(200);
    ASSERT_FALSE(boxes().isEmpty());
    EXPECT_EQ(boxes().last(), TaxQueueTexts::EndWhileSending());
    EXPECT_TRUE(window().isVisible());
    EXPECT_FALSE(runEnded());

    // The user leaves: the program ends; the row is asked about by the next run.
    answerBoxes({u"btnYes"_s});
    window().windowHandle()->close();
    settle(200);
    EXPECT_TRUE(runEnded());
    EXPECT_FALSE(window().isVisible());
}
} // namespace

namespace
{
// A fresh profile whose seller page was never opened: the send says what the seller lacks, and
// asks nothing about unsaved changes to a page nobody typed into.
TEST_F(TaxSendJourney, AFreshProfileIsNotAskedToSaveTheSellerPage)
{
    ASSERT_FALSE(startProgram());
    TaxRoad::FillTaxInvoice(invoice(), {{u"پیچ"_s, u"3"_s, u"عدد"_s, u"1000"_s}});
    dialogs.saveNames = {savedFile()};
    trigger(actions().acSave);
    ASSERT_TRUE(QFileInfo::exists(savedFile()));
    const qsizetype before = boxes().size();
    trigger(actions().actTaxSend);
    settle();
    const QStringList said = boxes().mid(before);
    ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
    EXPECT_EQ(said.first(), u"شماره اقتصادی فروشنده الزامی است"_s);
    EXPECT_EQ(topLevel<TfrmQTaxSend>(u"frmQTaxSend"_s), nullptr);
}

// A seller on a fresh profile: the memory id corrected on the seller page and not saved, an
// invoice the options give no number, its number typed in the editor; then the same invoice sent
// again, and an invoice typed by hand in the queue window.
TEST_F(TaxSendJourney, TheTypedNumberIsTheDocumentsAndARegisteredInvoiceIsRevisedNotSentAgain)
{
    ASSERT_NE(fake.port(), 0);
    // The profile as saved holds a mistyped memory id.
    giveTheSellerAProfile(u"A1B2C3D4E"_s);
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(startProgram({}, [](ProgramRunOptions &options) { options.taxTiming.scale = 0.005; }));
    EXPECT_EQ(ribbonGroupOf(actions().actTaxSend), u"سامانه مودیان"_s);
    EXPECT_EQ(ribbonGroupOf(actions().actQTaxStatus), u"سامانه مودیان"_s);
    EXPECT_EQ(ribbonGroupOf(actions().actServiceSendSMS), u"سرویس پیامک"_s);

    Invoice &bill = invoice();
    TaxRoad::FillTaxInvoice(bill, {{u"پیچ"_s, u"3"_s, u"عدد"_s, u"1000"_s}});
    const QString file = QDir(Durvan::GetDocumentsPath()).filePath(u"bolts.qkf"_s);
    dialogs.saveNames = {file};
    trigger(actions().acSave);
    ASSERT_TRUE(QFileInfo::exists(file));
    ASSERT_TRUE(bill.Number().isEmpty()) << "a fresh profile numbers no invoice";

    // The memory id corrected on the seller page, the caret still in the box.
    QTabBar *pages = PageTabsOf(window());
    QTest::mouseClick(pages, Qt::LeftButton, {}, pages->tabRect(TfrmDurvanMain::tsShoper).center());
    settle();
    auto *memoryId = window().findChild<QLineEdit *>(u"edtComTaxId"_s);
    ASSERT_NE(memoryId, nullptr);
    ASSERT_TRUE(memoryId->isVisible());
    QTest::mouseClick(memoryId, Qt::LeftButton);
    memoryId->selectAll();
    type(u"A1B2C3"_s, memoryId);
    settle();
    // The send asks first; declined, nothing goes and the saved profile stays as it was.
    answerBoxes({no()});
    trigger(actions().actTaxSend);
    settle();
    ASSERT_FALSE(boxes().isEmpty());
    EXPECT_TRUE(boxes().last().contains(u"صفحه فروشنده"_s)) << boxes().last().toStdString();
    EXPECT_EQ(topLevel<TfrmQTaxSend>(u"frmQTaxSend"_s), nullptr);
    // Agreed, the page is saved and the invoice goes under what it shows.
    answerBoxes({yes()});
    trigger(actions().actTaxSend);
    settle();
    QString savedId;
    TQVIniFiles(Durvan::OptionsIniPath())
        .ReadString(Durvan::SellerProfileSection(1), u"edtComTaxId.Text"_s, QString(), savedId);
    EXPECT_EQ(savedId, u"A1B2C3"_s);
    auto *editor = topLevel<TfrmQTaxSend>(u"frmQTaxSend"_s);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());

    // The editor asks for the number the invoice lacks; the seller types it there.
    auto *number = editor->findChild<QLineEdit *>(u"edtNO"_s);
    ASSERT_NE(number, nullptr);
    EXPECT_TRUE(number->text().isEmpty());
    EXPECT_FALSE(number->isReadOnly());
    editor->setActivePage(0);
    settle();
    QTest::mouseClick(number, Qt::LeftButton);
    type(u"12"_s, number);
    editor->Grids().BodyModel().SetCell(1, 1, u"1234567890123"_s);
    editor->UpdateToInvoice();
    editor->UpdateToInvoice();
    QStringList errors;
    for (const TLCLog &log : editor->Logs()->Items())
        if (log.LogType == TLCLogTypes::ltError)
            errors.append(log.FieldName + u": "_s + log.Msg);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    const QString taxNumber = editor->SendPack().Invoice.header.taxid.value_or(QString());
    clickOn(editor->findChild<QWidget *>(u"btnSend"_s));
    ASSERT_TRUE(TaxApiTest::waitUntil([&] { return !fake.requestsOf(u"INVOICE.V01"_s).isEmpty(); }, 60000));
    const QJsonObject header =
        fake.requestsOf(u"INVOICE.V01"_s).first().value(u"invoice"_s).toObject().value(u"header"_s).toObject();
    EXPECT_EQ(header.value(u"inno"_s).toString(), u"000000000C"_s);
    // The printed invoice carries the number registered: in the window and in its file.
    EXPECT_EQ(bill.Number(), u"12"_s);
    EXPECT_EQ(readDocument(file).value(u"@Number"_s), u"12"_s);
    ASSERT_TRUE(TaxApiTest::waitUntil(
        [&] {
            const TDurvanFileOptions *options = bill.DocumentOptions();
            return options && !options->qtax.isEmpty() && options->qtax.first().success;
        },
        60000));

    // Sent again: the seller is told it stands registered and is offered its correction.
    answerBoxes({yes()});
    const qsizetype said = boxes().size();
    trigger(actions().actTaxSend);
    settle();
    ASSERT_GT(boxes().size(), said);
    EXPECT_TRUE(boxes().at(said).contains(taxNumber)) << boxes().at(said).toStdString();
    editor = topLevel<TfrmQTaxSend>(u"frmQTaxSend"_s);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->findChild<QComboBox *>(u"cmbIns"_s)->currentIndex(), 1);
    EXPECT_EQ(editor->findChild<QLineEdit *>(u"edtIrtaxid"_s)->text(), taxNumber);
    // The goods id typed for the first send is kept for its goods: not typed again.
    EXPECT_EQ(editor->Grids().BodyModel().Cell(1, 1), u"1234567890123"_s);
    // The options number nothing: the correction's number box is empty and says why.
    number = editor->findChild<QLineEdit *>(u"edtNO"_s);
    EXPECT_TRUE(number->text().isEmpty());
    EXPECT_EQ(number->placeholderText(), TaxEditorTexts::NumberingOff());
    snapshot(u"tax-editor-correction"_s, editor);
    editor->hide();

    // An invoice typed by hand starts empty: a main invoice, no reference, no borrowed number.
    auto *queue = topLevel<TfrmQTax>(u"frmQTax"_s);
    ASSERT_NE(queue, nullptr);
    queue->show();
    settle();
    clickOn(queue->findChild<QWidget *>(u"btnAddManualy"_s));
    editor = topLevel<TfrmQTaxSend>(u"frmQTaxSend"_s);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->findChild<QComboBox *>(u"cmbIns"_s)->currentIndex(), 0);
    EXPECT_TRUE(editor->findChild<QLineEdit *>(u"edtIrtaxid"_s)->text().isEmpty());
    number = editor->findChild<QLineEdit *>(u"edtNO"_s);
    EXPECT_NE(number->text(), u"12"_s);
    EXPECT_NE(number->text(), u"100"_s);
    EXPECT_EQ(number->placeholderText(), TaxEditorTexts::NumberingOff());
    EXPECT_TRUE(editor->Grids().BodyModel().Cell(2, 1).isEmpty());
}
} // namespace
