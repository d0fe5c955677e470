// The engine against the fake card readers: whole payments over TCP on 127.0.0.1.

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "FakeCardReader.h"
#include "cardpay/CardPayTexts.h"
#include "cardpay/QVPCPOS.Asanpardakht.h"
#include "cardpay/QVPCPOS.Mellat.h"
#include "cardpay/QVPCPOS.Pasargad_Mehr.h"
#include "cardpay/QVPCPOS.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// One OnResponse emission as the fixture recorded it: the paid flag, the message and the returned
// record.
struct Outcome
{
    bool payed = false;
    QString message;
    TQVPCPOSResponseData data;
};

// The fake that answers for each terminal key (Pasargad and Mehr speak one protocol).
QString fakeProtocol(const QString &key)
{
    // Both keys "mehr" and "pasargad" are served by the fake named "pasargad". Every other key
    // names its own fake.
    return key == u"mehr"_s ? u"pasargad"_s : key;
}

using Fakes = std::map<QString, std::unique_ptr<FakeCardReader>>;

// One fake per terminal key, all started at once.
Fakes startFakes(const QStringList &keys, const QString &scenario)
{
    // Each fake is owned by the map, so all of them stay alive until the caller's Fakes goes out
    // of scope.
    Fakes fakes;
    for (const QString &key : keys)
        fakes[key] = std::make_unique<FakeCardReader>(fakeProtocol(key), scenario);
    return fakes;
}

// The same seven keys that the engine's terminal list holds, in the same order.
const QStringList ALL_KEYS = {u"mellat"_s, u"asanpardakht"_s, u"parsian"_s, u"pasargad"_s,
                              u"mehr"_s,   u"mabnacard"_s,    u"irankish"_s};

class CardPayEngine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The engine itself is the receiver context, so the lambdas are disconnected when the
        // fixture's engine is destroyed. The events list records the order in which status and
        // response emissions interleave.
        QObject::connect(&engine, &TQVPCPOS::OnChangeStatus, &engine,
                         [this](TQVPCPOSStatus status, const QString &message) {
                             statuses.append(status);
                             statusTexts.append(message);
                             events.append(u"status"_s);
                         });
        QObject::connect(&engine, &TQVPCPOS::OnResponse, &engine,
                         [this](bool payed, const QString &message, const TQVPCPOSResponseData &data) {
                             outcomes.append({payed, message, data});
                             events.append(u"response"_s);
                         });
        QObject::connect(&engine, &TQVPCPOS::OnLog, &engine, [this](const QString &line) { logs.append(line); });
        // Every test talks to fakes on the loopback address unless it sets another host itself.
        engine.setHost(u"127.0.0.1"_s);
    }

    void select(const QString &key)
    {
        // GetTerminal returns a result that must be checked before value(). ASSERT here only
        // leaves select, not the calling test.
        const auto terminal = engine.GetTerminal(key);
        ASSERT_TRUE(terminal.ok());
        engine.setSelectedTerminal(terminal.value());
    }

    static TQVPCPOSPayData payData(qint64 amount)
    {
        TQVPCPOSPayData data;
        data.Amount = amount;
        data.InvoiceNo = u"12"_s;
        data.Id = u"7"_s;
        data.DateTime = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
        return data;
    }

    // Pays on the fake and waits for the end of the connection.
    bool payOn(FakeCardReader &fake, const QString &key, qint64 amount, int waitMs = 30000)
    {
        // A fake that failed to bind reports false, so the caller's EXPECT fails instead of paying
        // to a port nobody listens on.
        if (!fake.started())
            return false;
        select(key);
        // The port must be set after select and before Pay, because Pay connects using the current
        // host and port.
        engine.setPort(fake.port());
        engine.Pay(payData(amount));
        // The wait ends only when an outcome has arrived and the engine is back at pcpReady. An
        // outcome alone is not enough, because the final Ready status follows the response.
        return QTest::qWaitFor([this] { return !outcomes.isEmpty() && engine.Status() == TQVPCPOSStatus::pcpReady; },
                               waitMs);
    }

    // Pays amount on a fake of each key, all started at once: one outcome per key.
    std::map<QString, Outcome> payEach(const QStringList &keys, const QString &scenario, qint64 amount = 900)
    {
        // All fakes are started before the first payment, and each is paid in turn on its own
        // port.
        Fakes fakes = startFakes(keys, scenario);
        std::map<QString, Outcome> result;
        for (const QString &key : keys)
        {
            // Outcomes are cleared per key, so the EXPECT on size 1 catches a terminal that emits
            // twice or not at all.
            outcomes.clear();
            EXPECT_TRUE(payOn(*fakes[key], key, amount)) << key.toStdString();
            EXPECT_EQ(outcomes.size(), 1) << key.toStdString();
            if (!outcomes.isEmpty())
                result[key] = outcomes.first();
        }
        // A key whose payment produced no outcome is missing from the map, and this count shows
        // it.
        EXPECT_EQ(result.size(), keys.size());
        return result;
    }

    TQVPCPOS engine;
    QList<TQVPCPOSStatus> statuses;
    QStringList statusTexts;
    QStringList events;
    QList<Outcome> outcomes;
    QStringList logs;
};

TEST_F(CardPayEngine, EveryTerminalPaysTheAskedAmountAndSendsItsDriversBytes)
{
    // Payments run one after another on the same engine, so the status list shows whether the
    // engine returned to Ready between terminals.
    Fakes fakes = startFakes(ALL_KEYS, u"success"_s);
    for (const QString &key : ALL_KEYS)
    {
        SCOPED_TRACE(key.toStdString());
        statuses.clear();
        events.clear();
        outcomes.clear();
        FakeCardReader &fake = *fakes[key];
        ASSERT_TRUE(payOn(fake, key, 900));
        ASSERT_EQ(outcomes.size(), 1);
        EXPECT_TRUE(outcomes[0].payed) << outcomes[0].message.toStdString();
        EXPECT_EQ(outcomes[0].data.Amount, 900);
        // The fake keeps the bytes it received, and they must equal the selected driver's own
        // MakeBody for the same data. complaint() holds the fake's explanation when they differ.
        EXPECT_EQ(fake.request(), engine.SelectedTerminal().Terminal->MakeBody(payData(900)))
            << fake.complaint().toStdString();
        // Exactly three statuses are expected for a paid run: connecting, connected and ready.
        EXPECT_EQ(statuses, (QList<TQVPCPOSStatus>{TQVPCPOSStatus::pcpConnecting, TQVPCPOSStatus::pcpConnected,
                                                   TQVPCPOSStatus::pcpReady}));
        // The response is emitted before the final Ready status, and the two connection statuses
        // come first.
        EXPECT_EQ(events, (QStringList{u"status"_s, u"status"_s, u"response"_s, u"status"_s}));
    }
}

TEST_F(CardPayEngine, AnswerInSeveralPiecesIsReadWhole)
{
    // The "split" scenario sends the answer in pieces. A driver whose AnswerState declared
    // completeness too early would see only a part and fail to read a RefNum.
    for (const auto &[key, outcome] : payEach(ALL_KEYS, u"split"_s))
    {
        EXPECT_TRUE(outcome.payed) << key.toStdString() << outcome.message.toStdString();
        EXPECT_FALSE(outcome.data.RefNum.isEmpty()) << key.toStdString();
    }
}

TEST_F(CardPayEngine, AmountAboveThirtyTwoBitsIsPaid)
{
    const qint64 amount = 3'000'000'000LL;
    for (const auto &[key, outcome] : payEach(ALL_KEYS, u"success"_s, amount))
    {
        EXPECT_TRUE(outcome.payed) << key.toStdString() << outcome.message.toStdString();
        EXPECT_EQ(outcome.data.Amount, amount) << key.toStdString();
    }
}

TEST_F(CardPayEngine, RefusalIsAFailedPaymentWithTheReadersReason)
{
    // Only three readers have a reason table that the test compares against. For the rest, any
    // non-empty message is accepted.
    const std::map<QString, QString> texts = {
        {u"mellat"_s, TQVPCPOS_Mellat::ReasonText(51)},
        {u"asanpardakht"_s, TQVPCPOS_Asanpardakht::ResultCodeText(51)},
        {u"pasargad"_s, TQVPCPOS_Pasargad_Mehr::ResponseCodeText(51)},
    };
    for (const auto &[key, outcome] : payEach(ALL_KEYS, u"refuse"_s))
    {
        EXPECT_FALSE(outcome.payed) << key.toStdString();
        EXPECT_FALSE(outcome.message.isEmpty()) << key.toStdString();
        if (texts.count(key) != 0)
        {
            EXPECT_EQ(outcome.message, texts.at(key)) << key.toStdString();
        }
    }
    // After seven refusals in a row the engine must still be ready, not stuck in an error state.
    EXPECT_EQ(engine.Status(), TQVPCPOSStatus::pcpReady);
}

TEST_F(CardPayEngine, AnswerForAnotherAmountIsNeverAPayment)
{
    QStringList keys = ALL_KEYS;
    // The amount check cannot apply to a reader whose answer has no amount field.
    keys.removeOne(u"mellat"_s); // its answer carries no amount
    for (const auto &[key, outcome] : payEach(keys, u"wrongamount"_s))
    {
        EXPECT_FALSE(outcome.payed) << key.toStdString();
        // The fake answers 901 for an asked 900, and every driver must report this through the one
        // shared mismatch text.
        EXPECT_EQ(outcome.message, Durvan::CardPay::textAmountMismatch(901, 900)) << key.toStdString();
    }
}

TEST_F(CardPayEngine, GarbageIsAFailedPaymentWithAMessage)
{
    // Refused on arrival, long before this time-out.
    engine.setAnswerTimeout(20000);
    for (const auto &[key, outcome] : payEach(ALL_KEYS, u"garbage"_s))
    {
        EXPECT_FALSE(outcome.payed) << key.toStdString();
        EXPECT_FALSE(outcome.message.isEmpty()) << key.toStdString();
        // A time-out message here would mean the engine kept waiting on bytes that can never
        // become a valid answer.
        EXPECT_NE(outcome.message, Durvan::CardPay::textAnswerTimeout()) << key.toStdString();
    }
}

// Garbage is an answer: the reader may have charged the card. Saying nothing answered would
// invite a second payment; the user is sent to the reader's receipt instead.
TEST_F(CardPayEngine, GarbageFromTheReaderSendsTheUserToItsReceipt)
{
    engine.setAnswerTimeout(20000);
    // Only these two drivers are held to the unreadable-answer text. The other drivers' garbage
    // messages are checked just for being non-empty.
    for (const auto &[key, outcome] : payEach({u"irankish"_s, u"mabnacard"_s}, u"garbage"_s))
    {
        EXPECT_FALSE(outcome.payed) << key.toStdString();
        EXPECT_EQ(outcome.message, Durvan::CardPay::textUnreadableAnswer()) << key.toStdString();
    }
}

TEST_F(CardPayEngine, SilentReaderTimesOutWithAFailureThatSendsTheUserToTheReceipt)
{
    // The default time-out is 90 seconds. It is shortened to 400 ms so the silent fake ends the
    // payment quickly.
    EXPECT_EQ(engine.answerTimeout(), 90000);
    engine.setAnswerTimeout(400);
    FakeCardReader fake(u"parsian"_s, u"never"_s);
    ASSERT_TRUE(payOn(fake, u"parsian"_s, 900));
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_FALSE(outcomes[0].payed);
    // A silent reader ends as a failed payment with the time-out text, and the engine is still
    // returned to Ready.
    EXPECT_EQ(outcomes[0].message, Durvan::CardPay::textAnswerTimeout());
    EXPECT_EQ(statuses.last(), TQVPCPOSStatus::pcpReady);
}

TEST_F(CardPayEngine, LateAnswerWithinTheTimeoutIsPaid)
{
    engine.setAnswerTimeout(20000); // generous: the machine may be busy
    // The third argument is the delay before the fake answers, in milliseconds. 600 ms is well
    // inside the 20-second time-out.
    FakeCardReader fake(u"irankish"_s, u"late"_s, 600);
    ASSERT_TRUE(payOn(fake, u"irankish"_s, 900));
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_TRUE(outcomes[0].payed);
}

TEST_F(CardPayEngine, ChoosingAnotherDeviceWhileWaitingLeavesThePaymentWithItsReader)
{
    FakeCardReader fake(u"parsian"_s, u"late"_s, 400);
    ASSERT_TRUE(fake.started());
    select(u"parsian"_s);
    engine.setPort(fake.port());
    engine.Pay(payData(900));
    // The user picks another device while the customer types the PIN.
    select(u"mellat"_s);
    engine.setPort(1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !outcomes.isEmpty(); }, 30000));
    EXPECT_TRUE(outcomes[0].payed) << outcomes[0].message.toStdString();
    EXPECT_EQ(outcomes[0].data.Amount, 900);
    // This RefNum is the parsian fake's late answer, which proves the answer was read by the
    // reader that was paid on.
    EXPECT_EQ(outcomes[0].data.RefNum, u"000000567890"_s);
}

TEST_F(CardPayEngine, ConnectionClosedInsideTheAnswerIsAFailure)
{
    for (const auto &[key, outcome] : payEach(ALL_KEYS, u"close"_s))
    {
        EXPECT_FALSE(outcome.payed) << key.toStdString();
        // A connection closed partway through an answer gets the closed-before-answer text for
        // every driver, not a parse error.
        EXPECT_EQ(outcome.message, Durvan::CardPay::textClosedBeforeAnswer()) << key.toStdString();
    }
}

TEST_F(CardPayEngine, RefusedConnectionReportsTheConnectFailureAndStaysInError)
{
    select(u"mellat"_s);
    // closedLocalPort() gives a port with no listener, so the connect attempt is refused.
    engine.setPort(closedLocalPort());
    engine.Pay(payData(900));
    ASSERT_TRUE(QTest::qWaitFor([this] { return engine.Status() == TQVPCPOSStatus::pcpError; }, 5000));
    // The status text is the connect-failure prefix followed by a reason. The size check requires
    // that reason to be non-empty.
    EXPECT_TRUE(statusTexts.last().startsWith(
        u"خطا، امکان اتصال وجود ندارد، مشخصات اتصال، ارتباط و دستگاه را کنترل کنید : "_s));
    EXPECT_GT(statusTexts.last().size(),
              QString(u"خطا، امکان اتصال وجود ندارد، مشخصات اتصال، ارتباط و دستگاه را کنترل کنید : "_s).size());
    // The short extra wait lets any late OnResponse arrive. A failed connect must emit none and
    // stay in pcpError rather than return to Ready.
    QTest::qWait(100);
    EXPECT_TRUE(outcomes.isEmpty());
    EXPECT_EQ(engine.Status(), TQVPCPOSStatus::pcpError);
}

TEST_F(CardPayEngine, DisconnectWhileWaitingEndsThePaymentAsNotMade)
{
    FakeCardReader fake(u"mabnacard"_s, u"never"_s);
    ASSERT_TRUE(fake.started());
    select(u"mabnacard"_s);
    engine.setPort(fake.port());
    engine.Pay(payData(900));
    ASSERT_TRUE(QTest::qWaitFor([this] { return engine.Status() == TQVPCPOSStatus::pcpPaying; }, 5000));
    // Events are cleared once pcpPaying is reached, so only what Disconnect emits is checked.
    events.clear();
    // Disconnect ends the payment synchronously. The outcome is already recorded when it returns,
    // with the response before the final status.
    EXPECT_TRUE(engine.Disconnect());
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_FALSE(outcomes[0].payed);
    EXPECT_EQ(events, (QStringList{u"response"_s, u"status"_s}));
    EXPECT_EQ(statusTexts.last(), u"ارتباط پایان یافت"_s);
    EXPECT_EQ(engine.Status(), TQVPCPOSStatus::pcpReady);
    // A second Disconnect with nothing open returns false.
    EXPECT_FALSE(engine.Disconnect());
}

TEST_F(CardPayEngine, PayAgainClosesTheOpenConnectionFirst)
{
    FakeCardReader first(u"irankish"_s, u"never"_s);
    FakeCardReader second(u"irankish"_s, u"success"_s);
    ASSERT_TRUE(first.started() && second.started());
    select(u"irankish"_s);
    engine.setPort(first.port());
    engine.Pay(payData(900));
    ASSERT_TRUE(QTest::qWaitFor([this] { return engine.Status() == TQVPCPOSStatus::pcpPaying; }, 5000));
    statuses.clear();
    engine.setPort(second.port());
    // Pay on an open connection first closes it, emitting Ready, before connecting anew. Both
    // statuses are already in the list when Pay returns.
    engine.Pay(payData(900));
    ASSERT_GE(statuses.size(), 2);
    EXPECT_EQ(statuses[0], TQVPCPOSStatus::pcpReady);
    EXPECT_EQ(statuses[1], TQVPCPOSStatus::pcpConnecting);
    ASSERT_TRUE(QTest::qWaitFor([this] { return outcomes.size() == 2; }, 5000));
    // The interrupted payment is reported as not paid before the new payment's paid outcome.
    EXPECT_FALSE(outcomes[0].payed);
    EXPECT_TRUE(outcomes[1].payed);
}

TEST_F(CardPayEngine, LogLinesNeverCarryTheFullCardNumber)
{
    FakeCardReader fake(u"pasargad"_s, u"success"_s);
    ASSERT_TRUE(payOn(fake, u"pasargad"_s, 900));
    const QString all = logs.join(u'\n');
    // The log carries a received-bytes line, but neither the plain card number nor its hexadecimal
    // form appear in it.
    EXPECT_TRUE(all.contains(u"Recived Byte Len:"_s));
    EXPECT_FALSE(all.contains(u"6037991234561234"_s));
    EXPECT_FALSE(all.contains(QString::fromLatin1(QByteArray("6037991234561234").toHex().toUpper())));
    // The dump writes each byte as two digits and an "x".
    EXPECT_TRUE(all.contains(u"1Cx"_s));
    EXPECT_EQ(outcomes[0].data.Card, u"603799*******234"_s);
}

// A byte driver that takes whatever arrives, to look at the engine's own dump and error path.
class RawDriver final : public IQVPCPOSTerminal
{
public:
    // refuse picks between an empty paid record and a thrown refusal with code 5 from
    // ProceResponse.
    explicit RawDriver(bool refuse) : m_refuse(refuse) {}
    int DefPort() const override { return 1024; }
    bool IsDirectConnection() const override { return true; }
    QString DefName() const override { return u"raw"_s; }
    QString DefKey() const override { return u"raw"_s; }
    bool ByteData() const override { return true; }
    TQVPCPOSResponseData ProceResponse(const QString &, const QByteArray &, const TQVPCPOSPayData &) override
    {
        if (m_refuse)
            throw TQVPCPOSError(u"refused by the raw reader"_s, 5);
        return TQVPCPOSResponseData();
    }
    QByteArray MakeBody(const TQVPCPOSPayData &) const override { return "hello"; }
    // Any received bytes are declared a complete answer, so the first read goes straight to
    // ProceResponse.
    TAnswerState AnswerState(const QByteArray &) const override { return TAnswerState::Complete; }

private:
    bool m_refuse;
};

TEST_F(CardPayEngine, ByteAnswerIsDumpedAndADriverRefusalIsReported)
{
    // Both runs use a fresh server and fresh lists, so the second run's log check cannot match the
    // first run's dump.
    for (const bool refuse : {false, true})
    {
        outcomes.clear();
        logs.clear();
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        // The server answers every readyRead with the same three bytes, whatever the request was.
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&server] {
            QTcpSocket *peer = server.nextPendingConnection();
            QObject::connect(peer, &QTcpSocket::readyRead, peer,
                             [peer] { peer->write(QByteArray("\x01\x0A\xFF", 3)); });
        });
        // The driver is set directly as an item instead of through GetTerminal, because it is not
        // in the engine's list.
        engine.setSelectedTerminal(TQVPCPosTerminalsItem(std::make_shared<RawDriver>(refuse)));
        engine.setPort(server.serverPort());
        engine.Pay(payData(900));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !outcomes.isEmpty(); }, 5000));
        // A thrown TQVPCPOSError becomes a failed outcome whose message is the exception's text. A
        // normal return becomes a payment with an empty message.
        EXPECT_EQ(outcomes[0].payed, !refuse);
        EXPECT_EQ(outcomes[0].message, refuse ? u"refused by the raw reader"_s : QString());
        // The dump gives the byte count, then each byte as two uppercase hex digits followed by
        // "x", ending with a dot.
        EXPECT_TRUE(logs.join(u'\n').contains(u"Recived Byte Len:3 :01x0AxFFx."_s));
    }
}

TEST_F(CardPayEngine, PayWithoutATerminalIsAnError)
{
    engine.setPort(1024);
    // With no terminal selected, Pay fails synchronously. The status is already pcpError on
    // return, and no response is emitted.
    engine.Pay(payData(900));
    EXPECT_EQ(engine.Status(), TQVPCPOSStatus::pcpError);
    EXPECT_TRUE(outcomes.isEmpty());
}
// A reader with no address set up, or one mistyped, is named as such: not an empty address
// (": :1024") as the reason a connection failed, nor another machine's answer blamed on the
// reader ("1.2.3" is taken for 1.2.0.3 by the system).
TEST_F(CardPayEngine, AMissingOrMistypedAddressIsNamed)
{
    struct Case
    {
        QString host;
        int port;
        QString said;
        // Only the unresolvable host name reaches pcpConnecting. Blank, malformed and port-0 cases
        // are refused before any connection.
        bool connecting; // the connection is tried before the address proves wrong
    };
    const Case cases[] = {
        {QString(), 1024, Durvan::CardPay::textNoAddress(), false},
        {u"  "_s, 1024, Durvan::CardPay::textNoAddress(), false},
        {u"1.2.3"_s, 1024, Durvan::CardPay::textWrongAddress(u"1.2.3"_s), false},
        {u"192.168.1.300"_s, 1024, Durvan::CardPay::textWrongAddress(u"192.168.1.300"_s), false},
        {u"192.168.1.10:1024"_s, 1024, Durvan::CardPay::textWrongAddress(u"192.168.1.10:1024"_s), false},
        {u"127.0.0.1"_s, 0, Durvan::CardPayTexts::PortOutOfRange(), false},
        {u"no-such-reader.invalid"_s, 1024, Durvan::CardPay::textWrongAddress(u"no-such-reader.invalid"_s), true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.host.toStdString());
        // Lists are cleared per case because the error text and the Connecting check look at this
        // case only.
        statuses.clear();
        statusTexts.clear();
        select(u"mellat"_s);
        // The host is set after select, so each case replaces the loopback host from SetUp.
        engine.setHost(c.host);
        engine.setPort(c.port);
        engine.Pay(payData(900));
        // The 20-second wait leaves room for the name lookup of the ".invalid" host to fail.
        ASSERT_TRUE(QTest::qWaitFor([this] { return engine.Status() == TQVPCPOSStatus::pcpError; }, 20000));
        // Every case reports the shared error prefix followed by the case's own text.
        EXPECT_EQ(statusTexts.last(), u"خطا : "_s + c.said);
        EXPECT_EQ(statuses.contains(TQVPCPOSStatus::pcpConnecting), c.connecting);
        EXPECT_TRUE(outcomes.isEmpty());
    }
}
} // namespace
