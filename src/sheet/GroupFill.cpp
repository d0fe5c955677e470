#include "sheet/GroupFill.h"

#include <algorithm>
#include <array>

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "sheet/FormulaHost.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
// Bytes 0x80 to 0xFF of code page 1256.
constexpr std::array<char16_t, 128> CP1256_HIGH = {
    0x20AC, 0x067E, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0679, 0x2039, 0x0152,
    0x0686, 0x0698, 0x0688, 0x06AF, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x06A9, 0x2122,
    0x0691, 0x203A, 0x0153, 0x200C, 0x200D, 0x06BA, 0x00A0, 0x060C, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x06BE, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x061B, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x061F, 0x06C1,
    0x0621, 0x0622, 0x0623, 0x0624, 0x0625, 0x0626, 0x0627, 0x0628, 0x0629, 0x062A, 0x062B, 0x062C, 0x062D,
    0x062E, 0x062F, 0x0630, 0x0631, 0x0632, 0x0633, 0x0634, 0x0635, 0x0636, 0x00D7, 0x0637, 0x0638, 0x0639,
    0x063A, 0x0640, 0x0641, 0x0642, 0x0643, 0x00E0, 0x0644, 0x00E2, 0x0645, 0x0646, 0x0647, 0x0648, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x0649, 0x064A, 0x00EE, 0x00EF, 0x064B, 0x064C, 0x064D, 0x064E, 0x00F4,
    0x064F, 0x0650, 0x00F7, 0x0651, 0x00F9, 0x0652, 0x00FB, 0x00FC, 0x200E, 0x200F, 0x06D2};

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

QString DecodeArabicCodePage(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes)
    {
        const auto byte = static_cast<unsigned char>(c);
        text += byte < 0x80 ? QChar(char16_t(byte)) : QChar(CP1256_HIGH.at(byte - 0x80u));
    }
    return text;
}

QList<QPoint> VisitingOrder(QList<QPoint> cells)
{
    std::sort(cells.begin(), cells.end(), [](const QPoint &a, const QPoint &b) {
        return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
    });
    return cells;
}

Result<void> ReadTextFileLines(const QString &path, QStringList &lines)
{
    lines.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return makeError(1, file.errorString());
    const QByteArray bytes = file.readAll();
    const bool complete = file.error() == QFileDevice::NoError;
    static const QByteArray bom("\xEF\xBB\xBF");
    if (bytes.startsWith(bom))
        lines = splitLines(QString::fromUtf8(bytes.mid(bom.size())));
    else
    {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(bytes);
        lines = splitLines(utf8.hasError() ? DecodeArabicCodePage(bytes) : text);
    }
    if (!complete)
        return makeError(2, file.errorString());
    return {};
}

GroupFillOutcome GroupFillCells(FormulaGrid &grid, const QList<QPoint> &cells, const GroupFillParams &params)
{
    const QList<QPoint> order = VisitingOrder(cells);
    switch (params.mode)
    {
    case GroupFillMode::Text: {
        const QString text = params.text.trimmed();
        for (const QPoint &cell : order)
            grid.SetCell(cell.x(), cell.y(), text);
        return GroupFillOutcome::Filled;
    }
    case GroupFillMode::Number: {
        qint64 v = params.firstNumber;
        for (const QPoint &cell : order)
        {
            grid.SetCell(cell.x(), cell.y(), QString::number(v));
            v += params.step;
        }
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
        grid.SetCell(cell.x(), cell.y(), lines.at(k));
        k += params.step;
    }
    return read ? GroupFillOutcome::Filled : GroupFillOutcome::ReadFailed;
}
} // namespace Durvan
