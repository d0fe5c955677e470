/*
 * Exercises the main window built by MakeMainWindow over fake documents, folder views, web panels,
 * quick-goods lists and card-pay engines, each of which appends to one shared log, so tests can
 * check what was created and in what order. The fixture starts each test on a fresh settings
 * folder. Its factories keep the last fake they made in fixture pointers, and it reads the options
 * ini back from disk to see what the window saved. Tests drive actions, tab strips, dialogs,
 * timers and wheel events as a user would, then compare widgets, settings and the invoice with the
 * expected outcome. Global hooks such as the dialog answerer and the URL opener are set inside a
 * test and cleared at its end.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QWheelEvent>

#include "ShellFakes.h"
#include "ShellWidgetFakes.h"
#include "app/MainWindowWiring.h"
#include "explorer/ExplorerTabTexts.h"
#include "foundation/DurvanDefines.h"
#include "foundation/QVIniFile.h"
#include "foundation/SettingsKeys.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/HelpLauncher.h"
#include "foundation/widgets/QVAlert.h"
#include "foundation/widgets/QVDForm.h"
#include "foundation/widgets/ShellControls.h"
#include "foundation/widgets/SolarDatePicker.h"
#include "foundation/widgets/SolarMonthCalendar.h"
#include "output/SheetPrintSettings.h"
#include "sheet/Invoice.h"
#include "sheet/QVDurvan.h"
#include "sheet/widgets/QVEC.h"
#include "sheet/widgets/QVECList.h"
#include "sheet/widgets/QVGrideTab.h"
#include "shell/MainSettings.h"
#include "shell/MainWindowLogic.h"
#include "shell/ShellTexts.h"
#include "shell/books/widgets/MainWindowBooks.h"
#include "shell/parties/ISellerProfiles.h"
#include "shell/startup/StartupParams.h"
#include "shell/widgets/ExplorerPage.h"
#include "shell/widgets/TDirectoryTree.h"
#include "shell/widgets/TFontNameBox.h"
#include "shell/widgets/TQVRibbon.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/TAction.h"
#include "support/DateTyping.h"
#include "support/TopLevels.h"
#include "support/UrlOpeners.h"
#include "support/WindowParts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// A window over the in-memory subsystems, on a fresh settings folder.
class MainWindowTest : public ::testing::Test
{
protected:
    // Runs before every test, so each window starts from a fresh settings folder rather than from
    // what an earlier test saved.
    void SetUp() override { FreshSettingsFolder(); }

    // Each factory logs into the fixture's log and stores the fake it made in a fixture pointer,
    // so a test can reach the document, folder view or web panel after the window has made them. A
    // pointer stays null until its factory has run.
    TShellServices services()
    {
        TShellServices s;
        // documentName and allowClose are read when the window calls this factory, not when
        // services() runs, so a test must set them before makeWindow.
        s.CreateDocument = [this] {
            auto doc = std::make_unique<FakeDocument>(&log);
            document = doc.get();
            document->fileName = documentName;
            document->allowClose = allowClose;
            return std::unique_ptr<IShellDocument>(std::move(doc));
        };
        s.CreateFolderView = [this](QWidget *parent) { return folderView = new FakeFolderView(&log, parent); };
        s.CreateWebServicePanel = [this](QWidget *parent) { return webPanel = new FakeWebServicePanel(&log, parent); };
        s.CreateQuickGoods = [this](QWidget *parent) { return new FakeQuickGoods(&log, parent); };
        s.CreateCardPayEngine = [this] { return std::unique_ptr<ICardPayEngine>(new FakeCardPayEngine(&log)); };
        return s;
    }

    // Keeps only the window from MakeMainWindow's result; tests that need the helpers or extra
    // arguments call MakeMainWindow themselves.
    std::unique_ptr<TfrmDurvanMain> makeWindow() { return MakeMainWindow(services(), invoice, state, prompts).window; }

    // Writes the setting to disk before a window exists, so the window finds it as a stored
    // setting when it is created.
    void writeSettings(const QString &key, const QString &value) { ASSERT_TRUE(WriteMainSetting(key, value)); }

    // Reads the options ini from disk, so it sees only what the window has already saved. An
    // absent key comes back as "<missing>", which lets tests tell an unwritten key from one
    // written empty.
    QString readSetting(const QString &section, const QString &key)
    {
        TQVIniFiles ini;
        EXPECT_TRUE(ini.LoadFromFile(Durvan::OptionsIniPath()).ok());
        QString value;
        ini.ReadString(section, key, u"<missing>"_s, value);
        return value;
    }

    // Shared by every fake in call order; tests compare it whole, or check its last entry or a
    // count.
    QStringList log;
    Durvan::TStartupState state;
    Invoice invoice;
    FakePrompts prompts;
    // Set by the factories above to objects handed to the window, so they are only usable while
    // that window lives.
    FakeDocument *document = nullptr;
    FakeFolderView *folderView = nullptr;
    FakeWebServicePanel *webPanel = nullptr;
    QString documentName;
    bool allowClose = true;
};

TEST_F(MainWindowTest, CreationBuildsEveryPartInOrderAndDestructionFreesTheEngine)
{
    auto window = makeWindow();
    // The files page and its folder view are made when the page is first shown.
    EXPECT_EQ(log, (QStringList{u"document.create"_s, u"services.create"_s, u"quickGoods.create"_s, u"document.new"_s,
                                u"cardpay.create"_s}));
    // The folder view is made only when the files page is first shown, so explorer.create is now
    // the newest entry.
    window->ShowPage(TfrmDurvanMain::tsExplorer);
    EXPECT_EQ(log.last(), u"explorer.create"_s);
    // Destroying the window ends with the card-pay engine's destruction as the last logged step.
    window.reset();
    EXPECT_EQ(log.last(), u"cardpay.destroy"_s);
}

TEST_F(MainWindowTest, FreshProfileGivesTheDefaults)
{
    auto window = makeWindow();
    EXPECT_EQ(window->DefaultSheetId(), u"0"_s);
    EXPECT_EQ(window->LastIntroViewedBuild(), u"220"_s);
    EXPECT_FALSE(window->actions().actDarkMode->isChecked());
    EXPECT_TRUE(window->actions().actExpShowPreview->isChecked());
    EXPECT_TRUE(window->actions().actPrintRemark->isChecked());
    EXPECT_FALSE(window->actions().actRoundSums->isChecked());
    // Every key the main settings keep is written with the window's settings.
    ASSERT_TRUE(window->SaveMainSettings().ok());
    // A key the save skipped would read back as "<missing>"; streaming the key name makes a
    // failure say which one.
    for (const Durvan::PropertyStoreKey &key : Durvan::MainSettingsKeys())
        EXPECT_NE(readSetting(Durvan::SettingsSection(), key.key), u"<missing>"_s) << key.key.toStdString();
}

TEST_F(MainWindowTest, ObjectNamesAreTheOnesSettingsAndSheetsAddress)
{
    auto window = makeWindow();
    // Builds the seller page first, so that its controls, such as edtCom1, edtCom7 and
    // cmbComSelect, exist for the lookup below.
    MadePageOf(*window, TfrmDurvanMain::tsShoper);
    for (const QString &name :
         {u"edtNumber"_s, u"txtDate"_s, u"cmbTittle"_s, u"pgcAll"_s, u"dtsMain"_s, u"lblStatus1"_s, u"pnlEditTab"_s,
          u"pnlSummary"_s, u"tsDurvan"_s, u"tsCustumer"_s, u"tsExplorer"_s, u"tsShoper"_s, u"tsPreview"_s, u"edtCom1"_s,
          u"edtCom7"_s, u"cmbComSelect"_s, u"rbnMain"_s})
        EXPECT_NE(window->findChild<QObject *>(name), nullptr) << name.toStdString();
    EXPECT_EQ(window->actions().actAutoCorrect->objectName(), u"actAutoCorrect"_s);
    // Settings that no control shows have no control: no hidden action holds them.
    for (const QString &name : {u"actQuickAccessItems"_s, u"actDefaultFGID"_s, u"actCardPayCurDevice"_s})
        EXPECT_EQ(window->actions().named(name), nullptr) << name.toStdString();
    // The header boxes are written and read by name through their "Text".
    for (const QString &name : {u"edtNumber"_s, u"txtDate"_s})
    {
        // QObject::setProperty returns true only for a declared property and false when it creates
        // a dynamic one, so this checks that each box really declares "Text".
        QObject *box = window->findChild<QObject *>(name);
        EXPECT_TRUE(box->setProperty("Text", u"1402/01/02"_s)) << name.toStdString();
        EXPECT_EQ(box->property("Text").toString(), u"1402/01/02"_s) << name.toStdString();
    }
}

// The page stack is sized by the page it shows: a hidden page, however much room it needs, is
// not asked while the invoice shows, and gets its room once it is shown.
TEST_F(MainWindowTest, PagesAreSizedByThePageShown)
{
    auto window = makeWindow();
    QStackedWidget *pages = PagesOf(*window);
    QWidget *seller = pages->widget(TfrmDurvanMain::tsShoper);
    ASSERT_NE(seller, nullptr);
    // A minimum far wider than the window, so a stack that sized itself by all of its pages would
    // show it in the hints.
    seller->setMinimumWidth(3000);
    window->show();
    // Lets the show and the layout settle before the size hints are read.
    QApplication::processEvents();
    EXPECT_EQ(pages->currentIndex(), TfrmDurvanMain::tsDurvan);
    EXPECT_LT(pages->minimumSizeHint().width(), 3000);
    EXPECT_LT(window->minimumSizeHint().width(), 3000);

    // Once the seller page is current, the stack's hints must grow to that page's 3000-pixel
    // minimum.
    pages->setCurrentIndex(TfrmDurvanMain::tsShoper);
    EXPECT_GE(pages->minimumSizeHint().width(), 3000);
    EXPECT_GE(pages->sizeHint().width(), 3000);
}

TEST_F(MainWindowTest, GridsFieldsAndMonthCalendarHaveTheirPlaces)
{
    auto window = makeWindow();
    auto *gride = window->findChild<TQVGrideTab *>(u"Gride"_s);
    ASSERT_NE(gride, nullptr);
    EXPECT_EQ(gride->parentWidget()->objectName(), u"pnlEditTab"_s);
    auto *fields = window->findChild<TQVECList *>(u"ECControls"_s);
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ(fields->parentWidget()->objectName(), u"pnlSummary"_s);

    // The month calendar is made when the date is first clicked.
    EXPECT_EQ(window->findChild<TSolarMonthCalendar *>(u"clMain"_s), nullptr);
    window->show();
    auto *status = window->findChild<TShellLabel *>(u"lblStatus1"_s);
    ASSERT_NE(status, nullptr);
    emit status->clicked();
    auto *calendar = window->findChild<TSolarMonthCalendar *>(u"clMain"_s);
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isVisible());
    // The calendar is placed so that its right edge stays at least 10 pixels inside the window's
    // width.
    EXPECT_LE(calendar->geometry().right(), window->width() - 10);
    emit status->clicked();
    EXPECT_FALSE(calendar->isVisible());

    // The warehouse-only mode has no field list.
    state.WarehouseOnlyMode = true;
    auto warehouse = makeWindow();
    EXPECT_EQ(warehouse->findChild<TQVECList *>(u"ECControls"_s), nullptr);
    EXPECT_NE(warehouse->findChild<TQVGrideTab *>(u"Gride"_s), nullptr);
    state.WarehouseOnlyMode = false;
}

// The warehouse-only mode: the warehouse window alone, without invoice commands, over a main
// window that never shows; when it closes the run is over.
TEST_F(MainWindowTest, WarehouseOnlyModeShowsTheWarehouseWindowAlone)
{
    state.WarehouseOnlyMode = true;
    auto window = makeWindow();
    FakeWarehouse warehouse;
    QStringList shownWindows;
    int shown = 0;
    // Runs when the warehouse is shown: it counts the showings and records the names of the
    // top-level widgets visible at that moment, which the test expects to be none.
    warehouse.onShow = [&shownWindows, &shown](FakeWarehouse &) {
        ++shown;
        for (const QWidget *widget : QApplication::topLevelWidgets())
        {
            if (widget->isVisible())
                shownWindows.append(widget->objectName());
        }
    };
    // Runs the mode over the window and its invoice; a result of 0 is expected once the warehouse
    // is done.
    EXPECT_EQ(Durvan::RunWarehouseOnly(*window, window->invoice(), *window, warehouse, false), 0);
    // Reset right after the run, so windows made later in the fixture are ordinary ones.
    state.WarehouseOnlyMode = false;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(shownWindows.isEmpty()) << shownWindows.join(u", "_s).toStdString();
    EXPECT_FALSE(warehouse.lastSetup.invoiceCommands);
    EXPECT_EQ(warehouse.loads, 1) << "without a sheet the warehouse file is read here";
}

// The files page brings the ribbon's files tab; going back to another page by the strip
// (a click or the keyboard) takes the ribbon back to where it was.
TEST_F(MainWindowTest, RibbonTabFollowsThePageOffTheFilesPage)
{
    auto window = makeWindow();
    window->show();
    QTabBar *strip = PageTabsOf(*window);
    // ribbonBefore is the ribbon tab chosen before the files page is entered; byKeys leaves that
    // page by arrow keys instead of a click.
    struct Case
    {
        int ribbonBefore;
        bool byKeys;
    };
    for (const Case &c : {Case{1, false}, Case{0, true}, Case{2, false}})
    {
        SCOPED_TRACE(c.ribbonBefore);
        // Each case starts on the first page, so the click on strip tab 2 is a real change of
        // page.
        strip->setCurrentIndex(0);
        RibbonOf(*window)->setCurrentTab(c.ribbonBefore);
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(2).center());
        ASSERT_EQ(PagesOf(*window)->currentIndex(), TfrmDurvanMain::tsExplorer);
        // Ribbon tab 3 is the files tab, the last of the four captions checked in
        // RibbonTabsAndPageStripAtStart.
        EXPECT_EQ(RibbonOf(*window)->currentTab(), 3);
        if (c.byKeys)
        {
            strip->setFocus();
            // Towards the first page is rightwards in a right-to-left strip.
            const Qt::Key back = strip->isRightToLeft() ? Qt::Key_Right : Qt::Key_Left;
            // Two presses step from strip tab 2 to tab 0, one tab each.
            QTest::keyClick(strip, back);
            QTest::keyClick(strip, back);
        }
        else
            QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(0).center());
        ASSERT_EQ(PagesOf(*window)->currentIndex(), TfrmDurvanMain::tsDurvan);
        EXPECT_EQ(RibbonOf(*window)->currentTab(), c.ribbonBefore);
    }
    // A files tab the user chose by hand on an editing page stays.
    RibbonOf(*window)->setCurrentTab(3);
    // Going from the edit page to the seller page leaves the ribbon as it was, because the files
    // page is not the one being left.
    strip->setCurrentIndex(3);
    EXPECT_EQ(RibbonOf(*window)->currentTab(), 3);
}

TEST_F(MainWindowTest, RibbonTabsAndPageStripAtStart)
{
    auto window = makeWindow();
    EXPECT_EQ(RibbonOf(*window)->tabCaptions(),
              (QStringList{Durvan::ShellTexts::RibbonTabGeneral(), Durvan::ShellTexts::RibbonTabOutput(),
                           Durvan::ShellTexts::RibbonTabSettings(), Durvan::ShellTexts::RibbonTabFiles()}));
    QTabBar *strip = PageTabsOf(*window);
    // Four page tabs: edit at 0, customer at 1, files at 2 and seller at 3.
    ASSERT_EQ(strip->count(), 4);
    EXPECT_EQ(strip->tabText(0), Durvan::ShellTexts::PageTabEdit());
    EXPECT_EQ(strip->tabText(3), Durvan::ShellTexts::PageTabSeller());
    EXPECT_EQ(PagesOf(*window)->currentIndex(), TfrmDurvanMain::tsDurvan);
    strip->setCurrentIndex(2);
    EXPECT_EQ(PagesOf(*window)->currentIndex(), TfrmDurvanMain::tsExplorer);

    // Without the customer tab the later tabs still reach their own pages.
    window->SetCustomerTabShown(false);
    // With the customer tab hidden the strip has three tabs, and index 2 now leads to the seller
    // page, so strip indices no longer equal page indices.
    ASSERT_EQ(strip->count(), 3);
    strip->setCurrentIndex(2);
    EXPECT_EQ(PagesOf(*window)->currentIndex(), TfrmDurvanMain::tsShoper);
    strip->setCurrentIndex(0);
    EXPECT_EQ(PagesOf(*window)->currentIndex(), TfrmDurvanMain::tsDurvan);
    window->SetCustomerTabShown(true);
    EXPECT_EQ(strip->tabText(1), Durvan::ShellTexts::PageTabCustomer());
}

// A page shown by a command (the files page by "پوشه جدید") is the one that shows, with its tab,
// also while the sheet hides the customer tab.
TEST_F(MainWindowTest, ShowPageShowsThatPageWithOrWithoutTheCustomerTab)
{
    auto window = makeWindow();
    QTabBar *strip = PageTabsOf(*window);
    const std::pair<TfrmDurvanMain::Page, QString> pages[] = {
        {TfrmDurvanMain::tsExplorer, Durvan::ShellTexts::PageTabFiles()},
        {TfrmDurvanMain::tsShoper, Durvan::ShellTexts::PageTabSeller()},
        {TfrmDurvanMain::tsDurvan, Durvan::ShellTexts::PageTabEdit()},
    };
    for (const bool customerTab : {true, false})
    {
        // Every page is tried under both strip layouts, because hiding the customer tab shifts
        // every later tab down by one.
        window->SetCustomerTabShown(customerTab);
        for (const auto &[page, tab] : pages)
        {
            SCOPED_TRACE(tab.toStdString() + (customerTab ? " with" : " without") + " the customer tab");
            window->ShowPage(page);
            EXPECT_EQ(PagesOf(*window)->currentIndex(), page);
            // The current tab is checked by its text, which stays right whether or not the
            // customer tab is there.
            EXPECT_EQ(strip->tabText(strip->currentIndex()), tab);
        }
    }
}

TEST_F(MainWindowTest, PreviewTabComesAndGoesWithThePreview)
{
    auto window = makeWindow();
    window->ShowPreview();
    // Without a sheet there is nothing to preview.
    EXPECT_FALSE(RibbonOf(*window)->hasPageTab(PreviewRibbonPageOf(*window)));

    // Marks a sheet as loaded under the given title, so the preview has something to show.
    window->SetLoadedSheet(true, u"فروش"_s);
    // Ribbon tab 2 and strip tab 1 are chosen here so the exit can be checked to return to them.
    RibbonOf(*window)->setCurrentTab(2);
    PageTabsOf(*window)->setCurrentIndex(1);
    window->actions().acPreview->trigger();
    EXPECT_EQ(RibbonOf(*window)->tabCaptions().last(), Durvan::ShellTexts::RibbonTabPreview());
    // The preview tab is added as a fifth ribbon tab, at index 4, and made current; acPreview is
    // disabled and the page commands are enabled while it shows.
    EXPECT_EQ(RibbonOf(*window)->currentTab(), 4);
    EXPECT_EQ(PagesOf(*window)->currentIndex(), TfrmDurvanMain::tsPreview);
    EXPECT_FALSE(window->actions().acPreview->isEnabled());
    EXPECT_TRUE(window->actions().acPageNext->isEnabled());

    window->actions().acExitPreview->trigger();
    // Leaving removes the preview tab, giving four tabs again, and restores what was current
    // before: ribbon tab 2 and the customer page of strip tab 1.
    EXPECT_EQ(RibbonOf(*window)->tabCount(), 4);
    EXPECT_EQ(RibbonOf(*window)->currentTab(), 2);
    EXPECT_EQ(PagesOf(*window)->currentIndex(), TfrmDurvanMain::tsCustumer);
    EXPECT_TRUE(window->actions().acPreview->isEnabled());
    EXPECT_FALSE(window->actions().acPageNext->isEnabled());
}

TEST_F(MainWindowTest, UpdateEnablesFollowsTheLoadedSheet)
{
    auto window = makeWindow();
    // With no sheet loaded, every sheet-bound action is disabled after the refresh.
    window->UpdateEnables();
    const MainWindowActions &a = window->actions();
    for (const TAction *action :
         {a.acSave, a.acPrint, a.actPDF, a.actTaxSend, a.actCardPayDoPay, a.actSelPrintReport, a.acZoomIn})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    // Not tied to a sheet.
    EXPECT_TRUE(window->actions().acOpen->isEnabled());
    EXPECT_TRUE(window->actions().actShowOptionsForm->isEnabled());

    window->SetLoadedSheet(true, u"فروش"_s);
    for (const TAction *action : {a.acSave, a.acPrint, a.actPDF, a.actTaxSend, a.actCardPayDoPay})
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    // actSelPrintReport stays off until actSelOtherPrintReport is checked and the enables are
    // refreshed; acZoomIn stays off even with a sheet.
    EXPECT_FALSE(window->actions().actSelPrintReport->isEnabled());
    EXPECT_FALSE(window->actions().acZoomIn->isEnabled());
    window->actions().actSelOtherPrintReport->setChecked(true);
    window->UpdateEnables();
    EXPECT_TRUE(window->actions().actSelPrintReport->isEnabled());
    // The title joins the sheet's name and the program's name with " - ", on both the window and
    // the ribbon.
    EXPECT_EQ(window->windowTitle(), u"فروش - Durvan"_s);
    EXPECT_EQ(RibbonOf(*window)->caption(), u"فروش - Durvan"_s);
}

TEST_F(MainWindowTest, QuickAccessBarRestoredFromCaption)
{
    // The caption stores action names separated by commas. A name with no matching action is
    // dropped and the others keep their order.
    writeSettings(u"actQuickAccessItems.Caption"_s, u"acPrint,actNoSuchAction,actCalculator"_s);
    auto window = makeWindow();
    EXPECT_EQ(RibbonOf(*window)->quickAccessNames(), (QStringList{u"acPrint"_s, u"actCalculator"_s}));
}

TEST_F(MainWindowTest, EmptyQuickAccessCaptionKeepsTheDesignButtons)
{
    auto window = makeWindow();
    // With nothing stored, the bar keeps the five buttons it was designed with.
    EXPECT_EQ(RibbonOf(*window)->quickAccessNames(),
              (QStringList{u"acNew"_s, u"acOpen"_s, u"acSave"_s, u"acPreview"_s, u"acPrint"_s}));
}

TEST_F(MainWindowTest, CloseSavesQuickAccessAndSettings)
{
    // The document factory gives this name to the document it makes, so closing puts it into the
    // recent list.
    documentName = u"/home/ali/d1.qkf"_s;
    auto window = makeWindow();
    RibbonOf(*window)->quickAccessBar()->clear();
    RibbonOf(*window)->quickAccessBar()->addAction(window->actions().acSave);
    RibbonOf(*window)->quickAccessBar()->addAction(window->actions().actBank);
    window->actions().actMute->setChecked(true);
    EXPECT_TRUE(window->alert()->Mute());
    // Cleared so the log shows only what closing does.
    log.clear();

    window->show();
    EXPECT_TRUE(window->close());
    // Closing asks the fake document whether it may close and calls nothing else on the logged
    // parts.
    EXPECT_EQ(log, QStringList{u"document.closeQuery"_s});
    EXPECT_EQ(readSetting(u"Settings"_s, u"actQuickAccessItems.Caption"_s), u"acSave,actBank"_s);
    // Booleans are stored as the text "True" or "False".
    EXPECT_EQ(readSetting(u"Settings"_s, u"actMute.Checked"_s), u"True"_s);
    // Saved although no action holds this setting, as the ObjectNames test checks.
    EXPECT_EQ(readSetting(u"Settings"_s, u"actDefaultFGID.Caption"_s), u"0"_s);
    EXPECT_EQ(readSetting(u"Recents"_s, u"lstRecents.Items_Count"_s), u"1"_s);
    EXPECT_EQ(readSetting(u"Recents"_s, u"lstRecents.Items[0]"_s), u"/home/ali/d1.qkf"_s);

    // The next run finds them again.
    auto next = makeWindow();
    EXPECT_EQ(RibbonOf(*next)->quickAccessNames(), (QStringList{u"acSave"_s, u"actBank"_s}));
    EXPECT_TRUE(next->actions().actMute->isChecked());
    EXPECT_EQ(next->recentFiles(), QStringList{u"/home/ali/d1.qkf"_s});
}

TEST_F(MainWindowTest, ClosingKeepsTheLoadedSheetsOwnSettings)
{
    auto window = makeWindow();
    ASSERT_TRUE(window->LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
    // Each loaded sheet has its own settings file, apart from the options ini.
    const QString sheetFile = window->SheetSettingsPath();
    ASSERT_FALSE(sheetFile.isEmpty());
    window->actions().actRoundSums->setChecked(true);
    // FormCloseQuery unloads the sheet and writes the sheet's own options, such as actRoundSums,
    // into that file's form section.
    EXPECT_TRUE(window->FormCloseQuery());
    EXPECT_FALSE(window->IsSheetLoaded());
    TQVIniFiles ini;
    ASSERT_TRUE(ini.LoadFromFile(sheetFile).ok());
    QString value;
    ini.ReadString(Durvan::SheetFormSection(), u"actRoundSums.Checked"_s, QString(), value);
    EXPECT_EQ(value, u"True"_s);
}

TEST_F(MainWindowTest, CancelledCloseSavesNothingButRemembersTheFile)
{
    documentName = u"/home/ali/changed.qkf"_s;
    // The fake document refuses to close, so the window's close is cancelled.
    allowClose = false;
    auto window = makeWindow();
    window->SetLoadedSheet(true, u"فروش"_s);
    window->show();
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->IsSheetLoaded());
    EXPECT_EQ(readSetting(u"Settings"_s, u"actQuickAccessItems.Caption"_s), u"<missing>"_s);
    EXPECT_EQ(window->recentFiles(), QStringList{u"/home/ali/changed.qkf"_s});
    EXPECT_EQ(readSetting(u"Recents"_s, u"lstRecents.Items[0]"_s), u"/home/ali/changed.qkf"_s);
}

TEST_F(MainWindowTest, DarkModeSavesOnlyAfterStartup)
{
    auto window = makeWindow();
    // Before StartupDone the theme toggle changes the ribbon but writes no options file at all.
    window->actions().actDarkMode->trigger();
    EXPECT_TRUE(RibbonOf(*window)->isDark());
    EXPECT_FALSE(QFile::exists(Durvan::OptionsIniPath()));
    // After startup the next toggle saves at once; it switches back to light, so the stored value
    // is "False".
    state.StartupDone = true;
    window->actions().actDarkMode->trigger();
    EXPECT_FALSE(RibbonOf(*window)->isDark());
    EXPECT_EQ(readSetting(u"Settings"_s, u"actDarkMode.Checked"_s), u"False"_s);
}

TEST_F(MainWindowTest, WebServicePanelStoreAndFailures)
{
    auto window = makeWindow();
    ASSERT_NE(webPanel, nullptr);
    EXPECT_FALSE(webPanel->isVisibleTo(window.get()));
    // A job still in progress leaves the panel hidden, while an unauthorized error shows it.
    webPanel->reportState(TQVApiStackItemStatus::asDoing);
    EXPECT_FALSE(webPanel->isVisibleTo(window.get()));
    webPanel->reportState(TQVApiStackItemStatus::asErrorUnAuth);
    EXPECT_TRUE(webPanel->isVisibleTo(window.get()));

    // The display name is set before the token changes, so the save made on the token change
    // writes both.
    webPanel->settings.DisplayName = u"Ali"_s;
    webPanel->changeToken(u"token-ref"_s);
    EXPECT_EQ(readSetting(u"Service"_s, u".SToken"_s), u"token-ref"_s);
    EXPECT_EQ(readSetting(u"Service"_s, u".DisplayName"_s), u"Ali"_s);
}

TEST_F(MainWindowTest, FolderViewTakesTheThemeColours)
{
    auto window = makeWindow();
    // Asking for the explorer page makes the page and its folder view, which sets folderView.
    window->explorerPage();
    ASSERT_NE(folderView, nullptr);
    EXPECT_EQ(folderView->colorSelected, QColor(0xDD, 0xEE, 0xDD));
    // Switching to dark recolours the folder view that already exists.
    window->actions().actDarkMode->trigger();
    EXPECT_EQ(folderView->colorSelected, QColor(0x55, 0x77, 0x55));
    EXPECT_EQ(folderView->colorBorderSelected, QColor(0x77, 0x99, 0x77));
}

TEST_F(MainWindowTest, FilesRibbonActionsAreRadioGroupsWithTheirTags)
{
    auto window = makeWindow();
    // Each radio group starts with one checked action, all extensions and the large view, and
    // checking another member of a group unchecks it.
    EXPECT_TRUE(window->actions().actExpExtAll->isChecked());
    EXPECT_TRUE(window->actions().actExpViewLarge->isChecked());
    EXPECT_EQ(window->actions().actExpViewLarge->Tag(), 3);
    EXPECT_EQ(window->actions().actExpExtCAD->Tag(), 6);
    EXPECT_EQ(window->actions().actExpViewExLarge->text(), ViewModeInfos(TQVXViewMode::mvmExtraLarge).Caption);
    window->explorerPage();
    window->actions().actExpViewGalery->trigger();
    EXPECT_EQ(folderView->ViewMode(), TQVXViewMode::mvmGalery);
    EXPECT_FALSE(window->actions().actExpViewLarge->isChecked());
    window->actions().actExpExtDurvan->trigger();
    EXPECT_EQ(folderView->FilterExt(), QStringList{u"qkf"_s});
    EXPECT_FALSE(window->actions().actExpExtAll->isChecked());
    EXPECT_EQ(window->actions().actEditDelete->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(window->actions().actEditSelectAll->shortcut(), QKeySequence(QKeySequence::SelectAll));
    // The customer's folder button stands on the tab.
    EXPECT_NE(PagesOf(*window)->widget(TfrmDurvanMain::tsExplorer)->findChild<QWidget *>(u"btnExpValidDir"_s), nullptr);
}

// The files page costs every start though most runs never show it: it is made when first shown,
// and shows then what the ribbon and the theme were set to before.
TEST_F(MainWindowTest, FilesPageIsMadeWhenFirstShownWithTheChoicesMadeBefore)
{
    auto window = makeWindow();
    window->show();
    EXPECT_EQ(window->findChild<TExplorerPage *>(), nullptr);
    EXPECT_EQ(folderView, nullptr);
    // These choices are made while no files page exists yet; the page must pick them all up when
    // it is first made.
    window->actions().actExpViewGalery->trigger();
    window->actions().actExpExtDurvan->trigger();
    window->actions().actExpShowPreview->setChecked(false);
    window->actions().actDarkMode->trigger();

    QTest::mouseClick(PageTabsOf(*window), Qt::LeftButton, {}, PageTabsOf(*window)->tabRect(2).center());
    ASSERT_EQ(PagesOf(*window)->currentIndex(), TfrmDurvanMain::tsExplorer);
    auto *page = window->findChild<TExplorerPage *>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(window->explorerPage(), page);
    ASSERT_NE(folderView, nullptr);
    EXPECT_EQ(folderView->ViewMode(), TQVXViewMode::mvmGalery);
    EXPECT_EQ(folderView->FilterExt(), QStringList{u"qkf"_s});
    EXPECT_EQ(folderView->colorSelected, QColor(0x55, 0x77, 0x55));
    // With actExpShowPreview unchecked beforehand, the right bar starts hidden.
    EXPECT_FALSE(page->findChild<QWidget *>(u"pnlExpRightBar"_s)->isVisible());
    EXPECT_EQ(RibbonOf(*window)->currentTab(), 3);
    // One page, however often it is shown or asked for.
    window->ShowPage(TfrmDurvanMain::tsDurvan);
    window->ShowPage(TfrmDurvanMain::tsExplorer);
    EXPECT_EQ(window->findChildren<TExplorerPage *>().size(), 1);
    EXPECT_EQ(log.count(u"explorer.create"_s), 1);
}

// "پوشه جدید" and "تغییر نام" on the files ribbon answer from the first click, before the files
// page was ever shown: the page comes up, so the user sees where the new folder goes.
TEST_F(MainWindowTest, FilesCommandsAnswerBeforeTheFilesPageWasShown)
{
    QTemporaryDir customers;
    const QDir root(customers.path());
    auto window = makeWindow();
    window->show();
    // Sets the customers root folder, where the new folders are expected to appear below.
    ASSERT_TRUE(window->options().StoreCustomersRootFolder(customers.path()).ok());
    ASSERT_EQ(window->findChild<TExplorerPage *>(), nullptr);
    QStringList asked;
    QString typed;
    // Answers every dialog without a user: it records the label text, types the current value of
    // typed into the edit box, and presses OK.
    Durvan::setDialogAnswerer([&asked, &typed](TQVDForm &box) {
        if (const auto *label = box.findChild<QLabel *>(QString::fromUtf16(Durvan::DialogLabelName)))
            asked.append(label->text());
        if (auto *edit = box.findChild<QLineEdit *>(QString::fromUtf16(Durvan::DialogEditName)))
            edit->setText(typed);
        box.findChild<QPushButton *>(Durvan::DialogButtonName(Durvan::mrOk))->click();
    });
    // Set before each trigger, since the answerer reads typed only when the dialog opens.
    typed = u"قراردادها"_s;
    window->actions().actExpNewFolder->trigger();
    EXPECT_EQ(asked, QStringList{Durvan::ExplorerTabTexts::NewFolderPrompt()});
    EXPECT_EQ(PagesOf(*window)->currentIndex(), TfrmDurvanMain::tsExplorer);
    ASSERT_NE(folderView, nullptr);
    EXPECT_TRUE(QFileInfo(root.filePath(u"قراردادها"_s)).isDir());

    // From another page: the files page comes up again, and the command runs once.
    window->ShowPage(TfrmDurvanMain::tsDurvan);
    asked.clear();
    typed = u"دوم"_s;
    window->actions().actExpNewFolder->trigger();
    EXPECT_EQ(asked, QStringList{Durvan::ExplorerTabTexts::NewFolderPrompt()});
    EXPECT_EQ(PagesOf(*window)->currentIndex(), TfrmDurvanMain::tsExplorer);
    EXPECT_TRUE(QFileInfo(root.filePath(u"دوم"_s)).isDir());

    window->ShowPage(TfrmDurvanMain::tsDurvan);
    // An empty file, selected in the folder view, is what the rename command acts on.
    QFile(root.filePath(u"a.txt"_s)).open(QIODevice::WriteOnly);
    folderView->select({root.filePath(u"a.txt"_s), u"a.txt"_s, false});
    asked.clear();
    typed = u"b.txt"_s;
    window->actions().actExpRename->trigger();
    EXPECT_EQ(asked, QStringList{Durvan::ExplorerTabTexts::RenamePrompt()});
    EXPECT_EQ(PagesOf(*window)->currentIndex(), TfrmDurvanMain::tsExplorer);
    EXPECT_TRUE(QFileInfo::exists(root.filePath(u"b.txt"_s)));
    // The answerer is global, so it is cleared before later tests run.
    Durvan::setDialogAnswerer({});
}

TEST_F(MainWindowTest, AlertPanelIsMadeWithTheFirstAlertMutedAsChosen)
{
    auto window = makeWindow();
    window->show();
    EXPECT_EQ(window->findChild<TQVAlert *>(), nullptr);
    // Mute is checked before any alert panel exists; the panel made on the first request must take
    // that state.
    window->actions().actMute->setChecked(true);

    TQVAlert *alert = window->alert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(window->findChild<TQVAlert *>(u"Alert"_s), alert);
    EXPECT_TRUE(alert->Mute());
    EXPECT_FALSE(alert->isVisible());
    window->actions().actMute->setChecked(false);
    EXPECT_FALSE(alert->Mute());
    // A second request returns the same panel, and the window holds only one.
    EXPECT_EQ(window->alert(), alert);
    EXPECT_EQ(window->findChildren<TQVAlert *>().size(), 1);
}

TEST_F(MainWindowTest, DirectoryTreeLeadsTheFolderView)
{
    auto window = makeWindow();
    // explorerPage() makes the files page if it does not exist yet.
    TDirectoryTree *tree = window->explorerPage()->directoryTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->objectName(), u"FExpDirectoryTree"_s);
    EXPECT_EQ(tree->parentWidget()->objectName(), u"pnlExpLeftBar"_s);
    // The disk is not read while the files tab has not been shown or moved.
    EXPECT_EQ(tree->model(), nullptr);

    QTemporaryDir folder;
    QDir(folder.path()).mkdir(u"مشتری ۱"_s);
    const QString customer = folder.path() + u"/مشتری ۱/"_s;
    // A folder that exists is accepted, and the folder view moves with the tree.
    ASSERT_TRUE(tree->setFolder(customer));
    EXPECT_EQ(tree->Folder(), customer);
    EXPECT_EQ(folderView->Folder(), customer);
    // A folder that is not there moves nothing.
    EXPECT_FALSE(tree->setFolder(folder.path() + u"/none"_s));
    EXPECT_EQ(folderView->Folder(), customer);
}

TEST_F(MainWindowTest, SelectDomainWaitsForTheFirstShowing)
{
    auto window = makeWindow();
    EXPECT_FALSE(log.contains(u"services.selectDomain"_s));
    auto *timer = window->findChild<QTimer *>(u"tmrSelectDomain"_s);
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isActive());
    window->show();
    // Showing starts the domain timer with a 3000 ms interval, and the window comes up maximized.
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 3000);
    EXPECT_TRUE(window->windowState().testFlag(Qt::WindowMaximized));
}

TEST_F(MainWindowTest, TheSplashGoesWhenTheWindowShows)
{
    const auto splash = [] { return QPointer<QWidget>(DurvanTest::shownTopLevel(u"frmSplash"_s)); };
    // Started as the desktop starts it, with no argument.
    auto window = MakeMainWindow(services(), invoice, state, prompts, nullptr, true).window;
    ASSERT_TRUE(splash());
    // A QPointer becomes null if the splash is deleted, so the check passes whether the splash was
    // hidden or destroyed.
    const QPointer<QWidget> shown = splash();
    window->show();
    QApplication::processEvents();
    EXPECT_TRUE(!shown || !shown->isVisible());
}

TEST_F(MainWindowTest, StatusClockTicksEveryTenSeconds)
{
    auto window = makeWindow();
    auto *timer = window->findChild<QTimer *>(u"tmrTime"_s);
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 10000);
    auto *label = window->findChild<QLabel *>(u"lblStatus1"_s);
    // The clock text is already filled at creation, since this check runs long before the first
    // 10000 ms tick.
    EXPECT_EQ(label->text(), Durvan::StatusClockText(QDateTime::currentDateTime()));
}
} // namespace

namespace
{
TEST_F(MainWindowTest, DateBoxShowsTodayInTheChosenCalendar)
{
    auto window = makeWindow();
    auto *date = window->findChild<TSolarDatePicker *>(u"txtDate"_s);
    ASSERT_NE(date, nullptr);
    // A fresh sheet shows Gregorian dates.
    EXPECT_EQ(date->DateKind(), TDateKind::dkGregorian);
    // Gregorian text uses the yyyy/MM/dd pattern.
    EXPECT_EQ(date->property("Text").toString(), QDate::currentDate().toString(u"yyyy/MM/dd"_s));
    // actMiladiDate is a toggle: from the fresh state, one trigger switches the box to the solar
    // calendar.
    window->actions().actMiladiDate->trigger();
    EXPECT_EQ(date->DateKind(), TDateKind::dkSolar);
    EXPECT_EQ(date->property("Text").toString(), Durvan::SolarDateText(QDate::currentDate()));

    // The box shows the invoice's date and writes what is typed into it; without a sheet the
    // document does not change.
    EXPECT_TRUE(date->setProperty("Text", u"1402/05/11"_s));
    EXPECT_EQ(invoice.Date(), u"1402/05/11"_s);
    invoice.SetHeaderValue(u"Date"_s, u"1402/05/12"_s);
    EXPECT_EQ(date->text(), u"1402/05/12"_s);
    // With no sheet loaded, neither change marks the document as changed.
    EXPECT_FALSE(document->changed);
}

TEST_F(MainWindowTest, ApplySettingsFillsListsTitlesProfilesAndSmsMode)
{
    writeSettings(u"edtCom2.Text"_s, u"شعبه دو"_s);
    FakeTaxServices tax;
    FakeOptions options;
    options.api = false;
    TShellServices s = services();
    // Fake tax and options services replace the defaults, so the test can see what ApplySettings
    // reads and writes.
    s.Tax = &tax;
    s.Options = &options;
    const MadeMainWindow made = MakeMainWindow(std::move(s), invoice, state, prompts);
    TfrmDurvanMain &window = *made.window;
    auto *title = window.findChild<QComboBox *>(u"cmbTittle"_s);
    // Text typed into the title box before applying must survive the refill of its list.
    title->setEditText(u"فاکتور ویژه"_s);

    window.ApplySettings();
    // With no units of its own, the options take the tax services' units, and the titles come from
    // the default titles.
    EXPECT_EQ(options.units, tax.units);
    EXPECT_EQ(options.titles, Durvan::ShellTexts::DefaultInvoiceTitles());
    QStringList shown;
    for (int i = 0; i < title->count(); ++i)
        shown.append(title->itemText(i));
    EXPECT_EQ(shown, options.titles);
    EXPECT_EQ(title->currentText(), u"فاکتور ویژه"_s);
    // With options.api false, the web panel runs remotely and the gateway controls stay enabled.
    EXPECT_EQ(webPanel->mode, TQVApiServiceMode::asmRemote);
    EXPECT_TRUE(options.gatewayEnabled);

    MadePageOf(window, TfrmDurvanMain::tsShoper);
    auto *profiles = window.findChild<QComboBox *>(u"cmbComSelect"_s);
    // Seven seller profiles, each shown as its number, a dot, a space and its stored name; profile
    // 2 carries the name written before the window was made.
    ASSERT_EQ(profiles->count(), 7);
    EXPECT_EQ(profiles->itemText(0), u"1. "_s);
    EXPECT_EQ(profiles->itemText(1), u"2. شعبه دو"_s);
    // SelectedCom counts from one: combo index 0 gives 1, and after choosing index 3 and applying
    // again it gives 4.
    EXPECT_EQ(made.helpers.sellerProfiles().SelectedCom(), 1);
    profiles->setCurrentIndex(3);
    window.ApplySettings();
    EXPECT_EQ(made.helpers.sellerProfiles().SelectedCom(), 4);

    // Lists the user has are kept; the maker's service switches the gateway controls off.
    options.units = {u"بسته"_s};
    options.api = true;
    window.ApplySettings();
    EXPECT_EQ(options.units, QStringList{u"بسته"_s});
    EXPECT_EQ(webPanel->mode, TQVApiServiceMode::asmQVApi);
    EXPECT_FALSE(options.gatewayEnabled);
}

TEST_F(MainWindowTest, ApplySettingsWithoutTheOptionsWindowReadsTheSettingsFile)
{
    // A list is stored as an Items_Count key plus one Items[i] key per entry.
    writeSettings(u"lstSubject.Items_Count"_s, u"1"_s);
    writeSettings(u"lstSubject.Items[0]"_s, u"صورتحساب"_s);
    auto window = makeWindow();
    // With no options window made, ApplySettings reads the titles from the settings file, and the
    // options report the same list.
    window->ApplySettings();
    auto *title = window->findChild<QComboBox *>(u"cmbTittle"_s);
    ASSERT_EQ(title->count(), 1);
    EXPECT_EQ(title->itemText(0), u"صورتحساب"_s);
    EXPECT_EQ(window->options().Titles(), QStringList{u"صورتحساب"_s});
    // The maker's service unless the file says otherwise.
    EXPECT_EQ(webPanel->mode, TQVApiServiceMode::asmQVApi);
}

TEST_F(MainWindowTest, NoteIsTheInvoicesAndSeparatorsFollowTheirSwitch)
{
    auto window = makeWindow();
    auto *note = window->findChild<QPlainTextEdit *>(u"mmoNote"_s);
    ASSERT_NE(note, nullptr);
    // Typing in the note box writes the invoice's Note header at once.
    note->setPlainText(u"تحویل فوری"_s);
    EXPECT_EQ(invoice.HeaderValue(u"Note"_s), u"تحویل فوری"_s);
    auto *fields = window->findChild<TQVECList *>(u"ECControls"_s);
    ASSERT_NE(fields, nullptr);

    // The field list's bottom border follows actShowECBBorder both ways.
    window->actions().actShowECBBorder->setChecked(true);
    EXPECT_TRUE(fields->ShowBottomBorder());
    window->actions().actShowECBBorder->setChecked(false);
    EXPECT_FALSE(fields->ShowBottomBorder());
}

TEST_F(MainWindowTest, WheelOverTheFieldListMovesItTwoStepsANotch)
{
    auto window = makeWindow();
    window->resize(1366, 768);
    window->show();
    auto *fields = window->findChild<TQVECList *>(u"ECControls"_s);
    ASSERT_NE(fields, nullptr);
    // Forty items are added so the list is taller than its panel and must scroll.
    for (int i = 0; i < 40; ++i)
        fields->AddItem(u"F%1"_s.arg(i), u"جمع %1"_s.arg(i), u"0"_s, QString(), QString(), 120, 0);
    QApplication::processEvents();
    QScrollBar *bar = fields->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 8 * bar->singleStep()) << "the list must be taller than its panel";

    // Sends one wheel event at the viewport's centre with the given vertical delta; a negative
    // delta scrolls down.
    auto turn = [&](int delta) {
        const QPointF at(fields->viewport()->rect().center());
        QWheelEvent wheel(at, fields->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(fields->viewport(), &wheel);
    };
    // One notch down moves 2 single steps; two notches in one event then move 4 more, reaching 6.
    turn(-QWheelEvent::DefaultDeltasPerStep);
    EXPECT_EQ(bar->value(), 2 * bar->singleStep());
    turn(-QWheelEvent::DefaultDeltasPerStep * 2);
    EXPECT_EQ(bar->value(), 6 * bar->singleStep());
    // Half notches of a touch pad add up to one.
    turn(QWheelEvent::DefaultDeltasPerStep / 2);
    EXPECT_EQ(bar->value(), 6 * bar->singleStep());
    turn(QWheelEvent::DefaultDeltasPerStep / 2);
    EXPECT_EQ(bar->value(), 4 * bar->singleStep());
}

TEST_F(MainWindowTest, DateBoxCalendarKeepsItsOwnColoursInBothThemes)
{
    auto window = makeWindow();
    window->show();
    auto *date = window->findChild<TSolarDatePicker *>(u"txtDate"_s);
    for (const bool dark : {false, true})
    {
        // The theme is applied before the calendar drops down, so the colours read below are those
        // of that theme.
        window->ApplyTheme(dark ? TQVTheme::mtDark : TQVTheme::mtWhite);
        date->Drop();
        QApplication::processEvents();
        ASSERT_NE(date->SolarCalendar(), nullptr);
        // The week-day names: the holiday in its own colour, the others in green.
        QSet<QRgb> colours;
        for (const QLabel *label : date->SolarCalendar()->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        {
            // Only unnamed direct children are counted as week-day labels, and at least two
            // distinct text colours must appear among them.
            if (label->objectName().isEmpty())
                colours.insert(label->palette().color(QPalette::WindowText).rgb());
        }
        EXPECT_GE(colours.size(), 2) << (dark ? "dark" : "light");
        date->Close();
    }
}

TEST_F(MainWindowTest, DateBoxIsTypedAsEveryDateOfTheProgram)
{
    auto window = makeWindow();
    window->show();
    // Runs the typing checks that every date box of the program must pass.
    DateTyping::ExpectProgramDateTyping(window->findChild<TSolarDatePicker *>(u"txtDate"_s));
}

TEST_F(MainWindowTest, DateBoxShowsOnlyWhenTheSheetAsksForIt)
{
    auto window = makeWindow();
    window->show();
    auto *date = window->findChild<QWidget *>(u"txtDate"_s);
    auto *label = window->findChild<QWidget *>(u"lblDate"_s);
    // With the sheet's SH_Date on, applying shows the box; turning it off and applying again hides
    // both the box and its label.
    window->ApplySettings();
    EXPECT_TRUE(date->isVisible());
    window->currentSheet().ConfigDataSettings.SH_Date = false;
    window->ApplySettings();
    EXPECT_FALSE(date->isVisible());
    EXPECT_FALSE(label->isVisible());
}

TEST_F(MainWindowTest, ChangingTheCalendarKeepsTheInvoicesDate)
{
    auto window = makeWindow();
    auto *date = window->findChild<TSolarDatePicker *>(u"txtDate"_s);
    // The box starts Gregorian. Unchecking actMiladiDate and applying converts the shown date into
    // the solar calendar instead of keeping its digits.
    date->setText(u"2024/03/20"_s);
    window->actions().actMiladiDate->setChecked(false);
    window->ApplySettings();
    EXPECT_EQ(date->DateKind(), TDateKind::dkSolar);
    EXPECT_EQ(date->text(), u"1403/01/01"_s);
    // Settings applied again without a change leave the date alone.
    date->setText(u"1403/02/05"_s);
    // The calendar kind has not changed since the last apply, so no conversion runs and the typed
    // date stays.
    window->ApplySettings();
    EXPECT_EQ(date->text(), u"1403/02/05"_s);
}

TEST_F(MainWindowTest, FontBoxStoresTheChoiceInItsAction)
{
    auto window = makeWindow();
    auto *fonts = window->findChild<QComboBox *>(u"cmbFontName"_s);
    ASSERT_NE(fonts, nullptr);
    window->show();
    // Checked after showing, when the list holds more than the default entry.
    ASSERT_GT(fonts->count(), 1);
    EXPECT_EQ(fonts->itemText(0), u"Default"_s);
    fonts->setCurrentIndex(1);
    // textActivated is emitted by hand because setCurrentIndex does not emit it; the window stores
    // the chosen name in the print settings.
    emit fonts->textActivated(fonts->itemText(1));
    EXPECT_EQ(window->printSettings().fontName(), fonts->itemText(1));
}

// What the user reads on the ribbon: the closed font box names its default entry in Persian, as
// its list does, and the window's caption and the document's name stay two words apart.
TEST_F(MainWindowTest, RibbonTextsReadAsTheUserSeesThem)
{
    TFontNameBox fonts;
    QComboBox reference;
    reference.addItem(Durvan::ShellTexts::FontDefaultEntry());
    // Both boxes get the same direction and size, so their pictures can be compared pixel by
    // pixel.
    for (QComboBox *box : {static_cast<QComboBox *>(&fonts), &reference})
    {
        box->setLayoutDirection(Qt::RightToLeft);
        box->setFixedSize(220, 26);
    }
    ASSERT_EQ(fonts.currentText(), TFontNameBox::defaultEntry());
    // Equal images mean the font box, holding its stored default key, draws the same text as a
    // plain box holding the default entry text.
    EXPECT_TRUE(fonts.grab().toImage() == reference.grab().toImage()) << "the closed box shows the stored key";

    auto window = makeWindow();
    auto *ribbon = window->findChild<TQVRibbon *>();
    ASSERT_NE(ribbon, nullptr);
    ribbon->setCaption(u"Durvan"_s);
    ribbon->setDocumentName(u"factor1.qkf"_s);
    window->resize(1366, 768);
    window->show();
    QApplication::processEvents();
    const QRect caption = window->findChild<QLabel *>(u"rbnCaption"_s)->geometry();
    const QRect name = window->findChild<QLabel *>(u"rbnDocumentName"_s)->geometry();
    // The gap is taken in whichever order the two labels lie. One is subtracted because
    // QRect::right() is the last pixel inside the rectangle.
    const int gap = std::max(caption.left() - name.right(), name.left() - caption.right()) - 1;
    EXPECT_GE(gap, 8);
}

TEST_F(MainWindowTest, LeftToRightLanguageMirrorsThePages)
{
    // Writes a language file whose Direction is ltr and loads it, giving a left-to-right language
    // to the window.
    const QString folder = QDir::tempPath() + u"/durvan-lan/"_s;
    QDir().mkpath(folder);
    TQVIniFiles file;
    file.WriteString(u"Info"_s, u"Direction"_s, u"ltr"_s);
    file.WriteString(u"Info"_s, u"DisplayName"_s, u"English"_s);
    ASSERT_TRUE(file.SaveToFile(folder + u"en.qvl"_s).ok());
    TQVMultiLanguage language;
    language.LoadLanguageDataFromFile(folder + u"en.qvl"_s, false);
    ASSERT_EQ(language.BidiMode(), Qt::LeftToRight);

    const std::unique_ptr<TfrmDurvanMain> madeWindow =
        MakeMainWindow(services(), invoice, state, prompts, &language).window;
    TfrmDurvanMain &window = *madeWindow;
    // Mirrors the invoice, customer and seller pages, while the files page keeps its right-to-left
    // layout.
    window.ApplyMultiLanguage();
    for (int page : {TfrmDurvanMain::tsDurvan, TfrmDurvanMain::tsCustumer, TfrmDurvanMain::tsShoper})
        EXPECT_EQ(PagesOf(window)->widget(page)->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(PagesOf(window)->widget(TfrmDurvanMain::tsExplorer)->layoutDirection(), Qt::RightToLeft);
}

// Global, so the opener below, which captures nothing, can report what it was given.
bool openedHelp = false;

TEST_F(MainWindowTest, HelpActionOpensTheHelpIndex)
{
    auto window = makeWindow();
    Durvan::setUrlOpener([](const QUrl &url) {
        openedHelp = url.toString().contains(u"index"_s);
        return true;
    });
    // The opener receives the URL that the help action builds; it counts as the help index if it
    // contains "index".
    window->actions().actShowHelp->trigger();
    EXPECT_TRUE(openedHelp);
    Durvan::setUrlOpener(nullptr);
}

// "وب سایت" opens the maker's page of the program; with no browser to open it, the user is told so
// with the address to copy, as the help entries tell theirs.
TEST_F(MainWindowTest, WebsiteEntryOpensTheProductPageOrNamesTheMissingBrowser)
{
    auto window = makeWindow();
    QStringList shown;
    bool selectable = false;
    // Records the label text of every message dialog, and whether that text can be selected by
    // mouse so the address can be copied.
    Durvan::setDialogAnswerer([&](TQVDForm &box) {
        const auto *label = box.findChild<QLabel *>(QString::fromUtf16(Durvan::DialogLabelName));
        shown.append(label ? label->text() : QString());
        selectable = label && (label->textInteractionFlags() & Qt::TextSelectableByMouse);
    });
    const QString address = Durvan::ProductPageUrl();
    for (const bool browser : {true, false})
    {
        SCOPED_TRACE(browser ? "a browser" : "no browser");
        DurvanTest::OpenedUrls().clear();
        shown.clear();
        // Picks an opener that opens the page or one that finds no browser; both record the URL
        // they were asked for.
        Durvan::setUrlOpener(browser ? &DurvanTest::OpenInBrowser : &DurvanTest::NoBrowser);
        window->actions().actWebsite->trigger();
        EXPECT_EQ(DurvanTest::OpenedUrls(), QList<QUrl>{QUrl(address)});
        if (browser)
        {
            EXPECT_TRUE(shown.isEmpty()) << "an opened page needs no message";
            // When the page opened there is nothing more to check in this case.
            continue;
        }
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.first(), Durvan::ProductPageNotOpenedMessage(address));
        EXPECT_TRUE(shown.first().contains(u"(مرورگر) پیدا نشد"_s)) << "the missing browser is named";
        EXPECT_TRUE(shown.first().endsWith(address));
        EXPECT_TRUE(selectable) << "the address can be copied";
    }
    // Both hooks are global, so they are cleared before later tests run.
    Durvan::setUrlOpener(nullptr);
    Durvan::setDialogAnswerer({});
}
} // namespace
