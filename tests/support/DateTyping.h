#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>
#include <QTime>

#include "foundation/widgets/SolarDatePicker.h"
#include "foundation/widgets/SolarMonthCalendar.h"

// Checks of how the program's date and time fields are typed, for every place one stands: the
// invoice header, the grid's cells, the end fields and the tax editor behave alike.
namespace DateTyping
{
// A solar date field as the program types it: letters are refused, the separators come by
// themselves, and one click on a day of the calendar picks that day.
inline void ExpectProgramDateTyping(TSolarDatePicker *picker)
{
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->isVisible());
    picker->setFocus();
    picker->setText(QString());
    QTest::keyClicks(picker, u"14x02ab05c10"_qs);
    EXPECT_EQ(picker->text(), u"1402/05/10"_qs) << "letters are refused, separators added";
    picker->Drop();
    TCustomSolarCalendar *calendar = picker->SolarCalendar();
    ASSERT_NE(calendar, nullptr);
    // 1402/05/10 is a Tuesday: the next day stands in the same week.
    const QRect next = calendar->cellRect(calendar->selectedCol() + 1, calendar->selectedRow());
    QTest::mouseClick(calendar->grid(), Qt::LeftButton, {}, next.center());
    EXPECT_EQ(picker->text(), u"1402/05/11"_qs) << "one click picks the day";
    ASSERT_NE(picker->DropDownWindow(), nullptr);
    EXPECT_FALSE(picker->DropDownWindow()->isVisible());
}

// A time field shows the hours first, on the left, whatever the direction of its form: the
// character at its left edge is one of the hours'.
inline void ExpectHoursFirst(QDateTimeEdit *edit)
{
    ASSERT_NE(edit, nullptr);
    edit->setTime(QTime(14, 26));
    auto *line = edit->findChild<QLineEdit *>();
    ASSERT_NE(line, nullptr);
    const QString shown = line->displayText();
    ASSERT_TRUE(shown.contains(u"14"_qs) && shown.contains(u"26"_qs)) << shown.toStdString();
    const int left = line->cursorPositionAt(QPoint(1, line->height() / 2));
    const int right = line->cursorPositionAt(QPoint(line->width() - 2, line->height() / 2));
    EXPECT_LT(left, right) << "the text runs left to right";
    EXPECT_EQ(shown.indexOf(u"14"_qs), 0) << "hours before minutes";
}

// A point of a line edit whose click puts the caret at `position`.
inline QPoint PointAt(QLineEdit &line, int position)
{
    const int y = line.height() / 2;
    for (int x = 0; x < line.width(); ++x)
        if (line.cursorPositionAt(QPoint(x, y)) == position)
            return {x, y};
    ADD_FAILURE() << "no point for " << position;
    return {0, y};
}

// A time field of hours and minutes takes the time as typed, after a click on the section to
// change, by keys as a keyboard sends them: 15:27 to 00:10 in four digits, never 32 presses of
// the arrows. Persian digits are digits too, and an hour no second digit could follow moves on
// to the minutes. Left alone, the edit refused every digit after a click, the section under the
// caret being full. The field must be shown in an active window.
inline void ExpectTimeTypedByDigits(QDateTimeEdit *edit)
{
    ASSERT_NE(edit, nullptr);
    auto *line = edit->findChild<QLineEdit *>();
    ASSERT_NE(line, nullptr);
    enum Section
    {
        Hours,
        Minutes
    };
    struct Case
    {
        QTime shown;
        Section clicked;
        QString keys;
        QTime typed;
    };
    const Case cases[] = {
        {QTime(15, 27), Hours, u"0010"_qs, QTime(0, 10)},  {QTime(15, 27), Hours, u"۰۰۱۰"_qs, QTime(0, 10)},
        {QTime(15, 27), Minutes, u"45"_qs, QTime(15, 45)}, {QTime(15, 27), Hours, u"730"_qs, QTime(7, 30)},
        {QTime(8, 5), Hours, u"2359"_qs, QTime(23, 59)},   {QTime(8, 5), Minutes, u"7"_qs, QTime(8, 7)},
        {QTime(8, 5), Hours, u"1015"_qs, QTime(10, 15)},   {QTime(8, 5), Hours, u"10"_qs, QTime(10, 5)},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.keys.toStdString());
        edit->setTime(c.shown);
        edit->window()->setFocus();
        // "HH:mm" reads left to right: the caret between the hour's digits or the minutes'.
        QTest::mouseClick(line, Qt::LeftButton, {}, PointAt(*line, c.clicked == Hours ? 1 : 4));
        QCoreApplication::processEvents();
        for (const QChar key : c.keys)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(key.unicode()), QString(key), Qt::NoModifier);
        EXPECT_EQ(edit->time(), c.typed) << edit->time().toString().toStdString();
    }
}

// A Gregorian date field reads year, month and day from left to right in a right-to-left form.
inline void ExpectYearFirst(QDateTimeEdit *edit)
{
    ASSERT_NE(edit, nullptr);
    edit->setDate(QDate(2024, 2, 29));
    auto *line = edit->findChild<QLineEdit *>();
    ASSERT_NE(line, nullptr);
    const QString shown = line->displayText();
    EXPECT_EQ(shown.indexOf(u"2024"_qs), 0) << shown.toStdString();
    const int left = line->cursorPositionAt(QPoint(1, line->height() / 2));
    const int right = line->cursorPositionAt(QPoint(line->width() - 2, line->height() / 2));
    EXPECT_LT(left, right) << "the text runs left to right";
}
} // namespace DateTyping
