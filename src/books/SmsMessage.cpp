/*
 * Handles SMS text containing "==caption==" placeholders. One shared regular expression finds
 * them, and the functions list their captions, replace them with values from a caller's resolver
 * for the preview, or collect those values as pattern parameters. The part count and info label
 * come from the preview's length. The remaining functions check a send or a template before its
 * window may close, and compose the summary of a send.
 */
#include "books/SmsMessage.h"

#include <QRegularExpression>

#include "books/WebServiceTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const QRegularExpression &placeholderPattern()
{
    // Compiled once. The caption holds no '=', line break, tab or NUL except at most one single
    // '=', and ends with a non-'=' character: "==a.b==" captures "a.b", "==a=b==" captures "a=b".
    static const QRegularExpression pattern(u"={2}([^=\\n\\r\\t\\x{0}]*=?[^=\\n\\r\\t\\x{0}]+)={2}"_s);
    return pattern;
}
} // namespace

namespace SmsMessage
{
QStringList PlaceholderCaptions(const QString &text)
{
    QStringList captions;
    for (const QRegularExpressionMatch &match : placeholderPattern().globalMatch(text))
    {
        if (match.capturedLength(0) > 0)
            captions << match.captured(1);
    }
    return captions;
}

QString Preview(const QString &text, const TResolver &resolve)
{
    QString result;
    qsizetype at = 0;
    for (const QRegularExpressionMatch &match : placeholderPattern().globalMatch(text))
    {
        // Copies the literal text between the end of the previous placeholder and the start of
        // this one.
        result += text.mid(at, match.capturedStart(0) - at);
        // Without a resolver every placeholder is dropped rather than kept.
        result += resolve ? resolve(match.captured(1)) : QString();
        at = match.capturedEnd(0);
    }
    result += text.mid(at);
    // Line breaks are normalised after substitution, so CRLF inside resolved values is converted
    // too.
    return result.replace(u"\r\n"_s, u"\n"_s);
}

QStringList Parameters(const QString &text, const TResolver &resolve)
{
    QStringList values;
    for (const QString &caption : PlaceholderCaptions(text))
        values << (resolve ? resolve(caption) : QString());
    return values;
}

QString Placeholder(const QString &group, const QString &field)
{
    return Placeholder(group + u'.' + field);
}

QString Placeholder(const QString &caption)
{
    return u"=="_s + caption + u"=="_s;
}

TSmsParts PartsOf(int length)
{
    if (length <= 70)
        return {1, 70 - length};
    // Worked numbers: 70 gives 1 part and 0 left; 71 gives 2 parts and 65 left; 136 gives 2 parts
    // and 0 left; 137 gives 3 parts and 65 left.
    const int parts = 2 + (length - 71) / 66;
    return {parts, 70 + 66 * (parts - 1) - length};
}

QString InfoLabel(const QString &preview)
{
    const TSmsParts parts = PartsOf(static_cast<int>(preview.size()));
    // For example, a preview of 100 characters gives "SMS 2   36".
    return u"SMS "_s + QString::number(parts.parts) + u"   "_s + QString::number(parts.left);
}

bool IsGroupMode(TSendSMSMode mode)
{
    return mode == TSendSMSMode::ssmSMSAd || mode == TSendSMSMode::ssmRemoteSMSAd;
}

bool IsOwnGatewayMode(TSendSMSMode mode)
{
    return mode == TSendSMSMode::ssmRemoteSMS || mode == TSendSMSMode::ssmRemoteSMSAd;
}

QString SendRefusal(TSendSMSMode mode, const QString &singleNumber, const QStringList &numberLines,
                    const QString &preview)
{
    // In group mode the number lines are joined with LF, so the length check measures the whole
    // list.
    const QString recipients = IsGroupMode(mode) ? numberLines.join(u'\n') : singleNumber;
    // The recipient check comes first, so only one refusal is returned even when both texts are
    // short.
    if (recipients.size() < 10)
        return WebServiceTexts::RecipientTooShort;
    if (preview.size() < 10)
        return WebServiceTexts::MessageTooShort;
    return QString();
}

QString SendSummary(const QStringList &queuedPhones, const QStringList &linesWithoutNumber)
{
    constexpr qsizetype LISTED = 10;
    auto listed = [](const QStringList &items) {
        // At most ten items are listed, then the count of the rest: 13 phones list ten and report
        // 3 more.
        QString text = items.mid(0, LISTED).join(u'\n');
        if (items.size() > LISTED)
            text += u'\n' + WebServiceTexts::SentSummaryMore.arg(items.size() - LISTED);
        return text;
    };
    QStringList parts;
    if (!queuedPhones.isEmpty())
        parts << WebServiceTexts::SentSummaryQueued + u'\n' + listed(queuedPhones);
    if (!linesWithoutNumber.isEmpty())
        parts << WebServiceTexts::SentSummaryNoNumber + u'\n' + listed(linesWithoutNumber);
    // The note on where to follow the messages is added only when something was queued.
    if (!queuedPhones.isEmpty())
        parts << WebServiceTexts::SentSummaryWhere;
    return parts.join(u"\n\n"_s);
}

QString TemplateRefusal(TSendSMSMode mode, const QString &name, const QString &text)
{
    QStringList findings;
    if (name.size() < 4)
        findings << WebServiceTexts::NameTooShort;
    // Findings are collected rather than returned at the first one, and only ssmSMS demands the
    // seller name placeholder.
    if (text.trimmed().size() < 15)
        findings << WebServiceTexts::TemplateTooShort;
    if (mode == TSendSMSMode::ssmSMS && !text.contains(WebServiceTexts::SellerNamePlaceholder))
        findings << WebServiceTexts::SellerNameMissing;
    return findings.join(u'\n');
}
} // namespace SmsMessage
