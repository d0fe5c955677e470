// The options' data folder moved, on the shipped sheet and a fresh profile, to a disk without room:
// the user read «… شرح خطا: database or disk is full نمی توان رکورد را واکشی کردعملیات تغییر آدرس کامل
// نشد …», SQLite's English and the driver's words run into the closing sentence. It is told once,
// naming the file, in the words every other full-disk road uses, and the folder stays as it was.

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include "JourneyHarness.h"
#include "foundation/DiskFull.h"
#include "foundation/DurvanDefines.h"
#include "shell/OptionsTexts.h"
#include "shell/widgets/UnitfrmOptions.h"
#include "shell/window_api/MainWindowActions.h"
#include "support/SmallDisk.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;

class DataFolderMoveJourney : public JourneyTest
{
};

TEST_F(DataFolderMoveJourney, ToAFullDiskIsToldOnceInOurWords)
{
    const QString disk = DurvanTest::SmallDiskOrRunThere(1024);
    if (disk.isEmpty())
        return;
    ASSERT_FALSE(startProgram());
    const QString books = disk + u"/books"_s;
    ASSERT_TRUE(QDir().mkpath(books));
    const auto picker = TfrmOptions::ChooseFolder;
    const auto restorePicker = qScopeGuard([picker] { TfrmOptions::ChooseFolder = picker; });
    TfrmOptions::ChooseFolder = [&books](QWidget *, const QString &, const QString &) { return books; };
    DurvanTest::FillDisk(disk);

    const qsizetype before = boxes().size();
    QString shownAfter;
    const bool shown =
        Journey::whileModal<TfrmOptions>([this] { trigger(actions().actShowOptionsForm); },
                                         [&shownAfter](TfrmOptions &options) {
                                             auto *move = options.findChild<QPushButton *>(u"btnDefDatabaseLocation"_s);
                                             ASSERT_NE(move, nullptr);
                                             QTest::mouseClick(move, Qt::LeftButton);
                                             shownAfter =
                                                 options.findChild<QLineEdit *>(u"edtDefDatabaseLocation"_s)->text();
                                             options.reject();
                                         });
    ASSERT_TRUE(shown) << "the options window did not open";
    settle();
    const QString expected = Durvan::OptionsTexts::FolderChangeFailed
                             + Durvan::OptionsTexts::DataFileNotCopied.arg(u"qdata.db3"_s) + u"\r\n"_s
                             + Durvan::DISK_FULL_TEXT + u"\r\n"_s + Durvan::OptionsTexts::FolderChangeIncomplete;
    EXPECT_EQ(boxes().mid(before), QStringList{expected});
    EXPECT_TRUE(shownAfter.isEmpty()) << "the folder in force is still the profile's";
    EXPECT_TRUE(QDir(books).entryList(QDir::Files | QDir::Hidden).isEmpty());
}
} // namespace
