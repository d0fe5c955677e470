#include "sheet/GroupFill.h"

#include <algorithm>

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringDecoder>

#include "foundation/CappedFileRead.h"
#include "foundation/CodePage1256.h"
#include "sheet/QVGrideModel.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
QStringList splitLines(const QString &text)
{
    QString normal = text;
    normal.replace(u"\r\n"_s, u"\n"_s);
    normal.replace(u'\r', u'\n');
    QStringList lines = normal.split(u'\n');
    // A final line break ends the last line; it does not start another one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
} // namespace

QList<QPoint> VisitingOrder(QList<QPoint> cells)
{
    std::sort(cells.begin(), cells.end(),
              [](const QPoint &a, const QPoint &b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); });
    return cells;
}

Result<void> ReadTextFileLines(const QString &path, QStringList &lines)
{
    lines.clear();
    // The cells of one invoice never need more; a device or a pipe is refused, not read for ever.
    constexpr qint64 LARGEST_FILL_TEXT = 16 * MEGABYTE;
    const Result<QByteArray> read = ReadFileCapped(path, LARGEST_FILL_TEXT);
    if (!read)
        return read.error();
    const QByteArray &bytes = read.value();
    static const QByteArray bom("\xEF\xBB\xBF");
    if (bytes.startsWith(bom))
        lines = splitLines(QString::fromUtf8(bytes.mid(bom.size())));
    else
    {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(bytes);
        lines = splitLines(utf8.hasError() ? DecodeCodePage1256(bytes) : text);
    }
    return {};
}

GroupFillOutcome GroupFillCells(TQVGrideModel &grid, const QList<QPoint> &cells, const GroupFillParams &params,
                                QList<LeftOutCell> *leftOut)
{
    // What goes where, written at the end as one change through the grid's rule for a user's
    // write, so that a number column takes no text that is no number.
    QMap<std::pair<int, int>, QString> writes;
    const auto write = [&] {
        const QList<LeftOutCell> refused = grid.WriteUserCells(writes);
        if (leftOut)
            leftOut->append(refused);
    };
    const QList<QPoint> order = VisitingOrder(cells);
    switch (params.mode)
    {
    case GroupFillMode::Text:
    {
        const QString text = params.text.trimmed();
        for (const QPoint &cell : order)
            writes.insert({cell.x(), cell.y()}, text);
        write();
        return GroupFillOutcome::Filled;
    }
    case GroupFillMode::Number:
    {
        qint64 v = params.firstNumber;
        for (const QPoint &cell : order)
        {
            writes.insert({cell.x(), cell.y()}, QString::number(v));
            v += params.step;
        }
        write();
        return GroupFillOutcome::Filled;
    }
    case GroupFillMode::FileLines:
        break;
    }
    if (!QFileInfo(params.filePath).isFile())
        return GroupFillOutcome::MissingFile;
    QStringList lines;
    const bool read = ReadTextFileLines(params.filePath, lines).ok();
    qint64 k = 0;
    for (const QPoint &cell : order)
    {
        if (k < 0 || k >= lines.size())
            break;
        writes.insert({cell.x(), cell.y()}, lines.at(k));
        k += params.step;
    }
    write();
    return read ? GroupFillOutcome::Filled : GroupFillOutcome::ReadFailed;
}
} // namespace Durvan
