/*
 * Exchanges fixed binary frames with a card reader. MakeBody lays out a 68-byte request from the
 * header, a 12-digit amount, fixed filler and two zero bytes, then appends an 8-byte MAC whose key
 * BuildMacKey takes from those same bytes. On the way back, AnswerState and ParseMessage both find
 * the trailing serial number through serialOffset, whose answer depends on the message type and on
 * MultiAccEnable. ParseMessage copies the fixed-offset ASCII fields into the Response member.
 * ProceResponse must call it first, because it then reads only Response to check the code, the
 * type and the amount and to fill the result.
 */
#include "cardpay/QVPCPOS.Mabnacard.h"

#include <memory>
#include <optional>

#include <openssl/evp.h>

#include "foundation/QVStringTools.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The amount is written as decimal digits padded on the left with zeros to this width, so 50000
// goes out as 000000050000.
constexpr int AMOUNT_WIDTH = 12;
// Offset in the answer of two packed decimal bytes that give the length of an optional extra
// field; the fixed fields end just before it.
constexpr int EXTRA_LENGTH_AT = 101;
// Width of the reader's serial number, the last field of every answer.
constexpr int SERIAL_BYTES = 12;

// Code-to-text rows for the reader's answer codes, built once on first use and read by
// GetResponseMsg.
const QList<Durvan::CardPay::CodeText> &responseRows()
{
    static const QList<Durvan::CardPay::CodeText> rows = {
        {0, u"OK"_s},
        {1, u"خطای اتصال"_s},
        {2, u"خطای دریافت"_s},
        {3, u"خطای ارسال"_s},
        {4, u"دستگاه یک تراکنش معکوس دارد"_s},
        {5, u"کاربر از انجام تراکنش صرفنظر کرد"_s},
        {6, u"خط اشغال است"_s},
        {7, u"پاسخی دریافت نشد"_s},
        {8, u"عملیاتی وجود ندارد"_s},
        {9, u"بوق وجود ندارد"_s},
        {10, u"خطای داخلی"_s},
        {11, u"زمان انتظار به پایان رسید"_s},
        {12, u"خطای خواندن کارت"_s},
        {50, u"شماره ترمینال صحیح نمیباشد"_s},
        {51, u"دستگاه آماده نیست( تلفن، کاغذ ...)"_s},
        {98, u"خطایی در سوئیچ وجود دارد"_s},
        {99, u"خطای ناشناخته"_s},
    };
    return rows;
}

// Maps the four ASCII bytes at answer offset 16 to a message type; any other text gives nullopt,
// which serialOffset treats as an answer that will never become readable.
std::optional<TQVPCPOS_Mabnacard::TMsgType> messageType(const QByteArray &text)
{
    using T = TQVPCPOS_Mabnacard::TMsgType;
    if (text == "0200")
        return T::mtSale;
    if (text == "0231")
        return T::mtBalanceInquiry;
    if (text == "0217")
        return T::mtBillPayment;
    if (text == "0220")
        return T::mtSpecialPayment;
    if (text == "0500")
        return T::mtStanReq;
    return std::nullopt;
}

// Two packed decimal bytes as a number; nullopt when a nibble is not a decimal digit.
std::optional<int> bcdCount(const QByteArray &bytes)
{
    int value = 0;
    for (const char byte : bytes)
    {
        const int high = static_cast<uchar>(byte) >> 4;
        const int low = static_cast<uchar>(byte) & 0x0F;
        if (high > 9 || low > 9)
            return std::nullopt;
        // Each byte adds two decimal digits, so 0x01 0x23 gives 1 and then 1 * 100 + 23 = 123;
        // empty input gives 0.
        value = value * 100 + high * 10 + low;
    }
    return value;
}

// Where the reader's serial number starts, or nullopt when the bytes so far do not tell yet
// (needMore) or never will.
std::optional<qsizetype> serialOffset(const QByteArray &frame, bool multiAcc, bool &needMore)
{
    needMore = false;
    // This is read before the size test because mid on a shorter frame just returns fewer bytes,
    // which match no type.
    const auto type = messageType(frame.mid(16, 4));
    // Under 20 bytes the type is not all there yet, so the caller waits; with 20 or more bytes an
    // unknown type is final and needMore stays false.
    if (frame.size() < 20 || !type)
    {
        needMore = frame.size() < 20;
        return std::nullopt;
    }
    // The extra length sits at bytes 101 and 102, so the frame must reach byte 102 before any
    // offset is known.
    if (frame.size() < EXTRA_LENGTH_AT + 2)
    {
        needMore = true;
        return std::nullopt;
    }
    const auto n = bcdCount(frame.mid(EXTRA_LENGTH_AT, 2));
    // Bytes that are not packed decimal leave needMore false, so the answer counts as complete and
    // unreadable.
    if (!n)
        return std::nullopt;
    using T = TQVPCPOS_Mabnacard::TMsgType;
    // A bill or special payment with a nonzero first length has a second length at bytes 103 and
    // 104, then its extra text from 105; with that second length 8 the serial starts at 105 + 8 =
    // 113.
    if ((*type == T::mtBillPayment || *type == T::mtSpecialPayment) && *n != 0)
    {
        if (frame.size() < 105)
        {
            needMore = true;
            return std::nullopt;
        }
        const auto m = bcdCount(frame.mid(103, 2));
        if (!m)
            return std::nullopt;
        return 105 + *m;
    }
    // A sale with several accounts enabled skips the n bytes after the length field, so n = 5 puts
    // the serial at 108.
    if (*type == T::mtSale && multiAcc && *n != 0)
        return 103 + *n;
    // Any other answer has no extra field, and the serial follows the length bytes directly.
    return 103;
}

QString asciiField(const QByteArray &frame, qsizetype at, qsizetype size)
{
    // Latin-1 turns each byte into one character, and mid clamps at the frame's end, so a short
    // frame gives a short field rather than a fault.
    return QString::fromLatin1(frame.mid(at, size));
}
} // namespace

QString TQVPCPOS_Mabnacard::DefName() const
{
    return u"مبناکارت"_s;
}

QString TQVPCPOS_Mabnacard::DefKey() const
{
    return u"mabnacard"_s;
}

QString TQVPCPOS_Mabnacard::GetResponseMsg(int AResCode)
{
    const QString text = Durvan::CardPay::findCodeText(responseRows(), AResCode);
    // A code the lookup does not know, such as 1000, gets the general unknown-error text.
    return text.isEmpty() ? u"خطای نامشخص"_s : text;
}

QByteArray TQVPCPOS_Mabnacard::BuildMacKey(const QByteArray &frame)
{
    QByteArray key;
    // Each hexadecimal digit of the pattern is an offset from MAC_KEY_OFFSET, so digit A takes
    // frame byte 10; the key has one byte per digit, and the frame must reach offset
    // MAC_KEY_OFFSET + 15.
    for (const char digit : QByteArrayView(MAC_KEY_PATTERN))
    {
        const int index = MAC_KEY_OFFSET + QByteArray(1, digit).toInt(nullptr, 16);
        key.append(frame.at(index));
    }
    return key;
}

QByteArray TQVPCPOS_Mabnacard::ComputeMac(const QByteArray &data, const QByteArray &key)
{
    // Zero bytes pad the data to whole 8-byte blocks: the 68-byte request gets 4 more to make 72,
    // while data already a multiple of 8 gets none.
    QByteArray padded = data;
    if (padded.size() % 8 != 0)
        padded.append(QByteArray(8 - padded.size() % 8, '\0'));
    // Triple DES with one key three times is single DES, and stays in OpenSSL's default provider.
    const QByteArray tripleKey = key + key + key;
    // The unique_ptr frees the context on every exit, including the throws below.
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // Padding is switched off because each call below encrypts exactly one whole block and must
    // write exactly 8 bytes.
    if (!context
        || EVP_EncryptInit_ex(context.get(), EVP_des_ede3_ecb(), nullptr,
                              reinterpret_cast<const unsigned char *>(tripleKey.constData()), nullptr)
               != 1
        || EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1)
        throw TQVPCPOSError(u"DES"_s, -1);
    // The chaining value starts as eight zero bytes, so empty data returns eight zeros.
    QByteArray chain(8, '\0');
    for (qsizetype at = 0; at < padded.size(); at += 8)
    {
        QByteArray block(8, '\0');
        // CBC is done by hand over ECB: each block is XORed with the previous cipher block before
        // it is encrypted.
        for (int i = 0; i < 8; ++i)
            block[i] = static_cast<char>(chain.at(i) ^ padded.at(at + i));
        int written = 0;
        // The output overwrites chain, so after the last block chain holds the MAC.
        if (EVP_EncryptUpdate(context.get(), reinterpret_cast<unsigned char *>(chain.data()), &written,
                              reinterpret_cast<const unsigned char *>(block.constData()), 8)
                != 1
            || written != 8)
            throw TQVPCPOSError(u"DES"_s, -1);
    }
    return chain;
}

QByteArray TQVPCPOS_Mabnacard::MakeBody(const TQVPCPOSPayData &APayData) const
{
    QByteArray frame = QByteArray(REQUEST_HEADER);
    frame += QByteArray::number(APayData.Amount).rightJustified(AMOUNT_WIDTH, '0');
    // Header, amount, this text and 24 spaces come to 66 bytes; the two zero bytes make 68.
    frame += "000001" + QByteArray(24, ' ');
    frame += QByteArray(2, '\0');
    // The key is taken from the frame before the MAC is added, and the MAC covers all 68 bytes,
    // giving 76 bytes in all.
    return frame + ComputeMac(frame, BuildMacKey(frame));
}

IQVPCPOSTerminal::TAnswerState TQVPCPOS_Mabnacard::AnswerState(const QByteArray &AReceived) const
{
    bool needMore = false;
    const auto serialAt = serialOffset(AReceived, MultiAccEnable, needMore);
    // When no offset can be found, needMore says whether waiting could help; otherwise the bytes
    // are reported complete, so the caller stops reading and ParseMessage rejects them.
    if (!serialAt)
        return needMore ? TAnswerState::NeedMore : TAnswerState::Complete;
    // Complete once all 12 serial bytes are in; bytes beyond them are not looked at.
    return AReceived.size() >= *serialAt + SERIAL_BYTES ? TAnswerState::Complete : TAnswerState::NeedMore;
}

int TQVPCPOS_Mabnacard::ParseMessage(const QByteArray &AData, const TQVPCPOSResponseData &)
{
    if (AData.size() <= 8)
        return -1;
    bool needMore = false;
    const auto serialAt = serialOffset(AData, MultiAccEnable, needMore);
    // This is the same test AnswerState used, so a frame it called complete but unreadable is
    // refused here with -1, and Response keeps its earlier contents.
    if (!serialAt || AData.size() < *serialAt + SERIAL_BYTES)
        return -1;
    TResponse response;
    response.oldResponse = static_cast<uchar>(AData.at(0)) == 0x01;
    // Safe to dereference, since serialOffset gave a value only for a known type.
    response.msgTyp = *messageType(AData.mid(16, 4));
    // The fields lie back to back at fixed offsets from 20 up to 101, where the extra length bytes
    // begin.
    response.AppResponseCode = asciiField(AData, 20, 2);
    response.SwitchResponseCode = asciiField(AData, 22, 2);
    response.TerminalID = asciiField(AData, 24, 8);
    response.Amount = asciiField(AData, 32, 12);
    response.STAN = asciiField(AData, 44, 6);
    response.PAN = Durvan::TrimText(asciiField(AData, 50, 19));
    response.Timee = asciiField(AData, 69, 6);
    response.Datee = asciiField(AData, 75, 8);
    response.SystemTraceNumber = asciiField(AData, 83, 12);
    response.ApprovalCode = asciiField(AData, 95, 6);
    // Only bill and special payments keep the text between 105 and the serial; a multi-account
    // sale whose serial also starts past 105 drops it.
    if (*serialAt > 105)
    {
        const QString extra = asciiField(AData, 105, *serialAt - 105);
        if (response.msgTyp == TMsgType::mtBillPayment)
            response.BillPaidDate = extra;
        else if (response.msgTyp == TMsgType::mtSpecialPayment)
            response.PaymentCode = extra;
    }
    response.POSSerialNo = asciiField(AData, *serialAt, SERIAL_BYTES);
    // A reader approval that the switch did not approve is turned into code 98, so ProceResponse
    // reports it with that row's text.
    if (response.AppResponseCode == u"00"_s && response.SwitchResponseCode != u"00"_s)
        response.AppResponseCode = u"98"_s;
    // Response is replaced only here, after every check has passed.
    Response = response;
    return 0;
}

TQVPCPOSResponseData TQVPCPOS_Mabnacard::ProceResponse(const QString &, const QByteArray &ASData,
                                                       const TQVPCPOSPayData &APayData)
{
    // An answer came: the reader may have charged the card, so the user is sent to its receipt
    // before paying again, never told that nothing answered.
    if (ParseMessage(ASData, TQVPCPOSResponseData()) != 0)
        throw TQVPCPOSError(Durvan::CardPay::textUnreadableAnswer(), -1);
    bool numeric = false;
    // Non-digit text becomes 1000, which is not in the table; so "05" throws row 5's text, and any
    // nonzero or unreadable code throws before the type is checked.
    const int code =
        Durvan::CardPay::isDigitText(Response.AppResponseCode) ? Response.AppResponseCode.toInt(&numeric) : 1000;
    if (!numeric || code != 0)
        throw TQVPCPOSError(GetResponseMsg(numeric ? code : 1000), -1);
    // Only a sale of the amount asked for is this invoice's payment.
    if (Response.msgTyp != TMsgType::mtSale)
        throw TQVPCPOSError(Durvan::CardPay::textUnreadableAnswer(), -1);
    Durvan::CardPay::requireAskedAmount(Response.Amount, APayData.Amount);

    TQVPCPOSResponseData result;
    // The amount comes from the request, after requireAskedAmount has compared the answer's amount
    // text with it.
    result.Amount = APayData.Amount;
    result.TrackNum = Response.SystemTraceNumber;
    result.RefNum = Response.ApprovalCode;
    result.Card = Response.PAN;
    result.DateTime = Response.Datee + u" "_s + Response.Timee;
    result.TerminalId = Response.TerminalID;
    result.Id = Response.STAN;
    // The reader's serial number fills MerchantId.
    result.MerchantId = Response.POSSerialNo;
    return result;
}
