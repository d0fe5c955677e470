#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

class QTcpServer;

namespace DurvanTest
{
// What the server answers on one path.
struct ScriptedReply
{
    int status = 200;
    QByteArray reason = "OK";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    int delayMs = 0;
    bool drop = false;  // close the connection without an answer
    bool stall = false; // read the request and never answer
};

// What the server received.
struct ReceivedRequest
{
    QByteArray method;
    QByteArray path;
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

// A certificate set made by the openssl command for one test program: a throwaway CA, a server
// certificate it signed for 127.0.0.1 and localhost, one it signed for another name, and a
// self-signed one nobody trusts.
struct TestCertificates
{
    bool ok = false;
    QString error;
    QSslCertificate ca;
    QSslCertificate server;
    QSslKey serverKey;
    QSslCertificate otherName;
    QSslKey otherNameKey;
    QSslCertificate selfSigned;
    QSslKey selfSignedKey;

    static const TestCertificates &get();
};

// A scripted HTTP/1.1 server on 127.0.0.1 on a free port, on a thread of its own so a blocking
// client on the test's thread can talk to it. With a certificate it speaks TLS; with
// stallHandshake it accepts connections and never starts TLS.
class LocalHttpServer
{
public:
    struct Tls
    {
        QSslCertificate certificate{};
        QSslKey key{};
        bool stallHandshake = false;
    };

    LocalHttpServer();
    explicit LocalHttpServer(Tls tls);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer &) = delete;
    LocalHttpServer &operator=(const LocalHttpServer &) = delete;

    quint16 port() const { return m_port; }
    QString url(const QString &path, const QString &host = QStringLiteral("127.0.0.1")) const;
    void script(const QByteArray &path, ScriptedReply reply);
    QList<ReceivedRequest> received() const;
    // Waits, handling events, until n requests came in or the time is up.
    bool waitForRequests(int n, int timeoutMs = 5000) const;

    // Called on the server's thread.
    ScriptedReply replyFor(const QByteArray &path) const;
    void record(ReceivedRequest request);

private:
    void start(Tls tls, bool useTls);

    QThread m_thread;
    QTcpServer *m_server = nullptr;
    quint16 m_port = 0;
    QString m_scheme;
    mutable QMutex m_mutex;
    QHash<QByteArray, ScriptedReply> m_replies;
    QList<ReceivedRequest> m_received;
};

// A port on 127.0.0.1 with nothing listening.
quint16 closedPort();
} // namespace DurvanTest
