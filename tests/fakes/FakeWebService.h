#pragma once

#include <functional>

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include "support/FakePeerProcess.h"
#include "support/WaitUntil.h"

namespace FakeWeb
{
// Handles events until done() holds or the time is up; false when the time ran out. The web
// service's suites wait ten seconds unless told.
inline bool waitUntil(const std::function<bool()> &done, int timeoutMs = 10000)
{
    return DurvanTest::waitUntil(done, timeoutMs);
}

// The fake web service (tests/fakes/fake_web_service.py) as a process of its own: the maker's
// two domains on two ports of 127.0.0.1, and an own gateway on each.
class FakeWebService
{
public:
    explicit FakeWebService(const QJsonObject &config);
    FakeWebService(const FakeWebService &) = delete;
    FakeWebService &operator=(const FakeWebService &) = delete;

    bool started();
    // "http://127.0.0.1:<port>" of domain 1 or 2.
    QString origin(int domain);
    QString gatewayUrl(int domain = 1);
    // Every request logged so far, waiting up to waitMs for at least atLeast of them.
    QList<QJsonObject> log(int atLeast = 0, int waitMs = 5000);
    // The logged requests whose path begins with the text.
    QList<QJsonObject> requestsTo(const QString &pathStart);

private:
    QString writeConfig(const QJsonObject &config);
    void takeLine(const QByteArray &line);

    QTemporaryDir m_dir;
    QList<quint16> m_ports;
    QList<QJsonObject> m_log;
    DurvanTest::FakePeerProcess m_process;
};
} // namespace FakeWeb
