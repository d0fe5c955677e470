// A card payment as a new user makes one: an invoice on the shipped sheet saved, a reader chosen in
// the card-pay menu with its address typed into the device dialog, F12, a fake reader on 127.0.0.1
// that accepts, and the payment kept in the invoice and in its file.

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QUrl>

#include "FakeCardReader.h"
#include "JourneyHarness.h"
#include "cardpay/CardPayRules.h"
#include "cardpay/QVPCPOSTypes.h"
#include "cardpay/widgets/CardPayButton.h"
#include "cardpay/widgets/UnitfrmCardPaySettings.h"
#include "foundation/CurrencyFunctions.h"
#include "foundation/DurvanDefines.h"
#include "foundation/FileFunctions.h"
#include "foundation/widgets/HelpLauncher.h"
#include "sheet/Invoice.h"
#include "shell/cardpay/widgets/MainWindowCardPay.h"
#include "shell/widgets/UnitDurvanMain.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;

// The reference number the fake Parsian reader gives a payment.
const QString PARSIAN_REFERENCE = u"000000567890"_s;

class CardPayJourney : public JourneyTest
{
protected:
    void TearDown() override
    {
        Durvan::setCardPaySettingsAnswerer({});
        Durvan::setUrlOpener(nullptr);
        JourneyTest::TearDown();
    }
};

// No browser on the system: nothing opens a page.
QList<QUrl> refusedPages;
bool refusePage(const QUrl &url)
{
    refusedPages.append(url);
    return false;
}

TEST_F(CardPayJourney, AnF12PaymentIsKeptInTheInvoiceAndItsFile)
{
    FakeCardReader reader(u"parsian"_s, u"success"_s);
    ASSERT_TRUE(reader.started());
    ASSERT_FALSE(startProgram());

    Invoice &bill = invoice();
    bill.SetCell(0, 1, 1, u"خودکار"_s);
    bill.SetCell(0, 2, 1, u"2"_s);
    bill.SetCell(0, 3, 1, u"عدد"_s);
    bill.SetCell(0, 4, 1, u"1000"_s);
    bill.Recalculate();
    const QString file = QDir(Durvan::GetDocumentsPath()).filePath(u"pens.qkf"_s);
    dialogs.saveNames = {file};
    trigger(actions().acSave);
    ASSERT_TRUE(QFileInfo::exists(file));

    // The first choice of a reader asks for its address; the user types it and confirms.
    int deviceDialogs = 0;
    Durvan::setCardPaySettingsAnswerer([&](TfrmCardPaySettings &dialog) {
        ++deviceDialogs;
        dialog.setIP(u"127.0.0.1"_s);
        dialog.setPort(reader.port());
        dialog.btnOKClick();
    });
    CardPayButton &button = *windowHelpers().cardPay->button();
    QAction *parsian = nullptr;
    for (QAction *item : button.deviceItems())
        if (item->objectName() == u"mnu_pcpos_parsian"_s)
            parsian = item;
    ASSERT_NE(parsian, nullptr);
    parsian->trigger();
    settle();
    EXPECT_EQ(deviceDialogs, 1);

    // F12 charges the total; the reader's answer comes into the invoice.
    const qint64 amount = Durvan::CardPay::payAmountFromTotal(bill.TotalText(), false).value();
    ASSERT_GE(amount, 2000);
    window().activateWindow();
    settle();
    press(Qt::Key_F12);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bill.PaymentInfo().RefrenceCode.isEmpty(); }, 20000))
        << reader.complaint().toStdString() << ' ' << boxes().join(u'|').toStdString();
    EXPECT_EQ(bill.PaymentInfo().RefrenceCode, PARSIAN_REFERENCE);
    EXPECT_EQ(static_cast<qint64>(bill.PaymentInfo().Amount), amount);
    EXPECT_TRUE(bill.TotalWordsArePayment());
    snapshot(u"card-paid"_s);

    // Saved again, the file keeps the payment: amount, time and reference.
    trigger(actions().acSave);
    const Journey::DocumentReadBack back = readDocument(file);
    ASSERT_TRUE(back.ok) << back.error.toStdString();
    const QStringList paid = back.header.Atr2.split(u',');
    ASSERT_EQ(paid.size(), 3) << back.header.Atr2.toStdString();
    EXPECT_EQ(Durvan::StrToFloatLoose(paid.at(0), -1), amount);
    EXPECT_EQ(paid.at(2), PARSIAN_REFERENCE);
    EXPECT_FALSE(paid.at(1).isEmpty());
}

// F12 on a fresh profile, before any reader was set up: the message names what is missing, not an
// empty address (": :1024") the connection failed at.
TEST_F(CardPayJourney, F12WithNoReaderSetUpSaysTheAddressIsMissing)
{
    ASSERT_FALSE(startProgram());
    Invoice &bill = invoice();
    bill.SetCell(0, 1, 1, u"خودکار"_s);
    bill.SetCell(0, 2, 1, u"2"_s);
    bill.SetCell(0, 4, 1, u"1000"_s);
    bill.Recalculate();
    window().activateWindow();
    settle();
    press(Qt::Key_F12);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes().isEmpty(); }, 5000));
    const QString said = boxes().join(u'|');
    EXPECT_TRUE(said.contains(Durvan::CardPay::textNoAddress())) << said.toStdString();
    EXPECT_FALSE(said.contains(u": :"_s)) << said.toStdString();
    EXPECT_TRUE(bill.PaymentInfo().RefrenceCode.isEmpty());
}

// The add-device entry opens the maker's page on setting up a reader. With no browser it once did
// nothing and said nothing; it says so now as the help entries do, with the address to copy.
TEST_F(CardPayJourney, TheAddDevicePageWithNoBrowserSaysSoWithItsAddress)
{
    ASSERT_FALSE(startProgram());
    refusedPages.clear();
    Durvan::setUrlOpener(&refusePage);
    trigger(actions().actCardPayAddDevice);
    ASSERT_EQ(refusedPages.size(), 1);
    const QUrl page = refusedPages.constFirst();
    EXPECT_TRUE(page.path().endsWith(u"/docs/durvan/pcpos.html"_s)) << page.toString().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !boxes().isEmpty(); }, 5000)) << "nothing was said";
    EXPECT_EQ(boxes().constLast(), Durvan::HelpNotOpenedMessage(page.toString()));
}
} // namespace
