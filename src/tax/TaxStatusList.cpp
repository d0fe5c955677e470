/*
 * Builds the rows and text of a status list. Validation logs become an errors block and a warnings
 * block. A queued row's send status becomes its message lines followed by its tax id, serial and
 * reference number. StatusListText flattens any such rows, with an optional caption header, into
 * tab-indented lines, and the remaining functions return fixed texts for the same dialog.
 */
#include "tax/TaxStatusList.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const QString CAPTION_JOIN = u"\t|\t"_s;
const QString ERRORS_CAPTION = u"خطاها :"_s;
const QString WARNINGS_CAPTION = u"اخطارها :"_s;
const QString SERIAL_CAPTION = u"سریال صورتحساب داخلی حافظه مالیاتی:"_s;
const QString REFERENCE_CAPTION = u"شماره منحصر به فرد مالیاتی صورتحساب مرجع:"_s;
const QString CAPTION_END = u":"_s;
const QString DETAILS_HELP = u"qtax.fix-errors"_s;
const QString DETAILS_FIRST_LINE = u"وضعیت ارسال :"_s;
const QString DETAILS_SECOND_LINE =
    u"برای راهنمایی بیشتر و مشاهده نحوه رفع خطاها بر روی گزینه علامت سوال روبرو کلیک کنید."_s;
const QString NOTHING_TO_SHOW = u"اطلاعاتی برای نمایش وجود ندارد."_s;
const QString LOGS_ERROR_MESSAGE = u"ورود اطلاعات موفقیت آمیز نبود، خطاهای زیر را بررسی و رفع نمایید :"_s;
// The first characters of two message lines that start the same belong to one kind.
constexpr int KIND_PREFIX = 3;

// Appends one row per log of the given kind, in log order. Only the first row gets the caption, so
// a kind with no logs adds neither rows nor caption.
void addLogRows(TStatusListData &data, const TLCLogs &logs, TLCLogTypes kind, const QString &caption)
{
    bool first = true;
    for (const TLCLog &log : logs.Items())
    {
        if (log.LogType != kind)
            continue;
        data.append({first ? caption : QString(), {u"["_s + log.Caption + u"] : "_s + log.Msg}});
        first = false;
    }
}
} // namespace

void AddBlankLine(TStatusListData &data)
{
    data.append({QString(), {QString()}});
}

QString StatusListText(const StatusListCaptions &captions, const TStatusListData &data)
{
    QStringList lines;
    // Example: captions A and B give the line tab, A, tab, bar, tab, B; captions that join to
    // blanks only add no header line.
    const QString header = captions.join(CAPTION_JOIN);
    if (!header.trimmed().isEmpty())
        lines.append(u'\t' + header);
    for (const TStatusListDataItem &row : data)
    {
        if (!row.Caption.trimmed().isEmpty())
            lines.append(row.Caption);
        // Each cell is preceded by a tab and cells are separated by one more, so cells x and y
        // give tab x tab tab y, and a blank row from AddBlankLine gives a lone tab.
        QString cells;
        for (const QString &cell : row.Datas)
        {
            if (!cells.isEmpty())
                cells += u'\t';
            cells += u'\t' + cell;
        }
        lines.append(cells);
    }
    return lines.join(u'\n');
}

TStatusListData LogsStatusListData(const TLCLogs &logs)
{
    TStatusListData data;
    addLogRows(data, logs, TLCLogTypes::ltError, ERRORS_CAPTION);
    // The blank row is added even when one of the kinds has no logs.
    AddBlankLine(data);
    addLogRows(data, logs, TLCLogTypes::ltWarning, WARNINGS_CAPTION);
    return data;
}

TStatusListData StatusDetailsData(const TDataItem &item)
{
    TStatusListData data;
    // Messages are kept with CR LF line ends; the lines are shown without the CR.
    QStringList pieces = item.Status_msg.split(u'\n');
    for (QString &piece : pieces)
        if (piece.endsWith(u'\r'))
            piece.chop(1);
    const QString messageCaption = GetSendColumnCaption(TSendColumns::scStatus_msg) + CAPTION_END;
    for (qsizetype i = 0; i < pieces.size(); ++i)
    {
        // A blank row separates runs of lines whose first KIND_PREFIX characters differ: a line
        // starting ERR after another starting ERR stays in its block, while a following WRN line
        // starts a new one.
        if (i > 0 && pieces.at(i).left(KIND_PREFIX) != pieces.at(i - 1).left(KIND_PREFIX))
            AddBlankLine(data);
        data.append({i == 0 ? messageCaption : QString(), {pieces.at(i)}});
    }
    AddBlankLine(data);
    data.append({GetSendColumnCaption(TSendColumns::scTaxid) + CAPTION_END, {item.Taxid}});
    data.append({SERIAL_CAPTION, {item.Inno}});
    data.append({REFERENCE_CAPTION, {item.Irtaxid}});
    return data;
}

QString StatusDetailsMessage()
{
    return DETAILS_FIRST_LINE + u"\r\n"_s + DETAILS_SECOND_LINE;
}

QString StatusDetailsHelpKeyword()
{
    return DETAILS_HELP;
}

QString NothingToShowText()
{
    return NOTHING_TO_SHOW;
}

QString LogsErrorMessage()
{
    return LOGS_ERROR_MESSAGE;
}
