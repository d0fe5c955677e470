#pragma once

#include <functional>

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "support/FakePeerProcess.h"
#include "support/WaitUntil.h"
#include "tax/LevycoreDto.h"

namespace TaxApiTest
{
// A seller key pair made once per test program by the openssl command, in every form we accept.
struct SellerKeys
{
    bool ok = false;
    QString error;
    QString dir;
    QByteArray pkcs8Pem;
    QByteArray pkcs1Pem;
    QByteArray derBase64;
    QByteArray publicPem;
    QString privatePath;
    QString publicPath;

    static const SellerKeys &get();
};

// Runs the openssl command in dir; false with the error text on failure.
bool runOpenssl(const QString &dir, const QStringList &arguments, QString *error = nullptr,
                const QByteArray &input = QByteArray());

// Handles events until done() or the time is up; a tax suite waits long unless told, as a request
// to the fake tax API may queue behind other programs' work.
inline bool waitUntil(const std::function<bool()> &done, int timeoutMs = 45000)
{
    return DurvanTest::waitUntil(done, timeoutMs);
}

// A valid invoice of the seller with the given serial, with a tax number the fake can check.
TLCInvoiceDto sampleInvoice(const QString &clientId, quint64 serial);

// The fake tax API (tests/fakes/fake_tax_server.py) as a process of its own.
class FakeTaxServer
{
public:
    explicit FakeTaxServer(QJsonObject config, bool tls = false, int lifetimeSeconds = 90);
    FakeTaxServer(const FakeTaxServer &) = delete;
    FakeTaxServer &operator=(const FakeTaxServer &) = delete;

    quint16 port();
    QString baseUrl();
    QString caPath() const;
    // Every request the fake logged so far, waiting up to waitMs for at least atLeast of them.
    QList<QJsonObject> log(int atLeast = 0, int waitMs = 5000);
    // The logged requests of one packet type.
    QList<QJsonObject> requestsOf(const QString &packetType);

private:
    QStringList arguments(QJsonObject config, int lifetimeSeconds);
    void takeLine(const QByteArray &line);

    QTemporaryDir m_dir;
    bool m_tls = false;
    quint16 m_port = 0;
    QList<QJsonObject> m_log;
    DurvanTest::FakePeerProcess m_process;
};
} // namespace TaxApiTest
