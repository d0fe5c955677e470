/*
 * Tests TQVEC, an end field with a caption, an editor chosen by its attribute letters and optional
 * companions, and TQVECList, which lays such fields out and groups them in rows. fieldWith builds
 * a shown 500-pixel-wide field with a fixed caption, so each test starts from a visible widget
 * with real geometry. The tests drive it with QTest keys and clicks and count OnChange and the key
 * signals with QSignalSpy. Message boxes are answered through setDialogAnswerer, which the test
 * that sets it resets at its end.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include "foundation/QVDialogRules.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVCheckBoxGroup.h"
#include "foundation/widgets/QVDForm.h"
#include "foundation/widgets/QVStdCtrls.h"
#include "sheet/FormulaContext.h"
#include "sheet/NumberCellTexts.h"
#include "sheet/ValueResolver.h"
#include "sheet/widgets/QVEC.h"
#include "sheet/widgets/QVECCheckOpr.h"
#include "sheet/widgets/QVECEditors.h"
#include "sheet/widgets/QVECList.h"
#include "support/DateTyping.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
std::unique_ptr<TQVEC> fieldWith(const QString &attrib, const QString &text = QString())
{
    auto field = std::make_unique<TQVEC>();
    field->setAttrib(attrib);
    field->setCaption(u"عنوان"_s);
    field->setText(text);
    // Only the width is fixed; the height stays as the kind sets it, which the height cases check.
    field->resize(500, field->height());
    // Shown so that visibility checks, focus and key events work.
    field->show();
    return field;
}

template <typename T>
bool editorIs(const TQVEC &field)
{
    return qobject_cast<T *>(field.Editor()) != nullptr;
}
} // namespace

TEST(QVEC, EachKindBuildsItsEditorAndCompanions)
{
    struct Case
    {
        QString attrib;
        bool (*editorCheck)(const TQVEC &);
        bool selector;
        bool checkBox;
        bool browse;
        bool clear;
        // Single-line kinds are 27 high, and the memo kinds "m", "v" and "w" are 80, 200 and 600.
        // "+" adds the operator selector, and "x" has a check box and no editor. "i" and "p" show
        // browse and clear buttons, while "t" and "s" show only clear.
        int height;
    } cases[] = {
        {u"n"_s, editorIs<TQVComboBox>, false, false, false, false, 27},
        {u"+"_s, editorIs<TQVComboBox>, true, false, false, false, 27},
        {u"f"_s, editorIs<TQVComboBox>, false, false, false, false, 27},
        {u"x"_s, [](const TQVEC &f) { return f.Editor() == nullptr; }, false, true, false, false, 27},
        {u"i"_s, editorIs<TQVComboBox>, false, false, true, true, 27},
        {u"p"_s, editorIs<TQVComboBox>, false, false, true, true, 27},
        {u"t"_s, editorIs<QLineEdit>, false, false, false, true, 27},
        {u"s"_s, editorIs<QDateTimeEdit>, false, false, false, true, 27},
        {u"r"_s, editorIs<QVECColorBox>, false, false, false, false, 27},
        {u"k"_s, editorIs<QVECFontBox>, false, false, false, false, 27},
        {u"m"_s, editorIs<TQVMemo>, false, false, false, false, 80},
        {u"v"_s, editorIs<TQVMemo>, false, false, false, false, 200},
        {u"w"_s, editorIs<TQVMemo>, false, false, false, false, 600},
        {u"c"_s, editorIs<TQVCheckBoxGroup>, false, false, false, false, 27},
    };
    for (const Case &c : cases)
    {
        const auto field = fieldWith(c.attrib);
        const QString what = c.attrib;
        EXPECT_TRUE(c.editorCheck(*field)) << qPrintable(what);
        EXPECT_EQ(field->CheckOpr() != nullptr, c.selector) << qPrintable(what);
        EXPECT_EQ(field->ChkPercent() != nullptr, c.checkBox) << qPrintable(what);
        // A button may exist and be hidden, so both the pointer and visibility must hold.
        EXPECT_EQ(field->BtnBrows() != nullptr && field->BtnBrows()->isVisible(), c.browse) << qPrintable(what);
        EXPECT_EQ(field->BtnReset() != nullptr && field->BtnReset()->isVisible(), c.clear) << qPrintable(what);
        EXPECT_EQ(field->height(), c.height) << qPrintable(what);
    }
}

TEST(QVEC, TypingIntoANumberFieldFormatsAndKeepsTheCaret)
{
    const auto field = fieldWith(u"+"_s);
    QSignalSpy changes(field.get(), &TQVEC::OnChange);
    auto *line = qobject_cast<QComboBox *>(field->Editor())->lineEdit();
    line->setFocus();
    // The "a" is refused and the digits are grouped by thousands, with the caret after the last
    // digit at 5. Text() keeps the ungrouped digits, and OnChange fires once per accepted key, 4
    // in all.
    QTest::keyClicks(line, u"12a34"_s);
    EXPECT_EQ(line->text(), u"1,234"_s);
    EXPECT_EQ(line->cursorPosition(), 5);
    EXPECT_EQ(field->Text(), u"1234"_s);
    EXPECT_EQ(changes.count(), 4);
    // Backspace at the end drops the "4", and with it the grouping, leaving the caret at 3.
    QTest::keyClick(line, Qt::Key_Backspace);
    EXPECT_EQ(line->text(), u"123"_s);
    EXPECT_EQ(line->cursorPosition(), 3);
}

// As in the grid, "1.2345" typed into an amount field became 1.24, rounded at every key.
TEST(QVEC, ADigitPastTheDecimalsIsRefusedNeverRoundedKeyByKey)
{
    const auto field = fieldWith(u"+"_s);
    auto *line = qobject_cast<QComboBox *>(field->Editor())->lineEdit();
    line->setFocus();
    // Clears any earlier tooltip, so the text checked below can only come from this typing.
    QToolTip::hideText();
    // With two decimals the "4" and "5" are refused, and the tooltip gives the limit of 2.
    QTest::keyClicks(line, u"1.2345"_s);
    EXPECT_EQ(line->text(), u"1.23"_s);
    EXPECT_EQ(field->Text(), u"1.23"_s);
    EXPECT_EQ(QToolTip::text(), Durvan::SheetTexts::NumberCellDecimals.arg(2));
    // A digit before the point still goes in; a selection typed over is replaced.
    line->setCursorPosition(0);
    QTest::keyClicks(line, u"2"_s);
    EXPECT_EQ(line->text(), u"21.23"_s);
    // Selects "23" in "21.23". Typing "567" puts "5" and "6" in its place and refuses "7" past the
    // two decimals, giving "21.56".
    line->setSelection(3, 2);
    QTest::keyClicks(line, u"567"_s);
    EXPECT_EQ(line->text(), u"21.56"_s);
}

TEST(QVEC, PassesTheEditorsKeyEventsOn)
{
    const auto field = fieldWith(u"+"_s);
    QSignalSpy downs(field.get(), &TQVEC::OnKeyDown);
    QSignalSpy presses(field.get(), &TQVEC::OnKeyPress);
    QSignalSpy ups(field.get(), &TQVEC::OnKeyUp);
    auto *line = qobject_cast<QComboBox *>(field->Editor())->lineEdit();
    line->setFocus();
    // Both keys reach OnKeyDown and OnKeyUp, but only the accepted "1" reaches OnKeyPress.
    QTest::keyClicks(line, u"1a"_s);
    EXPECT_EQ(downs.count(), 2);
    EXPECT_EQ(ups.count(), 2);
    ASSERT_EQ(presses.count(), 1) << "a key the number field refuses is not passed on as typed";
    EXPECT_EQ(presses.first().first().value<QChar>(), u'1');
}

TEST(QVEC, SelectorAndFieldStayInStep)
{
    const auto field = fieldWith(u"+"_s, u"9"_s);
    QSignalSpy selects(field.get(), &TQVEC::OnSelectOpr);
    // x 50 is past the operator part, so the click toggles percent and emits OnSelectOpr once.
    QTest::mouseClick(field->CheckOpr(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 13));
    EXPECT_TRUE(field->Percent());
    EXPECT_EQ(selects.count(), 1);
    // setCurOpr takes the symbol character; U+00F7 selects otDiv.
    field->setCurOpr(QString(QChar(0x00F7)));
    EXPECT_EQ(field->CheckOpr()->SelectedOpr(), TOpratorType::otDiv);

    // ":" makes a result field with a disabled editor. A leading "d" disables the selector and the
    // caption box as well.
    const auto result = fieldWith(u":"_s);
    EXPECT_FALSE(result->Editor()->isEnabled());
    const auto disabled = fieldWith(u"d+"_s);
    EXPECT_FALSE(disabled->CheckOpr()->isEnabled());
    EXPECT_FALSE(disabled->CaptionBox()->isEnabled());
}

TEST(QVEC, ClearButtonAsksBeforeEmptyingAPath)
{
    // The field holds the path with a trailing separator. Cancel keeps "/tmp/x/", and Ok clears it
    // down to "/".
    const auto field = fieldWith(u"p"_s, u"/tmp/x"_s);
    Durvan::setDialogAnswerer([](TQVDForm &box) {
        box.findChild<QPushButton *>(Durvan::DialogButtonName(Durvan::mrCancel))->click();
    });
    field->BtnReset()->click();
    EXPECT_EQ(field->Text(), u"/tmp/x/"_s);
    Durvan::setDialogAnswerer([](TQVDForm &box) {
        box.findChild<QPushButton *>(Durvan::DialogButtonName(Durvan::mrOk))->click();
    });
    field->BtnReset()->click();
    EXPECT_EQ(field->Text(), u"/"_s);
    // Reset so no later test gets this answerer.
    Durvan::setDialogAnswerer({});
}

TEST(QVEC, ThemeColoursTheFieldAndItsEditor)
{
    const auto field = fieldWith(u"+"_s);
    field->ApplyTheme(TQVTheme::mtDark);
    // The editor's base is the panel colour shifted by 15, so it stands out from the panel.
    const TColor panel = Durvan::ThemeColorOf(Durvan::trFieldPanel, TQVTheme::mtDark);
    EXPECT_EQ(field->palette().color(QPalette::Window), Durvan::colorFromTColor(panel));
    EXPECT_EQ(field->Editor()->palette().color(QPalette::Base),
              Durvan::colorFromTColor(Durvan::ShiftECColor(panel, 15)));
    field->ApplyTheme(TQVTheme::mtWhite);
    EXPECT_EQ(field->CaptionBox()->palette().color(QPalette::Text), QColor(Qt::black));
    // With "e" among the attributes the caption gets the 0xAA7700 colour instead of black.
    const auto editable = fieldWith(u"ne"_s);
    EXPECT_EQ(editable->CaptionBox()->palette().color(QPalette::Text), Durvan::colorFromTColor(0xAA7700));
}

TEST(QVECList, RowsHoldTheirFieldsAndHideWithThem)
{
    Durvan::TCalcValues values;
    MemoryValueResolver resolver(values);
    resolver.setValue(u"show"_s, u"1"_s);
    const FormulaContext context{resolver, values};
    EndCalcFieldList fields;
    fields.SetFormulaContext(&context);
    TQVECList list(fields);
    list.resize(600, 400);
    // Each field shows only while "show" is 1. With these five attributes the first row box takes
    // four fields and the fifth stands alone, so the list's height is the row's height plus that
    // field's.
    for (const QString &attrib : {u"g+"_s, u"+"_s, u"+"_s, u"g+"_s, u"+"_s})
        list.AddItem(u"f"_s, u"c"_s, QString(), attrib, u"show:1"_s, 100, 0);
    list.show();
    auto *row = list.findChild<TGroupBox *>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Fields().size(), 4);
    EXPECT_EQ(list.ItemsHeight(), row->height() + list.Item(4)->height());
    // Side by side from the right edge.
    EXPECT_GT(list.Item(0)->x(), list.Item(1)->x());

    // With "show" at 0 every field hides, so the row hides with them and the height drops to 0.
    // With nothing visible, OnSort is not emitted.
    resolver.setValue(u"show"_s, u"0"_s);
    QSignalSpy sorted(&list, &TQVECList::OnSort);
    list.UpdateVisiblesByVisibleLogics();
    EXPECT_EQ(sorted.count(), 0); // nothing left to stack
    EXPECT_FALSE(row->isVisible());
    EXPECT_EQ(list.ItemsHeight(), 0);
    // Clear removes the row boxes along with the fields.
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.findChild<TGroupBox *>(), nullptr);
}

TEST(QVEC, TimeFieldShowsHoursBeforeMinutes)
{
    const auto field = fieldWith(u"s"_s, u"14:30"_s);
    auto *picker = qobject_cast<QDateTimeEdit *>(field->Editor());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->text(), u"14:30"_s);
    // The picker stays left-to-right, so hours come before minutes. DateTyping checks that this
    // still holds after the field turns right-to-left.
    EXPECT_EQ(picker->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(field->Text(), u"14:30"_s);
    field->setLayoutDirection(Qt::RightToLeft);
    DateTyping::ExpectHoursFirst(picker);
}

// An end field's time box ignored digits typed after a click, as the tax editor's issue time did.
TEST(QVEC, TimeFieldTakesTypedDigits)
{
    const auto field = fieldWith(u"s"_s, u"14:30"_s);
    field->setLayoutDirection(Qt::RightToLeft);
    // The window must be active for typed digits to reach the picker.
    field->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(field.get()));
    DateTyping::ExpectTimeTypedByDigits(qobject_cast<QDateTimeEdit *>(field->Editor()));
    EXPECT_EQ(field->Text(), u"10:05"_s) << "the field holds what was typed last";
}

TEST(QVEC, DateFieldIsTypedAsEveryDateOfTheProgram)
{
    const auto field = fieldWith(u"t"_s);
    field->setLayoutDirection(Qt::RightToLeft);
    // The "t" editor is the program's solar date picker; the shared typing check types a date and
    // the field's text follows it.
    DateTyping::ExpectProgramDateTyping(qobject_cast<TSolarDatePicker *>(field->Editor()));
    EXPECT_EQ(field->Text(), u"1402/05/11"_s);
}

TEST(QVEC, UserEditsOfCheckBoxesAndGroupsReachTheField)
{
    const auto paid = fieldWith(u"x"_s, u"false"_s);
    QSignalSpy paidChanges(paid.get(), &TQVEC::OnChange);
    // Clicking the caption toggles an "x" field's check box, and the field's text becomes "true".
    QTest::mouseClick(paid->CaptionBox(), Qt::LeftButton); // the caption toggles the box
    EXPECT_EQ(paid->Text(), u"true"_s);
    EXPECT_TRUE(paid->ChkPercent()->isChecked());
    EXPECT_EQ(paidChanges.count(), 1);

    // "#" gives a multi-choice group and "~" marks a checked item. Checking item 2 as well gives
    // "5": 1 for item 0 plus 4 for item 2.
    const auto days = fieldWith(u"c"_s, u"#a~,b,c"_s);
    auto *group = qobject_cast<TQVCheckBoxGroup *>(days->Editor());
    ASSERT_EQ(group->Count(), 3);
    QSignalSpy dayChanges(days.get(), &TQVEC::OnChange);
    group->SetItemChecked(2, true);
    EXPECT_EQ(days->Text(), u"5"_s);
    EXPECT_GE(dayChanges.count(), 1);

    // "^" turns the group into a single choice, and the first item starts checked.
    days->setText(u"^x,y"_s); // a fixed list: one choice at a time
    EXPECT_FALSE(group->MultiSelect());
    EXPECT_EQ(group->Count(), 2);
    EXPECT_TRUE(group->GetItemChecked(0));
}

TEST(QVEC, ListKindSwitchesBetweenFixedAndTypedCombo)
{
    // "^" builds a fixed combo and "#" an editable one, and "~" marks the current item. setText
    // rebuilds the editor, so the pointer is fetched again.
    const auto kind = fieldWith(u"nl"_s, u"^a,b~"_s);
    auto *combo = qobject_cast<QComboBox *>(kind->Editor());
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(combo->currentText(), u"b"_s);
    kind->setText(u"#c,d~"_s);
    combo = qobject_cast<QComboBox *>(kind->Editor());
    EXPECT_TRUE(combo->isEditable());
    EXPECT_EQ(combo->currentText(), u"d"_s);
    QSignalSpy changes(kind.get(), &TQVEC::OnChange);
    // Emitted as a user pick, it sets the field to the first item and fires OnChange once.
    combo->activated(0);
    EXPECT_EQ(kind->Text(), u"c"_s);
    EXPECT_EQ(changes.count(), 1);
}

TEST(QVECList, ClearingWhileAnEditorHasTheFocusTouchesNoFreedField)
{
    EndCalcFieldList fields;
    TQVECList list(fields);
    list.AddItem(u"a"_s, u"c"_s, u"1"_s, u"+"_s, QString(), 100, 0);
    list.AddItem(u"b"_s, u"c"_s, u"x"_s, u"m"_s, QString(), 100, 0);
    list.show();
    list.activateWindow();
    // An editor has the focus when Clear frees its field. Adding a new item afterwards must still
    // work.
    qobject_cast<QComboBox *>(list.Item(0)->Editor())->lineEdit()->setFocus();
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    list.AddItem(u"c"_s, u"c"_s, u"2"_s, u"+"_s, QString(), 100, 0);
    EXPECT_EQ(list.Item(0)->Text(), u"2"_s);
}

TEST(QVEC, FirstClickSelectsTheWholeNumberAndLightsTheEditor)
{
    const auto field = fieldWith(u"+"_s, u"12345"_s);
    field->ApplyTheme(TQVTheme::mtWhite);
    field->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(field.get()));
    auto *line = qobject_cast<QComboBox *>(field->Editor())->lineEdit();
    // The first click selects the whole grouped number and paints the editor in the field's
    // in-edit colour. The second click only places the caret.
    QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(line->selectedText(), u"12,345"_s);
    EXPECT_EQ(field->Editor()->palette().color(QPalette::Base),
              Durvan::colorFromTColor(field->Field().EditorColorInEdit()));
    QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(line->selectedText(), QString()); // only the first click selects everything
}

// A screen reader reads the payable: each field's input answers with its caption and value.
TEST(QVECAccessibility, FieldsAnswerWithCaptionAndValue)
{
    // The accessible name is the caption and the value is the text as shown, so "12500" reads as
    // "12,500". For a combo its line edit is the input that is queried.
    const struct
    {
        QString attrib;
        QString text;
        QString value;
    } cases[] = {{u"+"_s, u"12500"_s, u"12,500"_s}, {u"n"_s, u"نقد"_s, u"نقد"_s}};
    for (const auto &c : cases)
    {
        const auto field = fieldWith(c.attrib, c.text);
        QWidget *input = field->Editor();
        if (auto *combo = qobject_cast<QComboBox *>(input); combo && combo->lineEdit())
            input = combo->lineEdit();
        ASSERT_NE(input, nullptr) << c.attrib.toStdString();
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(input);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->text(QAccessible::Name), u"عنوان"_s) << c.attrib.toStdString();
        EXPECT_EQ(reader->text(QAccessible::Value), c.value) << c.attrib.toStdString();
    }
}
