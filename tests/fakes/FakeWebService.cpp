/*
 * Runs the fake web service script as a child process with a JSON config written into a temporary
 * folder, and parses its output. A "PORTS" line gives one port per domain, and each "LOG" line
 * adds one JSON request record. started(), origin() and log() pump output until the data they need
 * has arrived; requestsTo() filters the log by path prefix.
 */
#include "FakeWebService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace FakeWeb
{
FakeWebService::FakeWebService(const QJsonObject &config)
    : m_process(QString::fromUtf8(DURVAN_FAKE_WEB_SERVICE),
                {u"--config"_s, writeConfig(config), u"--lifetime"_s, u"120"_s},
                [this](const QByteArray &line) { takeLine(line); })
{
}

// Runs before the process starts, so the folder comes before m_process.
QString FakeWebService::writeConfig(const QJsonObject &config)
{
    QFile file(m_dir.filePath(u"config.json"_s));
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(config).toJson());
    file.close();
    return file.fileName();
}

void FakeWebService::takeLine(const QByteArray &line)
{
    if (line.startsWith("PORTS "))
    {
        for (const QByteArray &port : line.mid(6).split(' '))
            m_ports << port.toUShort();
    }
    else if (line.startsWith("LOG "))
    {
        m_log << QJsonDocument::fromJson(line.mid(4)).object();
    }
}

bool FakeWebService::started()
{
    m_process.readUntil([this] { return m_ports.size() >= 2; }, 20000, 200);
    // Reading stops at two or more ports, but only exactly two count as started.
    return m_ports.size() == 2;
}

QString FakeWebService::origin(int domain)
{
    if (!started())
        return QString();
    // Domain 1 takes m_ports[0] and domain 2 takes m_ports[1], so domain must be 1 or 2.
    return u"http://127.0.0.1:%1"_s.arg(m_ports.at(domain - 1));
}

QString FakeWebService::gatewayUrl(int domain)
{
    return origin(domain) + u"/gateway/send"_s;
}

QList<QJsonObject> FakeWebService::log(int atLeast, int waitMs)
{
    QElapsedTimer timer;
    timer.start();
    // A line written just before its answer left may still be on its way through the pipe.
    m_process.readLines(30);
    while (m_log.size() < atLeast && timer.elapsed() < waitMs)
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        m_process.readLines(20);
    }
    return m_log;
}

QList<QJsonObject> FakeWebService::requestsTo(const QString &pathStart)
{
    QList<QJsonObject> found;
    // Uses log() with its defaults, so it waits for no count but still reads what the pipe holds.
    for (const QJsonObject &entry : log())
    {
        if (entry.value(u"path").toString().startsWith(pathStart))
            found << entry;
    }
    return found;
}
} // namespace FakeWeb
