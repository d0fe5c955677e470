/*
 * Drives TQVHttpClientAsync against a local scripted HTTP server and checks which of three
 * callbacks receives each outcome. A readable answer reaches the result callback parsed into the
 * DTO. An OK answer that does not parse reaches the result-error callback. Failed statuses,
 * transport failures and exceptions reach the error callback. The start helper records which
 * callback ran, with its id, payload and thread. The result-error handler is a static slot per
 * answer type, filled by ListHandler and reset in TearDown so one test's handler never reaches the
 * next. The last tests cover a receiver destroyed before its answer and the blocking Request call.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include <QCoreApplication>
#include <QThread>

#include "LocalHttpServer.h"
#include "foundation/QVHttpClientAsync.h"
#include "support/WaitUntil.h"

using namespace Qt::Literals::StringLiterals;
using DurvanTest::LocalHttpServer;
using DurvanTest::ScriptedReply;
using DurvanTest::waitUntil;

namespace
{
// DeclareFields binds the JSON keys status and value to members; other keys in an answer are
// ignored, as the first test shows.
struct AnswerDto : TQVBaseDto
{
    QString status;
    qint64 value = 0;

    void DeclareFields(TQVDtoFields &f) override
    {
        f.field(u"status", status);
        f.field(u"value", value);
    }
};

// A second answer type, so its handler slot is its own.
struct OtherAnswerDto : AnswerDto
{
};

// What came back through the callbacks, and on which thread.
struct Delivery
{
    // The callback that ran: result, resultError or error.
    QString which;
    QString id;
    AnswerDto result;
    std::optional<TQVHttpExceptionList> list;
    // True when the callback ran on the thread of the application object.
    bool onUserInterfaceThread = false;
    // Counts every callback, so tests can wait for calls > 0 and see a second call if one happens.
    int calls = 0;
};

template <typename T>
void start(const TQVHttpClientAsync<T> &call, const TQVApiRquest &request, QObject *receiver, Delivery &out)
{
    // The lambdas hold out by reference, so out must outlive the answer; each test waits for the
    // call before out leaves scope.
    const auto record = [&out](const QString &which) {
        out.which = which;
        out.onUserInterfaceThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        ++out.calls;
    };
    call.RequestAsync(
        request, receiver,
        [&out, record](const QString &id, const T &result) {
            record(u"result"_s);
            out.id = id;
            out.result = result;
        },
        [&out, record](const QString &id, const TQVHttpExceptionList &list) {
            record(u"resultError"_s);
            out.id = id;
            out.list = list;
        },
        [&out, record](const QString &id, const TQVHttpExceptionList &list) {
            record(u"error"_s);
            out.id = id;
            out.list = list;
        });
}

// Fills the result-error slot with one of three fixed behaviours: finding nothing, building a list
// with one error carrying the body and one warning, or throwing.
class ListHandler final : public IResultErrorHandler
{
public:
    enum class Mode
    {
        findsNothing,
        findsErrors,
        throwsOther
    };
    explicit ListHandler(Mode mode) : m_mode(mode) {}

    // The bool parameter is ignored.
    std::optional<TQVHttpExceptionList> HandleResultError(const QString &content, bool) override
    {
        if (m_mode == Mode::throwsOther)
            throw std::runtime_error("handler broke");
        if (m_mode == Mode::findsNothing)
            return std::nullopt;
        TQVHttpExceptionList list(u"server said no"_s);
        list.Errors.append({u"E12"_s, content, TQVHttpErrorType::etBadResponse});
        list.Warnings.append({u"W1"_s, u"w"_s, TQVHttpErrorType::etServerError});
        return list;
    }

private:
    Mode m_mode;
};

class QVHttpClientAsync : public ::testing::Test
{
protected:
    // The handler slot is static for each answer type, so it is cleared here or the next test
    // would inherit it.
    void TearDown() override
    {
        TQVHttpClientAsync<AnswerDto>::SetResultErrorHandler(nullptr);
        TQVHttpClientAsync<OtherAnswerDto>::SetResultErrorHandler(nullptr);
    }

    LocalHttpServer server;
    // The first argument, call-7, comes back as the id in every callback.
    TQVHttpClientAsync<AnswerDto> call{u"call-7"_s, u"1.0"_s, u"application/json"_s};
};

TEST_F(QVHttpClientAsync, AnswerReadAsTheTypeGoesToOnResultOnTheUserInterfaceThread)
{
    server.script("/ok", {200, "OK", R"({"status":"done","value":42,"ignored":true})", {}, 0, false, false});
    // Headers set on the client go out with the request, and the server looks them up by
    // lower-case name.
    call.Headers = {{u"X-Client"_s, u"durvan"_s}};
    Delivery got;
    start(call, TQVApiRquest(server.url(u"/ok"_s), u"{\"q\":1}"_s, TQVApiRquestMethod::armPost), nullptr, got);

    ASSERT_TRUE(waitUntil([&] { return got.calls > 0; }));
    EXPECT_EQ(got.which, u"result"_s);
    EXPECT_EQ(got.id, u"call-7"_s);
    EXPECT_EQ(got.result.status, u"done"_s);
    EXPECT_EQ(got.result.value, 42);
    // With a null receiver, the callback still runs on the application's main thread.
    EXPECT_TRUE(got.onUserInterfaceThread);
    ASSERT_EQ(server.received().size(), 1);
    EXPECT_EQ(server.received().first().headers.value("x-client"), "durvan");
    EXPECT_EQ(server.received().first().body, "{\"q\":1}");
}

TEST_F(QVHttpClientAsync, UnreadableOkAnswerGoesToOnResultError)
{
    server.script("/odd", {200, "OK", "not json at all", {}, 0, false, false});
    const TQVApiRquest request(server.url(u"/odd"_s), {}, TQVApiRquestMethod::armGet);

    // Without a handler, or with one that finds nothing: exactly the "700" error.
    for (const bool withHandler : {false, true})
    {
        TQVHttpClientAsync<AnswerDto>::SetResultErrorHandler(
            withHandler ? std::make_shared<ListHandler>(ListHandler::Mode::findsNothing) : nullptr);
        Delivery got;
        start(call, request, nullptr, got);
        ASSERT_TRUE(waitUntil([&] { return got.calls > 0; }));
        EXPECT_EQ(got.which, u"resultError"_s);
        ASSERT_TRUE(got.list.has_value());
        ASSERT_EQ(got.list->Errors.size(), 1);
        // 700 is the code for an OK answer whose body could not be read as the DTO, with type
        // etBadResponse and no warnings.
        EXPECT_EQ(got.list->Errors[0].code, u"700"_s);
        EXPECT_EQ(got.list->Errors[0].ErrorType, TQVHttpErrorType::etBadResponse);
        EXPECT_EQ(got.list->Errors[0].msg, QString::fromUtf8("پیغام مناسبی از سمت سرور دریافت نشد"));
        EXPECT_TRUE(got.list->Warnings.isEmpty());
    }

    // A handler that finds the server's errors hands those on instead.
    TQVHttpClientAsync<AnswerDto>::SetResultErrorHandler(std::make_shared<ListHandler>(ListHandler::Mode::findsErrors));
    Delivery got;
    start(call, request, nullptr, got);
    ASSERT_TRUE(waitUntil([&] { return got.calls > 0; }));
    EXPECT_EQ(got.which, u"resultError"_s);
    ASSERT_EQ(got.list->Errors.size(), 1);
    EXPECT_EQ(got.list->Errors[0].code, u"E12"_s);
    EXPECT_EQ(got.list->Errors[0].msg, u"not json at all"_s);
    EXPECT_EQ(got.list->message(), u"server said no"_s);
}

TEST_F(QVHttpClientAsync, HandlerSlotBelongsToOneAnswerType)
{
    // Each template instance has its own slot, so setting OtherAnswerDto's slot leaves AnswerDto's
    // empty.
    TQVHttpClientAsync<OtherAnswerDto>::SetResultErrorHandler(
        std::make_shared<ListHandler>(ListHandler::Mode::findsErrors));
    EXPECT_EQ(TQVHttpClientAsync<AnswerDto>::ResultErrorHandler(), nullptr);
    EXPECT_NE(TQVHttpClientAsync<OtherAnswerDto>::ResultErrorHandler(), nullptr);
}

TEST_F(QVHttpClientAsync, FailedStatusGoesToOnErrorWithItsCode)
{
    server.script("/gone", {404, "Not Found", "{}", {}, 0, false, false});
    const TQVApiRquest request(server.url(u"/gone"_s), u"{}"_s, TQVApiRquestMethod::armPost);
    // A 404 reaches OnError with code 404 and type etNetworkError. When a handler is set, its list
    // is not used, because it would have added E12 instead.
    for (const bool withHandler : {true, false})
    {
        TQVHttpClientAsync<AnswerDto>::SetResultErrorHandler(
            withHandler ? std::make_shared<ListHandler>(ListHandler::Mode::findsErrors) : nullptr);
        Delivery got;
        start(call, request, nullptr, got);
        ASSERT_TRUE(waitUntil([&] { return got.calls > 0; }));
        EXPECT_EQ(got.which, u"error"_s);
        ASSERT_TRUE(got.list.has_value());
        ASSERT_EQ(got.list->Errors.size(), 1) << "handler " << withHandler;
        EXPECT_EQ(got.list->Errors[0].code, u"404"_s);
        EXPECT_EQ(got.list->Errors[0].ErrorType, TQVHttpErrorType::etNetworkError);
        EXPECT_FALSE(got.list->GetAllErrorMsg().isEmpty());
    }
}

TEST_F(QVHttpClientAsync, TransportFailureGoesToOnError)
{
    TQVHttpClientAsync<AnswerDto>::SetResultErrorHandler(std::make_shared<ListHandler>(ListHandler::Mode::findsErrors));
    Delivery got;
    // Nothing answers on closedPort, so the request fails in transport. Its error code is 111
    // here, not an HTTP status, and the handler plays no part.
    start(call, TQVApiRquest(u"http://127.0.0.1:%1/x"_s.arg(DurvanTest::closedPort()), {}, TQVApiRquestMethod::armGet),
          nullptr, got);
    ASSERT_TRUE(waitUntil([&] { return got.calls > 0; }));
    EXPECT_EQ(got.which, u"error"_s);
    ASSERT_EQ(got.list->Errors.size(), 1);
    EXPECT_EQ(got.list->Errors[0].code, u"111"_s);
}

TEST_F(QVHttpClientAsync, UnexpectedFailureIsError701)
{
    const QString unknown = QString::fromUtf8("خطای ناشناخته در ارسال درخواست");
    // The body [1] cannot be read as the DTO, so the handler is asked and throws. Its what() text
    // becomes the message of error 701, under the unknown-error list message.
    server.script("/odd", {200, "OK", "[1]", {}, 0, false, false});
    TQVHttpClientAsync<AnswerDto>::SetResultErrorHandler(std::make_shared<ListHandler>(ListHandler::Mode::throwsOther));
    Delivery got;
    start(call, TQVApiRquest(server.url(u"/odd"_s), {}, TQVApiRquestMethod::armGet), nullptr, got);
    ASSERT_TRUE(waitUntil([&] { return got.calls > 0; }));
    EXPECT_EQ(got.which, u"error"_s);
    EXPECT_EQ(got.list->message(), unknown);
    ASSERT_EQ(got.list->Errors.size(), 1);
    EXPECT_EQ(got.list->Errors[0].code, u"701"_s);
    EXPECT_EQ(got.list->Errors[0].msg, u"handler broke"_s);

    // A result callback that throws is followed by OnError with "701".
    server.script("/ok", {200, "OK", R"({"status":"s"})", {}, 0, false, false});
    QStringList order;
    call.RequestAsync(
        TQVApiRquest(server.url(u"/ok"_s), {}, TQVApiRquestMethod::armGet), nullptr,
        [&](const QString &, const AnswerDto &) {
            order << u"result"_s;
            throw std::runtime_error("receiver broke");
        },
        {}, [&](const QString &, const TQVHttpExceptionList &list) { order << list.Errors.value(0).code; });
    // The result callback runs first, and its exception then produces a second call, OnError with
    // 701.
    ASSERT_TRUE(waitUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (QStringList{u"result"_s, u"701"_s}));
}

TEST_F(QVHttpClientAsync, ReceiverGoneBeforeTheAnswerGetsNoCall)
{
    server.script("/slow", {200, "OK", R"({"status":"late"})", {}, 300, false, false});
    Delivery got;
    auto receiver = std::make_unique<QObject>();
    start(call, TQVApiRquest(server.url(u"/slow"_s), {}, TQVApiRquestMethod::armGet), receiver.get(), got);
    // Waiting until the server holds the request ensures the receiver is destroyed while the
    // answer is still outstanding.
    ASSERT_TRUE(server.waitForRequests(1));
    receiver.reset();

    // A second request, sent after, is answered after the first; once it arrives the first one's
    // hand-over has had its turn.
    server.script("/fast", {200, "OK", R"({"status":"next"})", {}, 600, false, false});
    Delivery next;
    start(call, TQVApiRquest(server.url(u"/fast"_s), {}, TQVApiRquestMethod::armGet), nullptr, next);
    ASSERT_TRUE(waitUntil([&] { return next.calls > 0; }));
    EXPECT_EQ(next.result.status, u"next"_s);
    // The first answer's callback was dropped along with its destroyed receiver.
    EXPECT_EQ(got.calls, 0);
}

TEST_F(QVHttpClientAsync, BlockingRequestRaisesOnlyWhenAskedTo)
{
    server.script("/gone", {404, "Not Found", "{}", {}, 0, false, false});
    server.script("/ok", {200, "OK", R"({"value":5})", {}, 0, false, false});
    server.script("/null", {200, "OK", "null", {}, 0, false, false});
    TQVHttpResponse response;
    AnswerDto result;

    // The blocking call fills result and returns true; a body of null returns false without
    // throwing.
    EXPECT_TRUE(call.Request(TQVApiRquest(server.url(u"/ok"_s), {}, TQVApiRquestMethod::armGet), response, result));
    EXPECT_EQ(result.value, 5);
    EXPECT_FALSE(call.Request(TQVApiRquest(server.url(u"/null"_s), {}, TQVApiRquestMethod::armGet), response, result));

    // Without a handler, a 404 returns false and leaves the status in response.
    EXPECT_FALSE(call.Request(TQVApiRquest(server.url(u"/gone"_s), {}, TQVApiRquestMethod::armGet), response, result));
    EXPECT_EQ(response.ResponseCode, 404);

    // Once any handler is set, even one that finds nothing, the same 404 is thrown as a
    // TQVHttpExceptionList whose message equals response.Message.
    TQVHttpClientAsync<AnswerDto>::SetResultErrorHandler(
        std::make_shared<ListHandler>(ListHandler::Mode::findsNothing));
    try
    {
        (void)call.Request(TQVApiRquest(server.url(u"/gone"_s), {}, TQVApiRquestMethod::armGet), response, result);
        ADD_FAILURE() << "no exception";
    }
    catch (const TQVHttpExceptionList &list)
    {
        ASSERT_EQ(list.Errors.size(), 1);
        EXPECT_EQ(list.Errors[0].code, u"404"_s);
        EXPECT_EQ(list.message(), response.Message);
    }
}
} // namespace
