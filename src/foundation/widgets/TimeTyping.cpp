#include "foundation/widgets/TimeTyping.h"

#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace
{
// The digit a key stands for, Latin, Persian or Arabic-Indic; -1 for any other key.
int digitOf(const QKeyEvent &key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return -1;
    const QString text = key.text();
    if (text.size() != 1 || !text.at(0).isDigit())
        return -1;
    return text.at(0).digitValue();
}

class TimeTyper final : public QObject
{
public:
    explicit TimeTyper(QDateTimeEdit *edit) : QObject(edit), m_edit(edit)
    {
        edit->installEventFilter(this);
        if (QLineEdit *line = edit->findChild<QLineEdit *>())
            line->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type())
        {
        case QEvent::FocusIn:
        case QEvent::MouseButtonRelease:
            // Where the caret lands, the section it stands in takes the next digits; the edit has
            // placed the caret once the event is through.
            m_typed = 0;
            if (watched != m_edit || event->type() == QEvent::FocusIn)
                QMetaObject::invokeMethod(this, &TimeTyper::selectCaretSection, Qt::QueuedConnection);
            return false;
        case QEvent::KeyPress:
            if (watched != m_edit)
                return false;
            if (const int digit = digitOf(*static_cast<QKeyEvent *>(event)); digit >= 0)
            {
                type(digit);
                return true;
            }
            m_typed = 0;
            return false;
        default:
            return false;
        }
    }

private:
    void selectCaretSection()
    {
        if (!m_edit || !m_edit->hasFocus())
            return;
        QLineEdit *line = m_edit->findChild<QLineEdit *>();
        if (line && line->hasSelectedText())
            return;
        m_edit->setSelectedSection(m_edit->currentSection());
    }

    void type(int digit)
    {
        QDateTimeEdit::Section section = m_edit->currentSection();
        if (section != QDateTimeEdit::HourSection && section != QDateTimeEdit::MinuteSection)
            section = QDateTimeEdit::HourSection;
        if (section != m_section)
            m_typed = 0;
        m_section = section;
        const bool hours = section == QDateTimeEdit::HourSection;
        const int highest = hours ? 23 : 59;
        const QTime time = m_edit->time();
        int value = m_typed == 1 ? m_first * 10 + digit : digit;
        bool whole = m_typed == 1;
        if (value > highest)
        {
            // Not a second digit of this one: the start of a new value.
            value = digit;
            whole = false;
        }
        // A first digit that no second one could follow is the whole value.
        if (!whole && value * 10 > highest)
            whole = true;
        m_first = value;
        m_typed = whole ? 0 : 1;
        m_edit->setTime(hours ? QTime(value, time.minute()) : QTime(time.hour(), value));
        if (whole && hours)
            m_section = QDateTimeEdit::MinuteSection;
        m_edit->setSelectedSection(m_section);
    }

    QPointer<QDateTimeEdit> m_edit;
    QDateTimeEdit::Section m_section = QDateTimeEdit::NoSection;
    int m_typed = 0; // digits typed into the section so far: 0 or 1
    int m_first = 0;
};
} // namespace

namespace Durvan
{
void TypeTimeByDigits(QDateTimeEdit *edit)
{
    new TimeTyper(edit);
}
} // namespace Durvan
