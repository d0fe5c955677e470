#include "exchange/Workbook.h"

#include <charconv>
#include <cmath>

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include "exchange/WorkbookParts.h"
#include "foundation/CappedFileRead.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace WorkbookParts
{
Error error(ExchangeError kind, const QString &detail)
{
    return makeError(ExchangeErrorCode(kind), detail);
}

bool SheetBuilder::add(qint64 row, qint64 col, QString text)
{
    if (m_error)
        return false;
    if (text.isEmpty())
        return true;
    if (row < 0 || col < 0)
    {
        m_error = error(ExchangeError::Unreadable, u"a cell lies before A1"_s);
        return false;
    }
    if (col >= m_limits.maxColumns || row > std::numeric_limits<int>::max() - 1)
    {
        m_error =
            error(ExchangeError::TooLarge, u"a cell lies past column %1 or the last row"_s.arg(m_limits.maxColumns));
        return false;
    }
    const int r = static_cast<int>(row);
    const int c = static_cast<int>(col);
    if (m_maxRow < 0)
    {
        m_minRow = m_maxRow = r;
        m_minCol = m_maxCol = c;
    }
    else
    {
        m_minRow = std::min(m_minRow, r);
        m_maxRow = std::max(m_maxRow, r);
        m_minCol = std::min(m_minCol, c);
        m_maxCol = std::max(m_maxCol, c);
    }
    const qint64 cells =
        (static_cast<qint64>(m_maxRow) - m_minRow + 1) * (static_cast<qint64>(m_maxCol) - m_minCol + 1);
    if (cells > m_limits.maxCells)
    {
        m_error = error(ExchangeError::TooLarge, u"the used range passes %1 cells"_s.arg(m_limits.maxCells));
        return false;
    }
    // A cell's slot, counted twice for the room the list keeps for growing; its text only when
    // it owns it (a shared string's text is counted once, with the strings).
    constexpr qint64 CELL_SLOT = 2 * static_cast<qint64>(sizeof(Cell));
    if (!charge(CELL_SLOT + (text.isDetached() ? textCost(text.size()) : 0)))
        return false;
    m_cells.push_back(Cell{r, c, std::move(text)});
    return true;
}

bool SheetBuilder::charge(qint64 bytes)
{
    if (m_error)
        return false;
    m_held += bytes;
    if (m_held <= m_limits.maxHeldBytes)
        return true;
    m_error = error(ExchangeError::TooLarge,
                    u"reading the sheet would keep more than %1 MB in memory"_s.arg(m_limits.maxHeldBytes >> 20));
    return false;
}

Result<Worksheet> SheetBuilder::finish(QString name)
{
    if (m_error)
        return *m_error;
    Worksheet sheet;
    sheet.name = std::move(name);
    if (m_maxRow < 0)
        return sheet;
    sheet.firstRow = m_minRow;
    sheet.firstCol = m_minCol;
    sheet.rowCount = m_maxRow - m_minRow + 1;
    sheet.colCount = m_maxCol - m_minCol + 1;
    // The finished sheet's slots, one per cell of the used range, before they are made.
    constexpr qint64 SLOT = sizeof(QString);
    constexpr qint64 ROW_HEADER = 64;
    if (!charge(static_cast<qint64>(sheet.rowCount) * (sheet.colCount * SLOT + ROW_HEADER)))
        return *m_error;
    sheet.rows = QList<QStringList>(sheet.rowCount, QStringList(sheet.colCount));
    // A cell written twice keeps its last text, as a spreadsheet program would show it.
    for (Cell &cell : m_cells)
        sheet.rows[cell.row - m_minRow][cell.col - m_minCol] = std::move(cell.text);
    m_cells.clear();
    return sheet;
}

Result<void> openChecked(const QString &path, QFile &file, const WorkbookLimits &limits)
{
    // Only a regular file has a size to hold against the cap; a device or a pipe is refused.
    if (const Result<void> opened = OpenRegularFile(path, file); !opened)
        return error(ExchangeError::FileAccess, opened.error().message);
    if (file.size() > limits.maxFileBytes)
        return error(ExchangeError::TooLarge, u"the file is larger than %1 bytes"_s.arg(limits.maxFileBytes));
    return {};
}

Result<QByteArray> readFile(const QString &path, const WorkbookLimits &limits)
{
    QFile file;
    if (const Result<void> opened = openChecked(path, file, limits); !opened)
        return opened.error();
    // One byte past the cap tells a file that grew since it was measured.
    QByteArray bytes = file.read(std::min(file.size(), limits.maxFileBytes) + 1);
    if (file.error() != QFileDevice::NoError)
        return error(ExchangeError::FileAccess, file.errorString());
    if (bytes.size() > limits.maxFileBytes)
        return error(ExchangeError::TooLarge, u"the file is larger than %1 bytes"_s.arg(limits.maxFileBytes));
    return bytes;
}
} // namespace WorkbookParts

int ExchangeErrorCode(ExchangeError error)
{
    return static_cast<int>(error);
}

QString Worksheet::cell(int row, int col) const
{
    if (row < 0 || row >= rows.size())
        return {};
    return rows.at(row).value(col);
}

WorkbookKind WorkbookKindOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"xlsx"_s)
        return WorkbookKind::Xlsx;
    if (suffix == u"xls"_s)
        return WorkbookKind::Xls;
    if (suffix == u"csv"_s)
        return WorkbookKind::Csv;
    return WorkbookKind::Unknown;
}

namespace
{
// The result of `read` over the file's bytes, or why they could not be had.
template <typename T, typename Read>
Result<T> fromBytes(const QString &path, const WorkbookLimits &limits, Read read)
{
    const Result<QByteArray> bytes = WorkbookParts::readFile(path, limits);
    if (!bytes)
        return bytes.error();
    return read(bytes.value());
}

Error notAWorkbook(const QString &path)
{
    return WorkbookParts::error(ExchangeError::Unreadable, u"not a workbook: %1"_s.arg(path));
}
} // namespace

Result<QStringList> ReadSheetNames(const QString &path, const WorkbookLimits &limits)
{
    using namespace WorkbookParts;
    switch (WorkbookKindOf(path))
    {
    case WorkbookKind::Xlsx:
        return fromBytes<QStringList>(path, limits,
                                      [&](const QByteArray &bytes) { return xlsxSheetNames(bytes, limits); });
    case WorkbookKind::Xls:
        return xlsSheetNames(path, limits);
    case WorkbookKind::Csv:
    {
        // The file is opened here too, so that a name is only given for a file that opens.
        QFile file;
        if (const Result<void> opened = openChecked(path, file, limits); !opened)
            return opened.error();
        return QStringList{QFileInfo(path).completeBaseName()};
    }
    case WorkbookKind::Unknown:
        break;
    }
    return notAWorkbook(path);
}

Result<Worksheet> ReadWorksheet(const QString &path, int sheetIndex, const WorkbookLimits &limits,
                                const ReadProgress &progress)
{
    using namespace WorkbookParts;
    switch (WorkbookKindOf(path))
    {
    case WorkbookKind::Xlsx:
        return fromBytes<Worksheet>(path, limits, [&](const QByteArray &bytes) {
            return xlsxWorksheet(bytes, sheetIndex, limits, progress);
        });
    case WorkbookKind::Xls:
        return xlsWorksheet(path, sheetIndex, limits, progress);
    case WorkbookKind::Csv:
    {
        if (sheetIndex != 0)
            return error(ExchangeError::Unreadable, u"a CSV file has one sheet"_s);
        QFile file;
        if (const Result<void> opened = openChecked(path, file, limits); !opened)
            return opened.error();
        return csvWorksheet(file, QFileInfo(path).completeBaseName(), limits, progress);
    }
    case WorkbookKind::Unknown:
        break;
    }
    return notAWorkbook(path);
}

QString NumberCellText(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (value == 0)
        return u"0"_s;
    // Plain decimal text for every finite value, the shortest that reads back as the same
    // number: a cell shows "0.0000001", never "1e-07", whichever reader it came through. The
    // longest such text (the smallest subnormal) is some 330 characters.
    char buffer[400];
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (written.ec != std::errc())
        return QString::number(value, 'f', 17);
    return QString::fromLatin1(buffer, written.ptr - buffer);
}

QString SerialDateText(double serial, bool date1904)
{
    // The last day a spreadsheet program shows as a date, 9999/12/31.
    constexpr double LAST_SERIAL_1900 = 2958465;
    constexpr double LAST_SERIAL_1904 = LAST_SERIAL_1900 - 1462;
    if (!std::isfinite(serial) || serial < 0 || serial >= (date1904 ? LAST_SERIAL_1904 : LAST_SERIAL_1900) + 1)
        return NumberCellText(serial);
    const auto days = static_cast<qint64>(std::floor(serial));
    if (date1904)
        return QDate(1904, 1, 1).addDays(days).toString(u"yyyy/MM/dd"_s);
    // The 1900 system counts a 29 February 1900 that never was, and a day 0 before the first.
    if (days == 0)
        return u"1900/01/00"_s;
    if (days == 60)
        return u"1900/02/29"_s;
    const QDate base = days < 60 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
    return base.addDays(days).toString(u"yyyy/MM/dd"_s);
}
} // namespace Durvan
