// The terminal list, the records and the small helpers the drivers share.

#include <gtest/gtest.h>

#include "cardpay/QVPCPOS.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
TEST(CardPayTerminals, ListHoldsTheSevenReadersInOrder)
{
    struct Row
    {
        QString key;
        QString name;
        bool direct;
        bool bytes;
    };
    // Rows give each key's display name and whether the driver is direct and reads byte answers.
    // Their order must match the engine's list index by index.
    const QList<Row> rows = {
        {u"mellat"_s, u"به پرداخت ملت"_s, false, false},
        {u"asanpardakht"_s, u"آسان پرداخت"_s, true, false},
        {u"parsian"_s, u"تجارت الکترونیک پارسیان"_s, true, false},
        {u"pasargad"_s, u"پاسارگاد"_s, true, true},
        {u"mehr"_s, u"مهر"_s, true, true},
        {u"mabnacard"_s, u"مبناکارت"_s, true, true},
        {u"irankish"_s, u"ایران کیش"_s, true, false},
    };
    const TQVPCPOS engine;
    ASSERT_EQ(engine.PCPosTerminals.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
    {
        const TQVPCPosTerminalsItem &item = engine.PCPosTerminals.at(i);
        SCOPED_TRACE(rows[i].key.toStdString());
        EXPECT_EQ(item.Key, rows[i].key);
        EXPECT_EQ(item.Name, rows[i].name);
        EXPECT_EQ(item.Terminal->IsDirectConnection(), rows[i].direct);
        EXPECT_EQ(item.Terminal->ByteData(), rows[i].bytes);
        // Every driver defaults to port 1024.
        EXPECT_EQ(item.Terminal->DefPort(), 1024);
        // Direct drivers add the direct-connection suffix to DefName in their full name; the
        // others use DefName unchanged.
        EXPECT_EQ(item.Terminal->DefFullName(),
                  rows[i].direct ? item.Terminal->DefName() + u" (ارتباط مستقیم)"_s : item.Terminal->DefName());
    }
    // Pasargad and Mehr each have a driver of their own.
    EXPECT_NE(engine.PCPosTerminals[3].Terminal, engine.PCPosTerminals[4].Terminal);
    // A freshly built engine starts ready.
    EXPECT_EQ(engine.Status(), TQVPCPOSStatus::pcpReady);
}

TEST(CardPayTerminals, GetTerminalIgnoresBlanksAndCaseAndNamesAMissingKey)
{
    const TQVPCPOS engine;
    // The key is trimmed and matched without case, so "  MEHR " finds the item stored under
    // "mehr".
    const auto mehr = engine.GetTerminal(u"  MEHR "_s);
    ASSERT_TRUE(mehr.ok());
    EXPECT_EQ(mehr.value().Key, u"mehr"_s);
    // The found item shares the list's driver object rather than holding a copy of it.
    EXPECT_EQ(mehr.value().Terminal, engine.PCPosTerminals[4].Terminal);

    const auto missing = engine.GetTerminal(u"mellatx"_s);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code, -1);
    // A missing key fails with code -1, and the message gives the key in double quotes after the
    // not-found text.
    EXPECT_EQ(missing.error().message, u"چنین درگاهی یافت نشد : "_s + u"\"mellatx\""_s);
}

TEST(CardPayTerminals, ItemTakesTheDriversKeyAndNameWhenBlank)
{
    const TQVPCPOS engine;
    const auto driver = engine.PCPosTerminals[0].Terminal;
    // A blank key (here only spaces) falls back to the driver's key, and an empty name to its
    // DefName.
    const TQVPCPosTerminalsItem blank(driver, u"  "_s, QString());
    EXPECT_EQ(blank.Key, u"mellat"_s);
    EXPECT_EQ(blank.Name, driver->DefName());
    const TQVPCPosTerminalsItem own(driver, u" shop "_s, u"Shop"_s);
    // A non-blank key is stored as given, blanks included, without the trimming GetTerminal does
    // on lookup.
    EXPECT_EQ(own.Key, u" shop "_s);
    EXPECT_EQ(own.Name, u"Shop"_s);
}

TEST(CardPayRecords, PayDataCreateReadsSixtyFourBitAmounts)
{
    const QDateTime moment(QDate(2024, 3, 5), QTime(14, 7, 9));
    // The amount string is parsed to 64 bits, so three billion survives.
    const auto data = TQVPCPOSPayData::Create(u"3000000000"_s, moment, u"12"_s, u"7"_s, u"a"_s, u"p"_s);
    EXPECT_EQ(data.Amount, 3'000'000'000LL);
    EXPECT_EQ(data.DateTime, moment);
    EXPECT_EQ(data.InvoiceNo, u"12"_s);
    EXPECT_EQ(data.Id, u"7"_s);
    EXPECT_EQ(data.AppId, u"a"_s);
    EXPECT_EQ(data.PayedId, u"p"_s);
    // An amount string that is not all digits yields 0 rather than a partial number.
    EXPECT_EQ(TQVPCPOSPayData::Create(u"12a"_s, moment, {}, {}, {}, {}).Amount, 0);
}

TEST(CardPayHelpers, CardNumbersAreMaskedInLogs)
{
    // maskCardNumber keeps the first six and last four digits, unlike the Pasargad driver's
    // result, which keeps the last three.
    EXPECT_EQ(Durvan::CardPay::maskCardNumber(u"6037991234561234"_s), u"603799******1234"_s);
    // The 19-digit run keeps its first six and last four digits with nine stars between. The
    // six-digit run before it is left alone.
    EXPECT_EQ(Durvan::CardPay::maskDigitRunsForLog("AM003900PN0166037991234561234TI"),
              QByteArray("AM003900PN016603*********1234TI"));
    // A twelve-digit run is not masked.
    EXPECT_EQ(Durvan::CardPay::maskDigitRunsForLog("ref 123456789012 ok"), QByteArray("ref 123456789012 ok"));
}

TEST(CardPayHelpers, AskedAmountMustMatchExactly)
{
    // Leading zeros are allowed: "000000000900" equals 900.
    EXPECT_NO_THROW(Durvan::CardPay::requireAskedAmount(u"000000000900"_s, 900));
    EXPECT_NO_THROW(Durvan::CardPay::requireAskedAmount(u"3000000000"_s, 3'000'000'000LL));
    EXPECT_THROW(Durvan::CardPay::requireAskedAmount(u"901"_s, 900), TQVPCPOSError);
    // An empty, non-digit or overflowing amount string throws, just like a mismatch.
    EXPECT_THROW(Durvan::CardPay::requireAskedAmount(QString(), 900), TQVPCPOSError);
    EXPECT_THROW(Durvan::CardPay::requireAskedAmount(u"9x0"_s, 900), TQVPCPOSError);
    EXPECT_THROW(Durvan::CardPay::requireAskedAmount(u"99999999999999999999"_s, 900), TQVPCPOSError);
}
} // namespace
