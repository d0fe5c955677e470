#pragma once

#include <QWidget>

// The start-up splash: the program's name and version on a plain card, closed by its owner.
class TQVSplash final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TQVSplash)

public:
    explicit TQVSplash(const QString &versionText, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_versionText;
};
