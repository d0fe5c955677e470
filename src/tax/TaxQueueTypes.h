#pragma once

#include <optional>
#include <utility>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include "sheet/DurvanFileOptions.h"
#include "tax/LevycoreSendPack.h"
#include "tax/LevycoreTypes.h"

// The send queue's own small types: its waits, the list's columns, one row of the table `sends`
// as read, and the list's cache entry of a row.

class TaxQueueEnums
{
    Q_GADGET

public:
    // The waits before the sender's next tick.
    enum class TDelayDuration
    {
        ddNotWait,
        ddShort,
        ddLong,
        ddVeryLong
    };
    Q_ENUM(TDelayDuration)

    // The list's columns and the table columns behind them.
    enum class TSendColumns
    {
        scDate,
        scNO,
        scStatus,
        scIns,
        scStatus_msg,
        scLast_Request,
        scId,
        scFile,
        scTaxid,
        scUid
    };
    Q_ENUM(TSendColumns)
};
using TDelayDuration = TaxQueueEnums::TDelayDuration;
using TSendColumns = TaxQueueEnums::TSendColumns;

QString GetSendColumnCaption(TSendColumns column);
// The value's name in lower case without its "sc" prefix.
QString GetSendColumnFieldName(TSendColumns column);

// Every wait of the sender in one place, so that tests and the command line can run the queue
// faster by one factor. Re-poll delays are whole seconds, as the table keeps its times.
struct TaxQueueTiming
{
    double scale = 1.0;

    int delayMs(TDelayDuration delay) const;
    int firstTickMs() const;
    int periodMs() const;
    int refreshMs() const;
    // Seconds after the last request before a row in that state is due again; -1 for never.
    // A scaled delay is rounded up, so a state that waits at all waits at least a second.
    qint64 pollDelaySeconds(TLCSendStatus status) const;

private:
    int scaled(int milliseconds) const;
};

// The states a row is due from, oldest row first. A row being sent is due too: after a crash or a
// lost answer it is asked about before anything is sent again.
const QList<TLCSendStatus> &DueStatuses();

// One row of `sends` as the queue reads it.
struct TaxQueueRow
{
    qint64 id = 0;
    std::optional<qint64> date;
    QString file;
    QByteArray data;
    int status = 0;
    QString statusMsg;
    std::optional<qint64> lastRequest;
    std::optional<int> ins;
    std::optional<QString> taxid;

    TLCSendStatus sendStatus() const;
};

// The pack kept in `data`: the bytes as UTF-8, trimmed, read only when longer than 19 characters
// and beginning with "{" or "["; nothing when it does not read.
std::optional<TLCSendPack> ReadSendPack(const QByteArray &data);

// The list's cache entry of one row.
struct TDataItem
{
    QString FileName;
    QString Date;
    QString Last_Request;
    QString Status_msg;
    QString Taxid;
    QString Irtaxid;
    QString Inno;
    QString Uid;
    TLCSendStatus Status = TLCSendStatus::ssQueue;
    quint8 Ins = 0;
    int GroupID = -1;
    // False when `data` held no readable pack: the row is listed from its columns alone.
    bool HasPack = false;
};

TDataItem MakeDataItem(const TaxQueueRow &row, const std::optional<TLCSendPack> &pack);
// The result the document of a registered row records, as the list shows the row.
TDurvanFileOptionsQTaxItem TaxResultOf(const TDataItem &item, const QString &dateSent);
// The registered rows of a document whose results it does not hold yet (by unique id), oldest
// first, as it records them, each with its row's id.
QList<std::pair<qint64, TDurvanFileOptionsQTaxItem>> KeptResults(
    const QList<TaxQueueRow> &rows, const QString &fileName, const TDurvanFileOptions &held, const QString &dateSent);
// When the tax system is next asked about a row that waits for its answer (unix seconds, UTC);
// nothing for a row that is sent next, is final, or is asked about at once.
std::optional<qint64> NextInquiry(const TaxQueueRow &row, const TaxQueueTiming &timing);
// When a row whose send failed is sent again (unix seconds, UTC); nothing for a row that was
// never tried, is asked about, or is final.
std::optional<qint64> NextSend(const TaxQueueRow &row, const TaxQueueTiming &timing);
// inno read as a hexadecimal number and written in decimal; "0" when absent or unreadable.
QString InnoAsDecimal(const std::optional<QString> &inno);
