#pragma once

#include <QByteArray>
#include <QString>

#include "support/FakePeerProcess.h"

// One fake card reader (fake_card_reader.py) for one payment on 127.0.0.1.
class FakeCardReader
{
public:
    FakeCardReader(const QString &protocol, const QString &scenario, int delayMs = 300);

    // Both wait for the fake to listen; fakes made one after another start side by side.
    bool started() { return port() > 0; }
    quint16 port();
    // The request as the fake received it, once it has checked it; empty for a malformed one.
    QByteArray request();
    // What the fake said about a malformed request, if anything.
    QString complaint() const { return m_complaint; }

private:
    void takeLine(const QByteArray &line);

    quint16 m_port = 0;
    QByteArray m_request;
    QString m_complaint;
    DurvanTest::FakePeerProcess m_process;
};

// A port on 127.0.0.1 where nothing listens.
quint16 closedLocalPort();
