#pragma once

#include <QImage>
#include <QString>

#include "foundation/QVTheme.h"

namespace Durvan
{
// A picture of the end-calculation field list: the fields of the sheet whose configuration file
// is `sheetConfig`, one field of every other editor kind, and an operator menu opened.
QImage RenderECGallery(TQVTheme theme, const QString &sheetConfig);
} // namespace Durvan
