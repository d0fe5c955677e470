#pragma once

#include <QImage>

#include "foundation/QVTheme.h"

namespace Durvan
{
// One picture of the program's own controls in a theme: the bordered controls in each state,
// enabled and disabled, the buttons, the check-box group, the list, an alert, and one of each
// dialog box, then the month calendar in both calendars and a date field with its calendar open.
QImage RenderGallery(TQVTheme theme);
} // namespace Durvan
