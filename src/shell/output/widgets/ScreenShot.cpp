/*
 * Saves and names JPEG screen shots of the program's own window. GrabWindow renders the top-level
 * window to an image. SaveScreenShot writes that image through a tracked save file and commits it
 * whole, and returns the path it used.
 */
#include "shell/output/widgets/ScreenShot.h"

#include <QImageWriter>
#include <QWidget>

#include "foundation/FileFunctions.h"
#include "foundation/SaveWhole.h"
#include "foundation/TrackedSaveFile.h"
#include "shell/startup/StartupSequence.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
QString ScreenShotFileName(const QString &sheetId)
{
    // For example, sheet "S12" gives "S12_B" followed by IntroBuild()'s text and ".jpg".
    return sheetId + u"_B"_s + IntroBuild() + u".jpg"_s;
}

Result<QString> SaveScreenShot(const QImage &picture, const QString &fileName)
{
    // The path that is finally used is also the one returned on success.
    const QString path = SetFileExt(fileName, u".jpg"_s, true);
    Durvan::TrackedSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return makeError(1, file.errorString());
    QImageWriter writer(&file, "jpg");
    writer.setQuality(80);
    // The image is converted to RGB888 first, because JPEG keeps no alpha channel.
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB888)))
        return makeError(1, writer.errorString());
    // The file is only committed after the write succeeds; a failed commit passes CommitWhole's
    // error back unchanged.
    if (const Result<void> saved = CommitWhole(file); !saved)
        return saved.error();
    return path;
}

QImage GrabWindow(QWidget &window)
{
    // window() climbs to the top-level widget, so any widget inside it grabs the whole window.
    return window.window()->grab().toImage();
}
} // namespace Durvan
