/*
 * These tests check how the sheets folder is listed, how a sheet is found by its id, chosen and
 * uninstalled, how group numbers become names, and the sizes and offsets the chooser window works
 * out. Each fixture test starts from a folder that SetUp rewrites, read through a text reader. A
 * fake chooser and fake prompts record what they were asked and give set answers. The expected
 * results show that the list runs in falling name order, while a lookup ignores case and takes the
 * lowest name.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "../sheet/SheetPackTestSupport.h"
#include "ShellFakes.h"
#include "foundation/DurvanDefines.h"
#include "shell/startup/InstalledSheets.h"
#include "shell/startup/SheetChooserRules.h"
#include "shell/startup/SheetChooserTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
namespace Texts = Durvan::SheetChooserTexts;
using SheetPackTest::WriteFile;

// Four files in the sheets folder, named as installs name them (older names sort first): two
// carry one id in different cases, one is no sheet.
class InstalledSheets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clears what earlier tests left, so the listing holds only the files written below.
        QDir(Durvan::GetSheetsFolder()).removeRecursively();
        // Each file reads as id|version|name. Of the files written below, only 0aaa, 0bbb and 0ccc
        // are listed: 0ddd fails to read, and 0eee lacks the .qvd ending.
        WriteFile(sheet(u"0aaa.qvd"_s), "OTHER01|1|دیگر");
        WriteFile(sheet(u"0bbb.qvd"_s), "QVSALE1|1|فروش");
        WriteFile(sheet(u"0ccc.qvd"_s), "qvsale1|2|فروش دوم");
        WriteFile(sheet(u"0ddd.qvd"_s), "not a sheet");
        WriteFile(sheet(u"0eee.qvdi"_s), "NOTINST|1|not installed");
        // Ids the installer refuses, put there by hand: no id, and one with blanks around it.
        WriteFile(sheet(u"0fff.qvd"_s), "|1|no id");
        // This file is never listed, and looking it up by its padded id finds nothing.
        WriteFile(sheet(u"0ggg.qvd"_s), " BLANKS1 |1|blanks");
        // A directory with a sheet's ending is left out of the listing.
        QDir().mkpath(sheet(u"folder.qvd"_s));
    }

    // The folder path is used as a prefix, so it must end with a separator. This path form is also
    // what FindInstalledSheet reports.
    static QString sheet(const QString &name) { return Durvan::GetSheetsFolder() + name; }

    TextSheetPackReader reader;
    FakePrompts prompts;
    FakeSheetChooser chooser;
};

// Both QVSALE1 files are listed, each with its id's own case, 0ccc before 0bbb. Once the folder
// itself is gone, the list comes back empty and does not fail.
TEST_F(InstalledSheets, ListedNewestFirstWithoutWhatDoesNotRead)
{
    QStringList listed;
    for (const TInstalledSheetEntry &entry : Durvan::ListInstalledSheets(reader))
        listed.append(entry.Info.GID + u' ' + QFileInfo(entry.FileName).fileName());
    EXPECT_EQ(listed, (QStringList{u"qvsale1 0ccc.qvd"_s, u"QVSALE1 0bbb.qvd"_s, u"OTHER01 0aaa.qvd"_s}));

    QDir(Durvan::GetSheetsFolder()).removeRecursively();
    EXPECT_TRUE(Durvan::ListInstalledSheets(reader).isEmpty());
}

TEST_F(InstalledSheets, LookupsIgnoreCaseAndTakeTheFirstByName)
{
    const struct
    {
        QString id;
        QString file; // empty: nothing found
        double version;
    } cases[] = {
        {u"QVSALE1"_s, u"0bbb.qvd"_s, 1},
        {u"qvSale1"_s, u"0bbb.qvd"_s, 1},
        {u"other01"_s, u"0aaa.qvd"_s, 1},
        {u"NOTINST"_s, {}, 0},
        {u"QVSALE"_s, {}, 0},
        {u""_s, {}, 0},
        {u" BLANKS1 "_s, {}, 0},
    };
    for (const auto &c : cases)
    {
        const std::optional<Durvan::TInstalledSheet> found = Durvan::FindInstalledSheet(reader, c.id);
        // ASSERT stops the loop on a mismatch, so the dereference below runs only for a found
        // sheet.
        ASSERT_EQ(found.has_value(), !c.file.isEmpty()) << c.id.toStdString();
        if (found)
        {
            EXPECT_EQ(found->FileName, sheet(c.file)) << c.id.toStdString();
            EXPECT_EQ(found->PageVersion, c.version) << c.id.toStdString();
        }
    }
}

// A padded id is trimmed and looked up without asking the chooser. An id of five characters or
// none goes to the chooser, and its answer is returned as is.
TEST_F(InstalledSheets, ChoosingLooksUpLongIdsAndAsksForShortOnes)
{
    chooser.answer = sheet(u"0aaa.qvd"_s);
    EXPECT_EQ(Durvan::ChooseSheetFile(u" qvsale1 "_s, reader, &chooser), sheet(u"0bbb.qvd"_s));
    EXPECT_EQ(Durvan::ChooseSheetFile(u"NOSUCHID"_s, reader, &chooser), std::nullopt);
    // The answer was set, yet no long id reached the chooser.
    EXPECT_TRUE(chooser.asked.isEmpty());

    // Five characters or none at all: the user picks.
    EXPECT_EQ(Durvan::ChooseSheetFile(u"QVSAL"_s, reader, &chooser), sheet(u"0aaa.qvd"_s));
    EXPECT_EQ(Durvan::ChooseSheetFile(QString(), reader, &chooser), sheet(u"0aaa.qvd"_s));
    // The chooser gets the id untrimmed, and a null QString as null.
    EXPECT_EQ(chooser.asked, (QStringList{u"QVSAL"_s, QString()}));
    chooser.answer.clear();
    EXPECT_EQ(Durvan::ChooseSheetFile(u"QVSAL"_s, reader, &chooser), std::nullopt);
    // A cancelled chooser (empty answer) and a missing chooser both give nullopt.
    EXPECT_EQ(Durvan::ChooseSheetFile(u"QVSAL"_s, reader, nullptr), std::nullopt);
}

// A "no" to the question leaves the file and shows no message. The caption is the prefix plus the
// id as typed.
TEST_F(InstalledSheets, UninstallAsksFirst)
{
    prompts.answerYes = false;
    EXPECT_FALSE(Durvan::UninstallSheet(u"OTHER01"_s, reader, prompts));
    EXPECT_EQ(prompts.questions, QStringList{Texts::UninstallQuestion()});
    EXPECT_EQ(prompts.captions, QStringList{Texts::UninstallCaptionPrefix() + u"OTHER01"_s});
    EXPECT_TRUE(QFile::exists(sheet(u"0aaa.qvd"_s)));
    EXPECT_TRUE(prompts.messages.isEmpty());

    prompts.answerYes = true;
    // The id in lower case still matches OTHER01.
    EXPECT_TRUE(Durvan::UninstallSheet(u"other01"_s, reader, prompts));
    EXPECT_FALSE(QFile::exists(sheet(u"0aaa.qvd"_s)));
    EXPECT_EQ(prompts.messages, QStringList{Texts::UninstallDone()});
    // The first of two files with one id goes; the second is then the installed one.
    EXPECT_TRUE(Durvan::UninstallSheet(u"QVSALE1"_s, reader, prompts));
    EXPECT_FALSE(QFile::exists(sheet(u"0bbb.qvd"_s)));
    EXPECT_TRUE(QFile::exists(sheet(u"0ccc.qvd"_s)));
}

// A blank id fails with NothingSelected before any question. An id that is not installed fails
// with UninstallNotFound. Neither removes a file.
TEST_F(InstalledSheets, UninstallThatCannotHappenSaysWhy)
{
    prompts.answerYes = true;
    EXPECT_FALSE(Durvan::UninstallSheet(u"  "_s, reader, prompts));
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_FALSE(Durvan::UninstallSheet(u"NOTINST"_s, reader, prompts));
    EXPECT_EQ(prompts.messages, (QStringList{Texts::NothingSelected(), Texts::UninstallNotFound()}));
    EXPECT_EQ(Durvan::ListInstalledSheets(reader).size(), 3);
}

// Group n takes names[n-1]. Numbers 0 and 10 fall outside the nine names and are dropped. Names
// are joined by a bare comma, and no groups give an empty string.
TEST(SheetGroupNames, JoinsTheNamesOfKnownGroups)
{
    const QStringList names = Texts::GroupNames();
    ASSERT_EQ(names.size(), 9);
    EXPECT_EQ(Durvan::SheetGroupNames({1}), names.at(0));
    EXPECT_EQ(Durvan::SheetGroupNames({1, 9}), names.at(0) + u',' + names.at(8));
    EXPECT_EQ(Durvan::SheetGroupNames({0, 3, 10}), names.at(2));
    EXPECT_EQ(Durvan::SheetGroupNames({}), QString());
}

// The list share is 0.4 from a width of 800 and 0.5 below it. The list width is the product
// rounded: 701*0.5=350.5 gives 351, 1001*0.4=400.4 gives 400.
TEST(SheetChooserRules, ListShareWidthAndPanning)
{
    EXPECT_EQ(Durvan::ChooserWidth(1920), 1250);
    EXPECT_EQ(Durvan::ChooserWidth(1024), 924);
    EXPECT_DOUBLE_EQ(Durvan::ChooserListShare(800), 0.4);
    EXPECT_DOUBLE_EQ(Durvan::ChooserListShare(799), 0.5);
    EXPECT_EQ(Durvan::ChooserListWidth(1250, 0.4), 500);
    // Halves round away from zero.
    EXPECT_EQ(Durvan::ChooserListWidth(701, 0.5), 351);
    EXPECT_EQ(Durvan::ChooserListWidth(1001, 0.4), 400);

    const QSize panel(300, 200);
    const QSize big(500, 800);
    // With a 300x200 panel and a 500x800 picture, x stays in [-200,0] and y in [-600,0], so
    // -900,-900 becomes -200,-600. For a 100x50 picture, x stays in [0,200] and y in [0,150].
    EXPECT_EQ(Durvan::ClampPictureOffset({-50, -100}, panel, big), QPoint(-50, -100));
    // No gap at either edge of a larger picture.
    EXPECT_EQ(Durvan::ClampPictureOffset({20, 30}, panel, big), QPoint(0, 0));
    EXPECT_EQ(Durvan::ClampPictureOffset({-900, -900}, panel, big), QPoint(-200, -600));
    // A smaller picture stays inside the panel.
    EXPECT_EQ(Durvan::ClampPictureOffset({-5, 500}, panel, QSize(100, 50)), QPoint(0, 150));
}
} // namespace
