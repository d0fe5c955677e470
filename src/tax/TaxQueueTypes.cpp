/*
 * Supplies the send queue's column captions and field names, its scaled waits, and the reading of
 * a `sends` row. ReadSendPack parses a row's data, MakeDataItem merges the row's columns with that
 * pack into the list's cache entry, and TaxResultOf turns the entry into a document's tax result.
 * KeptResults uses both to find registered rows a document still lacks. NextInquiry and NextSend
 * add a scaled poll delay to a row's last request time.
 */
#include "tax/TaxQueueTypes.h"

#include <algorithm>
#include <cmath>

#include <QMetaEnum>

using namespace Qt::Literals::StringLiterals;

namespace
{
struct ColumnInfo
{
    TSendColumns column;
    QString caption;
};

// Listed in the same order as TSendColumns, because GetSendColumnCaption indexes this array by the
// enum's value; reordering one without the other mislabels the columns.
const ColumnInfo COLUMNS[] = {
    {TSendColumns::scDate, u"تاریخ"_s},
    {TSendColumns::scNO, u"شماره"_s},
    {TSendColumns::scStatus, u"وضعیت"_s},
    {TSendColumns::scIns, u"موضوع"_s},
    {TSendColumns::scStatus_msg, u"شرح وضعیت"_s},
    {TSendColumns::scLast_Request, u"آخرین درخواست ارسال"_s},
    {TSendColumns::scId, u"Id"_s},
    {TSendColumns::scFile, u"فایل"_s},
    {TSendColumns::scTaxid, u"شماره منحصر به فرد مالیاتی"_s},
    {TSendColumns::scUid, u"UID"_s},
};

// Base waits in milliseconds; each is multiplied by TaxQueueTiming::scale before use.
constexpr int NOT_WAIT_MS = 100;
constexpr int SHORT_MS = 800;
constexpr int LONG_MS = 20000;
constexpr int VERY_LONG_MS = 500000;
constexpr int FIRST_TICK_MS = 3000;
constexpr int PERIOD_MS = 6000;
constexpr int REFRESH_MS = 1600;
// A pack shorter than this cannot be one.
constexpr int SHORTEST_PACK = 19;
} // namespace

QString GetSendColumnCaption(TSendColumns column)
{
    return COLUMNS[static_cast<int>(column)].caption;
}

QString GetSendColumnFieldName(TSendColumns column)
{
    // valueToKey gives, for example, "scStatus_msg"; dropping the first two characters and
    // lowering the case gives "status_msg", and "scNO" gives "no".
    const QString name = QString::fromLatin1(QMetaEnum::fromType<TSendColumns>().valueToKey(static_cast<int>(column)));
    return name.mid(2).toLower();
}

int TaxQueueTiming::scaled(int milliseconds) const
{
    // Rounded to the nearest millisecond and kept at least 1: at scale 0.001 a 100 ms wait becomes
    // 0.1, rounds to 0, and is raised to 1.
    return std::max(1, static_cast<int>(std::lround(milliseconds * scale)));
}

int TaxQueueTiming::delayMs(TDelayDuration delay) const
{
    switch (delay)
    {
    case TDelayDuration::ddNotWait:
        return scaled(NOT_WAIT_MS);
    case TDelayDuration::ddShort:
        return scaled(SHORT_MS);
    case TDelayDuration::ddLong:
        return scaled(LONG_MS);
    case TDelayDuration::ddVeryLong:
        return scaled(VERY_LONG_MS);
    }
    // Reached only for a value outside the four enumerators.
    return scaled(SHORT_MS);
}

int TaxQueueTiming::firstTickMs() const
{
    return scaled(FIRST_TICK_MS);
}

int TaxQueueTiming::periodMs() const
{
    return scaled(PERIOD_MS);
}

int TaxQueueTiming::refreshMs() const
{
    return scaled(REFRESH_MS);
}

qint64 TaxQueueTiming::pollDelaySeconds(TLCSendStatus status) const
{
    const int seconds = GetSendStatusPollDelay(status);
    // Returns -1 when the base delay is negative or the status is not one a row is due from; zero
    // stays zero, so "ask at once" is never stretched.
    if (seconds < 0 || !DueStatuses().contains(status))
        return -1;
    if (seconds == 0)
        return 0;
    // Rounded up, not to the nearest: a base of 30 s at scale 0.01 gives 0.3, which becomes 1.
    return std::max<qint64>(1, static_cast<qint64>(std::ceil(seconds * scale)));
}

const QList<TLCSendStatus> &DueStatuses()
{
    static const QList<TLCSendStatus> statuses{TLCSendStatus::ssQueue,     TLCSendStatus::ssSending,
                                               TLCSendStatus::ssSended,    TLCSendStatus::ssPending,
                                               TLCSendStatus::ssSendError, TLCSendStatus::ssQueryError};
    return statuses;
}

TLCSendStatus TaxQueueRow::sendStatus() const
{
    const int last = static_cast<int>(TLCSendStatus::ssQueryError);
    // A value no build wrote is listed as failed, so it is never sent on a guess.
    return status >= 0 && status <= last ? static_cast<TLCSendStatus>(status) : TLCSendStatus::ssFailed;
}

std::optional<TLCSendPack> ReadSendPack(const QByteArray &data)
{
    const QString text = QString::fromUtf8(data).trimmed();
    // A cheap check before the JSON parse: empty data, text of 19 characters or fewer, or text not
    // opening with a bracket gives nothing without parsing.
    if (text.size() <= SHORTEST_PACK || !(text.startsWith(u'{') || text.startsWith(u'[')))
        return std::nullopt;
    TLCSendPack pack;
    if (!pack.FromJson(text))
        return std::nullopt;
    return pack;
}

QString InnoAsDecimal(const std::optional<QString> &inno)
{
    if (!inno)
        return u"0"_s;
    bool ok = false;
    // Read in base 16, so "1A" gives 26; text with non-hex characters, or too large for 64 bits,
    // fails and gives "0".
    const quint64 value = inno->trimmed().toULongLong(&ok, 16);
    return ok ? QString::number(value) : u"0"_s;
}

TDataItem MakeDataItem(const TaxQueueRow &row, const std::optional<TLCSendPack> &pack)
{
    TDataItem item;
    // Unix UTC seconds shown as a local date and time; an absent time gives an empty text.
    item.Date = row.date ? TLCUtils::UnixUTCToLocalFDateTime(static_cast<quint64>(*row.date), true) : QString();
    item.Last_Request =
        row.lastRequest ? TLCUtils::UnixUTCToLocalFDateTime(static_cast<quint64>(*row.lastRequest), true) : QString();
    item.Status_msg = row.statusMsg;
    item.Status = row.sendStatus();
    item.Ins = static_cast<quint8>(row.ins.value_or(0));
    item.FileName = row.file;
    item.Inno = u"0"_s;
    item.Taxid = row.taxid.value_or(QString());
    if (pack)
    {
        item.HasPack = true;
        // A readable pack overrides the row's own columns; a pack without a taxid empties the
        // taxid even when the column held one.
        item.FileName = pack->FileName;
        item.Taxid = pack->Invoice.header.taxid.value_or(QString());
        item.Irtaxid = pack->Invoice.header.irtaxid.value_or(QString());
        item.Inno = InnoAsDecimal(pack->Invoice.header.inno);
        item.Uid = pack->Uid.value_or(QString());
    }
    return item;
}

std::optional<qint64> NextInquiry(const TaxQueueRow &row, const TaxQueueTiming &timing)
{
    const TLCSendStatus status = row.sendStatus();
    // Only states that wait for an answer. Without a last request time, or with a zero or negative
    // delay, there is no time: a last request at 1000 with a 60 s delay gives 1060.
    const bool asked = status == TLCSendStatus::ssSending || status == TLCSendStatus::ssSended
                       || status == TLCSendStatus::ssPending || status == TLCSendStatus::ssQueryError;
    const qint64 delay = timing.pollDelaySeconds(status);
    if (!asked || !row.lastRequest || delay <= 0)
        return std::nullopt;
    return *row.lastRequest + delay;
}

std::optional<qint64> NextSend(const TaxQueueRow &row, const TaxQueueTiming &timing)
{
    const TLCSendStatus status = row.sendStatus();
    // Only a row that is queued or whose send failed is re-sent on a schedule.
    const bool sent = status == TLCSendStatus::ssQueue || status == TLCSendStatus::ssSendError;
    const qint64 delay = timing.pollDelaySeconds(status);
    if (!sent || !row.lastRequest || delay <= 0)
        return std::nullopt;
    return *row.lastRequest + delay;
}

TDurvanFileOptionsQTaxItem TaxResultOf(const TDataItem &item, const QString &dateSent)
{
    TDurvanFileOptionsQTaxItem result;
    result.taxid = item.Taxid;
    result.irtaxid = item.Irtaxid;
    result.inno = item.Inno;
    result.uid = item.Uid;
    result.indatim = item.Date;
    result.msg = item.Status_msg;
    result.ins = item.Ins;
    result.dateSent = dateSent;
    // Always marked as a success, since only registered rows are turned into results.
    result.success = true;
    return result;
}

QList<std::pair<qint64, TDurvanFileOptionsQTaxItem>> KeptResults(
    const QList<TaxQueueRow> &rows, const QString &fileName, const TDurvanFileOptions &held, const QString &dateSent)
{
    QList<std::pair<qint64, TDurvanFileOptionsQTaxItem>> kept;
    for (const TaxQueueRow &row : rows)
    {
        if (row.sendStatus() != TLCSendStatus::ssSuccess)
            continue;
        const TDataItem item = MakeDataItem(row, ReadSendPack(row.data));
        // Skips rows without a readable pack, rows of another document, and rows without a uid,
        // which could not be matched against what the document holds.
        if (!item.HasPack || item.FileName != fileName || item.Uid.isEmpty())
            continue;
        // Only a successful entry with the same uid counts as held; a failed entry for that uid
        // still lets the row through.
        const bool holds = std::any_of(held.qtax.cbegin(), held.qtax.cend(), [&item](const auto &result) {
            return result.success && result.uid == item.Uid;
        });
        if (!holds)
            kept.append({row.id, TaxResultOf(item, dateSent)});
    }
    return kept;
}
