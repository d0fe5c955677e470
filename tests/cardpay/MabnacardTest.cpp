/*
 * Checks the driver's binary request frame and its MAC, the MAC routine against a known example,
 * and how answer frames are read, refused and judged complete. answer() lays out a reply as 16
 * zero bytes, message type, two response codes, terminal, amount, an id, a space-padded card,
 * time, date, trace and reference numbers, two count bytes with what follows them, and the serial
 * number.
 */
#include <gtest/gtest.h>

#include "DriverTestSupport.h"
#include "cardpay/QVPCPOS.Mabnacard.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
QByteArray answer(const QByteArray &type = "0200", const QByteArray &app = "00", const QByteArray &sw = "00",
                  const QByteArray &amount = "000000000900", const QByteArray &extra = QByteArray("\x00\x00", 2))
{
    return QByteArray(16, '\0') + type + app + sw + "12345678" + amount + "000123" + "603799******1234   " + "101112"
           + "14030102" + "000000567890" + "A1B2C3" + extra + "SN0000000001";
}

TEST(MabnacardDriver, RequestFrameAndItsMacByteForByte)
{
    // The MAC values were computed apart from the driver, with Python's cryptography package.
    const TQVPCPOS_Mabnacard driver;
    const QByteArray request = driver.MakeBody(askedFor(900));
    EXPECT_EQ(
        request.toHex(),
        QByteArray("44555256414e5043504f53303030303030303030303030313030303030303030303930303030303030312020202020"
                   "202020202020202020202020202020202020200000208cb9ca70f81183"));
    EXPECT_EQ(request.size(), 76);
    // The amount sits at bytes 24 to 35 as twelve digits, and a second call gives identical bytes.
    EXPECT_EQ(request.mid(24, 12), QByteArray("000000000900"));
    EXPECT_EQ(driver.MakeBody(askedFor(900)), request);

    const QByteArray longer = driver.MakeBody(askedFor(1234567890123LL));
    // A 13-digit amount lengthens the frame to 77 bytes, and its last eight bytes are checked
    // against their own separately computed value.
    EXPECT_EQ(longer.size(), 77);
    EXPECT_EQ(longer.right(8).toHex(), QByteArray("af57b23da84e91e0"));
}

TEST(MabnacardDriver, MacFollowsTheStandardChaining)
{
    // The published data authentication example: key 0123456789ABCDEF over
    // "7654321 Now is the time for " (28 bytes, zero-filled to 32) gives F1D30F6849312CA4.
    const QByteArray key = QByteArray::fromHex("0123456789ABCDEF");
    EXPECT_EQ(TQVPCPOS_Mabnacard::ComputeMac("7654321 Now is the time for ", key).toHex().toUpper(),
              QByteArray("F1D30F6849312CA4"));
}

TEST(MabnacardDriver, PaidAnswerFields)
{
    TQVPCPOS_Mabnacard driver;
    // The card loses its padding spaces, date and time are joined date first with a space, and the
    // serial number becomes MerchantId; 3,000,000,000 shows amounts beyond 32 bits survive.
    const TQVPCPOSResponseData result = driver.ProceResponse({}, answer(), askedFor(900));
    EXPECT_EQ(result.Amount, 900);
    EXPECT_EQ(result.TrackNum, u"000000567890"_s);
    EXPECT_EQ(result.RefNum, u"A1B2C3"_s);
    EXPECT_EQ(result.Card, u"603799******1234"_s);
    EXPECT_EQ(result.DateTime, u"14030102 101112"_s);
    EXPECT_EQ(result.TerminalId, u"12345678"_s);
    EXPECT_EQ(result.Id, u"000123"_s);
    EXPECT_EQ(result.MerchantId, u"SN0000000001"_s);
    EXPECT_EQ(driver.ProceResponse({}, answer("0200", "00", "00", "003000000000"), askedFor(3'000'000'000LL)).Amount,
              3'000'000'000LL);
}

TEST(MabnacardDriver, BillPaymentCountsMoveTheSerialNumber)
{
    TQVPCPOS_Mabnacard driver;
    // Type 0217 with more bytes after the two count bytes: the parser must step over them to find
    // the serial, reads 1403 as BillPaidDate and returns 0.
    const QByteArray bill = answer("0217", "00", "00", "000000000900", QByteArray("\x00\x01\x00\x04", 4) + "1403");
    EXPECT_EQ(driver.ParseMessage(bill, {}), 0);
    EXPECT_EQ(driver.Response.BillPaidDate, u"1403"_s);
    EXPECT_EQ(driver.Response.POSSerialNo, u"SN0000000001"_s);
    // Not a sale: no payment for this invoice.
    EXPECT_THROW(driver.ProceResponse({}, bill, askedFor(900)), TQVPCPOSError);
}

// An answer that came but cannot be read may follow a charge: it is never "no answer", which
// would invite a second payment, but the text that sends the user to the reader's receipt.
TEST(MabnacardDriver, RefusalsAndUnreadableAnswers)
{
    const QString none = Durvan::CardPay::textUnreadableAnswer();
    // Short, wrong-type and cut frames, a count byte of 0x0A and a non-digit amount give the
    // unreadable text; a switch code of 05 gives the text for 98, a non-numeric application code a
    // fixed text, and 51 its own text.
    const QList<std::tuple<const char *, QByteArray, QString>> cases = {
        {"eight bytes", QByteArray(8, '0'), none},
        {"type 0100", answer("0100"), none},
        {"cut inside the serial", answer().left(110), none},
        {"count not decimal", answer("0200", "00", "00", "000000000900", QByteArray("\x0A\x00", 2)), none},
        {"switch refusal", answer("0200", "00", "05"), TQVPCPOS_Mabnacard::GetResponseMsg(98)},
        {"not a number", answer("0200", "ab"), u"خطای نامشخص"_s},
        {"not ready", answer("0200", "51"), TQVPCPOS_Mabnacard::GetResponseMsg(51)},
        {"amount not a number", answer("0200", "00", "00", "00000000090x"), Durvan::CardPay::textUnreadableAnswer()},
        {"wrong amount", answer("0200", "00", "00", "000000000901"), Durvan::CardPay::textAmountMismatch(901, 900)},
    };
    TQVPCPOS_Mabnacard driver;
    for (const auto &[name, frame, message] : cases)
    {
        SCOPED_TRACE(name);
        const auto refusal = refusalOf([&] { driver.ProceResponse({}, frame, askedFor(900)); });
        ASSERT_TRUE(refusal) << "taken as paid";
        EXPECT_EQ(refusal->message(), message);
        // Every refusal here carries error code -1, whatever code the frame held.
        EXPECT_EQ(refusal->ErrorCode(), -1);
    }
    // The text for 98 differs from the fallback text, so the switch case above checks a distinct
    // message.
    EXPECT_NE(TQVPCPOS_Mabnacard::GetResponseMsg(98), u"خطای نامشخص"_s);
}

TEST(MabnacardDriver, AnswerIsCompleteAfterTheSerialNumber)
{
    const TQVPCPOS_Mabnacard driver;
    using S = IQVPCPOSTerminal::TAnswerState;
    const QByteArray whole = answer();
    // Short of the whole frame, even by one byte, the answer needs more, since the serial number
    // ends it.
    EXPECT_EQ(driver.AnswerState(whole.left(18)), S::NeedMore);
    EXPECT_EQ(driver.AnswerState(whole.left(60)), S::NeedMore);
    EXPECT_EQ(driver.AnswerState(whole.left(whole.size() - 1)), S::NeedMore);
    EXPECT_EQ(driver.AnswerState(whole), S::Complete);
    // A frame whose type is readable and not the awaited one is complete after 30 bytes, so it is
    // refused rather than waited for.
    EXPECT_EQ(driver.AnswerState(answer("0100").left(30)), S::Complete);
}
} // namespace
