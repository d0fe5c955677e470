#include <algorithm>
#include <iostream>

#include <QAbstractButton>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QListWidget>
#include <QMenu>
#include <QMetaMethod>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWidgetAction>

#include "JourneyHarness.h"
#include "explorer/ExplorerTabTexts.h"
#include "foundation/DurvanDefines.h"
#include "foundation/widgets/HelpLauncher.h"
#include "foundation/widgets/QVColorButton.h"
#include "shell/OptionsTexts.h"
#include "shell/OptionsValues.h"
#include "shell/widgets/InvoicePage.h"
#include "shell/widgets/TQVRibbon.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/widgets/UnitfrmOptions.h"
#include "shell/window_api/MainWindowActions.h"
#include "shell/window_api/TAction.h"
#include "support/MenuClicks.h"
#include "support/WindowParts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;

QList<QUrl> openedPages;
bool aBrowser(const QUrl &url)
{
    openedPages.append(url);
    return true;
}
bool noBrowser(const QUrl &url)
{
    openedPages.append(url);
    return false;
}

class ControlsJourney : public JourneyTest
{
protected:
    void TearDown() override
    {
        JourneyTest::TearDown();
        Durvan::setUrlOpener(nullptr);
    }
};

// The button beside the invoice number opens the options on "شماره زنی".
TEST_F(ControlsJourney, TheButtonBesideTheNumberOpensTheOptionsOnTheNumbering)
{
    ASSERT_FALSE(startProgram());
    QWidget *button = window().invoicePage()->numberSettingsButton();
    ASSERT_TRUE(button->isVisible()) << "the shipped sheet shows a number";
    QString page;
    QString listed;
    ASSERT_TRUE(Journey::whileModal<TfrmOptions>([button] { QTest::mouseClick(button, Qt::LeftButton); },
                                                 [&](TfrmOptions &options) {
                                                     page = options.pageStack()->currentWidget()->objectName();
                                                     listed = options.pageList()->currentItem()->text();
                                                     snapshot(u"options-from-the-number"_s, &options);
                                                 }));
    EXPECT_EQ(page, u"tsNumbering"_s);
    EXPECT_EQ(listed, Durvan::OptionsTexts::PageNumbering);
}

// "وب سایت" of the application menu opens the maker's page of the program, or, with no browser on
// the computer, says so with the page's address.
TEST_F(ControlsJourney, TheWebSiteEntryOpensTheMakersPageOrNamesTheMissingBrowser)
{
    ASSERT_FALSE(startProgram());
    auto *appButton = RibbonOf(window())->findChild<QToolButton *>(u"rbnAppButton"_s);
    ASSERT_NE(appButton, nullptr);
    const QString address = Durvan::ProductPageUrl();
    for (const bool browser : {true, false})
    {
        SCOPED_TRACE(browser ? "a browser" : "no browser");
        Durvan::setUrlOpener(browser ? &aBrowser : &noBrowser);
        openedPages.clear();
        const qsizetype shown = boxes().size();
        ASSERT_TRUE(DurvanTest::ClickMenuEntry(appButton, actions().actWebsite)) << "the application menu opens";
        settle();
        EXPECT_EQ(openedPages, QList<QUrl>{QUrl(address)});
        const QStringList told = boxes().mid(shown);
        EXPECT_EQ(told, browser ? QStringList() : QStringList{Durvan::ProductPageNotOpenedMessage(address)});
    }
}

// "پوشه جدید" on the ribbon's "فایلها" tab asks for a name from the first click, before the files
// page was ever opened, and makes the folder in the customers' folder the page then shows.
TEST_F(ControlsJourney, NewFolderAsksForANameFromTheFirstClick)
{
    ASSERT_FALSE(startProgram());
    const QString customers = window().options().CustomersRootFolder();
    ASSERT_FALSE(customers.isEmpty());
    const qsizetype shown = boxes().size();
    typeInBoxes({u"قراردادها"_s});
    answerBoxes({u"btnOk"_s});
    trigger(actions().actExpNewFolder);
    EXPECT_EQ(boxes().mid(shown), QStringList{Durvan::ExplorerTabTexts::NewFolderPrompt()});
    EXPECT_EQ(PagesOf(window())->currentIndex(), IMainWindow::tsExplorer);
    EXPECT_TRUE(QFileInfo(QDir(customers).filePath(u"قراردادها"_s)).isDir());
    snapshot(u"files-new-folder"_s);
}

} // namespace
