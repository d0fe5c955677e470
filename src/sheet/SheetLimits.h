#pragma once

#include <QString>

#include "sheet/SheetConfig.h"

// How far a sheet may go. Every count, size and index a sheet's configuration gives is checked
// against these before anything is made or looped over: a sheet comes by mail or from the sheet
// market, and one number such as Count=2000000000 would otherwise keep the program busy, or
// fill its memory, at every start. The bounds lie far above what any real sheet uses (a few
// tables of a few dozen columns, a few dozen end fields and rows).
namespace Durvan::SheetLimits
{
// The configuration text; real ones are a few tens of kilobytes.
inline constexpr qsizetype MAX_CONFIG_BYTES = 1024 * 1024;
inline constexpr int MAX_TABLE_COLUMNS = 256;
inline constexpr int MAX_DEFAULT_ROWS = 1000;
inline constexpr int MAX_END_FIELDS = 256;
// Items of one list value (groups, source tables, constant columns and rows, sums, dates).
inline constexpr int MAX_LIST_ITEMS = 1000;
// Row heights, widths and caption widths, in pixels; margins in the layout's units; percentages.
inline constexpr int MAX_PIXELS = 10000;
inline constexpr int MAX_MARGIN = 1000;
inline constexpr int MAX_PERCENT = 100;
// Fonts a pack carries.
inline constexpr int MAX_FONTS = 64;
} // namespace Durvan::SheetLimits

namespace Durvan
{
// A sheet over one of the bounds. The message is the user's, in Persian, naming what is wrong;
// the reader puts the sheet's name in front of it (SheetRefusedMessage).
class SheetLimitError : public SheetConfigError
{
public:
    using SheetConfigError::SheetConfigError;
};

// Throws SheetLimitError when `value` lies outside [low, high]; `what` says in Persian which
// value of the sheet it is.
void CheckSheetBound(qint64 value, qint64 low, qint64 high, const QString &what);

// "The sheet «name» cannot be opened: …", for the installer and the window alike.
QString SheetRefusedMessage(const QString &sheetName, const QString &why);
} // namespace Durvan
