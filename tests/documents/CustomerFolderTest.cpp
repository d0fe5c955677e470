/*
 * Tests how customer codes become folders under a root and how folder paths and new names are
 * judged. The first test drives a TCustomerFolder built from two lambdas, one for the root path
 * and one for the current code, plus a FakePrompts that records each message shown. Because the
 * lambdas are called again on each check, changing `code` changes what the next call sees. The
 * other tests call the free Durvan functions with tables of inputs and expected results.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "ShellFakes.h"
#include "documents/CustomerFolder.h"

using namespace Qt::Literals::StringLiterals;

TEST(CustomerFolder, TheCodeBecomesAFolderOnlyAsAPlainName)
{
    QTemporaryDir root;
    FakePrompts prompts;
    QString code;
    TCustomerFolder customers([&root] { return root.path(); }, [&code] { return code; }, prompts);
    QString folder;
    EXPECT_FALSE(customers.GetCurRootFolder(folder)) << "no customer, no folder";
    code = u"C-100"_s;
    ASSERT_TRUE(customers.GetCurRootFolder(folder));
    // The returned folder ends in a slash and is created on disk.
    EXPECT_EQ(folder, root.path() + u"/C-100/"_s);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(customers.CheckRootFlder(root.path() + u"/C-100"_s));
    EXPECT_FALSE(customers.CheckRootFlder(root.path() + u"/c-100/"_s)) << "folders are compared exactly";
    // A symbolic link plus a ".." path show that CheckRootFlder resolves links and dot segments,
    // yet a change of letter case fails.
    ASSERT_TRUE(QFile::link(root.path() + u"/C-100"_s, root.path() + u"/link"_s));
    EXPECT_TRUE(customers.CheckRootFlder(root.path() + u"/link/"_s)) << "a link to it is the same folder";
    EXPECT_TRUE(customers.CheckRootFlder(root.path() + u"/link/../C-100"_s));
    QFile::remove(root.path() + u"/link"_s);
    EXPECT_TRUE(prompts.messages.isEmpty());
    // Each refused code adds one message, so three in all, and no folder besides C-100 is made.
    for (const QString &unsafe : {u"../up"_s, u"a/b"_s, u".."_s})
    {
        code = unsafe;
        EXPECT_FALSE(customers.GetCurRootFolder(folder)) << unsafe.toStdString();
    }
    EXPECT_EQ(prompts.messages.size(), 3);
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{u"C-100"_s});
}

TEST(CustomerFolder, ParentFoldersAndNewNames)
{
    // A trailing slash on the input is ignored, the result keeps one, and "/" is its own parent.
    const QList<std::pair<QString, QString>> parents{
        {u"/a/b"_s, u"/a/"_s}, {u"/a/b/"_s, u"/a/"_s}, {u"/a"_s, u"/"_s}, {u"/"_s, u"/"_s}};
    for (const auto &[folder, parent] : parents)
        EXPECT_EQ(Durvan::ParentFolder(folder), parent) << folder.toStdString();
    using Durvan::NewFolderName;
    // A nested name like "a/b" passes, but a ".." segment or an absolute path does not; "..b"
    // merely starts with dots.
    const QList<std::pair<QString, NewFolderName>> names{
        {u""_s, NewFolderName::Empty},        {u"DURVAN"_s, NewFolderName::Reserved},
        {u"a/b"_s, NewFolderName::Accepted},  {u"a/../b"_s, NewFolderName::Unsafe},
        {u"/tmp/x"_s, NewFolderName::Unsafe}, {u"..b"_s, NewFolderName::Accepted},
    };
    for (const auto &[name, verdict] : names)
        EXPECT_EQ(Durvan::CheckNewFolderName(name), verdict) << name.toStdString();
    EXPECT_TRUE(Durvan::IsAcceptableRename(u"new name.txt"_s));
    EXPECT_FALSE(Durvan::IsAcceptableRename(u"a/b"_s));
    EXPECT_FALSE(Durvan::IsAcceptableRename(u".."_s));
}

TEST(CustomerFolder, TheFilesTabRootIsTheCustomersFolderMadeWhenMissing)
{
    QTemporaryDir home;
    const QString fallback = home.path() + u"/Documents/Durvans/"_s;
    ASSERT_TRUE(QFile(home.path() + u"/plain-file"_s).open(QIODevice::WriteOnly));
    // Surrounding spaces are trimmed and a slash appended; an empty, blank, drive-letter or
    // relative root, or one under a plain file, gives the fallback.
    const QList<std::pair<QString, QString>> cases{
        {home.path() + u"/DurvanDocs"_s, home.path() + u"/DurvanDocs/"_s},
        {u"  "_s + home.path() + u"/a/b/"_s, home.path() + u"/a/b/"_s},
        {QString(), fallback},
        {u"   "_s, fallback},
        {u"D:\\DurvanDocs"_s, fallback},
        {u"DurvanDocs"_s, fallback},
        {home.path() + u"/plain-file/docs"_s, fallback},
    };
    for (const auto &[root, expected] : cases)
    {
        EXPECT_EQ(Durvan::FilesTabRootFolder(root, fallback), expected) << root.toStdString();
        if (expected != fallback)
        {
            EXPECT_TRUE(QFileInfo(expected).isDir()) << "made: " << expected.toStdString();
        }
    }
    // The relative "DurvanDocs" case must not create a folder in the working directory.
    EXPECT_FALSE(QFileInfo::exists(u"DurvanDocs"_s)) << "nothing made beside the program";
}
