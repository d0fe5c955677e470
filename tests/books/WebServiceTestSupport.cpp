/*
 * Sets up each web-service test with a fake service, a session pointed at it, a clock the test
 * controls, and secrets kept in owner-only files under the test's temporary home. The fake always
 * answers "login" with the fixture's account, whatever else the test asks for. startFake must run
 * before makeSession or useOwnGateway, because both read the fake's addresses.
 */
#include "WebServiceTestSupport.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

namespace WebTest
{
WebServiceFixture::WebServiceFixture() : secrets(home.filePath(u"secrets"_s), SecretStore::Backend::OwnerOnlyFiles)
{
}

WebServiceFixture::~WebServiceFixture()
{
    session.reset();
}

QJsonObject WebServiceFixture::account() const
{
    return QJsonObject{{u"username"_s, u"989351112233"_s},
                       {u"password"_s, PASSWORD},
                       {u"token"_s, TOKEN},
                       {u"title"_s, u"فروشگاه آزمون"_s}};
}

void WebServiceFixture::startFake(QJsonObject answers)
{
    // insert overwrites any "login" answer the test passed, so every fake hands out the same
    // account.
    answers.insert(u"login"_s, account());
    fake = std::make_unique<FakeWeb::FakeWebService>(answers);
    ASSERT_TRUE(fake->started());
}

TQVApiSession &WebServiceFixture::makeSession(const TQVApiSiteSettings *site)
{
    const TQVApiSiteSettings onFake{fake->origin(1), fake->origin(2), u"https://www.example.ir/"_s};
    // With a null site the session uses the fake's two origins. The clock lambda reads `now` each
    // time it is called, so advance() moves the session's time as well.
    session = std::make_unique<TQVApiSession>(site ? *site : onFake, &secrets, &gateway);
    session->setClock([this] { return now; });
    session->setPageOpener([](const QUrl &) {});
    return *session;
}

void WebServiceFixture::useOwnGateway()
{
    gateway.settings.UseApi = false;
    gateway.settings.Url = fake->gatewayUrl();
    gateway.settings.Username = u"shop"_s;
    gateway.settings.Password = u"gw-pass-91"_s;
}
} // namespace WebTest
