#pragma once

#include <functional>

#include <QFrame>

#include "foundation/QVAlertQueue.h"

class QLabel;
class QTimer;
class QVFrameShape;

// The main window's notification panel: messages are queued and shown one at a time in a
// panel that slides down from the top of its parent and back up after a delay or a click.
class TQVAlert final : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(bool Mute READ Mute WRITE setMute)
public:
    explicit TQVAlert(QWidget *parent = nullptr);
    ~TQVAlert() override;

    void Alert(const QString &iMessage, const QString &iTitle, TQVAlertType iType = TQVAlertType::atNormal,
               const QString &iLinkCaption = QString(), std::function<void()> iLinkProc = {}, int iDelay = 5000,
               TQVAlertStayType iStayType = TQVAlertStayType::asNormal);
    void CloseAlert();

    bool Mute() const { return m_mute; }
    void setMute(bool mute) { m_mute = mute; }

    // The slide and the queue; tests step it in place of the timers.
    QVAlertQueue &queue() { return m_queue; }
    // Makes the widget follow the queue after a step taken from outside.
    void syncToQueue();

signals:
    // A sound would play now (the alert is not muted).
    void soundPlayed(TQVAlertType type);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showMessage(const TQVAlertMessage &message);
    void linkClicked();

    QVAlertQueue m_queue;
    QTimer *FTimerMove = nullptr;
    QTimer *FTimerClose = nullptr;
    QVFrameShape *FShape = nullptr;
    QLabel *FlblTitle = nullptr;
    QLabel *FlblMessage = nullptr;
    QLabel *FlblBtnOK = nullptr;
    QLabel *FlblClose = nullptr;
    std::function<void()> FCurLinkProc;
    bool m_mute = false;
};

// A window's alert panel, made the first time an alert is to be given: most runs give none, and
// making the panel delays the first painted window. Until then the place follows the window's
// width as the panel itself would, so the panel stands where it would had it been made with the
// window.
class LazyAlert final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LazyAlert)

public:
    // made: finishes the new panel (its name, its mute, its place among the window's children).
    LazyAlert(QWidget *window, std::function<void(TQVAlert &)> made);

    // The panel, made now if it was not yet.
    TQVAlert *alert();
    bool isMade() const { return m_alert != nullptr; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    std::function<void(TQVAlert &)> m_made;
    TQVAlert *m_alert = nullptr;
    // How far the panel would have moved sideways with the window's width so far.
    int m_shift = 0;
};
