/*
 * Checks the driver's request record byte for byte, its reading of the terminal's answer and when
 * it counts an answer as complete. Both are pipe-separated fields between \x02 and \x04; answer()
 * builds a reply with response code, amount and reference in the positions the driver reads, and
 * refusalOf turns a thrown TQVPCPOSError into a value to check.
 */
#include <gtest/gtest.h>

#include "DriverTestSupport.h"
#include "cardpay/QVPCPOS.Irankish.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Every request ends with these fixed fields before the \x04.
const QByteArray TAIL =
    "000000000000000000|01|0|01|0|00|0|00|00000000000000000000|00000000000000000000|00||00||00||00||00";

QString answer(const QString &code, const QString &amount, const QString &reference = u"000000567890"_s)
{
    return u"\x02"
           "000000000000|"_s
           + code + u"|"_s + amount + u"|603799******1234|000123|"_s + reference
           + u"|14030102101112|98765432|000000000061\x04"_s;
}

TEST(IrankishDriver, RequestRecordByteForByte)
{
    const TQVPCPOS_Irankish driver;
    const QByteArray request = driver.MakeBody(askedFor(900));
    EXPECT_EQ(request, "\x02"
                       "000000000000|12|000000000000|00000000|0|000000000900|"
                           + TAIL + "\x04");
    // 900 gives 152 bytes; a 13-digit amount gives 153, so the amount field grows past its 12
    // digits instead of being cut.
    EXPECT_EQ(request.size(), 152) << request.constData();
    EXPECT_EQ(driver.MakeBody(askedFor(1234567890123LL)).size(), 153);

    TQVPCPOSPayData filled = askedFor(900);
    filled.SerialNo = u"S1"_s;
    filled.AcceptorId = u"1234567890123"_s;
    // The serial is zero-filled to 12 characters and the terminal id loses its pipe, 4|5 becoming
    // 00000045, so no value can add a field.
    filled.TerminalId = u"4|5"_s;
    EXPECT_EQ(driver.MakeBody(filled), "\x02"
                                       "0000000000S1|12|1234567890123|00000045|0|000000000900|"
                                           + TAIL + "\x04");
}

TEST(IrankishDriver, OnlyAnApprovedAnswerForTheAskedAmountIsPaid)
{
    TQVPCPOS_Irankish driver;
    const TQVPCPOSResponseData result = driver.ProceResponse(answer(u"00"_s, u"000000000900"_s), {}, askedFor(900));
    EXPECT_EQ(result.Amount, 900);
    EXPECT_EQ(result.RefNum, u"000000567890"_s);
    EXPECT_EQ(result.TrackNum, u"000123"_s);
    EXPECT_EQ(result.Card, u"603799******1234"_s);
    EXPECT_EQ(result.DateTime, u"14030102101112"_s);
    EXPECT_EQ(result.TerminalId, u"98765432"_s);
    EXPECT_EQ(result.MerchantId, u"000000000061"_s);
    EXPECT_EQ(driver.ProceResponse(answer(u"00"_s, u"003000000000"_s), {}, askedFor(3'000'000'000LL)).Amount,
              3'000'000'000LL);

    const QString unreadable = Durvan::CardPay::textUnreadableAnswer();
    // Refused as unreadable: plain text, too few fields, a reply without \x04 and a zero
    // reference; an amount other than the one asked gives the mismatch text with both numbers.
    const QList<std::pair<QString, QString>> refused = {
        {u"x"_s, unreadable},
        {u"\x02"
         "00|00|900\x04"_s,
         unreadable},
        {answer(u"00"_s, u"000000000900"_s).chopped(1), unreadable},
        {answer(u"00"_s, u"000000000900"_s, u"000000000000"_s), unreadable},
        {answer(u"00"_s, u"000000000901"_s), Durvan::CardPay::textAmountMismatch(901, 900)},
    };
    for (const auto &[text, message] : refused)
    {
        SCOPED_TRACE(text.toStdString());
        const auto refusal = refusalOf([&] { driver.ProceResponse(text, {}, askedFor(900)); });
        ASSERT_TRUE(refusal) << "taken as paid";
        EXPECT_EQ(refusal->message(), message);
    }
    // A response code other than 00 is refused with a message that names the code.
    const auto refusal =
        refusalOf([&] { driver.ProceResponse(answer(u"51"_s, u"000000000900"_s), {}, askedFor(900)); });
    ASSERT_TRUE(refusal) << "taken as paid";
    EXPECT_TRUE(refusal->message().contains(u"51"_s));
}

TEST(IrankishDriver, AnswerIsCompleteAtEot)
{
    const TQVPCPOS_Irankish driver;
    using S = IQVPCPOSTerminal::TAnswerState;
    EXPECT_EQ(driver.AnswerState("\x02"
                                 "000|00|"),
              S::NeedMore);
    EXPECT_EQ(driver.AnswerState("\x02"
                                 "000|00|\x04"),
              S::Complete);
    // Text that does not begin with \x02 counts as complete at once rather than being waited for.
    EXPECT_EQ(driver.AnswerState("OK"), S::Complete);
}
} // namespace
