// Nothing changes an amount or a number without the user: the operator beside an end field, what
// is typed into a number cell, and the invoice numbers under "new number with save", on the
// shipped sheet at 1366×768.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QWidgetAction>

#include "JourneyHarness.h"
#include "documents/DocumentCommands.h"
#include "documents/DocumentTexts.h"
#include "documents/Numbering.h"
#include "foundation/QVIniFile.h"
#include "foundation/SettingsKeys.h"
#include "foundation/widgets/ShellControls.h"
#include "sheet/Invoice.h"
#include "sheet/QVGrideModel.h"
#include "sheet/widgets/QVEC.h"
#include "sheet/widgets/QVECList.h"
#include "sheet/widgets/QVGride.h"
#include "sheet/widgets/QVGrideTab.h"
#include "shell/SheetSwitches.h"
#include "shell/commands/widgets/MainWindowDocument.h"
#include "shell/widgets/InvoicePage.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/MainWindowActions.h"
#include "shell/window_api/TAction.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;
using enum Journey::ShippedGoodsColumn;

class UserChosenAmountsJourney : public JourneyTest
{
protected:
    QTableView *grid() const { return window().gridTabs()->ActiveGride()->View(); }
    TQVGrideModel *lines() const { return window().gridTabs()->ActiveGride()->Model(); }

    // A click on the cell, as the user starts on it.
    void goTo(int col, int row) const
    {
        QTableView *view = grid();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row - 1, col)).center());
        view->setFocus();
    }
    void typeInto(int col, int row, const QString &text)
    {
        goTo(col, row);
        type(text);
        press(Qt::Key_Tab);
        settle();
    }

    // The end fields that show an operator beside them.
    QList<TQVEC *> fieldsWithSelector() const
    {
        QList<TQVEC *> found;
        for (TQVEC *field : window().findChildren<TQVEC *>())
        {
            if (field->isVisible() && field->CheckOpr() && field->CheckOpr()->isVisible())
                found.append(field);
        }
        return found;
    }

    // Under "new number with save" alone, the counter at 101.
    void numberOnSaveOnly()
    {
        Durvan::Numbering &numbering = windowHelpers().documentCommands->numbering();
        numbering.LoadProfile(0);
        Durvan::NumberingParts parts{};
        parts[0] = {static_cast<int>(Durvan::TNumbering::ntText), u"1405"_s};
        parts[1] = {static_cast<int>(Durvan::TNumbering::ntDash), QString()};
        parts[2] = {static_cast<int>(Durvan::TNumbering::ntIncrement), u"100"_s};
        numbering.setParts(parts);
        ASSERT_TRUE(numbering.SaveProfile().ok());
        const MainWindowActions &a = actions();
        for (TAction *rule : {a.actNewNumberNew, a.actNewNumberPrint, a.actNewNumberExport, a.actNewNumberForOneFile,
                              a.actNewNumberConfirm})
        {
            if (rule->isChecked())
                trigger(rule);
        }
        if (!a.actNewNumberSaveAs->isChecked())
            trigger(a.actNewNumberSaveAs);
        ASSERT_TRUE(a.actNewNumberSaveAs->isChecked());
    }
};

// One ordinary click on the operator of an end field near the bottom of the screen opens its
// menu and chooses nothing, even where the menu would open under the pointer; a click on an item
// of the open menu, or the keys, choose.
TEST_F(UserChosenAmountsJourney, OneClickOnAnOperatorChangesNothing)
{
    ASSERT_FALSE(startProgram());
    ASSERT_TRUE(window().IsSheetLoaded());
    typeInto(COUNT, 1, u"2"_s);
    typeInto(FEE, 1, u"1500"_s);
    const QString total = invoice().TotalText();
    ASSERT_EQ(total, u"3,300"_s);

    const QList<TQVEC *> fields = fieldsWithSelector();
    ASSERT_FALSE(fields.isEmpty()) << "the shipped sheet shows the payable amount's operator";
    const QRect screen = window().screen()->availableGeometry();
    for (TQVEC *field : fields)
    {
        SCOPED_TRACE(field->FieldName().toStdString());
        TQVECCheckOpr *selector = field->CheckOpr();
        QMenu *menu = selector->OprMenu();
        const TOpratorType before = selector->SelectedOpr();
        // The menu does not fit below the field: the case where it used to open under the pointer.
        EXPECT_GT(selector->mapToGlobal(QPoint(0, selector->height())).y() + menu->sizeHint().height(),
                  screen.bottom());
        const QPoint onSymbol(selector->MiddleWidth() / 2, selector->height() / 2);
        QTest::mousePress(selector, Qt::LeftButton, {}, onSymbol);
        QTest::mouseRelease(selector, Qt::LeftButton, {}, onSymbol);
        settle();
        EXPECT_EQ(selector->SelectedOpr(), before);
        EXPECT_EQ(invoice().TotalText(), total);
        ASSERT_TRUE(menu->isVisible()) << "the click opens the menu";
        EXPECT_FALSE(menu->geometry().contains(selector->mapToGlobal(onSymbol)))
            << "the menu opens clear of the pointer";
        snapshot(u"operator-menu-open"_s);

        // A click on an item chooses it.
        QAction *minus = menu->actions().at(static_cast<int>(TOpratorType::otMinus));
        auto *item = qobject_cast<QWidgetAction *>(minus)->defaultWidget();
        QTest::mouseClick(item, Qt::LeftButton, {}, item->rect().center());
        settle();
        EXPECT_FALSE(menu->isVisible());
        EXPECT_EQ(selector->SelectedOpr(), TOpratorType::otMinus);

        // The keys choose as well: back to the first operator the menu lists after "none".
        QTest::mouseClick(selector, Qt::LeftButton, {}, onSymbol);
        settle();
        ASSERT_TRUE(menu->isVisible());
        EXPECT_EQ(selector->SelectedOpr(), TOpratorType::otMinus);
        const QAction *wanted = menu->actions().at(static_cast<int>(before));
        for (int i = 0; i < menu->actions().size() && menu->activeAction() != wanted; ++i)
            press(Qt::Key_Down, Qt::NoModifier, menu);
        ASSERT_EQ(menu->activeAction(), wanted);
        press(Qt::Key_Return, Qt::NoModifier, menu);
        settle();
        EXPECT_EQ(selector->SelectedOpr(), before);
        EXPECT_EQ(invoice().TotalText(), total);
    }
}

// A small calculation typed into the count is the number it calculates, for the row and the
// sums; the cell shows what was typed. A letter is refused, and the user is told.
TEST_F(UserChosenAmountsJourney, SmallCalculationsTypedIntoTheCountAreCalculated)
{
    ASSERT_FALSE(startProgram());
    ASSERT_TRUE(window().IsSheetLoaded());
    typeInto(COUNT, 1, u"2x1500"_s);
    typeInto(FEE, 1, u"1000"_s);
    typeInto(COUNT, 2, u"2*3x4/2"_s);
    typeInto(FEE, 2, u"1500"_s);
    EXPECT_EQ(invoice().Cell(0, COUNT, 1), u"2x1500"_s);
    EXPECT_EQ(lines()->DisplayText(COUNT, 1), u"2x1500"_s);
    EXPECT_EQ(invoice().Cell(0, PRICE, 1), u"3000000"_s);
    EXPECT_EQ(invoice().Cell(0, COUNT, 2), u"2*3x4/2"_s);
    EXPECT_EQ(invoice().Cell(0, PRICE, 2), u"18000"_s);
    EXPECT_EQ(invoice().Cell(0, TOTAL, 2), u"19800"_s);
    EXPECT_EQ(lines()->FooterText(TOTAL), u"3,319,800"_s);
    snapshot(u"typed-calculations"_s);

    goTo(COUNT, 3);
    type(u"3"_s);
    QToolTip::hideText();
    type(u"a"_s);
    EXPECT_TRUE(QToolTip::isVisible()) << "a refused key is refused where the user sees it";
    EXPECT_FALSE(QToolTip::text().isEmpty());
    press(Qt::Key_Tab);
    settle();
    EXPECT_EQ(invoice().Cell(0, COUNT, 3), u"3"_s);
}

// With only "new number with save" ticked, each new invoice shows from the start the number
// its first save takes, never the one the invoice before took, and keeps it when saved again;
// Ctrl+N without saving uses no number; the first invoice of the next start shows the number
// Ctrl+N gives.
TEST_F(UserChosenAmountsJourney, EachNewInvoiceSavedTakesItsOwnNumber)
{
    ASSERT_FALSE(startProgram());
    ASSERT_TRUE(window().IsSheetLoaded());
    numberOnSaveOnly();
    press(Qt::Key_N, Qt::ControlModifier);
    settle();
    press(Qt::Key_N, Qt::ControlModifier);
    settle();

    QStringList numbers;
    QStringList shown;
    for (const QString &name : {u"اول"_s, u"دوم"_s})
    {
        SCOPED_TRACE(name.toStdString());
        shown << window().invoicePage()->numberBox()->text();
        typeInto(COUNT, 1, u"2"_s);
        typeInto(FEE, 1, u"1000"_s);
        const QString file = homeFile(u"Documents/"_s + name + u".qkf"_s);
        dialogs.saveNames = {file};
        press(Qt::Key_S, Qt::ControlModifier);
        settle();
        ASSERT_TRUE(QFile::exists(file)) << dialogs.messages.join(u'\n').toStdString();
        const Journey::DocumentReadBack saved = readDocument(file);
        ASSERT_TRUE(saved.ok) << saved.error.toStdString();
        numbers << saved.value(u"@Number"_s);
        EXPECT_EQ(invoice().Number(), numbers.last());

        typeInto(FEE, 1, u"2000"_s);
        press(Qt::Key_S, Qt::ControlModifier);
        settle();
        EXPECT_EQ(readDocument(file).value(u"@Number"_s), numbers.last()) << "saving again keeps the number";
        press(Qt::Key_N, Qt::ControlModifier);
        settle();
    }
    EXPECT_EQ(numbers, (QStringList{u"1405-101"_s, u"1405-102"_s}));
    EXPECT_EQ(shown, numbers) << "each invoice showed before its save the number the save took";

    stopProgram();
    ASSERT_FALSE(startProgram());
    ASSERT_TRUE(window().IsSheetLoaded());
    const QString atStart = invoice().Number();
    EXPECT_EQ(atStart, u"1405-103"_s) << "the first invoice of a start shows the number its save takes";
    EXPECT_EQ(window().invoicePage()->numberBox()->text(), atStart);
    press(Qt::Key_N, Qt::ControlModifier);
    settle();
    EXPECT_EQ(invoice().Number(), atStart) << "as Ctrl+N shows it";
}

// "New number with confirmation" was stored and shown but never asked: with it on, the first
// save under "new number with save" and the number button ask first; No draws nothing (the
// invoice takes the current number and the counter stays), Yes draws; with it off, nothing is
// asked.
TEST_F(UserChosenAmountsJourney, NewNumberWithConfirmationAsksBeforeDrawing)
{
    ASSERT_FALSE(startProgram());
    ASSERT_TRUE(window().IsSheetLoaded());
    numberOnSaveOnly();
    trigger(actions().actNewNumberConfirm);
    ASSERT_TRUE(actions().actNewNumberConfirm->isChecked());
    press(Qt::Key_N, Qt::ControlModifier);
    settle();
    const auto counter = [] {
        TQVIniFiles ini;
        EXPECT_TRUE(ini.LoadFromFile(Durvan::OptionsIniPath()).ok());
        return Durvan::ReadNumberingParts(ini, 0)[2].text;
    };
    const auto clickNewNumber = [this] {
        QWidget *button = window().invoicePage()->newNumberButton();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        settle();
    };
    const QString question = Durvan::DocumentTexts::NewNumberQuestion;
    EXPECT_EQ(invoice().Number(), u"1405-100"_s) << "a save that asks first cannot be foretold";

    // The first save asks; No: the invoice is saved with the current number, nothing is drawn.
    typeInto(COUNT, 1, u"2"_s);
    typeInto(FEE, 1, u"1000"_s);
    const QString file = homeFile(u"Documents/confirmed.qkf"_s);
    dialogs.saveNames = {file};
    const qsizetype asked = boxes().size();
    answerBoxes({u"btnNo"_s});
    press(Qt::Key_S, Qt::ControlModifier);
    settle();
    ASSERT_EQ(boxes().size(), asked + 1);
    EXPECT_EQ(boxes().last(), question);
    ASSERT_TRUE(QFile::exists(file)) << dialogs.messages.join(u'\n').toStdString();
    EXPECT_EQ(readDocument(file).value(u"@Number"_s), u"1405-100"_s);
    EXPECT_EQ(counter(), u"100"_s);

    struct Step
    {
        const char *what;
        bool confirm;
        QStringList answers;
        QString number;
        QString counter;
    };
    for (const Step &step : {Step{"Yes draws", true, {u"btnYes"_s}, u"1405-101"_s, u"101"_s},
                             Step{"No draws nothing", true, {u"btnNo"_s}, u"1405-101"_s, u"101"_s},
                             Step{"switched off, nothing is asked", false, {}, u"1405-102"_s, u"102"_s}})
    {
        SCOPED_TRACE(step.what);
        if (actions().actNewNumberConfirm->isChecked() != step.confirm)
            trigger(actions().actNewNumberConfirm);
        const qsizetype before = boxes().size();
        answerBoxes(step.answers);
        clickNewNumber();
        ASSERT_EQ(boxes().size(), before + step.answers.size());
        if (!step.answers.isEmpty())
        {
            EXPECT_EQ(boxes().last(), question);
        }
        EXPECT_EQ(invoice().Number(), step.number);
        EXPECT_EQ(window().invoicePage()->numberBox()->text(), step.number);
        EXPECT_EQ(counter(), step.counter);
    }

    // The setting decides, as a sheet's settings file sets it, whatever the switch shows.
    window().sheetSwitches().NewNumberConfirm = true;
    ASSERT_FALSE(actions().actNewNumberConfirm->isChecked());
    const qsizetype before = boxes().size();
    answerBoxes({u"btnNo"_s});
    clickNewNumber();
    ASSERT_EQ(boxes().size(), before + 1);
    EXPECT_EQ(boxes().last(), question);
    EXPECT_EQ(invoice().Number(), u"1405-102"_s);
    EXPECT_EQ(counter(), u"102"_s);
    snapshot(u"new-number-confirmed"_s);
}
} // namespace
