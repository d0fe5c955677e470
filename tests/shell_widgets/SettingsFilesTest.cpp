/*
 * Changes every setting through four routes: the options window's boxes, its message page, the
 * main window's switches and the window's own settings. It then checks that OK writes the options
 * file and the sheet's settings file byte for byte as the kept copies. A fresh start must read
 * them back, so a second OK writes the same bytes. SetUp makes a settings folder and a small sheet
 * pack, then open() builds the options window and the main window and loads the pack. The test
 * calls open() a second time to act as a new run.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include "../sheet/SheetPackTestSupport.h"
#include "ShellFakes.h"
#include "ShellWidgetFakes.h"
#include "app/MainWindowWiring.h"
#include "foundation/SettingsKeys.h"
#include "output/SheetPrintSettings.h"
#include "sheet/Invoice.h"
#include "shell/MainSettings.h"
#include "shell/commands/widgets/OptionsWindowHost.h"
#include "shell/startup/StartupParams.h"
#include "shell/widgets/OptionsSmsPage.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/widgets/UnitfrmOptions.h"
#include "shell/window_api/TAction.h"

using namespace Qt::Literals::StringLiterals;

// The settings files are the user's: whatever way the program keeps a setting in memory, the same
// choices must give the same bytes on disk, and the bytes must read back to the same choices.
// The files under settings_files/ were written by the program as it kept its settings before;
// DURVAN_WRITE_SETTINGS_FILES=1 writes them again from the running code.
namespace
{
const QString SHEET_ID = u"GOLDSHEET1"_s;

// Gives an empty array when the file can't be opened, so a missing kept copy fails the comparison
// against the non-empty output.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// DURVAN_SETTINGS_FILES is a folder path given at build time; the name is joined to it with a
// slash.
QString fixture(const QString &name)
{
    return QStringLiteral(DURVAN_SETTINGS_FILES) + u'/' + name;
}

class SettingsFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FreshSettingsFolder();
        // The pack's GID equals SHEET_ID, which ties the sheet's settings file path looked up in
        // sheetFile() to this sheet.
        SheetPackTest::WriteFile(pack, SheetPackTest::PackBytes(uR"([Info]
Name=Golden sheet
GID=GOLDSHEET1
[Settings]
AppBuild=1007
[Table]
Cols=3
name0=radif
name1=sharh
name2=price
)"_s));
        open();
    }
    void open()
    {
        // Tears down in the reverse of building. The host is made from the window, and the window
        // holds the options window through its services, so each goes before what it leans on.
        host.reset();
        window.reset();
        options.reset();
        options = std::make_unique<TfrmOptions>(prompts, nullptr);
        // The stored options are read before the window is built, so a second open() sees what the
        // previous OK wrote.
        ASSERT_TRUE(options->LoadStored());
        TShellServices services;
        services.Options = options.get();
        // Only the options pointer is set in services before it is moved into the window maker.
        MadeMainWindow made = MakeMainWindow(std::move(services), invoice, state, prompts);
        window = std::move(made.window);
        helpers = made.helpers;
        // The host gets the main window, its helpers, a one-entry unit list and a lookup that
        // always gives an empty string.
        host = MakeOptionsWindowHost(
            *window, helpers, [] { return QStringList{u"عدد"_s}; }, nullptr, [](const QString &) { return QString(); });
        options->FormCreate(*host);
        // The pack is loaded only after FormCreate has run on the host, and loading must succeed
        // for the test to go on.
        ASSERT_TRUE(window->LoadDurvanInterface(pack));
        options->pageStack();
    }
    template <class W>
    W *box(const QString &name) const
    {
        // Searches the options window's children by object name; a missing box records a failure
        // naming it and gives null.
        W *widget = options->findChild<W *>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    // Every value away from its default, through the boxes, the ribbon and the window's settings.
    void chooseEverything()
    {
        // The window's own settings first: the options window shows the colours and the lists as
        // it opens.
        chooseWindowSettings();
        // Units and titles are set first so that the values picked in the two boxes below are
        // there to pick.
        options->SetUnits({u"بسته"_s, u"متر"_s});
        options->SetTitles({u"صورتحساب"_s, u"رسید"_s});
        options->show();
        box<QLineEdit>(u"edtDefSaveLocation"_s)->setText(u"/golden/saved"_s);
        box<QLineEdit>(u"edtCustsRootPath"_s)->setText(u"/golden/customers"_s);
        box<QComboBox>(u"cmbDefVahed"_s)->setCurrentText(u"بسته"_s);
        box<QComboBox>(u"cmbDefSubject"_s)->setCurrentText(u"رسید"_s);
        box<QComboBox>(u"cmbDefSaveFileName"_s)->setCurrentText(u"golden-name"_s);
        // These boxes are set by index, so the written values follow the boxes' item order.
        box<QComboBox>(u"cmbDecimalPlaces"_s)->setCurrentIndex(3);
        box<QComboBox>(u"cmbPriceUnit"_s)->setCurrentText(u"تومان"_s);
        box<QComboBox>(u"cmbRound"_s)->setCurrentText(u"1000"_s);
        box<QComboBox>(u"cmbExportCSVDelimiter"_s)->setCurrentIndex(1);
        box<QComboBox>(u"cmbExportCSVTextIdent"_s)->setCurrentIndex(1);
        box<QComboBox>(u"cmbExportCSVCRLF"_s)->setCurrentIndex(1);
        box<QCheckBox>(u"chkExportCSVOnlyTable"_s)->setChecked(true);
        box<QCheckBox>(u"chkExportCSVAllIsText"_s)->setChecked(true);
        box<QCheckBox>(u"chkExportCSVHeaderFooter"_s)->setChecked(false);

        OptionsSmsPage *sms = options->smsPage();
        sms->rbSMSRemote->setChecked(true);
        sms->edtSMSURL->setText(u"https://sms.example.org/send"_s);
        sms->edtSMSParamUsernameKey->setText(u"u"_s);
        sms->edtSMSParamUsername->setText(u"golden"_s);
        sms->edtSMSParamPassKey->setText(u"p"_s);
        sms->edtSMSParamFromKey->setText(u"f"_s);
        sms->edtSMSParamFrom->setText(u"3000"_s);
        sms->edtSMSParamFromAd->setText(u"3000111"_s);
        sms->edtSMSParamToKey->setText(u"t"_s);
        sms->edtSMSParamTextKey->setText(u"x"_s);
        sms->chkSMSQuteTo->setChecked(true);
        sms->chkSMSQuteText->setChecked(true);
        sms->rgSMSRemoteDataMode->setCurrentIndex(1);
        sms->rgSMSCond->setCurrentIndex(2);
        sms->edtSMSCondText->setText(u"ok"_s);
        sms->seSMSCondNumber->setValue(7);
        sms->edtSMSPanelURL->setText(u"https://panel.example.org"_s);

        // The ribbon's switches: the program's own and the sheet's.
        const MainWindowActions &a = window->actions();
        // The read-back after open() tests some of these: actRoundSums on, and actMiladiDate and
        // actPrintRemark off.
        for (TAction *on :
             {a.actShowECBBorder, a.actHideTopCustInfo, a.actMute, a.actAutoCorrect, a.actUseBarcode, a.actPrinterEx,
              a.actNewNumberForOneFile, a.actNewNumberSaveAs, a.actNewNumberNew, a.actNewNumberPrint,
              a.actNewNumberExport, a.actRotateOutput, a.actRoundSums, a.actCardPayConverToRial, a.actNewNumberConfirm,
              a.actHideCountSum, a.actDisableTaxability, a.actShowEmptyCustMsg})
            on->setChecked(true);
        for (TAction *off :
             {a.actExpShowPreview, a.actMiladiDate, a.actPrintRemark, a.actAutoSizeCols, a.actShowBackRow,
              a.actShowCustInfo, a.actShowComInfo, a.actQBank, a.actForcePersianNumberInPDF,
              a.actClearCustInfoWithInterface, a.actQSBankShow, a.actAutoHeightRows})
            off->setChecked(false);
    }
    void chooseWindowSettings()
    {
        MainSettings &settings = window->settings();
        settings.DefaultFGID = SHEET_ID;
        settings.LastIntroViewedBuild = u"301"_s;
        settings.Language = u"fa"_s;
        settings.OrderIndex = 2;
        settings.SelectedLanguage = u"/golden/English.qvl"_s;
        settings.TaxGroupImportMap = u"golden-map"_s;
        settings.QuickAccessItems = u"actSave,actPrint"_s;
        // Profiles 1 to 7 each get a distinct name, so a lost or shifted profile changes the
        // bytes.
        for (int profile = 1; profile <= 7; ++profile)
            settings.SetProfileName(profile, u"فروشگاه %1"_s.arg(profile));
        settings.NumberColor = u"000000FF"_s;
        settings.SumAllColor = u"0000FF00"_s;
        settings.CardPayCurDevice = u"reader-2"_s;
        settings.TaxCurrentMap2 = u"map-2"_s;
        settings.QSBankList = {u"کالا ۱"_s, u"کالا ۲"_s};
        settings.MultiPrinterSelected = {u"Printer A"_s};
        settings.QuickGoodsWidth = 300;
        settings.ComCaption = u"فروشنده طلایی"_s;
        settings.CustCaption = u"خریدار طلایی"_s;

        SheetPrintSettings &print = window->printSettings();
        print.MarginLeft = 7;
        print.MarginTop = 8;
        print.MarginBottom = 9;
        print.MarginRight = 10;
        print.MoveH = 2;
        print.MoveV = 3;
        print.FontSizeIndex = 4;
        print.PrintCopyCount = 2;
        print.setFontName(u"DejaVu Sans"_s);
    }
    // What OK in the options window writes; the window shows the values as it opens.
    void pressOk()
    {
        // Shown only when not already visible, so a second call doesn't show it again.
        if (!options->isVisible())
            options->show();
        options->btnOKClick();
    }
    // The sheet's own settings file, found from the same GID the pack carries.
    QString sheetFile() const { return Durvan::SheetSettingsPath(SHEET_ID).value(); }

    // Declared before pack, whose initialiser takes its path from this folder; member order makes
    // that hold.
    QTemporaryDir sheetFolder;
    const QString pack = sheetFolder.filePath(u"GOLDSHEET1.qvd"_s);
    Durvan::TStartupState state;
    FakePrompts prompts;
    Invoice invoice;
    // Declaration order sets destruction order: host first, then helpers, the main window and the
    // options window, as open() resets them.
    std::unique_ptr<TfrmOptions> options;
    std::unique_ptr<TfrmDurvanMain> window;
    MainWindowHelpers helpers;
    std::unique_ptr<OptionsWindowHost> host;
};

TEST_F(SettingsFilesTest, EveryChoiceIsWrittenAsBeforeAndReadsBackTheSame)
{
    chooseEverything();
    pressOk();
    const QByteArray main = bytesOf(Durvan::OptionsIniPath());
    const QByteArray sheet = bytesOf(sheetFile());
    // Both files must be written; otherwise an empty result would match a missing kept copy, since
    // bytesOf gives empty for both.
    ASSERT_FALSE(main.isEmpty());
    ASSERT_FALSE(sheet.isEmpty());
    // With the variable set to 1, the kept copies are replaced by this run's bytes first, so the
    // two comparisons below pass and the new files can be kept.
    if (qEnvironmentVariableIntValue("DURVAN_WRITE_SETTINGS_FILES") == 1)
    {
        // fixture() of an empty name is the folder itself with a trailing slash; mkpath makes it
        // if missing.
        QDir().mkpath(fixture(QString()));
        for (const auto &[name, bytes] : {std::pair{u"Options.ini"_s, main}, std::pair{u"Sheet.ini"_s, sheet}})
        {
            QFile file(fixture(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        }
    }
    EXPECT_EQ(main, bytesOf(fixture(u"Options.ini"_s)));
    EXPECT_EQ(sheet, bytesOf(fixture(u"Sheet.ini"_s)));

    // A new run reads every value back: OK with nothing changed writes the same bytes again.
    open();
    // The checks cover ribbon switches, an options box value and a window setting, so each kind of
    // storage is seen to read back.
    EXPECT_FALSE(window->actions().actMiladiDate->isChecked());
    EXPECT_TRUE(window->actions().actRoundSums->isChecked());
    EXPECT_FALSE(window->actions().actPrintRemark->isChecked());
    EXPECT_EQ(options->PriceUnit(), u"تومان"_s);
    EXPECT_EQ(window->settings().QuickGoodsWidth, 300);
    // The switch of the per-sheet message shows the sheet's value, so OK keeps it.
    EXPECT_TRUE(window->actions().actShowEmptyCustMsg->isChecked());
    EXPECT_TRUE(options->ShowEmptyCustMsg());
    // What the sheet itself gives on loading stands over its settings file (its margins and the
    // parties' headings): those are set again as the user had them.
    window->printSettings().MarginLeft = 7;
    window->printSettings().MarginTop = 8;
    window->printSettings().MarginBottom = 9;
    window->printSettings().MarginRight = 10;
    window->settings().ComCaption = u"فروشنده طلایی"_s;
    window->settings().CustCaption = u"خریدار طلایی"_s;
    // With every value as the first OK left it, this OK must write the first run's bytes to both
    // files again.
    pressOk();
    EXPECT_EQ(bytesOf(Durvan::OptionsIniPath()), main);
    EXPECT_EQ(bytesOf(sheetFile()), sheet);
}
} // namespace
