/*
 * Builds and parses the command line and the byte frames that pass between the workbook library
 * and a separate reader process. Each encoder packs a progress percent, sheet names, a worksheet
 * or an error into a payload with Writer, then wraps it with frame. The receiving side calls
 * TakeFrame on its growing buffer until a whole frame comes off, then hands the payload to the
 * matching decoder. That decoder replays it with Reader and checks every count and length against
 * the payload and the limits. Arguments and ParseArguments agree on the same seven-item list.
 */
#include "exchange/XlsReaderProtocol.h"

#include <algorithm>
#include <limits>

#include <QIODevice>
#include <QtEndian>

using namespace Qt::Literals::StringLiterals;

namespace Durvan::XlsReaderProtocol
{
namespace
{
// The header is one kind byte followed by the payload length as a big-endian 32-bit number.
constexpr int HEAD = 5;

// Example: EncodeProgress(42) yields the header bytes 'P', 0, 0, 0, 1 and then the single byte 42.
QByteArray frame(Frame kind, const QByteArray &payload)
{
    QByteArray out(HEAD, '\0');
    out[0] = static_cast<char>(kind);
    qToBigEndian<quint32>(static_cast<quint32>(payload.size()), out.data() + 1);
    return out + payload;
}

// Payloads are numbers and UTF-8 texts, each text after its length. The reading side checks
// every length against what is left before it takes anything, so a reader turned by a hostile
// file cannot make this process allocate more than the frame it sent.
class Writer
{
public:
    // Every number takes exactly 8 big-endian bytes, so a text of n UTF-8 bytes costs 8 + n.
    Writer &number(qint64 value)
    {
        char bytes[8];
        qToBigEndian<qint64>(value, bytes);
        m_bytes.append(bytes, 8);
        return *this;
    }
    Writer &text(const QString &value)
    {
        const QByteArray utf8 = value.toUtf8();
        number(utf8.size());
        m_bytes += utf8;
        return *this;
    }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

class Reader
{
public:
    // Only a reference is kept, so the array must outlive the Reader; each decoder keeps both in
    // its own scope.
    explicit Reader(const QByteArray &bytes) : m_bytes(bytes) {}
    bool number(qint64 &value)
    {
        if (m_bytes.size() - m_at < 8)
            return false;
        value = qFromBigEndian<qint64>(m_bytes.constData() + m_at);
        m_at += 8;
        return true;
    }
    bool text(QString &value)
    {
        qint64 length = 0;
        // A negative length, or one past the bytes left, is refused before any conversion, so a
        // forged length cannot read beyond the payload.
        if (!number(length) || length < 0 || length > m_bytes.size() - m_at)
            return false;
        value = QString::fromUtf8(m_bytes.constData() + m_at, length);
        m_at += length;
        return true;
    }
    // Every decoder requires this at the end, so trailing bytes make a payload invalid.
    bool atEnd() const { return m_at == m_bytes.size(); }

private:
    const QByteArray &m_bytes;
    qsizetype m_at = 0;
};

} // namespace

QStringList Arguments(const QString &path, int sheetIndex, bool namesOnly, const WorkbookLimits &limits)
{
    // The order must match the indices ParseArguments reads: mode, path, sheet index, then the
    // four limits.
    return {namesOnly ? u"names"_s : u"sheet"_s,
            path,
            QString::number(sheetIndex),
            QString::number(limits.maxFileBytes),
            QString::number(limits.maxUncompressedBytes),
            QString::number(limits.maxColumns),
            QString::number(limits.maxCells)};
}

bool ParseArguments(const QStringList &arguments, Request &request)
{
    // This check runs before any field of request is set.
    if (arguments.size() != 7 || (arguments.at(0) != u"names"_s && arguments.at(0) != u"sheet"_s))
        return false;
    bool ok[5] = {};
    request.namesOnly = arguments.at(0) == u"names"_s;
    request.path = arguments.at(1);
    request.sheetIndex = arguments.at(2).toInt(&ok[0]);
    request.limits.maxFileBytes = arguments.at(3).toLongLong(&ok[1]);
    request.limits.maxUncompressedBytes = arguments.at(4).toLongLong(&ok[2]);
    request.limits.maxColumns = arguments.at(5).toInt(&ok[3]);
    request.limits.maxCells = arguments.at(6).toLongLong(&ok[4]);
    // All five conversions must succeed; on false, request may already hold some parsed fields.
    return std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; });
}

QByteArray EncodeProgress(int percent)
{
    // The value is clamped so it fits the single payload byte.
    return frame(Frame::Progress, QByteArray(1, static_cast<char>(std::clamp(percent, 0, 100))));
}

QByteArray EncodeNames(const QStringList &names)
{
    Writer out;
    out.number(names.size());
    for (const QString &name : names)
        out.text(name);
    return frame(Frame::Names, out.bytes());
}

QByteArray EncodeSheet(const Worksheet &sheet)
{
    Writer out;
    out.text(sheet.name).number(sheet.firstRow).number(sheet.firstCol).number(sheet.rowCount).number(sheet.colCount);
    for (const QStringList &row : sheet.rows)
    {
        for (const QString &cell : row)
            out.text(cell);
    }
    return frame(Frame::Sheet, out.bytes());
}

QByteArray EncodeFailure(const Error &error)
{
    Writer out;
    out.number(error.code).text(error.message);
    return frame(Frame::Failure, out.bytes());
}

// Example: a 17-byte buffer whose header announces 10 bytes returns Done with a 10-byte payload
// and leaves 2 bytes for the next call.
Take TakeFrame(QByteArray &buffer, qint64 maxFrame, Frame &kind, QByteArray &payload)
{
    if (buffer.size() < HEAD)
        return Take::NeedMore;
    const char type = buffer.at(0);
    // An unknown kind byte is refused at once, without waiting for the rest of the frame.
    if (type != char(Frame::Progress) && type != char(Frame::Names) && type != char(Frame::Sheet)
        && type != char(Frame::Failure))
        return Take::Broken;
    const qint64 length = qFromBigEndian<quint32>(buffer.constData() + 1);
    // Checked before the payload arrives, so a huge announced length never makes the caller buffer
    // it.
    if (length > maxFrame)
        return Take::Broken;
    if (buffer.size() < HEAD + length)
        return Take::NeedMore;
    kind = static_cast<Frame>(type);
    payload = buffer.mid(HEAD, length);
    buffer.remove(0, HEAD + length);
    return Take::Done;
}

bool DecodeProgress(const QByteArray &payload, int &percent)
{
    if (payload.size() != 1)
        return false;
    // Going through unsigned char keeps bytes above 127 positive before the clamp.
    percent = std::clamp(static_cast<int>(static_cast<unsigned char>(payload.at(0))), 0, 100);
    return true;
}

bool DecodeNames(const QByteArray &payload, QStringList &names)
{
    Reader in(payload);
    qint64 count = 0;
    // Every name takes at least its length's 8 bytes, which bounds the count by the frame.
    if (!in.number(count) || count < 1 || count > payload.size() / 8)
        return false;
    // Names is cleared only after the count passes; a later failure leaves it partly filled.
    names.clear();
    for (qint64 i = 0; i < count; ++i)
    {
        QString name;
        if (!in.text(name))
            return false;
        names.append(name);
    }
    return in.atEnd();
}

bool DecodeSheet(const QByteArray &payload, const WorkbookLimits &limits, Worksheet &sheet)
{
    Reader in(payload);
    qint64 firstRow = 0, firstCol = 0, rowCount = 0, colCount = 0;
    if (!in.text(sheet.name) || !in.number(firstRow) || !in.number(firstCol) || !in.number(rowCount)
        || !in.number(colCount))
        return false;
    constexpr qint64 MAX_INT = std::numeric_limits<int>::max();
    // Bounding rowCount by int and colCount by maxColumns keeps their product within qint64. Each
    // cell costs at least 8 payload bytes, so a product above size / 8 cannot be real.
    if (firstRow < 0 || firstCol < 0 || rowCount < 0 || colCount < 0 || firstRow > MAX_INT || firstCol > MAX_INT
        || rowCount > MAX_INT || colCount > limits.maxColumns || rowCount * colCount > limits.maxCells
        || rowCount * colCount > payload.size() / 8)
        return false;
    // Memory is allocated only after the checks, so the list's size is bounded by the payload.
    sheet.rows = QList<QStringList>(rowCount, QStringList(colCount));
    for (QStringList &row : sheet.rows)
    {
        for (QString &cell : row)
        {
            if (!in.text(cell))
                return false;
        }
    }
    // The counts are set only after every cell is decoded; on failure, name and rows may already
    // be overwritten.
    sheet.firstRow = static_cast<int>(firstRow);
    sheet.firstCol = static_cast<int>(firstCol);
    sheet.rowCount = static_cast<int>(rowCount);
    sheet.colCount = static_cast<int>(colCount);
    return in.atEnd();
}

bool DecodeFailure(const QByteArray &payload, Error &error)
{
    Reader in(payload);
    qint64 code = 0;
    // The code must lie within 0 to 1000, so the cast to int below cannot overflow.
    if (!in.number(code) || code < 0 || code > 1000 || !in.text(error.message))
        return false;
    error.code = static_cast<int>(code);
    return in.atEnd();
}
} // namespace Durvan::XlsReaderProtocol
