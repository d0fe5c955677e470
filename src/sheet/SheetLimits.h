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

// The whole sheet. The bounds above each hold one value; these hold what the values add up to,
// so that a sheet inside all of them at once (a hundred tables of 256 columns and 1,000 rows, a
// print layout of thousands of bands) cannot cost seconds and hundreds of megabytes at every
// start. Any sheet inside them opens in well under two seconds and 300 MB; the sample sheet uses
// a few hundredths of each.
//
// Cells of all tables together: each table's columns times its rows, and one more per row for
// the row itself (a table of no columns still has rows to walk). A table that gathers other
// tables' rows counts the rows it can gather. Each table counts TABLE_CELLS more for itself: its
// grid, page and formula sets cost about as much at a start as that many cells, so that a sheet
// has twenty tables at most (real ones have one to five).
inline constexpr qint64 MAX_SHEET_CELLS = 100'000;
inline constexpr qint64 TABLE_CELLS = 5'000;
// Elements of the print layout: its pages, bands, objects and highlights.
inline constexpr qint64 MAX_LAYOUT_OBJECTS = 5'000;
// The pack, every entry in it; and what the layout's pictures take once drawn, four bytes a
// pixel, since a small picture file may stand for a huge picture.
inline constexpr qint64 MAX_SHEET_BYTES = 16 * 1024 * 1024;
inline constexpr qint64 MAX_PICTURE_BYTES = 64 * 1024 * 1024;

// The error codes with which a sheet's report (ISheetReport::Load) refuses a layout past the
// budget: too many elements, or pictures too large once drawn. It stops as soon as it gets there.
inline constexpr int LAYOUT_TOO_MANY_OBJECTS = 2;
inline constexpr int LAYOUT_PICTURES_TOO_LARGE = 3;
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

// Why a sheet past its whole budget is refused; the reader puts the sheet's name in front.
QString SheetCellsOverBudget(qint64 cells, qint64 budget, qint64 tableCells);
QString LayoutObjectsOverBudget(qint64 budget);
QString LayoutPicturesOverBudget(qint64 budget);
QString SheetBytesOverBudget(qint64 bytes, qint64 budget);
} // namespace Durvan
