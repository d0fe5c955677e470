/*
 * Drives the SMS sending window TfrmSendSMS through its handlers and checks what it shows, says
 * and stores. Each test gets a session from WebServiceFixture. SetUp starts the test web service
 * with one templates answer and waits until the domain is chosen. makeWindow then builds the
 * window from a context holding that session, the fixed invoice values, a callback that hands out
 * the fixture's mobiles, and an ini path under the fixture's home. Tests that need stored
 * templates write them with SmsStore::SaveTemplates before makeWindow, and the new window's list
 * then holds them. WidgetTest::DialogRecorder collects the texts of message boxes and hands
 * scripted answers to dialogs that ask.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include "WebServiceTestSupport.h"
#include "WidgetTestSupport.h"
#include "books/SmsMessage.h"
#include "books/SmsStore.h"
#include "books/WebServiceTexts.h"
#include "books/widgets/SmsListBox.h"
#include "books/widgets/UnitfrmAddSMSTemplate.h"
#include "books/widgets/UnitfrmSendSMS.h"

using namespace Qt::Literals::StringLiterals;
namespace T = WebServiceTexts;

namespace
{
// The caption a template names between "==" marks: the group, a dot and the second customer field.
// InvoiceValues resolves only this caption, so it is the one placeholder whose replacement the
// tests can see.
const QString CUSTOMER_NAME = T::GroupCustomer + u'.' + T::CustomerFields.at(1);

// Fixed invoice answers. The mobile equals the number several tests type, and CUSTOMER_NAME
// resolves to a fixed name. Every other caption resolves to an empty string, and there is one
// end-of-calculation caption.
class InvoiceValues final : public ISmsInvoiceValues
{
public:
    QString CustomerMobile() const override { return u"09121234567"_s; }
    QString ResolveDynamicTextEqual(const QString &caption) const override
    {
        return caption == CUSTOMER_NAME ? u"رضا"_s : QString();
    }
    QStringList EndCalcCaptions() const override { return {u"جمع کل"_s}; }
};

// Turns an id, a name and a text into one stored template line, the JSON that TSMSTemplate::AsJson
// gives, in the form SmsStore::SaveTemplates takes. The remote-mode tests pass id 0.
QString templateLine(quint32 id, const QString &name, const QString &data)
{
    TSMSTemplate sms;
    sms.setId(id);
    sms.setName(name);
    sms.setData(data);
    return sms.AsJson();
}

class SendSmsTest : public WebTest::WebServiceFixture
{
protected:
    void SetUp() override
    {
        // The test web service answers the templates request with two entries: one complete and
        // one holding only id 32. The reload test expects both to become list rows.
        startFake({{u"templates"_s,
                    u"[{\"id\":31,\"name\":\"الگوی سرور\",\"data\":\"سلام ==مشخصات.نام==\"},{\"id\":32}]"_s}});
        makeSession();
        session->SelectDomain();
        // Choosing the domain finishes asynchronously, so waitUntil keeps the event loop running
        // until the session reports it.
        ASSERT_TRUE(FakeWeb::waitUntil([&] { return session->DomainSelected(); }));
        // Every window of a test shares this ini through its context, so a later window reads what
        // an earlier one stored, as the group test's last window does.
        ini = home.filePath(u"Service.SMS.ini"_s);
    }

    TfrmSendSMS &makeWindow(TSendSMSMode mode)
    {
        // The mobiles callback captures this and returns the fixture's list when called. Each
        // entry is "number|name", and the third has an empty name; the group modes show these
        // three as lstAllNumbers rows. values and mobiles are declared before window, so they are
        // destroyed after it and outlive every window made here.
        TSendSmsContext context{session.get(), &values, [this] { return Durvan::Result<QStringList>(mobiles); }, ini};
        // Assigning a new window destroys the one made before, so a reference from an earlier call
        // must not be used after the next call.
        window = std::make_unique<TfrmSendSMS>(std::move(context));
        // Prepare sets the window up for the mode; EachModeShowsItsParts checks the resulting
        // visibility.
        window->Prepare(mode);
        return *window;
    }

    template <typename W>
    W *child(const QString &name) const
    {
        // Looks a child of the current window up by object name, giving nullptr if there is none.
        return window->findChild<W *>(name);
    }
    TSmsListBox *list(const QString &name) const { return child<TSmsListBox>(name); }

    // The row is set first and the window's click handler is called after it, as a user's click
    // would run it. Any name other than lstTemplates is taken as the group list.
    void clickRow(const QString &listName, int row)
    {
        list(listName)->setCurrentRow(row);
        if (listName == u"lstTemplates"_s)
            window->lstTemplatesClick();
        else
            window->lstGroupsClick();
    }

    InvoiceValues values;
    QStringList mobiles{u"09121234567|رضا"_s, u"09351112233|سارا"_s, u"09190000000|"_s};
    QString ini;
    std::unique_ptr<TfrmSendSMS> window;
};
} // namespace

TEST_F(SendSmsTest, EachModeShowsItsParts)
{
    struct Case
    {
        TSendSMSMode mode;
        bool group;
        bool reload;
        bool blackList;
        QString noteLine;
    };
    // The expected parts per mode. The two advertising modes show the recipients panel and the
    // three customer rows. Only ssmSMS offers reloading, senders and a read-only template text,
    // only ssmSMSAd shows the black list, and each mode's note holds its own line.
    for (const Case &c : {Case{TSendSMSMode::ssmSMS, false, true, false, T::NoteHead},
                          Case{TSendSMSMode::ssmSMSAd, true, false, true, T::AdNote1},
                          Case{TSendSMSMode::ssmRemoteSMS, false, false, false, T::OwnGatewayNote},
                          Case{TSendSMSMode::ssmRemoteSMSAd, true, false, false, T::OwnGatewayNote}})
    {
        TfrmSendSMS &w = makeWindow(c.mode);
        // The mode's number is streamed after each check so that a failure names its case.
        const int mode = static_cast<int>(c.mode);
        EXPECT_EQ(w.Caption(), c.group ? T::AdCaption : T::SendSmsCaption) << mode;
        EXPECT_EQ(child<QWidget>(u"pnlOneNumber"_s)->isVisibleTo(&w), !c.group) << mode;
        EXPECT_EQ(child<QWidget>(u"pnlRecipients"_s)->isVisibleTo(&w), c.group) << mode;
        EXPECT_EQ(child<QToolButton>(u"btnReloadTemplates"_s)->isVisibleTo(&w), c.reload) << mode;
        EXPECT_EQ(child<QToolButton>(u"btnSenders"_s)->isVisibleTo(&w), c.reload) << mode;
        EXPECT_EQ(child<QToolButton>(u"btnBlackList"_s)->isVisibleTo(&w), c.blackList) << mode;
        EXPECT_EQ(child<QPlainTextEdit>(u"mmoTemplate"_s)->isReadOnly(), c.mode == TSendSMSMode::ssmSMS) << mode;
        EXPECT_TRUE(child<QLabel>(u"lblNote"_s)->text().contains(c.noteLine)) << mode;
        EXPECT_EQ(list(u"lstAllNumbers"_s)->count(), c.group ? 3 : 0) << mode;
        if (!c.group)
        {
            // The width is checked only in the single-number modes; the group modes are not held
            // to 600.
            EXPECT_EQ(w.width(), 600) << mode;
        }
    }
}

// One stored template with id 21 whose text names CUSTOMER_NAME, a line that is not JSON, and a
// short line. All three still become list rows.
TEST_F(SendSmsTest, ATemplateGivesTextPreviewAndParameters)
{
    ASSERT_TRUE(
        SmsStore::SaveTemplates(ini, TSendSMSMode::ssmSMS,
                                {templateLine(21, u"خرید"_s, u"سلام ==" + CUSTOMER_NAME + u"==\nخرید شما ثبت شد"_s),
                                 u"this line is no template"_s, u"short"_s}));
    const WidgetTest::DialogRecorder dialogs;
    TfrmSendSMS &w = makeWindow(TSendSMSMode::ssmSMS);
    w.SetPhone(u"09121234567"_s);
    // Choosing row 0 puts the invoice's name in place of the placeholder in Text, gives that name
    // as the single parameter and takes 21 as the pattern id.
    clickRow(u"lstTemplates"_s, 0);
    EXPECT_EQ(w.PatternId(), 21u);
    EXPECT_EQ(w.Text(), u"سلام رضا\nخرید شما ثبت شد"_s);
    EXPECT_EQ(w.Parameters(), QStringList{u"رضا"_s});
    EXPECT_EQ(child<QLabel>(u"lblSMSInfo"_s)->text(), SmsMessage::InfoLabel(w.Text()));

    clickRow(u"lstTemplates"_s, 2);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << "a short line is no template and says nothing";
    // Only the longer unreadable line is reported, with ErrorBelow and UnreadableLine on two
    // lines. Neither failed choice replaces pattern id 21.
    clickRow(u"lstTemplates"_s, 1);
    EXPECT_EQ(dialogs.messages, QStringList{T::ErrorBelow + u'\n' + T::UnreadableLine});
    EXPECT_EQ(list(u"lstTemplates"_s)->count(), 3);
    EXPECT_EQ(w.PatternId(), 21u);
}

TEST_F(SendSmsTest, SendingChecksTheRecipientsAndTheText)
{
    const WidgetTest::DialogRecorder dialogs;
    ASSERT_TRUE(SmsStore::SaveTemplates(ini, TSendSMSMode::ssmRemoteSMS,
                                        {templateLine(0, u"پیام"_s, u"پیام کوتاه ولی کافی"_s)}));
    TfrmSendSMS &w = makeWindow(TSendSMSMode::ssmRemoteSMS);
    // A nine-digit number is refused as too short. The ten-digit one passes that check, but with
    // no template chosen the empty text is refused next, and neither send accepts the dialog.
    w.SetPhone(u"091212345"_s);
    w.btnSendClick();
    w.SetPhone(u"0912123456"_s);
    w.btnSendClick();
    EXPECT_EQ(dialogs.messages, (QStringList{T::RecipientTooShort, T::MessageTooShort}));
    EXPECT_NE(w.result(), QDialog::Accepted);
    // Choosing the only template gives a long enough text, so the next send closes the dialog as
    // accepted. GetPhone(false) then returns the number as typed and GetText returns the
    // template's text.
    clickRow(u"lstTemplates"_s, 0);
    w.btnSendClick();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.GetPhone(false), u"0912123456"_s);
    EXPECT_EQ(w.GetText(), u"پیام کوتاه ولی کافی"_s);
}

// Confirmed, the window queues the message and says, before it closes, whom it was queued for;
// when nothing could be queued it says nothing more and stays open with the message.
TEST_F(SendSmsTest, SendingTellsWhatWasQueuedBeforeClosing)
{
    ASSERT_TRUE(SmsStore::SaveTemplates(ini, TSendSMSMode::ssmRemoteSMS,
                                        {templateLine(0, u"پیام"_s, u"پیام کوتاه ولی کافی"_s)}));
    // Runs once with a sender that reports the message queued and once with one that reports
    // nothing queued, each on a fresh window and recorder.
    for (const bool queued : {true, false})
    {
        SCOPED_TRACE(queued);
        WidgetTest::DialogRecorder dialogs;
        TfrmSendSMS &w = makeWindow(TSendSMSMode::ssmRemoteSMS);
        // Shown so that the mouse click reaches btnSend.
        w.show();
        w.SetPhone(u"09121234567"_s);
        clickRow(u"lstTemplates"_s, 0);
        int sends = 0;
        // SetSender puts a counter in place of the sending step, so the test can check that one
        // click calls it exactly once.
        w.SetSender([&] {
            ++sends;
            return queued;
        });
        QTest::mouseClick(child<QWidget>(u"btnSend"_s), Qt::LeftButton);
        EXPECT_EQ(sends, 1);
        if (queued)
        {
            ASSERT_EQ(dialogs.messages.size(), 1);
            // The summary is SentSummaryQueued, the number on its own line, an empty line and
            // SentSummaryWhere.
            EXPECT_EQ(dialogs.messages.first(), T::SentSummaryQueued + u"\n09121234567\n\n"_s + T::SentSummaryWhere);
            EXPECT_EQ(w.result(), QDialog::Accepted);
        }
        else
        {
            EXPECT_TRUE(dialogs.messages.isEmpty());
            EXPECT_NE(w.result(), QDialog::Accepted);
        }
        window.reset();
    }
}

TEST_F(SendSmsTest, GroupsAndTheirNumbersAreKept)
{
    WidgetTest::DialogRecorder dialogs;
    TfrmSendSMS &w = makeWindow(TSendSMSMode::ssmSMSAd);
    // With no stored groups the list shows five sample groups.
    ASSERT_EQ(list(u"lstGroups"_s)->count(), 5) << "the samples stand in for an empty store";

    // The next asking dialog is answered with OK and the new group's name. Adding it stores all
    // six lines, the samples included.
    dialogs.answers << WidgetTest::DialogRecorder::Answer{u"btnOk"_s, u"همکاران جدید"_s};
    w.btnAddGroupClick();
    ASSERT_EQ(list(u"lstGroups"_s)->count(), 6);
    EXPECT_EQ(SmsStore::LoadGroups(ini).size(), 6);

    // A number with an empty name is kept as "number|". The shorter 0935111, which is the start of
    // that number, is then refused as already present.
    child<QLineEdit>(u"edtAddPhone"_s)->setText(u"09351112233"_s);
    child<QLineEdit>(u"edtAddName"_s)->setText(QString());
    w.btnAddNumberClick();
    child<QLineEdit>(u"edtAddPhone"_s)->setText(u"0935111"_s);
    w.btnAddNumberClick();
    EXPECT_EQ(dialogs.messages.last(), T::NumberWord + u" \"0935111\" "_s + T::NumberExists);

    // Three CRLF lines: the two new numbers are added without a name part, and the repeated one is
    // reported and left out.
    w.PasteNumbers(u"09120000001\r\n09120000002\r\n09351112233\r\n"_s);
    EXPECT_EQ(list(u"lstNumbers"_s)->Lines(), (QStringList{u"09351112233|"_s, u"09120000001"_s, u"09120000002"_s}));
    EXPECT_EQ(dialogs.messages.last(), T::NumberWord + u" \"09351112233\" "_s + T::NumberExists);
    // Reads the stored lines of the group at index 5, the one added after the five samples.
    const auto storedLines = [&] { return TPairedNameDatas::FromJson(SmsStore::LoadGroups(ini).at(5))->Datas(); };
    EXPECT_EQ(storedLines(), QStringList{u"09351112233|"_s}) << "pasted numbers wait for the group's next storing";

    // From the customer book: the known number gets its name, the new one is added.
    TSmsListBox *customers = list(u"lstAllNumbers"_s);
    // Customer rows 1 and 2 are selected, and SetHighlightedChecked checks the selected rows only,
    // so row 0 stays unchecked.
    customers->item(1)->setSelected(true);
    customers->item(2)->setSelected(true);
    w.SetHighlightedChecked(true);
    EXPECT_EQ(customers->item(0)->checkState(), Qt::Unchecked);
    // The checked number already in the group gets the customer's name and is reported once under
    // DuplicatesBelow. The new number is added with its empty name, and the group is stored with
    // the pasted numbers too.
    w.btnAddFromCustomersClick();
    EXPECT_EQ(dialogs.messages.last(), T::DuplicatesBelow + u"\n09351112233"_s);
    EXPECT_EQ(storedLines(),
              (QStringList{u"09351112233|سارا"_s, u"09120000001"_s, u"09120000002"_s, u"09190000000|"_s}));
    // GetPhone(false) joins the numbers with commas and drops the names; GetPhone(true) quotes
    // each number.
    EXPECT_EQ(w.GetPhone(false), u"09351112233,09120000001,09120000002,09190000000"_s);
    EXPECT_TRUE(w.GetPhone(true).startsWith(u"\"09351112233\",\"09120000001\""_s));

    // After a Yes answer row 1 is deleted, and the stored group drops to three lines.
    list(u"lstNumbers"_s)->setCurrentRow(1);
    dialogs.answers << WidgetTest::DialogRecorder::Answer{u"btnYes"_s, {}};
    w.btnDeleteNumberClick();
    EXPECT_EQ(storedLines().size(), 3);

    // A reordered list is stored at once.
    list(u"lstGroups"_s)->MoveLine(5, 0);
    EXPECT_EQ(TPairedNameDatas::FromJson(SmsStore::LoadGroups(ini).at(0))->Name(), u"همکاران جدید"_s);

    // With every group gone, the next window shows the samples again.
    while (list(u"lstGroups"_s)->count() > 0)
    {
        list(u"lstGroups"_s)->setCurrentRow(0);
        dialogs.answers << WidgetTest::DialogRecorder::Answer{u"btnYes"_s, {}};
        w.btnDeleteGroupClick();
    }
    // Each pass of the loop deletes row 0 after a Yes answer until no group is left, and the
    // numbers list empties with them.
    EXPECT_EQ(list(u"lstNumbers"_s)->count(), 0);
    // A window made afterwards from the same ini shows SampleGroups again.
    makeWindow(TSendSMSMode::ssmSMSAd);
    EXPECT_EQ(list(u"lstGroups"_s)->Lines(), SmsStore::SampleGroups());
}

TEST_F(SendSmsTest, SearchBoxesMarkTheMatchingLines)
{
    TfrmSendSMS &w = makeWindow(TSendSMSMode::ssmSMSAd);
    TSmsListBox *customers = list(u"lstAllNumbers"_s);
    // Search marks the matching customer rows: a number prefix marks row 1 and a name marks row 0.
    w.Search(TSearchList::slAllNumbers, u"0935"_s);
    EXPECT_TRUE(customers->SearchMarked());
    EXPECT_EQ(customers->HighlightedRows(), QList<int>{1});
    w.Search(TSearchList::slAllNumbers, u"رضا"_s);
    EXPECT_EQ(customers->HighlightedRows(), QList<int>{0});
    // With no match nothing is marked and the search box's text turns red; an empty search then
    // clears the mark.
    w.Search(TSearchList::slAllNumbers, u"none"_s);
    EXPECT_TRUE(customers->HighlightedRows().isEmpty());
    EXPECT_EQ(child<QLineEdit>(u"edtSearchAllNumbers"_s)->palette().color(QPalette::Text), QColor(0xDD, 0x22, 0x22));
    w.Search(TSearchList::slAllNumbers, QString());
    EXPECT_FALSE(customers->SearchMarked());

    // Templates are found by name, several at once.
    w.Search(TSearchList::slTemplates, u"ی"_s);
    // Several template rows are marked together while the list is in MultiSelection. A click
    // returns it to SingleSelection and clears the mark.
    EXPECT_GE(list(u"lstTemplates"_s)->HighlightedRows().size(), 2);
    EXPECT_EQ(list(u"lstTemplates"_s)->selectionMode(), QAbstractItemView::MultiSelection);
    clickRow(u"lstTemplates"_s, 0);
    EXPECT_EQ(list(u"lstTemplates"_s)->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_FALSE(list(u"lstTemplates"_s)->SearchMarked());
}

TEST_F(SendSmsTest, TheTemplateListReloadsFromTheServerAtMostOnceAMinute)
{
    WidgetTest::DialogRecorder dialogs;
    // Logged in, so the request carries the session token.
    session->LogIn(WebTest::TOKEN, u"فروشگاه آزمون"_s);
    TfrmSendSMS &w = makeWindow(TSendSMSMode::ssmSMS);
    auto *reload = child<QToolButton>(u"btnReloadTemplates"_s);
    // The button stays disabled while the request runs and is enabled again when it ends. The two
    // server templates then replace the list and are stored for the mode.
    w.btnReloadTemplatesClick();
    EXPECT_FALSE(reload->isEnabled());
    ASSERT_TRUE(FakeWeb::waitUntil([&] { return reload->isEnabled(); }));
    ASSERT_EQ(list(u"lstTemplates"_s)->count(), 2);
    EXPECT_EQ(list(u"lstTemplates"_s)->item(0)->text(), u"الگوی سرور"_s);
    EXPECT_EQ(SmsStore::LoadTemplates(ini, TSendSMSMode::ssmSMS), list(u"lstTemplates"_s)->Lines());
    // The recorded request to sms/templatesList must carry the token in a Bearer Authorization
    // header.
    EXPECT_EQ(fake->requestsTo(u"sms/templatesList"_s)
                  .at(0)
                  .value(u"headers"_s)
                  .toObject()
                  .value(u"Authorization"_s)
                  .toString(),
              u"Bearer "_s + WebTest::TOKEN);

    // advance moves the fixture's time. A click 59 seconds after the reload is refused with
    // ReloadTooSoon; one more second lets the next one go.
    advance(59);
    w.btnReloadTemplatesClick();
    EXPECT_EQ(dialogs.messages, QStringList{T::ReloadTooSoon});
    // Logged out meanwhile: the server refuses, and the list stays.
    session->Logout();
    advance(1);
    w.btnReloadTemplatesClick();
    // The refusal from the server arrives asynchronously, so the test waits for the second
    // message.
    ASSERT_TRUE(FakeWeb::waitUntil([&] { return dialogs.messages.size() == 2; }));
    EXPECT_EQ(dialogs.messages.last(), T::LoginFirst);
    EXPECT_EQ(list(u"lstTemplates"_s)->count(), 2);
    EXPECT_TRUE(reload->isEnabled());
}

TEST_F(SendSmsTest, ANewTemplateIsKeptInTheWindowsList)
{
    TfrmSendSMS &w = makeWindow(TSendSMSMode::ssmRemoteSMSAd);
    const int before = list(u"lstTemplates"_s)->count();
    // whenModal fills the add-template dialog once btnAddTemplateClick opens it. The name has
    // spaces around it, and the text has spaces and a newline; then the dialog is confirmed.
    WidgetTest::whenModal([](QWidget *modal) {
        auto *dialog = qobject_cast<TfrmAddSMSTemplate *>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit *>(u"edtName"_s)->setText(u"  تخفیف تابستان  "_s);
        dialog->findChild<QPlainTextEdit *>(u"mmoTemplate"_s)->setPlainText(u"  تخفیف ویژه تابستانه برای شما\n"_s);
        dialog->btnConfirmClick();
    });
    w.btnAddTemplateClick();
    ASSERT_EQ(list(u"lstTemplates"_s)->count(), before + 1);
    // The window's list grows by one, and the new line is stored last for the window's mode, with
    // id 0 and with the name and text trimmed.
    const QStringList stored = SmsStore::LoadTemplates(ini, TSendSMSMode::ssmRemoteSMSAd);
    const std::optional<TSMSTemplate> added = TSMSTemplate::FromJson(stored.last());
    ASSERT_TRUE(added);
    EXPECT_EQ(added->Id(), 0u);
    EXPECT_EQ(added->Name(), u"تخفیف تابستان"_s);
    EXPECT_EQ(added->Data(), u"تخفیف ویژه تابستانه برای شما"_s);
}
