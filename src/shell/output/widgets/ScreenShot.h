#pragma once

#include <QImage>
#include <QString>

#include "foundation/Result.h"

class QWidget;

namespace Durvan
{
// The offered name of a screen shot: the sheet's id and the program's build.
QString ScreenShotFileName(const QString &sheetId);
// The picture as a JPEG of quality 80, under the name with ".jpg" added unless it ends so; whole
// or not at all.
Result<QString> SaveScreenShot(const QImage &picture, const QString &fileName);
// The program's own window as it is drawn, also where the desktop cannot be read (Wayland).
QImage GrabWindow(QWidget &window);
} // namespace Durvan
