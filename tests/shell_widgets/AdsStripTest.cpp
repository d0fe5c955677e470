#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <QtTest/QTest>

#include "BrowserTestSupport.h"
#include "FakeAdServer.h"
#include "ShellFakes.h"
#include "app/MainWindowWiring.h"
#include "foundation/DurvanDefines.h"
#include "foundation/QVTheme.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/HelpLauncher.h"
#include "foundation/widgets/QVAlert.h"
#include "foundation/widgets/QVDForm.h"
#include "sheet/Invoice.h"
#include "shell/ServiceAddresses.h"
#include "shell/ads/AdsFeed.h"
#include "shell/ads/AdsRemarks.h"
#include "shell/ads/QVInternetDownload.h"
#include "shell/ads/widgets/GuardedBrowser.h"
#include "shell/ads/widgets/UnitAds.h"
#include "shell/ads/widgets/UnitfrmIntro.h"
#include "shell/startup/StartupParams.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/TAction.h"
#include "support/UrlOpeners.h"
#include "toolwindows/ToolWindowTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Long enough for a loaded machine; a request that takes it has failed.
constexpr int WAIT_MS = 20000;

QJsonObject pages(std::initializer_list<std::pair<int, QString>> list)
{
    QJsonArray array;
    for (const auto &[status, body] : list)
        array.append(QJsonObject{{u"status"_s, status}, {u"body"_s, body}});
    return QJsonObject{{u"pages"_s, array}};
}

// A strip fed by the fake host, whose timer never fires by itself during a test.
class AdsStripTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BrowserTest::recordOpenedUrls();
        Durvan::setCurrentTheme(TQVTheme::mtWhite);
        strip.feed().setIntervals({3600000, 7200000, 10800000});
        strip.resize(900, 60);
    }
    void TearDown() override { BrowserTest::stopRecording(); }

    bool start(FakeAdServer &server)
    {
        if (!server.started())
            return false;
        strip.feed().addresses().AdsPage = server.baseUrl() + u"/durvan/ad.php"_s;
        strip.feed().addresses().AdsProbe = server.baseUrl() + u"/"_s;
        return true;
    }

    // One request, waited for to its end.
    bool renew()
    {
        strip.RenewAds();
        return QTest::qWaitFor(
            [this] { return !strip.feed().requestUnderWay() && strip.feed().fetcher().pending() == 0; }, WAIT_MS);
    }

    TQVAlert alert;
    TQVAds strip{[this] { return &alert; }};
};

TEST_F(AdsStripTest, RequestCarriesBuildCounterThemeKeyAndSheetOnlyWhenLoaded)
{
    FakeAdServer server(pages({{200, u"<html><body>ad</body></html>"_s}}));
    ASSERT_TRUE(start(server));
    QSignalSpy remarks(&strip, &TQVAds::OnNewRemark);
    ASSERT_TRUE(renew());
    Durvan::setCurrentTheme(TQVTheme::mtDark);
    strip.feed().setSheetIdSource([] { return u"QVSALES0001"_s; });
    ASSERT_TRUE(renew());
    Durvan::setCurrentTheme(TQVTheme::mtWhite);

    const QList<QJsonObject> requests = server.pageRequests();
    ASSERT_EQ(requests.size(), 2);
    const QJsonObject first = requests.at(0).value(u"query"_s).toObject();
    const QJsonObject second = requests.at(1).value(u"query"_s).toObject();
    EXPECT_TRUE(requests.at(0).value(u"rawQuery"_s).toString().startsWith(u"build=1007&index=0&ui=white&rkey="_s));
    EXPECT_EQ(first.value(u"index"_s).toString(), u"0"_s);
    EXPECT_FALSE(first.contains(u"pgid"_s));
    EXPECT_TRUE(QRegularExpression(u"^\\d+$"_s).match(first.value(u"rkey"_s).toString()).hasMatch());
    EXPECT_EQ(second.value(u"index"_s).toString(), u"1"_s);
    EXPECT_EQ(second.value(u"ui"_s).toString(), u"dark"_s);
    EXPECT_EQ(second.value(u"pgid"_s).toString(), u"QVSALES0001"_s);
    EXPECT_NE(first.value(u"rkey"_s), second.value(u"rkey"_s));
    // Every request asks the owner for a fresh remark first.
    EXPECT_EQ(remarks.count(), 2);
    // The probe goes first, as a HEAD request to the host.
    EXPECT_EQ(server.log().first().value(u"method"_s).toString(), u"HEAD"_s);
    EXPECT_TRUE(strip.Online());
    EXPECT_EQ(strip.height(), TQVAds::StripHeight);
}

TEST_F(AdsStripTest, CounterSendsHundredThenStartsAgainAtOne)
{
    FakeAdServer server(pages({{200, u"<p>ad</p>"_s}}));
    ASSERT_TRUE(start(server));
    for (int i = 0; i < 102; ++i)
        ASSERT_TRUE(renew()) << i;
    const QList<QJsonObject> requests = server.pageRequests();
    ASSERT_EQ(requests.size(), 102);
    EXPECT_EQ(requests.at(100).value(u"query"_s).toObject().value(u"index"_s).toString(), u"100"_s);
    EXPECT_EQ(requests.at(101).value(u"query"_s).toObject().value(u"index"_s).toString(), u"1"_s);
}

TEST_F(AdsStripTest, NewVersionNoticeShowsOnceOverTwoPages)
{
    const QString page = u"<html><body><div id=\"NewDurvanUpdate\">7.0</div></body></html>"_s;
    FakeAdServer server(pages({{200, page}}));
    ASSERT_TRUE(start(server));
    ASSERT_TRUE(renew());
    ASSERT_TRUE(renew());
    EXPECT_TRUE(strip.UpdateNotify());
    const TQVAlertMessage &shown = alert.queue().shown();
    EXPECT_EQ(shown.Title, Durvan::ToolWindowTexts::UpdateTitle());
    EXPECT_EQ(shown.AlertType, TQVAlertType::atSuccess);
    EXPECT_EQ(shown.Delay, 10000);
    EXPECT_EQ(alert.queue().queued(), 0);
    ASSERT_TRUE(shown.LinkProc);
    shown.LinkProc();
    EXPECT_EQ(BrowserTest::openedUrls(), QList<QUrl>{QUrl(Durvan::ProductPageUrl())});
    // Without a browser the link says so, as the main menu's entry for the same page does.
    QStringList said;
    Durvan::setDialogAnswerer([&said](TQVDForm &box) {
        const auto *label = box.findChild<QLabel *>(QString::fromUtf16(Durvan::DialogLabelName));
        said.append(label ? label->text() : QString());
    });
    Durvan::setUrlOpener(&DurvanTest::NoBrowser);
    shown.LinkProc();
    Durvan::setDialogAnswerer({});
    EXPECT_EQ(said, QStringList{Durvan::ProductPageNotOpenedMessage(Durvan::ProductPageUrl())});
}

TEST_F(AdsStripTest, FailedLoadIsOfflineUntilALoadSucceeds)
{
    const QString tooLarge = u"<p>"_s + QString(AdsFeed::MaxPageBytes, u'x') + u"</p>"_s;
    FakeAdServer server(pages({{500, u"broken"_s}, {200, tooLarge}, {200, u"<p>back</p>"_s}}));
    ASSERT_TRUE(start(server));
    ASSERT_TRUE(renew());
    EXPECT_FALSE(strip.Online());
    EXPECT_FALSE(Durvan::IsOnline());
    // A page over the limit is not taken.
    ASSERT_TRUE(renew());
    EXPECT_FALSE(strip.Online());
    EXPECT_FALSE(strip.browser()->isVisibleTo(&strip));
    EXPECT_EQ(strip.height(), 0) << "nothing loaded: no empty band";
    ASSERT_TRUE(renew());
    EXPECT_TRUE(strip.Online());
    EXPECT_TRUE(Durvan::IsOnline());
    EXPECT_EQ(strip.feed().timer()->interval(), strip.feed().intervals().online);
    // The page shows as soon as it has loaded, not only from the next request on.
    EXPECT_TRUE(strip.browser()->isVisibleTo(&strip));
    EXPECT_EQ(strip.height(), TQVAds::StripHeight);
    EXPECT_TRUE(strip.browser()->toPlainText().contains(u"back"_s));
}

TEST_F(AdsStripTest, UnreachableOrUntrustedHostWaitsTheLongInterval)
{
    FakeAdServer server(pages({{200, u"<p>ad</p>"_s}}));
    ASSERT_TRUE(server.started(false));
    // The fake's CA is not trusted here, and port 1 refuses: neither gets a page request.
    for (const QString &host :
         QStringList{u"https://127.0.0.1:"_s + QString::number(server.port()), u"https://127.0.0.1:1"_s})
    {
        strip.feed().addresses().AdsPage = host + u"/durvan/ad.php"_s;
        strip.feed().addresses().AdsProbe = host + u"/"_s;
        ASSERT_TRUE(renew());
        EXPECT_FALSE(strip.Online()) << host.toStdString();
        EXPECT_EQ(strip.feed().timer()->interval(), strip.feed().intervals().offline);
        EXPECT_TRUE(strip.feed().timer()->isActive());
        EXPECT_EQ(strip.height(), 0);
    }
    EXPECT_TRUE(server.pageRequests().isEmpty());
}

TEST_F(AdsStripTest, PageRunsNoScriptOpensNoFileAndReachesNoOtherPort)
{
    const QString page = u"<html><body><script>document.write('SCRIPTRAN'); "
                         u"fetch('http://127.0.0.1:{trap}/script')</script>"
                         u"<p>ad text</p><img src=\"http://127.0.0.1:{trap}/elsewhere.png\">"
                         u"<img src=\"/logo.png\"><a href=\"file:///etc/passwd\">local file</a> "
                         u"<a href=\"https://quarvelton.ir/durvan?from=ad\">site</a></body></html>"_s;
    FakeAdServer server(pages({{200, page}}));
    ASSERT_TRUE(start(server));
    ASSERT_TRUE(renew());
    strip.show();
    // The host's own picture comes through the same client.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const QJsonObject &entry : server.log())
                if (entry.value(u"path"_s).toString() == u"/logo.png"_s)
                    return strip.feed().fetcher().pending() == 0;
            return false;
        },
        WAIT_MS));
    GuardedBrowser &browser = *strip.browser();
    EXPECT_TRUE(browser.toPlainText().contains(u"ad text"_s));
    EXPECT_FALSE(browser.toPlainText().contains(u"SCRIPTRAN"_s));
    EXPECT_EQ(browser.contextMenuPolicy(), Qt::NoContextMenu);

    browser.resize(900, 400);
    for (const QString &href : {u"file:///etc/passwd"_s, u"https://quarvelton.ir/durvan?from=ad"_s})
    {
        const QPoint at = BrowserTest::anchorPoint(browser, href);
        ASSERT_GE(at.x(), 0) << href.toStdString();
        QTest::mouseClick(browser.viewport(), Qt::LeftButton, {}, at);
    }
    EXPECT_EQ(BrowserTest::openedUrls(), QList<QUrl>{QUrl(u"https://quarvelton.ir/durvan?from=ad"_s)});
    QTest::qWait(200);
    EXPECT_TRUE(server.trapLog().isEmpty());
}

// The main window as the program makes it, its strip fed by the fake host.
class AdsStripInWindowTest : public ::testing::Test
{
protected:
    bool make(FakeAdServer &server)
    {
        FreshSettingsFolder();
        if (!server.started()
            || !WriteMainSetting(u"ServiceAddresses.AdsPage"_s, server.baseUrl() + u"/durvan/ad.php"_s)
            || !WriteMainSetting(u"ServiceAddresses.AdsProbe"_s, server.baseUrl() + u"/"_s)
            // Port 1 of this machine refuses: the guide asks nothing of the world.
            || !WriteMainSetting(u"ServiceAddresses.IntroPage"_s, u"https://127.0.0.1:1/product/durvan/intro"_s))
            return false;
        state.StartupDone = true;
        window = MakeMainWindow(TShellServices{}, invoice, state, prompts).window;
        window->resize(1366, 700);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        strip = window->findChild<TQVAds *>(u"QVAds"_s);
        if (!strip)
            return false;
        // Only the test asks for pages: each of the fake's scripted pages goes to one request.
        strip->feed().setIntervals({3600000, 7200000, 10800000});
        return true;
    }
    // One request, waited for to its end (its page's pictures too).
    bool renew()
    {
        strip->RenewAds();
        return QTest::qWaitFor(
            [this] { return !strip->feed().requestUnderWay() && strip->feed().fetcher().pending() == 0; }, WAIT_MS);
    }
    void TearDown() override
    {
        if (window && window->actions().actDarkMode->isChecked())
            window->actions().actDarkMode->trigger();
    }

    Durvan::TStartupState state;
    FakePrompts prompts;
    Invoice invoice;
    std::unique_ptr<TfrmDurvanMain> window;
    TQVAds *strip = nullptr;
};

// The strip stood as an empty white band from the first page found until the next request 40 s
// later, in the dark theme too, and again after a page failed. It shows the page it loaded the
// moment it has it, or nothing.
TEST_F(AdsStripInWindowTest, TheStripShowsThePageItLoadedOrNothingNeverAnEmptyBand)
{
    FakeAdServer server(pages({{200, u"<html><body><h3>آگهی آزمایشی دوروان</h3></body></html>"_s},
                               {500, u"broken"_s},
                               {200, u"<html><body><h3>آگهی آزمایشی دوروان</h3></body></html>"_s}}));
    ASSERT_TRUE(make(server));
    EXPECT_EQ(strip->height(), 0) << "nothing asked yet";
    // The dark theme asks for the page in its colours at once.
    window->actions().actDarkMode->trigger();
    ASSERT_EQ(Durvan::CurrentTheme(), TQVTheme::mtDark);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.pageRequests().size() == 1 && !strip->feed().requestUnderWay(); },
                                WAIT_MS));
    ASSERT_TRUE(strip->Online());
    EXPECT_EQ(strip->height(), TQVAds::StripHeight);
    EXPECT_TRUE(strip->browser()->isVisible());
    EXPECT_TRUE(strip->browser()->toPlainText().contains(u"آگهی آزمایشی دوروان"_s));
    // What the user sees there is the page, not a band of one colour, and no white band.
    const QImage shown = strip->grab().toImage();
    QSet<QRgb> colours;
    int white = 0;
    for (int y = 0; y < shown.height(); ++y)
    {
        for (int x = 0; x < shown.width(); ++x)
        {
            colours.insert(shown.pixel(x, y));
            white += shown.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
        }
    }
    EXPECT_GT(colours.size(), 2) << "an empty band";
    EXPECT_LT(white, shown.width() * shown.height() / 2) << "a white band in the dark theme";
    shown.save(QDir::temp().filePath(u"durvan-ads-strip-dark.png"_s));

    // A page that fails leaves no band behind; the next page that loads shows again.
    ASSERT_TRUE(renew());
    EXPECT_FALSE(strip->Online());
    EXPECT_EQ(strip->height(), 0);
    ASSERT_TRUE(renew());
    EXPECT_EQ(strip->height(), TQVAds::StripHeight);
    EXPECT_TRUE(strip->browser()->isVisible());
}

// The new-version notice slid in under the quick guide, which stands above the window at a first
// start, and was gone unseen. It waits until the guide is closed, and then shows in the window
// without bringing anything to the front.
TEST_F(AdsStripInWindowTest, TheNewVersionNoticeWaitsUntilTheGuideAboveTheWindowCloses)
{
    FakeAdServer server(pages({{200, u"<html><body><div id=\"NewDurvanUpdate\">7.0</div></body></html>"_s}}));
    ASSERT_TRUE(make(server));
    window->actions().actShowIntro->trigger();
    QWidget *intro = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        intro = window->findChild<TfrmIntro *>();
        return intro && intro->isVisible();
    }));
    ASSERT_TRUE(renew());
    ASSERT_TRUE(strip->UpdateNotify()) << "the page announced a new version";
    QTest::qWait(100);
    const auto noticeShown = [&] {
        TQVAlert *alert = window->findChild<TQVAlert *>(u"Alert"_s);
        return alert && alert->isVisible() && alert->queue().shown().Title == Durvan::ToolWindowTexts::UpdateTitle();
    };
    EXPECT_FALSE(noticeShown()) << "shown under the guide";

    QTest::mouseClick(intro->findChild<QAbstractButton *>(u"btnClose"_s), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(noticeShown, WAIT_MS));
    EXPECT_FALSE(window->findChild<TfrmIntro *>() && window->findChild<TfrmIntro *>()->isVisible());
    // The notice is the window's own panel, not a window of its own brought to the front.
    EXPECT_EQ(window->findChild<TQVAlert *>(u"Alert"_s)->window(), window.get());
}

// The main window asks for a page in the new colours as soon as the theme changes.
TEST(AdsStripInWindow, ThemeChangeRequestsThePageAtOnce)
{
    FreshSettingsFolder();
    FakeAdServer server(pages({{200, u"<p>ad</p>"_s}}));
    ASSERT_TRUE(server.started());
    ASSERT_TRUE(WriteMainSetting(u"ServiceAddresses.AdsPage"_s, server.baseUrl() + u"/durvan/ad.php"_s));
    ASSERT_TRUE(WriteMainSetting(u"ServiceAddresses.AdsProbe"_s, server.baseUrl() + u"/"_s));
    Durvan::TStartupState state;
    state.StartupDone = true;
    FakePrompts prompts;
    Invoice invoice;
    const std::unique_ptr<TfrmDurvanMain> madeWindow = MakeMainWindow(TShellServices{}, invoice, state, prompts).window;
    TfrmDurvanMain &window = *madeWindow;
    auto *strip = window.findChild<TQVAds *>(u"QVAds"_s);
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->parentWidget(), window.centralWidget());
    window.actions().actDarkMode->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.pageRequests().size() == 1 && !strip->feed().requestUnderWay(); },
                                WAIT_MS));
    EXPECT_EQ(server.pageRequests().first().value(u"query"_s).toObject().value(u"ui"_s).toString(), u"dark"_s);
    // The remark for the invoice footer was taken before the request.
    EXPECT_TRUE(Durvan::AdsRemarks().contains(window.actions().actRemark->Caption()));
    window.actions().actDarkMode->trigger();
    EXPECT_EQ(Durvan::CurrentTheme(), TQVTheme::mtWhite);
}
} // namespace
