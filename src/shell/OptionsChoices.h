#pragma once

#include <QString>
#include <QStringList>

#include "exchange/CsvWriter.h"
#include "foundation/ColorUtils.h"

// The fixed choices of the options window and what they stand for.
namespace Durvan
{
// The boxes of the export page as the per-sheet settings keep them.
struct CsvChoices
{
    int delimiter = 0; // "Tab", ",", "|", ";"
    int textIdent = 0; // double quote, "'", "`"
    int lineEnd = 0;   // "CRLF", "CR", "LF"
    bool onlyTable = false;
    bool allIsText = false;
    bool headerFooter = true;
};
QStringList CsvDelimiterItems();
QStringList CsvTextIdentItems();
QStringList CsvLineEndItems();
// What the exports write by those choices; an index out of range counts as the first item.
TCSVConfig GetCSVConfig(const CsvChoices &choices);

// "0" to "10": the decimals shown.
QStringList DecimalPlacesItems();
// The rounding steps of the final amount, "0" for none.
QStringList RoundItems();
// The file-name patterns offered for new files, the first one empty.
QStringList DefaultFileNameItems();

// The customers' root folder with a trailing delimiter; empty stays empty.
QString GetCustRootFolder(const QString &folder);

// "No colour of its own": the value the colour boxes hold for their default entry.
constexpr TColor DEFAULT_COLOR_VALUE = 0x20000000;
// The printed number's and total's colour as its caption holds it ("clDefault", or hexadecimal
// digits of a $BBGGRR value); anything unreadable is the default.
TColor ColorOfCaption(const QString &caption);
// The colour as such a caption keeps it: eight upper-case hexadecimal digits.
QString CaptionOfColor(TColor color);
} // namespace Durvan
