/*
 * Turns thumbnail requests and answers into bytes and back. The Take functions read from a growing
 * stream buffer. They consume one message from its front, or return NeedMore and leave the buffer
 * as it was, so the caller appends more bytes and calls again. Both directions reject any side
 * outside 1..MaxSide.
 */
#include "explorer/ThumbnailProtocol.h"

#include <QList>

using namespace Qt::Literals::StringLiterals;

namespace Durvan::ThumbnailProtocol
{
namespace
{
constexpr qsizetype MAX_HEADER = 64;

bool sideOk(int side)
{
    return side > 0 && side <= MaxSide;
}
} // namespace

QByteArray EncodeRequest(const QString &path, QSize box)
{
    // The path goes as hex so that spaces or newlines in it cannot split the one-line,
    // space-separated request. Example: a 128x96 box and path "a b" give "128 96 612062\n".
    return QByteArray::number(box.width()) + ' ' + QByteArray::number(box.height()) + ' ' + path.toUtf8().toHex()
           + '\n';
}

bool DecodeRequest(const QByteArray &line, QString &path, QSize &box)
{
    const QList<QByteArray> parts = line.trimmed().split(' ');
    if (parts.size() != 3)
        return false;
    bool widthOk = false;
    bool heightOk = false;
    const int width = parts.at(0).toInt(&widthOk);
    const int height = parts.at(1).toInt(&heightOk);
    if (!widthOk || !heightOk || !sideOk(width) || !sideOk(height) || parts.at(2).isEmpty())
        return false;
    path = QString::fromUtf8(QByteArray::fromHex(parts.at(2)));
    box = QSize(width, height);
    return !path.isEmpty();
}

QByteArray EncodeAnswer(const QImage &image)
{
    if (image.isNull() || !sideOk(image.width()) || !sideOk(image.height()))
        return "NONE\n";
    // Converting to ARGB32 makes each row exactly width*4 bytes, the size TakeAnswer reads back.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    QByteArray answer = "OK " + QByteArray::number(pixels.width()) + ' ' + QByteArray::number(pixels.height()) + '\n';
    for (int y = 0; y < pixels.height(); ++y)
        answer.append(reinterpret_cast<const char *>(pixels.constScanLine(y)), pixels.width() * 4);
    return answer;
}

Answer TakeAnswer(QByteArray &buffer, QImage &image)
{
    const qsizetype end = buffer.indexOf('\n');
    // With no newline yet, more than 64 bytes cannot be a valid header, since the longest, "OK
    // 2048 2048", is 12 characters.
    if (end < 0)
        return buffer.size() > MAX_HEADER ? Answer::Broken : Answer::NeedMore;
    const QByteArray header = buffer.left(end);
    if (header == "NONE")
    {
        buffer.remove(0, end + 1);
        image = QImage();
        return Answer::Done;
    }
    const QList<QByteArray> parts = header.split(' ');
    bool widthOk = false;
    bool heightOk = false;
    const int width = parts.size() == 3 ? parts.at(1).toInt(&widthOk) : 0;
    const int height = parts.size() == 3 ? parts.at(2).toInt(&heightOk) : 0;
    if (parts.size() != 3 || parts.at(0) != "OK" || !widthOk || !heightOk || !sideOk(width) || !sideOk(height))
        return Answer::Broken;
    // At most 2048*2048*4, or 16,777,216 bytes.
    const qsizetype bytes = static_cast<qsizetype>(width) * height * 4;
    // The buffer is left whole until the full pixel block has arrived.
    if (buffer.size() < end + 1 + bytes)
        return Answer::NeedMore;
    QImage picture(width, height, QImage::Format_ARGB32);
    const char *data = buffer.constData() + end + 1;
    for (int y = 0; y < height; ++y)
        memcpy(picture.scanLine(y), data + static_cast<qsizetype>(y) * width * 4, static_cast<size_t>(width) * 4);
    // Only this answer is removed; any bytes of the next answer stay in the buffer.
    buffer.remove(0, end + 1 + bytes);
    image = picture;
    return Answer::Done;
}
QByteArray Ready()
{
    return "READY\n";
}

Answer TakeReady(QByteArray &buffer)
{
    const QByteArray ready = Ready();
    // A partial line is accepted only while it matches the start of "READY\n": "REA" waits for
    // more, "REX" is Broken.
    if (buffer.size() < ready.size())
        return ready.startsWith(buffer) ? Answer::NeedMore : Answer::Broken;
    if (!buffer.startsWith(ready))
        return Answer::Broken;
    buffer.remove(0, ready.size());
    return Answer::Done;
}
} // namespace Durvan::ThumbnailProtocol
