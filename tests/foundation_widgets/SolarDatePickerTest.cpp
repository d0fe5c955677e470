/*
 * Drives TSolarDatePicker in a right-to-left window beside a QLineEdit that takes the focus away.
 * Covered: typing through the date mask with Latin and Persian digits, and per-part arrow and
 * Delete keys. Also covered: Ctrl+Return to switch between solar and Gregorian, Ctrl+D for today,
 * and the drop-down TCustomSolarCalendar with its placement and settings. The rest checks the
 * invalid-date message, the check on focus loss, and binding to a QDataWidgetMapper column of
 * Gregorian QDate values. Every message box goes to the answerer installed in SetUp, which records
 * the label text, and TearDown removes it.
 */
#include <gtest/gtest.h>

#include <QDataWidgetMapper>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/PropertyStore.h"
#include "foundation/SolarDatePickerRules.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVDForm.h"
#include "foundation/widgets/QVUI.h"
#include "foundation/widgets/SolarDatePicker.h"
#include "foundation/widgets/SolarMonthCalendar.h"
#include "support/DateTyping.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr TDateKind SOLAR = TDateKind::dkSolar;
constexpr TDateKind GREGORIAN = TDateKind::dkGregorian;

// A window with the picker and a second edit to move the focus to; every message box is
// answered at once and its text remembered.
class PickerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        // The picker and the edit have the window as parent, so the window deletes them; the raw
        // pointers do not own them.
        picker = new TSolarDatePicker(&window);
        other = new QLineEdit(&window);
        layout->addWidget(picker);
        layout->addWidget(other);
        window.setLayoutDirection(Qt::RightToLeft);
        // The answerer reads the label named by DialogLabelName, so the tests compare the exact
        // message text.
        Durvan::setDialogAnswerer([this](TQVDForm &box) {
            messages << box.findChild<QLabel *>(QString::fromUtf16(Durvan::DialogLabelName))->text();
        });
    }

    void TearDown() override { Durvan::setDialogAnswerer({}); }

    void showAndFocus()
    {
        window.show();
        window.activateWindow();
        // Key and focus tests need an active window. An ASSERT in this helper only returns from
        // the helper, not from the test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        picker->setFocus(Qt::OtherFocusReason);
        // processEvents delivers the focus change before the test starts typing.
        QApplication::processEvents();
    }

    QWidget window;
    TSolarDatePicker *picker = nullptr;
    QLineEdit *other = nullptr;
    QStringList messages;
};

// The solar message built with empty custom texts, the one expected for any impossible solar date
// here.
QString persianMessage()
{
    return Durvan::InvalidDateMessage(SOLAR, QString(), QString());
}
} // namespace

TEST_F(PickerTest, TypedDigitsBecomeADateUnderTheTypingMask)
{
    showAndFocus();
    picker->setAutoCheck(true);
    // Eight digits fill the year, month and day, with the slashes supplied by the mask. The letter
    // typed next is refused.
    QTest::keyClicks(picker, u"14020510"_s);
    EXPECT_EQ(picker->text(), u"1402/05/10"_s);
    QTest::keyClick(picker, Qt::Key_A);
    EXPECT_EQ(picker->text(), u"1402/05/10"_s);
    EXPECT_EQ(picker->Year(), 1402);
    EXPECT_EQ(picker->Month(), 5);
    EXPECT_EQ(picker->Day(), 10);
    EXPECT_EQ(picker->MonthName(), TPublicUtils::MonthName(SOLAR, 5));
    // 1402/05/10 was a Tuesday.
    EXPECT_EQ(picker->DayName(), TPublicUtils::WeekDayName(SOLAR, 4));
    EXPECT_FALSE(picker->YMDScript(TMonthType::mtAlphabet, u" "_s).isEmpty());
    picker->setText(u"1402/12/30"_s);
    // 1402/12/30 is an impossible date here, so YMDScript returns an empty string.
    EXPECT_TRUE(picker->YMDScript(TMonthType::mtAlphabet, u" "_s).isEmpty());
}

TEST_F(PickerTest, PartWiseKeysStepAndSelectTheParts)
{
    showAndFocus();
    picker->setProperty("MaskEnabled", true);
    picker->setText(u"1399/12/28"_s);
    // Position 9 lies in the day part of yyyy/mm/dd, so Up steps the day from 28 to 29 and then to
    // 30, selecting the part each time.
    picker->setCursorPosition(9);
    QTest::keyClick(picker, Qt::Key_Up);
    EXPECT_EQ(picker->text(), u"1399/12/29"_s);
    EXPECT_EQ(picker->selectedText(), u"29"_s);
    QTest::keyClick(picker, Qt::Key_Up);
    EXPECT_EQ(picker->text(), u"1399/12/30"_s);
    // Left selects the month part, and Delete blanks it to spaces, leaving the selection start at
    // 5, the first month column.
    QTest::keyClick(picker, Qt::Key_Left);
    EXPECT_EQ(picker->selectedText(), u"12"_s);
    QTest::keyClick(picker, Qt::Key_Delete);
    EXPECT_EQ(picker->text(), u"1399/  /30"_s);
    EXPECT_EQ(picker->selectionStart(), 5);
}

TEST_F(PickerTest, CtrlKeysSwitchTheCalendarAndFillToday)
{
    showAndFocus();
    picker->setText(u"1402/12/10"_s);
    // Ctrl+Return converts the text to the other calendar: solar 1402/12/10 becomes Gregorian
    // 2024/02/29, and a second press converts it back.
    QTest::keyClick(picker, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(picker->text(), u"2024/02/29"_s);
    EXPECT_EQ(picker->DateKind(), GREGORIAN);
    QTest::keyClick(picker, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(picker->text(), u"1402/12/10"_s);
    EXPECT_EQ(picker->DateKind(), SOLAR);

    picker->setText(u"1402/12/30"_s);
    // An impossible date cannot be converted, so the message is shown once and the kind stays
    // solar.
    QTest::keyClick(picker, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(messages, QStringList{persianMessage()});
    EXPECT_EQ(picker->DateKind(), SOLAR);

    QTest::keyClick(picker, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(picker->text(), picker->Today());
}

TEST_F(PickerTest, ABlankPickerDropsTheCalendarOnToday)
{
    showAndFocus();
    QSignalSpy clicked(picker, &TSolarDatePicker::OnButtonClick);
    picker->button()->click();
    EXPECT_EQ(clicked.count(), 1);
    ASSERT_NE(picker->SolarCalendar(), nullptr);
    ASSERT_NE(picker->DropDownWindow(), nullptr);
    EXPECT_TRUE(picker->DropDownWindow()->isVisible());
    // The drop-down has a fixed size of 219 by 172, and a blank field opens the calendar on today.
    EXPECT_EQ(picker->DropDownWindow()->size(), QSize(219, 172));
    EXPECT_EQ(picker->SolarCalendar()->OutDate(), picker->Today());
    // Below the field.
    EXPECT_EQ(picker->DropDownWindow()->y(), picker->mapToGlobal(QPoint(0, picker->height())).y());
    // Close only hides the drop-down, so DropDownWindow is still non-null afterwards.
    picker->Close();
    EXPECT_FALSE(picker->DropDownWindow()->isVisible());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PickerTest, AnImpossibleDateShowsTheMessageInsteadOfTheCalendar)
{
    showAndFocus();
    picker->setText(u"1402/12/30"_s);
    picker->Drop();
    // For an impossible date no drop-down window is created; only the message appears.
    EXPECT_EQ(picker->DropDownWindow(), nullptr);
    EXPECT_EQ(messages, QStringList{persianMessage()});

    messages.clear();
    picker->setDateKind(GREGORIAN);
    // For a Gregorian date, the EnglishInvalidDateMessage property supplies the text shown.
    picker->setProperty("EnglishInvalidDateMessage", u"No such day"_s);
    picker->setText(u"2023/02/29"_s);
    picker->Drop();
    EXPECT_EQ(messages, QStringList{u"No such day"_s});
}

TEST_F(PickerTest, DropDownNearTheRightScreenEdgeStaysOnTheScreen)
{
    const QRect screen = window.screen()->geometry();
    window.resize(300, 80);
    // The window's right edge sits on the screen's right edge, so a drop-down opened under the
    // picker has to be kept within the screen.
    window.move(screen.right() - 300 + 1, screen.top() + 50);
    showAndFocus();
    picker->Drop();
    ASSERT_NE(picker->DropDownWindow(), nullptr);
    const QRect drop = picker->DropDownWindow()->geometry();
    EXPECT_LE(drop.right(), screen.right());
    EXPECT_GE(drop.left(), screen.left());
    picker->Close();
}

TEST_F(PickerTest, AcceptingTheCalendarWritesItsDateAndCalendar)
{
    showAndFocus();
    picker->setText(u"1402/05/10"_s);
    picker->Drop();
    TCustomSolarCalendar *calendar = picker->SolarCalendar();
    ASSERT_NE(calendar, nullptr);
    calendar->ClickLayout();
    // Left moves the selection to the next day. The double-click accepts it, and the text comes
    // back as Gregorian 2023/08/02 with the kind switched to match.
    QTest::keyClick(calendar->grid(), Qt::Key_Left);
    QTest::mouseDClick(calendar->grid(), Qt::LeftButton, {},
                       calendar->cellRect(calendar->selectedCol(), calendar->selectedRow()).center());
    EXPECT_EQ(picker->text(), u"2023/08/02"_s);
    EXPECT_EQ(picker->DateKind(), GREGORIAN);
    EXPECT_FALSE(picker->DropDownWindow()->isVisible());
    EXPECT_TRUE(messages.isEmpty());

    // Enter on the grid accepts too; Esc leaves the text alone.
    picker->Drop();
    // Down moves one week, from 2023/08/02 to 2023/08/09, and Return accepts it.
    QTest::keyClick(picker->SolarCalendar()->grid(), Qt::Key_Down);
    QTest::keyClick(picker->SolarCalendar()->grid(), Qt::Key_Return);
    EXPECT_EQ(picker->text(), u"2023/08/09"_s);
    picker->Drop();
    QTest::keyClick(picker->SolarCalendar()->grid(), Qt::Key_Down);
    // Escape on the drop-down window closes it without writing the day selected by Down.
    QTest::keyClick(picker->DropDownWindow(), Qt::Key_Escape);
    EXPECT_FALSE(picker->DropDownWindow()->isVisible());
    EXPECT_EQ(picker->text(), u"2023/08/09"_s);
}

TEST_F(PickerTest, ASingleClickOnADayPicksItWhereTheFieldAsksForIt)
{
    showAndFocus();
    picker->setText(u"1402/05/10"_s);
    const auto clickNextDay = [this] {
        picker->Drop();
        TCustomSolarCalendar *calendar = picker->SolarCalendar();
        // 1402/05/10 is a Tuesday: the next day stands in the same week.
        const QRect next = calendar->cellRect(calendar->selectedCol() + 1, calendar->selectedRow());
        QTest::mouseClick(calendar->grid(), Qt::LeftButton, {}, next.center());
    };
    // By default a click only moves the choice; the calendar stays open.
    clickNextDay();
    EXPECT_EQ(picker->text(), u"1402/05/10"_s);
    EXPECT_TRUE(picker->DropDownWindow()->isVisible());
    picker->Close();

    picker->setPicksOnDayClick(true);
    clickNextDay();
    EXPECT_EQ(picker->text(), u"1402/05/11"_s);
    EXPECT_FALSE(picker->DropDownWindow()->isVisible());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PickerTest, TheProgramsTypingRefusesLettersAndPicksADayWithOneClick)
{
    showAndFocus();
    picker->setText(u"1402/05/10"_s);
    // useProgramTyping resets the text to the blank mask. DateTyping::ExpectProgramDateTyping then
    // carries out the typing checks.
    picker->useProgramTyping();
    EXPECT_TRUE(picker->text().isEmpty()) << "the typing mask starts blank";
    DateTyping::ExpectProgramDateTyping(picker);
    // The arrow keys step the part under the caret.
    picker->setCursorPosition(9);
    // Position 9 is in the day part, so Up steps the day.
    QTest::keyClick(picker, Qt::Key_Up);
    EXPECT_EQ(picker->text(), u"1402/05/12"_s);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PickerTest, PersianDigitsTypeTheDateAndAYearTakenAwayIsTypedAnew)
{
    showAndFocus();
    picker->setAutoCheck(true);
    // As a Persian keyboard sends them: text without a key code; a letter in between.
    for (const QChar c : u"۱۴۰۲س۰۵١٠"_s)
    {
        // Each character arrives as Key_unknown carrying only its text. The letter is refused, and
        // both digit forms end up as Latin digits.
        QTest::sendKeyEvent(QTest::Press, picker, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, picker, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    EXPECT_EQ(picker->text(), u"1402/05/10"_s);
    // The year is selected and erased, then 1403 is typed with a stray letter; only the year part
    // is refilled.
    picker->setSelection(0, 4);
    QTest::keyClick(picker, Qt::Key_Backspace);
    QTest::keyClicks(picker, u"14x03"_s);
    EXPECT_EQ(picker->text(), u"1403/05/10"_s);
}

TEST_F(PickerTest, LeavingWithAnImpossibleDateShowsTheMessageAndKeepsTheFocus)
{
    picker->setProperty("CheckInputOnExit", true);
    showAndFocus();
    ASSERT_TRUE(picker->hasFocus());
    // Solar month 02 has 31 days, so day 32 is refused on exit while day 31 passes.
    picker->setText(u"1402/02/32"_s);
    QSignalSpy exits(picker, &TSolarDatePicker::OnExit);
    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(messages, QStringList{persianMessage()});
    // A refused exit keeps the focus in the picker, emits no OnExit and leaves the text as typed.
    EXPECT_TRUE(picker->hasFocus());
    EXPECT_EQ(exits.count(), 0);
    EXPECT_EQ(picker->text(), u"1402/02/32"_s);

    messages.clear();
    picker->setText(u"1402/02/31"_s);
    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(exits.count(), 1);
}

TEST_F(PickerTest, FocusSelectsTheChosenPart)
{
    picker->setText(u"1402/05/10"_s);
    // SelectPartOnFocus chooses which part gaining focus selects; dptMonth gives "05".
    picker->setProperty("SelectPartOnFocus", QVariant::fromValue(TDatePartType::dptMonth));
    showAndFocus();
    EXPECT_EQ(picker->selectedText(), u"05"_s);
    // A click in the text selects the part it lands in.
    QPoint inYear(-1, picker->height() / 2);
    // Scans across the middle row for an x whose cursor position is 2, inside the year digits, and
    // clicks there.
    for (int x = 0; x < picker->width() && inYear.x() < 0; ++x)
    {
        if (picker->cursorPositionAt(QPoint(x, inYear.y())) == 2)
            inYear.setX(x);
    }
    ASSERT_GE(inYear.x(), 0);
    QTest::mouseClick(picker, Qt::LeftButton, {}, inYear);
    EXPECT_EQ(picker->selectedText(), u"1402"_s);
}

TEST_F(PickerTest, BoundDateFieldHoldsGregorianDates)
{
    QStandardItemModel model(1, 1);
    // The model holds a Gregorian QDate, which the picker shows as solar 1402/05/10. Because
    // DataFieldAutoSaveModified is on, 1402/05/11 is written back as 2023-08-02 when the focus
    // leaves.
    model.setData(model.index(0, 0), QDate(2023, 8, 1));
    QDataWidgetMapper mapper;
    mapper.setModel(&model);
    mapper.setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    picker->setDataSource(&mapper, 0);
    picker->setProperty("DataFieldAutoSaveModified", true);
    mapper.toFirst();
    EXPECT_EQ(picker->text(), u"1402/05/10"_s);
    showAndFocus();
    picker->setText(u"1402/05/11"_s);
    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(model.data(model.index(0, 0)).toDate(), QDate(2023, 8, 2));
}

TEST(TSolarDatePicker, StartsEmptyBorderlessAndTakesTheThemesFrameColour)
{
    QWidget form;
    auto *picker = new TSolarDatePicker(&form);
    EXPECT_TRUE(picker->text().isEmpty());
    EXPECT_FALSE(picker->ShowBorder());
    EXPECT_EQ(picker->DateKind(), SOLAR);
    // A blank picker reports year 0 and an empty month name.
    EXPECT_EQ(picker->Year(), 0);
    EXPECT_TRUE(picker->MonthName().isEmpty());
    picker->setShowDefaultDate(true);
    EXPECT_EQ(picker->text(), picker->Today());
    // Turning AutoCheck on clears the default date shown just before.
    picker->setAutoCheck(true);
    EXPECT_TRUE(picker->text().isEmpty());
    picker->setBorderColor(Qt::red);
    Durvan::ApplyThemeToControls(&form);
    // ApplyThemeToControls replaces the red border with the theme's colour.
    EXPECT_NE(picker->BorderColor(), QColor(Qt::red));
    picker->SetEnabled(false);
    // SetEnabled(false) disables both the picker and its button.
    EXPECT_FALSE(picker->button()->isEnabled());
    EXPECT_FALSE(picker->isEnabled());
}

TEST(TSolarDatePicker, TextIsReachedByNameAndReportsEveryChange)
{
    // Settings files and documents reach the box through its "Text" property.
    QWidget form;
    auto *picker = new TSolarDatePicker(&form);
    picker->setObjectName(u"txtDate"_s);
    QSignalSpy changes(picker, &TCustomButtonEdit::TextChanged);
    // Finds Text through the meta-object, the way name-based code reaches it, and requires it to
    // have a notify signal.
    const QMetaProperty text = picker->metaObject()->property(picker->metaObject()->indexOfProperty("Text"));
    ASSERT_TRUE(text.isValid());
    EXPECT_TRUE(text.hasNotifySignal());

    EXPECT_TRUE(picker->setProperty("Text", u"1402/05/11"_s));
    EXPECT_EQ(picker->text(), u"1402/05/11"_s);
    EXPECT_EQ(picker->Month(), 5);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.at(0).at(0).toString(), u"1402/05/11"_s);
    // IncDay also emits TextChanged, which makes the second recorded change.
    picker->IncDay(1);
    EXPECT_EQ(picker->property("Text").toString(), u"1402/05/12"_s);
    EXPECT_EQ(changes.size(), 2);

    PropertyStore store(QString(), u"FormMain"_s);
    // Binding to a PropertyStore item with an empty default writes that default into the picker.
    ASSERT_TRUE(store.addItem(picker, "Text", {u"txtDate.Text"_s, QVariant(QString())}));
    EXPECT_TRUE(picker->text().isEmpty()); // binding sets the default
}

TEST_F(PickerTest, TheDropDownTakesThePickersCalendarSettings)
{
    showAndFocus();
    picker->setColorStyle(TColorStyle::csPinkPink);
    // With a select brush set, the calendar reports csCustom while still holding the expected body
    // stop colour, together with the picker's month object, enabled days, kind and date.
    picker->setColorSelectBrush(QColor(0x12, 0x34, 0x56));
    picker->setProperty("MonthObject", QVariant::fromValue(TMonthObject::moComboBox));
    picker->setProperty("EnabledDays", QVariant::fromValue(TMonthCaptionSet(TMonthCaption::mcSaturday)));
    picker->setDateKind(GREGORIAN);
    picker->setText(u"2023/08/01"_s);
    picker->Drop();
    TCustomSolarCalendar *calendar = picker->SolarCalendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->ColorStyle(), TColorStyle::csCustom);
    EXPECT_EQ(calendar->ColorSelectBrush(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(calendar->ColorBodyStop(), Durvan::colorFromTColor(0xC1C1FF));
    EXPECT_EQ(calendar->MonthObject(), TMonthObject::moComboBox);
    EXPECT_EQ(calendar->EnabledDays(), TMonthCaptionSet(TMonthCaption::mcSaturday));
    EXPECT_EQ(calendar->DateKind(), GREGORIAN);
    EXPECT_EQ(calendar->OutDate(), u"2023/08/01"_s);
    picker->Close();
}
