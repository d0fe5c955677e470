#pragma once

#include <functional>

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <ostream>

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

// Runs tests/exchange/workbook_fixtures.py with the arguments; its standard output.
QByteArray runFixtureScript(const QStringList &args);
// What openpyxl reads of the first sheet of a workbook.
QJsonObject openpyxlSheet(const QString &path);
} // namespace ExchangeFixtures

// Readable failures: QString and lists of it print as UTF-8.
void PrintTo(const QString &text, std::ostream *out);
