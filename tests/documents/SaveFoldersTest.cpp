/*
 * Tests where documents are saved and where file dialogs open, all under a temporary home
 * (TempHome) so the real documents folder is not touched. CheckDefSaveLocation and
 * GetCurFolderSaveAuto return a folder path ending in a slash, create it with its parents, and
 * report failure through the prompts with a reason. DialogStartFolder picks a start folder from a
 * document's path or the save setting, and makes the default folder when it falls back to it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ShellFakes.h"
#include "documents/DocumentTexts.h"
#include "documents/SaveFolders.h"
#include "foundation/FileFunctions.h"
#include "support/TempHome.h"

using namespace Qt::Literals::StringLiterals;

TEST(SaveFolders, TheDefaultFolderIsMadeUnderTheDocumentsFolder)
{
    DurvanTest::TempHome home;
    FakePrompts prompts;
    // The documents path already ends in a slash.
    const QString expected = Durvan::GetDocumentsPath() + u"Durvans/"_s;
    // An empty setting, a Windows drive path and a relative name all fall back to the default
    // folder.
    for (const QString &configured : {QString(), u"C:\\Durvans"_s, u"Durvans"_s})
    {
        QString folder;
        ASSERT_TRUE(Durvan::CheckDefSaveLocation(configured, folder, prompts)) << configured.toStdString();
        EXPECT_EQ(folder, expected);
        EXPECT_TRUE(QFileInfo(folder).isDir());
    }
    QString folder;
    const QString own = home.filePath(u"deep/er/invoices"_s);
    ASSERT_TRUE(Durvan::CheckDefSaveLocation(own, folder, prompts));
    EXPECT_EQ(folder, own + u'/');
    EXPECT_TRUE(QFileInfo(own).isDir()) << "made with its parents";

    // A sheet id adds its own subfolder under the save folder, created on the way.
    ASSERT_TRUE(Durvan::GetCurFolderSaveAuto(own, u"QVSALES0001"_s, folder, prompts));
    EXPECT_EQ(folder, own + u"/QVSALES0001/"_s);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // An empty sheet id gives the save folder itself.
    ASSERT_TRUE(Durvan::GetCurFolderSaveAuto(own, QString(), folder, prompts));
    EXPECT_EQ(folder, own + u'/');
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST(SaveFolders, AFolderThatCannotBeMadeIsRefusedWithItsReason)
{
    DurvanTest::TempHome home;
    FakePrompts prompts;
    QFile blocker(home.filePath(u"file"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString folder = u"unchanged"_s;
    // A regular file stands where a folder would have to be made, so "file/sub" cannot be created.
    EXPECT_FALSE(Durvan::CheckDefSaveLocation(home.filePath(u"file/sub"_s), folder, prompts));
    EXPECT_FALSE(Durvan::GetCurFolderSaveAuto(home.filePath(u"file/sub"_s), u"S1"_s, folder, prompts));
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_TRUE(prompts.messages.at(0).startsWith(Durvan::DocumentTexts::DefaultFolderInaccessible));
    // The message carries a reason after the fixed text.
    EXPECT_GT(prompts.messages.at(0).size(), Durvan::DocumentTexts::DefaultFolderInaccessible.size());

    // The sheet's own folder is blocked by a file of its name, or the id is not a plain name.
    QFile sheetBlocker(home.filePath(u"S1"_s));
    ASSERT_TRUE(sheetBlocker.open(QIODevice::WriteOnly));
    sheetBlocker.close();
    prompts.messages.clear();
    // "../up" is refused before anything is made, so no folder is created above home.
    for (const QString &sheet : {u"S1"_s, u"../up"_s})
    {
        EXPECT_FALSE(Durvan::GetCurFolderSaveAuto(home.path(), sheet, folder, prompts)) << sheet.toStdString();
        ASSERT_FALSE(prompts.messages.isEmpty());
        EXPECT_TRUE(prompts.messages.last().startsWith(Durvan::DocumentTexts::FolderPrefix));
    }
    // Failed calls leave the out parameter untouched.
    EXPECT_EQ(folder, u"unchanged"_s);
    EXPECT_FALSE(QFileInfo::exists(home.filePath(u"up"_s)));
}

TEST(SaveFolders, FileDialogsStartAtTheDocumentOrTheSaveFolderNeverTheWorkingFolder)
{
    DurvanTest::TempHome home;
    const QString documents = Durvan::GetDocumentsPath();
    const QString defaultFolder = documents + u"Durvans/"_s;
    const QString elsewhere = home.filePath(u"elsewhere"_s);
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    QFile blocker(home.filePath(u"file"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const struct
    {
        QString document, configured, expected;
    } cases[] = {
        {QString(), QString(), defaultFolder},
        {QString(), home.filePath(u"own/invoices"_s), home.filePath(u"own/invoices/"_s)},
        {elsewhere + u"/1403-12.qkf"_s, QString(), elsewhere + u'/'},
        // A relative name says nothing about where the document is; a gone folder is no start.
        {u"1403-12.qkf"_s, QString(), defaultFolder},
        {home.filePath(u"gone/1403-12.qkf"_s), QString(), defaultFolder},
        // A save folder that cannot be made leaves the documents folder.
        {QString(), home.filePath(u"file/sub"_s), documents},
    };
    // Each expected folder must exist afterwards, so DialogStartFolder also makes the default
    // folder when it returns it.
    for (const auto &c : cases)
    {
        EXPECT_EQ(Durvan::DialogStartFolder(c.document, c.configured), c.expected)
            << c.document.toStdString() << " | " << c.configured.toStdString();
        EXPECT_TRUE(QFileInfo(c.expected).isDir()) << c.expected.toStdString();
    }
}
