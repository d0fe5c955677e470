#pragma once

#include <memory>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonObject>
#include <QList>

#include "FakeWebService.h"
#include "books/IBooksServices.h"
#include "books/QVApiSession.h"
#include "books/RemoteSmsGateway.h"
#include "foundation/SecretStore.h"
#include "support/QtPrinters.h"
#include "support/TempHome.h"

namespace WebTest
{
// The token and the account the fake hands out.
inline const QString TOKEN = QStringLiteral("TOK-7f3a9c-secret");
inline const QString PASSWORD = QStringLiteral("pass-5x");

// The SMS page's values as the test sets them.
class FixedGateway final : public ISmsGatewaySettings
{
public:
    TRemoteSmsSettings RemoteSmsSettings() const override { return settings; }
    TRemoteSmsSettings settings = TRemoteSmsSettings::Defaults();
};

// A session on the fake's two domains, its clock in the test's hand, its secrets in the test's
// home.
class WebServiceFixture : public ::testing::Test
{
protected:
    WebServiceFixture();
    ~WebServiceFixture() override;

    // The fake with the account and the answers given.
    void startFake(QJsonObject answers = {});
    // A session on the given site (the fake's two domains unless told otherwise).
    TQVApiSession &makeSession(const TQVApiSiteSettings *site = nullptr);
    QJsonObject account() const;
    void advance(qint64 seconds) { now = now.addSecs(seconds); }
    // The own gateway on the fake, by GET.
    void useOwnGateway();

    DurvanTest::TempHome home;
    SecretStore secrets;
    FixedGateway gateway;
    std::unique_ptr<FakeWeb::FakeWebService> fake;
    std::unique_ptr<TQVApiSession> session;
    QDateTime now = QDateTime(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC);
};
} // namespace WebTest
