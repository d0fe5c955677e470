// A card payment from the main window end to end, as a new user makes one: the reader chosen in
// the menu, its address typed into the device dialog, F12, and a fake reader on 127.0.0.1 that
// answers.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

#include "CardPayTestSupport.h"
#include "FakeCardReader.h"
#include "ShellFakes.h"
#include "ShellWidgetFakes.h"
#include "app/MainWindowWiring.h"
#include "cardpay/CardPayDevices.h"
#include "cardpay/CardPayEngineAdapter.h"
#include "cardpay/CardPayRules.h"
#include "cardpay/CardPayTexts.h"
#include "cardpay/QVPCPOSTypes.h"
#include "cardpay/widgets/CardPayButton.h"
#include "cardpay/widgets/UnitfrmCardPaySettings.h"
#include "foundation/DurvanDefines.h"
#include "foundation/widgets/QVColorButton.h"
#include "sheet/Invoice.h"
#include "shell/cardpay/widgets/MainWindowCardPay.h"
#include "shell/startup/StartupParams.h"
#include "shell/widgets/InvoicePage.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/TAction.h"
#include "support/WaitUntil.h"

using namespace Qt::Literals::StringLiterals;
namespace Texts = Durvan::CardPayTexts;

namespace
{
// The reference number the fake Parsian reader gives a payment.
const QString PARSIAN_REFERENCE = u"000000567890"_s;

// The amount of a Parsian request: "AM", three digits of length, the digits.
qint64 parsianAmount(const QByteArray &request)
{
    const qsizetype at = request.indexOf("AM");
    if (at < 0)
        return -1;
    const int size = request.mid(at + 2, 3).toInt();
    return request.mid(at + 5, size).toLongLong();
}

class CardPayPayment : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FreshSettingsFolder();
        TShellServices services;
        services.CreateCardPayEngine = [] { return std::unique_ptr<ICardPayEngine>(new TCardPayEngineAdapter); };
        MadeMainWindow made = MakeMainWindow(std::move(services), invoice, state, prompts);
        window = std::move(made.window);
        helpers = made.helpers;
        window->resize(1366, 768);
    }

    // The sample sales sheet with two pens at 1,000 each, saved: nothing left to save.
    void openSavedInvoice()
    {
        ASSERT_TRUE(window->LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
        invoice.AppendRows(0, {{u"pen"_s, u"2"_s, QString(), u"1000"_s}});
        invoice.SetHeaderValue(u"Number"_s, u"1403-21"_s);
        window->document().SetChanged(false);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void chooseDevice(const QString &key)
    {
        for (QAction *item : button().deviceItems())
        {
            if (item->objectName() == u"mnu_pcpos_"_s + key)
                item->trigger();
        }
    }

    // What the window charges for its total.
    qint64 askedAmount() const { return Durvan::CardPay::payAmountFromTotal(invoice.TotalText(), false).value(); }

    void pressF12() { QTest::keyClick(window.get(), Qt::Key_F12); }

    bool paymentEnded()
    {
        return DurvanTest::waitUntil([this] { return button().progressPanel()->isHidden(); }, 20000);
    }

    CardPayButton &button() { return *helpers.cardPay->button(); }

    Durvan::TStartupState state;
    FakePrompts prompts;
    int readerPort = 0;
    // The user types the reader's address and port into the device dialog and confirms.
    CardPayDialogAnswers answers{[this](TfrmCardPaySettings &dialog) {
        dialog.setIP(u" 127.0.0 .1"_s);
        dialog.setPort(readerPort);
        dialog.btnOKClick();
    }};
    Invoice invoice;
    std::unique_ptr<TfrmDurvanMain> window;
    MainWindowHelpers helpers;
};
} // namespace

TEST_F(CardPayPayment, ANewUserChoosesParsianAndPaysASavedInvoiceWithF12)
{
    openSavedInvoice();
    FakeCardReader reader(u"parsian"_s, u"success"_s);
    readerPort = reader.port();
    ASSERT_GT(readerPort, 0);

    // The first choice of the reader asks for its address, then keeps it in the reader's file.
    chooseDevice(u"parsian"_s);
    EXPECT_EQ(answers.boxes, QStringList{Texts::NoSettingsYet()});
    EXPECT_EQ(answers.settingsDialogs, 1);
    EXPECT_EQ(button().payButton()->Caption(), helpers.cardPay->engine().SelectedTerminal().Name);
    EXPECT_TRUE(QFile::exists(Durvan::GetSettingsFolder() + u"pcpos_parsian.ini"_s));
    EXPECT_EQ(helpers.cardPay->engine().Host(), u"127.0.0.1"_s);

    const qint64 amount = askedAmount();
    ASSERT_GE(amount, 2000);
    pressF12();
    EXPECT_FALSE(button().progressPanel()->isHidden());
    // The window stays usable while the reader works.
    EXPECT_TRUE(window->isEnabled());
    ASSERT_TRUE(DurvanTest::waitUntil([this] { return !invoice.PaymentInfo().RefrenceCode.isEmpty(); }, 20000));
    EXPECT_TRUE(paymentEnded());
    EXPECT_EQ(parsianAmount(reader.request()), amount) << reader.complaint().toStdString();

    EXPECT_EQ(invoice.PaymentInfo().RefrenceCode, PARSIAN_REFERENCE);
    EXPECT_EQ(static_cast<qint64>(invoice.PaymentInfo().Amount), amount);
    EXPECT_FALSE(invoice.PaymentInfo().PayTime.isEmpty());
    EXPECT_TRUE(window->document().Changed());
    EXPECT_TRUE(invoice.TotalWordsArePayment());
    const QString sentence = window->invoicePage()->totalWordsLabel()->text();
    EXPECT_TRUE(sentence.contains(PARSIAN_REFERENCE)) << sentence.toStdString();
    EXPECT_TRUE(sentence.contains(QString::number(amount))) << sentence.toStdString();
    EXPECT_EQ(button().payButton()->ImageIndex(), 1);
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'\n').toStdString();

    const QByteArray folder = qgetenv("DURVAN_PICTURES");
    window->showNormal();
    window->resize(1366, 768);
    for (const bool dark : {false, true})
    {
        if (window->actions().actDarkMode->isChecked() != dark)
            window->actions().actDarkMode->trigger();
        const QImage picture = window->grab().toImage();
        if (!folder.isEmpty())
            picture.save(QDir(QString::fromLocal8Bit(folder))
                             .filePath(dark ? u"cardpay-paid-dark.png"_s : u"cardpay-paid-light.png"_s));
    }
}

// A reader that refuses, one that reports another amount, and one that never answers (the user
// cancels from the panel): the invoice stays as it was and the user is told why.
TEST_F(CardPayPayment, AFailedPaymentLeavesTheInvoiceAsItWas)
{
    openSavedInvoice();
    const qint64 amount = askedAmount();
    struct Case
    {
        QString scenario;
        QString reason; // empty: the reader's own
    };
    const Case cases[] = {
        {u"refuse"_s, QString()},
        {u"wrongamount"_s, Durvan::CardPay::textAmountMismatch(amount + 1, amount)},
        {u"never"_s, Durvan::CardPay::textClosedBeforeAnswer()},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.scenario.toStdString());
        FakeCardReader reader(u"parsian"_s, c.scenario);
        readerPort = reader.port();
        ASSERT_GT(readerPort, 0);
        TQVPOSData device;
        device.Key = u"parsian"_s;
        device.IP = u"127.0.0.1"_s;
        device.Port = readerPort;
        ASSERT_TRUE(CardPayDeviceFiles(Durvan::GetSettingsFolder(), {u"parsian"_s}).Write(device).ok());
        chooseDevice(u"parsian"_s);
        prompts.messages.clear();

        pressF12();
        if (c.scenario == u"never"_s)
        {
            // The request is out and the reader waits for a card; the user gives up.
            ASSERT_TRUE(DurvanTest::waitUntil(
                [this] { return helpers.cardPay->engine().Status() == TQVPCPOSStatus::pcpPaying; }, 20000));
            // Long enough for the request to leave the socket, as any user takes to give up.
            QTest::qWait(300);
            ASSERT_FALSE(button().progressPanel()->isHidden());
            QTest::mouseClick(button().cancelButton(), Qt::LeftButton);
        }
        ASSERT_TRUE(paymentEnded());
        EXPECT_EQ(parsianAmount(reader.request()), amount) << reader.complaint().toStdString();
        ASSERT_TRUE(DurvanTest::waitUntil([this] { return !prompts.messages.isEmpty(); }, 20000));

        ASSERT_EQ(prompts.messages.size(), 1) << prompts.messages.join(u'\n').toStdString();
        const QString message = prompts.messages.first();
        EXPECT_TRUE(message.startsWith(Texts::NotPaid() + u'\n')) << message.toStdString();
        if (!c.reason.isEmpty())
        {
            EXPECT_EQ(message, Texts::NotPaid() + u'\n' + c.reason);
        }
        EXPECT_GT(message.size(), Texts::NotPaid().size() + 1);
        EXPECT_TRUE(invoice.PaymentInfo().RefrenceCode.isEmpty());
        EXPECT_FALSE(invoice.TotalWordsArePayment());
        EXPECT_FALSE(window->document().Changed());
        EXPECT_EQ(button().payButton()->ImageIndex(), 0);
    }
}
