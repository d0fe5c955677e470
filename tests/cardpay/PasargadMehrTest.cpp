/*
 * Checks the Pasargad/Mehr card-reader driver byte for byte, with no network involved. Two helpers
 * build reader answers the same way the driver's frames are laid out: a 4-byte header whose last
 * two bytes give the body length, a 4-byte message field, 8 zero bytes, the body, and then a
 * trailing SHA-1 digest of everything before it. The tests feed these frames to MakeBody,
 * ProceResponse and AnswerState. They check the request layout, the fields read from a paid
 * answer, and every way an answer is refused. They also check when a partly received answer counts
 * as complete.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "DriverTestSupport.h"
#include "cardpay/QVPCPOS.Pasargad_Mehr.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Every body is joined with this one byte: it separates the response code from the fields and each
// field from the next.
const QByteArray FS("\x1c");

// Built here with Qt's own SHA-1, apart from the driver's OpenSSL call.
QByteArray withDigest(const QByteArray &frame)
{
    // The digest covers the whole frame, header included, and is appended raw. A 20-byte SHA-1 is
    // therefore the last thing in every frame.
    return frame + QCryptographicHash::hash(frame, QCryptographicHash::Sha1);
}

// Builds a reader answer whose body is "1245", the three-digit response code, a separator, and the
// fields joined by separators with none after the last. The default message field is the one that
// marks an ordinary answer; the refusal cases pass other four-byte values.
QByteArray answer(const QByteArray &code, const QList<QByteArray> &fields,
                  const QByteArray &message = QByteArray("\x02\xf9\x45\x71", 4))
{
    // With PAID the body is 4 + 3 + 1 + 24 field bytes + 6 separators = 38 bytes.
    QByteArray body = "1245" + code + FS;
    for (qsizetype i = 0; i < fields.size(); ++i)
        body += fields[i] + (i + 1 < fields.size() ? FS : QByteArray());
    QByteArray frame(4, '\0');
    // The body length is written big-endian into header bytes 2 and 3, so bodies up to 65535 bytes
    // fit. Bytes 0 and 1 stay zero.
    frame[2] = static_cast<char>(body.size() >> 8);
    frame[3] = static_cast<char>(body.size() & 0xFF);
    // Order matters: header, message, eight zero bytes, body, and only then the digest over all of
    // them.
    return withDigest(frame + message + QByteArray(8, '\0') + body);
}

// Field order in a paid answer: amount, card number, trace, date-time, reference with surrounding
// blanks, terminal id with leading zeros, and an empty last field.
const QList<QByteArray> PAID = {"900", "6037991234561234", "0123", "0301021011", " 000000567890 ", "00012345", ""};

TEST(PasargadMehrDriver, RequestFrameByteForByte)
{
    const TQVPCPOS_Pasargad_Mehr driver;
    // The request body "1245" + FS + "900" + four FS is 4 + 1 + 3 + 4 = 12 bytes, which is the
    // 0x0C in the header.
    const QByteArray expected = withDigest(QByteArray("\x00\x00\x00\x0C\x02\xF9\x45\x70", 8) + QByteArray(8, '\0')
                                           + "1245" + FS + "900" + FS + FS + FS + FS);
    EXPECT_EQ(driver.MakeBody(askedFor(900)), expected);
    // 4 header + 4 message + 8 zero bytes + 12 body + 20 digest = 48.
    EXPECT_EQ(expected.size(), 48);
    // "3000000000" is seven digits longer than "900", so the frame grows from 48 to 55. The amount
    // is written in full rather than cut to 32 bits.
    EXPECT_EQ(driver.MakeBody(askedFor(3'000'000'000LL)).size(), 55);
}

TEST(PasargadMehrDriver, PaidAnswerFields)
{
    TQVPCPOS_Pasargad_Mehr driver;
    const TQVPCPOSResponseData result = driver.ProceResponse({}, answer("000", PAID), askedFor(900));
    EXPECT_EQ(result.Amount, 900);
    // The driver keeps the first six and last three digits and stars the seven between them.
    EXPECT_EQ(result.Card, u"603799*******234"_s);
    EXPECT_EQ(result.TrackNum, u"0123"_s);
    EXPECT_EQ(result.DateTime, u"0301021011"_s);
    // The blanks around the reference field are trimmed away, and the zeros inside it are kept.
    EXPECT_EQ(result.RefNum, u"000000567890"_s);
    // Leading zeros are dropped from the terminal id: "00012345" becomes "12345".
    EXPECT_EQ(result.TerminalId, u"12345"_s);
    EXPECT_TRUE(result.MerchantId.isEmpty() && result.Id.isEmpty());

    QList<QByteArray> big = PAID;
    // An amount above 32 bits must come back unchanged and match the asked amount, or the answer
    // would be refused as a mismatch.
    big[0] = "3000000000";
    EXPECT_EQ(driver.ProceResponse({}, answer("000", big), askedFor(3'000'000'000LL)).Amount, 3'000'000'000LL);
    // Only four fields and an empty trace are still paid. A nine-digit card is too short to mask
    // and is returned as it came.
    QList<QByteArray> shortFields = {"900", "603799123", "", "0301021011"};
    const auto minimal = driver.ProceResponse({}, answer("000", shortFields), askedFor(900));
    EXPECT_EQ(minimal.Card, u"603799123"_s);
    EXPECT_TRUE(minimal.TrackNum.isEmpty());
}

TEST(PasargadMehrDriver, RefusalsComeBeforeTheDigest)
{
    // The generic unreadable-answer text, with error code 0, is expected for every frame that is
    // malformed rather than refused.
    const QString bad = u"خطا در دریافت اطلاعات"_s;
    QByteArray wrongDigest = answer("000", PAID);
    // Flipping one bit of the last digest byte leaves the fields intact, so only the digest check
    // can reject this frame.
    wrongDigest[wrongDigest.size() - 1] = static_cast<char>(wrongDigest.back() ^ 1);
    QByteArray cancelled = answer("000", PAID, QByteArray("\x01\x77\x01\x70", 4));
    // A cancel message with a broken digest must still report cancel (code 1). This shows that the
    // message field is judged before the digest.
    cancelled[cancelled.size() - 1] = static_cast<char>(cancelled.back() ^ 1);
    QByteArray emptyFrame(4, '\0');
    // An answer with a header, message and padding but an empty body. Its length field is zero, so
    // the driver's response-code read lands in the digest bytes.
    emptyFrame = withDigest(emptyFrame + QByteArray("\x02\xf9\x45\x71", 4) + QByteArray(8, '\0'));
    QList<QByteArray> longTerminal = PAID;
    // Nine characters is longer than the terminal field the driver accepts.
    longTerminal[5] = "000123456";
    QList<QByteArray> threeDigitTrace = PAID;
    // The trace must be four characters or empty; three is refused.
    threeDigitTrace[2] = "123";
    QList<QByteArray> wrongAmount = PAID;
    // One unit off the asked 900 must be refused with the shared mismatch text and code -1, never
    // paid.
    wrongAmount[0] = "901";

    struct Case
    {
        const char *name;
        QByteArray frame;
        QString message;
        int code;
    };
    // Each row gives the expected text and ErrorCode. Codes the table does not know, such as 047,
    // map to code 1000 and its text. Some message fields override a 000 response code with codes
    // 2, 3 or 999.
    const QList<Case> cases = {
        {"insufficient funds", answer("051", PAID), TQVPCPOS_Pasargad_Mehr::ResponseCodeText(51), 51},
        {"time out", answer("132", PAID), TQVPCPOS_Pasargad_Mehr::ResponseCodeText(132), 132},
        {"already reversed", answer("002", PAID), TQVPCPOS_Pasargad_Mehr::ResponseCodeText(2), 2},
        {"code outside the table", answer("047", PAID), TQVPCPOS_Pasargad_Mehr::ResponseCodeText(1000), 1000},
        {"mac fail", answer("501", PAID), TQVPCPOS_Pasargad_Mehr::ResponseCodeText(501), 501},
        {"cancel with a bad digest", cancelled, TQVPCPOS_Pasargad_Mehr::ResponseCodeText(1), 1},
        {"already reversed by message", answer("000", PAID, QByteArray("\x01\x77\x01\x55", 4)),
         TQVPCPOS_Pasargad_Mehr::ResponseCodeText(2), 2},
        {"other refusal by message", answer("000", PAID, QByteArray("\x01\x77\x09\x09", 4)),
         TQVPCPOS_Pasargad_Mehr::ResponseCodeText(3), 3},
        {"cancelled on the reader", answer("000", PAID, QByteArray("\x03\x63\x00\x00", 4)),
         TQVPCPOS_Pasargad_Mehr::ResponseCodeText(999), 999},
        {"wrong digest", wrongDigest, bad, 0},
        // the response code then falls inside the digest
        {"frame without fields", emptyFrame, TQVPCPOS_Pasargad_Mehr::ResponseCodeText(1000), 1000},
        {"cut short", answer("000", PAID).left(40), bad, 0},
        {"terminal field too long", answer("000", longTerminal), bad, 0},
        {"trace of three bytes", answer("000", threeDigitTrace), bad, 0},
        {"amount field alone", answer("000", {"900"}), bad, 0},
        {"wrong amount", answer("000", wrongAmount), Durvan::CardPay::textAmountMismatch(901, 900), -1},
    };
    // One driver is reused across all rows, so a refusal must not leave state that changes the
    // next row's result.
    TQVPCPOS_Pasargad_Mehr driver;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        // The lambda captures by reference and is run by refusalOf. A row that returns normally
        // counts as paid and fails the ASSERT below.
        const auto refusal = refusalOf([&] { driver.ProceResponse({}, c.frame, askedFor(900)); });
        ASSERT_TRUE(refusal) << "taken as paid";
        EXPECT_EQ(refusal->message(), c.message);
        EXPECT_EQ(refusal->ErrorCode(), c.code);
    }
    // Table texts carry the shared error prefix in front of the reader's English reason.
    EXPECT_TRUE(TQVPCPOS_Pasargad_Mehr::ResponseCodeText(51).startsWith(u"خطا : "_s));
    EXPECT_TRUE(TQVPCPOS_Pasargad_Mehr::ResponseCodeText(51).endsWith(u"Insufficient Funds"_s));
    // Code 4 has an empty text in the table.
    EXPECT_TRUE(TQVPCPOS_Pasargad_Mehr::ResponseCodeText(4).isEmpty());
}

TEST(PasargadMehrDriver, AnswerIsCompleteAtItsAnnouncedLength)
{
    const TQVPCPOS_Pasargad_Mehr driver;
    using S = IQVPCPOSTerminal::TAnswerState;
    const QByteArray whole = answer("000", PAID);
    // Ten bytes do not even cover the header, and one byte short of the announced length plus
    // digest must also keep waiting.
    EXPECT_EQ(driver.AnswerState(whole.left(10)), S::NeedMore);
    EXPECT_EQ(driver.AnswerState(whole.left(whole.size() - 1)), S::NeedMore);
    EXPECT_EQ(driver.AnswerState(whole), S::Complete);
    // Sixteen bytes of one repeated value are expected to count as complete. Such input then
    // reaches ProceResponse instead of holding the read open.
    EXPECT_EQ(driver.AnswerState(QByteArray(16, '\x7f')), S::Complete);
}
} // namespace
