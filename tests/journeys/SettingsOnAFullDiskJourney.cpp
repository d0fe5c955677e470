// Settings the window writes, on a profile whose disk is full, on the shipped sheet and a fresh
// profile: "تاریخ میلادی" switched in the ribbon, the options' تایید and the close each failed to
// write their file, the failure reached the log alone, the switch showed the choice, and after a
// restart it was gone. Each now tells the user once, in the words the other full-disk roads use,
// that the change was not kept; the files keep what they held.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include "JourneyHarness.h"
#include "books/widgets/BooksControls.h"
#include "books/widgets/UnitfrmBank.h"
#include "books/widgets/UnitfrmCust.h"
#include "cardpay/widgets/CardPayButton.h"
#include "cardpay/widgets/UnitfrmCardPaySettings.h"
#include "foundation/DiskFull.h"
#include "foundation/DurvanDefines.h"
#include "foundation/FileFunctions.h"
#include "foundation/PropertyStore.h"
#include "foundation/QVDialogRules.h"
#include "foundation/QVIniFile.h"
#include "foundation/SecretStore.h"
#include "foundation/SettingsKeys.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVAdvListBox.h"
#include "foundation/widgets/QVColorButton.h"
#include "output/widgets/MultiPrinterPanel.h"
#include "shell/ShellTexts.h"
#include "shell/cardpay/widgets/MainWindowCardPay.h"
#include "shell/exchange/widgets/UnitfrmImportExcel.h"
#include "shell/parties/PartyTexts.h"
#include "shell/startup/widgets/SheetChooserDialog.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/widgets/UnitfrmOptions.h"
#include "shell/window_api/MainWindowActions.h"
#include "shell/window_api/TAction.h"
#include "support/SmallDisk.h"
#include "support/TaxRoad.h"
#include "support/TopLevels.h"
#include "support/WindowParts.h"
#include "tax/widgets/UnitfrmQTax.h"
#include "tax/widgets/UnitfrmQTaxSend.h"
#include "tax/widgets/UnitfrmStatusList.h"
#include "tax/widgets/UnitfrmTaxMap.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class SettingsOnAFullDiskJourney : public JourneyTest
{
protected:
    // The program's settings files, as they are on the disk now.
    QMap<QString, QByteArray> settingsFiles() const
    {
        const QString folder = Durvan::GetAppDataFolder();
        return {{u"Options.ini"_s, bytesOf(folder + u"Options.ini"_s)},
                {u"QVSALES0001.ini"_s, bytesOf(Durvan::GetSettingsFolder() + u"QVSALES0001.ini"_s)}};
    }
    // The boxes shown since `before` of them had been.
    QStringList boxesSince(qsizetype before) const { return boxes().mid(before); }
    // Starts the program on a profile that lies on the small disk at `disk`.
    void startOnTheSmallDisk(const QString &disk)
    {
        const QString profile = QDir::cleanPath(Durvan::GetAppDataFolder());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(profile).absolutePath()));
        ASSERT_TRUE(QDir().mkpath(disk + u"/Durvan"_s));
        ASSERT_TRUE(QFile::link(disk + u"/Durvan"_s, profile));
        ASSERT_FALSE(startProgram());
    }
    // Runs `act` on the options window, opened from the ribbon; it is cancelled after.
    void inTheOptions(const std::function<void(TfrmOptions &)> &act)
    {
        const bool shown = Journey::whileModal<TfrmOptions>([this] { trigger(actions().actShowOptionsForm); },
                                                            [&act](TfrmOptions &options) {
                                                                act(options);
                                                                options.reject();
                                                            });
        ASSERT_TRUE(shown) << "the options window did not open";
    }
    // Chooses a card reader in the card-pay button's menu, as the user does; one chosen for the
    // first time asks its address, which is typed.
    void chooseCardReader(QAction *item)
    {
        Durvan::setCardPaySettingsAnswerer([](TfrmCardPaySettings &dialog) {
            dialog.setIP(u"127.0.0.1"_s);
            dialog.setPort(1024);
            dialog.btnOKClick();
        });
        item->trigger();
        settle();
        Durvan::setCardPaySettingsAnswerer({});
    }
    void TearDown() override
    {
        TfrmImportExcel::ChooseFile = m_chooseFile;
        TfrmStatusList::setShower({});
        TfrmBank::setModalAnswerer({});
        TfrmCust::setModalAnswerer({});
        Durvan::setCardPaySettingsAnswerer({});
        JourneyTest::TearDown();
    }

private:
    const decltype(TfrmImportExcel::ChooseFile) m_chooseFile = TfrmImportExcel::ChooseFile;
};

TEST_F(SettingsOnAFullDiskJourney, EachChoiceThatCannotBeKeptIsToldOnce)
{
    const QString disk = DurvanTest::SmallDiskOrRunThere(4096);
    if (disk.isEmpty())
        return;
    // The profile's folder lies on the small disk.
    const QString profile = QDir::cleanPath(Durvan::GetAppDataFolder());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(profile).absolutePath()));
    ASSERT_TRUE(QDir().mkpath(disk + u"/Durvan"_s));
    ASSERT_TRUE(QFile::link(disk + u"/Durvan"_s, profile));
    ASSERT_FALSE(startProgram());
    ASSERT_FALSE(actions().actMiladiDate->isChecked()) << "the shipped sheet starts in the solar calendar";
    stopProgram();
    ASSERT_FALSE(startProgram());
    const QMap<QString, QByteArray> kept = settingsFiles();
    ASSERT_NE(kept.value(u"QVSALES0001.ini"_s), QByteArray("<missing>"));
    DurvanTest::FillDisk(disk);
    const QString notKept = Durvan::ShellTexts::SettingsNotKept() + u'\n' + Durvan::DISK_FULL_TEXT;

    qsizetype before = boxes().size();
    trigger(actions().actMiladiDate);
    EXPECT_EQ(boxesSince(before), QStringList{notKept}) << "the ribbon's switch";
    EXPECT_TRUE(actions().actMiladiDate->isChecked()) << "the choice holds for this run";

    before = boxes().size();
    const bool optionsShown = Journey::whileModal<TfrmOptions>(
        [this] { trigger(actions().actShowOptionsForm); },
        [](TfrmOptions &options) {
            // A choice of the program's own file made in the window: no sound.
            auto *mute = options.pageStack()->currentWidget()->findChild<QCheckBox *>(u"chk_actMute"_s);
            ASSERT_NE(mute, nullptr);
            mute->click();
            QTest::mouseClick(options.findChild<QPushButton *>(u"btnOK"_s), Qt::LeftButton);
        });
    ASSERT_TRUE(optionsShown) << "the options window did not open";
    EXPECT_EQ(boxesSince(before), QStringList{notKept}) << "the options' OK";

    before = boxes().size();
    stopProgram();
    EXPECT_EQ(boxesSince(before), QStringList{notKept}) << "the close";
    EXPECT_EQ(settingsFiles(), kept) << "nothing old is lost";

    // With room again, the next start has the settings of before.
    ASSERT_TRUE(QFile::remove(disk + u"/filler"_s));
    ASSERT_FALSE(startProgram());
    EXPECT_FALSE(actions().actMiladiDate->isChecked());
    EXPECT_FALSE(actions().actMute->isChecked());
    before = boxes().size();
    trigger(actions().actMiladiDate);
    EXPECT_TRUE(boxesSince(before).isEmpty());
    EXPECT_TRUE(bytesOf(Durvan::GetSettingsFolder() + u"QVSALES0001.ini"_s).contains("actMiladiDate.Checked=True"))
        << "a switch flipped is kept at once";
}

// The sheet chooser's "انتخاب بعنوان برگه پیشفرض" and a language picked in the options are kept in
// the program's settings file as they are chosen. On a full disk each was dropped with a line in
// the log, and the language was even promised for the next start.
TEST_F(SettingsOnAFullDiskJourney, TheDefaultSheetAndTheLanguageAreToldToo)
{
    const QString disk = DurvanTest::SmallDiskOrRunThere(4096);
    if (disk.isEmpty())
        return;
    startOnTheSmallDisk(disk);
    // Another sheet was the default, so choosing the shipped one changes the file.
    window().SetDefaultFGID(u"{A0000000-0000-0000-0000-000000000001}"_s);
    DurvanTest::FillDisk(disk);
    const QMap<QString, QByteArray> kept = settingsFiles();
    const QString notKept = Durvan::ShellTexts::SettingsNotKept() + u'\n' + Durvan::DISK_FULL_TEXT;

    qsizetype before = boxes().size();
    const bool chooserShown = Journey::whileModal<TSheetChooserDialog>(
        [this] { trigger(actions().actOpenInterface); },
        [](TSheetChooserDialog &chooser) {
            auto *sheets = chooser.findChild<TQVAdvListBox *>(u"lstDurvans"_s);
            ASSERT_NE(sheets, nullptr);
            ASSERT_GT(sheets->Count(), 0) << "the shipped sheets are installed";
            const QRect first = sheets->visualRect(sheets->model()->index(0, 0));
            QTest::mouseClick(sheets->viewport(), Qt::LeftButton, {}, first.center());
            auto *setDefault = chooser.findChild<QAction *>(u"mniSetDefault"_s);
            ASSERT_NE(setDefault, nullptr);
            setDefault->trigger();
        });
    ASSERT_TRUE(chooserShown) << "the sheet chooser did not open";
    EXPECT_EQ(boxesSince(before), QStringList{notKept}) << "the default sheet";

    // A language file beside the program, for the options to offer.
    QTemporaryDir program;
    ASSERT_TRUE(QDir(program.path()).mkpath(u"Lan"_s));
    QFile language(program.filePath(u"Lan/English.qvl"_s));
    ASSERT_TRUE(language.open(QIODevice::WriteOnly));
    language.write("[Info]\nDisplayName=English\nDirection=LTR\n");
    language.close();
    const QString programFolder = Durvan::ProgramFolder();
    Durvan::setProgramFolder(program.path());
    before = boxes().size();
    const bool optionsShown = Journey::whileModal<TfrmOptions>([this] { trigger(actions().actShowOptionsForm); },
                                                               [](TfrmOptions &options) {
                                                                   auto *box =
                                                                       options.findChild<QComboBox *>(u"cmbLanguage"_s);
                                                                   ASSERT_NE(box, nullptr);
                                                                   const int english = box->findText(u"English"_s);
                                                                   ASSERT_GT(english, 0);
                                                                   // As a pick from the open list: the box takes the entry and says it was chosen.
                                                                   box->setCurrentIndex(english);
                                                                   emit box->activated(english);
                                                                   options.reject();
                                                               });
    Durvan::setProgramFolder(programFolder);
    ASSERT_TRUE(optionsShown) << "the options window did not open";
    ASSERT_FALSE(boxesSince(before).isEmpty()) << "the language";
    EXPECT_EQ(boxesSince(before).first(), notKept) << "the language is not promised for the next start";

    // The close tells its own failed writes; the files stay as they were.
    stopProgram();
    EXPECT_EQ(settingsFiles(), kept) << "nothing old is lost";
}

// The choices a settings file keeps that the user makes in other windows, on the shipped sheet and
// a fresh profile whose disk fills after the start: the warehouse window's settings as it closes,
// a seller caption renamed, a customer caption renamed or all of them reset, the customer window's
// order, the recent files cleared, a card reader chosen, the tax column map, the tax send list's
// import map and the fast-print printers each reached the log alone (the maps not even that, the
// printers in other words), held for the run and were gone at the next start without a word; a
// data folder moved was said to be done (restart to apply) and not kept in one box. Each is now
// told once, in the one wording, with the full-disk line; the files keep what they held.
TEST_F(SettingsOnAFullDiskJourney, EveryOtherChoiceThatCannotBeKeptIsToldOnce)
{
    const QString disk = DurvanTest::SmallDiskOrRunThere(4096);
    if (disk.isEmpty())
        return;
    startOnTheSmallDisk(disk);
    // Between two runs: a fast-print printer kept in the sheet's file, and the seller's tax
    // identity as the seller page keeps it.
    stopProgram();
    const QString sheetFile = Durvan::GetSettingsFolder() + u"QVSALES0001.ini"_s;
    {
        TQVIniFiles sheet;
        ASSERT_TRUE(sheet.LoadFromFile(sheetFile).ok());
        Durvan::WriteIniList(sheet, Durvan::SheetFormSection(), u"lstMultiPrinterSelected.Items"_s, {u"چاپگر انبار"_s});
        ASSERT_TRUE(sheet.SaveToFile(sheetFile).ok());
        SecretStore secrets(SecretStore::DefaultFileFolder());
        TaxRoad::GiveTheSellerAProfile(secrets, u"A1B2C3"_s, u"https://127.0.0.1:9/"_s);
    }
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(startProgram());

    // What each road needs before the disk fills: a recent file, two card readers set up, an
    // invoice saved and on its way to the tax system.
    window().AddtoRecent(homeFile(u"old-invoice.qkf"_s));
    CardPayButton &cardPay = *windowHelpers().cardPay->button();
    ASSERT_GE(cardPay.deviceItems().size(), 2);
    QAction *firstReader = cardPay.deviceItems().at(0);
    QAction *secondReader = cardPay.deviceItems().at(1);
    chooseCardReader(secondReader);
    chooseCardReader(firstReader);
    TaxRoad::FillTaxInvoice(invoice(), {{u"پیچ"_s, u"3"_s, u"عدد"_s, u"1000"_s}});
    dialogs.saveNames = {QDir(Durvan::GetDocumentsPath()).filePath(u"screws.qkf"_s)};
    trigger(actions().acSave);
    trigger(actions().actTaxSend);
    settle();
    auto *taxEditor = DurvanTest::topLevel<TfrmQTaxSend>(u"frmQTaxSend"_s);
    ASSERT_NE(taxEditor, nullptr);
    ASSERT_TRUE(taxEditor->isVisible());
    // The tax send list open, and a workbook of invoices for it.
    trigger(actions().actTaxStatus);
    settle();
    auto *queue = DurvanTest::topLevel<TfrmQTax>(u"frmQTax"_s);
    ASSERT_NE(queue, nullptr);
    const QString sendList = homeFile(u"invoices.csv"_s);
    {
        QFile list(sendList);
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(u"شماره فاکتور,تاریخ فاکتور\n12,1405/09/20\n"_s.toUtf8());
    }
    // The folder a data folder is moved to lies on a disk with room.
    QTemporaryDir elsewhere;
    const auto picker = TfrmOptions::ChooseFolder;
    const auto restorePicker = qScopeGuard([picker] { TfrmOptions::ChooseFolder = picker; });
    TfrmOptions::ChooseFolder = [&elsewhere](QWidget *, const QString &, const QString &) { return elsewhere.path(); };
    settle();

    DurvanTest::FillDisk(disk);
    const QMap<QString, QByteArray> kept = settingsFiles();
    const QString notKept = Durvan::ShellTexts::SettingsNotKept() + u'\n' + Durvan::DISK_FULL_TEXT;
    const QString renamePrompt = Durvan::PartyTexts::RenamePrompt();

    struct Road
    {
        const char *name;
        std::function<void()> act;
        // The questions the road asks on its way, before what it tells, and words of the first.
        int asked = 0;
        QString question;
    };
    const Road roads[] = {
        {"the warehouse window's close",
         [this] {
             TfrmBank::setModalAnswerer([](TfrmBank &bank) {
                 auto *onlyThisPage = bank.findChild<QCheckBox *>(u"chkOnlyForThisPage"_s);
                 ASSERT_NE(onlyThisPage, nullptr);
                 onlyThisPage->click();
                 QTest::keyClick(&bank, Qt::Key_Escape);
             });
             trigger(actions().actBank);
         }},
        {"a seller caption renamed",
         [this] {
             MadePageOf(window(), TfrmDurvanMain::tsShoper);
             auto *label = window().findChild<QLabel *>(u"lblComTell"_s);
             auto *rename = window().findChild<QAction *>(u"mnuChangeName"_s);
             ASSERT_NE(label, nullptr);
             ASSERT_NE(rename, nullptr);
             emit label->customContextMenuRequested(QPoint(2, 2));
             typeInBoxes({u"تلفن دفتر"_s});
             answerBoxes({Durvan::DialogButtonName(Durvan::mrOk)});
             rename->trigger();
             if (auto *menu = window().findChild<QMenu *>(u"pmChangeName"_s))
                 menu->hide();
         },
         1, renamePrompt},
        {"a customer caption renamed",
         [this] {
             TfrmCust::setModalAnswerer([this](TfrmCust &customers) {
                 auto *label = customers.findChild<TCaptionLabel *>(u"lblCustTell"_s);
                 ASSERT_NE(label, nullptr);
                 typeInBoxes({u"تلفن محل کار"_s});
                 answerBoxes({Durvan::DialogButtonName(Durvan::mrOk)});
                 // «تغییر عنوان» on the label's menu.
                 emit label->renameRequested();
             });
             trigger(actions().actCust);
         },
         1, renamePrompt},
        {"the customer captions reset",
         [this] {
             TfrmCust::setModalAnswerer([this](TfrmCust &customers) {
                 auto *reset = customers.findChild<QAction *>(u"mnuResetCaptions"_s);
                 ASSERT_NE(reset, nullptr);
                 answerBoxes({Durvan::DialogButtonName(Durvan::mrYes)});
                 reset->trigger();
             });
             trigger(actions().actCust);
         },
         1, u"بازگردانی به عنوان های پیشفرض"_s},
        {"the customer window's order",
         [this] {
             TfrmCust::setModalAnswerer([](TfrmCust &customers) {
                 auto *byName = customers.findChild<QAction *>(u"mnuSortNameA"_s);
                 ASSERT_NE(byName, nullptr);
                 byName->trigger();
             });
             trigger(actions().actCust);
         }},
        {"the recent files cleared",
         [this] {
             inTheOptions([](TfrmOptions &options) {
                 options.pageStack();
                 auto *clear = options.findChild<QPushButton *>(u"btnClearRecents"_s);
                 ASSERT_NE(clear, nullptr);
                 QTest::mouseClick(clear, Qt::LeftButton);
             });
         }},
        {"a card reader chosen", [this, secondReader] { chooseCardReader(secondReader); }},
        {"the tax column map",
         [taxEditor] {
             taxEditor->mnuShowMapClick();
             auto *map = DurvanTest::shownTopLevel<TfrmTaxMap>(u"frmTaxMap"_s);
             ASSERT_NE(map, nullptr);
             QTest::mouseClick(map->findChild<QPushButton *>(u"btnOk"_s), Qt::LeftButton);
         }},
        {"the tax send list's import map",
         [this, queue, sendList] {
             TfrmImportExcel::ChooseFile = [sendList](QWidget *, const QString &, const QString &) { return sendList; };
             // The rows of a sheet whose columns nobody mapped are refused in the list of findings.
             TfrmStatusList::setShower([](TfrmStatusList &) {});
             const bool shown = Journey::whileModal<QDialog>(
                 [queue] { QTest::mouseClick(queue->findChild<QWidget *>(u"btnAddFromExcel"_s), Qt::LeftButton); },
                 [](QDialog &modal) {
                     auto *dialog = qobject_cast<TfrmImportExcel *>(&modal);
                     ASSERT_TRUE(dialog) << "the import window did not open";
                     QTest::mouseClick(dialog->btnOpenExcel, Qt::LeftButton);
                     ASSERT_TRUE(dialog->btnImport->isEnabled());
                     QTest::mouseClick(dialog->btnImport, Qt::LeftButton);
                 });
             TfrmStatusList::setShower({});
             ASSERT_TRUE(shown) << "the import window did not open";
         }},
        {"the fast-print printers",
         [this] {
             trigger(actions().actMultiPrinterSettings);
             auto *panel = window().findChild<MultiPrinterPanel *>();
             ASSERT_NE(panel, nullptr);
             ASSERT_TRUE(QTest::qWaitFor([panel] { return panel->isVisible(); }));
             auto *chosen = panel->findChild<QListWidget *>(u"lstMultiPrinterSelected"_s);
             ASSERT_EQ(chosen->count(), 1);
             chosen->setCurrentRow(0);
             QTest::mouseClick(panel->findChild<QPushButton *>(u"btnMultiPrinterRemove"_s), Qt::LeftButton);
         }},
        {"a data folder moved",
         [this] {
             inTheOptions([](TfrmOptions &options) {
                 options.pageStack();
                 auto *move = options.findChild<QPushButton *>(u"btnDefDatabaseLocation"_s);
                 auto *folder = options.findChild<QLineEdit *>(u"edtDefDatabaseLocation"_s);
                 ASSERT_NE(move, nullptr);
                 const QString before = folder->text();
                 QTest::mouseClick(move, Qt::LeftButton);
                 EXPECT_EQ(folder->text(), before) << "the folder shown is the one in force";
             });
         }},
    };
    for (const Road &road : roads)
    {
        SCOPED_TRACE(road.name);
        const qsizetype before = boxes().size();
        road.act();
        settle();
        const QStringList said = boxesSince(before);
        EXPECT_EQ(said.size(), road.asked + 1) << said.join(u'|').toStdString();
        EXPECT_EQ(said.mid(road.asked), QStringList{notKept});
        if (road.asked && !said.isEmpty())
        {
            EXPECT_TRUE(said.first().contains(road.question)) << said.first().toStdString();
        }
        EXPECT_EQ(settingsFiles(), kept) << "nothing old is lost";
    }

    // With room again, the next start has the choices of before.
    stopProgram();
    ASSERT_TRUE(QFile::remove(disk + u"/filler"_s));
    ASSERT_FALSE(startProgram());
    EXPECT_FALSE(window().recentFiles().isEmpty());
}
} // namespace
