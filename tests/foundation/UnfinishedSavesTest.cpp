#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "foundation/TrackedSaveFile.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    file.write(bytes);
}

// Saves the file as the program does, in a process stopped at the save's final rename.
void saveStoppedBeforeTheRename(const QString &path, const QByteArray &text)
{
    QProcess probe;
    probe.start(QStringLiteral(DURVAN_SAVE_KILL_PROBE), {path, QString::fromLatin1(text)});
    ASSERT_TRUE(probe.waitForFinished(30000));
    ASSERT_EQ(probe.exitCode(), 9) << "the probe never reached the rename";
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
}
} // namespace

// A save stopped between QSaveFile's link of its temporary and the rename over the file left a
// whole copy beside the file ("Data.qkdf.XXXXXX", 57 MB for a large warehouse) that nothing ever
// removed. The next start removes the temporaries of real stopped saves and nothing else: not the
// files themselves, not a user's copy named like a temporary, not the save of a running process.
TEST(UnfinishedSaves, AStoppedSavesTemporaryGoesAndNothingElse)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(u"data"_s);
    const QString settings = data + u"/Settings"_s;
    QDir().mkpath(settings);
    writeFile(data + u"/Data.qkdf"_s, "the warehouse as it was");
    writeFile(settings + u"/QVDX0001.ini"_s, "[FormMain]\n");
    saveStoppedBeforeTheRename(data + u"/Data.qkdf"_s, "the warehouse half saved");
    saveStoppedBeforeTheRename(settings + u"/QVDX0001.ini"_s, "[FormMain]\nnew=1\n");
    QStringList leftovers;
    for (const auto &[folder, name] : {std::pair{data, u"Data.qkdf"_s}, std::pair{settings, u"QVDX0001.ini"_s}})
    {
        for (const QString &file : filesIn(folder))
        {
            if (file != name)
                leftovers.append(folder + u'/' + file);
        }
    }
    ASSERT_EQ(leftovers.size(), 2) << qPrintable(leftovers.join(u", "_s));
    EXPECT_TRUE(Durvan::IsUnfinishedSaveName(QFileInfo(leftovers.at(0)).fileName(), u"Data.qkdf"_s));
    EXPECT_EQ(readAll(leftovers.at(0)), "the warehouse half saved");
    EXPECT_EQ(filesIn(Durvan::UnfinishedSaveNotesFolder()).size(), 2);

    // The user's own copies, made after the stop: one named exactly like a temporary.
    const QStringList kept{u"Data.qkdf.backup"_s, u"Data.qkdf.QwErTy"_s, u"Data.qkdf.AbCdE1"_s};
    for (const QString &name : kept)
        writeFile(data + u'/' + name, "someone's copy");
    // A save of the running process, open while the start looks.
    Durvan::TrackedSaveFile running(data + u"/live.ini"_s);
    ASSERT_TRUE(running.open(QIODevice::WriteOnly));
    running.write("[Live]\n");

    QStringList removed = Durvan::RemoveUnfinishedSaves();
    removed.sort();
    leftovers.sort();
    EXPECT_EQ(removed, leftovers) << qPrintable(removed.join(u", "_s));
    for (const QString &file : leftovers)
        EXPECT_FALSE(QFileInfo::exists(file)) << qPrintable(file);
    EXPECT_EQ(readAll(data + u"/Data.qkdf"_s), "the warehouse as it was");
    EXPECT_EQ(readAll(settings + u"/QVDX0001.ini"_s), "[FormMain]\n");
    for (const QString &name : kept)
        EXPECT_EQ(readAll(data + u'/' + name), "someone's copy") << qPrintable(name);
    // Only the running save's note is left, and that save still goes through.
    EXPECT_EQ(filesIn(Durvan::UnfinishedSaveNotesFolder()).size(), 1);
    ASSERT_TRUE(running.commit());
    EXPECT_EQ(readAll(data + u"/live.ini"_s), "[Live]\n");
}

TEST(UnfinishedSaves, OnlyQSaveFilesOwnShapeOfNameCounts)
{
    const struct
    {
        QString file;
        bool shaped;
    } cases[] = {
        {u"Data.qkdf.AbCdEf"_s, true},   {u"Data.qkdf.backup"_s, true},  {u"Data.qkdf.AbCdE1"_s, false},
        {u"Data.qkdf.AbCdEfG"_s, false}, {u"Data.qkdf.AbCdE"_s, false},  {u"data.qkdf.AbCdEf"_s, false},
        {u"Data.qkdfXAbCdEf"_s, false},  {u"Data.qkdf.Ab-dEf"_s, false}, {u"Data.qkdf"_s, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Durvan::IsUnfinishedSaveName(c.file, u"Data.qkdf"_s), c.shaped) << qPrintable(c.file);
}
