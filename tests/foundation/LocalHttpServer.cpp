/*
 * Serves scripted HTTP or HTTPS replies on a loopback port from a thread of its own, so the server
 * keeps answering while a test's client call blocks on the test's thread. A test scripts a reply
 * for each path. The listening server parses each request once its headers and body have arrived,
 * looks up the reply for its path, and records the request. It then answers, drops or stalls the
 * connection as scripted. The reply table and the record of requests are shared between the two
 * threads under one mutex. Test certificates are made once per process with the openssl command.
 */
#include "LocalHttpServer.h"

#include <memory>

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "support/WaitUntil.h"

using namespace Qt::Literals::StringLiterals;

namespace DurvanTest
{
namespace
{
// Runs on the server thread. Each connection gets its own socket, parented to this server, so
// deleting the server ends every connection.
class ScriptedServer final : public QTcpServer
{
public:
    ScriptedServer(LocalHttpServer *owner, LocalHttpServer::Tls tls, bool useTls)
        : m_owner(owner), m_tls(std::move(tls)), m_useTls(useTls)
    {
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        QTcpSocket *socket = nullptr;
        if (m_useTls)
        {
            auto *tlsSocket = new QSslSocket(this);
            tlsSocket->setSocketDescriptor(descriptor);
            // With stallHandshake the TLS socket never gets a certificate or starts encryption, so
            // a client's handshake is left waiting.
            if (!m_tls.stallHandshake)
            {
                tlsSocket->setLocalCertificate(m_tls.certificate);
                tlsSocket->setPrivateKey(m_tls.key);
                tlsSocket->setPeerVerifyMode(QSslSocket::VerifyNone);
                tlsSocket->startServerEncryption();
            }
            socket = tlsSocket;
        }
        else
        {
            socket = new QTcpSocket(this);
            socket->setSocketDescriptor(descriptor);
        }
        // Each connection keeps its own buffer and flag inside the lambda. Once a request is
        // handled the flag stays true and later bytes are only buffered, so a connection is
        // answered at most once.
        auto buffer = std::make_shared<QByteArray>();
        auto handled = std::make_shared<bool>(false);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer, handled] {
            buffer->append(socket->readAll());
            if (!*handled)
                *handled = tryHandle(socket, *buffer);
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    // Returns false until the blank line after the headers and the full body have arrived, so the
    // next readyRead tries again with more bytes. For "POST /send HTTP/1.1" the method is POST and
    // the path /send. Header names are lower-cased, and a missing Content-Length counts as 0.
    bool tryHandle(QTcpSocket *socket, const QByteArray &buffer)
    {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return false;
        ReceivedRequest request;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i)
        {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        // For example, headers ending at index 40 with a length of 10 need at least 54 bytes, four
        // of them for the blank line.
        if (buffer.size() < headerEnd + 4 + length)
            return false;
        request.body = buffer.mid(headerEnd + 4, length);
        // The request is recorded before any delay, stall or drop, so waitForRequests sees it even
        // when no answer ever comes.
        const ScriptedReply reply = m_owner->replyFor(request.path);
        m_owner->record(std::move(request));
        // A stalled request is recorded but never answered, and the connection stays open until
        // the client gives up.
        if (reply.stall)
            return true;
        // The socket is the timer's context, so if the socket is deleted first, the reply is never
        // sent.
        QTimer::singleShot(reply.delayMs, socket, [socket, reply] {
            if (reply.drop)
            {
                socket->disconnectFromHost();
                return;
            }
            // Every answer carries its body's length and Connection: close, followed by any
            // scripted headers. The socket is closed after the write.
            QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reply.reason + "\r\n";
            out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n";
            for (const auto &[name, value] : reply.headers)
                out += name + ": " + value + "\r\n";
            out += "\r\n" + reply.body;
            socket->write(out);
            socket->disconnectFromHost();
        });
        return true;
    }

    LocalHttpServer *m_owner;
    LocalHttpServer::Tls m_tls;
    bool m_useTls;
};

// Runs openssl in dir for up to 30 seconds. If it fails to start, times out or exits non-zero, its
// error output is copied into error and the function returns false.
bool runOpenssl(const QString &dir, const QStringList &arguments, QString &error)
{
    QProcess process;
    process.setWorkingDirectory(dir);
    process.start(u"openssl"_s, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
    {
        error = QString::fromUtf8(process.readAllStandardError());
        return false;
    }
    return true;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TestCertificates makeCertificates()
{
    // Static, so the key and certificate files stay on disk for the whole life of the process.
    static QTemporaryDir dir;
    TestCertificates set;
    const QString d = dir.path();
    // Every key is an unencrypted P-256 key, so no passphrase is asked for.
    const QStringList ec = {u"-newkey"_s, u"ec"_s, u"-pkeyopt"_s, u"ec_paramgen_curve:prime256v1"_s, u"-nodes"_s};
    QFile ext(d + u"/ext.cnf");
    if (!ext.open(QIODevice::WriteOnly))
        return set;
    ext.write("[a]\nsubjectAltName=IP:127.0.0.1,DNS:localhost\n[b]\nsubjectAltName=DNS:peer.example.invalid\n");
    ext.close();
    const auto signedBy = [&](const QString &name, const QString &section) {
        return runOpenssl(d,
                          QStringList{u"req"_s} + ec
                              + QStringList{u"-keyout"_s, name + u".key", u"-out"_s, name + u".csr", u"-subj"_s,
                                            u"/CN="_s + name},
                          set.error)
               && runOpenssl(d,
                             {u"x509"_s, u"-req"_s, u"-in"_s, name + u".csr", u"-CA"_s, u"ca.crt"_s, u"-CAkey"_s,
                              u"ca.key"_s, u"-CAcreateserial"_s, u"-days"_s, u"2"_s, u"-out"_s, name + u".crt",
                              u"-extfile"_s, u"ext.cnf"_s, u"-extensions"_s, section},
                             set.error);
    };
    // The certificates are made in order: the CA first, then the server and other-name
    // certificates signed by it, then a self-signed one for 127.0.0.1. The chain stops at the
    // first failing step and leaves that step's error in set.error.
    const bool made =
        runOpenssl(d,
                   QStringList{u"req"_s, u"-x509"_s} + ec
                       + QStringList{u"-keyout"_s, u"ca.key"_s, u"-out"_s, u"ca.crt"_s, u"-days"_s, u"2"_s, u"-subj"_s,
                                     u"/CN=Durvan test CA"_s},
                   set.error)
        && signedBy(u"server"_s, u"a"_s) && signedBy(u"other"_s, u"b"_s)
        && runOpenssl(d,
                      QStringList{u"req"_s, u"-x509"_s} + ec
                          + QStringList{u"-keyout"_s, u"self.key"_s, u"-out"_s, u"self.crt"_s, u"-days"_s, u"2"_s,
                                        u"-subj"_s, u"/CN=127.0.0.1"_s, u"-addext"_s, u"subjectAltName=IP:127.0.0.1"_s},
                      set.error);
    // Returns before ok is computed, carrying the error of the step that failed.
    if (!made)
        return set;
    const auto cert = [&](const QString &name) { return QSslCertificate(readFile(d + u'/' + name + u".crt")); };
    const auto key = [&](const QString &name) {
        return QSslKey(readFile(d + u'/' + name + u".key"), QSsl::Ec, QSsl::Pem);
    };
    set.ca = cert(u"ca"_s);
    set.server = cert(u"server"_s);
    set.serverKey = key(u"server"_s);
    set.otherName = cert(u"other"_s);
    set.otherNameKey = key(u"other"_s);
    set.selfSigned = cert(u"self"_s);
    set.selfSignedKey = key(u"self"_s);
    // ok requires the CA, the server certificate and key, the self-signed certificate and the
    // other-name certificate to have loaded.
    set.ok = !set.ca.isNull() && !set.server.isNull() && !set.serverKey.isNull() && !set.selfSigned.isNull()
             && !set.otherName.isNull();
    if (!set.ok)
        set.error = u"the certificates could not be read back"_s;
    return set;
}
} // namespace

// A function-local static, so the openssl commands run only on the first call and every later
// caller shares the same set.
const TestCertificates &TestCertificates::get()
{
    static const TestCertificates set = makeCertificates();
    return set;
}

LocalHttpServer::LocalHttpServer()
{
    start(Tls{}, false);
}

LocalHttpServer::LocalHttpServer(Tls tls)
{
    start(std::move(tls), true);
}

// The thread starts before the server is moved onto it. listen runs on that thread and the call
// blocks until it has, so m_port is read only after listening has begun. Port 0 lets the system
// choose a free port.
void LocalHttpServer::start(Tls tls, bool useTls)
{
    m_scheme = useTls ? u"https"_s : u"http"_s;
    m_thread.setObjectName(u"local-http-server"_s);
    m_thread.start();
    m_server = new ScriptedServer(this, std::move(tls), useTls);
    m_server->moveToThread(&m_thread);
    QMetaObject::invokeMethod(
        m_server, [this] { m_server->listen(QHostAddress::LocalHost, 0); }, Qt::BlockingQueuedConnection);
    m_port = m_server->serverPort();
}

// The server and its sockets are deleted on their own thread, blocking until that is done, before
// the thread is stopped and joined.
LocalHttpServer::~LocalHttpServer()
{
    QMetaObject::invokeMethod(
        m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QString LocalHttpServer::url(const QString &path, const QString &host) const
{
    return u"%1://%2:%3%4"_s.arg(m_scheme, host).arg(m_port).arg(path);
}

// The path is matched exactly as the request line gives it, query included. Scripting a path again
// replaces its earlier reply.
void LocalHttpServer::script(const QByteArray &path, ScriptedReply reply)
{
    const QMutexLocker lock(&m_mutex);
    m_replies.insert(path, std::move(reply));
}

// An unscripted path gets a 404 Not Found with the body {}.
ScriptedReply LocalHttpServer::replyFor(const QByteArray &path) const
{
    const QMutexLocker lock(&m_mutex);
    return m_replies.value(path, ScriptedReply{404, "Not Found", "{}", {}, 0, false, false});
}

// Called from the server thread, hence the lock.
void LocalHttpServer::record(ReceivedRequest request)
{
    const QMutexLocker lock(&m_mutex);
    m_received.append(std::move(request));
}

// Returns a copy taken under the lock, so the caller can read it while new requests arrive.
QList<ReceivedRequest> LocalHttpServer::received() const
{
    const QMutexLocker lock(&m_mutex);
    return m_received;
}

// Polls received() through waitUntil until at least n requests are recorded or timeoutMs passes,
// and returns waitUntil's result.
bool LocalHttpServer::waitForRequests(int n, int timeoutMs) const
{
    return waitUntil([&] { return received().size() >= n; }, timeoutMs);
}

// Binds a free loopback port and closes it at once, giving a port that nothing listens on. A
// connection to it is then refused unless another process takes the port in the meantime.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
} // namespace DurvanTest
