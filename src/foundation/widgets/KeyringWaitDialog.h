#pragma once

#include <functional>
#include <memory>

#include <QList>
#include <QString>

#include "foundation/SecretStore.h"

class TQVDForm;
class QLabel;
class QTimer;

// Shown while the desktop's keyring asks the user something in a window of its own: the program
// waits for that answer, shows how long it has waited, and lets the user stop waiting. It opens
// low on the screen and without taking the focus, so it neither hides the keyring's window nor
// takes the keys of a password being typed there; the program's other windows wait behind it.
class KeyringWaitDialog final : public ISecretPromptWait
{
public:
    KeyringWaitDialog();
    ~KeyringWaitDialog() override;
    KeyringWaitDialog(const KeyringWaitDialog &) = delete;
    KeyringWaitDialog &operator=(const KeyringWaitDialog &) = delete;

    void begin(std::function<void()> stop) override;
    void end() override;

    // The window while it shows, else null.
    TQVDForm *window() const;
    static QString Caption();
    static QString Text();
    static QString ElapsedText(int seconds);

private:
    void build();
    void stopAll();

    std::unique_ptr<TQVDForm> m_box;
    QLabel *m_elapsed = nullptr;
    QTimer *m_clock = nullptr;
    int m_seconds = 0;
    // One per wait under way: a call to the keyring made while another waits nests in it.
    QList<std::function<void()>> m_stops;
};
