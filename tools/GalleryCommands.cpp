#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include "ToolCommand.h"

using namespace Qt::Literals::StringLiterals;

// The picture needs widgets, which durvan-tool does not link: the painting program beside it
// does the work, and its output and exit code pass through unchanged.
int runGalleryCommand(const QStringList &args, ToolIo &io)
{
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(u"durvan-gallery"_s);
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, args);
    if (!process.waitForStarted())
    {
        io.err << "gallery: cannot start " << program << '\n';
        return 1;
    }
    process.waitForFinished(-1);
    io.out << QString::fromUtf8(process.readAllStandardOutput());
    io.err << QString::fromUtf8(process.readAllStandardError());
    if (process.exitStatus() != QProcess::NormalExit)
        return 1;
    return process.exitCode();
}
