#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QSslConfiguration>
#include <QString>
#include <QTemporaryDir>

#include "support/FakePeerProcess.h"

// The fake advertisement host (tests/fakes/fake_ad_server.py) as a process of its own, with the
// throwaway CA it made trusted for as long as this object lives.
class FakeAdServer
{
public:
    explicit FakeAdServer(const QJsonObject &config);
    ~FakeAdServer();
    FakeAdServer(const FakeAdServer &) = delete;
    FakeAdServer &operator=(const FakeAdServer &) = delete;

    // Waits for both ports; with trust, the fake's CA is trusted from then on.
    bool started(bool trust = true);
    quint16 port() const { return m_port; }
    quint16 trapPort() const { return m_trap; }
    QString baseUrl() const;
    // The requests the host logged so far (method, path, rawQuery, query), and those that
    // reached the other port.
    QList<QJsonObject> log();
    QList<QJsonObject> trapLog();
    // The logged page requests ("/durvan/ad.php").
    QList<QJsonObject> pageRequests();

private:
    QString writeConfig(const QJsonObject &config);
    void takeLine(const QByteArray &line);

    QTemporaryDir m_dir;
    quint16 m_port = 0;
    quint16 m_trap = 0;
    QList<QJsonObject> m_log;
    QList<QJsonObject> m_trapLog;
    bool m_trusted = false;
    QSslConfiguration m_before;
    DurvanTest::FakePeerProcess m_process;
};
