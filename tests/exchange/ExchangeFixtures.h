#pragma once

#include <functional>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "support/QtPrinters.h"

struct lxw_workbook;
struct lxw_worksheet;

// Small spreadsheets made by the tests themselves: with libxlsxwriter directly (so the reader is
// not only checked against our own writer), with Python's xlwt for ".xls", and read back with
// Python's openpyxl.
namespace ExchangeFixtures
{
void writeBytes(const QString &path, const QByteArray &bytes);
QByteArray readBytes(const QString &path);

// Builds a workbook at path; `fill` adds sheets and cells.
void makeXlsx(const QString &path, const std::function<void(lxw_workbook *book)> &fill, bool constantMemory = false);

// A zip holding one worksheet whose XML is `sheetXml`, with the parts a workbook needs around it.
QByteArray zipWorkbook(const QByteArray &sheetXml);
// The same, with a sheet XML of head, `count` times body and tail, made without holding it: a
// sheet of hundreds of megabytes that is small on disk and quick to make. With SharedStrings the
// repeated part is the workbook's shared strings, beside a sheet of one cell.
enum class RepeatedPart
{
    Sheet,
    SharedStrings,
};
QByteArray zipWorkbookRepeated(const QByteArray &head, const QByteArray &body, qint64 count, const QByteArray &tail,
                               RepeatedPart part = RepeatedPart::Sheet);
// Sets the uncompressed size that the zip's headers declare for every entry.
void lieAboutSizes(QByteArray &zip, quint32 size);
// A sheet of `rows` rows of `cols` inline texts "x".
QByteArray sheetXmlWithRows(int rows, int cols);

// Runs tests/exchange/workbook_fixtures.py with the arguments; its standard output.
QByteArray runFixtureScript(const QStringList &args);
// What openpyxl reads of the first sheet of a workbook.
QJsonObject openpyxlSheet(const QString &path);
// The texts of a JSON list.
QStringList jsonTexts(const QJsonArray &array);
} // namespace ExchangeFixtures
