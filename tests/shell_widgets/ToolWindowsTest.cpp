/*
 * These tests cover the main window's tool windows: the start-up wizard that asks for a theme and
 * a documents folder, the intro guide, the About box, the strip at the window's foot and the
 * calculator. Each `ToolWindows` test starts from a fresh settings folder and a temporary program
 * folder, and records opened addresses so that link clicks can be compared with
 * `BrowserTest::openedUrls()`. Stored choices are checked by reading the options INI file back
 * through `readSetting`, not by asking the window. `ToolWindowPictures` reuses the fixture to
 * render every tool window in the light and the dark theme, checking along the way that nothing is
 * cut.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest/QTest>

#include "BrowserTestSupport.h"
#include "ShellFakes.h"
#include "ShellWidgetFakes.h"
#include "app/MainWindowWiring.h"
#include "foundation/DurvanDefines.h"
#include "foundation/QVIniFile.h"
#include "foundation/SettingsKeys.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/QVUI.h"
#include "sheet/Invoice.h"
#include "shell/ServiceAddresses.h"
#include "shell/ads/AdsFeed.h"
#include "shell/ads/QVInternetDownload.h"
#include "shell/ads/widgets/GuardedBrowser.h"
#include "shell/ads/widgets/MainWindowTools.h"
#include "shell/ads/widgets/UnitAds.h"
#include "shell/ads/widgets/UnitfrmAbout.h"
#include "shell/ads/widgets/UnitfrmIntro.h"
#include "shell/startup/StartupParams.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/TAction.h"
#include "support/TopLevels.h"
#include "toolwindows/RequestsWizard.h"
#include "toolwindows/ToolWindowTexts.h"
#include "toolwindows/widgets/UnitFormCalculator.h"
#include "toolwindows/widgets/UnitfrmRequests.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using DurvanTest::shownTopLevel;

// Reads `key` from the settings section of the options INI file. It returns "<missing>" when the
// key is absent, because that is the default passed to `ReadIniValue`, and "<unreadable>" when
// reading fails, so a test can tell an absent key, an empty value and a failed read apart.
QString readSetting(const QString &key)
{
    QString value;
    if (!Durvan::ReadIniValue(Durvan::OptionsIniPath(), Durvan::SettingsSection(), key, u"<missing>"_s, value))
        return u"<unreadable>"_s;
    return value;
}

// The main window on a fresh profile, with a program folder of the test's own.
class ToolWindows : public ::testing::Test
{
protected:
    // The settings folder and program folder are set before any window is made, so each window
    // reads a fresh profile and finds its intro page in this test's own folder.
    void SetUp() override
    {
        FreshSettingsFolder();
        BrowserTest::recordOpenedUrls();
        Durvan::setProgramFolder(m_programFolder.path());
        state.StartupDone = true;
    }
    void TearDown() override
    {
        BrowserTest::stopRecording();
        // The theme is global to the application, as `Durvan::CurrentTheme()` shows. Returning to
        // white keeps a test that switched to dark from changing the next test's start.
        Durvan::SetApplicationTheme(TQVTheme::mtWhite);
    }

    std::unique_ptr<TfrmDurvanMain> makeWindow()
    {
        // An empty `TShellServices` leaves every service hook unset. The window is resized and
        // shown so that it is laid out and painted as in real use.
        auto window = MakeMainWindow(TShellServices{}, sharedInvoice, state, prompts).window;
        window->resize(1200, 800);
        window->show();
        return window;
    }

    void writeIntroPage(const QString &body)
    {
        // Writes the page the intro window loads from the program folder. An `ASSERT` here only
        // returns from this helper, and the calling test goes on.
        QFile file(Durvan::ProgramFolder() + u"Quarvelton_Durvan_Intro.html"_s);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((u"<html dir=\"rtl\"><body>"_s + body + u"</body></html>"_s).toUtf8());
    }

    // Removed with its contents when the fixture is destroyed; `SetUp` makes it the program
    // folder.
    QTemporaryDir m_programFolder;
    Invoice sharedInvoice; // the windows the fixture makes show it
    Durvan::TStartupState state;
    FakePrompts prompts;
};

TEST_F(ToolWindows, WizardOnAFreshProfileSwitchesThemeAtOnceAndStoresBothSettings)
{
    using namespace Durvan::ToolWindowTexts;
    auto window = makeWindow();
    auto *tools = window->findChild<MainWindowTools *>();
    ASSERT_TRUE(tools);
    window->ShowStartPage();
    EXPECT_FALSE(tools->requests()); // it opens once the start page has settled
    // Runs the queued opening of the wizard, which `ShowStartPage` does not do by itself.
    QApplication::processEvents();
    // A `QPointer` becomes null once the wizard is deleted, which the test checks after finishing.
    QPointer<TfrmRequests> wizard = tools->requests();
    ASSERT_TRUE(wizard);
    EXPECT_TRUE(wizard->isModal());
    EXPECT_EQ(wizard->windowTitle(), RequestsCaption());
    EXPECT_EQ(wizard->page(), TRequestPages::rpDarkMode);
    auto *next = wizard->findChild<TQVColorButton *>(u"btnNext"_s);
    auto *back = wizard->findChild<TQVColorButton *>(u"btnBack"_s);
    EXPECT_FALSE(back->isEnabled());
    EXPECT_EQ(next->Caption(), WizardNext());
    // Before any choice the stored dark-mode setting reads "False".
    EXPECT_EQ(readSetting(u"actDarkMode.Checked"_s), u"False"_s);

    // A click on the dark picture checks its button; the window turns dark before the wizard closes.
    QTest::mouseClick(wizard->findChild<QLabel *>(u"imgDark"_s), Qt::LeftButton);
    EXPECT_TRUE(wizard->findChild<QRadioButton *>(u"rbDark"_s)->isChecked());
    EXPECT_TRUE(window->actions().actDarkMode->isChecked());
    EXPECT_EQ(Durvan::CurrentTheme(), TQVTheme::mtDark);
    // The choice is written to the settings at once, while the wizard is still open, not when it
    // finishes.
    EXPECT_EQ(readSetting(u"actDarkMode.Checked"_s), u"True"_s);
    EXPECT_TRUE(wizard->isVisible());
    // Esc does not leave the wizard.
    QTest::keyClick(wizard, Qt::Key_Escape);
    EXPECT_TRUE(wizard->isVisible());

    // The folder page is the last of the two pages, so Next now reads Finish and Back is on.
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(wizard->page(), TRequestPages::rpUserRootFolder);
    EXPECT_TRUE(back->isEnabled());
    EXPECT_EQ(next->Caption(), WizardFinish());
    // The folder defaults to the home folder plus "/DurvanDocs", and this default is stored as
    // soon as the page shows.
    EXPECT_EQ(wizard->folderEdit()->text(), QDir::homePath() + u"/DurvanDocs"_s);
    EXPECT_EQ(readSetting(u"edtCustsRootPath.Text"_s), QDir::homePath() + u"/DurvanDocs"_s);
    // The options the program runs with are written as they stand: no password among them.
    const QString password = readSetting(u"edtSMSParamPass.Text"_s);
    EXPECT_TRUE(password == u"<missing>"_s || password.isEmpty()) << password.toStdString();
    // `cleanPath` removes doubled separators and a trailing slash before the running options are
    // compared.
    EXPECT_EQ(QDir::cleanPath(window->options().CustomersRootFolder()), QDir::homePath() + u"/DurvanDocs"_s);
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(wizard->page(), TRequestPages::rpDarkMode);
    // From the first page, the first click goes to the folder page and the second one finishes.
    QTest::mouseClick(next, Qt::LeftButton);
    QTest::mouseClick(next, Qt::LeftButton);
    // Finishing either has already deleted the wizard or has hidden it with its deletion posted.
    EXPECT_TRUE(!wizard || !wizard->isVisible());
    // Runs any pending `deleteLater`, so the `QPointer` is cleared if the wizard was scheduled for
    // deletion.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(wizard);

    // Both settings stored: the start page no longer brings it.
    window->ShowStartPage();
    QApplication::processEvents();
    EXPECT_FALSE(tools->requests());
}

TEST_F(ToolWindows, WizardWithOnlyTheFolderMissingShowsThatPageAndTakesAChosenFolder)
{
    // A stored dark-mode value, even "false", counts as answered. A folder of only spaces counts
    // as missing, so the wizard shows only the folder page.
    ASSERT_TRUE(WriteMainSetting(u"actDarkMode.Checked"_s, u"false"_s));
    ASSERT_TRUE(WriteMainSetting(u"edtCustsRootPath.Text"_s, u"  "_s));
    QStringList stored;
    // `StoreCustsRootPath` is called with each folder the wizard stores, and `stored` keeps them
    // in order.
    TRequestsHost host;
    host.StoreCustsRootPath = [&](const QString &folder) { stored.append(folder); };
    host.SelectFolder = [](const QString &title, QString &folder) {
        EXPECT_EQ(title, Durvan::ToolWindowTexts::FolderDialogTitle());
        folder = u"/srv/customers"_s;
        return true;
    };
    QPointer<TfrmRequests> wizard = Durvan::ShowRequests(nullptr, host);
    ASSERT_TRUE(wizard);
    EXPECT_EQ(wizard->page(), TRequestPages::rpUserRootFolder);
    // The folder page is the first page here, so there is nothing to go back to.
    EXPECT_FALSE(wizard->findChild<TQVColorButton *>(u"btnBack"_s)->isEnabled());
    // The edit's select-folder action calls `host.SelectFolder`, which returns true with the
    // chosen folder. The wizard then shows that folder and stores it.
    wizard->folderEdit()->findChild<QAction *>(u"actSelectFolder"_s)->trigger();
    EXPECT_EQ(wizard->folderEdit()->text(), u"/srv/customers"_s);
    EXPECT_EQ(stored.last(), u"/srv/customers"_s);
    // On the last page Next finishes, and the wizard is deleted later.
    wizard->btnNextClick();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(wizard);
}

// By keys alone: Enter goes on from any field, Tab walks the page's fields, its help and then Next, and
// the read-only folder field opens its dialog with the keys that open a list.
TEST_F(ToolWindows, WizardIsWalkedByKeysAlone)
{
    int asked = 0;
    TRequestsHost host;
    host.SelectFolder = [&asked](const QString &, QString &folder) {
        ++asked;
        folder = u"/srv/customers"_s;
        return true;
    };
    // The pages are given explicitly here, so both show whatever the stored settings say.
    QPointer<TfrmRequests> wizard =
        Durvan::ShowRequests(nullptr, host, {TRequestPages::rpDarkMode, TRequestPages::rpUserRootFolder});
    ASSERT_TRUE(wizard);
    wizard->activateWindow();
    // Key clicks reach the focus widget only once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(wizard));
    const auto focused = [] {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    };
    // Presses Tab `count` times, each time on whatever widget has focus, and returns the name of
    // the focused widget after each press.
    const auto tabs = [&focused](int count) {
        QStringList seen;
        for (int i = 0; i < count; ++i)
        {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen.append(focused());
        }
        return seen;
    };
    // The first page: the theme, then Next; Back is off.
    EXPECT_EQ(focused(), u"rbLight"_s);
    // Back is disabled, so Tab skips it: from `rbLight` it goes to Next and then wraps to
    // `rbLight`.
    EXPECT_EQ(tabs(2), QStringList({u"btnNext"_s, u"rbLight"_s}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(wizard->page(), TRequestPages::rpUserRootFolder);
    EXPECT_EQ(focused(), u"edtUserRootFolder"_s);
    // The folder page's Tab cycle has four stops and returns to the folder field.
    EXPECT_EQ(tabs(4), QStringList({u"btnFolderHelp"_s, u"btnNext"_s, u"btnBack"_s, u"edtUserRootFolder"_s}));
    // F4 and Alt+Down each open the folder dialog once, which makes `asked` equal 2.
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_F4), QKeyCombination(Qt::AltModifier, Qt::Key_Down)})
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(wizard->folderEdit()->text(), u"/srv/customers"_s);
    // Back by its own Enter, on again, and Enter on the last page finishes.
    tabs(3);
    ASSERT_EQ(focused(), u"btnBack"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(wizard->page(), TRequestPages::rpDarkMode);
    // Keypad Enter acts as Return does and goes on to the next page.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(wizard->page(), TRequestPages::rpUserRootFolder);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(wizard);
}

TEST_F(ToolWindows, IntroChoiceRoundTripsThroughTheWindowsAction)
{
    writeIntroPage(u"<p>intro</p>"_s);
    auto window = makeWindow();
    // A reference, so it follows each change the intro window makes to the stored build.
    const QString &stamp = window->settings().LastIntroViewedBuild;
    EXPECT_EQ(stamp, u"220"_s);
    for (const bool tick : {true, false})
    {
        window->actions().actShowIntro->trigger();
        auto *intro = shownTopLevel<TfrmIntro>();
        ASSERT_TRUE(intro);
        EXPECT_EQ(intro->windowTitle(), Durvan::ToolWindowTexts::IntroCaption());
        EXPECT_EQ(intro->Adr(), Durvan::ProgramFolder() + u"Quarvelton_Durvan_Intro.html"_s);
        // Ticked exactly when the stored build is the current one.
        EXPECT_EQ(intro->dontShowBox()->isChecked(), !tick);
        intro->dontShowBox()->setChecked(tick);
        // Esc closes the intro, and the box's state is saved when it closes.
        QTest::keyClick(intro, Qt::Key_Escape);
        EXPECT_FALSE(intro->isVisible());
        const QString expected = tick ? u"1007"_s : u"220"_s;
        EXPECT_EQ(stamp, expected);
        EXPECT_EQ(readSetting(u"actLastIntroViewedBuild.Caption"_s), expected);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Notes the window's first painting and whether the guide was open by then.
class FirstPaintSpy final : public QObject
{
public:
    bool painted = false;
    bool guideOpenBefore = false;

    // Only the first paint is noted. At that moment it records whether an intro top-level was
    // already shown. The base filter's result is returned, so the event still reaches the window.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted)
        {
            painted = true;
            guideOpenBefore = shownTopLevel<TfrmIntro>() != nullptr;
        }
        return QObject::eventFilter(watched, event);
    }
};

// At start the guide opens over the drawn window, after the window's first painting; a window
// that is not shown (the warehouse-only mode) does not hold it back.
TEST_F(ToolWindows, StartsGuideOpensAfterTheWindowIsDrawn)
{
    writeIntroPage(u"<p>intro</p>"_s);
    auto window = makeWindow();
    FirstPaintSpy spy;
    window->installEventFilter(&spy);
    window->show();
    window->ShowIntro();
    // `qWaitFor` keeps running the event loop until the guide is shown or the default timeout
    // passes.
    ASSERT_TRUE(QTest::qWaitFor([] { return shownTopLevel<TfrmIntro>() != nullptr; }));
    EXPECT_TRUE(spy.painted);
    EXPECT_FALSE(spy.guideOpenBefore);
    shownTopLevel<TfrmIntro>()->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A second window made after the first guide closed still opens its own guide.
    auto hidden = makeWindow();
    hidden->ShowIntro();
    EXPECT_TRUE(QTest::qWaitFor([] { return shownTopLevel<TfrmIntro>() != nullptr; }));
}

TEST_F(ToolWindows, IntroLinksOpenInTheBrowserOnlyWhenTheyAreWebAddresses)
{
    writeIntroPage(u"<p><a href=\"https://quarvelton.ir/docs/durvan/index.html\">help</a></p>"
                   u"<p><a href=\"file:///etc/passwd\">file</a></p><p><a href=\"other.html\">relative</a></p>"_s);
    auto window = makeWindow();
    window->actions().actShowIntro->trigger();
    auto *intro = shownTopLevel<TfrmIntro>();
    ASSERT_TRUE(intro);
    for (const QString &href :
         {u"https://quarvelton.ir/docs/durvan/index.html"_s, u"file:///etc/passwd"_s, u"other.html"_s})
    {
        // Returns the point of the anchor with this href in the browser. A negative x means the
        // anchor was not found.
        const QPoint at = BrowserTest::anchorPoint(*intro->browser(), href);
        ASSERT_GE(at.x(), 0) << href.toStdString();
        QTest::mouseClick(intro->browser()->viewport(), Qt::LeftButton, {}, at);
    }
    // Of the three clicked links, only the web address was opened. The file address and the
    // relative link opened nothing.
    EXPECT_EQ(BrowserTest::openedUrls(), QList<QUrl>{QUrl(u"https://quarvelton.ir/docs/durvan/index.html"_s)});
    intro->close();
}

TEST_F(ToolWindows, IntroWithoutItsLocalPageAsksTheOnlineAddress)
{
    // Port 1 of this machine refuses, so nothing leaves it.
    ASSERT_TRUE(WriteMainSetting(u"ServiceAddresses.IntroPage"_s, u"https://127.0.0.1:1/product/durvan/intro"_s));
    auto window = makeWindow();
    window->actions().actShowIntro->trigger();
    auto *intro = shownTopLevel<TfrmIntro>();
    ASSERT_TRUE(intro);
    // No local intro page was written to the fresh program folder, so the intro uses the online
    // address from the settings.
    EXPECT_EQ(intro->Adr(), u"https://127.0.0.1:1/product/durvan/intro"_s);
    // Waits up to 10 seconds for the fetch to end; the refused port makes it fail.
    EXPECT_TRUE(QTest::qWaitFor([&] { return intro->fetcher().pending() == 0; }, 10000));
    // After the failure the browser shows text that contains the address it could not reach.
    EXPECT_TRUE(intro->browser()->toPlainText().contains(u"127.0.0.1:1"_s));
    intro->close();
}

TEST_F(ToolWindows, AboutLinksOpenTheirExactAddressesAndAClickElsewhereCloses)
{
    auto window = makeWindow();
    window->actions().actAbout->trigger();
    auto *about = window->findChild<TfrmAbout *>();
    ASSERT_TRUE(about && about->isVisible());
    // The About box is exactly the size of its picture.
    EXPECT_EQ(about->size(), QSize(TfrmAbout::PictureWidth, TfrmAbout::PictureHeight));
    EXPECT_TRUE(about->findChild<QLabel *>(u"lblVersion"_s)->text() == Durvan::GetAppVersion());
    // The seven links are clicked in order, and the opened addresses must come back in the same
    // order.
    ASSERT_EQ(about->links().size(), 7);
    for (QLabel *link : about->links())
        QTest::mouseClick(link, Qt::LeftButton);
    const QList<QUrl> expected{QUrl(u"https://quarvelton.ir/docs/durvan/"_s),
                               QUrl(u"https://quarvelton.ir/account/tickets"_s),
                               QUrl(u"https://quarvelton.ir/privacy"_s),
                               QUrl(u"https://quarvelton.ir/search/"_s),
                               QUrl(u"https://quarvelton.ir/blog/"_s),
                               QUrl(u"https://quarvelton.ir/donate/"_s),
                               QUrl(u"https://quarvelton.ir/"_s)};
    EXPECT_EQ(BrowserTest::openedUrls(), expected);
    EXPECT_TRUE(about->isVisible());
    // After a click on the info panel and a click at (700, 20), the box is hidden.
    QTest::mouseClick(about->findChild<QLabel *>(u"lblInfo"_s)->parentWidget(), Qt::LeftButton);
    QTest::mouseClick(about, Qt::LeftButton, {}, QPoint(700, 20));
    EXPECT_FALSE(about->isVisible());
}

TEST_F(ToolWindows, StripStandsAtTheWindowsFootAndTheCalculatorKeepsItsLook)
{
    auto window = makeWindow();
    auto *strip = window->findChild<TQVAds *>(u"QVAds"_s);
    ASSERT_TRUE(strip);
    auto *column = window->centralWidget()->layout();
    // The strip is the last item of the central widget's layout, and it has no height until it has
    // something to show.
    EXPECT_EQ(column->itemAt(column->count() - 1)->widget(), strip);
    EXPECT_EQ(strip->height(), 0);
    EXPECT_LE(strip->maximumHeight(), TQVAds::StripHeight);
    auto *calculator = window->findChild<TfrmCalculator *>(u"Calculator"_s);
    const QColor before = calculator->palette().color(QPalette::Window);
    window->actions().actDarkMode->trigger();
    // Switching to the dark theme leaves the calculator's window colour as it was.
    EXPECT_EQ(calculator->palette().color(QPalette::Window), before);
}

TEST_F(ToolWindows, WebServicePanelSettlesTheStripsDomain)
{
    QStringList log;
    FakeWebServicePanel *panel = nullptr;
    TShellServices services;
    // Keeps the panel the window creates, so the test can call the domain callback the window sets
    // on it.
    services.CreateWebServicePanel = [&](QWidget *parent) { return panel = new FakeWebServicePanel(&log, parent); };
    Invoice invoice;
    const std::unique_ptr<TfrmDurvanMain> madeWindow =
        MakeMainWindow(std::move(services), invoice, state, prompts).window;
    TfrmDurvanMain &window = *madeWindow;
    auto *strip = window.findChild<TQVAds *>(u"QVAds"_s);
    // The strip starts with the maker's domain. Once the panel reports another domain, the feed
    // builds its page addresses on that domain.
    EXPECT_EQ(strip->Domain(), Durvan::MakerDomain());
    ASSERT_TRUE(panel && panel->onDomainChanged);
    panel->onDomainChanged(u"quarvelton.com"_s);
    EXPECT_EQ(strip->Domain(), u"quarvelton.com"_s);
    EXPECT_EQ(strip->feed().pageAddress(u"build=1007"_s),
              QUrl(u"https://ads.quarvelton.com/durvan/ad.php?build=1007"_s));
}

// The pictures of each window in both themes; with DURVAN_PICTURES set they are kept there.
class ToolWindowPictures : public ToolWindows, public ::testing::WithParamInterface<bool>
{
protected:
    // The fonts are loaded from resources once for the whole suite, before any window is made.
    static void SetUpTestSuite()
    {
        QFontDatabase::addApplicationFont(u":/fonts/VAZIR"_s);
        QFontDatabase::addApplicationFont(u":/fonts/VAZIRBOLD"_s);
    }

    // Grabs `widget` and expects a non-empty picture. The picture is saved only when
    // `DURVAN_PICTURES` is set, under `name` with a "-dark" or "-light" suffix taken from the test
    // parameter.
    void keep(QWidget &widget, const QString &name)
    {
        const QImage picture = widget.grab().toImage();
        EXPECT_FALSE(picture.isNull()) << name.toStdString();
        const QByteArray folder = qgetenv("DURVAN_PICTURES");
        if (folder.isEmpty())
            return;
        QDir().mkpath(QString::fromLocal8Bit(folder));
        picture.save(QString::fromLocal8Bit(folder) + u'/' + name + (GetParam() ? u"-dark.png"_s : u"-light.png"_s));
    }
};

TEST_P(ToolWindowPictures, EveryWindowRendersWithNothingCut)
{
    const QFont previous = QApplication::font();
    QApplication::setFont(QFont(u"Vazir"_s, 10));
    // Copies the intro page whose path is given at build time into the program folder, so the
    // intro has a real page to show.
    QFile::copy(QStringLiteral(DURVAN_INTRO_PAGE), Durvan::ProgramFolder() + u"Quarvelton_Durvan_Intro.html"_s);
    auto window = makeWindow();
    if (GetParam())
        window->actions().actDarkMode->trigger();

    auto *calculator = window->findChild<TfrmCalculator *>(u"Calculator"_s);
    window->actions().actCalculator->trigger();
    // Types an expression into the calculator, key by key, before its picture is taken.
    QTest::keyClicks(calculator, u"(1250+750)*3-5%"_s);
    for (int i = 0; i < 20; ++i)
        calculator->releaseOldestKey();
    keep(*calculator, u"calculator"_s);

    auto *strip = window->findChild<TQVAds *>(u"QVAds"_s);
    // The strip is given its full height, since it otherwise stays at zero height until it has
    // content.
    strip->setFixedHeight(TQVAds::StripHeight);
    strip->browser()->show();
    strip->browser()->showPage(u"<html dir=\"rtl\"><body style=\"margin:0\"><table width=\"100%\"><tr>"
                               u"<td align=\"center\"><b>بسته برگه‌های تازه فاکتور</b> · "
                               u"<a href=\"https://quarvelton.ir/search/\">دانلود برگه های بیشتر</a></td>"
                               u"</tr></table></body></html>"_s,
                               QUrl(), QUrl());
    // Made as wide as the window, so its picture matches the strip's place in the window.
    strip->resize(window->width(), TQVAds::StripHeight);
    keep(*strip, u"strip"_s);
    keep(*window, u"window-with-strip"_s);
    strip->LoadText(TQVAds::WelcomePage());
    keep(*strip, u"strip-welcome"_s);

    TRequestsHost host;
    auto *wizard = new TfrmRequests(host, window.get());
    wizard->SetWizardPages({TRequestPages::rpDarkMode, TRequestPages::rpUserRootFolder});
    wizard->show();
    keep(*wizard, u"wizard-theme"_s);
    wizard->btnNextClick();
    keep(*wizard, u"wizard-folder"_s);
    // Each label on the folder page is at least as wide as its size hint, with the hint capped at
    // 600 pixels.
    for (QLabel *label : wizard->findChildren<QLabel *>())
        EXPECT_GE(label->width(), std::min(label->sizeHint().width(), 600)) << label->objectName().toStdString();
    delete wizard;

    window->actions().actShowIntro->trigger();
    auto *intro = shownTopLevel<TfrmIntro>();
    ASSERT_TRUE(intro);
    keep(*intro, u"intro"_s);
    intro->close();

    window->actions().actAbout->trigger();
    auto *about = window->findChild<TfrmAbout *>();
    ASSERT_TRUE(about);
    // Every link of the About box ends within the picture's width.
    for (QLabel *link : about->links())
        EXPECT_LE(link->geometry().right(), TfrmAbout::PictureWidth) << link->text().toStdString();
    keep(*about, u"about"_s);
    about->close();
    QApplication::setFont(previous);
}

// Runs each picture test twice, once per theme, with the instances named Light and Dark.
INSTANTIATE_TEST_SUITE_P(Themes, ToolWindowPictures, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("Dark") : std::string("Light");
                         });
} // namespace
