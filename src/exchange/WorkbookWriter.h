#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include "foundation/Result.h"

namespace Durvan
{
// How one cell looks. Borders are not set here: a box drawn round a range gives its cells the
// edges they need.
struct CellStyle
{
    enum class HAlign
    {
        General,
        Left,
        Center,
        Right
    };
    enum class VAlign
    {
        Default,
        Top,
        Center,
        Bottom
    };

    bool bold = false;
    bool italic = false;
    QString fontName;    // empty: the workbook's default
    double fontSize = 0; // 0: the default
    HAlign hAlign = HAlign::General;
    VAlign vAlign = VAlign::Default;

    bool operator==(const CellStyle &) const = default;
};

// A name a spreadsheet program accepts for a sheet: at most 31 characters, none of []:*?/\,
// no "'" at either end, never empty ("Sheet1" then).
QString ValidSheetName(const QString &name);

// One ".xlsx" workbook of one sheet, built in memory and written whole by save(): cells as text,
// merged ranges, thick boxes round ranges, right to left, for printing without grid lines and
// centred across the page. Rows and columns count from 0.
class WorkbookWriter
{
public:
    explicit WorkbookWriter(const QString &sheetName);

    const QString &sheetName() const { return m_sheetName; }
    void setRightToLeft(bool on) { m_rightToLeft = on; }

    // A later write to the same cell replaces the earlier one.
    void write(int row, int col, const QString &text, const CellStyle &style = {});
    void writeRow(int row, int firstCol, const QStringList &texts, const CellStyle &style = {});
    // One text across columns of one row (the sheet is written row by row); a range of one cell
    // is written as a plain cell.
    void merge(int row, int firstCol, int lastCol, const QString &text, const CellStyle &style = {});
    // A thick grey line round the range.
    void box(int firstRow, int firstCol, int lastRow, int lastCol);

    // Written beside the target and renamed over it, so a failure leaves any old file as it was.
    Result<void> save(const QString &path) const;

private:
    struct Cell
    {
        QString text;
        CellStyle style;
    };
    struct Range
    {
        int firstRow, firstCol, lastRow, lastCol;
        QString text;
        CellStyle style;
    };

    static quint64 key(int row, int col) { return (quint64(quint32(row)) << 32) | quint32(col); }

    QString m_sheetName;
    bool m_rightToLeft = true;
    QMap<quint64, Cell> m_cells;
    QList<Range> m_merges;
    QList<Range> m_boxes;
};
} // namespace Durvan
