/*
 * Keeps controls and the invoice header in step in both directions. Each bind connects a control's
 * change signal to write and then calls follow, which shows the current header value at once and
 * again on every headerChanged for that name. While follow pushes a value into a control,
 * m_showing is true, so the change signal that push causes reaches write and is dropped instead of
 * being written back.
 */
#include "sheet/widgets/InvoiceHeaderBinder.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "foundation/DurvanDefines.h"
#include "foundation/QVStringTools.h"
#include "foundation/SolarCalendarPackage.h"
#include "foundation/widgets/SolarDatePicker.h"
#include "foundation/widgets/SolarMonthCalendar.h"
#include "sheet/Invoice.h"

InvoiceHeaderBinder::InvoiceHeaderBinder(Invoice &invoice, QObject *parent) : QObject(parent), m_invoice(invoice)
{
}

void InvoiceHeaderBinder::follow(QObject *control, const QString &name, Show show)
{
    // Signals are matched against Invoice::HeaderName(name), not the name as given.
    const QString known = Invoice::HeaderName(name);
    auto showing = [this, show](const QString &value) {
        m_showing = true;
        show(value);
        m_showing = false;
    };
    // The control is the connection's context, so deleting the control ends its connection.
    connect(&m_invoice, &Invoice::headerChanged, control,
            [known, showing](const QString &changed, const QString &value) {
                if (changed == known)
                    showing(value);
            });
    // Shows the stored value immediately, so a control bound after a document loads still displays
    // it.
    showing(m_invoice.HeaderValue(known));
}

void InvoiceHeaderBinder::write(const QString &name, const QString &value)
{
    // Writes only what the user changed; values arriving from the invoice are skipped here.
    if (!m_showing)
        m_invoice.SetHeaderValue(name, value);
}

void InvoiceHeaderBinder::bind(QLineEdit *edit, const QString &name)
{
    connect(edit, &QLineEdit::textChanged, this, [this, name](const QString &text) { write(name, text); });
    follow(edit, name, [edit](const QString &value) {
        // Equal text is not set again, so the user's own typing coming back through headerChanged
        // does not reset the edit.
        if (edit->text() != value)
            edit->setText(value);
    });
}

void InvoiceHeaderBinder::bind(QPlainTextEdit *memo, const QString &name)
{
    // This signal carries no text, so the text is read from the memo.
    connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, name] { write(name, memo->toPlainText()); });
    follow(memo, name, [memo](const QString &value) {
        if (memo->toPlainText() != value)
            memo->setPlainText(value);
    });
}

void InvoiceHeaderBinder::bind(TSolarDatePicker *date, const QString &name)
{
    connect(date, &TSolarDatePicker::TextChanged, this, [this, name](const QString &text) { write(name, text); });
    follow(date, name, [date](const QString &value) {
        if (date->text() != value)
            date->setText(value);
    });
}

void InvoiceHeaderBinder::bindCalendar(TSolarDatePicker *date, const QString &name)
{
    date->setVisibleLayoutSwitch(false);
    // Follows only: no change signal is connected, so the box never writes the calendar back.
    follow(date, name, [date](const QString &value) {
        // An empty value keeps the current calendar.
        if (!value.isEmpty())
            date->setDateKind(Durvan::DateKindOf(Durvan::TextToBool(value)));
    });
}

void InvoiceHeaderBinder::bindText(QComboBox *combo, const QString &name)
{
    connect(combo, &QComboBox::editTextChanged, this, [this, name](const QString &text) { write(name, text); });
    follow(combo, name, [combo](const QString &value) {
        if (combo->currentText() != value)
            combo->setEditText(value);
    });
}

void InvoiceHeaderBinder::bindNumber(QComboBox *combo, const QString &name)
{
    connect(combo, &QComboBox::currentIndexChanged, this, [this, name](int index) {
        // Index -1 (no item, for example after the combo is cleared) is not written; otherwise the
        // stored number counts from 1, so index 0 becomes "1".
        if (index >= 0)
            write(name, QString::number(index + 1));
    });
    follow(combo, name, [combo](const QString &value) {
        // A non-numeric value falls back to 1, giving index 0; "3" gives index 2. An index outside
        // the items is ignored.
        const int index = Durvan::StrToIntDef(value, 1) - 1;
        if (index >= 0 && index < combo->count() && index != combo->currentIndex())
            combo->setCurrentIndex(index);
    });
    // A choice the window makes from its settings stands until the invoice has its own.
    if (m_invoice.HeaderValue(name).isEmpty() && combo->currentIndex() >= 0)
        write(name, QString::number(combo->currentIndex() + 1));
}

void InvoiceHeaderBinder::bind(QAction *action, const QString &name)
{
    connect(action, &QAction::toggled, this, [this, name](bool on) { write(name, Durvan::BoolToText(on)); });
    follow(action, name, [action](const QString &value) {
        // An empty value leaves the action as it is.
        if (!value.isEmpty() && action->isChecked() != Durvan::TextToBool(value))
            action->setChecked(Durvan::TextToBool(value));
    });
    // A header with no value yet takes the action's current state; the follow call above changes
    // nothing in that case.
    if (m_invoice.HeaderValue(name).isEmpty())
        write(name, Durvan::BoolToText(action->isChecked()));
}
