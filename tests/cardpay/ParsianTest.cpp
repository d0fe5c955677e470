/*
 * Checks the driver's length-prefixed request and answer records. field() writes a two-letter tag,
 * a three-digit length and the value; framed() puts a four-digit length before the fields, wrapped
 * by default in an RS field, and paidFields() gives a complete paid answer whose amount and
 * reference a case can change.
 */
#include <gtest/gtest.h>

#include "DriverTestSupport.h"
#include "cardpay/QVPCPOS.Parsian.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
QString field(const QString &tag, const QString &value)
{
    return tag + u"%1"_s.arg(value.size(), 3, 10, QChar(u'0')) + value;
}

QString framed(const QString &fields, bool envelope = true)
{
    const QString body = envelope ? field(u"RS"_s, fields) : fields;
    return u"%1"_s.arg(body.size(), 4, 10, QChar(u'0')) + body;
}

QString paidFields(const QString &amount, const QString &reference = u"000000567890"_s)
{
    return field(u"TR"_s, u"000123"_s) + field(u"RN"_s, reference) + field(u"TM"_s, u"98765432"_s)
           + field(u"PN"_s, u"603799******1234"_s) + field(u"AM"_s, amount) + field(u"TI"_s, u"14030102101112"_s)
           + field(u"PD"_s, u"1"_s);
}

TEST(ParsianDriver, RequestByteForByte)
{
    const TQVPCPOS_Parsian driver;
    // The total length, then an RQ field holding the fields; AM carries the amount's digits with
    // their count, 003 for 900 and 010 for 3000000000.
    EXPECT_EQ(driver.MakeBody(askedFor(900)), QByteArray("0038RQ033PR006000000AM003900CU003364PD0011"));
    EXPECT_EQ(driver.MakeBody(askedFor(3'000'000'000LL)),
              QByteArray("0045RQ040PR006000000AM0103000000000CU003364PD0011"));
}

TEST(ParsianDriver, PaidAnswerIsReadFieldByField)
{
    TQVPCPOS_Parsian driver;
    // A paid answer is read alike with or without the RS envelope.
    for (const bool envelope : {true, false})
    {
        const TQVPCPOSResponseData result =
            driver.ProceResponse(framed(paidFields(u"87654321"_s), envelope), {}, askedFor(87654321));
        EXPECT_EQ(result.Amount, 87654321);
        EXPECT_EQ(result.TrackNum, u"000123"_s);
        EXPECT_EQ(result.RefNum, u"000000567890"_s);
        EXPECT_EQ(result.TerminalId, u"98765432"_s);
        EXPECT_EQ(result.Card, u"603799******1234"_s);
        EXPECT_EQ(result.DateTime, u"14030102101112"_s);
        EXPECT_EQ(result.Id, u"1"_s);
        EXPECT_TRUE(result.MerchantId.isEmpty());
    }
    // 2147483648 is one more than the largest 32-bit int, so the amount must be read as 64-bit.
    const auto big = driver.ProceResponse(framed(paidFields(u"2147483648"_s)), {}, askedFor(2147483648LL));
    EXPECT_EQ(big.Amount, 2147483648LL);
}

TEST(ParsianDriver, TagLettersInsideAValueAreNotAField)
{
    TQVPCPOS_Parsian driver;
    // Fields are found by their lengths, so TR inside the RN value is not read as the trace
    // number.
    const QString fields = field(u"RN"_s, u"TR001X"_s) + field(u"TR"_s, u"000123"_s) + field(u"AM"_s, u"900"_s);
    const auto result = driver.ProceResponse(framed(fields), {}, askedFor(900));
    EXPECT_EQ(result.TrackNum, u"000123"_s);
    EXPECT_EQ(result.RefNum, u"TR001X"_s);
}

TEST(ParsianDriver, OnlyAFullyReadPaymentOfTheAskedAmountCounts)
{
    const QString failed = u"تراکنش نا موفق"_s;
    const QString unreadable = Durvan::CardPay::textUnreadableAnswer();
    // A refusal, trailing or stray bytes and a missing reference give the failed text, a wrong
    // amount the mismatch text; a list that does not parse, a letter in the amount, a cut answer
    // and a non-digit length give the unreadable text.
    const QList<std::pair<QString, QString>> cases = {
        {u"0018RS013AM003900RN001"_s, failed},         // 22 characters
        {u"0012RS007ER00251XXXXXXXXXX"_s, failed},     // a refusal with trailing bytes
        {u"0021RS016ER002519XXXXXXXXX"_s, unreadable}, // not a field list
        {framed(field(u"ER"_s, u"51"_s) + field(u"XX"_s, u"0000000000"_s)), failed},
        {framed(paidFields(u"900"_s, QString())), failed}, // no reference number
        {framed(paidFields(u"901"_s)), Durvan::CardPay::textAmountMismatch(901, 900)},
        {framed(paidFields(u"9a0"_s)), unreadable},
        {framed(paidFields(u"900"_s)).left(40), unreadable}, // cut short
        {u"00x8"_s + framed(paidFields(u"900"_s)).mid(4), unreadable},
        {framed(paidFields(u"900"_s)).replace(u"AM003"_s, u"AM0x3"_s), unreadable},
    };
    TQVPCPOS_Parsian driver;
    for (const auto &[answer, message] : cases)
    {
        SCOPED_TRACE(answer.toStdString());
        const auto refusal = refusalOf([&] { driver.ProceResponse(answer, {}, askedFor(900)); });
        ASSERT_TRUE(refusal) << "taken as paid";
        EXPECT_EQ(refusal->message(), message);
    }
}

TEST(ParsianDriver, AnswerIsCompleteAtItsAnnouncedLength)
{
    const TQVPCPOS_Parsian driver;
    using S = IQVPCPOSTerminal::TAnswerState;
    const QByteArray whole = framed(paidFields(u"900"_s)).toLatin1();
    // Fewer than four characters cannot hold the length, so more is needed, and so is anything
    // short of the announced length.
    EXPECT_EQ(driver.AnswerState(whole.left(3)), S::NeedMore);
    EXPECT_EQ(driver.AnswerState(whole.left(30)), S::NeedMore);
    EXPECT_EQ(driver.AnswerState(whole), S::Complete);
    // A start that is not a digit is complete at once, even at three characters, so a foreign
    // reply is refused rather than waited for.
    EXPECT_EQ(driver.AnswerState("<ht"), S::Complete);
}
} // namespace
