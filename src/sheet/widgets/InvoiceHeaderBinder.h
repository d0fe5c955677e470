#pragma once

#include <functional>

#include <QObject>
#include <QString>

class Invoice;
class QAction;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TSolarDatePicker;

// Keeps controls and the invoice's header values the same both ways: what the user types goes
// into the invoice, and a value the invoice takes (a document opened, a sheet loaded) shows in
// the control. The control never holds a value the invoice does not.
class InvoiceHeaderBinder final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InvoiceHeaderBinder)

public:
    explicit InvoiceHeaderBinder(Invoice &invoice, QObject *parent = nullptr);

    void bind(QLineEdit *edit, const QString &name);
    void bind(QPlainTextEdit *memo, const QString &name);
    void bind(TSolarDatePicker *date, const QString &name);
    // The calendar of a date box, as the true/false value `name` names it ("true": Gregorian).
    // The box cannot switch its calendar by itself: its date would then be written in a calendar
    // the invoice does not name, and be read in the other one.
    void bindCalendar(TSolarDatePicker *date, const QString &name);
    // The editable text of a combo box.
    void bindText(QComboBox *combo, const QString &name);
    // The item chosen, as its number from 1.
    void bindNumber(QComboBox *combo, const QString &name);
    // A checkable action, as "true" or "false".
    void bind(QAction *action, const QString &name);

private:
    using Show = std::function<void(const QString &value)>;
    // Shows the invoice's value now and whenever it changes.
    void follow(QObject *control, const QString &name, Show show);
    void write(const QString &name, const QString &value);

    Invoice &m_invoice;
    bool m_showing = false; // a value from the invoice is being shown, not typed
};
