// An SMS as a new user sends one from an invoice: the customer's mobile on the invoice, the
// ribbon's send, the log-in the first message asks for, a template chosen, and the fake web
// service receiving the message for that mobile with the account's token.

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListView>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "FakeWebService.h"
#include "JourneyHarness.h"
#include "books/WebServiceTexts.h"
#include "books/widgets/SmsListBox.h"
#include "books/widgets/UnitfrmQVHttpLogin.h"
#include "books/widgets/UnitfrmSendSMS.h"
#include "foundation/DurvanDefines.h"
#include "foundation/QVIniFile.h"
#include "foundation/SettingsKeys.h"
#include "sheet/Invoice.h"
#include "shell/widgets/TQVRibbon.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/MainWindowActions.h"
#include "shell/window_api/TQVRibbonGroup.h"
#include "support/WindowParts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;

const QString TOKEN = u"TOK-journey-7731"_s;
const QString MOBILE = u"09121234567"_s;

// Runs the action once a modal window is up (the program's exec loop is running then).
void whenModal(std::function<void(QWidget *modal)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        if (QWidget *modal = QApplication::activeModalWidget())
        {
            timer->stop();
            timer->deleteLater();
            action(modal);
        }
    });
    timer->start();
}

class SmsJourney : public JourneyTest
{
protected:
    // The ribbon button with that caption in the group of that caption on the tab of that
    // caption, the tab shown, as the user looks for it by the words they were told.
    QToolButton *ribbonButtonNamed(const QString &tab, const QString &group, const QString &caption)
    {
        TQVRibbon *ribbon = RibbonOf(window());
        const int index = static_cast<int>(ribbon->tabCaptions().indexOf(tab));
        if (index < 0)
            return nullptr;
        QTest::mouseClick(ribbon->tabBar(), Qt::LeftButton, {}, ribbon->tabBar()->tabRect(index).center());
        settle();
        for (TQVRibbonGroup *candidate : ribbon->pageAt(index)->findChildren<TQVRibbonGroup *>())
        {
            if (candidate->caption() != group)
                continue;
            for (QToolButton *button : candidate->findChildren<QToolButton *>())
            {
                if (button->isVisible() && TQVRibbonGroup::captionLines(button).join(u' ') == caption)
                    return button;
            }
        }
        return nullptr;
    }
};

TEST_F(SmsJourney, AMessageToTheInvoicesCustomerReachesTheService)
{
    FakeWeb::FakeWebService fake(QJsonObject{{u"login"_s, QJsonObject{{u"username"_s, u"989351112233"_s},
                                                                      {u"password"_s, u"pass-5x"_s},
                                                                      {u"token"_s, TOKEN},
                                                                      {u"title"_s, u"فروشگاه آزمون"_s}}},
                                             {u"send"_s, QJsonArray{u"OK"_s}}});
    ASSERT_TRUE(fake.started());
    // The maker's service is reached at the fake's addresses.
    QDir().mkpath(Durvan::SettingsFolder());
    TQVIniFiles ini;
    ini.WriteString(Durvan::ServiceSection(), u"QVApi.Domain1"_s, fake.origin(1));
    ini.WriteString(Durvan::ServiceSection(), u"QVApi.Domain2"_s, fake.origin(2));
    ASSERT_TRUE(ini.SaveToFile(Durvan::OptionsIniPath()));
    ASSERT_FALSE(startProgram());
    // The window picks its service address a few seconds after it shows.
    ASSERT_TRUE(FakeWeb::waitUntil([&] { return !fake.requestsTo(u"sms/msinfo"_s).isEmpty(); }, 15000));
    settle(200);

    invoice().SetHeaderValue(u"CustMobile"_s, MOBILE);
    whenModal([](QWidget *modal) {
        // Confirmed, the message asks for the account; the log-in dialog follows.
        whenModal([](QWidget *login) {
            auto *dialog = qobject_cast<TfrmQVHttpLogin *>(login);
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QLineEdit *>(u"edtPhone"_s)->setText(u"09351112233"_s);
            dialog->findChild<QLineEdit *>(u"edtPassword"_s)->setText(u"pass-5x"_s);
            dialog->findChild<QTimer *>(u"tmrClose"_s)->setInterval(0);
            dialog->btnLoginClick();
        });
        auto *window = qobject_cast<TfrmSendSMS *>(modal);
        ASSERT_NE(window, nullptr);
        window->findChild<TSmsListBox *>(u"lstTemplates"_s)->setCurrentRow(0);
        window->lstTemplatesClick();
        window->btnSendClick();
    });
    trigger(actions().actServiceSendSMS);
    // The window said whom it queued the message for before it closed, and where to follow it.
    EXPECT_TRUE(boxes().contains(WebServiceTexts::SentSummaryQueued + u'\n' + MOBILE + u"\n\n"_s
                                 + WebServiceTexts::SentSummaryWhere))
        << boxes().join(u'|').toStdString();

    // The service panel sends what is queued on its own timer.
    ASSERT_TRUE(FakeWeb::waitUntil(
        [&] {
            for (const QJsonObject &entry : fake.requestsTo(u"sms/send"_s))
                if (entry.value(u"path"_s).toString() == u"sms/send"_s)
                    return true;
            return false;
        },
        20000))
        << boxes().join(u'|').toStdString();
    QJsonObject sent;
    for (const QJsonObject &entry : fake.requestsTo(u"sms/send"_s))
        if (entry.value(u"path"_s).toString() == u"sms/send"_s)
            sent = entry;
    const QJsonObject body = QJsonDocument::fromJson(sent.value(u"body"_s).toString().toUtf8()).object();
    EXPECT_EQ(body.value(u"phone"_s).toString(), MOBILE);
    EXPECT_EQ(sent.value(u"problems"_s).toArray(), QJsonArray());
    EXPECT_EQ(sent.value(u"headers"_s).toObject().value(u"Authorization"_s).toString(), u"Bearer "_s + TOKEN);
    snapshot(u"sms-sent"_s);

    // The list of messages was reachable only by an error showing it. The summary names a ribbon
    // button: on the tab and in the group it names, with the caption it names; a click opens the
    // list with the message in it, a second click puts it away.
    auto *panel = window().findChild<QWidget *>(u"pnlApiService"_s);
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->isVisible()) << "no error has shown the list";
    QToolButton *status = ribbonButtonNamed(u"خروجی"_s, u"سرویس پیامک"_s, u"وضعیت"_s);
    ASSERT_TRUE(status) << "no such button where the summary says";
    QTest::mouseClick(status, Qt::LeftButton);
    settle();
    ASSERT_TRUE(panel->isVisible());
    const QAbstractItemModel *rows = panel->findChild<QListView *>(u"lstRequests"_s)->model();
    ASSERT_EQ(rows->rowCount(), 1);
    EXPECT_TRUE(rows->index(0, 0).data(Qt::DisplayRole).toString().contains(MOBILE))
        << rows->index(0, 0).data(Qt::DisplayRole).toString().toStdString();
    snapshot(u"sms-list-from-ribbon"_s);
    QTest::mouseClick(status, Qt::LeftButton);
    settle();
    EXPECT_FALSE(panel->isVisible());
}
} // namespace
