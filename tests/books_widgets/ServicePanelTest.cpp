/*
 * Tests the web-service panel TQVApiService over a session that talks to the test web service.
 * makePanel starts that service with the given answers and makes the session. It then records
 * every page the session would open in opened, and wires the panel's callbacks to count token
 * changes and collect state changes. Tests switch modes, log in and out, and click the panel's
 * colour buttons and menu entries. They then check captions, colours, opened addresses, dialog
 * texts and the rows of its request list.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include "WebServiceTestSupport.h"
#include "WidgetTestSupport.h"
#include "books/QVApiStack.h"
#include "books/WebServiceTexts.h"
#include "books/widgets/QVApi.Services.h"
#include "books/widgets/QVApiStackList.h"
#include "books/widgets/UnitfrmQVHttpLogin.h"
#include "foundation/widgets/QVColorButton.h"

using namespace Qt::Literals::StringLiterals;
namespace T = WebServiceTexts;

namespace
{
// Invoice values whose only answer is a settable mobile, for the customer-detail buttons; every
// other answer is empty.
class InvoiceCustomer final : public ISmsInvoiceValues
{
public:
    QString CustomerMobile() const override { return mobile; }
    QString ResolveDynamicTextEqual(const QString &) const override { return {}; }
    QStringList EndCalcCaptions() const override { return {}; }
    QString mobile;
};

class ServicePanelTest : public WebTest::WebServiceFixture
{
protected:
    // answers maps request names to the replies of the test web service. The list given for send
    // is answered in order, as the list-menu test expects.
    TQVApiService &makePanel(QJsonObject answers = {})
    {
        startFake(std::move(answers));
        makeSession();
        session->setPageOpener([this](const QUrl &url) { opened << url.toString(QUrl::FullyEncoded); });
        panel = std::make_unique<TQVApiService>(*session);
        panel->setInvoiceValues(&values);
        panel->setOnTokenChanged([this] { ++tokenChanges; });
        panel->setOnStateChanged([this](TQVApiStackItemStatus state) { states << state; });
        panel->resize(500, 600);
        return *panel;
    }

    template <typename W>
    W *child(const QString &name) const
    {
        return panel->findChild<W *>(name);
    }

    // Emits OnClick directly, so the panel need not be shown for a click to reach it.
    void click(const QString &name) { emit child<TQVColorButton>(name)->OnClick(); }

    std::unique_ptr<TQVApiService> panel;
    InvoiceCustomer values;
    QStringList opened;
    int tokenChanges = 0;
    QList<TQVApiStackItemStatus> states;
};
} // namespace

TEST_F(ServicePanelTest, TheModeShowsItsOwnParts)
{
    TQVApiService &p = makePanel();
    for (const bool maker : {false, true})
    {
        // asmQVApi shows the login button, the customer details and the menu, while asmRemote
        // shows the top note instead. The status button shows in both.
        p.SetMode(maker ? TQVApiServiceMode::asmQVApi : TQVApiServiceMode::asmRemote);
        EXPECT_EQ(child<TQVColorButton>(u"btnLogin"_s)->isVisibleTo(&p), maker);
        EXPECT_EQ(child<QWidget>(u"pnlCustDetails"_s)->isVisibleTo(&p), maker);
        EXPECT_EQ(child<QToolButton>(u"btnMenu"_s)->isVisibleTo(&p), maker);
        EXPECT_EQ(child<QLabel>(u"lblTop"_s)->isVisibleTo(&p), !maker);
        EXPECT_TRUE(child<TQVColorButton>(u"btnStatus"_s)->isVisibleTo(&p));
    }
    EXPECT_EQ(child<QLabel>(u"lblTop"_s)->text(), T::OwnGatewayPanelNote);
    // The panel's settings object is the session itself.
    EXPECT_EQ(p.settingsObject(), session.get());
}

TEST_F(ServicePanelTest, TheLogInButtonFollowsTheAccount)
{
    makePanel();
    auto *login = child<TQVColorButton>(u"btnLogin"_s);
    QAction *logout = child<QMenu>(u"mnuService"_s)->findChild<QAction *>(u"mnuLogout"_s);
    EXPECT_EQ(login->Caption(), T::LoginButton);
    // Logged out, the button reads LoginButton on red and logout is disabled. Logging in shows the
    // given name on green and enables logout.
    EXPECT_EQ(login->BackColor(), QColor(0xDD, 0x66, 0x66));
    EXPECT_FALSE(logout->isEnabled());

    session->LogIn(WebTest::TOKEN, u"فروشگاه آزمون"_s);
    EXPECT_EQ(login->Caption(), u"فروشگاه آزمون"_s);
    EXPECT_EQ(login->BackColor(), QColor(0x55, 0xCC, 0x55));
    EXPECT_TRUE(logout->isEnabled());
    // Clicking the button while logged in opens the account page.
    click(u"btnLogin"_s);
    EXPECT_EQ(opened, QStringList{u"https://www.example.ir/account"_s});

    logout->trigger();
    EXPECT_FALSE(session->LogedIn());
    EXPECT_EQ(login->Caption(), T::LoginButton);
    // One token change comes from the login and one from the logout.
    EXPECT_EQ(tokenChanges, 2);
}

TEST_F(ServicePanelTest, TheLogInButtonLogsInThroughTheDialog)
{
    TQVApiService &p = makePanel();
    session->SelectDomain();
    ASSERT_TRUE(FakeWeb::waitUntil([&] { return session->DomainSelected(); }));
    WidgetTest::whenModal([](QWidget *modal) {
        auto *dialog = qobject_cast<TfrmQVHttpLogin *>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit *>(u"edtPhone"_s)->setText(u"09351112233"_s);
        dialog->findChild<QLineEdit *>(u"edtPassword"_s)->setText(WebTest::PASSWORD);
        // A zero interval lets the dialog close without waiting on its close timer, so
        // LoginOrOpenAccount returns within the test.
        dialog->findChild<QTimer *>(u"tmrClose"_s)->setInterval(0);
        dialog->btnLoginClick();
    });
    p.LoginOrOpenAccount();
    EXPECT_TRUE(session->LogedIn());
    EXPECT_EQ(session->Token(), WebTest::TOKEN);
    // Both tokens come from the test service's answer, and the login counts as one token change.
    EXPECT_EQ(session->SToken(), u"secret:web-account-token"_s);
    EXPECT_EQ(child<TQVColorButton>(u"btnLogin"_s)->Caption(), u"فروشگاه آزمون"_s);
    EXPECT_EQ(tokenChanges, 1);
}

TEST_F(ServicePanelTest, PagesOpenAtTheirAddresses)
{
    const WidgetTest::DialogRecorder dialogs;
    TQVApiService &p = makePanel();
    // Pages open in this order: the status button's page, then each menu entry except separators
    // and logout, then the customer pages.
    click(u"btnStatus"_s);
    for (QAction *entry : child<QMenu>(u"mnuService"_s)->actions())
    {
        if (!entry->isSeparator() && entry->objectName() != u"mnuLogout"_s)
            entry->trigger();
    }
    // The mobile with spaces is percent-encoded into filter_phone. The short 0912 is refused with
    // NoCustomerMobile and opens nothing.
    values.mobile = u"0912 123 4567"_s;
    click(u"btnCustSmsDetails"_s);
    click(u"btnCustAdSmsDetails"_s);
    values.mobile = u"0912"_s;
    click(u"btnCustSmsDetails"_s);
    EXPECT_EQ(opened, (QStringList{u"https://www.example.ir/account/services"_s,
                                   u"https://www.example.ir/account/servicesuserdata/company"_s,
                                   u"https://www.example.ir/account/servicesuserdata/smstemplate"_s,
                                   u"https://www.example.ir/account/service/sms?filter_phone=0912%20123%204567"_s,
                                   u"https://www.example.ir/account/service/smsad?filter_phone=0912%20123%204567"_s}));
    EXPECT_EQ(dialogs.messages, QStringList{T::NoCustomerMobile});

    // The own gateway's panel opens directly, and only as a web address.
    opened.clear();
    p.SetMode(TQVApiServiceMode::asmRemote);
    useOwnGateway();
    for (const QString &address : {u"panel.example.ir/login?u=1"_s, u""_s, u"file:///etc/passwd"_s})
    {
        gateway.settings.PanelUrl = address;
        click(u"btnStatus"_s);
    }
    EXPECT_EQ(opened, QStringList{u"http://panel.example.ir/login?u=1"_s});
    EXPECT_EQ(dialogs.messages.mid(1), (QStringList{T::NoPanelAddress, T::NoPanelAddress}));
}

TEST_F(ServicePanelTest, TheListMenuShowsRetriesAndDeletes)
{
    const WidgetTest::DialogRecorder dialogs;
    // The send request fails with HTTP 500 the first time and succeeds the next.
    TQVApiService &p = makePanel({{u"send"_s, QJsonArray{u"HTTP500"_s, u"OK"_s}}});
    session->LogIn(WebTest::TOKEN, u"فروشگاه آزمون"_s);
    p.SendPatternSMS(u"09121234567"_s, 5, {u"پارامتر"_s});
    p.SendPatternSMS(u"09351112233"_s, 6, {});
    auto *list = child<QListView>(u"lstRequests"_s);
    ASSERT_EQ(list->model()->rowCount(), 2);
    QMenu *menu = child<QMenu>(u"mnuRequests"_s);
    const auto run = [&](const QString &name) { menu->findChild<QAction *>(name)->trigger(); };

    // Retry with no row chosen gives NothingSelected; on row 1, which is still queued, it gives
    // CannotRetry.
    run(u"mnuRetry"_s);
    list->setCurrentIndex(list->model()->index(1, 0));
    run(u"mnuRetry"_s);
    EXPECT_EQ(dialogs.messages, (QStringList{T::NothingSelected, T::CannotRetry}));

    // A timer tick sends the first item. Its 500 answer makes it asErrorCanRetry, which is
    // reported once to the state callback and shown through the model's status text and colour
    // roles.
    p.stack().TimerTick();
    ASSERT_TRUE(FakeWeb::waitUntil([&] { return p.stack().Item(0).Status == TQVApiStackItemStatus::asErrorCanRetry; }));
    EXPECT_EQ(states, QList<TQVApiStackItemStatus>{TQVApiStackItemStatus::asErrorCanRetry});
    const QModelIndex first = list->model()->index(0, 0);
    EXPECT_EQ(first.data(TQVApiStackModel::StatusTextRole).toString(), T::StatusErrorCanRetry);
    EXPECT_EQ(first.data(TQVApiStackModel::StatusColorRole).value<QColor>(), QColor(0xDD, 0x55, 0x88));
    list->setCurrentIndex(first);
    // Retry puts the failed item back in the queue, and Details shows its caption and details.
    // Delete removes it, leaving the second request in row 0 with the selection kept there.
    run(u"mnuRetry"_s);
    EXPECT_EQ(p.stack().Item(0).Status, TQVApiStackItemStatus::asQueue);
    run(u"mnuDetails"_s);
    EXPECT_EQ(dialogs.captions.last(), T::ShowDetails);
    EXPECT_TRUE(dialogs.messages.last().startsWith(T::SendSmsTo + u" \"09121234567\"\n\n"_s + T::DetailsLine));
    run(u"mnuDelete"_s);
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(p.stack().Item(0).Caption, T::SendSmsTo + u" \"09351112233\""_s);
    EXPECT_EQ(list->currentIndex().row(), 0) << "the selection stays where a row still is";
}

TEST_F(ServicePanelTest, TheSettledDomainIsToldByName)
{
    const QString domain = u"example.ir"_s;
    // A session made here with two domains and a base address, sharing the fixture's secrets and
    // gateway. Emitting domainSelected must reach the panel's domain callback once, carrying the
    // name.
    TQVApiSession named({domain, u"example.com"_s, u"https://www.example.ir/"_s}, &secrets, &gateway);
    TQVApiService p(named);
    QStringList told;
    p.setOnDomainChanged([&](const QString &d) { told << d; });
    emit named.domainSelected(domain);
    EXPECT_EQ(told, QStringList{domain});
}
