#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// What the window and the thumbnail worker program say to each other over the worker's standard
// input and output: the worker first says "READY" once it has started; then one request a line
// ("width height path-in-hex"), one answer per request, either "NONE" or "OK width height"
// followed by the picture's 32-bit pixels.
namespace Durvan::ThumbnailProtocol
{
// Neither side believes a picture larger than this.
inline constexpr int MaxSide = 2048;

QByteArray EncodeRequest(const QString &path, QSize box);
bool DecodeRequest(const QByteArray &line, QString &path, QSize &box);
QByteArray EncodeAnswer(const QImage &image);

enum class Answer
{
    NeedMore, // the answer has not arrived whole
    Done,     // one answer taken off the front of the buffer; image is null for "NONE"
    Broken,   // the worker said something it should not
};
Answer TakeAnswer(QByteArray &buffer, QImage &image);
// The worker's first line: Done once "READY" has been taken off the buffer.
QByteArray Ready();
Answer TakeReady(QByteArray &buffer);
} // namespace Durvan::ThumbnailProtocol
