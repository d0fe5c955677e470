/*
 * Finds the control a calculator reads from and writes to, and keeps that control from seeing its
 * focus leave in the meantime. find picks the control from the focused widget, and text and write
 * go through that control's own type. hold and release install and remove a FocusKeeper; hold
 * calls release first, so at most one keeper is in place.
 */
#include "toolwindows/widgets/CalculatorTarget.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QSpinBox>

#include "foundation/CurrencyFunctions.h"

namespace
{
class FocusKeeper final : public QObject
{
public:
    using QObject::QObject;

protected:
    // Returning true swallows FocusOut; every other event passes on.
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::FocusOut; }
};
} // namespace

CalculatorTarget CalculatorTarget::find(QWidget *focused)
{
    if (!focused)
        return {};
    if (auto *edit = qobject_cast<QLineEdit *>(focused))
    {
        // The edit inside a spin box or an editable combo box belongs to that control.
        if (auto *combo = qobject_cast<QComboBox *>(edit->parentWidget()); combo && combo->lineEdit() == edit)
            return CalculatorTarget(combo, edit);
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(edit->parentWidget()))
            return CalculatorTarget(spin, edit);
        return CalculatorTarget(edit, edit);
    }
    if (qobject_cast<QAbstractSpinBox *>(focused) || qobject_cast<QComboBox *>(focused))
        return CalculatorTarget(focused, focused);
    return {};
}

QString CalculatorTarget::text() const
{
    if (auto *edit = qobject_cast<QLineEdit *>(m_control))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(m_control))
        return combo->currentText();
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(m_control))
        return spin->text();
    return {};
}

bool CalculatorTarget::write(const QString &text) const
{
    if (auto *edit = qobject_cast<QLineEdit *>(m_control))
    {
        if (edit->isReadOnly())
            return false;
        edit->setText(text);
        return true;
    }
    if (auto *combo = qobject_cast<QComboBox *>(m_control))
    {
        // An editable combo takes any text. A fixed combo only selects an item whose text matches;
        // with no match nothing changes and false is returned.
        if (combo->isEditable())
            combo->setEditText(text);
        else if (const int index = combo->findText(text); index >= 0)
            combo->setCurrentIndex(index);
        else
            return false;
        return true;
    }
    if (auto *spin = qobject_cast<QDoubleSpinBox *>(m_control))
    {
        // Text that does not parse leaves the current value, which is passed as the fallback.
        spin->setValue(Durvan::StrToFloatLoose(text, spin->value()));
        return true;
    }
    if (auto *spin = qobject_cast<QSpinBox *>(m_control))
    {
        spin->setValue(Durvan::StrToIntLoose(text, spin->value()));
        return true;
    }
    return false;
}

void CalculatorTarget::hold(QObject *owner)
{
    release();
    if (!m_focused)
        return;
    // Parented to owner, so the keeper is also deleted when owner is.
    m_keeper = new FocusKeeper(owner);
    m_focused->installEventFilter(m_keeper);
}

void CalculatorTarget::release()
{
    if (m_focused && m_keeper)
        m_focused->removeEventFilter(m_keeper);
    // Runs even without a focused control; deleting a null pointer does nothing.
    delete m_keeper;
}
