#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include "JourneyHarness.h"
#include "foundation/DurvanDefines.h"
#include "foundation/QVIniFile.h"
#include "foundation/SettingsKeys.h"
#include "foundation/widgets/HelpLauncher.h"
#include "sheet/Invoice.h"
#include "sheet/QVDurvan.h"
#include "sheet/QVGrideModel.h"
#include "shell/OptionsValues.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/TAction.h"
#include "toolwindows/RequestsWizard.h"
#include "toolwindows/widgets/UnitfrmRequests.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;

QString storedSetting(const QString &key)
{
    TQVIniFiles ini;
    if (!ini.LoadFromFile(Durvan::OptionsIniPath()).ok())
        return u"<no Options.ini>"_s;
    QString value;
    ini.ReadString(Durvan::SettingsSection(), key, u"<missing>"_s, value);
    return value;
}

class FirstStartJourney : public JourneyTest
{
};

// A fresh profile: the shipped sheet is installed into the profile and a new invoice stands on it,
// with a solar date, ready for the first key.
TEST_F(FirstStartJourney, OpensANewInvoiceOnTheShippedSheet)
{
    ASSERT_FALSE(startProgram());

    const QStringList installed = QDir(Durvan::GetSheetsFolder()).entryList({u"*.qvd"_s}, QDir::Files);
    ASSERT_EQ(installed.size(), 1);
    EXPECT_TRUE(window().isVisible());
    ASSERT_TRUE(window().IsSheetLoaded());
    EXPECT_EQ(window().currentSheet().ConfigDataInfo.GID, u"QVSALES0001"_s);
    EXPECT_EQ(window().DefaultSheetId(), u"QVSALES0001"_s);
    // A solar year, not the Gregorian one.
    EXPECT_TRUE(invoice().Date().startsWith(u"14"_s)) << invoice().Date().toStdString();
    EXPECT_EQ(invoice().Table(0)->rowCount(), 5);
    snapshot(u"first-start"_s);
}

// The first start asks for the theme and the customers' folder over the new invoice, although the
// shipped sheet opens at once; what is chosen holds in this run and the next, which asks nothing.
TEST_F(FirstStartJourney, TheWizardAsksForTheThemeAndTheCustomersFolder)
{
    meetFirstRunWizard = true;
    keepIntroPage = true;
    ASSERT_FALSE(startProgram());
    ASSERT_TRUE(window().IsSheetLoaded());
    QPointer<TfrmRequests> wizard = firstRunWizard();
    ASSERT_TRUE(wizard) << "a first start shows the wizard";
    // The quick guide waits for the wizard: over it, it could not be closed while the wizard
    // blocks every other window, and would hide the wizard's buttons.
    settle();
    EXPECT_EQ(introPage(), nullptr);
    ASSERT_EQ(wizard->page(), TRequestPages::rpDarkMode);
    EXPECT_FALSE(wizard->findChild<QWidget *>(u"btnBack"_s)->isEnabled());
    snapshot(u"wizard-theme"_s, wizard);

    // The dark theme, chosen on the first page, reaches the window before the wizard closes.
    QTest::mouseClick(wizard->findChild<QRadioButton *>(u"rbDark"_s), Qt::LeftButton);
    EXPECT_TRUE(window().actions().actDarkMode->isChecked());
    QTest::mouseClick(wizard->findChild<QWidget *>(u"btnNext"_s), Qt::LeftButton);
    ASSERT_TRUE(wizard);
    ASSERT_EQ(wizard->page(), TRequestPages::rpUserRootFolder);
    EXPECT_TRUE(wizard->findChild<QWidget *>(u"btnBack"_s)->isEnabled());

    // The customers' folder, picked with the edit's button.
    const QString folder = homeFile(u"Documents/مشتریان"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    Durvan::setFolderPickerAnswerer([&folder](const QString &, const QString &) { return folder; });
    wizard->folderEdit()->findChild<QAction *>(u"actSelectFolder"_s)->trigger();
    Durvan::setFolderPickerAnswerer({});
    EXPECT_EQ(wizard->folderEdit()->text(), folder);
    snapshot(u"wizard-folder"_s, wizard);
    QTest::mouseClick(wizard->findChild<QWidget *>(u"btnNext"_s), Qt::LeftButton);
    settle();
    EXPECT_FALSE(firstRunWizard());
    // Its turn has come.
    ASSERT_TRUE(QTest::qWaitFor([this] { return introPage() != nullptr; }, 2000));
    QTest::mouseClick(introPage()->findChild<QAbstractButton *>(u"btnClose"_s), Qt::LeftButton);
    settle();

    EXPECT_EQ(storedSetting(u"actDarkMode.Checked"_s), u"True"_s);
    EXPECT_EQ(storedSetting(u"edtCustsRootPath.Text"_s), folder);
    // The running program knows the folder at once, not only after a restart.
    EXPECT_EQ(QDir::cleanPath(window().options().CustomersRootFolder()), folder);
    snapshot(u"first-invoice-dark"_s);

    stopProgram();
    keepIntroPage = false;
    ASSERT_FALSE(startProgram());
    EXPECT_FALSE(firstRunWizard()) << "the wizard comes once";
    EXPECT_TRUE(window().actions().actDarkMode->isChecked());
    EXPECT_EQ(QDir::cleanPath(window().options().CustomersRootFolder()), folder);
    EXPECT_EQ(window().currentSheet().ConfigDataInfo.GID, u"QVSALES0001"_s);
}
} // namespace
