/*
 * Reads .xls workbooks with freexl in guarded steps. boundedFile loads the bytes and measures the
 * work freexl would do, refusing a workbook with too many declared cells. For a cell reading it
 * may also write a copy in which far dates become plain numbers. worksheet then checks every
 * sheet's size on a shallow opening, and only after that opens the file in full and reads one
 * sheet cell by cell into a SheetBuilder. sheetNames stops after the first step and a shallow
 * opening.
 */
#include <algorithm>

#include <freexl.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "exchange/XlsDirect.h"

#include "exchange/WorkbookParts.h"
#include "exchange/XlsWorkload.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::XlsDirect
{
using namespace WorkbookParts;

namespace
{
// Progress is reported on row 0 and on every 256th row after it.
constexpr unsigned PROGRESS_EVERY_ROWS = 256;

// One freexl handle, closed whatever happens (freexl asks for a close after a failed open too).
class XlsHandle
{
public:
    XlsHandle() = default;
    ~XlsHandle() { freexl_close(m_handle); }
    XlsHandle(const XlsHandle &) = delete;
    XlsHandle &operator=(const XlsHandle &) = delete;

    const void *handle() const { return m_handle; }
    // out() gives freexl the slot to fill on opening, so the destructor closes whatever handle
    // freexl stored there.
    const void **out() { return &m_handle; }

private:
    const void *m_handle = nullptr;
};

// The file freexl is to read, once its work is known to be bounded: the one given, or (for the
// cells) a copy in `copies` in which numbers no date can have are plain numbers.
Result<QString> boundedFile(const QString &path, const WorkbookLimits &limits, bool cells, const QTemporaryDir &copies)
{
    const Result<QByteArray> bytes = readFile(path, limits);
    if (!bytes)
        return bytes.error();
    const Result<XlsWorkload::Workload> work = XlsWorkload::Measure(bytes.value());
    if (!work)
        return error(ExchangeError::Unreadable, u"not a readable .xls workbook: %1"_s.arg(work.error().message));
    // freexl lays out every sheet at once, whichever is read.
    if (work.value().declaredCells > static_cast<quint64>(limits.maxCells))
        return error(ExchangeError::TooLarge,
                     u"the workbook's sheets lay out %1 cells"_s.arg(work.value().declaredCells));
    // Names need no cell values, and a file without far number formats needs no copy, so in either
    // case the given path is read as it is.
    if (!cells || work.value().farNumberFormats.isEmpty())
        return path;
    // The copy lives in the caller's temporary folder and is deleted with it. Both callers declare
    // `copies` before the freexl handle, so the folder outlives the handle.
    const QString copy = copies.filePath(u"workbook.xls"_s);
    QFile out(copy);
    const QByteArray plain = XlsWorkload::WithoutFarDates(bytes.value(), work.value());
    if (!copies.isValid() || !out.open(QIODevice::WriteOnly) || out.write(plain) != plain.size() || !out.flush())
        return error(ExchangeError::FileAccess, u"no room for a copy of the workbook"_s);
    return copy;
}

// A missing file becomes FileAccess. Any other non-OK code becomes Unreadable, with the code in
// the message.
Result<void> opened(int code)
{
    if (code == FREEXL_OK)
        return {};
    if (code == FREEXL_FILE_NOT_FOUND)
        return error(ExchangeError::FileAccess, u"the file cannot be opened"_s);
    return error(ExchangeError::Unreadable, u"not a readable .xls workbook (freexl %1)"_s.arg(code));
}

Result<QStringList> namesOf(const void *handle)
{
    unsigned int count = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        return error(ExchangeError::Unreadable, u"cannot count the sheets"_s);
    QStringList names;
    // Sheet indices go to freexl as unsigned short, so at most 65536 names are read, whatever the
    // count says.
    for (unsigned int i = 0; i < count && i <= 0xFFFF; ++i)
    {
        const char *name = nullptr;
        if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &name) != FREEXL_OK)
            return error(ExchangeError::Unreadable, u"cannot read the name of sheet %1"_s.arg(i));
        names.append(QString::fromUtf8(name ? name : ""));
    }
    return names;
}

// freexl keeps every cell of every sheet in memory once the file is opened in full, so the
// dimensions are checked on a first, shallow opening.
Result<void> checkDimensions(const QString &path, const WorkbookLimits &limits)
{
    XlsHandle info;
    if (const Result<void> ok = opened(freexl_open_info(QFile::encodeName(path).constData(), info.out())); !ok)
        return ok;
    const Result<QStringList> names = namesOf(info.handle());
    if (!names)
        return names.error();
    // A sheet whose size cannot be read is skipped here. Only the sheet actually being read fails
    // on that later.
    for (qsizetype i = 0; i < names.value().size(); ++i)
    {
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_select_active_worksheet(info.handle(), static_cast<unsigned short>(i)) != FREEXL_OK
            || freexl_worksheet_dimensions(info.handle(), &rows, &cols) != FREEXL_OK)
            continue;
        // Rows count on their own, as the workload's measure counts them.
        if (cols > limits.maxColumns || static_cast<qint64>(rows) * std::max<qint64>(cols, 1) > limits.maxCells)
            return error(ExchangeError::TooLarge, u"sheet %1 is %2 x %3 cells"_s.arg(i).arg(rows).arg(cols));
    }
    return {};
}

// Integers come out in decimal, doubles through NumberCellText, and text and time as freexl gives
// them. Any other type, such as an empty cell, gives an empty text.
QString cellText(const FreeXL_CellValue &cell)
{
    switch (cell.type)
    {
    case FREEXL_CELL_INT:
        return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return NumberCellText(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(cell.value.text_value ? cell.value.text_value : "");
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    {
        // "yyyy-mm-dd", with the time after it for a date and time.
        QString text = QString::fromUtf8(cell.value.text_value ? cell.value.text_value : "").left(10);
        return text.replace(u'-', u'/');
    }
    default:
        return {};
    }
}
} // namespace

Result<QStringList> sheetNames(const QString &path, const WorkbookLimits &limits)
{
    const QTemporaryDir copies;
    const Result<QString> file = boundedFile(path, limits, false, copies);
    if (!file)
        return file.error();
    XlsHandle info;
    if (const Result<void> ok = opened(freexl_open_info(QFile::encodeName(file.value()).constData(), info.out())); !ok)
        return ok.error();
    const Result<QStringList> names = namesOf(info.handle());
    // A workbook without sheets is refused here, although namesOf itself accepts an empty list.
    if (names && names.value().isEmpty())
        return error(ExchangeError::Unreadable, u"the workbook has no sheet"_s);
    return names;
}

Result<Worksheet> worksheet(const QString &path, int sheetIndex, const WorkbookLimits &limits,
                            const ReadProgress &progress)
{
    const QTemporaryDir copies;
    const Result<QString> file = boundedFile(path, limits, true, copies);
    if (!file)
        return file.error();
    // The dimensions are checked on the file freexl will actually read, which is the copy when one
    // was made.
    if (const Result<void> ok = checkDimensions(file.value(), limits); !ok)
        return ok.error();
    XlsHandle book;
    if (const Result<void> ok = opened(freexl_open(QFile::encodeName(file.value()).constData(), book.out())); !ok)
        return ok.error();
    const Result<QStringList> names = namesOf(book.handle());
    if (!names)
        return names.error();
    // Checking against the names list keeps the unsigned short cast below from wrapping.
    if (sheetIndex < 0 || sheetIndex >= names.value().size())
        return error(ExchangeError::Unreadable, u"the workbook has no sheet %1"_s.arg(sheetIndex));
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_select_active_worksheet(book.handle(), static_cast<unsigned short>(sheetIndex)) != FREEXL_OK
        || freexl_worksheet_dimensions(book.handle(), &rows, &cols) != FREEXL_OK)
        return error(ExchangeError::Unreadable, u"cannot open sheet %1"_s.arg(sheetIndex));

    SheetBuilder builder(limits);
    // A sheet without columns has no cell to read, however many rows it claims.
    const unsigned int rowsToRead = cols == 0 ? 0 : rows;
    for (unsigned int r = 0; r < rowsToRead; ++r)
    {
        // The percent is computed in 64 bits because r*100 overflows 32 bits past about 42.9
        // million rows. For example, row 512 of 1024 reports 50. With no rows the loop never runs,
        // so nothing divides by zero.
        if (progress && r % PROGRESS_EVERY_ROWS == 0 && !progress(static_cast<int>(qint64(r) * 100 / rowsToRead)))
            return error(ExchangeError::Cancelled, u"cancelled"_s);
        for (unsigned short c = 0; c < cols; ++c)
        {
            FreeXL_CellValue cell;
            // A cell that cannot be read stays empty.
            if (freexl_get_cell_value(book.handle(), r, c, &cell) != FREEXL_OK)
                continue;
            // When the builder refuses a cell, finish is called only to take its error, and the
            // rows read so far are dropped.
            if (!builder.add(r, c, cellText(cell)))
                return builder.finish({}).error();
        }
    }
    // 100 is reported once every row is read, also for an empty sheet, which gives a last chance
    // to cancel.
    if (progress && !progress(100))
        return error(ExchangeError::Cancelled, u"cancelled"_s);
    return builder.finish(names.value().at(sheetIndex));
}
} // namespace Durvan::XlsDirect
