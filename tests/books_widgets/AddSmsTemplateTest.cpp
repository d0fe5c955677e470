/*
 * Tests the add-template dialog against a fake web service. makeDialog starts the fake, builds a
 * session, and opens the dialog over one valid stored template and one unparsable entry. The tests
 * then cover three things: the validation rules of each send mode, the placeholder menu's
 * insertion at the caret, and an asynchronous send that re-enables the confirm button when the
 * reply arrives. Controls are reached by object name, so renaming a widget in the dialog breaks
 * these tests.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

#include "WebServiceTestSupport.h"
#include "books/SmsStore.h"
#include "books/WebServiceTexts.h"
#include "books/widgets/UnitfrmAddSMSTemplate.h"
#include "foundation/widgets/QVColorButton.h"

using namespace Qt::Literals::StringLiterals;
namespace T = WebServiceTexts;

namespace
{
// Invoice values for the dialog. There is no customer mobile and nothing is resolved. The two
// end-of-invoice captions are what the placeholder menu lists under its end-fields group, and the
// second one is triggered by name below.
class EndFields final : public ISmsInvoiceValues
{
public:
    QString CustomerMobile() const override { return {}; }
    QString ResolveDynamicTextEqual(const QString &) const override { return {}; }
    QStringList EndCalcCaptions() const override { return {u"جمع کل"_s, u"تخفیف"_s}; }
};

class AddSmsTemplateTest : public WebTest::WebServiceFixture
{
protected:
    TfrmAddSMSTemplate &makeDialog(TSendSMSMode mode, QJsonObject answers = {})
    {
        startFake(std::move(answers));
        makeSession();
        TSMSTemplate existing;
        existing.setName(u"قبلی"_s);
        existing.setData(u"متن الگوی قبلی"_s);
        // The second stored template is not JSON. The dialog must still open and list the valid
        // one under its name, which the caret test triggers.
        dialog = std::make_unique<TfrmAddSMSTemplate>(*session, &values, QStringList{existing.AsJson(), u"broken"_s});
        dialog->Prepare(mode);
        return *dialog;
    }

    void type(const QString &name, const QString &text)
    {
        dialog->findChild<QLineEdit *>(u"edtName"_s)->setText(name);
        dialog->findChild<QPlainTextEdit *>(u"mmoTemplate"_s)->setPlainText(text);
    }
    QString message() const { return dialog->findChild<QLabel *>(u"lblMessage"_s)->text(); }
    TQVColorButton *confirm() const { return dialog->findChild<TQVColorButton *>(u"btnConfirm"_s); }

    // The entry of a submenu of the placeholder menu.
    QAction *entry(const QString &group, const QString &field) const
    {
        // Only top-level actions whose text is the group and that carry a submenu are searched. If
        // nothing matches, the result is null, so tests assert non-null before calling trigger().
        for (QAction *submenu : dialog->PlaceholderMenu()->actions())
        {
            if (submenu->text() != group || !submenu->menu())
                continue;
            for (QAction *action : submenu->menu()->actions())
            {
                if (action->text() == field)
                    return action;
            }
        }
        return nullptr;
    }

    EndFields values;
    std::unique_ptr<TfrmAddSMSTemplate> dialog;
};
} // namespace

TEST_F(AddSmsTemplateTest, EveryChangeIsCheckedAgainstTheModesRules)
{
    TfrmAddSMSTemplate &d = makeDialog(TSendSMSMode::ssmSMS);
    EXPECT_EQ(d.Caption(), T::AddTemplateCaption);
    EXPECT_EQ(confirm()->Caption(), T::SendRequest);
    // Three rules fail at once in SMS mode: the three-letter name is too short, the text is too
    // short, and the seller-name placeholder is missing. They are joined by newlines in that
    // order, and confirm stays disabled until all three pass.
    type(u"abc"_s, u"کوتاه"_s);
    EXPECT_EQ(message(), QStringList({T::NameTooShort, T::TemplateTooShort, T::SellerNameMissing}).join(u'\n'));
    EXPECT_FALSE(confirm()->isEnabled());
    type(u"اطلاع رسانی"_s, T::SellerNamePlaceholder + u" از خرید شما سپاسگزار است"_s);
    EXPECT_TRUE(message().isEmpty());
    EXPECT_TRUE(confirm()->isEnabled());

    // Preparing the same dialog again in ad mode changes the caption and the button text. The
    // seller name is no longer required, so text without it and a four-letter name are accepted.
    d.Prepare(TSendSMSMode::ssmSMSAd);
    EXPECT_EQ(d.Caption(), T::AddAdTemplateCaption);
    EXPECT_EQ(confirm()->Caption(), T::AddButton);
    type(u"abcd"_s, u"متنی بدون نام صادر کننده"_s);
    EXPECT_TRUE(confirm()->isEnabled());
}

TEST_F(AddSmsTemplateTest, ThePlaceholderMenuInsertsAtTheCaret)
{
    makeDialog(TSendSMSMode::ssmSMSAd);
    auto *text = dialog->findChild<QPlainTextEdit *>(u"mmoTemplate"_s);
    text->setPlainText(u"سلام XX عزیز"_s);
    QTextCursor cursor = text->textCursor();
    // Positions 5 to 7 select the two X letters after the four-letter word and its space. The
    // triggered placeholder replaces the selection rather than being inserted next to it.
    cursor.setPosition(5);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    text->setTextCursor(cursor);
    ASSERT_NE(entry(T::GroupCustomer, T::CustomerFields.at(1)), nullptr);
    entry(T::GroupCustomer, T::CustomerFields.at(1))->trigger();
    EXPECT_EQ(text->toPlainText(), u"سلام ==مشتری.نام== عزیز"_s);

    // At the end of the text, an end field and then a stored template's body are appended in turn.
    // Each is inserted at the caret the previous insertion left.
    text->moveCursor(QTextCursor::End);
    entry(T::GroupEndFields, u"تخفیف"_s)->trigger();
    entry(T::GroupTemplates, u"قبلی"_s)->trigger();
    EXPECT_EQ(text->toPlainText(), u"سلام ==مشتری.نام== عزیز==تخفیف==متن الگوی قبلی"_s);
    EXPECT_NE(entry(T::GroupInvoice, T::InvoiceFields.last()), nullptr);
    EXPECT_NE(entry(T::GroupSeller, T::SellerFields.last()), nullptr);
}

TEST_F(AddSmsTemplateTest, APatternIsSentToTheMakerForRegistration)
{
    TfrmAddSMSTemplate &d = makeDialog(TSendSMSMode::ssmSMS);
    // Logging in with the fixture's token gives the session what the fake accepts for this
    // request.
    session->LogIn(WebTest::TOKEN, u"فروشگاه آزمون"_s);
    type(u"اطلاع رسانی"_s, T::SellerNamePlaceholder + u" از خرید شما سپاسگزار است"_s);
    // The send is asynchronous. Until the reply, the button is disabled and shows the sending
    // caption, and waitUntil polls until it is enabled again.
    d.btnConfirmClick();
    EXPECT_FALSE(confirm()->isEnabled());
    EXPECT_EQ(confirm()->Caption(), T::Sending);
    ASSERT_TRUE(FakeWeb::waitUntil([&] { return confirm()->isEnabled(); }));
    EXPECT_EQ(message(), u"تحویل شد"_s);
    EXPECT_EQ(confirm()->Caption(), T::SendButton);
    EXPECT_NE(d.result(), QDialog::Accepted) << "the dialog stays open";

    // The fake records each request to this path. An empty problems array means it found nothing
    // to object to, and the JSON body's "temp" field carries the template text unchanged.
    const QList<QJsonObject> requests = fake->requestsTo(u"sms/addTemplate"_s);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.at(0).value(u"problems"_s).toArray(), QJsonArray());
    EXPECT_EQ(QJsonDocument::fromJson(requests.at(0).value(u"body"_s).toString().toUtf8())
                  .object()
                  .value(u"temp"_s)
                  .toString(),
              T::SellerNamePlaceholder + u" از خرید شما سپاسگزار است"_s);

    // Logged out, the server refuses and the dialog says so.
    session->Logout();
    // The same click after logout leads to the login prompt in the message label, again only once
    // the reply has come back.
    d.btnConfirmClick();
    ASSERT_TRUE(FakeWeb::waitUntil([&] { return message() == T::LoginFirst; }));
}
