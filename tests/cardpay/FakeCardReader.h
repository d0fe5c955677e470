#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

// One fake card reader (tests/fakes/fake_card_reader.py) for one payment on 127.0.0.1.
class FakeCardReader
{
public:
    FakeCardReader(const QString &protocol, const QString &scenario, int delayMs = 300);
    ~FakeCardReader();

    // Both wait for the fake to listen; fakes made one after another start side by side.
    bool started() { return port() > 0; }
    quint16 port();
    // The request as the fake received it, once it has checked it; empty for a malformed one.
    QByteArray request();
    // What the fake said about a malformed request, if anything.
    QString complaint() const { return m_complaint; }

private:
    void readLines(int waitMs);

    QProcess m_process;
    quint16 m_port = 0;
    QByteArray m_request;
    QString m_complaint;
    QByteArray m_pending;
};

// A port on 127.0.0.1 where nothing listens.
quint16 closedLocalPort();
