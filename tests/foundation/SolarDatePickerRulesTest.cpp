/*
 * Tests the date picker's rules as plain functions, with no widget involved. Most tests build a
 * DateEditState and a DateKeyPress with the helpers below and pass them to ApplyDatePickerKey with
 * options and the fixed TODAY. They then compare the returned state, the consumed flag, the
 * command and the calendar kind. The table tests go through runCases. The later tests check the
 * lookup of date parts, invalid-date messages, drop-down placement, display of bound field values,
 * replacement of date parts, day differences and dates written in words.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "foundation/SolarDatePickerRules.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

namespace
{
// Short aliases for the two calendar kinds, used throughout the case tables.
constexpr TDateKind SOLAR = TDateKind::dkSolar;
constexpr TDateKind GREGORIAN = TDateKind::dkGregorian;
// 1402/05/10 in the solar calendar.
const QDate TODAY(2023, 8, 1);

// Builds a bare caret with no selection: cursor and selStart both equal the position and selLength
// is 0, as the expected states in runCases compare them.
DateEditState caretAt(const QString &text, int cursor)
{
    return {text, cursor, cursor, 0};
}

// Builds a selection with the cursor at its end, so selected(t, 5, 2) gives cursor 7, selStart 5
// and length 2, the same state a shift-selection of the month would leave.
DateEditState selected(const QString &text, int start, int length)
{
    return {text, start + length, start, length};
}

// Builds a non-character key press with a null QChar; ctrl is off unless given, and the Ctrl tests
// turn it on.
DateKeyPress key(DateKey k, bool ctrl = false)
{
    return {k, QChar(), ctrl};
}

// Builds a Character press that carries the typed character, always without ctrl.
DateKeyPress typed(QChar c)
{
    return {DateKey::Character, c, false};
}

// Options with the mask on, which the Up/Down, Left/Right and Delete cases need; without it those
// keys are left to the edit, as the "no mask, no step" case shows.
DatePickerOptions masked(TDateKind kind = SOLAR)
{
    DatePickerOptions options;
    options.kind = kind;
    options.maskEnabled = true;
    return options;
}

// Options for the typing rules; deleteDelimiter makes Backspace also remove the separator that the
// deleted digit leaves at the end of the text.
DatePickerOptions autoChecked(bool deleteDelimiter = false)
{
    DatePickerOptions options;
    options.autoCheck = true;
    options.autoDeleteDelimiter = deleteDelimiter;
    return options;
}

// One row of a key table: name labels failures, consumed is whether the rules take the key, and
// after is the whole expected state.
struct KeyCase
{
    const char *name;
    DateEditState before;
    DateKeyPress press;
    DatePickerOptions options;
    bool consumed;
    DateEditState after;
};

// Compares each field separately, so a failure names the field that differs. Every case must also
// leave the command at None and the kind as given in the options, so calendar switches and drop
// commands are tested apart, in the Ctrl test.
void runCases(const std::vector<KeyCase> &cases)
{
    for (const KeyCase &c : cases)
    {
        const DateKeyOutcome outcome = ApplyDatePickerKey(c.before, c.press, c.options, TODAY);
        EXPECT_EQ(outcome.consumed, c.consumed) << c.name;
        EXPECT_EQ(outcome.state.text, c.after.text) << c.name;
        EXPECT_EQ(outcome.state.cursor, c.after.cursor) << c.name;
        EXPECT_EQ(outcome.state.selStart, c.after.selStart) << c.name;
        EXPECT_EQ(outcome.state.selLength, c.after.selLength) << c.name;
        EXPECT_EQ(outcome.command, DatePickerCommand::None) << c.name;
        EXPECT_EQ(outcome.kind, c.options.kind) << c.name;
    }
}
} // namespace

// Types the eight digits from an empty state and feeds each outcome's state back into the next
// call. The separator comes as soon as a part is full: "140" plus '2' gives "1402/", and "1402/0"
// plus '5' gives "1402/05/", so the caret ends at 10.
TEST(SolarDatePickerRules, TypingEightDigitsBuildsTheDateText)
{
    DateEditState state;
    QStringList seen;
    for (const QChar c : u"14020510"_s)
    {
        const DateKeyOutcome outcome = ApplyDatePickerKey(state, typed(c), autoChecked(), TODAY);
        ASSERT_TRUE(outcome.consumed);
        state = outcome.state;
        seen << state.text;
    }
    EXPECT_EQ(state.text, u"1402/05/10"_s);
    EXPECT_EQ(state.cursor, 10);
    const QStringList expected = {u"1"_s,      u"14"_s,       u"140"_s,       u"1402/"_s,
                                  u"1402/0"_s, u"1402/05/"_s, u"1402/05/1"_s, u"1402/05/10"_s};
    EXPECT_EQ(seen, expected);
}

// Typing under autoCheck. Each key is consumed even when it changes nothing, except arrows and any
// key with no option set. Letters, extra digits and a slash outside the place after a one-digit
// month are swallowed. Persian and Arabic-Indic digits enter as Latin ones, and a part emptied by
// the user is typed anew up to its own length.
TEST(SolarDatePickerRules, TypingMaskKeys)
{
    const auto down = DateKey::Backspace;
    runCases({
        {"digit refused on a full text", caretAt(u"1402/05/10"_s, 10), typed(u'3'), autoChecked(), true,
         caretAt(u"1402/05/10"_s, 10)},
        {"letters are swallowed", caretAt(u"1402"_s, 4), typed(u'a'), autoChecked(), true, caretAt(u"1402"_s, 4)},
        {"a digit after the month brings its separator", caretAt(u"1402/05"_s, 7), typed(u'1'), autoChecked(), true,
         caretAt(u"1402/05/1"_s, 9)},
        {"a year without separator gets one before the month", caretAt(u"1402"_s, 4), typed(u'0'), autoChecked(), true,
         caretAt(u"1402/0"_s, 6)},
        {"a selection goes before the digit", selected(u"1402/05/1"_s, 8, 1), typed(u'3'), autoChecked(), true,
         caretAt(u"1402/05/3"_s, 9)},
        {"slash after a one-digit month", caretAt(u"1402/5"_s, 6), typed(u'/'), autoChecked(), true,
         caretAt(u"1402/5/"_s, 7)},
        {"day after a one-digit month", caretAt(u"1402/5/"_s, 7), typed(u'1'), autoChecked(), true,
         caretAt(u"1402/5/1"_s, 8)},
        {"slash refused elsewhere", caretAt(u"1402/05/"_s, 8), typed(u'/'), autoChecked(), true,
         caretAt(u"1402/05/"_s, 8)},
        {"backspace takes a digit", caretAt(u"1402/05/1"_s, 9), key(down), autoChecked(), true,
         caretAt(u"1402/05/"_s, 8)},
        {"backspace with auto delete takes the separator too", caretAt(u"1402/05/1"_s, 9), key(down), autoChecked(true),
         true, caretAt(u"1402/05"_s, 7)},
        {"backspace steps over a separator", caretAt(u"1402/"_s, 5), key(down), autoChecked(), true,
         caretAt(u"1402/"_s, 4)},
        {"backspace on a selection", selected(u"1402/05/10"_s, 8, 2), key(down), autoChecked(), true,
         caretAt(u"1402/05/"_s, 8)},
        {"a Persian digit is typed as its Latin one", caretAt(u"140"_s, 3), typed(u'\u06F2'), autoChecked(), true,
         caretAt(u"1402/"_s, 5)},
        {"an Arabic-Indic digit is typed as its Latin one", caretAt(u"1402/05/"_s, 8), typed(u'\u0661'), autoChecked(),
         true, caretAt(u"1402/05/1"_s, 9)},
        {"a Persian letter is swallowed", caretAt(u"1402"_s, 4), typed(u'\u0633'), autoChecked(), true,
         caretAt(u"1402"_s, 4)},
        {"a whole date takes no digit, selected or not", selected(u"1402/05/10"_s, 0, 4), typed(u'1'), autoChecked(),
         true, selected(u"1402/05/10"_s, 0, 4)},
        {"a year taken away is typed anew", caretAt(u"/05/10"_s, 0), typed(u'1'), autoChecked(), true,
         caretAt(u"1/05/10"_s, 1)},
        {"the new year takes its four digits", caretAt(u"140/05/10"_s, 3), typed(u'3'), autoChecked(), true,
         caretAt(u"1403/05/10"_s, 4)},
        {"a month taken away is typed anew", caretAt(u"1402//10"_s, 5), typed(u'1'), autoChecked(), true,
         caretAt(u"1402/1/10"_s, 6)},
        {"a full year takes no fifth digit", caretAt(u"1402/05/1"_s, 2), typed(u'7'), autoChecked(), true,
         caretAt(u"1402/05/1"_s, 2)},
        {"arrows stay with the edit", caretAt(u"1402"_s, 4), key(DateKey::Left), autoChecked(), false,
         caretAt(u"1402"_s, 4)},
        {"without the mask the edit types itself", caretAt(u"1402"_s, 4), typed(u'a'), DatePickerOptions{}, false,
         caretAt(u"1402"_s, 4)},
    });
}

// With the mask on, Up and Down step the part under the caret or selection start and then select
// that part. The year stops at 1340, the month at 1 and 12, and the day at 1 and the month's
// length. A blank part takes today's value, and text shorter than ten characters is not stepped.
TEST(SolarDatePickerRules, UpAndDownStepTheCaretsPartWithinItsLimits)
{
    const auto up = key(DateKey::Up);
    const auto dn = key(DateKey::Down);
    // The selections a step leaves: the year is (0, 4), the month (5, 2) and the day (8, 2),
    // matching DatePartSpan on a full date.
    const auto year = [](const QString &t) { return selected(t, 0, 4); };
    const auto month = [](const QString &t) { return selected(t, 5, 2); };
    const auto day = [](const QString &t) { return selected(t, 8, 2); };
    runCases({
        {"year up", caretAt(u"1402/05/10"_s, 2), up, masked(), true, year(u"1403/05/10"_s)},
        {"year down", caretAt(u"1402/05/10"_s, 4), dn, masked(), true, year(u"1401/05/10"_s)},
        {"year stops at 1340", caretAt(u"1340/05/10"_s, 0), dn, masked(), true, year(u"1340/05/10"_s)},
        {"blank year becomes this year", caretAt(u"    /05/10"_s, 1), up, masked(), true, year(u"1402/05/10"_s)},
        {"month up", caretAt(u"1402/05/10"_s, 6), up, masked(), true, month(u"1402/06/10"_s)},
        {"month stops at 12", caretAt(u"1402/12/10"_s, 5), up, masked(), true, month(u"1402/12/10"_s)},
        {"month stops at 1", caretAt(u"1402/01/10"_s, 7), dn, masked(), true, month(u"1402/01/10"_s)},
        {"blank month becomes this month", caretAt(u"1402/  /10"_s, 6), up, masked(), true, month(u"1402/05/10"_s)},
        {"day up in a leap Esfand", caretAt(u"1399/12/28"_s, 9), up, masked(), true, day(u"1399/12/29"_s)},
        {"day up to the thirtieth", caretAt(u"1399/12/29"_s, 9), up, masked(), true, day(u"1399/12/30"_s)},
        {"day stops at the month's end", caretAt(u"1399/12/30"_s, 9), up, masked(), true, day(u"1399/12/30"_s)},
        {"common Esfand ends at 29", caretAt(u"1402/12/29"_s, 8), up, masked(), true, day(u"1402/12/29"_s)},
        {"Farvardin goes on past 28", caretAt(u"1402/01/28"_s, 10), up, masked(), true, day(u"1402/01/29"_s)},
        {"day stops at 1", caretAt(u"1402/05/01"_s, 9), dn, masked(), true, day(u"1402/05/01"_s)},
        {"blank day becomes today's", caretAt(u"1402/05/  "_s, 9), dn, masked(), true, day(u"1402/05/10"_s)},
        {"selection start names the part", selected(u"1402/05/10"_s, 5, 2), up, masked(), true, month(u"1402/06/10"_s)},
        {"Gregorian leap February", caretAt(u"2024/02/28"_s, 9), up, masked(GREGORIAN), true, day(u"2024/02/29"_s)},
        {"Gregorian February stops", caretAt(u"2024/02/29"_s, 9), up, masked(GREGORIAN), true, day(u"2024/02/29"_s)},
        {"no mask, no step", caretAt(u"1402/05/10"_s, 9), up, DatePickerOptions{}, false, caretAt(u"1402/05/10"_s, 9)},
        {"incomplete text, no step", caretAt(u"1402/05/1"_s, 9), up, masked(), false, caretAt(u"1402/05/1"_s, 9)},
    });
}

// Left and Right select the neighbouring whole part and stop at the day. A caret is first read as
// a part, so a caret at 9 (the day) goes left to the month. Delete blanks the selected part with
// spaces and keeps the separators; deleting all of it leaves the year selected. With only a caret,
// Delete is not consumed.
TEST(SolarDatePickerRules, LeftRightAndDeleteWorkOnWholeParts)
{
    const QString date = u"1402/05/10"_s;
    const auto del = key(DateKey::Delete);
    runCases({
        {"right from the year", caretAt(date, 1), key(DateKey::Right), masked(), true, selected(date, 5, 2)},
        {"right from the month", selected(date, 5, 2), key(DateKey::Right), masked(), true, selected(date, 8, 2)},
        {"right stays on the day", selected(date, 8, 2), key(DateKey::Right), masked(), true, selected(date, 8, 2)},
        {"left from the day", caretAt(date, 9), key(DateKey::Left), masked(), true, selected(date, 5, 2)},
        {"left from the month", caretAt(date, 6), key(DateKey::Left), masked(), true, selected(date, 0, 4)},
        {"delete all", selected(date, 0, 10), del, masked(), true, selected(u"    /  /  "_s, 0, 4)},
        {"delete the year", selected(date, 0, 4), del, masked(), true, selected(u"    /05/10"_s, 0, 4)},
        {"delete the month", selected(date, 5, 2), del, masked(), true, selected(u"1402/  /10"_s, 5, 2)},
        {"delete the day", selected(date, 8, 2), del, masked(), true, selected(u"1402/05/  "_s, 8, 2)},
        {"delete without a part selected", caretAt(date, 3), del, masked(), false, caretAt(date, 3)},
    });
}

// Ctrl+Return converts the text to the other calendar and flips the kind: 1402/12/10 becomes
// 2024/02/29 and back, with default options and no mask.
TEST(SolarDatePickerRules, CtrlKeysSwitchTheCalendarDropAndFillToday)
{
    DatePickerOptions options;
    DateKeyOutcome outcome =
        ApplyDatePickerKey(caretAt(u"1402/12/10"_s, 10), key(DateKey::Return, true), options, TODAY);
    EXPECT_TRUE(outcome.consumed);
    EXPECT_EQ(outcome.state.text, u"2024/02/29"_s);
    EXPECT_EQ(outcome.kind, GREGORIAN);
    options.kind = GREGORIAN;
    outcome = ApplyDatePickerKey(outcome.state, key(DateKey::Return, true), options, TODAY);
    EXPECT_EQ(outcome.state.text, u"1402/12/10"_s);
    EXPECT_EQ(outcome.kind, SOLAR);

    // 1402 has a 29-day Esfand, as the Up/Down case "common Esfand ends at 29" shows, so day 30
    // cannot be converted. The switch instead asks for the invalid-date message and keeps both the
    // text and the kind.
    options.kind = SOLAR;
    outcome = ApplyDatePickerKey(caretAt(u"1402/12/30"_s, 10), key(DateKey::Return, true), options, TODAY);
    EXPECT_EQ(outcome.command, DatePickerCommand::ShowInvalidDate);
    EXPECT_EQ(outcome.state.text, u"1402/12/30"_s);
    EXPECT_EQ(outcome.kind, SOLAR);

    // Blank text has nothing to convert and raises no message.
    outcome = ApplyDatePickerKey(caretAt(u"  "_s, 0), key(DateKey::Return, true), options, TODAY);
    EXPECT_EQ(outcome.command, DatePickerCommand::None);
    EXPECT_EQ(outcome.state.text, u"  "_s);

    // With visibleLayoutSwitch off, the same Ctrl+Return that converted above leaves the text and
    // kind alone.
    options.visibleLayoutSwitch = false;
    outcome = ApplyDatePickerKey(caretAt(u"1402/12/10"_s, 10), key(DateKey::Return, true), options, TODAY);
    EXPECT_EQ(outcome.state.text, u"1402/12/10"_s);
    EXPECT_EQ(outcome.kind, SOLAR);

    // Ctrl+Down asks for the calendar to drop, even on empty text.
    outcome = ApplyDatePickerKey(caretAt(u""_s, 0), key(DateKey::Down, true), options, TODAY);
    EXPECT_EQ(outcome.command, DatePickerCommand::DropCalendar);

    // Ctrl+D replaces whatever was typed with TODAY in the options' calendar: 1402/05/10 under
    // solar and 2023/08/01 under Gregorian.
    outcome = ApplyDatePickerKey(caretAt(u"13"_s, 2), key(DateKey::LetterD, true), options, TODAY);
    EXPECT_EQ(outcome.state.text, u"1402/05/10"_s);
    options.kind = GREGORIAN;
    outcome = ApplyDatePickerKey(caretAt(u""_s, 0), key(DateKey::LetterD, true), options, TODAY);
    EXPECT_EQ(outcome.state.text, u"2023/08/01"_s);

    // Copy and paste stay with the edit, also under the typing mask.
    outcome = ApplyDatePickerKey(caretAt(u"1402"_s, 4), {DateKey::Other, QChar(), true}, autoChecked(), TODAY);
    EXPECT_FALSE(outcome.consumed);
}

// Position 4, just after the year's last digit, still belongs to the year, and 7 and 10 likewise
// belong to the month and day, so a caret at a part's end names that part. DatePartSpan gives
// (start, length), and (0, 0) for dptNone or empty text.
TEST(SolarDatePickerRules, PartsOfTheText)
{
    EXPECT_EQ(DatePartAt(0), TDatePartType::dptYear);
    EXPECT_EQ(DatePartAt(4), TDatePartType::dptYear);
    EXPECT_EQ(DatePartAt(5), TDatePartType::dptMonth);
    EXPECT_EQ(DatePartAt(7), TDatePartType::dptMonth);
    EXPECT_EQ(DatePartAt(8), TDatePartType::dptDay);
    EXPECT_EQ(DatePartAt(10), TDatePartType::dptDay);
    const QString date = u"1402/05/10"_s;
    EXPECT_EQ(DatePartSpan(date, TDatePartType::dptYear), std::pair(0, 4));
    EXPECT_EQ(DatePartSpan(date, TDatePartType::dptMonth), std::pair(5, 2));
    EXPECT_EQ(DatePartSpan(date, TDatePartType::dptDay), std::pair(8, 2));
    EXPECT_EQ(DatePartSpan(date, TDatePartType::dptNone), std::pair(0, 0));
    EXPECT_EQ(DatePartSpan(u""_s, TDatePartType::dptDay), std::pair(0, 0));
}

// The second argument is the user's own solar text and the third the Gregorian one. Solar text
// made only of spaces counts as not given and yields the built-in Persian message. Gregorian
// ignores the solar text and shows its built-in English message unless its own text is set.
TEST(SolarDatePickerRules, InvalidDateMessageTakesTheOwnTextWhenGiven)
{
    const QString persian = InvalidDateMessage(SOLAR, u"  "_s, u"own"_s);
    EXPECT_TRUE(persian.startsWith(u'.'));
    EXPECT_TRUE(persian.contains(u"\u062a\u0627\u0631\u06cc\u062e"_s)); // the word for date, spelt with the Persian yeh
    EXPECT_EQ(InvalidDateMessage(GREGORIAN, u"own"_s, QString()), u"Invalid date, Enter correct date please."_s);
    EXPECT_EQ(InvalidDateMessage(SOLAR, u"own"_s, QString()), u"own"_s);
    EXPECT_EQ(InvalidDateMessage(GREGORIAN, QString(), u"mine"_s), u"mine"_s);
}

// The drop-down opens just below the field (y 300 + 22 = 322), or above it when there is no room
// below. It moves left to stay inside the screen's right edge and is held at the screen's left
// edge (x 0 in left to right).
TEST(SolarDatePickerRules, DropDownStaysOnTheScreen)
{
    const QRect screen(0, 0, 1920, 1080);
    struct Case
    {
        const char *name;
        QRect field;
        bool rtl;
        QPoint expected;
    };
    const Case cases[] = {
        {"below, right edges together", {500, 300, 150, 22}, true, {433, 322}},
        {"near the right edge it moves left", {1800, 300, 120, 22}, true, {1701, 322}},
        {"field reaching past the edge", {1850, 300, 150, 22}, true, {1701, 322}},
        {"left to right, past the edge", {1850, 300, 150, 22}, false, {1781, 322}},
        {"near the left edge, right to left", {10, 300, 100, 22}, true, {15, 322}},
        {"near the left edge, left to right", {10, 300, 100, 22}, false, {0, 322}},
        {"no room below opens above", {500, 1000, 150, 22}, true, {433, 828}},
    };
    for (const Case &c : cases)
    {
        const QPoint at = DropDownPosition(c.field, screen, c.rtl);
        EXPECT_EQ(at, c.expected) << c.name;
        // The width bound holds only for fields inside the screen; a field reaching past it is
        // checked by its expected point alone.
        if (c.field.x() + c.field.width() <= 1920)
        {
            EXPECT_LE(at.x() + DROP_DOWN_SIZE.width(), 1920) << c.name;
        }
    }
    // A second screen to the right counts from its own left edge.
    EXPECT_EQ(DropDownPosition({1930, 300, 100, 22}, {1920, 0, 1280, 1024}, false), QPoint(1920, 322));
}

// The text is always shown in the picker's calendar, whatever the field's type. QDate and
// QDateTime values are converted as Gregorian dates and the time is dropped. Strings are read in
// the field type's calendar. Blank strings and a null QVariant give an empty string.
TEST(SolarDatePickerRules, BoundFieldValuesShowInThePickersCalendar)
{
    struct Case
    {
        QVariant value;
        TDateKind kind;
        TDataFieldType type;
        QString expected;
    };
    const QDate date(2023, 8, 1);
    const Case cases[] = {
        {date, SOLAR, TDataFieldType::dftSolar, u"1402/05/10"_s},
        {date, SOLAR, TDataFieldType::dftGregorian, u"1402/05/10"_s},
        {date, GREGORIAN, TDataFieldType::dftSolar, u"2023/08/01"_s},
        {QDateTime(date, QTime(10, 0)), GREGORIAN, TDataFieldType::dftGregorian, u"2023/08/01"_s},
        {u"1402/05/10"_s, SOLAR, TDataFieldType::dftSolar, u"1402/05/10"_s},
        {u"1402/05/10"_s, GREGORIAN, TDataFieldType::dftSolar, u"2023/08/01"_s},
        {u"2023/08/01"_s, GREGORIAN, TDataFieldType::dftGregorian, u"2023/08/01"_s},
        {u"2023/08/01"_s, SOLAR, TDataFieldType::dftGregorian, u"1402/05/10"_s},
        {u"  "_s, SOLAR, TDataFieldType::dftSolar, QString()},
        {QVariant(), SOLAR, TDataFieldType::dftSolar, QString()},
    };
    // The value's string labels each failure, since a row has no name of its own.
    for (const Case &c : cases)
        EXPECT_EQ(DataFieldDisplayText(c.value, c.kind, c.type), c.expected) << c.value.toString().toStdString();
}

// Index 0 is the year, 1 the month and 2 the day. An impossible month gives an empty string, while
// a Gregorian day past the month's end is clamped. DatePartValue gives 0 for a missing part.
// DaysBetweenTexts falls back to its third text when the first is empty (1402/05/01 to 05/20 gives
// 19), and gives -1 when either end is missing, blank or invalid, such as 1402/12/30.
TEST(SolarDatePickerRules, DatePartsAreReplacedAndReadInTheirCalendar)
{
    EXPECT_EQ(ReplaceDatePart(u"1402/05/10"_s, 0, 1403, SOLAR), u"1403/05/10"_s);
    EXPECT_EQ(ReplaceDatePart(u"1402/05/10"_s, 1, 12, SOLAR), u"1402/12/10"_s);
    EXPECT_EQ(ReplaceDatePart(u"1402/05/10"_s, 2, 3, SOLAR), u"1402/05/03"_s);
    // A Gregorian day past the month's end is brought back to its last day.
    EXPECT_EQ(ReplaceDatePart(u"2023/02/10"_s, 2, 30, GREGORIAN), u"2023/02/28"_s);
    EXPECT_EQ(ReplaceDatePart(u"2023/02/10"_s, 1, 13, GREGORIAN), QString());
    EXPECT_EQ(DatePartValue(u"1402/05/10"_s, 1, SOLAR), 5);
    EXPECT_EQ(DatePartValue(u"1402/05"_s, 0, SOLAR), 0);

    EXPECT_EQ(DaysBetweenTexts(u"1402/05/10"_s, u"1402/05/20"_s, QString(), SOLAR), 10);
    EXPECT_EQ(DaysBetweenTexts(QString(), u"1402/05/20"_s, u"1402/05/01"_s, SOLAR), 19);
    EXPECT_EQ(DaysBetweenTexts(QString(), u"1402/05/20"_s, QString(), SOLAR), -1);
    EXPECT_EQ(DaysBetweenTexts(u"1402/05/10"_s, u" "_s, QString(), SOLAR), -1);
    EXPECT_EQ(DaysBetweenTexts(u"1402/12/30"_s, u"1402/05/20"_s, QString(), SOLAR), -1);
}

// YearScriptOf writes the year in words when the shown year is 0. Otherwise the short format takes
// the shown year's last two digits (1399 gives 99, and 99 stays 99) and the long format takes all
// of it. A shown month of 0 uses the real month's words through FullDigitConvert. The alphabet
// form reads day, separator, month name, separator, year.
TEST(SolarDatePickerRules, DatesInWordsUseTheShownPartsForZero)
{
    // Shorthand for the number-in-words conversion the expected values are built from.
    const auto words = [](quint32 n) { return TPublicUtils::ConvertToPersianAlpha(n); };
    EXPECT_EQ(YearScriptOf(1402, 0, TFormat::fShort), words(1402));
    EXPECT_EQ(YearScriptOf(1402, 1399, TFormat::fShort), words(99));
    EXPECT_EQ(YearScriptOf(1402, 1399, TFormat::fLong), words(1399));
    EXPECT_EQ(YearScriptOf(1402, 99, TFormat::fShort), words(99));
    EXPECT_EQ(MonthScriptOf(5, 0), TPublicUtils::FullDigitConvert(words(5)));
    EXPECT_EQ(MonthScriptOf(5, 7), words(7));
    EXPECT_EQ(DayScriptOf(10, 0), words(10));
    const QString alphabet = YMDScriptOf(SOLAR, 1402, 5, 10, TMonthType::mtAlphabet, u"-"_s);
    EXPECT_EQ(alphabet, TPublicUtils::FullDigitConvert(words(10)) + u"-"_s + TPublicUtils::MonthName(SOLAR, 5) + u"-"_s
                            + words(1402));
    EXPECT_TRUE(YMDScriptOf(SOLAR, 1402, 5, 10, TMonthType::mtNumeral, u"-"_s).contains(MonthScriptOf(5, 0)));
}
