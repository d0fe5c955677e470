#pragma once

#include <functional>

#include <QString>

#include "sheet/QVDurvan.h"

namespace Durvan
{
// The environment every sheet of the program is read in: the report engine behind its layout,
// Qt's font database for its fonts, and messages shown as given. durvan-tool reads its sheets
// in the same one, so a sheet loads alike in both.
SheetEnvironment ProgramSheetEnvironment(std::function<void(const QString &message)> messages = {});
} // namespace Durvan
