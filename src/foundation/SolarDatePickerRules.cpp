/*
 * Works out what a key press does to the date field without touching any widget.
 * ApplyDatePickerKey takes the text with its caret and selection, the options and today's date,
 * and returns the new state, the calendar kind and any command for the control. Ctrl chords are
 * handled first, then the part-wise keys on a complete "yyyy/mm/dd" text, then the typing mask
 * when autoCheck is on. A key that none of these takes comes back with consumed false. The other
 * functions are pure helpers: part positions and values, dates in words, the invalid-date message,
 * drop-down placement and conversion between a bound value and the shown text.
 */
#include "foundation/SolarDatePickerRules.h"

#include <QStringList>

#include "foundation/CalendarControlTexts.h"
#include "foundation/SolarCalendar.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
using Word = TPublicUtils::Word;

// A complete text is four year digits, a separator, two month digits, a separator and two day
// digits.
constexpr int FULL_LENGTH = 10;
// An empty date that keeps both separators, so DatePartSpan still finds all three parts (4, 2 and
// 2 spaces) after the whole text is deleted.
const QString BLANK_DATE = u"    /  /  "_s;

TDateKind otherKind(TDateKind kind)
{
    return kind == TDateKind::dkSolar ? TDateKind::dkGregorian : TDateKind::dkSolar;
}

QString todayText(TDateKind kind, const QDate &today)
{
    return kind == TDateKind::dkGregorian ? TPublicUtils::MiladiDate(today) : TPublicUtils::GregorianToSolar(today);
}

QString twoDigits(int value)
{
    // Pads the value with zeros to two digits, so 9 gives "09", the month and day width of a
    // complete text.
    return u"%1"_s.arg(value, 2, 10, QChar(u'0'));
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A Persian keyboard types Persian digits, an Arabic one Arabic-Indic digits: the date text keeps
// Latin ones.
QChar latinDigit(QChar c)
{
    const char16_t code = c.unicode();
    // The offset from the block's zero gives the Latin digit, so U+06F5 becomes '5'.
    if (code >= 0x06F0 && code <= 0x06F9)
        return QChar(char16_t(u'0' + (code - 0x06F0)));
    if (code >= 0x0660 && code <= 0x0669)
        return QChar(char16_t(u'0' + (code - 0x0660)));
    return c;
}

// Digits the part under the caret already holds, and how many it takes; the parts are found by
// the separators the text has, so a part whose digits were selected away is typed anew.
bool partHasRoom(const QString &text, int cursor)
{
    const qsizetype first = text.indexOf(u'/');
    const qsizetype second = first < 0 ? -1 : text.indexOf(u'/', first + 1);
    qsizetype start = 0;
    qsizetype end = first < 0 ? text.size() : first;
    int width = 4;
    if (first >= 0 && cursor > first)
    {
        start = first + 1;
        end = second < 0 ? text.size() : second;
        width = 2;
        if (second >= 0 && cursor > second)
        {
            start = second + 1;
            end = text.size();
        }
    }
    // A year part takes 4 digits and a month or day part takes 2. For example, with "1405/0/25"
    // and the caret at 6, the month spans 5..6 and holds 1 digit, so there is room.
    return end - start < width;
}

DateKeyOutcome unchanged(const DateEditState &state, const DatePickerOptions &options, bool consumed)
{
    // consumed tells the caller whether the key was taken; the state and calendar come back as
    // they were.
    DateKeyOutcome outcome;
    outcome.consumed = consumed;
    outcome.state = state;
    outcome.kind = options.kind;
    return outcome;
}

DateEditState withSelection(const QString &text, std::pair<int, int> span)
{
    // The caret is placed at the end of the selected span.
    return {text, span.first + span.second, span.first, span.second};
}

// Up or Down on one part of a complete text, as the part-wise keys step it.
QString stepPart(const QStringList &parts, TDatePartType part, bool up, TDateKind kind, const QDate &today)
{
    Word ty = 0, tm = 0, td = 0;
    // Today's parts fill a blank or unreadable part, so Up or Down on a blank month starts from
    // the current month.
    TPublicUtils::SeparateYMD(todayText(kind, today), ty, tm, td, kind);
    QStringList result = parts;
    const QString y = parts.at(0).trimmed();
    const QString m = parts.at(1).trimmed();
    const QString d = parts.at(2).trimmed();
    bool okY = false, okM = false, okD = false;
    const int year = y.toInt(&okY);
    const int month = m.toInt(&okM);
    const int day = d.toInt(&okD);
    switch (part)
    {
    case TDatePartType::dptYear:
        // Only a four-digit year steps. Down never goes below 1340, in either calendar.
        if (y.size() != 4 || !okY)
            result[0] = QString::number(ty);
        else if (up)
            result[0] = QString::number(year + 1);
        else if (year > 1340)
            result[0] = QString::number(year - 1);
        break;
    case TDatePartType::dptMonth:
        if (m.isEmpty())
            result[1] = twoDigits(tm);
        else if (m.size() == 2 && okM)
        {
            if (up && month < 12)
                result[1] = twoDigits(month + 1);
            else if (!up && month > 1)
                result[1] = twoDigits(month - 1);
        }
        break;
    case TDatePartType::dptDay:
        if (d.isEmpty())
            result[2] = twoDigits(td);
        else if (d.size() == 2 && okD)
        {
            // If the year or month cannot be read, the length is 0 and Up never moves the day,
            // while Down still stops at 1. Otherwise Up stops at the month's length from
            // DaysOfMonth.
            const int length = okY && okM ? TPublicUtils::DaysOfMonth(kind, Word(year), Word(month)) : 0;
            if (up && day < length)
                result[2] = twoDigits(day + 1);
            else if (!up && day > 1)
                result[2] = twoDigits(day - 1);
        }
        break;
    case TDatePartType::dptNone:
        break;
    }
    return result.join(u'/');
}

// The part-wise keys on a complete text; empty when they do not apply.
std::optional<DateKeyOutcome> maskKey(const DateEditState &state, const DateKeyPress &press,
                                      const DatePickerOptions &options, const QDate &today)
{
    // These keys need the mask on and a complete ten-character text; Ctrl chords never reach them.
    if (!options.maskEnabled || press.ctrl || state.text.size() != FULL_LENGTH)
        return std::nullopt;
    const QStringList parts = state.text.split(u'/');
    if (parts.size() != 3)
        return std::nullopt;
    // With a selection, the part is the one the selection starts in. DatePartAt goes by fixed
    // positions, so in "1405/09/25" a caret at 5, just after the first separator, is in the month.
    const int anchor = state.selLength > 0 ? state.selStart : state.cursor;
    const TDatePartType part = DatePartAt(anchor);
    DateKeyOutcome outcome = unchanged(state, options, true);
    switch (press.key)
    {
    case DateKey::Up:
    case DateKey::Down:
    {
        const QString text = stepPart(parts, part, press.key == DateKey::Up, options.kind, today);
        outcome.state = withSelection(text, DatePartSpan(text, part));
        return outcome;
    }
    case DateKey::Right:
    {
        // Right moves from the year to the month and from anywhere else to the day, so it stays on
        // the day. Left does the same in the other direction, toward the year.
        const TDatePartType to = part == TDatePartType::dptYear ? TDatePartType::dptMonth : TDatePartType::dptDay;
        outcome.state = withSelection(state.text, DatePartSpan(state.text, to));
        return outcome;
    }
    case DateKey::Left:
    {
        const TDatePartType to = part == TDatePartType::dptDay ? TDatePartType::dptMonth : TDatePartType::dptYear;
        outcome.state = withSelection(state.text, DatePartSpan(state.text, to));
        return outcome;
    }
    case DateKey::Delete:
    {
        // Deleting the whole selected text leaves BLANK_DATE with the year selected, not an empty
        // text. The length stays 10, so the mask keys keep working.
        if (state.selStart == 0 && state.selLength == FULL_LENGTH)
        {
            outcome.state = withSelection(BLANK_DATE, DatePartSpan(BLANK_DATE, TDatePartType::dptYear));
            return outcome;
        }
        for (const TDatePartType p : {TDatePartType::dptYear, TDatePartType::dptMonth, TDatePartType::dptDay})
        {
            const auto span = DatePartSpan(state.text, p);
            // Only a selection that is exactly one part is blanked with spaces, and it stays
            // selected. Any other Delete gives nullopt and goes on to the typing mask.
            if (state.selLength > 0 && span == std::pair(state.selStart, state.selLength))
            {
                QString text = state.text;
                text.replace(span.first, span.second, QString(span.second, u' '));
                outcome.state = withSelection(text, span);
                return outcome;
            }
        }
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

void insertAt(DateEditState &state, const QString &what)
{
    state.text.insert(state.cursor, what);
    state.cursor += int(what.size());
}

// The typing mask: the field builds "yyyy/mm/dd" itself as digits come.
DateKeyOutcome autoCheckKey(const DateEditState &state, const DateKeyPress &press, const DatePickerOptions &options)
{
    DateKeyOutcome outcome = unchanged(state, options, true);
    DateEditState s = state;
    // Typing replaces a selection: the selected characters are removed and the caret goes to where
    // they began.
    auto dropSelection = [&s] {
        if (s.selLength > 0)
        {
            s.text.remove(s.selStart, s.selLength);
            s.cursor = s.selStart;
            s.selLength = 0;
        }
        s.selStart = s.cursor;
    };
    if (press.key == DateKey::Backspace)
    {
        if (s.selLength > 0)
            dropSelection();
        else if (s.cursor > 0 && s.text.at(s.cursor - 1) == u'/')
        {
            // The separators stay: the caret steps over one, so the next backspace takes the digit
            // before it.
            --s.cursor;
        }
        else if (s.cursor > 0)
        {
            // Removes the digit before the caret. With autoDeleteDelimiter, a separator left just
            // before the caret goes too, so "1405/0" with the caret at 6 becomes "1405" with the
            // caret at 4.
            s.text.remove(--s.cursor, 1);
            if (options.autoDeleteDelimiter && s.cursor > 0 && s.text.at(s.cursor - 1) == u'/')
                s.text.remove(--s.cursor, 1);
        }
        s.selStart = s.cursor;
        outcome.state = s;
        return outcome;
    }
    // Only Backspace and typed characters are handled here; any other key comes back with consumed
    // false.
    if (press.key != DateKey::Character)
        return unchanged(state, options, false);
    const QChar c = latinDigit(press.character);
    // A typed separator is accepted only at length 6, where it closes a one-digit month, so
    // "1405/9" becomes "1405/9/". Anywhere else it is consumed and ignored.
    if (c == u'/')
    {
        if (s.text.size() == 6)
        {
            dropSelection();
            insertAt(s, u"/"_s);
            s.selStart = s.cursor;
        }
        outcome.state = s;
        return outcome;
    }
    // Other characters, and any digit once the text is complete, are swallowed: the state is
    // unchanged but consumed is true.
    if (!isAsciiDigit(c) || s.text.size() == FULL_LENGTH)
        return outcome;
    dropSelection();
    // A separator the text lacks before the month goes in first, so the year keeps four digits.
    if (s.text.size() == 4 && !s.text.contains(u'/') && s.cursor == 4)
        insertAt(s, u"/"_s);
    const qsizetype length = s.text.size();
    bool inserted = false;
    // A seven-character text that ends in its own separator, such as "1405/9/", still takes the
    // first day digit.
    const bool afterOwnSeparator = length == 7 && s.text.at(6) == u'/';
    // Past six characters a digit goes only into a part that is not yet full: typing over a
    // selected year of a whole date writes a new year instead of a seventh character that
    // blocks the rest.
    if (length <= 6 || ((length >= 7 && length <= 9) && partHasRoom(s.text, s.cursor)) || afterOwnSeparator)
    {
        insertAt(s, QString(c));
        inserted = true;
    }
    // A year that reaches four characters, or a two-digit month that closes the text at seven
    // characters with one separator, gets its separator now. For example, with "1405/09", the
    // caret at 7 and '2' typed, the month has no room, so nothing was inserted above; "/" and then
    // '2' follow, giving "1405/09/2".
    const bool yearDone = s.text.size() == 4;
    const bool monthDone = s.text.size() == 7 && s.text.at(6) != u'/' && s.text.count(u'/') == 1;
    if (yearDone || monthDone)
    {
        insertAt(s, u"/"_s);
        if (!inserted)
            insertAt(s, QString(c));
    }
    s.selStart = s.cursor;
    outcome.state = s;
    return outcome;
}
} // namespace

// These are fixed positions in a complete text: 0..4 is the year (4 is just before the first
// separator), 5..7 is the month and 8 onward is the day.
TDatePartType DatePartAt(int cursor)
{
    if (cursor <= 4)
        return TDatePartType::dptYear;
    if (cursor <= 7)
        return TDatePartType::dptMonth;
    return TDatePartType::dptDay;
}

// Spans come from the separators actually present, so parts of any width are found. For
// "1405/09/25" the year is {0,4}, the month {5,2} and the day {8,2}. A missing separator gives an
// empty span where that part would start.
std::pair<int, int> DatePartSpan(const QString &text, TDatePartType part)
{
    const qsizetype first = text.indexOf(u'/');
    const qsizetype second = first < 0 ? -1 : text.indexOf(u'/', first + 1);
    switch (part)
    {
    case TDatePartType::dptYear:
        return {0, int(first < 0 ? std::min<qsizetype>(text.size(), 4) : first)};
    case TDatePartType::dptMonth:
        if (first < 0)
            return {int(std::min<qsizetype>(text.size(), 5)), 0};
        return {int(first + 1), int((second < 0 ? text.size() : second) - first - 1)};
    case TDatePartType::dptDay:
        if (second < 0)
            return {int(text.size()), 0};
        return {int(second + 1), int(text.size() - second - 1)};
    case TDatePartType::dptNone:
        break;
    }
    return {0, 0};
}

DateKeyOutcome ApplyDatePickerKey(const DateEditState &state, const DateKeyPress &press,
                                  const DatePickerOptions &options, const QDate &today)
{
    // Every Ctrl chord is consumed except those the switch does not list, which come back
    // unconsumed.
    if (press.ctrl)
    {
        DateKeyOutcome outcome = unchanged(state, options, true);
        switch (press.key)
        {
        case DateKey::Return:
        {
            // Switching calendars needs the visible switch and some text; otherwise the chord is
            // swallowed with no change.
            if (!options.visibleLayoutSwitch || state.text.trimmed().isEmpty())
                return outcome;
            Word y = 0, m = 0, d = 0;
            TPublicUtils::SeparateYMD(state.text, y, m, d, options.kind);
            const bool converted = options.kind == TDateKind::dkSolar ? TPublicUtils::SolarToGregorian(y, m, d)
                                                                      : TPublicUtils::GregorianToSolar(y, m, d);
            // A text that is not a date of its calendar is left as it is, and the control is asked
            // to show the invalid-date message.
            if (!converted)
            {
                outcome.command = DatePickerCommand::ShowInvalidDate;
                return outcome;
            }
            const QString text = TPublicUtils::ConcatenateDate(y, m, d, otherKind(options.kind));
            // The converted text replaces the field with the caret at its end and no selection,
            // and the returned kind is the other calendar.
            outcome.state = {text, int(text.size()), int(text.size()), 0};
            outcome.kind = otherKind(options.kind);
            return outcome;
        }
        case DateKey::Down:
            outcome.command = DatePickerCommand::DropCalendar;
            return outcome;
        case DateKey::LetterD:
        {
            const QString text = todayText(options.kind, today);
            outcome.state = {text, int(text.size()), int(text.size()), 0};
            return outcome;
        }
        default:
            return unchanged(state, options, false);
        }
    }
    // A nullopt from the mask keys falls through to the typing mask.
    if (auto masked = maskKey(state, press, options, today))
        return *masked;
    if (options.autoCheck)
        return autoCheckKey(state, press, options);
    return unchanged(state, options, false);
}

QString ReplaceDatePart(const QString &date, int part, int value, TDateKind kind)
{
    Word parts[3] = {0, 0, 0};
    TPublicUtils::ResetYMD(date, parts[0], parts[1], parts[2], kind);
    // part indexes the year, month and day as 0, 1 and 2; any other index gives the empty text.
    // The value is cut to 16 bits, like every Word.
    if (part < 0 || part > 2)
        return {};
    parts[part] = Word(value);
    // A Gregorian result that is no date makes ConcatenateDate throw, and that becomes the empty
    // text.
    try
    {
        return TPublicUtils::ConcatenateDate(parts[0], parts[1], parts[2], kind);
    }
    catch (const DateConversionError &)
    {
        return {};
    }
}

int DatePartValue(const QString &date, int part, TDateKind kind)
{
    Word parts[3] = {0, 0, 0};
    TPublicUtils::ResetYMD(date, parts[0], parts[1], parts[2], kind);
    // Gives 0 for a part outside 0..2.
    return part >= 0 && part <= 2 ? parts[part] : 0;
}

int DaysBetweenTexts(const QString &now, const QString &then, const QString &fallback, TDateKind kind)
{
    // A blank first date falls back to fallback. The result is -1 when either date is still blank
    // or fails conversion.
    const QString from = now.trimmed().isEmpty() ? fallback : now;
    if (from.trimmed().isEmpty() || then.trimmed().isEmpty())
        return -1;
    try
    {
        return TPublicUtils::DaysBetween(from, then, kind);
    }
    catch (const DateConversionError &)
    {
        return -1;
    }
}

QString YearScriptOf(int shownYear, int year, TFormat format)
{
    // A year of 0 means the shown year, in full. The short format keeps the last two digits of a
    // four-digit year, so 1405 is written as 5 and 1400 as the empty text, since zero has no
    // words.
    if (year == 0)
        return TPublicUtils::ConvertToPersianAlpha(quint32(shownYear));
    if (format == TFormat::fShort && year >= 1000 && year <= 9999)
        return TPublicUtils::ConvertToPersianAlpha(quint32(year % 100));
    return TPublicUtils::ConvertToPersianAlpha(quint32(year));
}

QString MonthScriptOf(int shownMonth, int month)
{
    // A month of 0 means the shown month, which also gets the trailing space from
    // FullDigitConvert.
    if (month == 0)
        return TPublicUtils::FullDigitConvert(TPublicUtils::ConvertToPersianAlpha(quint32(shownMonth)));
    return TPublicUtils::ConvertToPersianAlpha(quint32(month));
}

QString DayScriptOf(int shownDay, int day)
{
    return TPublicUtils::ConvertToPersianAlpha(quint32(day == 0 ? shownDay : day));
}

QString YMDScriptOf(TDateKind kind, int year, int month, int day, TMonthType monthType, const QString &divider)
{
    // Alphabet months use the calendar's month name; numeral months use the month number in words.
    const QString monthText =
        monthType == TMonthType::mtAlphabet ? TPublicUtils::MonthName(kind, month) : MonthScriptOf(month, 0);
    // The order is day, month, year, joined by divider, and the year is always written in full.
    return TPublicUtils::FullDigitConvert(DayScriptOf(day, 0)) + divider + monthText + divider
           + YearScriptOf(year, 0, TFormat::fLong);
}

QString InvalidDateMessage(TDateKind kind, const QString &persianMessage, const QString &englishMessage)
{
    // A blank custom message falls back to the built-in text of that calendar.
    if (kind == TDateKind::dkSolar)
        return persianMessage.trimmed().isEmpty() ? QString::fromUtf16(CalendarTexts::INVALID_DATE_SOLAR)
                                                  : persianMessage;
    return englishMessage.trimmed().isEmpty() ? QString::fromUtf16(CalendarTexts::INVALID_DATE_GREGORIAN)
                                              : englishMessage;
}

QPoint DropDownPosition(const QRect &field, const QRect &screen, bool rightToLeft)
{
    // Right and bottom edges here lie just outside the rectangle.
    const int fieldRight = field.x() + field.width();
    const int screenRight = screen.x() + screen.width();
    const int screenBottom = screen.y() + screen.height();
    // By default the drop-down opens below the field, with its right edge two pixels past the
    // field's right edge.
    int left = fieldRight - (DROP_DOWN_SIZE.width() - 2);
    int top = field.y() + field.height();
    // If that crosses the screen's right edge, the drop-down is aligned with the field's right
    // edge instead.
    if (left + DROP_DOWN_SIZE.width() > screenRight)
        left = fieldRight - DROP_DOWN_SIZE.width();
    // In right-to-left layout, an off-screen left edge moves the drop-down to 5 pixels inside the
    // field, and a field that crosses the screen's right edge pins the drop-down to that edge. In
    // left-to-right layout the drop-down is only kept from going past the screen's left edge.
    if (rightToLeft)
    {
        if (left < screen.x())
            left = field.x() + 5;
        if (fieldRight > screenRight)
            left = screenRight - DROP_DOWN_SIZE.width();
    }
    else if (left < screen.x())
    {
        left = screen.x();
    }
    // With no room below, it opens above the field.
    if (top + DROP_DOWN_SIZE.height() > screenBottom)
        top = field.y() - DROP_DOWN_SIZE.height();
    return {left, top};
}

QString DataFieldDisplayText(const QVariant &value, TDateKind kind, TDataFieldType fieldType)
{
    if (!value.isValid() || value.isNull())
        return {};
    const int type = value.metaType().id();
    // A date value is Gregorian and is written in the control's calendar. A text value is taken as
    // written in the field's calendar.
    if (type == QMetaType::QDate || type == QMetaType::QDateTime)
    {
        const QDate date = value.toDate();
        return kind == TDateKind::dkGregorian ? TPublicUtils::MiladiDate(date) : TPublicUtils::GregorianToSolar(date);
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return {};
    const bool solarText = fieldType == TDataFieldType::dftSolar;
    // When both calendars match, the stored text is shown as it is. Otherwise it is converted, and
    // a failed conversion gives the empty text.
    if (solarText == (kind == TDateKind::dkSolar))
        return text;
    return solarText ? TPublicUtils::SolarToGregorian(text) : TPublicUtils::GregorianToSolar(text);
}

QVariant DataFieldValueFromText(const QString &text, TDateKind kind, TDataFieldType fieldType, bool dateField)
{
    const QString trimmed = text.trimmed();
    // A blank text, or one that is not a date of the control's calendar, stores a null value.
    if (trimmed.isEmpty() || !TPublicUtils::IsDateValid(kind, trimmed))
        return {};
    const QString gregorian = kind == TDateKind::dkGregorian ? trimmed : TPublicUtils::SolarToGregorian(trimmed);
    // A date field stores a QDate read from the Gregorian text with MiladiFormat.
    if (dateField)
        return QDate::fromString(gregorian, TPublicUtils::MiladiFormat());
    // A text field keeps the date in its own calendar and converts it when the control's calendar
    // differs.
    if ((fieldType == TDataFieldType::dftSolar) == (kind == TDateKind::dkSolar))
        return trimmed;
    return fieldType == TDataFieldType::dftSolar ? TPublicUtils::GregorianToSolar(trimmed) : gregorian;
}
} // namespace Durvan
