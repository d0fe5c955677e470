// The card payment of the main window without a window: the device menu, the choice of a
// device, the charge and what the engine answers.

#include <gtest/gtest.h>

#include <optional>

#include <QFileInfo>
#include <QHash>
#include <QUrl>

#include "ShellFakes.h"
#include "cardpay/CardPayController.h"
#include "cardpay/CardPayDevices.h"
#include "cardpay/CardPayRules.h"
#include "cardpay/CardPayTexts.h"
#include "foundation/DurvanDefines.h"
#include "sheet/QVDurvan.h"

using namespace Qt::Literals::StringLiterals;
namespace Texts = Durvan::CardPayTexts;

namespace
{
// Records every call the controller makes on the view: the menu item names in shown order, their
// captions, the checked item, the caption, the image index and the progress text.
class RecordingView final : public ICardPayView
{
public:
    void ClearDeviceItems() override
    {
        items.clear();
        ++clears;
    }
    // The menu's own order: each item goes to the top.
    void InsertDeviceItem(const QString &name, const QString &caption) override
    {
        items.prepend(name);
        captions.insert(name, caption);
    }
    void CheckDeviceItem(const QString &name) override { checked = name; }
    void SetCaption(const QString &value) override { caption = value; }
    void SetImageIndex(int index) override { image = index; }
    void ShowProgress(const QString &text) override { progress = text; }
    // Progress is empty while hidden, so a test can tell a hidden panel from one showing an empty
    // text.
    void HideProgress() override { progress.reset(); }

    QStringList items;
    QHash<QString, QString> captions;
    QString checked;
    QString caption;
    int image = 0;
    std::optional<QString> progress;
    int clears = 0;
};

// Stands in for the open invoice: a total text, a number, and the payments booked into it.
class FakeInvoice final : public ICardPayInvoice
{
public:
    // A cell still being typed into, whose text makes the total `typedTotal` once taken.
    void TakePendingEdit() override
    {
        if (!typedTotal.isEmpty())
            total = typedTotal;
    }
    QString TotalText() const override { return total; }
    QString Number() const override { return number; }
    void RecordPayment(const TPaymentInfo &payment) override { payments.append(payment); }

    QString total = u"1,250"_s;
    QString typedTotal;
    QString number = u"1403-17"_s;
    QList<TPaymentInfo> payments;
};

class FakeSheetSettings final : public ICardPaySheetSettings
{
public:
    QString CurrentDevice() const override { return device; }
    void SetCurrentDevice(const QString &key) override { device = key; }
    // When toman is true, the tests below show the total charged at ten times its value, 1,250
    // becoming 12500.
    bool ConvertToRial() const override { return toman; }
    // Counts saves, so a test can check that each menu build stores the chosen device once.
    void SaveSheetSettings(bool) override { ++saves; }

    QString device;
    bool toman = false;
    int saves = 0;
};

class ScriptedDialog final : public ICardPayDeviceDialog
{
public:
    // Records each title. When confirm is false it returns false and leaves data unchanged;
    // otherwise it fills in the scripted port and address.
    bool Execute(const QString &title, TQVPOSData &data) override
    {
        titles.append(title);
        if (!confirm)
            return false;
        data.Port = port;
        data.IP = ip;
        return true;
    }
    void ShowMessage(const QString &text, const QString &) override { notices.append(text); }

    bool confirm = true;
    int port = 4000;
    QString ip = u"127.0.0.1"_s;
    QStringList titles;
    QStringList notices;
};

// A reader answer for the amount with a fixed time; the default reference has 12 digits, below the
// 24 characters a booking keeps.
TQVPCPOSResponseData answerFor(qint64 amount, const QString &reference = u"000000567890"_s)
{
    TQVPCPOSResponseData data;
    data.Amount = amount;
    data.RefNum = reference;
    data.DateTime = u"14030102101112"_s;
    return data;
}

class CardPayControl : public ::testing::Test
{
protected:
    // Each test starts with an empty settings folder, so device files written by one test are not
    // read by another.
    void SetUp() override { FreshSettingsFolder(); }

    void writeDevice(const QString &key, int port, const QString &ip)
    {
        TQVPOSData data;
        data.Key = key;
        data.Port = port;
        data.IP = ip;
        // Writes the device's settings file and fails the test if the write does not succeed.
        ASSERT_TRUE(devices.LoadSaveCardPayDevice(data, false, false).ok());
    }

    // The menu built with parsian chosen and set up at 10.0.0.9:5000.
    void readyWithParsian()
    {
        writeDevice(u"parsian"_s, 5000, u"10.0.0.9"_s);
        settings.device = u"parsian"_s;
        controller.BuildCardPayMenu();
    }

    // Members are built in declaration order: log before the engine that writes to it, engine and
    // dialog before the device settings, and the controller last because it holds references to
    // all the others.
    QStringList log;
    FakeCardPayEngine engine{&log};
    ScriptedDialog dialog;
    CardPayDeviceSettings devices{engine, dialog, Durvan::GetSettingsFolder()};
    FakeInvoice invoice;
    FakeSheetSettings settings;
    RecordingView view;
    FakePrompts prompts;
    QStringList pages;
    CardPayController controller{
        engine, devices, invoice, settings, view, prompts, [this](const QString &url) { pages.append(url); }};
};
} // namespace

TEST_F(CardPayControl, MenuListsTheTerminalsLastFirstAndChoosesTheSheetsDevice)
{
    struct Case
    {
        QString saved;
        QString chosen;
    };
    const QList<Case> cases = {
        {u"PARSIAN"_s, u"parsian"_s}, // another letter case
        {u""_s, u"mellat"_s},         // none saved: the first terminal
        {u"sadad"_s, u"mellat"_s},    // a key no terminal has
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.saved.toStdString());
        settings.device = c.saved;
        const int saves = settings.saves;
        EXPECT_TRUE(controller.BuildCardPayMenu());
        // Items are inserted in terminal order and each goes to the top, so the expected list is
        // the terminals reversed and the first terminal, mellat, ends up last.
        QStringList expected;
        for (const TQVPCPosTerminalsItem &terminal : engine.terminals)
            expected.prepend(u"mnu_pcpos_"_s + terminal.Key);
        EXPECT_EQ(view.items, expected);
        EXPECT_EQ(view.items.last(), u"mnu_pcpos_mellat"_s);
        EXPECT_EQ(view.checked, u"mnu_pcpos_"_s + c.chosen);
        EXPECT_EQ(engine.selected.Key, c.chosen);
        EXPECT_EQ(view.caption, engine.selected.Name);
        EXPECT_EQ(settings.device, c.chosen);
        // The key is stored back in the terminal's own case, so "PARSIAN" becomes "parsian", and
        // the sheet settings are saved once per build.
        EXPECT_EQ(settings.saves, saves + 1);
        // Restored silently: no file, so the default port and no address.
        EXPECT_EQ(engine.port, 1024);
        EXPECT_TRUE(engine.host.isEmpty());
    }
    EXPECT_TRUE(dialog.titles.isEmpty());
    EXPECT_TRUE(prompts.messages.isEmpty());

    // Searching again finds the same terminals.
    controller.RefreshDevices();
    // RefreshDevices rebuilds the menu rather than adding to it: the count still equals the number
    // of terminals, and finding nothing new is reported once.
    EXPECT_EQ(prompts.messages, QStringList{Texts::NoNewDevice()});
    EXPECT_EQ(view.items.size(), engine.terminals.size());
}

TEST_F(CardPayControl, ChoosingADeviceWithoutSettingsAsksUntilConfirmed)
{
    readyWithParsian();
    EXPECT_EQ(engine.host, u"10.0.0.9"_s);
    EXPECT_EQ(engine.port, 5000);

    // Declining the dialog still moves the selection, but it writes no file and leaves the engine
    // without an address.
    dialog.confirm = false;
    controller.CardPayOnMenuDeviceSelect(u"mnu_pcpos_asanpardakht"_s);
    EXPECT_EQ(engine.selected.Key, u"asanpardakht"_s);
    EXPECT_EQ(dialog.notices, QStringList{Texts::NoSettingsYet()});
    EXPECT_FALSE(QFileInfo::exists(devices.files().FileName(u"asanpardakht"_s).value()));
    EXPECT_TRUE(engine.host.isEmpty());

    dialog.confirm = true;
    controller.CardPayOnMenuDeviceSelect(u"mnu_pcpos_asanpardakht"_s);
    // Choosing the device again while it has no file shows the notice a second time before the
    // dialog opens.
    EXPECT_EQ(dialog.notices.size(), 2);
    EXPECT_EQ(dialog.titles.last(), Durvan::CardPay::deviceTitle(engine.selected.Name, true));
    EXPECT_EQ(engine.host, u"127.0.0.1"_s);
    EXPECT_EQ(engine.port, 4000);
    EXPECT_EQ(settings.device, u"asanpardakht"_s);

    // Once set up, choosing it asks nothing.
    controller.CardPayOnMenuDeviceSelect(u"mnu_pcpos_parsian"_s);
    controller.CardPayOnMenuDeviceSelect(u"mnu_pcpos_asanpardakht"_s);
    EXPECT_EQ(dialog.notices.size(), 2);
    EXPECT_EQ(view.checked, u"mnu_pcpos_asanpardakht"_s);
}

TEST_F(CardPayControl, SettingsButtonEditsTheChosenDevice)
{
    controller.btnCardPaySettingsClick(); // no devices yet: nothing
    EXPECT_TRUE(dialog.titles.isEmpty());

    readyWithParsian();
    dialog.port = 5100;
    // The space in the typed address is removed before the engine gets it and before it is saved,
    // as the file read back shows.
    dialog.ip = u"10.0.0. 10"_s;
    controller.btnCardPaySettingsClick();
    EXPECT_EQ(dialog.titles, QStringList{Durvan::CardPay::deviceTitle(engine.selected.Name, true)});
    EXPECT_EQ(engine.host, u"10.0.0.10"_s);
    EXPECT_EQ(engine.port, 5100);
    TQVPOSData read;
    read.Key = u"parsian"_s;
    ASSERT_TRUE(devices.files().Read(read).value());
    EXPECT_EQ(read.IP, u"10.0.0.10"_s);
}

TEST_F(CardPayControl, TheTotalIsChargedWithTheInvoiceNumber)
{
    controller.btnCardPayClick();
    EXPECT_EQ(prompts.messages, QStringList{Texts::NoDevices()});

    readyWithParsian();
    // With toman on, a total of 9 is refused and nothing is charged; 1,250 is then charged as
    // 12500.
    invoice.total = u"9"_s;
    settings.toman = true;
    controller.btnCardPayClick();
    EXPECT_EQ(prompts.messages.last(), Texts::AmountInvalid());
    EXPECT_TRUE(engine.payments.isEmpty());

    invoice.total = u"1,250"_s;
    controller.btnCardPayClick();
    ASSERT_EQ(engine.payments.size(), 1);
    EXPECT_EQ(engine.payments.first().Amount, 12500);
    EXPECT_EQ(engine.payments.first().InvoiceNo, u"1403-17"_s);
    EXPECT_TRUE(engine.payments.first().Id.isEmpty());
    // The engine logs the amount and the address it connects to, both taken from the parsian file.
    EXPECT_EQ(log.last(), u"cardpay.pay 12500 10.0.0.9:5000"_s);
    EXPECT_EQ(view.progress, u"connecting"_s);
}

// F12 while a fee is still being typed charges the total the window shows with it, not the one
// calculated before.
TEST_F(CardPayControl, TheTotalChargedCountsTheCellStillBeingTyped)
{
    readyWithParsian();
    // The typed cell is taken before the total is read, so 3,000 is charged instead of 1,250.
    invoice.typedTotal = u"3,000"_s;
    controller.btnCardPayClick();
    ASSERT_EQ(engine.payments.size(), 1);
    EXPECT_EQ(engine.payments.first().Amount, 3000);
}

TEST_F(CardPayControl, APaymentUnderWayIsNeverChargedTwice)
{
    readyWithParsian();
    for (const TQVPCPOSStatus status :
         {TQVPCPOSStatus::pcpConnecting, TQVPCPOSStatus::pcpConnected, TQVPCPOSStatus::pcpPaying})
    {
        SCOPED_TRACE(static_cast<int>(status));
        // Payments and questions are cleared for each status, so a count of 1 means the first
        // click of the round charged and the two later clicks did not.
        engine.payments.clear();
        prompts.questions.clear();
        controller.btnCardPayClick();
        engine.report(status, u"busy"_s);

        // Answering No leaves the running payment and its status untouched.
        prompts.answerYes = false;
        controller.btnCardPayClick();
        EXPECT_EQ(prompts.questions, QStringList{Texts::PreviousPayRunning()});
        EXPECT_EQ(prompts.captions.last(), Texts::PreviousPayCaption());
        EXPECT_EQ(engine.payments.size(), 1);
        EXPECT_EQ(engine.status, status);

        // Answering Yes disconnects and returns the engine to ready, but charges nothing in that
        // click.
        prompts.answerYes = true;
        controller.btnCardPayClick();
        EXPECT_EQ(engine.payments.size(), 1);
        EXPECT_EQ(log.last(), u"cardpay.disconnect"_s);
        EXPECT_EQ(engine.status, TQVPCPOSStatus::pcpReady);
        EXPECT_FALSE(view.progress.has_value());
    }
    // After a connection error the reader is free again.
    engine.report(TQVPCPOSStatus::pcpError, u"refused"_s);
    controller.btnCardPayClick();
    EXPECT_EQ(engine.payments.size(), 2);
}

TEST_F(CardPayControl, APaymentIsBookedOnlyWhenTheReaderReportsItForTheAmountAsked)
{
    readyWithParsian();
    // 250.5 is charged as 251, the amount the mismatch text names as asked.
    invoice.total = u"250.5"_s;

    // Refused by the reader.
    controller.btnCardPayClick();
    engine.answer(false, u"declined"_s, {});
    engine.report(TQVPCPOSStatus::pcpReady, u"closed"_s);
    EXPECT_EQ(view.image, 0);
    EXPECT_EQ(prompts.messages.last(), Texts::NotPaid() + u"\ndeclined"_s);
    EXPECT_EQ(prompts.captions.last(), Texts::NotPaidCaption());

    // Reported as paid, but for another amount.
    controller.btnCardPayClick();
    engine.answer(true, QString(), answerFor(252));
    engine.report(TQVPCPOSStatus::pcpReady, u"closed"_s);
    EXPECT_EQ(view.image, 0);
    EXPECT_EQ(prompts.messages.last(), Texts::NotPaid() + u'\n' + Durvan::CardPay::textAmountMismatch(252, 251));
    EXPECT_TRUE(invoice.payments.isEmpty());

    // Paid.
    controller.btnCardPayClick();
    // The 28-character reference is booked as its first 24 characters.
    engine.answer(true, QString(), answerFor(251, u"1234567890123456789012345678"_s));
    engine.report(TQVPCPOSStatus::pcpReady, u"closed"_s);
    ASSERT_EQ(invoice.payments.size(), 1);
    EXPECT_EQ(invoice.payments.first().Amount, 251);
    EXPECT_EQ(invoice.payments.first().RefrenceCode, u"123456789012345678901234"_s);
    EXPECT_EQ(invoice.payments.first().PayTime, u"14030102101112"_s);
    EXPECT_EQ(view.image, 1);
    // Only the refusal and the mismatch produced messages; the booked payment adds none.
    EXPECT_EQ(prompts.messages.size(), 2);

    // An answer nobody here asked for is not booked.
    engine.answer(true, QString(), answerFor(251));
    EXPECT_EQ(invoice.payments.size(), 1);
}

TEST_F(CardPayControl, AConnectionFailureIsToldOnce)
{
    readyWithParsian();
    controller.btnCardPayClick();
    engine.report(TQVPCPOSStatus::pcpError, u"no route"_s);
    // The error text follows the prefix on a new line under the pay caption, and the progress is
    // hidden.
    EXPECT_EQ(prompts.messages, QStringList{Texts::PayErrorPrefix() + u"\nno route"_s});
    EXPECT_EQ(prompts.captions, QStringList{Texts::PayCaption()});
    EXPECT_FALSE(view.progress.has_value());
}

TEST_F(CardPayControl, CancelFromThePanelEndsThePaymentWithoutBookingIt)
{
    readyWithParsian();
    controller.btnCardPayClick();
    engine.report(TQVPCPOSStatus::pcpPaying, u"waiting"_s);
    EXPECT_EQ(view.progress, u"waiting"_s);
    // Cancelling while paying reports not paid, with the reason that the connection closed before
    // an answer came.
    controller.CancelPayment();
    EXPECT_TRUE(invoice.payments.isEmpty());
    EXPECT_EQ(prompts.messages, QStringList{Texts::NotPaid() + u"\nclosed before the answer"_s});
    EXPECT_FALSE(view.progress.has_value());
}

TEST_F(CardPayControl, APaymentForAnInvoiceNoLongerShownIsNotBookedIntoAnother)
{
    readyWithParsian();
    controller.btnCardPayClick();
    controller.InvoiceReplaced();
    invoice.number = u"1403-18"_s;
    // The answer arrives after the invoice was replaced. It is not booked into 1403-18, and the
    // message names the amount, the old invoice 1403-17 and the reference.
    engine.answer(true, QString(), answerFor(1250));
    EXPECT_TRUE(invoice.payments.isEmpty());
    EXPECT_EQ(prompts.messages, QStringList{Texts::PaidForClosedInvoice(1250, u"1403-17"_s, u"000000567890"_s)});
}

TEST_F(CardPayControl, AddDeviceOpensThePageBesideTheOtherHelpPages)
{
    controller.actCardPayAddDeviceExecute();
    QUrl expected(Durvan::OnlineHelpBaseUrl());
    // The page path replaces the help base's own path while keeping its scheme and host.
    expected.setPath(u"/docs/durvan/pcpos.html"_s);
    EXPECT_EQ(pages, QStringList{expected.toString()});
    EXPECT_TRUE(pages.first().startsWith(u"https://"_s));
}

// However an attempt ends, the panel stops telling of a connection once the reader has answered,
// before the outcome is shown: no stale "connected" beside a refusal.
TEST_F(CardPayControl, TheStatusFollowsTheReaderAfterEveryAttempt)
{
    readyWithParsian();
    struct Case
    {
        const char *what;
        bool payed;
        qint64 amount;
    };
    // The amount 1 differs from the 1250 asked, which gives the mismatch case.
    const Case cases[] = {{"refused", false, 0}, {"another amount", true, 1}, {"paid", true, 1250}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        controller.btnCardPayClick();
        engine.report(TQVPCPOSStatus::pcpConnecting, u"connecting"_s);
        engine.report(TQVPCPOSStatus::pcpConnected, u"connected"_s);
        EXPECT_EQ(view.progress, u"connected"_s);
        engine.answer(c.payed, c.payed ? QString() : u"declined"_s, answerFor(c.amount));
        // The answer alone hides the progress, before any status report; the later ready report
        // does not show it again.
        EXPECT_FALSE(view.progress.has_value());
        engine.report(TQVPCPOSStatus::pcpReady, u"closed"_s);
        EXPECT_FALSE(view.progress.has_value());
    }
}
