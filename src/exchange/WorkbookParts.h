#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include "exchange/Workbook.h"

// The pieces the three readers share; not part of the library's interface.
namespace Durvan::WorkbookParts
{
Error error(ExchangeError kind, const QString &detail);

// Collects the cells of one sheet as they are read, in any order, and makes the used range of
// them. Column and cell caps are checked as cells arrive, so an oversize sheet stops early.
class SheetBuilder
{
public:
    explicit SheetBuilder(const WorkbookLimits &limits) : m_limits(limits) {}

    // row and col from 0; an empty text is no cell. False (with the error kept) past a limit.
    bool add(qint64 row, qint64 col, QString text);
    Result<Worksheet> finish(QString name);
    // Counts memory the reading keeps (shared strings, decoded text) against the held-bytes cap;
    // false (with the error kept) past it.
    bool charge(qint64 bytes);
    // What may still be kept, in UTF-16 characters.
    qint64 charactersLeft() const { return std::max<qint64>(0, (m_limits.maxHeldBytes - m_held) / 2); }

    // What a text costs held in a list: its list slot twice over (the room a growing list keeps),
    // its block's header with the allocator's own, and its characters.
    static qint64 textCost(qsizetype characters) { return 96 + 2 * static_cast<qint64>(characters); }

private:
    struct Cell
    {
        int row;
        int col;
        QString text;
    };

    WorkbookLimits m_limits;
    std::vector<Cell> m_cells;
    int m_minRow = 0, m_maxRow = -1, m_minCol = 0, m_maxCol = -1;
    qint64 m_held = 0;
    std::optional<Error> m_error;
};

// Opens the file for reading: a regular file only, refused past the file limit.
Result<void> openChecked(const QString &path, QFile &file, const WorkbookLimits &limits);
// The whole file, refused past the file limit.
Result<QByteArray> readFile(const QString &path, const WorkbookLimits &limits);

Result<QStringList> xlsxSheetNames(const QByteArray &bytes, const WorkbookLimits &limits);
Result<Worksheet> xlsxWorksheet(const QByteArray &bytes, int sheetIndex, const WorkbookLimits &limits,
                                const ReadProgress &progress);

Result<QStringList> xlsSheetNames(const QString &path, const WorkbookLimits &limits);
Result<Worksheet> xlsWorksheet(const QString &path, int sheetIndex, const WorkbookLimits &limits,
                               const ReadProgress &progress);

// A CSV file read from the device (a file, or bytes in a buffer) in pieces: its encoding is UTF-8
// (with or without its byte-order mark) when all of its bytes are valid UTF-8, else code page 1256.
Result<Worksheet> csvWorksheet(QIODevice &device, const QString &name, const WorkbookLimits &limits,
                               const ReadProgress &progress);
} // namespace Durvan::WorkbookParts
