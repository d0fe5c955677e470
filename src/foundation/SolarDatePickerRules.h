#pragma once

#include <utility>

#include <QDate>
#include <QRect>
#include <QString>
#include <QVariant>

#include "foundation/SolarCalendarPackage.h"
#include "foundation/SolarCalendarTypes.h"

// The typing and key rules of the date field, apart from any widget: the field hands in its
// text, caret and selection with the key, and shows what comes back.
namespace Durvan
{
struct DateEditState
{
    QString text;
    int cursor = 0;
    // The selection, [selStart, selStart + selLength); none when selLength is 0.
    int selStart = 0;
    int selLength = 0;

    bool operator==(const DateEditState &) const = default;
};

enum class DateKey
{
    Other,     // a key the rules leave alone (Tab, Esc, Home, ...)
    Character, // a printable character, in DateKeyPress::character
    Backspace,
    Delete,
    Up,
    Down,
    Left,
    Right,
    Return,
    LetterD
};

struct DateKeyPress
{
    DateKey key = DateKey::Other;
    QChar character;
    bool ctrl = false;
};

struct DatePickerOptions
{
    TDateKind kind = TDateKind::dkSolar;
    bool autoCheck = false;
    bool autoDeleteDelimiter = false;
    bool maskEnabled = false;
    bool visibleLayoutSwitch = true;
};

// What the field must do besides showing the new state.
enum class DatePickerCommand
{
    None,
    DropCalendar,
    ShowInvalidDate
};

struct DateKeyOutcome
{
    // True when the edit must not act on the key itself.
    bool consumed = false;
    DateEditState state;
    TDateKind kind = TDateKind::dkSolar;
    DatePickerCommand command = DatePickerCommand::None;
};

// `today` is the Gregorian date of today; tests hand in a fixed one.
DateKeyOutcome ApplyDatePickerKey(const DateEditState &state, const DateKeyPress &press,
                                  const DatePickerOptions &options, const QDate &today);

// The part of a "yyyy/mm/dd" text a caret position stands in.
TDatePartType DatePartAt(int cursor);
// Start and length of a part in the text; (0, 0) for dptNone.
std::pair<int, int> DatePartSpan(const QString &text, TDatePartType part);

// A date text with its year (part 0), month (1) or day (2) replaced; empty when the parts make
// no text of the calendar.
QString ReplaceDatePart(const QString &date, int part, int value, TDateKind kind);
// One part of a date text, 0 when the text is incomplete.
int DatePartValue(const QString &date, int part, TDateKind kind);
// Days between two date texts, `fallback` standing in for a blank `now`; -1 when a date is
// missing or either is no date.
int DaysBetweenTexts(const QString &now, const QString &then, const QString &fallback, TDateKind kind);

// Dates in words for the controls' script functions. A 0 argument stands for the shown part;
// a short year with four digits is spoken by its last two.
QString YearScriptOf(int shownYear, int year, TFormat format);
QString MonthScriptOf(int shownMonth, int month);
QString DayScriptOf(int shownDay, int day);
// Day, month (by name or in words) and year, joined by the divider.
QString YMDScriptOf(TDateKind kind, int year, int month, int day, TMonthType monthType, const QString &divider);

// The message for a date that does not exist; a non-blank own message replaces the built-in one.
QString InvalidDateMessage(TDateKind kind, const QString &persianMessage, const QString &englishMessage);

// Where the drop-down calendar opens: below the field, its right edge near the field's, kept on
// the screen; above the field when there is no room below. Both rectangles are in screen
// coordinates.
inline constexpr QSize DROP_DOWN_SIZE{219, 172};
QPoint DropDownPosition(const QRect &field, const QRect &screen, bool rightToLeft);

// The text a date field or calendar shows for a bound field's value. A date value is always a
// Gregorian date; a text value is a date text in the calendar `fieldType` names.
QString DataFieldDisplayText(const QVariant &value, TDateKind kind, TDataFieldType fieldType);
// The value a date field writes back: a Gregorian date for a date field, else the text in the
// field's calendar. A blank or impossible text writes an empty value.
QVariant DataFieldValueFromText(const QString &text, TDateKind kind, TDataFieldType fieldType, bool dateField);
} // namespace Durvan
