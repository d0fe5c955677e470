#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// One caption of the model: its label's name is its object name, so a PropertyStore keeps it
// under the same "lblCustName.Caption" key the label itself had.
class FieldCaption final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FieldCaption)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)

public:
    FieldCaption(const QString &labelName, const QString &defaultCaption, QObject *parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    bool isShown() const { return m_shown; }
    void setShown(bool shown);
    const QString &defaultCaption() const { return m_defaultCaption; }

signals:
    void changed();

private:
    QString m_defaultCaption;
    QString m_caption;
    bool m_shown = true;
};

// The captions of the customer and seller fields, by their labels' names ("lblCustName",
// "lblComTell"), with whether each field shows. The customer window owns it; its labels and the
// invoice window's follow it, and sheets read and write it by the field's name ("CustName"), so
// what a sheet sees does not depend on which windows exist.
class FieldCaptions final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FieldCaptions)

public:
    explicit FieldCaptions(QObject *parent = nullptr);

    // A caption under its label's name, shown with its default. A name given twice keeps the first.
    void declare(const QString &labelName, const QString &defaultCaption);
    // The labels' names in the order they were declared.
    const QStringList &names() const { return m_names; }
    // nullptr for a name never declared.
    FieldCaption *find(const QString &labelName) const;
    QString caption(const QString &labelName) const;
    bool isShown(const QString &labelName) const;

    // Every caption back to its default, shown.
    void restoreDefaults();
    // Tells the followers every caption again, as if each had changed.
    void announceAll();

    // A sheet's reach: name is the label's name without "lbl" ("CustCode"), compared exactly.
    // Reading gives the caption; writing "<Hide>" hides the field, anything else becomes its
    // caption and shows it. False when no caption has that name.
    bool GetSetCapByName(const QString &name, bool read, QString &value);

signals:
    // The caption or the shown state of one label changed, or was announced again.
    void captionChanged(const QString &labelName);

private:
    QStringList m_names;
    QHash<QString, FieldCaption *> m_captions;
};
