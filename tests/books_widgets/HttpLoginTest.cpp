/*
 * Tests the phone-and-password log-in dialog against a fake web service. Each test builds a
 * session, may wait for its domain probe, opens the dialog, fills or types the two fields and
 * presses the button. It then checks the message label, the button's state and caption, the token
 * and the requests the fake recorded. The fixture keeps the dialog in a member so the helpers can
 * find its children by object name, so makeDialog must run before enter, message, button or
 * loginRequests.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "WebServiceTestSupport.h"
#include "WidgetTestSupport.h"
#include "books/WebServiceTexts.h"
#include "books/widgets/UnitfrmQVHttpLogin.h"
#include "foundation/NetworkFailureText.h"
#include "foundation/widgets/QVColorButton.h"

using namespace Qt::Literals::StringLiterals;
namespace T = WebServiceTexts;

namespace
{
class HttpLoginTest : public WebTest::WebServiceFixture
{
protected:
    // With probeFirst false the dialog is built before any domain is chosen, which is the state
    // the domain-wait test needs.
    TfrmQVHttpLogin &makeDialog(bool probeFirst = true)
    {
        startFake();
        makeSession();
        if (probeFirst)
        {
            session->SelectDomain();
            EXPECT_TRUE(FakeWeb::waitUntil([&] { return session->DomainSelected(); }));
        }
        // Assigning here destroys any dialog left from an earlier call before the new one takes
        // its place.
        dialog = std::make_unique<TfrmQVHttpLogin>(*session);
        return *dialog;
    }

    void enter(const QString &phone, const QString &password)
    {
        dialog->findChild<QLineEdit *>(u"edtPhone"_s)->setText(phone);
        dialog->findChild<QLineEdit *>(u"edtPassword"_s)->setText(password);
    }

    QString message() const { return dialog->findChild<QLabel *>(u"lblMessage"_s)->text(); }
    TQVColorButton *button() const { return dialog->findChild<TQVColorButton *>(u"btnLogin"_s); }
    // Only requests to the log-in path are counted, so the domain probe's traffic never shows up
    // here.
    int loginRequests() { return static_cast<int>(fake->requestsTo(u"api/auth/login"_s).size()); }

    std::unique_ptr<TfrmQVHttpLogin> dialog;
};
} // namespace

TEST_F(HttpLoginTest, ShortInputIsRefusedBeforeAnyRequest)
{
    TfrmQVHttpLogin &d = makeDialog();
    struct Case
    {
        QString phone;
        QString password;
        QString message;
    };
    // A seven-digit phone is refused as too short; eight digits pass the phone check, so the
    // four-character password is what gets refused. Nothing was sent in either case, so the button
    // stays enabled.
    for (const Case &c :
         {Case{u"0935111"_s, u"secret"_s, T::PhoneTooShort}, Case{u"09351112"_s, u"1234"_s, T::PasswordTooShort}})
    {
        enter(c.phone, c.password);
        d.btnLoginClick();
        EXPECT_EQ(message(), c.message);
        EXPECT_TRUE(button()->isEnabled());
    }
    EXPECT_EQ(loginRequests(), 0);
}

TEST_F(HttpLoginTest, TheButtonWaitsForTheDomainProbe)
{
    const WidgetTest::DialogRecorder dialogs;
    TfrmQVHttpLogin &d = makeDialog(false);
    EXPECT_TRUE(session->DomainProbeRunning()) << "the dialog starts the probe";
    enter(u"09351112233"_s, WebTest::PASSWORD);
    d.btnLoginClick();
    EXPECT_EQ(dialogs.messages, QStringList{T::DomainWait});
    EXPECT_EQ(dialogs.captions, QStringList{T::DomainWaitCaption});
    EXPECT_EQ(loginRequests(), 0);
}

TEST_F(HttpLoginTest, ALogInSendsTheCountryPrefixAndNoToken)
{
    TfrmQVHttpLogin &d = makeDialog();
    auto *close = d.findChild<QTimer *>(u"tmrClose"_s);
    // The dialog is accepted only when this timer fires, so the success message stays on screen
    // for the pause.
    EXPECT_EQ(close->interval(), TfrmQVHttpLogin::SuccessPauseMs);
    enter(u"09351112233"_s, WebTest::PASSWORD);
    d.btnLoginClick();
    EXPECT_FALSE(button()->isEnabled());
    EXPECT_EQ(button()->Caption(), T::LoggingIn);
    ASSERT_TRUE(FakeWeb::waitUntil([&] { return close->isActive(); }));
    EXPECT_EQ(message(), T::LoginDone);
    EXPECT_EQ(d.result(), 0) << "the success shows a moment first";
    // A zero interval and a restart close the dialog at once instead of waiting out the pause.
    close->setInterval(0);
    close->start();
    ASSERT_TRUE(FakeWeb::waitUntil([&] { return d.result() == QDialog::Accepted; }));
    EXPECT_EQ(d.Token(), WebTest::TOKEN);
    EXPECT_EQ(d.DisplayName(), u"فروشگاه آزمون"_s);

    const QList<QJsonObject> requests = fake->requestsTo(u"api/auth/login"_s);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.at(0).value(u"port"_s).toInt(), 1);
    EXPECT_FALSE(requests.at(0).value(u"headers"_s).toObject().contains(u"Authorization"_s));
    // The leading 0 of 09351112233 gives way to the country prefix 98, so the server sees
    // 989351112233.
    EXPECT_EQ(QJsonDocument::fromJson(requests.at(0).value(u"body"_s).toString().toUtf8()).object(),
              (QJsonObject{{u"username"_s, u"989351112233"_s}, {u"password"_s, WebTest::PASSWORD}}));
}

TEST_F(HttpLoginTest, AWrongPasswordShowsTheServersWordAndTheButtonReturns)
{
    TfrmQVHttpLogin &d = makeDialog();
    // The phone is typed without its leading 0, and the server's own refusal text reaches the
    // label unchanged.
    enter(u"9351112233"_s, u"wrong-pass"_s);
    d.btnLoginClick();
    ASSERT_TRUE(FakeWeb::waitUntil([&] { return button()->isEnabled(); }));
    EXPECT_EQ(message(), u"نام کاربری یا رمز عبور اشتباه است"_s);
    EXPECT_EQ(button()->Caption(), T::LoginOk);
    EXPECT_TRUE(d.Token().isEmpty());
}

TEST_F(HttpLoginTest, ClosingAbandonsTheRequest)
{
    TfrmQVHttpLogin &d = makeDialog();
    enter(u"09351112233"_s, WebTest::PASSWORD);
    d.btnLoginClick();
    d.reject();
    // The condition never holds, so this only waits 100 ms for a late reply; the rejected dialog
    // must still hold no token.
    FakeWeb::waitUntil([] { return false; }, 100);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_TRUE(d.Token().isEmpty());
    EXPECT_NE(message(), T::LoginDone);
}

// Without a network the log-in said only "خطای 113 اتفاق افتاد", a socket number. Typed and
// clicked as the user does, against a host that does not exist and a port nobody listens on,
// it says in words that the server could not be reached and keeps the number as a detail.
TEST_F(HttpLoginTest, LoggingInWithoutANetworkSaysTheServerCouldNotBeReached)
{
    WidgetTest::useProgramFont();
    struct Case
    {
        QString origin;
        int code;
        QString reason;
    };
    // ".invalid" never resolves; nothing listens on port 1.
    const Case cases[] = {
        {u"https://durvan-login.invalid"_s, EHOSTUNREACH, u"ارتباط با سرور برقرار نشد: نشانی سرور پیدا نشد."_s},
        {u"http://127.0.0.1:1"_s, ECONNREFUSED, u"ارتباط با سرور برقرار نشد: سرور اتصال را نپذیرفت."_s},
    };
    startFake();
    for (const Case &c : cases)
    {
        // Each case gets a fresh session made from these settings, so the log-in goes to that
        // case's unreachable origin.
        const TQVApiSiteSettings nowhere{c.origin, c.origin, u"https://www.example.ir/"_s};
        makeSession(&nowhere);
        session->SelectDomain();
        // The long limit leaves room for name resolution to fail on a slow network.
        ASSERT_TRUE(FakeWeb::waitUntil([&] { return session->DomainSelected(); }, 30000));
        dialog = std::make_unique<TfrmQVHttpLogin>(*session);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        QTest::keyClicks(dialog->findChild<QLineEdit *>(u"edtPhone"_s), u"09351112233"_s);
        QTest::keyClicks(dialog->findChild<QLineEdit *>(u"edtPassword"_s), WebTest::PASSWORD);
        // A real mouse click, so the button must already be disabled on the very next line.
        QTest::mouseClick(button(), Qt::LeftButton);
        EXPECT_FALSE(button()->isEnabled()) << c.origin.toStdString();
        ASSERT_TRUE(FakeWeb::waitUntil([&] { return button()->isEnabled(); }, 30000)) << c.origin.toStdString();
        const QString shown = message();
        // The message must open with the reason in words, include the check-connection hint and
        // the errno as a detail, and leave out the generic suffix.
        EXPECT_TRUE(shown.startsWith(c.reason)) << shown.toStdString();
        EXPECT_TRUE(shown.contains(T::LoginCheckConnection)) << shown.toStdString();
        EXPECT_TRUE(shown.contains(T::ErrorCodeDetail.arg(c.code))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(T::HappenedSuffix)) << shown.toStdString();
        EXPECT_EQ(button()->Caption(), T::LoginOk);
        EXPECT_TRUE(dialog->Token().isEmpty());
        WidgetTest::picture(*dialog, u"login-no-network-"_s + QString::number(c.code));
        // The dialog is destroyed before the next case rebuilds the session it refers to.
        dialog.reset();
    }
}
