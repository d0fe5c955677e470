// The tax invoice editor offscreen: its validation cycle on screen, the visibility rules and the
// send into a queue on a file of the test's own.

#include <gtest/gtest.h>

#include <cstdlib>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "TaxApiTestSupport.h"
#include "TaxQueueTestSupport.h"
#include "foundation/CurrencyFunctions.h"
#include "foundation/QVDialogRules.h"
#include "foundation/SolarCalendar.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/QVDForm.h"
#include "foundation/widgets/QVStdCtrls.h"
#include "sheet/QVGrideModel.h"
#include "sheet/widgets/QVGride.h"
#include "support/DateTyping.h"
#include "support/MachineZone.h"
#include "support/NumberKeys.h"
#include "support/TempHome.h"
#include "support/TypedNumbers.h"
#include "tax/LevycoreTypes.h"
#include "tax/LevycoreValidation.h"
#include "tax/TaxCalendar.h"
#include "tax/TaxEditorTexts.h"
#include "tax/TaxPrivateKey.h"
#include "tax/TaxQueueProgram.h"
#include "tax/widgets/TaxEditorGrids.h"
#include "tax/widgets/TaxEditorKeeper.h"
#include "tax/widgets/UnitfrmQTaxSend.h"
#include "tax/widgets/UnitfrmTaxMap.h"

using namespace Qt::Literals::StringLiterals;
using namespace TaxQueueTest;

namespace
{
// Body columns of the grid: field position + 1.
constexpr int SSTID = 1, SSTT = 2, AM = 3, MU = 4, FEE = 6, VRA = 15;

class TaxEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        links.queue = &f.queue();
        links.nextNumber = [this] { return numbering; };
        links.numberToDocument = [this](const QString &file, const QString &number) { kept.append({file, number}); };
        editor = std::make_unique<TfrmQTaxSend>(links);
        QObject::connect(editor.get(), &TfrmQTaxSend::packQueued, editor.get(),
                         [this](const TLCSendPack &pack) { queued.append(pack); });
    }

    QLineEdit *edit(const QString &name) const { return editor->findChild<QLineEdit *>(name); }
    QComboBox *list(const QString &name) const { return editor->findChild<QComboBox *>(name); }
    QWidget *sendButton() const { return editor->findChild<TQVColorButton *>(u"btnSend"_s); }
    TQVGrideModel &body() const { return editor->Grids().BodyModel(); }

    // A type 1 sale of three pieces at 1,000 with 9 % tax, by a seller with a tax memory id.
    void fillValidSale()
    {
        TLCSendPack &pack = editor->SendPack();
        pack.ClientId = u"A1B2C3"_s;
        pack.Url = u"https://tax.example/req/api/"_s;
        pack.PrivateKey = f.keyReference;
        editor->SetFieldText(u"tins"_s, u"14000000000"_s);
        editor->SetFieldText(u"tinb"_s, u"10101010101"_s);
        list(u"cmbTob"_s)->setCurrentIndex(1);
        body().SetCell(SSTID, 1, u"1234567890123"_s);
        body().SetCell(SSTT, 1, u"کالا"_s);
        body().SetCell(AM, 1, u"3"_s);
        body().SetCell(MU, 1, u"عدد"_s);
        body().SetCell(FEE, 1, u"1000"_s);
        body().SetCell(VRA, 1, u"9"_s);
        cycle();
    }

    // One validation cycle, as the timer runs it, and one more for the totals it wrote.
    void cycle()
    {
        editor->UpdateToInvoice();
        editor->UpdateToInvoice();
    }

    QStringList errors() const
    {
        QStringList fields;
        for (const TLCLog &log : editor->Logs()->Items())
        {
            if (log.LogType == TLCLogTypes::ltError)
                fields.append(log.FieldName + u": "_s + log.Msg);
        }
        return fields;
    }

    void send()
    {
        const qsizetype before = queued.size();
        editor->btnSendClick();
        TaxApiTest::waitUntil([&] { return queued.size() > before; }, 5000);
    }

    QueueFixture f{false};
    TfrmQTaxSend::Links links;
    // What the options' numbering gives next; empty while it numbers nothing.
    Durvan::Result<QString> numbering = QString();
    // The numbers written back into documents, with their files.
    QList<std::pair<QString, QString>> kept;
    std::unique_ptr<TfrmQTaxSend> editor;
    QList<TLCSendPack> queued;
};
} // namespace

TEST_F(TaxEditor, ValidSaleEnablesSendAndEmptyNumberDisablesIt)
{
    fillValidSale();
    EXPECT_EQ(errors(), QStringList());
    EXPECT_TRUE(sendButton()->isEnabled());
    EXPECT_EQ(edit(u"edtTbill"_s)->text(), u"3,270"_s);

    edit(u"edtNO"_s)->clear();
    editor->UpdateToInvoice();
    auto *number = dynamic_cast<QVBordered *>(edit(u"edtNO"_s));
    EXPECT_EQ(number->StateStatus(), TQVStateStatus::ssError);
    EXPECT_EQ(edit(u"edtNO"_s)->toolTip(), u"مقداری وارد نشده است."_s);
    EXPECT_FALSE(sendButton()->isEnabled());
}

// An invoice whose save gives it its number: the editor shows that number, or, when the save
// cannot foretell it, says the number comes with the save.
TEST_F(TaxEditor, AnInvoiceNumberedBySavingShowsOrAnnouncesItsNumber)
{
    TaxEditorFill fill;
    fill.header.numberOnSave = true;
    fill.header.number = u"0043"_s;
    editor->FillFromInvoice(fill);
    EXPECT_EQ(edit(u"edtNO"_s)->text(), u"0043"_s);
    fill.header.number.clear();
    editor->FillFromInvoice(fill);
    EXPECT_TRUE(edit(u"edtNO"_s)->text().isEmpty());
    EXPECT_EQ(edit(u"edtNO"_s)->placeholderText(), TaxEditorTexts::NumberOnSave());
    fill.header.numberOnSave = false;
    editor->FillFromInvoice(fill);
    EXPECT_TRUE(edit(u"edtNO"_s)->placeholderText().isEmpty());
}

// The number registered with the tax system is the printed invoice's: the document's own, or,
// for a document without one, the one typed here, which the document then takes.
TEST_F(TaxEditor, TheNumberSentIsTheDocumentsOwnOrGoesBackIntoTheDocument)
{
    struct Case
    {
        const char *what;
        QString documentNumber;
        QString typed;
        quint64 sent;
        QList<std::pair<QString, QString>> kept;
    };
    const QString file = u"/docs/invoice.qkf"_s;
    const QList<Case> cases{
        {"the document's number, which typing does not change", u"57"_s, u"9"_s, 57, {}},
        {"no number in the document: the typed one goes back", QString(), u"12"_s, 12, {{file, u"12"_s}}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        kept.clear();
        queued.clear();
        editor = std::make_unique<TfrmQTaxSend>(links);
        QObject::connect(editor.get(), &TfrmQTaxSend::packQueued, editor.get(),
                         [this](const TLCSendPack &pack) { queued.append(pack); });
        TaxEditorFill fill;
        fill.header.number = c.documentNumber;
        fill.header.date = editor->GetControlValueByFieldName(u"indatim"_s);
        fill.pack.FileName = file;
        fill.bodyRows = {QStringList()};
        editor->FillFromInvoice(fill);
        fillValidSale();
        editor->show();
        QLineEdit *number = edit(u"edtNO"_s);
        EXPECT_EQ(number->text(), c.documentNumber);
        number->setFocus();
        number->selectAll();
        QTest::keyClicks(number, c.typed);
        cycle();
        send();
        ASSERT_EQ(queued.size(), 1) << errors().join(u'|').toStdString();
        EXPECT_EQ(queued.first().Invoice.header.inno, u"%1"_s.arg(c.sent, 10, 16, QChar(u'0')).toUpper());
        EXPECT_EQ(kept, c.kept);
    }

    // A correction is an invoice of its own: it takes a new number, and the document keeps its.
    editor = std::make_unique<TfrmQTaxSend>(links);
    TaxEditorFill fill;
    fill.header.number = u"57"_s;
    fill.pack.FileName = file;
    editor->FillFromInvoice(fill);
    list(u"cmbIns"_s)->setCurrentIndex(1);
    EXPECT_FALSE(edit(u"edtNO"_s)->isReadOnly());
    list(u"cmbIns"_s)->setCurrentIndex(0);
    EXPECT_TRUE(edit(u"edtNO"_s)->isReadOnly());
    EXPECT_EQ(edit(u"edtNO"_s)->text(), u"57"_s);
}

// "شماره جدید" and a new editor's number come from the options' numbering; with it off the box
// stays empty and says why, and a failing counter is told, never a made-up number.
TEST_F(TaxEditor, ANewNumberComesFromTheNumberingOrTheBoxSaysWhyItIsEmpty)
{
    QStringList said;
    Durvan::setDialogAnswerer([&said](TQVDForm &box) {
        said.append(box.findChild<QLabel *>(QString::fromUtf16(Durvan::DialogLabelName))->text());
    });
    TaxEditorKeeper keeper(links);
    struct Case
    {
        const char *what;
        Durvan::Result<QString> numbering;
        QString number;
        QString placeholder;
    };
    const QList<Case> cases{
        {"numbered", QString(u"1403-205"_s), u"1403205"_s, QString()},
        {"numbering off", QString(), QString(), TaxEditorTexts::NumberingOff()},
        {"a counter that cannot move", Durvan::makeError(2, u"counter full"_s), QString(), u"counter full"_s},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        numbering = c.numbering;
        said.clear();
        keeper.ShowForManualEntry();
        TfrmQTaxSend *manual = keeper.Editor();
        ASSERT_NE(manual, nullptr);
        auto *box = manual->findChild<QLineEdit *>(u"edtNO"_s);
        EXPECT_EQ(box->text(), c.number);
        EXPECT_EQ(box->placeholderText(), c.placeholder);
        manual->btnNewNumberClick();
        EXPECT_EQ(box->text(), c.number);
        EXPECT_EQ(said, c.number.isEmpty() ? QStringList{c.placeholder} : QStringList());
        manual->hide();
    }
    Durvan::setDialogAnswerer({});
}

// A hand-typed invoice starts empty, whatever the last editor held: after a cancellation it is
// no cancellation, and its number is not the creation's "100", which any invoice may have.
TEST_F(TaxEditor, ManualEntryAfterACancellationOpensANewEmptyEditor)
{
    numbering = QString(u"731"_s);
    TaxEditorKeeper keeper(links);
    TLCSendPack registered = f.pack(9);
    keeper.ShowForCancellation(registered);
    TfrmQTaxSend *cancelling = keeper.Editor();
    ASSERT_NE(cancelling, nullptr);
    EXPECT_EQ(cancelling->findChild<QComboBox *>(u"cmbIns"_s)->currentIndex(), 2);
    cancelling->Grids().BodyModel().SetCell(SSTT, 1, u"کالا"_s);

    numbering = QString(u"732"_s);
    keeper.ShowForManualEntry();
    TfrmQTaxSend *manual = keeper.Editor();
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(manual->findChild<QComboBox *>(u"cmbIns"_s)->currentIndex(), 0);
    EXPECT_TRUE(manual->findChild<QLineEdit *>(u"edtIrtaxid"_s)->text().isEmpty());
    EXPECT_EQ(manual->findChild<QLineEdit *>(u"edtNO"_s)->text(), u"732"_s);
    EXPECT_TRUE(manual->Grids().BodyModel().Cell(SSTT, 1).isEmpty());
    EXPECT_FALSE(manual->SendPack().Uid.has_value());
    manual->hide();
}

TEST_F(TaxEditor, CancellationCarriesOnlyItsFields)
{
    fillValidSale();
    list(u"cmbIns"_s)->setCurrentIndex(2);
    cycle();
    EXPECT_TRUE(errors().contains(u"irtaxid: در این موضوع صورتحساب الزامی است"_s))
        << errors().join(u'\n').toStdString();

    edit(u"edtIrtaxid"_s)->setText(u"A1B2C304F8A0000000001A"_s);
    cycle();
    const TLCInvoiceDto &invoice = editor->SendPack().Invoice;
    EXPECT_TRUE(invoice.body.isEmpty());
    EXPECT_TRUE(invoice.payments.isEmpty());
    EXPECT_EQ(invoice.header.ins, 3);
    EXPECT_EQ(invoice.header.irtaxid, u"A1B2C304F8A0000000001A"_s);
    EXPECT_EQ(invoice.header.tins, u"14000000000"_s);
    EXPECT_TRUE(invoice.header.inno.has_value());
    EXPECT_TRUE(invoice.header.indatim.has_value());
    EXPECT_FALSE(invoice.header.tinb.has_value());
    EXPECT_FALSE(invoice.header.tob.has_value());
    EXPECT_FALSE(invoice.header.inty.has_value());
    EXPECT_FALSE(invoice.header.tbill.has_value());
}

TEST_F(TaxEditor, TypeAndPatternShowTheirFields)
{
    editor->UpdateToInvoice();
    // The sale pattern ignores the customs declaration; export needs it.
    EXPECT_TRUE(edit(u"edtCdcn"_s)->isHidden());
    EXPECT_TRUE(edit(u"edtCdcd"_s)->isHidden());
    list(u"cmbInp"_s)->setCurrentIndex(6);
    EXPECT_FALSE(edit(u"edtCdcn"_s)->isHidden());
    EXPECT_FALSE(edit(u"edtCdcd"_s)->isHidden());
    edit(u"edtCdcn"_s)->setText(u"12345"_s);
    list(u"cmbInp"_s)->setCurrentIndex(0);
    EXPECT_TRUE(edit(u"edtCdcn"_s)->isHidden());
    EXPECT_EQ(edit(u"edtCdcn"_s)->text(), QString());

    // The third type has no pattern at all, so nothing is calculated.
    list(u"cmbInty"_s)->setCurrentIndex(2);
    EXPECT_TRUE(list(u"cmbInp"_s)->isHidden());
    EXPECT_EQ(list(u"cmbInp"_s)->currentIndex(), -1);
    editor->UpdateToInvoice();
    body().SetCell(AM, 1, u"2"_s);
    body().SetCell(FEE, 1, u"500"_s);
    cycle();
    EXPECT_FALSE(editor->SendPack().Invoice.header.inp.has_value());
    // The line keeps what the last sale cycle computed for it: 2 × 500 is not worked out.
    EXPECT_NE(body().Cell(12, 1), u"1,000"_s);

    // Cash and credit shows the two parts and the credit entry, cash alone hides and empties them.
    list(u"cmbSetm"_s)->setCurrentIndex(2);
    EXPECT_FALSE(edit(u"edtCap"_s)->isHidden());
    EXPECT_FALSE(edit(u"edtInspEnter"_s)->isHidden());
    list(u"cmbSetm"_s)->setCurrentIndex(0);
    EXPECT_TRUE(edit(u"edtCap"_s)->isHidden());
    EXPECT_TRUE(edit(u"edtInspEnter"_s)->isHidden());
    EXPECT_EQ(edit(u"edtCap"_s)->text(), QString());
}

TEST_F(TaxEditor, UnknownUnitAndBadDateBlockSend)
{
    fillValidSale();
    ASSERT_TRUE(sendButton()->isEnabled());
    body().SetCell(MU, 1, u"فرسنگ"_s);
    cycle();
    EXPECT_TRUE(errors().contains(u"mu: مقدار وارد شده جزو موارد معتبر سامانه نیست"_s));
    EXPECT_EQ(editor->SendPack().Invoice.body.value(0).mu, u"1627"_s);
    EXPECT_FALSE(sendButton()->isEnabled());
    editor->btnSendClick();
    EXPECT_TRUE(queued.isEmpty());

    body().SetCell(MU, 1, u"عدد"_s);
    cycle();
    ASSERT_TRUE(sendButton()->isEnabled());
    // A date that is no solar date is a finding like any other, not an exception.
    edit(u"edtIndatim"_s)->setText(u"1402/13/40"_s);
    EXPECT_NO_THROW(cycle());
    EXPECT_EQ(dynamic_cast<QVBordered *>(edit(u"edtIndatim"_s))->StateStatus(), TQVStateStatus::ssError);
    EXPECT_FALSE(sendButton()->isEnabled());
}

TEST_F(TaxEditor, DatesAreTypedAsEveryDateOfTheProgramAndTimesReadHoursFirst)
{
    editor->setLayoutDirection(Qt::RightToLeft);
    editor->show();
    // Every date picker, each on its page brought to the front.
    auto *pages = editor->findChild<QTabBar *>(u"dtsMain"_s);
    ASSERT_NE(pages, nullptr);
    QList<TSolarDatePicker *> tried;
    for (int page = 0; page < pages->count(); ++page)
    {
        pages->setCurrentIndex(page);
        for (TSolarDatePicker *date : editor->findChildren<TSolarDatePicker *>())
        {
            if (!date->isVisible() || tried.contains(date))
                continue;
            SCOPED_TRACE(date->objectName().toStdString());
            DateTyping::ExpectProgramDateTyping(date);
            tried.append(date);
        }
    }
    EXPECT_FALSE(tried.isEmpty());
    // Those the invoice's pattern keeps hidden are set up the same way.
    for (const TSolarDatePicker *date : editor->findChildren<TSolarDatePicker *>())
        EXPECT_TRUE(date->AutoCheck() && date->picksOnDayClick()) << date->objectName().toStdString();
    for (const QString &name : {u"edtIndatimTime"_s, u"edtIndati2mTime"_s})
    {
        SCOPED_TRACE(name.toStdString());
        DateTyping::ExpectHoursFirst(editor->findChild<QDateTimeEdit *>(name));
    }
}

// The issue time takes the time as typed, from a click on the section to change, and the invoice
// is issued at the time typed.
TEST_F(TaxEditor, TheIssueTimeTakesTypedDigits)
{
    editor->setLayoutDirection(Qt::RightToLeft);
    editor->show();
    editor->setActivePage(0);
    auto *time = editor->findChild<QDateTimeEdit *>(u"edtIndatimTime"_s);
    ASSERT_NE(time, nullptr);
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    DateTyping::ExpectTimeTypedByDigits(time);
    auto *line = time->findChild<QLineEdit *>();
    ASSERT_NE(line, nullptr);

    fillValidSale();
    time->setTime(QTime(15, 27));
    QTest::mouseClick(line, Qt::LeftButton, {}, DateTyping::PointAt(*line, 1));
    QCoreApplication::processEvents();
    QTest::keyClicks(time, u"0010"_s);
    cycle();
    const std::optional<qint64> issued = editor->SendPack().Invoice.header.indatim;
    ASSERT_TRUE(issued);
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(*issued, TLCUtils::TaxTimeZone()).time().toString(u"HH:mm"_s), u"00:10"_s);
}

// The editor opens at the moment it is opened, on Iran's calendar and clock, and the invoice it
// makes is issued at that moment, whatever zone the machine is set to.
TEST_F(TaxEditor, TheIssueTimeIsTheMomentOfIssueInEveryMachineZone)
{
    for (const char *zone : MachineZone::Zones)
    {
        SCOPED_TRACE(zone);
        const MachineZone machine(zone);
        editor.reset();
        SetUp();
        const QDateTime opened = TLCUtils::TaxNow();
        fillValidSale();
        ASSERT_EQ(errors(), QStringList());
        const auto *date = editor->findChild<TSolarDatePicker *>(u"edtIndatim"_s);
        const auto *time = editor->findChild<QDateTimeEdit *>(u"edtIndatimTime"_s);
        ASSERT_TRUE(date && time);
        const QDateTime shown(*Durvan::Tax::solarTextToDate(date->text()), time->time(), TLCUtils::TaxTimeZone());
        EXPECT_LE(std::abs(shown.secsTo(opened)), 60) << shown.toString(Qt::ISODate).toStdString();
        const std::optional<qint64> issued = editor->SendPack().Invoice.header.indatim;
        ASSERT_TRUE(issued);
        EXPECT_LE(std::abs(*issued - QDateTime::currentMSecsSinceEpoch()), 60000)
            << QDateTime::fromMSecsSinceEpoch(*issued, QTimeZone::utc()).toString(Qt::ISODate).toStdString();
        const auto *clock = editor->findChild<QLabel *>(u"edtIndatimClock"_s);
        ASSERT_NE(clock, nullptr);
        EXPECT_EQ(clock->text(), TaxEditorTexts::IranClock());
    }
}

TEST_F(TaxEditor, SendRightAfterAnEditQueuesTheEditedInvoice)
{
    fillValidSale();
    ASSERT_TRUE(sendButton()->isEnabled());
    // No cycle has seen these yet: the send runs them itself.
    body().SetCell(FEE, 1, u"2000"_s);
    edit(u"edtNO"_s)->setText(u"101"_s);
    send();
    ASSERT_EQ(queued.size(), 1);
    const TLCInvoiceDto &invoice = queued.first().Invoice;
    EXPECT_EQ(invoice.body.value(0).fee, 2000.0);
    EXPECT_EQ(invoice.header.tbill, 6540.0);
    EXPECT_EQ(invoice.header.inno, u"0000000065"_s);
    EXPECT_TRUE(editor->isHidden());

    // An invoice that the send's own cycle finds wrong stays in the editor.
    body().SetCell(MU, 1, u"فرسنگ"_s);
    editor->btnSendClick();
    EXPECT_EQ(queued.size(), 1);
}

TEST_F(TaxEditor, EverySendGetsAFreshUid)
{
    fillValidSale();
    send();
    send();
    ASSERT_EQ(queued.size(), 2);
    EXPECT_NE(queued.at(0).Uid, queued.at(1).Uid);
    for (const TLCSendPack &pack : queued)
        EXPECT_EQ(pack.Uid.value_or(QString()).size(), 36);
    // The queue holds both, each under its own id.
    EXPECT_TRUE(f.row(1).has_value());
    EXPECT_TRUE(f.row(2).has_value());
}

// Every page at the smallest size, light and dark; DURVAN_SCREENSHOTS names a folder to keep them.
TEST_F(TaxEditor, PagesFitTheSmallestWindow)
{
    fillValidSale();
    list(u"cmbSetm"_s)->setCurrentIndex(2);
    editor->resize(880, 400);
    editor->show();
    for (const TQVTheme theme : {TQVTheme::mtWhite, TQVTheme::mtDark})
    {
        editor->ApplyTheme(theme);
        for (int page = 0; page < 5; ++page)
        {
            editor->setActivePage(page);
            QCoreApplication::processEvents();
            const QImage shot = editor->grab().toImage();
            EXPECT_EQ(shot.size(), QSize(880, 400));
            const QWidget *shown = editor->findChild<QStackedWidget *>(u"pgcQTax"_s)->currentWidget();
            EXPECT_EQ(shown->palette().color(QPalette::Window), editor->palette().color(QPalette::Window))
                << "page " << page << " keeps another theme's background";
            if (!qEnvironmentVariableIsEmpty("DURVAN_SCREENSHOTS"))
                shot.save(qEnvironmentVariable("DURVAN_SCREENSHOTS")
                          + u"/tax-editor-%1-%2.png"_s.arg(page).arg(theme == TQVTheme::mtDark ? u"dark"_s
                                                                                               : u"light"_s));
        }
    }
}

namespace
{
// The invoice open in the main window: one line of a sheet whose columns carry the usual names.
class SampleInvoice final : public ITaxSendSource
{
public:
    TaxSourceTable ActiveTable() const override
    {
        return {{u"row"_s, u"taxcode"_s, u"sharh"_s, u"count"_s, u"vahed"_s, u"fe"_s, u"tax"_s},
                {{u"1"_s, u"1234567890123"_s, u"پیچ"_s, u"3"_s, u"عدد"_s, u"1000"_s, u"9%"_s}},
                {},
                {}};
    }
    QString ReportValue(const QString &name) const override
    {
        static const QHash<QString, QString> values{{u"@number_"_s, u"12"_s},
                                                    {u"@ComBCode"_s, u"14000000000"_s},
                                                    {u"@CustBCode"_s, u"10101010101"_s},
                                                    {u"@CustType"_s, u"حقوقی"_s}};
        if (name == u"@Date"_s)
        {
            const Durvan::CalendarDate today = Durvan::todaySolar();
            return u"%1/%2/%3"_s.arg(today.year)
                .arg(today.month, 2, 10, QChar(u'0'))
                .arg(today.day, 2, 10, QChar(u'0'));
        }
        return values.value(name);
    }
    SellerTaxIdentity CurrentSeller() const override { return seller; }
    QString DocumentFileName() const override { return u"/tmp/sample.qkf"_s; }
    void StoreMap(const QString &) override {}

    SellerTaxIdentity seller;
};
} // namespace

// From the invoice to the tax system: the column map hands the invoice to the editor, the editor
// sends it, and the fake API gets it with the tax number the editor showed, signed with the
// seller's key from the store.
TEST(TaxEditorPeer, TheSentInvoiceCarriesTheEditorsTaxNumber)
{
    DurvanTest::TempHome home;
    TaxApiTest::FakeTaxServer fake(QJsonObject{{u"registry"_s, true}});
    MemorySecretStore store;
    SampleInvoice invoice;
    invoice.seller = {
        u"14000000000"_s, u"A1B2C3"_s, 0, fake.baseUrl(),
        EncodePrivateKeyText(store, QString::fromLatin1(TaxApiTest::SellerKeys::get().pkcs8Pem)).valueOr(QString())};
    ASSERT_FALSE(invoice.seller.keyReference.isEmpty());
    TaxQueueTiming timing;
    timing.scale = 0.005;
    TaxQueueProgram program(home.filePath(u"qtax.db3"_s), store, timing);

    TfrmQTaxSend::Links links;
    links.queue = &program.queue();
    TaxEditorKeeper keeper(links);
    TfrmTaxMap map(invoice, &keeper);
    map.SourceCols() = {{u"شناسه"_s, u"taxcode"_s, 1}, {u"شرح"_s, u"sharh"_s, 2}, {u"تعداد"_s, u"count"_s, 3},
                        {u"واحد"_s, u"vahed"_s, 4},    {u"فی"_s, u"fe"_s, 5},     {u"مالیات"_s, u"tax"_s, 6}};
    map.UpdateSourceColsStrList();
    ASSERT_TRUE(map.ResolveByMap());
    ASSERT_TRUE(map.GoSendTax());
    ASSERT_NE(keeper.Editor(), nullptr);
    TfrmQTaxSend &editor = *keeper.Editor();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(editor.ShowMapAction()->isEnabled());
    editor.UpdateToInvoice();
    editor.UpdateToInvoice();
    ASSERT_TRUE(editor.Logs());
    for (const TLCLog &log : editor.Logs()->Items())
        EXPECT_NE(log.LogType, TLCLogTypes::ltError) << QString(log.FieldName + u": "_s + log.Msg).toStdString();
    const QString shown = editor.SendPack().Invoice.header.taxid.value_or(QString());
    ASSERT_EQ(shown.size(), 22);

    editor.btnSendClick();
    ASSERT_TRUE(TaxApiTest::waitUntil([&] { return !fake.requestsOf(u"INVOICE.V01"_s).isEmpty(); }, 60000));
    const QJsonObject sent = fake.requestsOf(u"INVOICE.V01"_s).first();
    EXPECT_TRUE(sent.value(u"problems"_s).toArray().isEmpty()) << QJsonDocument(sent).toJson().toStdString();
    const QJsonObject header = sent.value(u"invoice"_s).toObject().value(u"header"_s).toObject();
    EXPECT_EQ(header.value(u"taxid"_s).toString(), shown);
    EXPECT_EQ(header.value(u"tbill"_s).toDouble(), 3270.0);
}

namespace
{
// A workbook of two rows: a code and a count per row, mapped to the first and third fields.
class TwoRowImport final : public ITaxSpreadsheetImport
{
public:
    std::optional<TaxImportSheet> Run(const QList<TaxImportTarget> &targets, int, const QString &) override
    {
        offered = targets;
        TaxImportSheet sheet;
        sheet.map = {1, 0, 3};
        sheet.firstRow = 1;
        sheet.lastRow = 2;
        sheet.cell = [](int row, int column) { return u"r%1c%2"_s.arg(row).arg(column); };
        return sheet;
    }
    QList<TaxImportTarget> offered;
};
} // namespace

TEST_F(TaxEditor, GridRowsColumnsAndImport)
{
    TaxEditorGrids &grids = editor->Grids();
    // The lines grid starts with one empty row, the payments with none.
    EXPECT_EQ(body().DataRowCount(), 1);
    EXPECT_EQ(grids.PaymentModel().DataRowCount(), 0);
    EXPECT_EQ(body().ColCount(), 31);
    EXPECT_EQ(grids.PaymentModel().ColCount(), 10);
    // Shown by default: code, description, amount, unit, fee and the line total.
    QList<int> shown;
    for (int f = 0; f < TaxEditorGrids::BodyFields; ++f)
        if (grids.ColumnShown(f))
            shown.append(f);
    EXPECT_EQ(shown, QList<int>({0, 1, 2, 3, 5, 29}));

    // A column with a value joins them; all columns and back to the defaults.
    body().SetCell(5, 1, u"2.5"_s); // nw
    grids.ShowColumnsWithValues();
    EXPECT_TRUE(grids.ColumnShown(4));
    grids.ShowAllColumns();
    EXPECT_TRUE(grids.ColumnShown(20));
    grids.ShowDefaultColumns();
    EXPECT_FALSE(grids.ColumnShown(4));

    // Under automatic calculation the computed total and gold columns cannot be typed into.
    bool canEdit = true;
    emit grids.grdBody()->CanEditCell(30, 1, canEdit);
    EXPECT_FALSE(canEdit);
    editor->findChild<QAction *>(u"mnuAutoCalcs"_s)->trigger();
    canEdit = true;
    emit grids.grdBody()->CanEditCell(30, 1, canEdit);
    EXPECT_TRUE(canEdit);

    // The import fills the empty row first, then adds one per sheet row.
    body().SetCell(5, 1, QString());
    TwoRowImport import;
    grids.setImport(&import);
    grids.ImportFromWorkbook();
    ASSERT_EQ(import.offered.size(), 31);
    EXPECT_EQ(import.offered.first().caption, u" "_s);
    EXPECT_EQ(body().DataRowCount(), 2);
    EXPECT_EQ(body().Cell(1, 1), u"r1c0"_s);
    EXPECT_EQ(body().Cell(3, 2), u"r2c2"_s);
    EXPECT_EQ(body().Cell(2, 2), QString());

    // Payments: two of 500 and 700 make 1,200 in the totals row and two payments.
    grids.AddPaymentRow();
    grids.AddPaymentRow();
    TQVGrideModel &payments = grids.PaymentModel();
    payments.SetCell(9, 1, u"500"_s);
    payments.SetCell(9, 2, u"700"_s);
    QString method;
    GetPaymentMethodText(1, method);
    payments.SetCell(4, 1, method);
    editor->findChild<QAction *>(u"mnuAutoCalcs"_s)->trigger();
    cycle();
    EXPECT_EQ(payments.Cell(9, payments.RowCount() - 1), u"1,200"_s);
    EXPECT_EQ(editor->SendPack().Invoice.payments.size(), 2);

    // Deleting asks first; No keeps the row.
    grids.grdBody()->View()->setCurrentIndex(body().index(1, 1));
    Durvan::setDialogAnswerer([](TQVDForm &box) {
        if (auto *no = box.findChild<QPushButton *>(Durvan::DialogButtonName(Durvan::mrNo)))
            no->click();
    });
    grids.DeleteBodyRow();
    EXPECT_EQ(body().DataRowCount(), 2);
    Durvan::setDialogAnswerer({});
}

namespace
{
// A workbook of one row per typed quantity, each at 500 apiece: columns quantity and fee.
class QuantitiesImport final : public ITaxSpreadsheetImport
{
public:
    std::optional<TaxImportSheet> Run(const QList<TaxImportTarget> &, int, const QString &) override
    {
        TaxImportSheet sheet;
        sheet.map = {AM, FEE};
        sheet.firstRow = 0;
        sheet.lastRow = static_cast<int>(TypedNumbers::Readings().size()) - 1;
        sheet.cell = [](int row, int column) {
            return column == 0 ? TypedNumbers::Readings().at(row).typed : u"500"_s;
        };
        return sheet;
    }
};
} // namespace

// The editor read a quantity typed "2x3" as 23: with 500 apiece the line showed 11,500 and the
// quantity total 23; its import made 13,800 of such rows. Typed into its cells or imported, every
// text reads as the invoice's grid reads it; brackets and the × sign are refused at their key,
// and an imported text that is no number is a finding of its cell, never a number made of its
// digits.
TEST_F(TaxEditor, TypedAndImportedQuantitiesReadAsTheInvoicesGridReadsThem)
{
    constexpr int PRDIS = 12;
    editor->show();
    editor->setActivePage(3);
    TQVGride *grid = editor->Grids().grdBody();
    const auto amountOf = [this](int row) { return Durvan::StrToFloatLoose(body().Cell(PRDIS, row), -1); };
    for (const auto &[typed, value] : TypedNumbers::Readings())
    {
        SCOPED_TRACE(typed.toStdString());
        body().SetCell(AM, 1, QString());
        body().SetCell(FEE, 1, u"500"_s);
        const QModelIndex cell = body().index(0, AM);
        grid->View()->setCurrentIndex(cell);
        if (!grid->View()->indexWidget(cell))
            grid->View()->edit(cell);
        auto *quantity = qobject_cast<QLineEdit *>(grid->View()->indexWidget(cell));
        ASSERT_NE(quantity, nullptr);
        const int refused = DurvanTest::TypeNumberKeys(quantity, typed);
        grid->View()->setCurrentIndex(body().index(0, FEE)); // commits the cell
        cycle();
        if (value)
        {
            EXPECT_EQ(refused, 0);
            EXPECT_NEAR(amountOf(1), *value * 500, 0.005);
            EXPECT_NEAR(Durvan::StrToFloatLoose(body().Cell(AM, body().RowCount() - 1), -1), *value, 0.005);
        }
        else
            EXPECT_GT(refused, 0);
    }

    // Imported: each text as it came, read once.
    body().SetDataRows({});
    QuantitiesImport import;
    editor->Grids().setImport(&import);
    editor->Grids().ImportFromWorkbook();
    cycle();
    double quantities = 0;
    for (int r = 0; r < TypedNumbers::Readings().size(); ++r)
    {
        const auto &[typed, value] = TypedNumbers::Readings().at(r);
        SCOPED_TRACE(typed.toStdString());
        EXPECT_EQ(body().Cell(AM, r + 1), typed);
        EXPECT_NEAR(amountOf(r + 1), value.value_or(0) * 500, 0.005);
        quantities += value.value_or(0);
        EXPECT_EQ(errors().contains(u"am: برای کالا/خدمات "_s + QString::number(r + 1) + u' '
                                    + NotANumberMessage(typed)),
                  !value.has_value())
            << errors().join(u'|').toStdString();
    }
    EXPECT_NEAR(Durvan::StrToFloatLoose(body().Cell(AM, body().RowCount() - 1), -1), quantities, 0.005);
}

TEST_F(TaxEditor, AShortBuyerCodeIsRefusedWithoutARequest)
{
    edit(u"edtTinb"_s)->setText(u"123456789"_s);
    QString said;
    Durvan::setDialogAnswerer([&](TQVDForm &box) {
        if (auto *label = box.findChild<QLabel *>(QString::fromUtf16(Durvan::DialogLabelName)))
            said = label->text();
    });
    editor->btnInquiryCustInfoClick();
    Durvan::setDialogAnswerer({});
    EXPECT_EQ(said, u"طول شماره اقتصادی خریدار صحیح نمیباشد."_s);
    EXPECT_TRUE(editor->findChild<QWidget *>(u"btnInquiryCustInfo"_s)->isEnabled());
}

// The editor's "delete row" question took no Enter: a Yes/No box had no button Enter pressed,
// not even the focused one. It is answered here from the keyboard alone: the delete button, then
// Tab to the wanted answer and Enter, or Escape.
TEST_F(TaxEditor, TheDeleteRowQuestionIsAnsweredWithEnterAndEscape)
{
    struct Case
    {
        const char *what;
        int tabs;
        Qt::Key key;
        int rowsLeft;
    };
    const Case cases[] = {
        {"Enter on Yes, where the box opens", 0, Qt::Key_Return, 1},
        {"Tab to No, then Enter", 1, Qt::Key_Return, 2},
        {"Tab round to Yes, then keypad Enter", 2, Qt::Key_Enter, 1},
        {"Escape", 0, Qt::Key_Escape, 2},
    };
    TaxEditorGrids &grids = editor->Grids();
    auto *del = editor->findChild<TQVColorButton *>(u"btnDelBody"_s);
    ASSERT_NE(del, nullptr);
    for (const Case &c : cases)
    {
        while (body().DataRowCount() < 2)
            grids.AddBodyRow();
        grids.grdBody()->View()->setCurrentIndex(body().index(0, SSTT));
        QString asked;
        Durvan::setDialogAnswerer([&c, &asked](TQVDForm &box) {
            asked = box.Caption();
            box.show();
            for (int i = 0; i < c.tabs; ++i)
                QTest::keyClick(box.focusWidget(), Qt::Key_Tab);
            QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, c.key);
        });
        QTest::keyClick(del, Qt::Key_Space);
        Durvan::setDialogAnswerer({});
        EXPECT_EQ(asked, TaxEditorTexts::DeleteTitle()) << c.what;
        EXPECT_EQ(body().DataRowCount(), c.rowsLeft) << c.what;
    }
}

// Escape closes the editor as it closes every other window; what the user typed is asked about
// first, as closing the window asks, since the next opening replaces it.
TEST_F(TaxEditor, EscapeClosesTheEditorAskingFirstWhenSomethingWasTyped)
{
    enum class Close
    {
        Escape,
        Window
    };
    struct Case
    {
        const char *what;
        QString typed;
        Close how;
        int answer;
        bool asked;
        bool closed;
    };
    const Case cases[] = {
        {"nothing typed, Escape", QString(), Close::Escape, Durvan::mrNo, false, true},
        {"a number typed, Escape, kept open", u"7"_s, Close::Escape, Durvan::mrNo, true, false},
        {"a number typed, Escape, closed", u"7"_s, Close::Escape, Durvan::mrYes, true, true},
        {"a number typed, closed by its title bar, kept open", u"7"_s, Close::Window, Durvan::mrNo, true, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        TfrmQTaxSend shown(links);
        shown.show();
        QLineEdit *number = shown.findChild<QLineEdit *>(u"edtNO"_s);
        ASSERT_NE(number, nullptr);
        // What the editor fills in itself is nothing typed.
        shown.SetFieldText(u"NO"_s, u"12"_s);
        if (!c.typed.isEmpty())
            QTest::keyClicks(number, c.typed);
        bool asked = false;
        Durvan::setDialogAnswerer([&](TQVDForm &box) {
            asked = true;
            box.findChild<QPushButton *>(Durvan::DialogButtonName(c.answer))->click();
        });
        if (c.how == Close::Escape)
            QTest::keyClick(number, Qt::Key_Escape);
        else
            shown.close();
        Durvan::setDialogAnswerer({});
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(!shown.isVisible(), c.closed);
    }
}

// The "☰" menu drops under its button and stays within the editor, its right edge at the
// button's, as every menu of a right-to-left window does; it ran past the window's right edge.
TEST_F(TaxEditor, TheMenuDropsUnderItsButtonWithinTheWindow)
{
    editor->move(0, 0);
    editor->show();
    auto *button = editor->findChild<QToolButton *>(u"btnMenu"_s);
    auto *menu = editor->findChild<QMenu *>(u"pmMain"_s);
    ASSERT_TRUE(button && menu);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
    const QRect under(button->mapToGlobal(QPoint(0, 0)), button->size());
    const QRect window(editor->mapToGlobal(QPoint(0, 0)), editor->size());
    EXPECT_EQ(menu->geometry().right(), under.right());
    EXPECT_GT(menu->geometry().top(), under.bottom() - 1);
    EXPECT_TRUE(window.contains(menu->geometry())) << menu->geometry().x() << ' ' << menu->geometry().width();
    if (const QString folder = qEnvironmentVariable("DURVAN_PICTURES"); !folder.isEmpty())
    {
        editor->grab().save(folder + u"/tax-editor-menu-window.png"_s);
        menu->grab().save(folder + u"/tax-editor-menu.png"_s);
    }
    menu->hide();
}
