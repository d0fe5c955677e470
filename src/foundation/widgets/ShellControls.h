#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QStringList>

class TQVColorButton;

// Small controls with the property names the settings files and sheets use.

class TShellEdit final : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TShellEdit)
    Q_PROPERTY(QString Text READ text WRITE setText)

public:
    explicit TShellEdit(const QString &name, QWidget *parent = nullptr);
};

class TShellLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TShellLabel)
    Q_PROPERTY(QString Caption READ text WRITE setText)

public:
    explicit TShellLabel(const QString &name, const QString &caption, QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// A button of the program's dialogs: coloured, 30 pixels high, found by its name.
TQVColorButton *MakeDialogButton(const QString &name, const QString &caption, int width, QWidget *parent);
