/*
 * These tests check every way the program opens a web page, once with a browser and once without.
 * The fixture installs a dialog answerer that records the label text of each dialog the program
 * shows and whether that text can be selected with the mouse. `walk` runs each `WebRoad` under
 * both a URL opener that opens pages and one that cannot, then compares the addresses asked for
 * and the messages shown with the road's page and message. `WebPagesNotOpenedInWindows` adds a
 * shown main window built as a new user's program would build it, so the roads can go through its
 * windows.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include "../sheet/SheetPackTestSupport.h"
#include "BrowserTestSupport.h"
#include "ShellFakes.h"
#include "app/MainWindowWiring.h"
#include "app/WebServiceWiring.h"
#include "books/QVApiSession.h"
#include "foundation/DurvanDefines.h"
#include "foundation/SecretStore.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/HelpLauncher.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/QVDForm.h"
#include "sheet/Invoice.h"
#include "sheet/widgets/DocumentDialogs.h"
#include "shell/ServiceAddresses.h"
#include "shell/ShellServices.h"
#include "shell/ads/widgets/GuardedBrowser.h"
#include "shell/ads/widgets/UnitfrmAbout.h"
#include "shell/ads/widgets/UnitfrmIntro.h"
#include "shell/parties/PartyTexts.h"
#include "shell/startup/FileTypeHandlers.h"
#include "shell/startup/InstalledSheets.h"
#include "shell/startup/StartupParams.h"
#include "shell/startup/widgets/TfrmOpenDurvanInterface.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/TAction.h"
#include "support/TopLevels.h"
#include "support/UrlOpeners.h"
#include "support/WindowParts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// A way to a web page: what the user does, the page it opens (none: it opens nothing), and the
// words that tell the page did not open.
struct WebRoad
{
    // Used in the trace message to say which road failed.
    const char *name;
    std::function<void()> open;
    // An empty page means the road must open nothing and say nothing.
    QUrl page;
    // Turns the page address into the message expected when the page did not open.
    Durvan::PageNotOpenedMessage message = Durvan::WebPageNotOpenedMessage;
};

// Every web page the program opens: with a browser the page opens and nothing is said; without
// one the user is told which page did not open, with its address to copy.
class WebPagesNotOpened : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FreshSettingsFolder();
        // Called with each dialog box the program shows. `copyable` stays true only while every
        // box had a label whose text is selectable by mouse; a box with no such label turns it
        // false.
        Durvan::setDialogAnswerer([this](TQVDForm &box) {
            const auto *label = box.findChild<QLabel *>(QString::fromUtf16(Durvan::DialogLabelName));
            shown.append(label ? label->text() : QString());
            copyable = copyable && label && (label->textInteractionFlags() & Qt::TextSelectableByMouse);
        });
    }
    void TearDown() override
    {
        // Clears both hooks, so later tests get the program's own URL opener and dialogs back.
        Durvan::setUrlOpener(nullptr);
        Durvan::setDialogAnswerer({});
    }

    void walk(const QList<WebRoad> &roads)
    {
        for (const WebRoad &road : roads)
        {
            for (const bool browser : {true, false})
            {
                SCOPED_TRACE(std::string(road.name) + (browser ? ", a browser" : ", no browser"));
                // Opened addresses, messages and `copyable` are reset before each of the two runs.
                DurvanTest::OpenedUrls().clear();
                shown.clear();
                copyable = true;
                Durvan::setUrlOpener(browser ? &DurvanTest::OpenInBrowser : &DurvanTest::NoBrowser);
                road.open();
                // A road with no page must ask for nothing and show nothing, with a browser or
                // without.
                if (road.page.isEmpty())
                {
                    EXPECT_TRUE(DurvanTest::OpenedUrls().isEmpty());
                    EXPECT_TRUE(shown.isEmpty()) << "nothing was asked for, so nothing is told";
                    continue;
                }
                // The page is asked for in both runs, so `OpenedUrls` holds it with either opener.
                EXPECT_EQ(DurvanTest::OpenedUrls(), QList<QUrl>{road.page});
                if (browser)
                {
                    EXPECT_TRUE(shown.isEmpty()) << "an opened page needs no message";
                    continue;
                }
                // Without a browser, exactly one message is shown, built from the page's address.
                EXPECT_EQ(shown, QStringList{road.message(road.page.toString())});
                EXPECT_TRUE(copyable) << "the address can be copied";
            }
        }
    }

    QStringList shown;
    bool copyable = true;
};

// The web account's pages and a document's pages once did nothing, and said nothing, without a
// browser.
TEST_F(WebPagesNotOpened, EveryRoadWithNoBrowserSaysSoWithTheAddress)
{
    QTemporaryDir secretFolder;
    // The web account's secrets are kept in a temporary folder, using the owner-only files
    // backend.
    SecretStore secrets(secretFolder.path(), SecretStore::Backend::OwnerOnlyFiles);
    // The web account as the program wires it: the shell opens no pages of its own.
    TWebServiceWiring web(&secrets);
    TShellServices services;
    // Installs the web account into the shell services, as the program does.
    web.Install(services);
    TQVApiSession &session = web.session();
    // The address the session builds for its forgotten-password page.
    const QUrl forgotten = session.Addresses().WebPageUrl(u"account/forgotpassword"_s);
    TDurvanDocumentDialogs document;
    const QUrl product(Durvan::ProductPageUrl());
    const QUrl page(u"https://quarvelton.ir/product/durvan/sheets"_s);

    walk({
        {"a web page", [&] { Durvan::ShowWebPage(page); }, page},
        {"a help page of the site", [&] { Durvan::ShowWebPage(page, Durvan::HelpNotOpenedMessage); }, page,
         Durvan::HelpNotOpenedMessage},
        {"the product page", [] { Durvan::ShowProductPage(); }, product, Durvan::ProductPageNotOpenedMessage},
        {"the web account's forgotten password", [&] { session.OpenWebPage(u"account/forgotpassword"_s); }, forgotten},
        {"a document for a newer program", [&] { document.OpenUrl(product.toString()); }, product},
        {"a document's page that is no web page", [&] { document.OpenUrl(u"file:///etc/passwd"_s); }, QUrl()},
    });
}

// The main window as a new user's program makes it: nobody hands it a way to open pages.
class WebPagesNotOpenedInWindows : public WebPagesNotOpened
{
protected:
    void SetUp() override
    {
        // The base hooks are installed before the window is made, so the window only ever sees the
        // test's hooks.
        WebPagesNotOpened::SetUp();
        Durvan::setProgramFolder(programFolder.path());
        state.StartupDone = true;
        window = MakeMainWindow(TShellServices{}, invoice, state, prompts).window;
        window->resize(1366, 768);
        window->show();
    }
    void TearDown() override
    {
        // The window is destroyed before the base `TearDown` clears the hooks.
        window.reset();
        WebPagesNotOpened::TearDown();
    }

    QTemporaryDir programFolder;
    QTemporaryDir sheets;
    Durvan::TStartupState state;
    FakePrompts prompts;
    Invoice invoice;
    std::unique_ptr<TfrmDurvanMain> window;
};

// These links once did nothing, and said nothing, without a browser.
TEST_F(WebPagesNotOpenedInWindows, EveryLinkWithNoBrowserSaysSoWithTheAddress)
{
    const QUrl guide(u"https://quarvelton.ir/docs/durvan/index.html"_s);
    {
        QFile intro(Durvan::ProgramFolder() + u"Quarvelton_Durvan_Intro.html"_s);
        ASSERT_TRUE(intro.open(QIODevice::WriteOnly));
        intro.write((u"<html dir=\"rtl\"><body><p><a href=\""_s + guide.toString() + u"\">help</a></p></body></html>"_s)
                        .toUtf8());
    }
    // A sheet pack whose `AppBuild` the program refuses. Loading it fails and asks for the product
    // page.
    const QString newer = sheets.filePath(u"newer.qvd"_s);
    SheetPackTest::WriteFile(newer, SheetPackTest::PackBytes(u"[Info]\nName=Newer\nGID=NEWERSHEET1\n"
                                                             u"[Settings]\nAppBuild=1008\n"_s));
    TSheetPackFileReader reader;
    TfrmOpenDurvanInterface chooser(reader, prompts, false);

    walk({
        {"About's first link",
         [&] {
             window->actions().actAbout->trigger();
             TfrmAbout *about = nullptr;
             // Picks the visible About box among any made by earlier runs of this road.
             for (TfrmAbout *made : window->findChildren<TfrmAbout *>())
                 about = made->isVisible() ? made : about;
             // An `ASSERT` inside a road's lambda only returns from the lambda, and `walk` then
             // checks what was opened.
             ASSERT_TRUE(about && !about->links().isEmpty());
             QTest::mouseClick(about->links().constFirst(), Qt::LeftButton);
             about->close();
         },
         QUrl(u"https://quarvelton.ir/docs/durvan/"_s)},
        {"a link of the quick guide",
         [&] {
             window->actions().actShowIntro->trigger();
             auto *intro = DurvanTest::shownTopLevel<TfrmIntro>();
             ASSERT_TRUE(intro);
             const QPoint at = BrowserTest::anchorPoint(*intro->browser(), guide.toString());
             ASSERT_GE(at.x(), 0);
             QTest::mouseClick(intro->browser()->viewport(), Qt::LeftButton, {}, at);
             intro->close();
         },
         guide},
        {"the seller page's key guide",
         [&] {
             // Clicks the seller page's tab so that its key-guide link is shown.
             QTest::mouseClick(PageTabsOf(*window), Qt::LeftButton, {},
                               PageTabsOf(*window)->tabRect(TfrmDurvanMain::tsShoper).center());
             auto *link = window->findChild<QLabel *>(u"lblComGetCSR"_s);
             ASSERT_TRUE(link);
             // The link is activated with "#" directly; the expected page comes from the key-guide
             // path, not from the href.
             emit link->linkActivated(u"#"_s);
         },
         Durvan::MakerSiteUrl(Durvan::PartyTexts::KeyGuidePath())},
        {"a sheet that needs a newer program", [&] { EXPECT_FALSE(window->LoadDurvanInterface(newer)); },
         QUrl(Durvan::ProductPageUrl())},
        {"the sheet chooser's more sheets",
         [&] { emit chooser.findChild<TQVColorButton *>(u"btnMoreSheets"_s)->OnClick(); },
         QUrl(Durvan::MoreSheetsPageUrl())},
    });
}
} // namespace
