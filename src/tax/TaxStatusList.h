#pragma once

#include <QString>
#include <QStringList>

#include "tax/ITaxServices.h"
#include "tax/LevycoreValidation.h"
#include "tax/TaxQueueTypes.h"

// The text of the status list dialog and the rows its callers build, without the dialog.

using StatusListCaptions = QStringList;

// A row with no caption and one empty cell.
void AddBlankLine(TStatusListData &data);

// The memo's text: an optional header line of the captions, then for each row its caption line
// (when it has one) and the line of its cells, lines joined by a line feed.
QString StatusListText(const StatusListCaptions &captions, const TStatusListData &data);

// The rows of a validation log: errors, a blank row, warnings; information is left out.
TStatusListData LogsStatusListData(const TLCLogs &logs);

// The rows of one queued row's send status, and the message above them.
TStatusListData StatusDetailsData(const TDataItem &item);
QString StatusDetailsMessage();
QString StatusDetailsHelpKeyword();
QString NothingToShowText();
QString LogsErrorMessage();
