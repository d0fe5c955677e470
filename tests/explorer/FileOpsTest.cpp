/*
 * Tests the explorer's file operations: pasting, clipboard lists, deleting to the trash, and
 * deciding how a file may be opened. Each test works in a temporary folder. ScriptedPrompts
 * answers every question from queued replies and records each text shown, so the tests check both
 * the files on disk and the exact messages.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include "ExplorerFixtures.h"
#include "explorer/IExplorerPrompts.h"
#include "explorer/qvxFileOps.h"
#include "explorer/qvxTexts.h"
#include "support/TempHome.h"

using namespace Qt::Literals::StringLiterals;
namespace Texts = Durvan::ExplorerTexts;
using ExplorerFixtures::writeFile;

namespace
{
using ExplorerFixtures::ScriptedPrompts;

// A missing file reads as an empty array, so it never equals the expected content.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct PasteFolders
{
    // from/ holds one.txt ("one") and two.txt ("two"), and to/ starts empty.
    PasteFolders()
    {
        QDir(root.path()).mkpath(u"from"_s);
        QDir(root.path()).mkpath(u"to"_s);
        writeFile(from(u"one.txt"_s), "one");
        writeFile(from(u"two.txt"_s), "two");
    }
    QString from(const QString &name) const { return root.filePath(u"from/"_s + name); }
    QString to(const QString &name) const { return root.filePath(u"to/"_s + name); }
    QTemporaryDir root;
};
} // namespace

TEST(FileOps, PastingCopiesAndAsksBeforeOverwriting)
{
    PasteFolders folders;
    writeFile(folders.to(u"two.txt"_s), "old");
    ScriptedPrompts prompts;
    // Only two.txt already exists in to/, so only one question comes and the single No is used for
    // it.
    prompts.answers = {IExplorerPrompts::Answer::No};
    PasteFiles({folders.from(u"one.txt"_s), folders.from(u"two.txt"_s)}, folders.root.filePath(u"to"_s), prompts);
    EXPECT_EQ(contentOf(folders.to(u"one.txt"_s)), "one");
    EXPECT_EQ(contentOf(folders.to(u"two.txt"_s)), "old") << "No skips the file";
    ASSERT_EQ(prompts.said.size(), 1);
    EXPECT_EQ(prompts.said.first(), Texts::OverwriteFileLabel() + u"\ntwo.txt\n"_s + Texts::OverwriteQuestion());

    prompts.said.clear();
    prompts.answers = {IExplorerPrompts::Answer::Yes, IExplorerPrompts::Answer::Yes};
    // Now both files exist in to/, so two questions come and both Yes answers are used. The target
    // here ends in a slash.
    PasteFiles({folders.from(u"one.txt"_s), folders.from(u"two.txt"_s)}, folders.root.filePath(u"to/"_s), prompts);
    EXPECT_EQ(contentOf(folders.to(u"two.txt"_s)), "two");
    // Nothing is left behind under a temporary name.
    EXPECT_EQ(QDir(folders.root.filePath(u"to"_s)).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(FileOps, PastingRefusesItsOwnFolderAMissingFolderAndFolders)
{
    struct Case
    {
        const char *what;
        QStringList sources;
        QString target;
        QString message;
    };
    PasteFolders folders;
    QDir(folders.root.path()).mkpath(u"from/inner"_s);
    const QList<Case> cases{
        {"own folder", {folders.from(u"one.txt"_s)}, folders.root.filePath(u"from"_s), Texts::SourceIsTarget()},
        {"own folder spelt with a slash",
         {folders.from(u"one.txt"_s)},
         folders.root.filePath(u"from/"_s),
         Texts::SourceIsTarget()},
        {"removed folder",
         {folders.from(u"one.txt"_s)},
         folders.root.filePath(u"gone"_s),
         Texts::TargetFolderMissing()},
        {"a folder to copy", {folders.from(u"inner/"_s)}, folders.root.filePath(u"to"_s), Texts::CopyFailed()},
    };
    // Each case gets fresh prompts, so said holds only that case's single message.
    for (const Case &c : cases)
    {
        ScriptedPrompts prompts;
        PasteFiles(c.sources, c.target, prompts);
        EXPECT_EQ(prompts.said, QStringList{c.message}) << c.what;
    }
    // None of the refused pastes wrote into to/. QDir::Files leaves out the folder inner/, so
    // from/ still counts two files.
    EXPECT_TRUE(QDir(folders.root.filePath(u"to"_s)).isEmpty());
    EXPECT_EQ(QDir(folders.root.filePath(u"from"_s)).entryList(QDir::Files).size(), 2);
}

TEST(FileOps, ClipboardListsCarryLocalFilesOnly)
{
    const std::unique_ptr<QMimeData> data(MakeFileListMimeData({u"/tmp/a b.txt"_s, u"/tmp/folder/"_s}));
    // The trailing slash of the folder is dropped.
    EXPECT_EQ(FileListFromMimeData(data.get()), (QStringList{u"/tmp/a b.txt"_s, u"/tmp/folder"_s}));
    // The GNOME list starts with the verb, and the space is percent-encoded in the file URL.
    EXPECT_TRUE(data->data(u"x-special/gnome-copied-files"_s).startsWith("copy\nfile:///tmp/a%20b.txt"));

    QMimeData foreign;
    foreign.setUrls({QUrl(u"https://example.com/x.txt"_s), QUrl::fromLocalFile(u"/tmp/ok.txt"_s)});
    // The https URL is skipped and only the local file is kept.
    EXPECT_EQ(FileListFromMimeData(&foreign), QStringList{u"/tmp/ok.txt"_s});
    QMimeData gnome;
    gnome.setData(u"x-special/gnome-copied-files"_s, "cut\nfile:///tmp/g.txt");
    // The GNOME form is read without any plain URL list, even with "cut" as its first line.
    EXPECT_EQ(FileListFromMimeData(&gnome), QStringList{u"/tmp/g.txt"_s});
}

TEST(FileOps, DeletingMovesEverySelectedFileToTheTrash)
{
    DurvanTest::TempHome home;
    QDir(home.path()).mkpath(u"work"_s);
    QStringList paths;
    for (const QString &name : {u"a.txt"_s, u"b.txt"_s, u"c.txt"_s})
    {
        paths.append(home.filePath(u"work/"_s + name));
        ASSERT_TRUE(writeFile(paths.last(), name.toUtf8()));
    }
    ScriptedPrompts prompts;
    DeleteToTrash(paths, prompts);
    EXPECT_TRUE(prompts.said.isEmpty());
    // The trash is found under XDG_DATA_HOME, read from the environment. Each file lands in files/
    // with a matching .trashinfo under info/.
    const QString trash = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + u"/Trash/"_s;
    for (const QString &name : {u"a.txt"_s, u"b.txt"_s, u"c.txt"_s})
    {
        EXPECT_FALSE(QFile::exists(home.filePath(u"work/"_s + name)));
        EXPECT_TRUE(QFile::exists(trash + u"files/"_s + name)) << name.toStdString();
        EXPECT_TRUE(QFile::exists(trash + u"info/"_s + name + u".trashinfo"_s)) << name.toStdString();
    }
}

TEST(FileOps, WhereTheTrashRefusesTheUserDecidesOnDeletingForGood)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(u"folder/inner"_s);
    const QStringList paths{dir.filePath(u"keep.txt"_s), dir.filePath(u"drop.txt"_s), dir.filePath(u"folder/"_s)};
    ASSERT_TRUE(writeFile(paths.at(0), "k"));
    ASSERT_TRUE(writeFile(paths.at(1), "d"));
    ASSERT_TRUE(writeFile(dir.filePath(u"folder/inner/x"_s), "x"));
    ScriptedPrompts prompts;
    prompts.yesNo = {false, true, true};
    // The callback refuses every file. The yes/no answers are used in path order: keep.txt is
    // kept, drop.txt is deleted, and the folder is deleted with its contents.
    DeleteToTrash(paths, prompts, [](const QString &) { return false; });
    // The folder is named without its trailing slash.
    EXPECT_EQ(prompts.said,
              (QStringList{Texts::TrashRefusedQuestion(u"keep.txt"_s), Texts::TrashRefusedQuestion(u"drop.txt"_s),
                           Texts::TrashRefusedQuestion(u"folder"_s)}));
    EXPECT_TRUE(QFile::exists(paths.at(0)));
    EXPECT_FALSE(QFile::exists(paths.at(1)));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"folder"_s)));
}

TEST(FileOps, OpeningRefusesWhatWouldRun)
{
    QTemporaryDir dir;
    struct Case
    {
        QString name;
        QByteArray content;
        bool executable;
        TQVXOpenKind kind;
    };
    // The extension match is case-insensitive (.QVD). A shebang in the content is refused even
    // under a .txt name, and the executable bit alone refuses plain data.
    const QList<Case> cases{
        {u"invoice.qkf"_s, "x", false, TQVXOpenKind::okDurvan},
        {u"sheet.QVD"_s, "x", false, TQVXOpenKind::okDurvan},
        {u"photo.png"_s, "x", false, TQVXOpenKind::okDesktop},
        {u"notes.txt"_s, "plain", false, TQVXOpenKind::okDesktop},
        {u"launcher.desktop"_s, "[Desktop Entry]\nExec=rm -rf ~\n", false, TQVXOpenKind::okRefused},
        {u"install.sh"_s, "#!/bin/sh\necho hi\n", false, TQVXOpenKind::okRefused},
        {u"harmless.txt"_s, "#!/bin/sh\necho hi\n", false, TQVXOpenKind::okRefused},
        {u"tool"_s,
         "\x7F"
         "ELF",
         true, TQVXOpenKind::okRefused},
        {u"marked.dat"_s, "data", true, TQVXOpenKind::okRefused},
    };
    for (const Case &c : cases)
    {
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(writeFile(path, c.content));
        if (c.executable)
            QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
        EXPECT_EQ(OpenKindOf(path), c.kind) << c.name.toStdString();
    }
}
