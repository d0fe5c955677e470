#pragma once

#include <QString>
#include <QStringList>

#include "exchange/CsvWriter.h"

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
} // namespace Durvan
