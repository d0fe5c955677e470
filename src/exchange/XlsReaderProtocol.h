#pragma once

#include <QByteArray>
#include <QStringList>

#include "exchange/Workbook.h"

// What the workbook library and the ".xls" reader program (durvan-xls-reader) say to each other.
// freexl has faults we cannot fix (it reads outside its buffers on damaged files), so it never
// runs on a user's file inside the program: the reader program runs once per reading, under
// memory and time limits, and answers on its standard output in frames of a kind byte, a 32-bit
// length and the payload. Progress frames come first, then one answer: sheet names, a sheet or
// an error. A reader that ends without an answer crashed on the file.
namespace Durvan::XlsReaderProtocol
{
enum class Frame : char
{
    Progress = 'P',
    Names = 'N',
    Sheet = 'S',
    Failure = 'E',
};

// The reader's arguments: "names" or "sheet", the path, the sheet index and the limits.
QStringList Arguments(const QString &path, int sheetIndex, bool namesOnly, const WorkbookLimits &limits);
struct Request
{
    QString path;
    int sheetIndex = 0;
    bool namesOnly = false;
    WorkbookLimits limits;
};
bool ParseArguments(const QStringList &arguments, Request &request);

QByteArray EncodeProgress(int percent);
QByteArray EncodeNames(const QStringList &names);
QByteArray EncodeSheet(const Worksheet &sheet);
QByteArray EncodeFailure(const Error &error);

// Takes one whole frame off the front of buffer; false while none has arrived whole. A frame
// longer than maxFrame is refused as broken.
enum class Take
{
    NeedMore,
    Done,
    Broken,
};
Take TakeFrame(QByteArray &buffer, qint64 maxFrame, Frame &kind, QByteArray &payload);

// The payloads, checked against the limits: the reader may have been turned by a hostile file.
bool DecodeProgress(const QByteArray &payload, int &percent);
bool DecodeNames(const QByteArray &payload, QStringList &names);
bool DecodeSheet(const QByteArray &payload, const WorkbookLimits &limits, Worksheet &sheet);
bool DecodeFailure(const QByteArray &payload, Error &error);
} // namespace Durvan::XlsReaderProtocol
