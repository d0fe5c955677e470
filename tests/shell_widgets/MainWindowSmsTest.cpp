/*
 * Drives the SMS flow from the main window against a fake web service. That service accepts one
 * login and returns two OK send results. The fake's two origins are written into the options ini
 * as the two service domains before the window is built. The panel factory is wrapped to capture
 * the service panel. Nested modal handlers play the user through the send window and the login
 * dialog. The request stack is ticked by hand in place of its timer. Finally the test checks the
 * panel's rows and placement, the requests the fake received, the authorization headers, and that
 * the ini holds a secret-store reference rather than the token.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QTimer>

#include "FakeWebService.h"
#include "ShellFakes.h"
#include "WidgetTestSupport.h"
#include "app/MainWindowWiring.h"
#include "app/WebServiceWiring.h"
#include "books/QVApiSession.h"
#include "books/QVApiStack.h"
#include "books/WebServiceTexts.h"
#include "books/widgets/QVApi.Services.h"
#include "books/widgets/QVApiStackList.h"
#include "books/widgets/SmsListBox.h"
#include "books/widgets/UnitfrmQVHttpLogin.h"
#include "books/widgets/UnitfrmSendSMS.h"
#include "foundation/QVIniFile.h"
#include "foundation/SecretStore.h"
#include "foundation/SettingsKeys.h"
#include "sheet/Invoice.h"
#include "shell/startup/StartupParams.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/TAction.h"
#include "support/TempHome.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The token the fake hands out on login; it must appear in each request's Authorization header and
// must not appear in the ini.
const QString TOKEN = u"TOK-main-window-5521"_s;

QJsonObject bodyOf(const QJsonObject &entry)
{
    // The logged body is JSON held as a string; a missing or unparsable body gives an empty
    // object, whose lookups return defaults.
    return QJsonDocument::fromJson(entry.value(u"body"_s).toString().toUtf8()).object();
}

// The user picks a template (and a group) in the send window and presses send.
void sendFromWindow(QWidget *modal, bool group)
{
    // ASSERT_NE inside a void helper returns only from this helper; the failure is still recorded
    // against the test.
    auto *window = qobject_cast<TfrmSendSMS *>(modal);
    ASSERT_NE(window, nullptr) << modal->metaObject()->className() << ' ' << modal->objectName().toStdString();
    if (group)
    {
        // Row 0 is selected and the click handler is called directly, doing what a user's click on
        // the first entry would.
        window->findChild<TSmsListBox *>(u"lstGroups"_s)->setCurrentRow(0);
        window->lstGroupsClick();
    }
    window->findChild<TSmsListBox *>(u"lstTemplates"_s)->setCurrentRow(0);
    window->lstTemplatesClick();
    window->btnSendClick();
}
} // namespace

// A new user, from the main window: logs in when the first message asks for it, sends a pattern
// message to the invoice's customer and an advertising message to a group, and finds both done in
// the service panel. The account's token ends in the secret store, not in the settings.
TEST(MainWindowSms, ANewUserLogsInAndSendsBothKindsOfMessage)
{
    DurvanTest::TempHome home;
    WidgetTest::useProgramFont();
    const WidgetTest::DialogRecorder dialogs;
    // Two send results are configured, one for each of the two messages the test queues.
    FakeWeb::FakeWebService fake(QJsonObject{{u"login"_s, QJsonObject{{u"username"_s, u"989351112233"_s},
                                                                      {u"password"_s, u"pass-5x"_s},
                                                                      {u"token"_s, TOKEN},
                                                                      {u"title"_s, u"فروشگاه آزمون"_s}}},
                                             {u"send"_s, QJsonArray{u"OK"_s, u"OK"_s}}});
    ASSERT_TRUE(fake.started());
    {
        QDir().mkpath(Durvan::SettingsFolder());
        TQVIniFiles ini;
        ini.WriteString(Durvan::ServiceSection(), u"QVApi.Domain1"_s, fake.origin(1));
        ini.WriteString(Durvan::ServiceSection(), u"QVApi.Domain2"_s, fake.origin(2));
        ASSERT_TRUE(ini.SaveToFile(Durvan::OptionsIniPath()));
    }

    SecretStore secrets(SecretStore::DefaultFileFolder());
    TWebServiceWiring wiring(&secrets);
    TShellServices services;
    wiring.Install(services);
    TQVApiService *panel = nullptr;
    // The original factory is captured by value before it is replaced; capturing the member itself
    // would make the new lambda call itself.
    services.CreateWebServicePanel = [make = services.CreateWebServicePanel, &panel](QWidget *parent) {
        IWebServicePanel *made = make(parent);
        panel = dynamic_cast<TQVApiService *>(made);
        return made;
    };
    Durvan::TStartupState state;
    FakePrompts prompts;
    Invoice invoice;
    const std::unique_ptr<TfrmDurvanMain> madeWindow =
        MakeMainWindow(std::move(services), invoice, state, prompts).window;
    TfrmDurvanMain &window = *madeWindow;
    window.ApplySettings();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisibleTo(&window));
    // The customer's mobile, as the invoice holds it.
    invoice.SetHeaderValue(u"CustMobile"_s, u"09121234567"_s);

    // What the window's 3 s timer does after it is first shown.
    wiring.session().SelectDomain();
    // The domain must be chosen before any send, since the requests go to one of the two
    // configured origins.
    ASSERT_TRUE(FakeWeb::waitUntil([&] { return wiring.session().DomainSelected(); }));

    // The inner handler is registered before sendFromWindow presses send, so it is already waiting
    // when the login dialog opens modally.
    WidgetTest::whenModal([](QWidget *modal) {
        // Confirmed, the message asks for the account; the log-in dialog follows.
        WidgetTest::whenModal([](QWidget *login) {
            auto *dialog = qobject_cast<TfrmQVHttpLogin *>(login);
            ASSERT_NE(dialog, nullptr);
            // The phone is typed as 09351112233, and the login request must carry 989351112233, as
            // checked at the end.
            dialog->findChild<QLineEdit *>(u"edtPhone"_s)->setText(u"09351112233"_s);
            dialog->findChild<QLineEdit *>(u"edtPassword"_s)->setText(u"pass-5x"_s);
            // A zero interval lets the login dialog close without a visible delay.
            dialog->findChild<QTimer *>(u"tmrClose"_s)->setInterval(0);
            dialog->btnLoginClick();
        });
        sendFromWindow(modal, false);
    });
    window.actions().actServiceSendSMS->trigger();
    ASSERT_TRUE(wiring.session().LogedIn()) << dialogs.messages.join(u'|').toStdString();

    WidgetTest::whenModal([](QWidget *modal) { sendFromWindow(modal, true); });
    window.actions().actServiceSendSMSAd->trigger();

    // What the panel's 5 s timer does, twice.
    TQVApiStack &stack = panel->stack();
    // One item is queued by each of the two actions.
    ASSERT_EQ(stack.Count(), 2);
    for (int i = 0; i < 2; ++i)
    {
        // Each tick is followed by waiting for item i to leave asDoing, so the two requests finish
        // one after the other.
        stack.TimerTick();
        ASSERT_TRUE(FakeWeb::waitUntil([&] { return stack.Item(i).Status != TQVApiStackItemStatus::asDoing; }));
    }
    window.actions().actServiceStatus->trigger();
    EXPECT_TRUE(panel->isVisibleTo(&window));
    window.setWindowState(Qt::WindowNoState);
    window.resize(1366, 768);
    const QImage shown = WidgetTest::picture(window, u"main-window-service-panel"_s);
    EXPECT_EQ(shown.size(), QSize(1366, 768));
    EXPECT_EQ(panel->geometry().left(), 0) << "docked at the bottom left";
    // QRect::bottom is top + height - 1, so the panel's lower edge lies 61 pixels above the
    // 768-pixel window's bottom.
    EXPECT_EQ(panel->geometry().bottom(), 768 - 61 - 1);
    const QAbstractItemModel *rows = panel->findChild<QListView *>(u"lstRequests"_s)->model();
    ASSERT_EQ(rows->rowCount(), 2);
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(rows->index(row, 0).data(TQVApiStackModel::StatusTextRole).toString(), WebServiceTexts::StatusDone);

    QList<QJsonObject> pattern;
    // Only entries with exactly this path are kept, so an sms/sendAd entry the lookup might return
    // is not counted as a pattern message.
    for (const QJsonObject &entry : fake.requestsTo(u"sms/send"_s))
    {
        if (entry.value(u"path"_s).toString() == u"sms/send"_s)
            pattern << entry;
    }
    const QList<QJsonObject> advertising = fake.requestsTo(u"sms/sendAd"_s);
    ASSERT_EQ(pattern.size(), 1);
    ASSERT_EQ(advertising.size(), 1);
    EXPECT_EQ(bodyOf(pattern.at(0)).value(u"phone"_s).toString(), u"09121234567"_s);
    EXPECT_EQ(bodyOf(pattern.at(0)).value(u"patternId"_s).toInt(), 10);
    // The advertising message carries the group's three numbers joined by commas.
    EXPECT_EQ(bodyOf(advertising.at(0)).value(u"phone"_s).toString(), u"09120000001,09120000002,09120000003"_s);
    for (const QJsonObject &entry : pattern + advertising)
    {
        EXPECT_EQ(entry.value(u"problems"_s).toArray(), QJsonArray());
        EXPECT_EQ(entry.value(u"headers"_s).toObject().value(u"Authorization"_s).toString(), u"Bearer "_s + TOKEN);
    }
    ASSERT_EQ(fake.requestsTo(u"api/auth/login"_s).size(), 1);
    EXPECT_EQ(bodyOf(fake.requestsTo(u"api/auth/login"_s).at(0)).value(u"username"_s).toString(), u"989351112233"_s);

    QFile options(Durvan::OptionsIniPath());
    ASSERT_TRUE(options.open(QIODevice::ReadOnly));
    const QByteArray settings = options.readAll();
    // The ini must hold the secret-store reference for the token and never the token's text.
    EXPECT_TRUE(settings.contains(".SToken=secret:web-account-token"));
    EXPECT_FALSE(settings.contains(TOKEN.toUtf8()));
    // The only words are the two windows' own: whom each message was queued for.
    EXPECT_EQ(dialogs.messages.size(), 2) << dialogs.messages.join(u'|').toStdString();
    for (const QString &message : std::as_const(dialogs.messages))
        EXPECT_TRUE(message.startsWith(WebServiceTexts::SentSummaryQueued)) << message.toStdString();
}
