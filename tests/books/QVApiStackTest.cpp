/*
 * Drives TQVApiStack, the queue of outgoing SMS items, through the fixture's fake server and a
 * clock the tests move with advance. A TimerTick moves an item from queued to doing. A send that
 * returns a reference leaves the item requested, and that reference is polled later; other answers
 * end the item as done or in one of the error states. In these tests OnStateChanged is heard only
 * for error states, and the login requester is called when a message needs the account while
 * nobody is logged in. The tests cover tick order, poll spacing, hung sends and polls, the hour
 * limit on delivery, unauthorised polls, failed answers, retries, own-gateway messages and removal
 * of delivered items.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "WebServiceTestSupport.h"
#include "books/QVApiStack.h"
#include "books/WebServiceTexts.h"

using namespace Qt::Literals::StringLiterals;
using Status = TQVApiStackItemStatus;
namespace T = WebServiceTexts;

namespace
{
class ApiStackTest : public WebTest::WebServiceFixture
{
protected:
    // Starts the fake with the scripted answers, then makes the session and the stack. It records
    // every state the stack reports and every log-in request before the stack is returned, so no
    // signal is missed.
    TQVApiStack &makeStack(QJsonObject answers = {})
    {
        startFake(std::move(answers));
        makeSession();
        stack = std::make_unique<TQVApiStack>(*session);
        QObject::connect(stack.get(), &TQVApiStack::OnStateChanged, stack.get(),
                         [this](Status state) { states << state; });
        stack->setLoginRequester([this] { ++loginRequests; });
        return *stack;
    }

    void logIn() { session->LogIn(WebTest::TOKEN, u"فروشگاه آزمون"_s); }

    Status status(int index) const { return stack->Item(index).Status; }

    // Waits until the item's request has been answered.
    bool answered(int index)
    {
        return FakeWeb::waitUntil([&] { return status(index) != Status::asDoing; });
    }

    // A tick must move the item to asDoing at once, and the fake's answer then moves it on. An
    // ASSERT in this void helper ends only the helper, not the calling test.
    void tickAndAnswer(int index)
    {
        stack->TimerTick();
        ASSERT_EQ(status(index), Status::asDoing);
        ASSERT_TRUE(answered(index));
    }

    QJsonObject bodyOf(const QJsonObject &entry) const
    {
        // The fake records each request body as a string, so it is parsed back into JSON and
        // compared regardless of member order.
        return QJsonDocument::fromJson(entry.value(u"body").toString().toUtf8()).object();
    }

    std::unique_ptr<TQVApiStack> stack;
    QList<Status> states;
    int loginRequests = 0;
};

QJsonObject withRef(const QString &ref)
{
    // A send answer carrying a reference, which the stack then polls.
    return QJsonObject{{u"ref"_s, ref}};
}
} // namespace

TEST_F(ApiStackTest, TwoPatternMessagesStartOnSuccessiveTicks)
{
    // The first send returns R1 and so stays requested; the second answers OK without a reference
    // and is done at once.
    TQVApiStack &s = makeStack({{u"send"_s, QJsonArray{withRef(u"R1"_s), u"OK"_s}}});
    logIn();
    s.SendPatternSMS(u"09121234567"_s, 12, {u"علی"_s, u"1,200"_s});
    s.SendPatternSMS(u"09351112233"_s, 13, {});
    EXPECT_EQ(loginRequests, 0);
    EXPECT_TRUE(s.TimerActive());
    EXPECT_EQ(s.Item(0).Caption, T::SendSmsTo + u" \"09121234567\""_s);
    // Each parameter is added after a space, so the two parameters give a leading space, the
    // first, a space, then the second.
    EXPECT_EQ(s.Item(0).Detail, u" علی 1,200"_s);

    // Only one item starts per tick: after the first tick the second is still queued.
    tickAndAnswer(0);
    EXPECT_EQ(status(1), Status::asQueue);
    EXPECT_EQ(status(0), Status::asRequested);
    EXPECT_EQ(s.Item(0).Ref, u"R1"_s);
    advance(5);
    tickAndAnswer(1);
    EXPECT_EQ(status(1), Status::asDone);
    // No state was reported because neither item ended in an error.
    EXPECT_TRUE(states.isEmpty());

    const QList<QJsonObject> sends = fake->requestsTo(u"sms/send"_s);
    ASSERT_EQ(sends.size(), 2);
    EXPECT_EQ(
        bodyOf(sends.at(0)),
        QJsonDocument::fromJson(R"({"phone":"09121234567","patternId":12,"parameters":["علی","1,200"]})").object());
    for (const QJsonObject &entry : sends)
    {
        EXPECT_EQ(entry.value(u"problems").toArray(), QJsonArray());
        // Each send carries the logged-in token as a Bearer header, and the fake recorded no
        // problems with it.
        EXPECT_EQ(entry.value(u"headers").toObject().value(u"Authorization").toString(), u"Bearer "_s + WebTest::TOKEN);
    }
}

// A reference is polled at most every 30 s, a waiting send goes first, and a delivered message
// leaves the list a minute later.
TEST_F(ApiStackTest, APollNeverStarvesASend)
{
    // R1 is polled twice, answering PENDING and then DELIVERED.
    TQVApiStack &s = makeStack({{u"send"_s, QJsonArray{withRef(u"R1"_s), u"OK"_s}},
                                {u"status"_s, QJsonObject{{u"R1"_s, QJsonArray{u"PENDING"_s, u"DELIVERED"_s}}}}});
    logIn();
    s.SendPatternSMS(u"09121234567"_s, 12, {});
    tickAndAnswer(0);
    // After 31 s the poll of R1 is due, but the send queued just now is started first on the next
    // tick.
    advance(31);
    s.SendPatternSMS(u"09351112233"_s, 13, {});
    tickAndAnswer(1);
    EXPECT_EQ(status(0), Status::asRequested) << "the send went before the due poll";
    // The following tick runs the due poll, which answers PENDING and leaves the item requested.
    tickAndAnswer(0);
    EXPECT_EQ(status(0), Status::asRequested);
    EXPECT_EQ(fake->requestsTo(u"sms/sendStatus/R1"_s).size(), 1);
    // A tick 29 s after that poll starts nothing; one more second makes 30 s and the second poll
    // runs.
    advance(29);
    s.TimerTick();
    EXPECT_EQ(status(0), Status::asRequested) << "polled again within 30 s";
    advance(1);
    tickAndAnswer(0);
    EXPECT_EQ(status(0), Status::asDone);
    const QList<QJsonObject> polls = fake->requestsTo(u"sms/sendStatus/"_s);
    ASSERT_EQ(polls.size(), 2);
    // Polls are POSTs with an empty body, and the reference travels in the path.
    EXPECT_EQ(polls.at(0).value(u"method"_s).toString(), u"POST"_s);
    EXPECT_TRUE(polls.at(0).value(u"body"_s).toString().isEmpty());

    // Each delivered message stays a minute after its last answer.
    advance(60);
    // At 60 s after the delivered answer the item is still listed; one second later it is removed,
    // and with the list empty the timer stops.
    s.TimerTick();
    ASSERT_EQ(s.Count(), 1);
    EXPECT_TRUE(s.Item(0).Caption.contains(u"09121234567"_s));
    advance(1);
    s.TimerTick();
    EXPECT_EQ(s.Count(), 0);
    EXPECT_FALSE(s.TimerActive());
}

TEST_F(ApiStackTest, DeliveryNotConfirmedWithinAnHourEndsTheItem)
{
    // R9 answers PENDING to every poll.
    TQVApiStack &s = makeStack({{u"send"_s, QJsonArray{withRef(u"R9"_s)}},
                                {u"status"_s, QJsonObject{{u"R9"_s, QJsonArray{u"PENDING"_s}}}}});
    logIn();
    s.SendPatternSMS(u"09121234567"_s, 12, {});
    tickAndAnswer(0);
    // Polls at 1200 s, 2400 s and 3599 s stay requested. One more second reaches 3600 s, an hour,
    // and the next tick ends the item as an error.
    for (const int wait : {1200, 1200, 1199})
    {
        advance(wait);
        tickAndAnswer(0);
        EXPECT_EQ(status(0), Status::asRequested);
    }
    advance(1);
    s.TimerTick();
    EXPECT_EQ(status(0), Status::asError);
    EXPECT_FALSE(s.Item(0).Msg.isEmpty());
    EXPECT_EQ(states, QList<Status>{Status::asError});
    EXPECT_FALSE(s.TimerActive());
    // An item that ran out of time cannot be retried.
    EXPECT_EQ(s.Retry(0).error().message, T::CannotRetry);
}

// A send that hangs may already have gone out: it waits for the user's retry instead of being
// sent a second time. A hung poll simply runs again.
TEST_F(ApiStackTest, ASendHungPastTwoMinutesWaitsForARetry)
{
    // The first send answer is delayed, so that send hangs; the second answers OK.
    TQVApiStack &s = makeStack({{u"send"_s, QJsonArray{QJsonObject{{u"delay"_s, 4}, {u"then"_s, u"OK"_s}}, u"OK"_s}}});
    logIn();
    s.SendPatternSMS(u"09121234567"_s, 12, {});
    s.TimerTick();
    ASSERT_EQ(status(0), Status::asDoing);
    // The request must reach the fake before the clock moves, so the hang is in the answer, not in
    // a request still waiting to go out.
    ASSERT_EQ(fake->log(1).size(), 1);
    // At 120 s the send is still doing; at 121 s it is past two minutes and becomes an error that
    // can be retried.
    advance(120);
    s.TimerTick();
    EXPECT_EQ(status(0), Status::asDoing);
    advance(1);
    s.TimerTick();
    EXPECT_EQ(status(0), Status::asErrorCanRetry);
    EXPECT_EQ(states, QList<Status>{Status::asErrorCanRetry});
    // Later ticks neither resend it nor change its state, and only one send request has reached
    // the fake.
    advance(5);
    s.TimerTick();
    EXPECT_EQ(status(0), Status::asErrorCanRetry);
    EXPECT_EQ(fake->requestsTo(u"sms/send"_s).size(), 1);

    // Retry clears the message and queues the item again, and the next tick sends it a second
    // time.
    ASSERT_TRUE(s.Retry(0));
    EXPECT_EQ(status(0), Status::asQueue);
    EXPECT_TRUE(s.Item(0).Msg.isEmpty());
    tickAndAnswer(0);
    EXPECT_EQ(status(0), Status::asDone);
    EXPECT_EQ(fake->requestsTo(u"sms/send"_s).size(), 2);
}

TEST_F(ApiStackTest, AHungPollRunsAgainByItself)
{
    // The first poll of R2 hangs; the second answers DELIVERED.
    TQVApiStack &s = makeStack(
        {{u"send"_s, QJsonArray{withRef(u"R2"_s)}},
         {u"status"_s, QJsonObject{{u"R2"_s, QJsonArray{QJsonObject{{u"delay"_s, 4}, {u"then"_s, u"PENDING"_s}},
                                                        u"DELIVERED"_s}}}}});
    logIn();
    s.SendPatternSMS(u"09121234567"_s, 12, {});
    tickAndAnswer(0);
    advance(30);
    s.TimerTick();
    ASSERT_EQ(status(0), Status::asDoing);
    // The hung poll must have reached the fake before it is given up; otherwise the next poll
    // would take its slow answer.
    ASSERT_EQ(fake->log(2).size(), 2);
    // Once the hung poll is past its limit, it is given up without any state being reported: the
    // item goes back to requested with TryCount 1, and 30 s later the next poll runs.
    advance(121);
    s.TimerTick();
    EXPECT_EQ(status(0), Status::asRequested);
    EXPECT_EQ(s.Item(0).TryCount, 1);
    EXPECT_TRUE(states.isEmpty());
    advance(30);
    tickAndAnswer(0);
    EXPECT_EQ(status(0), Status::asDone);
}

TEST_F(ApiStackTest, AnUnauthorisedPollLogsOut)
{
    // The first poll of R3 answers 401.
    TQVApiStack &s = makeStack({{u"send"_s, QJsonArray{withRef(u"R3"_s)}},
                                {u"status"_s, QJsonObject{{u"R3"_s, QJsonArray{u"HTTP401"_s, u"DELIVERED"_s}}}}});
    logIn();
    // The reference is kept so the check below can confirm that logging out also removes it from
    // the secret store.
    const QString reference = session->SToken();
    ASSERT_TRUE(secrets.fetch(reference));
    int tokenChanges = 0;
    QObject::connect(session.get(), &TQVApiSession::OnTokenChanged, session.get(), [&] { ++tokenChanges; });
    s.SendPatternSMS(u"09121234567"_s, 12, {});
    tickAndAnswer(0);
    advance(30);
    tickAndAnswer(0);
    EXPECT_EQ(status(0), Status::asErrorUnAuthHappened);
    EXPECT_EQ(s.Item(0).Msg, T::NeedsLogin);
    // By the next tick the item is asErrorUnAuth and the session is logged out. The token, its
    // reference and the stored secret are gone, and exactly one token change was reported.
    s.TimerTick();
    EXPECT_EQ(status(0), Status::asErrorUnAuth);
    EXPECT_EQ(Durvan::ApiStatusText(status(0)), T::StatusErrorUnAuth);
    EXPECT_FALSE(session->LogedIn());
    EXPECT_TRUE(session->SToken().isEmpty());
    EXPECT_TRUE(session->Token().isEmpty());
    EXPECT_FALSE(secrets.fetch(reference));
    EXPECT_EQ(tokenChanges, 1);
    EXPECT_FALSE(s.TimerActive()) << "nothing can start without an account";

    // After the next log-in the item follows its message again.
    logIn();
    // Logging in again restarts the timer, and the next poll of R3 answers DELIVERED.
    EXPECT_TRUE(s.TimerActive());
    tickAndAnswer(0);
    EXPECT_EQ(status(0), Status::asDone);
}

TEST_F(ApiStackTest, FailedAnswersEndInTheirStates)
{
    struct Case
    {
        QJsonValue answer;
        Status status;
        QString message;
    };
    // The cases are a body that is not JSON, an HTTP 500 with the network error text appended, a
    // refusal, and a refusal marked canRetry. Only the plain refusal ends as asError.
    const QList<Case> cases{
        {u"NONJSON"_s, Status::asErrorCanRetry, T::NoProperAnswer},
        {u"HTTP500"_s, Status::asErrorCanRetry,
         T::ErrorPrefix + u"500"_s + T::ServerErrorSuffix
             + u" (HttpProtocolError: HTTP/1.1 500 Internal Server Error)"_s},
        {QJsonObject{{u"fail"_s, u"اعتبار کافی نیست"_s}}, Status::asError, u"اعتبار کافی نیست"_s},
        {QJsonObject{{u"fail"_s, u"بعدا"_s}, {u"canRetry"_s, true}}, Status::asErrorCanRetry, u"بعدا"_s},
    };
    // The answers follow case order, so the i-th send gets the i-th answer.
    QJsonArray answers;
    for (const Case &c : cases)
        answers << c.answer;
    TQVApiStack &s = makeStack({{u"send"_s, answers}});
    logIn();
    for (int i = 0; i < cases.size(); ++i)
    {
        s.SendPatternSMS(u"09121234567"_s, 1, {});
        tickAndAnswer(i);
        EXPECT_EQ(status(i), cases.at(i).status) << i;
        EXPECT_EQ(s.Item(i).Msg, cases.at(i).message) << i;
    }
    EXPECT_EQ(states, (QList<Status>{Status::asErrorCanRetry, Status::asErrorCanRetry, Status::asError,
                                     Status::asErrorCanRetry}));
    // Retry refuses an asError item and an index of -1, and accepts an asErrorCanRetry item.
    EXPECT_EQ(s.Retry(2).error().message, T::CannotRetry);
    EXPECT_EQ(s.Retry(-1).error().message, T::NothingSelected);
    EXPECT_TRUE(s.Retry(3));
    // An item's details include its error message, and deleting an item shortens the list.
    EXPECT_TRUE(s.Details(2).contains(u"اعتبار کافی نیست"_s));
    s.Delete(0);
    EXPECT_EQ(s.Count(), 3);
}

// The own gateway needs no account: its messages go out while nobody is logged in, the timer
// keeps running for the next one, and its 401 is the gateway's refusal, not the account's.
TEST_F(ApiStackTest, OwnGatewayMessagesAndARetryGoOut)
{
    // The gateway answers 200, then 401, then 200.
    TQVApiStack &s = makeStack({{u"gateway"_s, QJsonArray{QJsonObject{{u"text"_s, u"{\"code\":200}"_s}}, u"HTTP401"_s,
                                                          QJsonObject{{u"text"_s, u"{\"code\":200}"_s}}}}});
    useOwnGateway();
    // A comma-separated pair of numbers is accepted as one item in the advertising mode; the
    // second item uses the plain remote mode.
    ASSERT_TRUE(s.SendSMSAd(u"09121234567,09351112233"_s, u"تخفیف ویژه امروز"_s, TSendSMSMode::ssmRemoteSMSAd));
    ASSERT_TRUE(s.SendSMSAd(u"09121234567"_s, u"پیام دوم برای آزمون"_s, TSendSMSMode::ssmRemoteSMS));
    // Neither message needs the account, so no log-in is requested.
    EXPECT_EQ(loginRequests, 0);
    EXPECT_TRUE(s.TimerActive());
    tickAndAnswer(0);
    EXPECT_EQ(status(0), Status::asDone);
    // The timer keeps running while the second item is still queued.
    EXPECT_TRUE(s.TimerActive());
    // With the maker's account logged in meanwhile, the gateway still gets no token and its 401
    // leaves the account alone.
    logIn();
    tickAndAnswer(1);
    EXPECT_EQ(status(1), Status::asErrorCanRetry);
    EXPECT_TRUE(session->LogedIn());
    // The gateway's 401 is reported with the error prefix and status number like any other status,
    // and the session stays logged in.
    EXPECT_TRUE(s.Item(1).Msg.startsWith(T::ErrorPrefix + u"401"_s));
    ASSERT_TRUE(s.Retry(1));
    EXPECT_TRUE(s.TimerActive());
    tickAndAnswer(1);
    EXPECT_EQ(status(1), Status::asDone);

    // All three gateway requests are GETs with no problems recorded by the fake, and none reached
    // the account's sms endpoints.
    const QList<QJsonObject> requests = fake->requestsTo(u"gateway/send"_s);
    ASSERT_EQ(requests.size(), 3);
    for (const QJsonObject &entry : requests)
    {
        EXPECT_EQ(entry.value(u"method"_s).toString(), u"GET"_s);
        EXPECT_EQ(entry.value(u"problems").toArray(), QJsonArray()) << "no account token goes to the gateway";
    }
    EXPECT_EQ(fake->requestsTo(u"sms/"_s).size(), 0);
}

TEST_F(ApiStackTest, AMessageForTheMakersServiceAsksForALogIn)
{
    TQVApiStack &s = makeStack();
    // With nobody logged in, a pattern message asks for a log-in at once and the timer stays off,
    // so a tick leaves the item queued.
    s.SendPatternSMS(u"09121234567"_s, 12, {});
    EXPECT_EQ(loginRequests, 1);
    EXPECT_FALSE(s.TimerActive());
    s.TimerTick();
    EXPECT_EQ(status(0), Status::asQueue);
    // SendSMSAd checks the phone length before queueing, so the refused message adds no item.
    const Durvan::Result<void> refused = s.SendSMSAd(u"0912"_s, u"long enough text"_s, TSendSMSMode::ssmSMSAd);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, T::GatewayPhonesTooShort);
    EXPECT_EQ(s.Count(), 1);
}
