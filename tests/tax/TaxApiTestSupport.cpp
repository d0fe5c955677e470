/*
 * Helpers for the tax API suites. They make one RSA seller key pair per test program with the
 * openssl command, in several encodings, and build a sample invoice. They also run the fake tax
 * server as a child process, which reports its port and each request it handled on lines of its
 * output. FakeTaxServer writes a config file into its own temporary directory before the process
 * starts; port() and log() read the process's output until the wanted lines arrive, and takeLine
 * parses each line into m_port or m_log.
 */
#include "TaxApiTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QProcess>

using namespace Qt::Literals::StringLiterals;

namespace TaxApiTest
{
namespace
{
QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unreadable file gives empty bytes, so the checks in makeKeys fail instead of throwing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

SellerKeys makeKeys()
{
    // Static, so the key files stay on disk for the whole program; the paths that get() hands out
    // point into it.
    static QTemporaryDir dir;
    SellerKeys keys;
    keys.dir = dir.path();
    keys.privatePath = dir.filePath(u"seller.pem"_s);
    keys.publicPath = dir.filePath(u"seller.pub.pem"_s);
    // The later steps read seller.pem, so the chain stops at the first failure and keeps that
    // step's error text.
    const bool made =
        runOpenssl(keys.dir,
                   {u"genpkey"_s, u"-algorithm"_s, u"RSA"_s, u"-pkeyopt"_s, u"rsa_keygen_bits:2048"_s, u"-out"_s,
                    u"seller.pem"_s},
                   &keys.error)
        && runOpenssl(keys.dir, {u"rsa"_s, u"-in"_s, u"seller.pem"_s, u"-traditional"_s, u"-out"_s, u"seller1.pem"_s},
                      &keys.error)
        && runOpenssl(keys.dir,
                      {u"pkey"_s, u"-in"_s, u"seller.pem"_s, u"-outform"_s, u"DER"_s, u"-out"_s, u"seller.der"_s},
                      &keys.error)
        && runOpenssl(keys.dir, {u"pkey"_s, u"-in"_s, u"seller.pem"_s, u"-pubout"_s, u"-out"_s, u"seller.pub.pem"_s},
                      &keys.error);
    if (!made)
        return keys;
    keys.pkcs8Pem = readFile(keys.privatePath);
    keys.pkcs1Pem = readFile(dir.filePath(u"seller1.pem"_s));
    keys.derBase64 = readFile(dir.filePath(u"seller.der"_s)).toBase64();
    keys.publicPem = readFile(keys.publicPath);
    // ok only when every form is present, each PEM with its own header line.
    keys.ok = keys.pkcs8Pem.contains("BEGIN PRIVATE KEY") && keys.pkcs1Pem.contains("BEGIN RSA PRIVATE KEY")
              && !keys.derBase64.isEmpty() && keys.publicPem.contains("BEGIN PUBLIC KEY");
    return keys;
}
} // namespace

const SellerKeys &SellerKeys::get()
{
    // Made on the first call only; every later caller shares the same keys.
    static const SellerKeys keys = makeKeys();
    return keys;
}

bool runOpenssl(const QString &dir, const QStringList &arguments, QString *error, const QByteArray &input)
{
    QProcess process;
    process.setWorkingDirectory(dir);
    process.start(u"openssl"_s, arguments);
    if (!input.isEmpty())
        process.write(input);
    // Closing the input lets openssl see the end of any piped input; a timeout after 30 s and a
    // nonzero exit both give false.
    process.closeWriteChannel();
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
    {
        if (error)
            *error = QString::fromUtf8(process.readAllStandardError());
        return false;
    }
    return true;
}

TLCInvoiceDto sampleInvoice(const QString &clientId, quint64 serial)
{
    TLCInvoiceDto invoice;
    invoice.InitByDefaultValue();
    invoice.header.inty = 1;
    invoice.header.inp = 1;
    invoice.header.ins = 1;
    invoice.header.tins = u"14003778990"_s;
    invoice.header.tob = 2;
    invoice.header.setm = 1;
    // The serial is set before SetDateAndTaxid, which builds the tax number from it and from the
    // fixed issue day and time.
    invoice.SetNO(serial);
    invoice.SetDateAndTaxid(clientId, u"1403/05/12"_s, 10, 30);
    TLCInvoiceBodyDto &line = invoice.AddBody();
    line.sstid = u"2710000138624"_s;
    line.sstt = u"کالای آزمایشی #1 / نمونه"_s;
    line.am = 2;
    line.fee = 1500000;
    line.vra = 10;
    // Calculate fills in the derived amounts and totals of the line.
    invoice.Calculate(true);
    return invoice;
}

// Each line the process prints goes to takeLine.
FakeTaxServer::FakeTaxServer(QJsonObject config, bool tls, int lifetimeSeconds)
    : m_tls(tls), m_process(QString::fromUtf8(DURVAN_FAKE_TAX_SERVER), arguments(std::move(config), lifetimeSeconds),
                            [this](const QByteArray &line) { takeLine(line); })
{
}

// Writes the fake's configuration beside its certificates; the fake's arguments name both. Runs before
// the process starts, so the fields it reads come before m_process.
QStringList FakeTaxServer::arguments(QJsonObject config, int lifetimeSeconds)
{
    // The fake's config carries the path of the seller's private key; a failed write is not
    // reported.
    config.insert(u"sellerKey"_s, SellerKeys::get().privatePath);
    QFile file(m_dir.filePath(u"config.json"_s));
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(config).toJson());
    file.close();
    QStringList arguments{u"--config"_s, file.fileName(), u"--lifetime"_s, QString::number(lifetimeSeconds)};
    // With TLS the fake gets the temporary directory, where caPath expects ca.pem.
    if (m_tls)
        arguments << u"--tls-dir"_s << m_dir.path();
    return arguments;
}

QString FakeTaxServer::caPath() const
{
    return m_dir.filePath(u"ca.pem"_s);
}

quint16 FakeTaxServer::port()
{
    // Waits up to 30 s for the PORT line; on a timeout the test fails and the port is 0.
    if (!m_process.readUntil([this] { return m_port != 0; }, 30000))
        ADD_FAILURE() << "the fake tax server did not start";
    return m_port;
}

QString FakeTaxServer::baseUrl()
{
    const quint16 p = port();
    return (m_tls ? u"https"_s : u"http"_s) + u"://127.0.0.1:"_s + QString::number(p) + u"/req/api/"_s;
}

QList<QJsonObject> FakeTaxServer::log(int atLeast, int waitMs)
{
    // Returns what arrived even when fewer than atLeast entries came within waitMs.
    m_process.readUntil([this, atLeast] { return m_log.size() >= atLeast; }, waitMs, 50);
    return m_log;
}

QList<QJsonObject> FakeTaxServer::requestsOf(const QString &packetType)
{
    QList<QJsonObject> found;
    // With the defaults this waits for nothing and returns the entries read so far.
    for (const QJsonObject &entry : log())
        if (entry.value(u"packet").toObject().value(u"packetType").toString() == packetType)
            found.append(entry);
    return found;
}

void FakeTaxServer::takeLine(const QByteArray &line)
{
    // "PORT n" gives the port; "LOG " is followed by a JSON object, and text that is no object
    // gives an empty one; other lines are ignored.
    if (line.startsWith("PORT "))
        m_port = static_cast<quint16>(line.mid(5).toUInt());
    else if (line.startsWith("LOG "))
        m_log.append(QJsonDocument::fromJson(line.mid(4)).object());
}
} // namespace TaxApiTest
