/*
 * Builds pay data from form text and wraps refusals in TQVPCPOSError. It also holds the helpers
 * the drivers share: code-table lookup, the user messages, ASCII request encoding, card masking
 * and number checks. Amount checks all go through parseAmount, which accepts only an optional
 * minus and ASCII digits. requireAskedAmount therefore refuses any answer whose amount is
 * unreadable or differs from the amount asked.
 */
#include "cardpay/QVPCPOSTypes.h"

using namespace Qt::Literals::StringLiterals;

TQVPCPOSPayData TQVPCPOSPayData::Create(const QString &AAmount, const QDateTime &ADateTime, const QString &AInvoiceNo,
                                        const QString &AId, const QString &AAppId, const QString &APayedId)
{
    TQVPCPOSPayData data;
    // Text such as "12,500", or a value beyond 64 bits, fails and leaves Amount 0.
    if (!Durvan::CardPay::parseAmount(AAmount.trimmed(), data.Amount))
        data.Amount = 0;
    data.DateTime = ADateTime;
    data.InvoiceNo = AInvoiceNo;
    data.Id = AId;
    data.AppId = AAppId;
    data.PayedId = APayedId;
    return data;
}

TQVPCPOSError::TQVPCPOSError(QString AMessage, int AErrorCode)
    : Durvan::DurvanException(std::move(AMessage)), m_errorCode(AErrorCode)
{
}

namespace Durvan::CardPay
{
QString findCodeText(const QList<CodeText> &rows, int code)
{
    for (const CodeText &row : rows)
    {
        // With duplicate codes, the first row wins.
        if (row.code == code)
            return row.text;
    }
    return QString();
}

QString textUnreadableAnswer()
{
    return u"پاسخ کارتخوان قابل خواندن نیست؛ پرداخت ثبت نشد. پیش از پرداخت دوباره، رسید کارتخوان را بررسی کنید."_s;
}

QString textAmountMismatch(qint64 reported, qint64 asked)
{
    return u"مبلغ پاسخ کارتخوان (%1) با مبلغ درخواستی (%2) یکسان نیست؛ پرداخت ثبت نشد. رسید کارتخوان را بررسی کنید."_s
        .arg(reported)
        .arg(asked);
}

QString textAnswerTimeout()
{
    return u"پاسخی در زمان مقرر از کارتخوان دریافت نشد و پرداخت ثبت نشد. پیش از پرداخت دوباره، رسید کارتخوان را بررسی کنید؛ ممکن است مبلغ کسر شده باشد."_s;
}

QString textClosedBeforeAnswer()
{
    return u"ارتباط کارتخوان پیش از دریافت پاسخ کامل قطع شد و پرداخت ثبت نشد. پیش از پرداخت دوباره، رسید کارتخوان را بررسی کنید؛ ممکن است مبلغ کسر شده باشد."_s;
}

QString textNoTerminalSelected()
{
    return u"دستگاه کارتخوانی انتخاب نشده است."_s;
}

QString textConnectTimeout()
{
    return u"زمان اتصال به پایان رسید"_s;
}

QString textNoAddress()
{
    return u"نشانی (آی پی) دستگاه کارتخوان تنظیم نشده است؛ آن را در تنظیمات دستگاه وارد کنید."_s;
}

QString textWrongAddress(const QString &address)
{
    return u"نشانی «%1» برای دستگاه کارتخوان درست نیست؛ آی پی دستگاه را در تنظیمات آن بررسی کنید."_s.arg(address);
}

QByteArray toAsciiBytes(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text)
        out.append(c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '?');
    return out;
}

QString maskCardNumber(const QString &card)
{
    // With 10 or fewer characters, 6 plus 4 would show everything anyway. "6037991234567890"
    // becomes "603799******7890".
    if (card.size() <= 10)
        return card;
    return card.left(6) + QString(card.size() - 10, u'*') + card.right(4);
}

QByteArray maskDigitRunsForLog(const QByteArray &data)
{
    QByteArray out = data;
    qsizetype i = 0;
    while (i < out.size())
    {
        // Bytes above 0x7F compare as negative chars and are skipped like any non-digit.
        if (out.at(i) < '0' || out.at(i) > '9')
        {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < out.size() && out.at(end) >= '0' && out.at(end) <= '9')
            ++end;
        // A 16-digit run keeps positions 0-5 and 12-15 and masks 6-11; a 12-digit run stays
        // readable.
        if (end - i >= 13)
        {
            for (qsizetype k = i + 6; k < end - 4; ++k)
                out[k] = '*';
        }
        i = end;
    }
    return out;
}

bool isDigitText(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
    {
        // Only ASCII digits pass; Persian or Arabic digits make this false.
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

bool parseAmount(const QString &text, qint64 &amount)
{
    const bool negative = text.startsWith(u'-');
    // A lone "-" fails because the empty rest is not digit text; "+5" and " 5" fail too.
    if (!isDigitText(negative ? text.mid(1) : text))
        return false;
    bool ok = false;
    // ok is false on overflow, e.g. "9223372036854775808". "-0" gives 0.
    amount = text.toLongLong(&ok);
    return ok;
}

void requireAskedAmount(const QString &reportedText, qint64 asked)
{
    qint64 reported = 0;
    // Both refusals carry code -1, which the engine logs as the refusal code.
    if (!parseAmount(reportedText.trimmed(), reported))
        throw TQVPCPOSError(textUnreadableAnswer(), -1);
    if (reported != asked)
        throw TQVPCPOSError(textAmountMismatch(reported, asked), -1);
}

bool isPositiveDigitText(const QString &text)
{
    if (!isDigitText(text))
        return false;
    for (const QChar c : text)
    {
        // "0010" passes at its first "1"; "000" and "" fail.
        if (c != u'0')
            return true;
    }
    return false;
}
} // namespace Durvan::CardPay
