/*
 * Carries the user's edits from the field widget into an EndCalcField's content. Most edits store
 * the new value, emit contentChanged so the widget redraws, then run the change handler. Operator
 * and percent choices also emit OnSelectOpr before the handler. Date and time picks are stored
 * quietly with no signal. The clear button and a calendar change emit contentChanged but run no
 * handler. A typed number is rewritten with separators, and the caret is moved to stay beside the
 * same digit.
 */
#include "sheet/EndCalcField.h"

#include "foundation/CurrencyFunctions.h"
#include "foundation/DurvanDefines.h"
#include "foundation/SolarCalendar.h"
#include "sheet/ValueResolver.h"

using namespace Qt::Literals::StringLiterals;

// What the user does in a field's editors: each edit changes the content and runs the change
// handler, which raises the field's change event once even when it is re-entered.
namespace
{
// Writes today as year/month/day, zero-padded to four, two and two digits, so month 3 is written
// 03.
QString todayText(bool gregorian)
{
    const Durvan::CalendarDate d = gregorian ? Durvan::todayGregorian() : Durvan::todaySolar();
    const QChar zero(u'0');
    return u"%1/%2/%3"_s.arg(d.year, 4, 10, zero).arg(d.month, 2, 10, zero).arg(d.day, 2, 10, zero);
}
} // namespace

void EndCalcField::runChangeHandler()
{
    // A handler that edits the field again while OnChange is being delivered arrives here with the
    // flag set and returns, so OnChange is never raised recursively.
    if (m_inOnEdit)
        return;
    m_inOnEdit = true;
    emit OnChange();
    m_inOnEdit = false;
}

void EndCalcField::userEditText(const QString &text, int caret, int *newCaret)
{
    int placed = caret;
    // Number kinds are reformatted with the invoice's decimals. placed starts at the caret, so the
    // caret stays put when nothing is reformatted.
    m_editText = IsNumberKind() ? Durvan::ReformatTypedNumber(text, caret, placed, Durvan::DecimalsOf(m_money)) : text;
    // Text that exactly matches an entry selects it; any other text gives -1, because indexOf
    // finds nothing.
    m_itemIndex = static_cast<int>(m_entries.indexOf(m_editText));
    if (newCaret)
        *newCaret = placed;
    emit contentChanged();
    runChangeHandler();
}

void EndCalcField::userSelectEntry(int index)
{
    // An out-of-range index, including -1, leaves the field untouched and raises nothing.
    if (index < 0 || index >= m_entries.size())
        return;
    m_itemIndex = index;
    m_editText = m_entries.at(index);
    emit contentChanged();
    runChangeHandler();
}

void EndCalcField::userSetChecked(bool checked)
{
    m_checked = checked;
    emit contentChanged();
    runChangeHandler();
}

void EndCalcField::userSetColor(TColor color)
{
    m_color = color;
    emit contentChanged();
    runChangeHandler();
}

// The pickers report no change, so a date or time edit changes the field quietly.
void EndCalcField::userSetTime(const QTime &time)
{
    m_time = Durvan::WholeMinute(time);
}

void EndCalcField::userSetDateText(const QString &text)
{
    m_editText = text;
}

bool EndCalcField::GregorianDates() const
{
    // Without a resolver the field counts as not Gregorian.
    return m_resolver && Durvan::TextToBool(m_resolver->Read(u"@MiladiDate"_s));
}

void EndCalcField::CalendarChanged(std::optional<TDateKind> from)
{
    if (m_info.type != TECType::etDate)
        return;
    // Without a source calendar the text is kept as it is, but the signal still lets the editor
    // redraw in the current calendar.
    if (from)
        m_editText = Durvan::DateInOtherCalendar(m_editText, *from);
    emit contentChanged();
}

void EndCalcField::userToggleGroupItem(int index, bool checked)
{
    setGroupItemChecked(index, checked);
    runChangeHandler();
}

void EndCalcField::userSetGroupStates(const QList<bool> &checked)
{
    // Only indices present in both lists are copied: items past the end of a shorter list keep
    // their state, and extra values are dropped.
    for (int i = 0; i < m_groupChecked.size() && i < checked.size(); ++i)
        m_groupChecked[i] = checked.at(i);
    emit contentChanged();
    runChangeHandler();
}

void EndCalcField::userSetText(const QString &text)
{
    setText(text);
    runChangeHandler();
}

void EndCalcField::userEditCaption(const QString &caption)
{
    m_caption = caption;
    runChangeHandler();
}

void EndCalcField::userSelectOpr(TOpratorType opr)
{
    // Ignored when the field has no selector or its operator choice is off, which includes a
    // disabled field.
    if (!HasSelector() || !OprChoiceEnabled())
        return;
    m_opr = opr;
    emit contentChanged();
    emit OnSelectOpr();
    runChangeHandler();
}

void EndCalcField::userTogglePercent()
{
    // Percent cannot be toggled while the operator is equals.
    if (!HasSelector() || !PercentToggleEnabled() || m_opr == TOpratorType::otEqual)
        return;
    m_percent = !m_percent;
    emit contentChanged();
    emit OnSelectOpr();
    runChangeHandler();
}

void EndCalcField::userClear()
{
    // Address fields are emptied, a date gets today in the invoice's calendar, and a time gets the
    // current minute; other kinds keep their content.
    switch (m_info.type)
    {
    case TECType::etImageAdr:
    case TECType::etFolderAdr:
        setText(QString());
        break;
    case TECType::etDate:
        setText(todayText(GregorianDates()));
        break;
    case TECType::etTime:
        m_time = Durvan::WholeMinute(QTime::currentTime());
        emit contentChanged();
        break;
    default:
        break;
    }
}

namespace Durvan
{
QString ReformatTypedNumber(const QString &text, int caret, int &newCaret, int decimals)
{
    const QString formatted = AutoFormatNumberText(text, decimals);
    newCaret = caret;
    if (formatted == text)
        return text;
    const qsizetype oldLength = text.size();
    // The caret shifts by one only when the length changes by exactly one, as with one separator
    // added or dropped. If formatting turns 1234 with the caret at 4 into 1,234, the caret goes to
    // 5. Other length changes keep the index, clamped to the new text.
    if (oldLength == formatted.size() + 1)
        newCaret = caret - 1;
    else if (oldLength == formatted.size() - 1)
        newCaret = caret + 1;
    newCaret = std::clamp(newCaret, 0, static_cast<int>(formatted.size()));
    return formatted;
}
} // namespace Durvan
