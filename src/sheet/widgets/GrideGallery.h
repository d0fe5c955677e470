#pragma once

#include <QImage>

#include "foundation/QVTheme.h"

namespace Durvan
{
// The invoice grid with a few rows of the sample sales sheet, its footer sums and a date editor
// open, for "durvan-tool gallery".
QImage RenderGrideGallery(TQVTheme theme);
} // namespace Durvan
