#include "FakeAdServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QSslCertificate>
#include <QSslConfiguration>

using namespace Qt::Literals::StringLiterals;

FakeAdServer::FakeAdServer(const QJsonObject &config)
{
    QFile file(m_dir.filePath(u"config.json"_s));
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(config).toJson());
    file.close();
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QString::fromUtf8(DURVAN_PYTHON3),
                    {QString::fromUtf8(DURVAN_FAKE_AD_SERVER), u"--config"_s, file.fileName(), u"--tls-dir"_s,
                     m_dir.path(), u"--lifetime"_s, u"120"_s});
}

FakeAdServer::~FakeAdServer()
{
    if (m_trusted)
        QSslConfiguration::setDefaultConfiguration(m_before);
    if (m_process.state() != QProcess::NotRunning)
    {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

bool FakeAdServer::started(bool trust)
{
    QElapsedTimer timer;
    timer.start();
    while ((m_port == 0 || m_trap == 0) && timer.elapsed() < 30000 && m_process.state() != QProcess::NotRunning)
        readLines(100);
    if (m_port == 0 || m_trap == 0)
        return false;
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
    readLines(0);
    return m_log;
}

QList<QJsonObject> FakeAdServer::trapLog()
{
    readLines(0);
    return m_trapLog;
}

QList<QJsonObject> FakeAdServer::pageRequests()
{
    QList<QJsonObject> pages;
    for (const QJsonObject &entry : log())
    {
        if (entry.value(u"path"_s).toString() == u"/durvan/ad.php"_s)
            pages.append(entry);
    }
    return pages;
}

void FakeAdServer::readLines(int waitMs)
{
    if (waitMs > 0)
        m_process.waitForReadyRead(waitMs);
    m_pending += m_process.readAllStandardOutput();
    qsizetype end = 0;
    while ((end = m_pending.indexOf('\n')) >= 0)
    {
        const QByteArray line = m_pending.left(end).trimmed();
        m_pending.remove(0, end + 1);
        if (line.startsWith("PORT "))
            m_port = static_cast<quint16>(line.mid(5).toUInt());
        else if (line.startsWith("TRAP {"))
            m_trapLog.append(QJsonDocument::fromJson(line.mid(5)).object());
        else if (line.startsWith("TRAP "))
            m_trap = static_cast<quint16>(line.mid(5).toUInt());
        else if (line.startsWith("LOG "))
            m_log.append(QJsonDocument::fromJson(line.mid(4)).object());
    }
}
