/*
 * Drives the calculator window with key and mouse clicks and checks what it shows and what it
 * writes back. Return-mode calls to ShowCalculator take their starting number from the focused
 * control: a line edit, an editable combo, a spin box or a grid cell's editor. Return then writes
 * the result through that control. A fixture builds the main window to check the F2 and Ctrl+F2
 * actions and the kept calculator's history, while parameterised suites map keys to buttons and
 * standalone calculators check key highlighting and window height.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include "ShellFakes.h"
#include "app/MainWindowWiring.h"
#include "sheet/Invoice.h"
#include "shell/startup/StartupParams.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/TAction.h"
#include "toolwindows/widgets/CalculatorParts.h"
#include "toolwindows/widgets/UnitFormCalculator.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The calculator a return-mode showing made for host (not the kept one).
TfrmCalculator *openedCalculator(QWidget &host)
{
    // Takes the first visible calculator under host that FromExistWindow does not flag; nullptr
    // when there is none, which the caller turns into a failed ASSERT.
    for (TfrmCalculator *calculator : host.findChildren<TfrmCalculator *>())
    {
        if (calculator->isVisible() && !calculator->FromExistWindow())
            return calculator;
    }
    return nullptr;
}

void typeKeys(QWidget *calculator, const QString &keys)
{
    QTest::keyClicks(calculator, keys);
}

QStringList lineTexts(TfrmCalculator &calculator)
{
    QStringList texts;
    // Collects each history line's text in model order, so whole lists can be compared at once.
    for (const CalculatorModel::Line &line : calculator.model().lines())
        texts.append(line.text);
    return texts;
}

// One control kind: make builds it under the host, read gives back what it shows, and expected is
// that value after the calculator multiplies it by 2.
struct ControlCase
{
    const char *name;
    std::function<QWidget *(QWidget *parent)> make;
    std::function<QString(QWidget *control)> read;
    QString expected;
};

class CalculatorIntoControl : public ::testing::TestWithParam<ControlCase>
{
};

// F2's calculator starts from the control's number, and "=" writes the result through the
// control's own setter.
TEST_P(CalculatorIntoControl, WritesTheResultBack)
{
    const ControlCase &c = GetParam();
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    // The control is made inside host and focused before ShowCalculator, because the calculator
    // takes its starting number from the focused control.
    QWidget *control = c.make(&host);
    layout->addWidget(control);
    host.show();
    control->setFocus();
    TfrmCalculator *calculator = TfrmCalculator::ShowCalculator(&host, true, TCalculatorMode::cmReturnValue, nullptr);
    ASSERT_TRUE(calculator);
    EXPECT_TRUE(calculator->isModal());
    // Starting from the control's number, "*2" doubles it: 1,250 gives 2,500, 1250.5 gives 2501
    // and 12 gives 24, as the cases expect.
    typeKeys(calculator, u"*2"_s);
    QTest::keyClick(calculator, Qt::Key_Return);
    // Return closes the modal calculator; only after that is the control read back.
    EXPECT_FALSE(calculator->isVisible());
    EXPECT_EQ(c.read(control), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Controls, CalculatorIntoControl,
    ::testing::Values(
        ControlCase{"LineEdit", [](QWidget *p) { return new QLineEdit(u"1,250"_s, p); },
                    [](QWidget *w) { return static_cast<QLineEdit *>(w)->text(); }, u"2,500"_s},
        ControlCase{"EditableCombo",
                    [](QWidget *p) {
                        auto *combo = new QComboBox(p);
                        combo->setEditable(true);
                        combo->setEditText(u"1,250"_s);
                        return combo;
                    },
                    [](QWidget *w) { return static_cast<QComboBox *>(w)->currentText(); }, u"2,500"_s},
        ControlCase{"DoubleSpinBox",
                    [](QWidget *p) {
                        auto *spin = new QDoubleSpinBox(p);
                        spin->setRange(0, 100000);
                        spin->setValue(1250.5);
                        return spin;
                    },
                    [](QWidget *w) { return QString::number(static_cast<QDoubleSpinBox *>(w)->value()); }, u"2501"_s},
        ControlCase{"SpinBox",
                    [](QWidget *p) {
                        auto *spin = new QSpinBox(p);
                        spin->setRange(0, 1000);
                        spin->setValue(12);
                        return spin;
                    },
                    [](QWidget *w) { return QString::number(static_cast<QSpinBox *>(w)->value()); }, u"24"_s}),
    [](const ::testing::TestParamInfo<ControlCase> &info) { return std::string(info.param.name); });

TEST(CalculatorWindow, WritesIntoAGridCellsEditor)
{
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    QStandardItemModel model(2, 2);
    model.setData(model.index(1, 1), u"1,250"_s);
    auto *grid = new QTableView(&host);
    grid->setModel(&model);
    layout->addWidget(grid);
    host.show();
    // Opening the cell's editor puts a QLineEdit inside the viewport; focusing it makes it the
    // control the calculator reads from and writes to.
    grid->edit(model.index(1, 1));
    auto *editor = grid->viewport()->findChild<QLineEdit *>();
    ASSERT_TRUE(editor);
    editor->setFocus();
    TfrmCalculator *calculator = TfrmCalculator::ShowCalculator(&host, true, TCalculatorMode::cmReturnValue, nullptr);
    // The grouping comma of 1,250 is dropped from the calculator's input.
    EXPECT_EQ(calculator->model().CurInput(), u"1250"_s);
    typeKeys(calculator, u"*2"_s);
    QTest::keyClick(calculator, Qt::Key_Return);
    EXPECT_EQ(editor->text(), u"2,500"_s);
    // The grid takes the editor's text as its own when the edit ends.
    QTest::keyClick(editor, Qt::Key_Return);
    // Pending events run so the committed text reaches the model before it is checked.
    QApplication::processEvents();
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), u"2,500"_s);
}

TEST(CalculatorWindow, ControlGoneMeanwhileGetsNothing)
{
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    auto *edit = new QLineEdit(u"40"_s, &host);
    layout->addWidget(edit);
    host.show();
    edit->setFocus();
    TfrmCalculator *calculator = TfrmCalculator::ShowCalculator(&host, true, TCalculatorMode::cmReturnValue, nullptr);
    // The focused control is destroyed while the calculator is still open; Return must then only
    // close the calculator, with nothing left to write into.
    delete edit;
    typeKeys(calculator, u"+2"_s);
    QTest::keyClick(calculator, Qt::Key_Return);
    EXPECT_FALSE(calculator->isVisible());
}

TEST(CalculatorWindow, ResultThatIsNotANumberIsNotWritten)
{
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    // A 1 followed by 300 zeros; typing "*" and the same number asks for 10^600, and the edit must
    // keep its own text when that result is not written.
    const QString huge = u"1"_s + QString(300, u'0');
    auto *edit = new QLineEdit(huge, &host);
    layout->addWidget(edit);
    host.show();
    edit->setFocus();
    TfrmCalculator *calculator = TfrmCalculator::ShowCalculator(&host, true, TCalculatorMode::cmReturnValue, nullptr);
    typeKeys(calculator, u"*"_s + huge);
    QTest::keyClick(calculator, Qt::Key_Return);
    EXPECT_EQ(edit->text(), huge);
}

// The main window's actions: F2 for the focused control, Ctrl+F2 for the kept calculator.
class CalculatorInWindow : public ::testing::Test
{
protected:
    void SetUp() override { FreshSettingsFolder(); }

    // Declared before madeWindow, so these already exist when MakeMainWindow is handed references
    // to them.
    Durvan::TStartupState state;
    FakePrompts prompts;
    Invoice invoice;
    const std::unique_ptr<TfrmDurvanMain> madeWindow = MakeMainWindow(TShellServices{}, invoice, state, prompts).window;
    // Bound after madeWindow is initialised, so the tests can use the window without
    // dereferencing.
    TfrmDurvanMain &window = *madeWindow;
};

TEST_F(CalculatorInWindow, F2OnALineEditOfTheWindowWritesIntoIt)
{
    // F2 opens a calculator for the focused control, and Ctrl+F2 opens the kept one.
    EXPECT_EQ(window.actions().actCalculatorWithEdit->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(window.actions().actCalculator->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F2));
    window.show();
    auto *edit = window.findChild<QLineEdit *>(u"edtNumber"_s);
    ASSERT_TRUE(edit);
    edit->setText(u"1,250"_s);
    edit->setFocus();
    window.actions().actCalculatorWithEdit->trigger();
    // The return-mode calculator, told apart from the kept one by FromExistWindow.
    TfrmCalculator *calculator = openedCalculator(window);
    ASSERT_TRUE(calculator);
    EXPECT_EQ(calculator->model().CurInput(), u"1250"_s);
    typeKeys(calculator, u"*2"_s);
    QTest::keyClick(calculator, Qt::Key_Return);
    EXPECT_EQ(edit->text(), u"2,500"_s);
}

TEST_F(CalculatorInWindow, EscHidesTheKeptCalculatorWithItsHistory)
{
    window.actions().actCalculator->trigger();
    // The kept calculator is the window's child named Calculator, and it stays on top.
    auto *calculator = window.findChild<TfrmCalculator *>(u"Calculator"_s);
    ASSERT_TRUE(calculator && calculator->isVisible());
    EXPECT_TRUE(calculator->windowFlags() & Qt::WindowStaysOnTopHint);
    typeKeys(calculator, u"5+6"_s);
    // Escape only hides the kept calculator; triggering the action again shows the same object.
    QTest::keyClick(calculator, Qt::Key_Escape);
    EXPECT_FALSE(calculator->isVisible());
    window.actions().actCalculator->trigger();
    EXPECT_TRUE(calculator->isVisible());
    // The history stays; the unfinished input does not.
    EXPECT_EQ(lineTexts(*calculator), (QStringList{u"   5"_s, u"+  0"_s}));
    // "=" starts again from the result.
    typeKeys(calculator, u"4"_s);
    // Return gives 5 + 4 = 9, the 6 having been dropped, and leaves only the result line with no
    // pending calculations.
    QTest::keyClick(calculator, Qt::Key_Return);
    EXPECT_EQ(lineTexts(*calculator), QStringList{u"   9"_s});
    EXPECT_TRUE(calculator->model().CalcList().empty());
}

TEST_F(CalculatorInWindow, PercentFirstBeeps)
{
    window.actions().actCalculator->trigger();
    auto *calculator = window.findChild<TfrmCalculator *>(u"Calculator"_s);
    QSignalSpy beeps(calculator, &TfrmCalculator::beeped);
    // A percent with nothing to take it of beeps; then 8+5% gives 8 plus 5% of 8, which is 8.4,
    // with no further beep.
    typeKeys(calculator, u"%"_s);
    EXPECT_EQ(beeps.count(), 1);
    typeKeys(calculator, u"8+5%"_s);
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(calculator->resultCaption(), u"8.4"_s);
}

// One keyboard sequence and the result caption it must leave.
struct KeyCase
{
    const char *name;
    std::function<void(QWidget *)> keys;
    QString result;
};

class CalculatorKeys : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(CalculatorKeys, ActAsTheirButtons)
{
    // A calculator with no parent and no mode is enough to check key handling.
    TfrmCalculator calculator;
    calculator.show();
    GetParam().keys(&calculator);
    EXPECT_EQ(calculator.resultCaption(), GetParam().result) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Map, CalculatorKeys,
    ::testing::Values(KeyCase{"Backspace",
                              [](QWidget *w) {
                                  QTest::keyClicks(w, u"123"_s);
                                  // Backspace removes the last digit of 123, leaving 12.
                                  QTest::keyClick(w, Qt::Key_Backspace);
                              },
                              u"12"_s},
                      KeyCase{"SpaceTypesThreeZeros",
                              [](QWidget *w) {
                                  QTest::keyClicks(w, u"7"_s);
                                  // Space appends three zeros to the entry, so 7 becomes 7,000.
                                  QTest::keyClick(w, Qt::Key_Space);
                              },
                              u"7,000"_s},
                      KeyCase{"CtrlTypesThreeZeros",
                              [](QWidget *w) {
                                  QTest::keyClicks(w, u"2"_s);
                                  // A lone press of Control does the same, so 2 becomes 2,000.
                                  QTest::keyClick(w, Qt::Key_Control);
                              },
                              u"2,000"_s},
                      KeyCase{"StarAndSlash", [](QWidget *w) { QTest::keyClicks(w, u"9/3*4"_s); }, u"12"_s},
                      KeyCase{"DeleteClearsTheEntry",
                              [](QWidget *w) {
                                  QTest::keyClicks(w, u"8+2"_s);
                                  // Delete drops only the entry 2, so the caption falls back to 8.
                                  QTest::keyClick(w, Qt::Key_Delete);
                              },
                              u"8"_s},
                      KeyCase{"ShiftDeleteClearsAll",
                              [](QWidget *w) {
                                  QTest::keyClicks(w, u"8+2"_s);
                                  QTest::keyClick(w, Qt::Key_Delete, Qt::ShiftModifier);
                              },
                              u"0"_s},
                      KeyCase{"PageKeysAndParentheses",
                              [](QWidget *w) {
                                  // PageUp and PageDown act as ( and ), so (2+3)*(4+1) gives 25.
                                  QTest::keyClick(w, Qt::Key_PageUp);
                                  QTest::keyClicks(w, u"2+3"_s);
                                  QTest::keyClick(w, Qt::Key_PageDown);
                                  QTest::keyClicks(w, u"*(4+1)"_s);
                              },
                              u"25"_s},
                      KeyCase{"OtherKeysDoNothing", [](QWidget *w) { QTest::keyClicks(w, u"6a=x"_s); }, u"6"_s}),
    [](const ::testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

TEST(CalculatorWindow, PressedKeysLightUpUntilTheTimerGivesTheirColourBack)
{
    TfrmCalculator calculator;
    calculator.show();
    TCalcKey *seven = calculator.key(u"7"_s);
    TCalcKey *plus = calculator.key(u"+"_s);
    // A click and a key both light their button, and each waits in press order to be released.
    QTest::mouseClick(seven, Qt::LeftButton);
    QTest::keyClicks(&calculator, u"+"_s);
    EXPECT_EQ(seven->Color(), TCalcKey::PressedColor);
    EXPECT_EQ(plus->Color(), TCalcKey::PressedColor);
    // releaseOldestKey gives colours back in press order: 7 first, then +.
    calculator.releaseOldestKey();
    EXPECT_EQ(seven->Color(), seven->NormalColor());
    EXPECT_EQ(plus->Color(), TCalcKey::PressedColor);
    calculator.releaseOldestKey();
    EXPECT_EQ(plus->Color(), plus->NormalColor());
    // Digit and operator keys have different normal colours, so each restore is checked against
    // its own key.
    EXPECT_NE(seven->NormalColor(), plus->NormalColor());
    // The pending + does not change the shown result, which stays 7.
    EXPECT_EQ(calculator.model().resultText(), u"7"_s);
}

TEST(CalculatorWindow, LongHistoryGrowsTheWindowUntilCleared)
{
    TfrmCalculator calculator;
    calculator.show();
    // A shown calculator starts at the fixed client width and the initial height.
    EXPECT_EQ(calculator.width(), TfrmCalculator::ClientWidth);
    EXPECT_EQ(calculator.height(), TfrmCalculator::InitialClientHeight);
    // Six pending additions add enough history lines to grow the window; only the height changes.
    QTest::keyClicks(&calculator, u"1+2+3+4+5+6+"_s);
    EXPECT_GT(calculator.height(), TfrmCalculator::InitialClientHeight);
    EXPECT_EQ(calculator.width(), TfrmCalculator::ClientWidth);
    // Shift+Delete clears everything and shrinks the window back to its initial height.
    QTest::keyClick(&calculator, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(calculator.height(), TfrmCalculator::InitialClientHeight);

    // Without the automatic height the list scrolls, its thumb showing.
    calculator.menuAction(u"actAutoHeight"_s)->setChecked(false);
    QTest::keyClicks(&calculator, u"1+2+3+4+5+6+7+"_s);
    EXPECT_EQ(calculator.height(), TfrmCalculator::InitialClientHeight);
    auto *thumb = calculator.findChild<QWidget *>(u"pnlScrollDisplay"_s);
    ASSERT_TRUE(thumb);
    EXPECT_TRUE(thumb->isVisible());
    // The thumb ends at the last pixel row of its parent, since bottom() is top plus height minus
    // one.
    EXPECT_EQ(thumb->geometry().bottom(), thumb->parentWidget()->height() - 1);
}
} // namespace
