#pragma once

#include <memory>
#include <optional>

#include <QByteArrayList>
#include <QString>
#include <QStringList>

namespace DurvanTest
{
class FakePeerProcess;

// The stand-in keyring of fake_secret_service.py on a private session bus of this test process.
// The bus is started at the first start() and lives until the process ends (the keyring library
// and Qt keep their connection to it for the life of the process); from then on
// DBUS_SESSION_BUS_ADDRESS points at it. Each FakeSecretService is one keyring on that bus, in one
// scenario ("locked", "no-collection", "unlocked", "silent"), gone with the object.
class FakeSecretService
{
public:
    // A user who never answers the keyring's own window.
    static constexpr double NEVER = -1;

    // answerAfterSeconds: how long "the user" takes to answer the keyring's own window.
    // leaveAfterSeconds: the keyring ends that long after it shows that window, unanswered.
    explicit FakeSecretService(QString scenario, double answerAfterSeconds = 7.0,
                               std::optional<double> leaveAfterSeconds = std::nullopt);
    ~FakeSecretService();
    FakeSecretService(const FakeSecretService &) = delete;
    FakeSecretService &operator=(const FakeSecretService &) = delete;

    // Empty when the keyring is on the bus and answers; else why it is not (the test skips).
    QString start();
    // What the keyring told so far ("PROMPT unlock", "STORED ...").
    const QByteArrayList &lines();
    bool said(const QByteArray &line);
    // Turns this thread's events (so the program hears the keyring meanwhile) until the keyring
    // has said the line or the time is up.
    bool waitFor(const QByteArray &line, int timeoutMs);

private:
    QString m_scenario;
    double m_answerAfter = 0;
    std::optional<double> m_leaveAfter;
    QByteArrayList m_lines;
    std::unique_ptr<FakePeerProcess> m_process;
};
} // namespace DurvanTest
