#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

// The control a return-mode calculator reads its first number from and writes its result into:
// a line edit (also a grid cell's editor), a spin box or a combo box. It is held weakly: when
// the control is gone by the time the result comes, nothing is written.
class CalculatorTarget
{
public:
    CalculatorTarget() = default;
    // The control that has the focus, or the spin box or combo box whose edit has it.
    static CalculatorTarget find(QWidget *focused);

    bool isValid() const { return !m_control.isNull(); }
    QWidget *control() const { return m_control; }
    QString text() const;
    // Writes through the control's own setter, so its change signals run; false when the control
    // is gone or takes no text.
    bool write(const QString &text) const;
    // While the calculator is open the control does not see its focus leave: a grid would
    // otherwise close the cell's editor, keeping its old text, as soon as the calculator takes
    // the keyboard. release() (or the owner's end) lets it see focus changes again.
    void hold(QObject *owner);
    void release();

private:
    CalculatorTarget(QWidget *control, QWidget *focused) : m_control(control), m_focused(focused) {}

    QPointer<QWidget> m_control;
    QPointer<QWidget> m_focused;
    QPointer<QObject> m_keeper;
};
