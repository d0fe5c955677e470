#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace
{
const QString PROFILE = u".local/share/Quarvelton/Durvan/"_s;

struct ToolRun
{
    int exitCode = -1;
    QStringList lines;
    QString err;
};

ToolRun tool(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(DURVAN_TOOL_PATH), args);
    process.waitForFinished(60000);
    ToolRun run{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
                QString::fromUtf8(process.readAllStandardError())};
    return run;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Every file under the folder, by its path inside it, with its bytes.
QMap<QString, QByteArray> filesUnder(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
    {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files.insert(QDir(folder).relativeFilePath(file.fileName()), file.readAll());
    }
    return files;
}
} // namespace

// The reviewer's command line runs the window's backup and restore on a home folder's profile
// and prints what went in and what came back, one file a line.
TEST(BackupTool, CreatesAndRestoresAProfileByItsHomeFolder)
{
    QTemporaryDir source;
    writeFile(source.filePath(PROFILE + u"Options.ini"_s), "[Settings]\nactMute.Checked=True\n");
    writeFile(source.filePath(PROFILE + u"Data.qkdf"_s), "warehouse");
    writeFile(source.filePath(PROFILE + u"Settings/QVSALES0001.ini"_s), "[FormMain]\n");
    QTemporaryDir out;
    const QString pack = out.filePath(u"home.qvdb"_s);

    ToolRun run = tool({u"backup"_s, u"create"_s, source.path(), pack});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    const QStringList taken{PROFILE + u"Options.ini"_s, PROFILE + u"Data.qkdf"_s,
                            PROFILE + u"Settings/QVSALES0001.ini"_s};
    EXPECT_EQ(run.lines, taken);

    QTemporaryDir target;
    run = tool({u"backup"_s, u"restore"_s, pack, target.path()});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_EQ(run.lines, taken);
    // Every file back, nothing else written.
    EXPECT_EQ(filesUnder(target.path()), filesUnder(source.path()));

    EXPECT_EQ(tool({u"backup"_s, u"create"_s, source.path()}).exitCode, 2);
    EXPECT_EQ(tool({u"backup"_s, u"restore"_s, out.filePath(u"missing.qvdb"_s), target.path()}).exitCode, 1);
}
