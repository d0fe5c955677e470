// Settings the window writes, on a profile whose disk is full, on the shipped sheet and a fresh
// profile: "تاریخ میلادی" switched in the ribbon, the options' تایید and the close each failed to
// write their file, the failure reached the log alone, the switch showed the choice, and after a
// restart it was gone. Each now tells the user once, in the words the other full-disk roads use,
// that the change was not kept; the files keep what they held.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include "JourneyHarness.h"
#include "foundation/DiskFull.h"
#include "foundation/DurvanDefines.h"
#include "foundation/widgets/QVAdvListBox.h"
#include "shell/ShellTexts.h"
#include "shell/startup/widgets/SheetChooserDialog.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/widgets/UnitfrmOptions.h"
#include "shell/window_api/MainWindowActions.h"
#include "shell/window_api/TAction.h"
#include "support/SmallDisk.h"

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
} // namespace
