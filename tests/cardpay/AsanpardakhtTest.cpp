/*
 * Tests the Asanpardakht card reader driver on its wire text. It covers the purchase request the
 * driver builds, how it parses the reader's POSBUY answer into payment data, which answers it
 * refuses and with what message, and when a received buffer counts as a complete answer.
 * paidAnswer builds valid answers with the driver's own XOR checksum, so each case differs only in
 * its fields.
 */
#include <gtest/gtest.h>

#include "DriverTestSupport.h"
#include "cardpay/QVPCPOS.Asanpardakht.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// A request for the given amount with a fixed invoice number, id and time, so the request text is
// known byte for byte.
TQVPCPOSPayData asked(qint64 amount)
{
    TQVPCPOSPayData data;
    data.Amount = amount;
    data.InvoiceNo = u"12"_s;
    data.Id = u"7"_s;
    data.DateTime = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    return data;
}

QString paidAnswer(const QString &fields)
{
    // The checksum is the XOR of the body without the leading $, written as two uppercase hex
    // digits; CR LF then ends the line.
    const QString body = u"POSBUY,"_s + fields;
    return u"$"_s + body + u"*"_s
           + u"%1"_s.arg(static_cast<uint>(TQVPCPOS_Asanpardakht::XorChecksum(body.toLatin1())), 2, 16, QChar(u'0'))
                 .toUpper()
           + u"\r\n"_s;
}

TEST(AsanpardakhtDriver, RequestSentenceByteForByte)
{
    const TQVPCPOS_Asanpardakht driver;
    // The time is written as yyyyddMMHHmmss, day before month: 5 March 2024 14:07:09 becomes
    // 20240503140709.
    EXPECT_EQ(driver.MakeBody(asked(900)), QByteArray("$PCBUY,900,12,20240503140709,7,*75\r\n"));
}

TEST(AsanpardakhtDriver, EmptyRequestDateMeansNow)
{
    const TQVPCPOS_Asanpardakht driver;
    TQVPCPOSPayData data = asked(900);
    data.DateTime = QDateTime();
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QByteArray body = driver.MakeBody(data);
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    // The fourth comma-separated field is the time, read back in the same day-before-month format
    // and required to lie within a second of the call.
    const QDateTime sent = QDateTime::fromString(QString::fromLatin1(body.split(',').at(3)), u"yyyyddMMHHmmss"_s);
    ASSERT_TRUE(sent.isValid()) << body.constData();
    EXPECT_LE(before, sent);
    EXPECT_GE(after, sent);
}

TEST(AsanpardakhtDriver, SeparatorsInTheCallersTextCannotMoveFields)
{
    const TQVPCPOS_Asanpardakht driver;
    TQVPCPOSPayData data = asked(900);
    data.InvoiceNo = u"1,2*"_s;
    data.Id = u"7\r\n$"_s;
    const QByteArray body = driver.MakeBody(data);
    // The commas, asterisk, CR LF and $ in the caller's texts are dropped, leaving 12 and 7 in
    // their places.
    EXPECT_TRUE(body.startsWith("$PCBUY,900,12,20240503140709,7,*")) << body.constData();
}

TEST(AsanpardakhtDriver, SampleAnswerIsAPaymentOfItsAmount)
{
    TQVPCPOS_Asanpardakht driver;
    const QString sample = u"$POSBUY,0,900,5821,7340,20240503140711,61,48,*0E\r\n"_s;
    const TQVPCPOSResponseData result = driver.ProceResponse(sample, {}, asked(900));
    EXPECT_EQ(result.Amount, 900);
    EXPECT_EQ(result.RefNum, u"5821"_s);
    EXPECT_EQ(result.TrackNum, u"7340"_s);
    EXPECT_EQ(result.DateTime, u"20240503140711"_s);
    EXPECT_EQ(result.MerchantId, u"61"_s);
    EXPECT_EQ(result.TerminalId, u"48"_s);
    EXPECT_TRUE(result.Card.isEmpty() && result.Id.isEmpty());

    // Long numbers are digit texts, not 32-bit integers; amounts are 64-bit.
    const auto big =
        driver.ProceResponse(paidAnswer(u"0,3000000000,98765432109876,12345678901,20240503140711,61,48,"_s), {},
                             asked(3'000'000'000LL));
    // 3,000,000,000 is above the largest 32-bit signed integer, 2,147,483,647.
    EXPECT_EQ(big.Amount, 3'000'000'000LL);
    EXPECT_EQ(big.RefNum, u"98765432109876"_s);
    EXPECT_EQ(big.TrackNum, u"12345678901"_s);

    // An empty reference is accepted here, while a reference of 0 is refused below.
    const auto noRef = driver.ProceResponse(paidAnswer(u"0,900,,7340,20240503140711,61,48,"_s), {}, asked(900));
    EXPECT_TRUE(noRef.RefNum.isEmpty());
}

TEST(AsanpardakhtDriver, RefusalsAndMalformedAnswers)
{
    const QString failed = u"تراکنش نا موفق"_s;
    // Each answer is paired with the refusal message it must give: a short answer, a wrong
    // sentence name, a line ended by LF alone, a lowercase checksum, result codes, empty or
    // malformed fields, a missing last comma, and a wrong or empty amount.
    const QList<std::pair<QString, QString>> cases = {
        {u"$POSBUY,0"_s, u"محتوای پاسخ دستگاه کارت خوان صحیح نیست"_s},
        {u"$POSSELL,0,900,*00\r\n"_s, u"خطا در محتوای شروع پیام دریافت شده"_s},
        {u"$POSBUY,0,900,5821,7340,20240503140711,61,48,*0E\n"_s, u"خطا در محتوای پیام دریافت شده"_s},
        {u"$POSBUY,0,900,5821,7340,20240503140711,61,48,*0e\r\n"_s, u"پیغام نا معتبر"_s},
        {paidAnswer(u"51,900,5821,7340,20240503140711,61,48,"_s), TQVPCPOS_Asanpardakht::ResultCodeText(51)},
        {paidAnswer(u"52,900,5821,7340,20240503140711,61,48,"_s), failed},
        {paidAnswer(u"777,900,5821,7340,20240503140711,61,48,"_s), TQVPCPOS_Asanpardakht::ResultCodeText(777)},
        {paidAnswer(u",900,5821,7340,20240503140711,61,48,"_s), failed},
        {paidAnswer(u"x,900,5821,7340,20240503140711,61,48,"_s), failed},
        {paidAnswer(u"0,900,0,7340,20240503140711,61,48,"_s), failed},
        {paidAnswer(u"0,900,5821,,20240503140711,61,48,"_s), failed},
        {paidAnswer(u"0,900,5821,7340,0000,61,48,"_s), failed},
        {paidAnswer(u"0,900,5821,7340,20240503140711,0,48,"_s), failed},
        {paidAnswer(u"0,900,5821,7340,20240503140711,61,4a,"_s), failed},
        {paidAnswer(u"0,900,5821,7340,20240503140711,61,48"_s), failed},
        {paidAnswer(u"0,901,5821,7340,20240503140711,61,48,"_s), Durvan::CardPay::textAmountMismatch(901, 900)},
        {paidAnswer(u"0,,5821,7340,20240503140711,61,48,"_s), Durvan::CardPay::textUnreadableAnswer()},
    };
    TQVPCPOS_Asanpardakht driver;
    for (const auto &[answer, message] : cases)
    {
        SCOPED_TRACE(answer.toStdString());
        const auto refusal = refusalOf([&] { driver.ProceResponse(answer, {}, asked(900)); });
        ASSERT_TRUE(refusal) << "taken as paid";
        EXPECT_EQ(refusal->message(), message);
    }
    // Code 51 has a text of its own, distinct from the plain failure text that code 52 gives.
    EXPECT_NE(TQVPCPOS_Asanpardakht::ResultCodeText(51), failed);
}

TEST(AsanpardakhtDriver, AnswerIsCompleteAtItsLineEnd)
{
    const TQVPCPOS_Asanpardakht driver;
    using S = IQVPCPOSTerminal::TAnswerState;
    EXPECT_EQ(driver.AnswerState("$POSBUY,0,900,58"), S::NeedMore);
    // CR alone does not end the answer; only CR LF completes it.
    EXPECT_EQ(driver.AnswerState("$POSBUY,0,900,5821,*0E\r"), S::NeedMore);
    EXPECT_EQ(driver.AnswerState("$POSBUY,0,900,5821,*0E\r\n"), S::Complete);
    // Text that does not start with $ counts as complete at once, without a line end.
    EXPECT_EQ(driver.AnswerState("HTTP/1.1"), S::Complete);
}
} // namespace
