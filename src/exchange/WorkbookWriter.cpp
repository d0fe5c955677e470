/*
 * Collects one sheet's cells, merges and boxes in memory and writes them as an .xlsx through
 * libxlsxwriter in save(). The recording calls only store entries in m_cells, m_merges and
 * m_boxes, keyed by a 64-bit row-then-column number, and nothing reaches disk before save. save
 * checks ranges and turns each box into per-cell border flags. It sorts everything into row order
 * for the workbook's constant-memory mode and shares one format per distinct look through
 * FormatCache. It writes into a hidden temporary file that is renamed over the target only when
 * every step succeeded.
 */
#include "exchange/WorkbookWriter.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <tuple>
#include <vector>

#include <xlsxwriter.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include "exchange/Workbook.h"
#include "foundation/DiskFull.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
// These are the xlsx limits: 31 characters for a sheet name, 32767 characters per cell, and
// 0-based last indices of a 1048576 x 16384 grid.
constexpr int MAX_SHEET_NAME = 31;
constexpr int MAX_CELL_TEXT = 32767;
constexpr int LAST_ROW = 1'048'575;
constexpr int LAST_COL = 16'383;
// The palette's colour 16, a mid grey.
constexpr lxw_color_t BOX_COLOR = 0x808080;
constexpr double MIN_COLUMN_WIDTH = 9;
constexpr double MAX_COLUMN_WIDTH = 60;

// Bit flags for the sides of a cell on a box outline. A corner cell carries two of them, and a
// single-cell box gives 1|2|4|8 = 15.
enum Edge : unsigned
{
    Top = 1,
    Bottom = 2,
    Left = 4,
    Right = 8,
};

Error writeError(const QString &detail)
{
    return makeError(ExchangeErrorCode(ExchangeError::WriteFailed), detail);
}

// libxlsxwriter's formats live as long as the workbook; one per look in use.
class FormatCache
{
public:
    explicit FormatCache(lxw_workbook *book) : m_book(book) {}

    // Returns null for the default look without borders, so such cells are written without a
    // format. Any other combination of the six style fields and the edge bits gets one format,
    // built on first use and found again by its key text afterwards. The workbook owns the
    // formats, so the cache only holds pointers into it.
    lxw_format *get(const CellStyle &style, unsigned edges)
    {
        if (style == CellStyle() && edges == 0)
            return nullptr;
        const QString key = u"%1|%2|%3|%4|%5|%6|%7"_s.arg(style.bold)
                                .arg(style.italic)
                                .arg(style.fontName)
                                .arg(style.fontSize)
                                .arg(static_cast<int>(style.hAlign))
                                .arg(static_cast<int>(style.vAlign))
                                .arg(edges);
        if (lxw_format *known = m_formats.value(key))
            return known;
        lxw_format *format = workbook_add_format(m_book);
        if (style.bold)
            format_set_bold(format);
        if (style.italic)
            format_set_italic(format);
        if (!style.fontName.isEmpty())
            format_set_font_name(format, style.fontName.toUtf8().constData());
        if (style.fontSize > 0)
            format_set_font_size(format, style.fontSize);
        // Horizontal and vertical alignment are separate settings of one format, so both switches
        // may call format_set_align. General and Default leave the library's default.
        switch (style.hAlign)
        {
        case CellStyle::HAlign::Left:
            format_set_align(format, LXW_ALIGN_LEFT);
            break;
        case CellStyle::HAlign::Center:
            format_set_align(format, LXW_ALIGN_CENTER);
            break;
        case CellStyle::HAlign::Right:
            format_set_align(format, LXW_ALIGN_RIGHT);
            break;
        case CellStyle::HAlign::General:
            break;
        }
        switch (style.vAlign)
        {
        case CellStyle::VAlign::Top:
            format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
            break;
        case CellStyle::VAlign::Center:
            format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
            break;
        case CellStyle::VAlign::Bottom:
            format_set_align(format, LXW_ALIGN_VERTICAL_BOTTOM);
            break;
        case CellStyle::VAlign::Default:
            break;
        }
        using SetBorder = void (*)(lxw_format *, uint8_t);
        using SetColor = void (*)(lxw_format *, lxw_color_t);
        // Each side has its own border and colour setter, so edges 5 (Top|Left) give a thick grey
        // top and left border and nothing else.
        static constexpr std::array<std::tuple<Edge, SetBorder, SetColor>, 4> SIDES = {{
            {Top, format_set_top, format_set_top_color},
            {Bottom, format_set_bottom, format_set_bottom_color},
            {Left, format_set_left, format_set_left_color},
            {Right, format_set_right, format_set_right_color},
        }};
        for (const auto &[edge, setBorder, setColor] : SIDES)
        {
            if (edges & edge)
            {
                setBorder(format, LXW_BORDER_THICK);
                setColor(format, BOX_COLOR);
            }
        }
        m_formats.insert(key, format);
        return format;
    }

private:
    lxw_workbook *m_book;
    QHash<QString, lxw_format *> m_formats;
};

// The text is cut by UTF-16 units before encoding, so a longer text is stored shortened.
QByteArray cellBytes(const QString &text)
{
    return text.left(MAX_CELL_TEXT).toUtf8();
}

bool inSheet(int row, int col)
{
    return row >= 0 && row <= LAST_ROW && col >= 0 && col <= LAST_COL;
}
} // namespace

// Characters are replaced first, then leading quotes are stripped, then the name is cut to 31
// characters, then trailing quotes are stripped, so a result can end shorter than 31. For example
// "Q1: [draft]'" becomes "Q1_ _draft_".
QString ValidSheetName(const QString &name)
{
    QString valid;
    for (const QChar c : name)
    {
        static const QString forbidden = u"[]:*?/\\"_s;
        valid += forbidden.contains(c) || c.category() == QChar::Other_Control ? QChar(u'_') : c;
    }
    while (valid.startsWith(u'\''))
        valid.remove(0, 1);
    // Cut by characters, never inside a surrogate pair.
    qsizetype cut = 0;
    // count tracks characters while cut tracks UTF-16 units, and a surrogate pair advances cut by
    // 2, so 31 emoji keep 62 units.
    for (int count = 0; cut < valid.size() && count < MAX_SHEET_NAME; ++count)
        cut += valid.at(cut).isHighSurrogate() && cut + 1 < valid.size() ? 2 : 1;
    valid.truncate(cut);
    while (valid.endsWith(u'\''))
        valid.chop(1);
    if (valid.trimmed().isEmpty())
        return u"Sheet1"_s;
    // The one name a spreadsheet program keeps for itself.
    if (valid.compare(u"History"_s, Qt::CaseInsensitive) == 0)
        valid += u'_';
    return valid;
}

WorkbookWriter::WorkbookWriter(const QString &sheetName) : m_sheetName(ValidSheetName(sheetName))
{
}

void WorkbookWriter::write(int row, int col, const QString &text, const CellStyle &style)
{
    // Only records the cell. An empty text is kept too, so that it can still carry a style or a
    // box edge when saved.
    m_cells.insert(key(row, col), Cell{text, style});
}

void WorkbookWriter::writeRow(int row, int firstCol, const QStringList &texts, const CellStyle &style)
{
    for (qsizetype i = 0; i < texts.size(); ++i)
        write(row, firstCol + static_cast<int>(i), texts.at(i), style);
}

void WorkbookWriter::merge(int row, int firstCol, int lastCol, const QString &text, const CellStyle &style)
{
    // A one-column merge goes through write, so its width and box edges are handled like any
    // cell's. Real merges take no part in column widths.
    if (firstCol == lastCol)
        write(row, firstCol, text, style);
    else
        m_merges.append(Range{row, firstCol, row, lastCol, text, style});
}

void WorkbookWriter::box(int firstRow, int firstCol, int lastRow, int lastCol)
{
    m_boxes.append(Range{firstRow, firstCol, lastRow, lastCol, {}, {}});
}

Result<void> WorkbookWriter::save(const QString &path) const
{
    // Merges and boxes are checked up front because they reach the library only as corners. Single
    // cells are checked later, from their keys.
    for (const Range &range : m_merges + m_boxes)
    {
        if (!inSheet(range.firstRow, range.firstCol) || !inSheet(range.lastRow, range.lastCol))
            return writeError(u"a range lies outside the sheet"_s);
    }

    // Every cell on a box's edge gets its edges, written or not.
    QHash<quint64, unsigned> edges;
    // Visits every cell of each box and keeps only its outline. For a box from (1,1) to (3,2):
    // (1,1) gets Top|Left = 5, (2,2) gets Right = 8 and (3,1) gets Bottom|Left = 6. Overlapping
    // boxes OR their flags together.
    for (const Range &b : m_boxes)
    {
        for (int r = b.firstRow; r <= b.lastRow; ++r)
        {
            for (int c = b.firstCol; c <= b.lastCol; ++c)
            {
                const unsigned e = (r == b.firstRow ? unsigned(Top) : 0u) | (r == b.lastRow ? unsigned(Bottom) : 0u)
                                   | (c == b.firstCol ? unsigned(Left) : 0u) | (c == b.lastCol ? unsigned(Right) : 0u);
                if (e != 0)
                    edges[key(r, c)] |= e;
            }
        }
    }
    // Everything to write in sheet order: the workbook is streamed row by row, which keeps a
    // large table quick and small in memory. A merge stands at its first cell.
    struct Item
    {
        quint64 key;
        qsizetype merge; // -1 for a cell
    };
    std::vector<Item> items;
    items.reserve(static_cast<std::size_t>(m_cells.size() + edges.size() + m_merges.size()));
    for (auto it = m_cells.keyBegin(); it != m_cells.keyEnd(); ++it)
        items.push_back({*it, -1});
    // Addresses that only carry edges become blank items. Addresses already in m_cells are
    // skipped, so no address is listed twice as a cell.
    for (auto it = edges.keyBegin(); it != edges.keyEnd(); ++it)
    {
        if (!m_cells.contains(*it))
            items.push_back({*it, -1});
    }
    for (qsizetype i = 0; i < m_merges.size(); ++i)
        items.push_back({key(m_merges.at(i).firstRow, m_merges.at(i).firstCol), i});
    // The row sits in the high 32 bits and the column in the low, so ordering by key orders by
    // row, then column. The stable sort keeps a cell ahead of a merge with the same first cell,
    // because cells were pushed first.
    std::stable_sort(items.begin(), items.end(), [](const Item &x, const Item &y) { return x.key < y.key; });

    const QFileInfo target(path);
    // A hidden, randomly suffixed file sits in the target's own folder, so the final rename stays
    // on one file system.
    const QString temp = target.absolutePath() + u"/."_s + target.fileName() + u".tmp"_s
                         + QString::number(QRandomGenerator::global()->generate(), 16);
    const QByteArray tempName = QFile::encodeName(temp);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(tempName.constData(), &options);
    if (!book)
        return writeError(u"cannot start a workbook in %1"_s.arg(target.absolutePath()));
    // If the library refuses the name, the sheet takes the library's default name instead of
    // failing the save.
    lxw_worksheet *sheet = workbook_add_worksheet(book, m_sheetName.toUtf8().constData());
    if (!sheet)
        sheet = workbook_add_worksheet(book, nullptr);
    if (m_rightToLeft)
        worksheet_right_to_left(sheet);
    worksheet_gridlines(sheet, LXW_SHOW_SCREEN_GRIDLINES);
    worksheet_center_horizontally(sheet);

    // Each column as wide as its longest text, within bounds.
    QHash<int, int> widest;
    // Text length is counted in UTF-16 units. A longest text of 20 gives 20*1.1+2 = 24, a text of
    // 3 gives 5.3, which is raised to 9, and a text of 60 gives 68, which is lowered to 60.
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it)
    {
        const int col = int(it.key() & 0xFFFFFFFFu);
        widest[col] = std::max(widest.value(col), int(it->text.size()));
    }
    for (auto it = widest.cbegin(); it != widest.cend(); ++it)
    {
        const double width = std::clamp(it.value() * 1.1 + 2, MIN_COLUMN_WIDTH, MAX_COLUMN_WIDTH);
        worksheet_set_column(sheet, lxw_col_t(it.key()), lxw_col_t(it.key()), width, nullptr);
    }

    FormatCache formats(book);
    lxw_error failure = LXW_NO_ERROR;
    for (const Item &item : items)
    {
        const auto row = static_cast<lxw_row_t>(item.key >> 32);
        const auto col = static_cast<lxw_col_t>(item.key & 0xFFFFFFFFu);
        // A negative address wrapped round in the key, so it is caught here too.
        if (row > static_cast<lxw_row_t>(LAST_ROW) || col > static_cast<lxw_col_t>(LAST_COL))
        {
            failure = LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
            break;
        }
        if (item.merge >= 0)
        {
            const Range &m = m_merges.at(item.merge);
            failure = worksheet_merge_range(sheet, row, col, lxw_row_t(m.lastRow), lxw_col_t(m.lastCol),
                                            cellBytes(m.text).constData(), formats.get(m.style, 0));
        }
        else
        {
            // An edge-only address is not in m_cells, so value() yields an empty unstyled cell,
            // and its edge flags alone decide the format.
            const Cell cell = m_cells.value(item.key);
            lxw_format *format = formats.get(cell.style, edges.value(item.key));
            // An empty cell is written only when it has a format to show. A plain empty cell is
            // left out of the file.
            if (cell.text.isEmpty())
                failure = format ? worksheet_write_blank(sheet, row, col, format) : LXW_NO_ERROR;
            else
                failure = worksheet_write_string(sheet, row, col, cellBytes(cell.text).constData(), format);
        }
        if (failure != LXW_NO_ERROR)
            break;
    }
    errno = 0;
    const lxw_error closed = workbook_close(book);
    // A close error counts only if writing went well. An earlier failure keeps its own reason,
    // though the close still runs.
    if (failure == LXW_NO_ERROR)
    {
        failure = closed;
        // Asked before the temporary goes, which gives its room back.
        if (failure != LXW_NO_ERROR && RanOutOfRoom(nullptr, target.absolutePath()))
        {
            QFile::remove(temp);
            return writeError(DISK_FULL_TEXT);
        }
    }
    if (failure != LXW_NO_ERROR)
    {
        QFile::remove(temp);
        return writeError(QString::fromUtf8(lxw_strerror(failure)));
    }
    // errno is read before QFile::remove, which could change it.
    if (std::rename(tempName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
    {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temp);
        return writeError(why);
    }
    return {};
}
} // namespace Durvan
