/*
 * Reads the tax API's answer envelopes and turns the error-bearing ones into error lists.
 * HandleResultError parses the raw answer text and looks at result.packetType. The items of a
 * top-level ERROR packet become server errors. Each item of an INQUIRY_RESULT goes through
 * HandleInquiryItem, where ERROR items and the error and warning arrays of RECEIVE_INVOICE_CONFIRM
 * items become request errors and warnings. The text of every item comes from ErrorItemMessage,
 * and error texts are also collected as lines that become the list's message. The file also
 * declares the async envelope's fields and maps inquiry status words to send states.
 */
#include "tax/LevycoreAnswers.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

void TLCAsyncResponseModel::DeclareFields(TQVDtoFields &fields)
{
    // Base fields first, then the envelope's own.
    TLCSignedRequest::DeclareFields(fields);
    fields.field(u"timestamp", timestamp);
    fields.field(u"result", result);
    fields.field(u"errors", errors);
}

bool IsErrorPacket(const QJsonObject &AAnswer)
{
    // The comparison ignores case; an answer without a result object reads as an empty object and
    // gives false.
    return AAnswer.value(u"result").toObject().value(u"packetType").toString().compare(u"ERROR"_s, Qt::CaseInsensitive)
           == 0;
}

TLCSendStatus InquiryStatusToSendStatus(const QString &AStatus, TLCSendStatus ADefault)
{
    // Any other word, including an unknown one, is left to SendStatusFromName with the caller's
    // default.
    if (AStatus.compare(u"IN_PROGRESS"_s, Qt::CaseInsensitive) == 0)
        return TLCSendStatus::ssPending;
    return SendStatusFromName(AStatus, ADefault);
}

namespace
{
QString scalarText(const QJsonValue &value)
{
    // Strings pass unchanged, numbers and booleans become text, and null, objects and arrays give
    // an empty string.
    if (value.isString())
        return value.toString();
    if (value.isDouble() || value.isBool())
        return TQVBaseDto::JsonValueToText(value);
    return QString();
}

QString detailText(const QJsonValue &detail)
{
    if (detail.isArray())
    {
        QStringList parts;
        for (const QJsonValue &part : detail.toArray())
        {
            // Nested objects and arrays are written out as JSON text, and empty parts are dropped,
            // so ["a", null, 5] gives "a\r\n5".
            const QString text =
                part.isObject() || part.isArray() ? TQVBaseDto::JsonValueToText(part) : scalarText(part);
            if (!text.isEmpty())
                parts.append(text);
        }
        return parts.join(u"\r\n"_s);
    }
    if (detail.isObject())
        return TQVBaseDto::JsonValueToText(detail);
    return scalarText(detail);
}

// Each item of an error array as an error of the given kind, its text also as a message line.
void addItems(const QJsonValue &items, TQVHttpErrorType kind, QList<TQVHttpErrorItem> &target, QStringList *lines)
{
    // A value that is not an array yields no items. An item that is not an object still adds an
    // entry with an empty code and message.
    for (const QJsonValue &value : items.toArray())
    {
        const QJsonObject item = value.toObject();
        const QString message = TLCResultErrorHandler::ErrorItemMessage(item);
        // The code goes through scalarText, so a numeric code such as 401 becomes the text "401".
        target.append(TQVHttpErrorItem(scalarText(item.value(u"code")), message, kind));
        if (lines)
            lines->append(message);
    }
}

QString linesMessage(const QStringList &lines)
{
    QString message;
    for (const QString &line : lines)
        message += line + u"\r\n";
    return message;
}
} // namespace

QString TLCResultErrorHandler::ErrorItemMessage(const QJsonObject &AItem)
{
    // The first non-empty text wins, so "msg" hides "message".
    for (const QString &name : {u"msg"_s, u"message"_s})
    {
        const QString text = scalarText(AItem.value(name));
        if (!text.isEmpty())
            return text;
    }
    return detailText(AItem.value(u"detail"));
}

void TLCResultErrorHandler::HandleInquiryItem(const QJsonObject &AItem, TQVHttpExceptionList &AList,
                                              QStringList &ALines)
{
    const QString packetType = AItem.value(u"packetType").toString();
    if (packetType.compare(u"ERROR"_s, Qt::CaseInsensitive) == 0)
    {
        addItems(AItem.value(u"data"), TQVHttpErrorType::etRequestError, AList.Errors, &ALines);
    }
    else if (packetType.compare(u"RECEIVE_INVOICE_CONFIRM"_s, Qt::CaseInsensitive) == 0)
    {
        const QJsonObject data = AItem.value(u"data").toObject();
        addItems(data.value(u"error"), TQVHttpErrorType::etRequestError, AList.Errors, &ALines);
        // Warnings add no message line, so an answer with only warnings keeps an empty list
        // message.
        addItems(data.value(u"warning"), TQVHttpErrorType::etRequestError, AList.Warnings, nullptr);
    }
}

std::optional<TQVHttpExceptionList> TLCResultErrorHandler::HandleResultError(const QString &AContent, bool ARise)
{
    TQVHttpExceptionList list{QString()};
    QStringList lines;
    const std::optional<QJsonObject> answer = TQVBaseDto::JsonObjectFromJson(AContent);
    // Unparseable text gives an empty result, no packet type and so an empty list.
    const QJsonObject result = answer ? answer->value(u"result").toObject() : QJsonObject();
    const QString packetType = result.value(u"packetType").toString();
    if (packetType.compare(u"ERROR"_s, Qt::CaseInsensitive) == 0)
    {
        addItems(result.value(u"data"), TQVHttpErrorType::etServerError, list.Errors, &lines);
    }
    else if (packetType.compare(u"INQUIRY_RESULT"_s, Qt::CaseInsensitive) == 0)
    {
        for (const QJsonValue &item : result.value(u"data").toArray())
            HandleInquiryItem(item.toObject(), list, lines);
    }
    if (!lines.isEmpty())
    {
        // The list is rebuilt because its message is fixed at construction; each line ends with
        // "\r\n", including the last one.
        TQVHttpExceptionList named(linesMessage(lines));
        named.Errors = list.Errors;
        named.Warnings = list.Warnings;
        list = named;
    }
    // Without ARise, or with nothing found, the list is returned, possibly empty.
    if (ARise && list.HaveErrorOrWarning())
        throw list;
    return list;
}
