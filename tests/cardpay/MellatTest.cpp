/*
 * Checks the driver's one-line JSON request byte for byte, how a JSON answer is read as paid or
 * refused, and when a partial answer counts as complete. A ReturnCode of 100 marks payment; each
 * refusal comes back as a thrown error whose message and code are checked.
 */
#include <gtest/gtest.h>

#include "DriverTestSupport.h"
#include "cardpay/QVPCPOS.Mellat.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
struct Refusal
{
    QString answer;
    QString message;
    int code;
};

TEST(MellatDriver, RequestIsTheJsonLineByteForByte)
{
    const TQVPCPOS_Mellat driver;
    // The exact bytes matter, including the space before the first colon; an unset Id gives an
    // empty PcID.
    EXPECT_EQ(driver.MakeBody(askedFor(900)), QByteArray(R"({"ServiceCode" :"1","Amount":"900","PcID":""})"));
    EXPECT_EQ(driver.MakeBody(askedFor(900)).size(), 45);
    TQVPCPOSPayData withId = askedFor(3'000'000'000LL);
    withId.Id = u"A7"_s;
    // The amount is written as a decimal string, so 3000000000 is not cut to 32 bits.
    EXPECT_EQ(driver.MakeBody(withId), QByteArray(R"({"ServiceCode" :"1","Amount":"3000000000","PcID":"A7"})"));
}

TEST(MellatDriver, QuoteInTheCallersIdCannotEndItsString)
{
    const TQVPCPOS_Mellat driver;
    TQVPCPOSPayData data = askedFor(900);
    data.Id = u"1\",\"Amount\":\"1"_s;
    // The quotes in the id are escaped, so it stays one string value and cannot add an Amount key.
    EXPECT_EQ(driver.MakeBody(data), QByteArray(R"({"ServiceCode" :"1","Amount":"900","PcID":"1\",\"Amount\":\"1"})"));
}

TEST(MellatDriver, PaidAnswerGivesTheAskedAmountAndItsFields)
{
    TQVPCPOS_Mellat driver;
    // Leading spaces, a trailing CRLF and unknown keys are tolerated; the answer has no amount,
    // and Amount comes back as the one asked.
    const QString answer = u"  {\"ReturnCode\":100,\"SerialTransaction\":\"5821\",\"TraceNumber\":\"7340\","
                           "\"TerminalNo\":\"48\",\"TransactionDate\":\"1403/01/02\",\"TransactionTime\":\"10:11\","
                           "\"PAN\":\"603799******1234\",\"PcID\":\"7\",\"Extra\":true}\r\n"_s;
    const TQVPCPOSResponseData result = driver.ProceResponse(answer, {}, askedFor(900));
    EXPECT_EQ(result.Amount, 900);
    EXPECT_EQ(result.RefNum, u"5821"_s);
    EXPECT_EQ(result.TrackNum, u"7340"_s);
    EXPECT_EQ(result.TerminalId, u"48"_s);
    EXPECT_EQ(result.Card, u"603799******1234"_s);
    EXPECT_EQ(result.Id, u"7"_s);
    EXPECT_EQ(result.DateTime, u"1403/01/02 10:11"_s);
    EXPECT_TRUE(result.MerchantId.isEmpty());

    // Date and time are joined with a space even when both are missing, leaving a lone space.
    const auto bare = driver.ProceResponse(u"{\"ReturnCode\":100,\"PAN\":\"\"}"_s, {}, askedFor(900));
    EXPECT_EQ(bare.DateTime, u" "_s);
}

TEST(MellatDriver, RefusalsAndUnreadableAnswers)
{
    const QString general1 = u"خطای کارت خوان "_s;
    const QString general2 = u" اتفاق افتاد"_s;
    // A cut-off object, a lone ReturnCode of 1001 and an array get the first fixed text with code
    // 0; broken syntax or an object as ReturnCode gets the second. ReturnCode 109 with reason 51
    // uses ReasonText(51) and code 51, reasons 0 and 100 fall back to the general text around 109,
    // another return code ignores the reason, and a missing ReturnCode is reported as 0.
    const QList<Refusal> cases = {
        {u"{\"ReturnCode\":100,\"a\":1}"_s.left(20), u"محتوای پاسخ دستگاه کارت خوان صحیح نیست"_s, 0},
        {u"{\"ReturnCode\":1001}"_s, u"محتوای پاسخ دستگاه کارت خوان صحیح نیست"_s, 0},
        {u"[\"ReturnCode\",100,1,2,3]"_s, u"محتوای پاسخ دستگاه کارت خوان صحیح نیست"_s, 0},
        {u"{\"ReturnCode\":100,,\"x\":1}"_s, u"محتوای پاسخ دستگاه کارت خوان قابل دیسریالایز نیست"_s, 0},
        {u"{\"ReturnCode\":{\"a\":1},\"x\":1}"_s, u"محتوای پاسخ دستگاه کارت خوان قابل دیسریالایز نیست"_s, 0},
        {u"{\"ReturnCode\":109,\"ReasonCode\":51}"_s, TQVPCPOS_Mellat::ReasonText(51), 51},
        {u"{\"ReturnCode\":109,\"ReasonCode\":0}"_s, general1 + u"109"_s + general2, 109},
        {u"{\"ReturnCode\":109,\"ReasonCode\":100}"_s, general1 + u"109"_s + general2, 109},
        {u"{\"ReturnCode\":7,\"ReasonCode\":51}"_s, general1 + u"7"_s + general2, 7},
        {u"{\"ReasonCode\":51,\"PAN\":\"1\"}"_s, general1 + u"0"_s + general2, 0},
    };
    TQVPCPOS_Mellat driver;
    for (const Refusal &c : cases)
    {
        SCOPED_TRACE(c.answer.toStdString());
        const auto refusal = refusalOf([&] { driver.ProceResponse(c.answer, {}, askedFor(900)); });
        ASSERT_TRUE(refusal) << "taken as paid";
        EXPECT_EQ(refusal->message(), c.message);
        EXPECT_EQ(refusal->ErrorCode(), c.code);
    }
    EXPECT_FALSE(TQVPCPOS_Mellat::ReasonText(51).isEmpty());
    EXPECT_NE(TQVPCPOS_Mellat::ReasonText(1), TQVPCPOS_Mellat::ReasonText(99));
}

TEST(MellatDriver, AnswerIsCompleteWhenTheObjectCloses)
{
    const TQVPCPOS_Mellat driver;
    using S = IQVPCPOSTerminal::TAnswerState;
    // Braces inside strings and an escaped quote are not counted, so the answer is complete only
    // when the outer object closes; text that cannot start an object is complete at once, while
    // whitespace alone needs more.
    EXPECT_EQ(driver.AnswerState(" {\"ReturnCode\":100,"), S::NeedMore);
    EXPECT_EQ(driver.AnswerState("{\"PAN\":\"}{\\\"\",\"x\":{\"y\":1}"), S::NeedMore);
    EXPECT_EQ(driver.AnswerState("{\"PAN\":\"}{\\\"\",\"x\":{\"y\":1}}"), S::Complete);
    EXPECT_EQ(driver.AnswerState("<html>"), S::Complete);
    EXPECT_EQ(driver.AnswerState("  "), S::NeedMore);
}
} // namespace
