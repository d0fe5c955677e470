/*
 * Exchanges binary frames made of a 16-byte header whose first four bytes give the body length
 * big-endian, a body of ASCII fields split by 0x1C, and a 20-byte SHA-1 of everything before it.
 * MakeBody builds the request this way, and AnswerState waits until header, body and digest have
 * all arrived. ProceResponse bounds and trims the frame. It turns certain header byte pairs, then
 * the three-digit code at offset 20, into errors through RaiseResponseCode. Only a frame with code
 * 000 reaches ParseFrameFields, which checks the digest and splits the fields.
 */
#include "cardpay/QVPCPOS.Pasargad_Mehr.h"

#include <array>

#include <openssl/evp.h>

#include <QtEndian>

#include "foundation/QVStringTools.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr int HEADER_BYTES = 16;
// Size of a SHA-1 digest, which closes every frame after the body.
constexpr int DIGEST_BYTES = 20;
// Separator between body fields.
constexpr char FS = 0x1C;
// Far more than the nineteen fields can fill; a larger length is garbage, not a frame to wait for.
constexpr quint32 MAX_BODY_BYTES = 4096;
// Longest allowed size of each of the 19 body fields, in order; fields 0 to 5 become the amount,
// card, track number, date and time, reference and terminal.
constexpr std::array<int, 19> FIELD_MAX = {12, 19, 4, 10, 14, 8, 16, 16, 16, 16, 30, 16, 16, 16, 30, 16, 16, 16, 30};

// Text for each code RaiseResponseCode can throw, built on first use; 1000 is the catch-all for
// any code that is not 000.
const QList<Durvan::CardPay::CodeText> &codeRows()
{
    static const QList<Durvan::CardPay::CodeText> rows = {
        {1, u"cancel"_s},
        {2, u"already reversed"_s},
        {3, u"Invalid Merchant"_s},
        {5, u"Cancel2"_s},
        {6, u"Internal Error"_s},
        {9, u"System Busy"_s},
        {10, u"Partial Dispense"_s},
        {12, u"Transaction Invalid"_s},
        {13, u"Incorrect Amount"_s},
        {14, u"Invalid Card Number"_s},
        {15, u"Invalid Acquire"_s},
        {17, u"User Cancel"_s},
        {19, u"Reenter Transaction"_s},
        {20, u"Invalid Response Code"_s},
        {21, u"Nothing happening"_s},
        {22, u"Incorrect Functioning"_s},
        {25, u"Record Not Found"_s},
        {30, u"Invalid Required Data"_s},
        {31, u"Invalid Acquirer"_s},
        {32, u"Partial Completion"_s},
        {33, u"Expired Card 33"_s},
        {34, u"Not Approval"_s},
        {36, u"Restricted Card 36"_s},
        {38, u"Exceeded Pin Retry"_s},
        {39, u"Unrecognized Account Info"_s},
        {40, u"Unknown Transaction"_s},
        {41, u"Lost Card"_s},
        {43, u"Stolen Card"_s},
        {51, u"Insufficient Funds"_s},
        {54, u"Expired Card 54"_s},
        {55, u"Incorrect PIN"_s},
        {56, u"No Card Record"_s},
        {57, u"Service Not Allowed On Card"_s},
        {58, u"Card Not Allowed On Terminal"_s},
        {61, u"Withdrawal Amount"_s},
        {62, u"Restricted Card 62"_s},
        {64, u"Invalid Reversal amount"_s},
        {65, u"Restricted Withdrawal No"_s},
        {66, u"Inactive Account"_s},
        {67, u"Capture Card"_s},
        {68, u"Received Too Late"_s},
        {75, u"Exceeded Password Retry"_s},
        {76, u"Incorrect Interchange Amount"_s},
        {77, u"Invalid Working Day"_s},
        {78, u"Inactive Card"_s},
        {79, u"Undefined Account"_s},
        {80, u"Internal Error"_s},
        {84, u"No Response"_s},
        {85, u"Invalid Number"_s},
        {90, u"Cutoff In Progress"_s},
        {91, u"Time Out"_s},
        {92, u"Invalid Card Issuer"_s},
        {93, u"Incomplete Transaction"_s},
        {94, u"Duplicate Message"_s},
        {95, u"Incorrect Old PIN"_s},
        {96, u"Internal Switch Error"_s},
        {97, u"All Charge Sold"_s},
        {98, u"Charge Not Available"_s},
        {99, u"Incorrect Bill Payment ID"_s},
        {100, u"Multistep successful "_s},
        {110, u"Shortage of Funds "_s},
        {111, u"Invalid Transaction Amount "_s},
        {112, u"Error in Payment "_s},
        {113, u"No Paper"_s},
        {114, u"No Paper114 "_s},
        {115, u"Cancel115 "_s},
        {116, u"Bill Payment Confirmation "_s},
        {117, u"No third Party "_s},
        {118, u"Failure to withdraw Card "_s},
        {120, u"Invalid Transaction Amount (Terminal Error)"_s},
        {121, u"Invalid Terminal Password (Terminal Error)"_s},
        {122, u"Invalid Bill ID (Terminal Error)"_s},
        {123, u"Invalid Payment ID (Terminal Error)"_s},
        {124, u"Insufficient Transaction Data (Terminal Error)"_s},
        {125, u"Invalid eVoucher Code (Terminal Error) "_s},
        {126, u"Transaction Not Found (Terminal Error) "_s},
        {127, u"Card Reader Or Get Pin Time out(Terminal Error)"_s},
        {128, u"Transaction Cancel By User(Terminal Error)"_s},
        {129, u"Other Error(Terminal Error)"_s},
        {130, u"Other Error(NO Print Paper Available)"_s},
        {131, u"Invalid Price(Incorrect Format)"_s},
        {132, u"TimeOut"_s},
        {133, u"Pos Disconnected"_s},
        {161, u"Insufficient Amount"_s},
        {501, u"Mac Fail"_s},
        {999, u"cancel by pos"_s},
        {1000, u"خطا در انجام تراکنش"_s},
    };
    return rows;
}

QByteArray sha1(const QByteArray &bytes)
{
    // The buffer starts at OpenSSL's largest digest size and is cut to the size written, 20 for
    // SHA-1.
    QByteArray digest(EVP_MAX_MD_SIZE, '\0');
    unsigned int size = 0;
    if (EVP_Digest(bytes.constData(), static_cast<size_t>(bytes.size()),
                   reinterpret_cast<unsigned char *>(digest.data()), &size, EVP_sha1(), nullptr)
        != 1)
        throw TQVPCPOSError(u"SHA-1"_s, 0);
    digest.resize(size);
    return digest;
}

[[noreturn]] void badFrame()
{
    // Every malformed frame ends here with one message and code 0.
    throw TQVPCPOSError(u"خطا در دریافت اطلاعات"_s, 0);
}

quint32 bodyLength(const QByteArray &frame)
{
    // Callers check for the 16-byte header first, so the four bytes are always there; 00 00 00 0E
    // reads as 14.
    return qFromBigEndian<quint32>(frame.constData());
}

bool byteAt(const QByteArray &frame, qsizetype at, uchar value)
{
    // The bytes are compared as unsigned, so values of 0x80 and above match even where char is
    // signed.
    return static_cast<uchar>(frame.at(at)) == value;
}
} // namespace

QString TQVPCPOS_Pasargad_Mehr::DefName() const
{
    return u"پاسارگاد/مهر"_s;
}

QString TQVPCPOS_Pasargad_Mehr::DefKey() const
{
    return u"pasargad"_s;
}

QString TQVPCPOS_Pasargad_Mehr::ResponseCodeText(int code)
{
    const QString text = Durvan::CardPay::findCodeText(codeRows(), code);
    // Unknown codes give empty text, and known ones get a prefix.
    return text.isEmpty() ? QString() : u"خطا : "_s + text;
}

void TQVPCPOS_Pasargad_Mehr::RaiseResponseCode(int code)
{
    const QString text = ResponseCodeText(code);
    // A code missing from the table returns without throwing, so callers go on to their next
    // check.
    if (!text.isEmpty())
        throw TQVPCPOSError(text, code);
}

QByteArray TQVPCPOS_Pasargad_Mehr::MakeBody(const TQVPCPOSPayData &APayData) const
{
    const QByteArray amount = QByteArray::number(APayData.Amount);
    QByteArray frame(HEADER_BYTES, '\0');
    // The length counts only the body: "1245", one separator, the amount and four more separators,
    // which is 9 plus the amount's digits. For 50000 that is 14, and with the header and digest
    // the frame is 50 bytes. Bytes 8 to 15 stay zero.
    qToBigEndian<quint32>(static_cast<quint32>(9 + amount.size()), frame.data());
    frame[4] = '\x02';
    frame[5] = '\xF9';
    frame[6] = '\x45';
    frame[7] = '\x70';
    frame += "1245";
    frame += FS;
    frame += amount;
    frame += QByteArray(4, FS);
    // The digest covers the header and body exactly as sent.
    return frame + sha1(frame);
}

IQVPCPOSTerminal::TAnswerState TQVPCPOS_Pasargad_Mehr::AnswerState(const QByteArray &AReceived) const
{
    // Nothing about the length is known before the header is in.
    if (AReceived.size() < HEADER_BYTES)
        return TAnswerState::NeedMore;
    const quint32 length = bodyLength(AReceived);
    // An oversized length is reported complete, so ProceResponse refuses it at once instead of
    // waiting.
    if (length > MAX_BODY_BYTES)
        return TAnswerState::Complete;
    // With a 14-byte body the frame is complete at 50 bytes; further bytes do not matter.
    return AReceived.size() >= HEADER_BYTES + DIGEST_BYTES + qsizetype(length) ? TAnswerState::Complete
                                                                               : TAnswerState::NeedMore;
}

void TQVPCPOS_Pasargad_Mehr::CheckResponseCode(const QByteArray &frame)
{
    // Three bytes at offset 20, inside the body; ProceResponse has made sure the frame has at
    // least 36 bytes, so they exist.
    const QByteArray codeText = frame.mid(20, 3);
    const bool numeric = Durvan::CardPay::isDigitText(QString::fromLatin1(codeText));
    const int code = numeric ? codeText.toInt() : -1;
    // The checks run in a fixed order: 501 first, then the pair at bytes 4 and 5 that raises 999
    // whatever the code says, then any other listed code.
    if (code == 501)
        RaiseResponseCode(501);
    if (byteAt(frame, 4, 0x03) && byteAt(frame, 5, 0x63))
        RaiseResponseCode(999);
    // A listed code such as 051 throws its own row with 51 as the error code; a body code of 999,
    // or an unlisted one such as 777, falls to the next test.
    if (numeric && codeText.size() == 3 && code != 0 && code != 999 && code != 1000)
        RaiseResponseCode(code);
    // Anything other than 000 that got this far throws row 1000, so only 000 lets the frame
    // through.
    if (codeText != "000")
        RaiseResponseCode(1000);
}

TQVPCPOSResponseData TQVPCPOS_Pasargad_Mehr::ProceResponse(const QString &, const QByteArray &ASData,
                                                           const TQVPCPOSPayData &APayData)
{
    if (ASData.size() < HEADER_BYTES)
        badFrame();
    const quint32 length = bodyLength(ASData);
    // A frame shorter than its header announces is refused, never read from what did arrive.
    if (length > MAX_BODY_BYTES || ASData.size() < HEADER_BYTES + DIGEST_BYTES + qsizetype(length))
        badFrame();
    // Bytes after the announced frame are dropped, so the digest is compared at the announced end.
    const QByteArray frame = ASData.left(HEADER_BYTES + DIGEST_BYTES + length);

    // These values at bytes 4 and 5 make bytes 6 and 7 select code 1 or 2, otherwise 3; all three
    // are listed, so this branch always throws.
    if (byteAt(frame, 4, 0x01) && byteAt(frame, 5, 0x77))
    {
        if (byteAt(frame, 6, 0x01) && byteAt(frame, 7, 0x70))
            RaiseResponseCode(1);
        if (byteAt(frame, 6, 0x01) && byteAt(frame, 7, 0x55))
            RaiseResponseCode(2);
        RaiseResponseCode(3);
    }
    CheckResponseCode(frame);
    return ParseFrameFields(frame, APayData.Amount);
}

TQVPCPOSResponseData TQVPCPOS_Pasargad_Mehr::ParseFrameFields(const QByteArray &frame, qint64 askedAmount)
{
    const qsizetype dataEnd = frame.size() - DIGEST_BYTES;
    // The last 20 bytes must be the SHA-1 of everything before them.
    if (sha1(frame.left(dataEnd)) != frame.mid(dataEnd))
        badFrame();
    // A frame without fields carries no amount, so it cannot prove a payment.
    if (dataEnd <= HEADER_BYTES + 8 || frame.at(23) != FS)
        badFrame();

    // Fields that the frame does not contain stay empty.
    std::array<QString, FIELD_MAX.size()> fields;
    qsizetype at = 24;
    // Parsing stops after 19 fields or at the digest, whichever comes first.
    for (size_t i = 0; i < FIELD_MAX.size() && at < dataEnd; ++i)
    {
        qsizetype end = frame.indexOf(FS, at);
        // A separator inside the digest does not close a field.
        const bool closed = end >= 0 && end < dataEnd;
        if (!closed)
        {
            // The first three fields must each end at their separator.
            if (i < 3)
                badFrame();
            // From the fourth field on, an unclosed field runs to the end of the body.
            end = dataEnd;
        }
        const qsizetype size = end - at;
        // Field 2 is either empty or exactly four characters.
        if (size > FIELD_MAX[i] || (i == 2 && size != 0 && size != 4))
            badFrame();
        fields[i] = QString::fromLatin1(frame.mid(at, size));
        at = end + 1;
        // The amount and card fields must be followed by more body, so a frame ending right after
        // either is refused.
        if (i < 2 && at >= dataEnd)
            badFrame();
    }

    Durvan::CardPay::requireAskedAmount(fields[0], askedAmount);
    TQVPCPOSResponseData result;
    result.Amount = askedAmount;
    // Ten or more characters keep the first six and the last three with stars between, so a
    // 16-digit card shows 6 digits, 7 stars and 3 digits; shorter values are shown whole.
    result.Card = fields[1].size() >= 10 ? fields[1].left(6) + QString(fields[1].size() - 9, u'*') + fields[1].right(3)
                                         : fields[1];
    result.TrackNum = fields[2];
    result.DateTime = fields[3];
    result.RefNum = Durvan::TrimText(fields[4]);
    QString terminal = fields[5];
    // Leading zeros are removed, so 00012345 gives 12345 and an all-zero field gives empty text.
    while (terminal.startsWith(u'0'))
        terminal.remove(0, 1);
    result.TerminalId = Durvan::TrimText(terminal);
    return result;
}
