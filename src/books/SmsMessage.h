#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "books/IBooksServices.h"

// The text of an SMS: its placeholders, their values, and how many parts it is sent in.
namespace SmsMessage
{
// A placeholder's caption ("مشتری.نام", an end-calculation field's caption) to its value.
using TResolver = std::function<QString(const QString &caption)>;

// Every placeholder caption of the text, in order ("==caption==").
QStringList PlaceholderCaptions(const QString &text);
// The text with every placeholder replaced by its value, line breaks as LF.
QString Preview(const QString &text, const TResolver &resolve);
// The values of the placeholders, in order: the parameters of a pattern message.
QStringList Parameters(const QString &text, const TResolver &resolve);
// "==group.field==" and "==caption==".
QString Placeholder(const QString &group, const QString &field);
QString Placeholder(const QString &caption);

struct TSmsParts
{
    int parts = 1;
    int left = 70;
};
// A part holds 70 characters alone, 66 when the message is split.
TSmsParts PartsOf(int length);
// The label under the preview: "SMS " + parts + three blanks + characters left.
QString InfoLabel(const QString &preview);

// Why a confirmed send window may not close yet; empty when it may.
QString SendRefusal(TSendSMSMode mode, const QString &singleNumber, const QStringList &numberLines,
                    const QString &preview);
// What the send window tells before it closes: the numbers the message was queued for (the first
// few and how many more) and the lines that held no number, so nothing was sent to them.
QString SendSummary(const QStringList &queuedPhones, const QStringList &linesWithoutNumber);

// The template dialog's findings, one message per line; empty when the template may be kept.
QString TemplateRefusal(TSendSMSMode mode, const QString &name, const QString &text);

bool IsGroupMode(TSendSMSMode mode);
bool IsOwnGatewayMode(TSendSMSMode mode);
} // namespace SmsMessage
