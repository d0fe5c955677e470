#pragma once

#include <QStringList>

#include "exchange/Workbook.h"

// freexl itself, for the ".xls" reader program only: the program and the tools read ".xls"
// through that program (XlsReaderProtocol.h), never with these.
namespace Durvan::XlsDirect
{
Result<QStringList> sheetNames(const QString &path, const WorkbookLimits &limits);
Result<Worksheet> worksheet(const QString &path, int sheetIndex, const WorkbookLimits &limits,
                            const ReadProgress &progress);
} // namespace Durvan::XlsDirect
