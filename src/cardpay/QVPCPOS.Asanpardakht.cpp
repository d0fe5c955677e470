/*
 * Speaks Asanpardakht's sentence protocol. MakeBody frames a PCBUY request with an XOR checksum,
 * AnswerState tells the connection when an answer has fully arrived, and ProceResponse checks the
 * POSBUY answer's frame, checksum and fields before returning the payment data. Any answer that is
 * not an approved payment ends in a thrown TQVPCPOSError.
 */
#include "cardpay/QVPCPOS.Asanpardakht.h"

#include <QRegularExpression>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace
{
// Built once on first use; a code missing from the table falls back to a generic text in
// ResultCodeText.
const QList<Durvan::CardPay::CodeText> &resultRows()
{
    static const QList<Durvan::CardPay::CodeText> rows = {
        {0, u"تراکنش موفق"_s},
        {3, u"پذیرنده فروشگاهی نا معتبر"_s},
        {5, u"از انجام تراکنش صرف نظر شد"_s},
        {6, u"بروز خطا"_s},
        {12, u"تراکنش نا معتبر"_s},
        {51, u"موجودی کافی نمی باشد"_s},
        {55, u"رمز کارت نامعتبر است"_s},
        {56, u"کارت نامعتبر است"_s},
        {61, u"مبلغ تراکنش بیش از حد مجاز می باشد"_s},
        {84, u"بانک صادر کننده کارت پاسخ نمیدهد"_s},
        {777, u"زمان انتظار به اتمام رسید"_s},
    };
    return rows;
}

// A comma, "$", "*" or line end inside the caller's text would move every field after it.
QString sentenceField(const QString &text)
{
    QString out = text;
    out.remove(QRegularExpression(u"[,$*\\r\\n]"_s));
    return out;
}

// Year, day, month, then the time: the order the reader reads.
QString readerDateTime(const QDateTime &moment)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    // Each part is zero-padded, four digits for the year and two for each other part, so the text
    // is always 14 digits long.
    return u"%1%2%3%4%5%6"_s.arg(date.year(), 4, 10, QChar(u'0'))
        .arg(date.day(), 2, 10, QChar(u'0'))
        .arg(date.month(), 2, 10, QChar(u'0'))
        .arg(time.hour(), 2, 10, QChar(u'0'))
        .arg(time.minute(), 2, 10, QChar(u'0'))
        .arg(time.second(), 2, 10, QChar(u'0'));
}

QString checksumText(const QString &text)
{
    // Gives the XOR of the text's ASCII bytes as two uppercase hex digits padded with a zero, so a
    // sum of 10 gives "0A".
    return u"%1"_s
        .arg(static_cast<uint>(TQVPCPOS_Asanpardakht::XorChecksum(Durvan::CardPay::toAsciiBytes(text))), 2, 16,
             QChar(u'0'))
        .toUpper();
}

[[noreturn]] void refuse()
{
    throw TQVPCPOSError(u"تراکنش نا موفق"_s, -1);
}
} // namespace

QString TQVPCPOS_Asanpardakht::DefName() const
{
    return u"آسان پرداخت"_s;
}

QString TQVPCPOS_Asanpardakht::DefKey() const
{
    return u"asanpardakht"_s;
}

quint8 TQVPCPOS_Asanpardakht::XorChecksum(const QByteArray &bytes)
{
    quint8 sum = 0;
    // An empty array gives 0, and because XOR does not depend on order, swapping two bytes leaves
    // the sum unchanged.
    for (const char byte : bytes)
        sum ^= static_cast<quint8>(byte);
    return sum;
}

QString TQVPCPOS_Asanpardakht::ResultCodeText(int code)
{
    const QString text = Durvan::CardPay::findCodeText(resultRows(), code);
    // An unlisted code gets the same generic failure text that refuse throws.
    return text.isEmpty() ? u"تراکنش نا موفق"_s : text;
}

QByteArray TQVPCPOS_Asanpardakht::MakeBody(const TQVPCPOSPayData &APayData) const
{
    // When the pay data's DateTime is invalid, the current local time is sent instead.
    const QDateTime moment = APayData.DateTime.isValid() ? APayData.DateTime : QDateTime::currentDateTime();
    const QString body =
        u"PCBUY,%1,%2,%3,%4,"_s.arg(QString::number(APayData.Amount), sentenceField(APayData.InvoiceNo),
                                    readerDateTime(moment), sentenceField(APayData.Id));
    // The checksum covers only the body between "$" and "*", trailing comma included, which is the
    // span ProceResponse recomputes for an answer.
    return Durvan::CardPay::toAsciiBytes(u"$"_s + body + u"*"_s + checksumText(body) + u"\r\n"_s);
}

IQVPCPOSTerminal::TAnswerState TQVPCPOS_Asanpardakht::AnswerState(const QByteArray &AReceived) const
{
    // A sentence ends at its line end; one that cannot be a sentence is refused at once.
    if (!AReceived.isEmpty() && AReceived.at(0) != '$')
        return TAnswerState::Complete;
    return AReceived.contains('\n') ? TAnswerState::Complete : TAnswerState::NeedMore;
}

TQVPCPOSResponseData TQVPCPOS_Asanpardakht::ProceResponse(const QString &AData, const QByteArray &,
                                                          const TQVPCPOSPayData &APayData)
{
    // Only this too-short case carries code 0; every other rejection below uses -1.
    if (AData.size() < 10)
        throw TQVPCPOSError(u"محتوای پاسخ دستگاه کارت خوان صحیح نیست"_s, 0);
    if (!AData.startsWith(u"$POSBUY,"_s))
        throw TQVPCPOSError(u"خطا در محتوای شروع پیام دریافت شده"_s, -1);
    if (!AData.endsWith(u"\r\n"_s))
        throw TQVPCPOSError(u"خطا در محتوای پیام دریافت شده"_s, -1);
    const qsizetype star = AData.indexOf(u'*');
    // The checksum is compared only when the answer has a "*": the text between "*" and the
    // carriage return must equal the checksum of everything between "$" and "*".
    if (star >= 0)
    {
        const qsizetype lineEnd = AData.indexOf(u'\r', star);
        if (AData.mid(star + 1, lineEnd - star - 1) != checksumText(AData.mid(1, star - 1)))
            throw TQVPCPOSError(u"پیغام نا معتبر"_s, -1);
    }

    QStringList fields = AData.split(u',');
    fields.removeLast(); // the checksum and the line end
    // Indexes past the end read as empty text, so a short answer fails the digit checks below
    // instead of going out of range.
    const auto field = [&fields](int index) { return index < fields.size() ? fields.at(index) : QString(); };

    // Only an answer that says "paid" in every field we rely on counts as a payment.
    const QString resultCode = field(1);
    if (resultCode.isEmpty() || !Durvan::CardPay::isDigitText(resultCode))
        refuse();
    bool ok = false;
    // A digit string too long for an int fails this conversion and is refused instead of being
    // read as some other code.
    const int code = resultCode.toInt(&ok);
    if (!ok)
        refuse();
    if (code != 0)
        throw TQVPCPOSError(ResultCodeText(code), -1);

    TQVPCPOSResponseData result;
    Durvan::CardPay::requireAskedAmount(field(2), APayData.Amount);
    // The answer's amount is only handed to requireAskedAmount; the result carries the asked
    // amount.
    result.Amount = APayData.Amount;

    result.RefNum = field(3);
    // An empty reference number is allowed, while the tracking number, merchant id and terminal id
    // must all be positive digit text.
    if (!result.RefNum.isEmpty() && !Durvan::CardPay::isPositiveDigitText(result.RefNum))
        refuse();
    result.TrackNum = field(4);
    if (!Durvan::CardPay::isPositiveDigitText(result.TrackNum))
        refuse();
    result.DateTime = field(5);
    // The date and time is checked only for a leading zero, so empty text passes.
    if (result.DateTime.startsWith(u'0'))
        refuse();
    result.MerchantId = field(6);
    if (!Durvan::CardPay::isPositiveDigitText(result.MerchantId))
        refuse();
    result.TerminalId = field(7);
    if (!Durvan::CardPay::isPositiveDigitText(result.TerminalId))
        refuse();
    return result;
}
