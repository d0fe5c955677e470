/*
 * Starts the fake ad host as a separate process, giving it a JSON config written into a temporary
 * folder, that folder for its TLS files, and a lifetime of 120. Every line the process prints goes
 * to takeLine, which records the main port, the trap port, and the JSON log entries for each port.
 * started waits until both ports are known and can then add the host's CA from that folder to Qt's
 * default TLS configuration; the destructor puts the earlier configuration back. log, trapLog and
 * pageRequests first read any pending lines, so their results include everything printed so far.
 */
#include "FakeAdServer.h"

#include <QFile>
#include <QJsonDocument>
#include <QSslCertificate>
#include <QSslConfiguration>

using namespace Qt::Literals::StringLiterals;

FakeAdServer::FakeAdServer(const QJsonObject &config)
    : m_process(QString::fromUtf8(DURVAN_FAKE_AD_SERVER),
                {u"--config"_s, writeConfig(config), u"--tls-dir"_s, m_dir.path(), u"--lifetime"_s, u"120"_s},
                [this](const QByteArray &line) { takeLine(line); })
{
}

// Runs before the process starts, so the folder comes before m_process.
QString FakeAdServer::writeConfig(const QJsonObject &config)
{
    QFile file(m_dir.filePath(u"config.json"_s));
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(config).toJson());
    file.close();
    return file.fileName();
}

FakeAdServer::~FakeAdServer()
{
    // Only started sets m_trusted, so an object that never trusted the CA leaves the global
    // default untouched rather than replacing it with an empty m_before.
    if (m_trusted)
        QSslConfiguration::setDefaultConfiguration(m_before);
}

bool FakeAdServer::started(bool trust)
{
    // Both ports must be non-zero within 30000 ms; a port printed as 0 or not printed at all makes
    // this fail.
    if (!m_process.readUntil([this] { return m_port != 0 && m_trap != 0; }, 30000))
        return false;
    // The !m_trusted check keeps a second call from saving the CA-bearing configuration as
    // m_before, which the destructor would then restore.
    if (trust && !m_trusted)
    {
        const QList<QSslCertificate> ca = QSslCertificate::fromPath(m_dir.filePath(u"ca.pem"_s));
        if (ca.isEmpty())
            return false;
        m_before = QSslConfiguration::defaultConfiguration();
        QSslConfiguration config = m_before;
        config.addCaCertificate(ca.first());
        QSslConfiguration::setDefaultConfiguration(config);
        m_trusted = true;
    }
    return true;
}

QString FakeAdServer::baseUrl() const
{
    return u"https://127.0.0.1:"_s + QString::number(m_port);
}

QList<QJsonObject> FakeAdServer::log()
{
    m_process.readLines();
    return m_log;
}

QList<QJsonObject> FakeAdServer::trapLog()
{
    m_process.readLines();
    return m_trapLog;
}

QList<QJsonObject> FakeAdServer::pageRequests()
{
    QList<QJsonObject> pages;
    for (const QJsonObject &entry : log())
    {
        // Only entries whose path exactly equals the page path are kept.
        if (entry.value(u"path"_s).toString() == u"/durvan/ad.php"_s)
            pages.append(entry);
    }
    return pages;
}

void FakeAdServer::takeLine(const QByteArray &line)
{
    // "TRAP {" must be tested before "TRAP ", because every trap log line also starts with "TRAP
    // ". mid(5) keeps the brace, so "TRAP 4431" sets m_trap to 4431, while JSON that fails to
    // parse adds an empty object.
    if (line.startsWith("PORT "))
        m_port = static_cast<quint16>(line.mid(5).toUInt());
    else if (line.startsWith("TRAP {"))
        m_trapLog.append(QJsonDocument::fromJson(line.mid(5)).object());
    else if (line.startsWith("TRAP "))
        m_trap = static_cast<quint16>(line.mid(5).toUInt());
    else if (line.startsWith("LOG "))
        m_log.append(QJsonDocument::fromJson(line.mid(4)).object());
}
