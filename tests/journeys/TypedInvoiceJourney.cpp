#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include <iostream>

#include "JourneyHarness.h"
#include "books/widgets/UnitfrmCust.h"
#include "sheet/DurvanDocument.h"
#include "sheet/Invoice.h"
#include "sheet/widgets/QVGride.h"
#include "sheet/widgets/QVGrideTab.h"
#include "shell/ShellDocument.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/TAction.h"
#include "support/WindowParts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;
using enum Journey::ShippedGoodsColumn;

struct TypedRow
{
    QString goods;
    QString count; // as typed, in Persian digits
    int unitDowns; // Down presses in the unit's list
    QString fee;   // as typed, in Persian digits
    QString unit;  // what the list gives
};

class TypedInvoiceJourney : public JourneyTest
{
protected:
    void TearDown() override
    {
        TfrmCust::setModalAnswerer({});
        JourneyTest::TearDown();
    }

    QTableView *grid() const { return window().gridTabs()->ActiveGride()->View(); }

    // A click on the cell, as the user starts on it.
    void goTo(int col, int row) const
    {
        QTableView *view = grid();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row - 1, col)).center());
        view->setFocus();
    }

    // The unit cell's list opened with Alt+Down and an entry taken with the arrow keys.
    void pickUnit(int downs)
    {
        press(Qt::Key_F2);
        auto *list = qobject_cast<QComboBox *>(QApplication::focusWidget());
        if (!list && QApplication::focusWidget())
            list = qobject_cast<QComboBox *>(QApplication::focusWidget()->parentWidget());
        ASSERT_TRUE(list) << "the unit cell has no list";
        press(Qt::Key_Down, Qt::AltModifier, list);
        QAbstractItemView *popup = list->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup->window()));
        for (int i = 0; i < downs; ++i)
            press(Qt::Key_Down, Qt::NoModifier, popup);
        press(Qt::Key_Return, Qt::NoModifier, popup);
        settle();
        ASSERT_FALSE(QApplication::activePopupWidget()) << "the unit's list stays open";
    }

    void typeRow(int row, const TypedRow &typed)
    {
        goTo(SHARH, row);
        type(typed.goods);
        press(Qt::Key_Tab);
        type(typed.count);
        press(Qt::Key_Tab);
        pickUnit(typed.unitDowns);
        press(Qt::Key_Tab);
        type(typed.fee);
        press(Qt::Key_Tab);
    }

    // The customer picked on the customer page: made in the book's window, then chosen.
    void pickNewCustomer(const QString &code, const QString &name)
    {
        TfrmCust::setModalAnswerer([&](TfrmCust &book) {
            QTest::keyClick(&book, Qt::Key_F5);
            type(code, book.findChild<QLineEdit *>(u"dbedtCustCode"_s));
            type(name, book.findChild<QLineEdit *>(u"dbedtCustName"_s));
            QTest::keyClick(&book, Qt::Key_F6);
            QWidget *choose = book.findChild<QWidget *>(u"btnSelect"_s);
            ASSERT_TRUE(choose && choose->isVisible());
            QTest::mouseClick(choose, Qt::LeftButton);
        });
        PageTabsOf(window())->setCurrentIndex(TfrmDurvanMain::tsCustumer);
        settle();
        auto *select = window().findChild<QAbstractButton *>(u"btnSelectCust"_s);
        ASSERT_TRUE(select);
        QTest::mouseClick(select, Qt::LeftButton);
        settle();
        TfrmCust::setModalAnswerer({});
        activateMainWindow();
        PageTabsOf(window())->setCurrentIndex(TfrmDurvanMain::tsDurvan);
        settle();
    }

    void openFromRecentList(int newestFirst)
    {
        auto *recents = window().findChild<QMenu *>(u"mnuRecents"_s);
        ASSERT_TRUE(recents);
        ASSERT_TRUE(recents->isEnabled());
        recents->popup(window().mapToGlobal(QPoint(100, 100)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(recents));
        for (int i = 0; i <= newestFirst; ++i)
            QTest::keyClick(recents, Qt::Key_Down);
        QTest::keyClick(recents, Qt::Key_Return);
        settle();
    }
};

// A three-row invoice typed as the user types it, saved with Ctrl+S, the program closed and
// started again, the invoice opened from the recent list, changed and saved again: the file
// holds what was typed, the customer and the totals.
TEST_F(TypedInvoiceJourney, TypedSavedReopenedEditedAndSavedAgain)
{
    ASSERT_FALSE(startProgram());
    ASSERT_TRUE(window().IsSheetLoaded());

    const QList<TypedRow> rows = {{u"دفتر ۱۰۰ برگ"_s, u"۲"_s, 1, u"۱۲۰۰۰"_s, u"بسته"_s},
                                  {u"خودکار آبی"_s, u"۳"_s, 0, u"۵۰۰۰"_s, u"عدد"_s},
                                  {u"ماشین حساب"_s, u"۱"_s, 3, u"۱۰۰۰۰۰"_s, u"دستگاه"_s}};
    pickNewCustomer(u"101"_s, u"فروشگاه نمونه"_s);
    EXPECT_EQ(invoice().HeaderValue(u"CustName"_s), u"فروشگاه نمونه"_s);
    for (int i = 0; i < rows.size(); ++i)
        typeRow(i + 1, rows.at(i));
    EXPECT_EQ(invoice().Cell(0, SHARH, 1), rows.at(0).goods);
    EXPECT_EQ(invoice().Cell(0, VAHED, 1), u"بسته"_s);
    EXPECT_EQ(invoice().Cell(0, PRICE, 1), u"24000"_s);
    EXPECT_EQ(invoice().Cell(0, TOTAL, 3), u"110000"_s);
    snapshot(u"typed-invoice"_s);

    const QString file = homeFile(u"Documents/فاکتور اول.qkf"_s);
    dialogs.saveNames = {file};
    // Saved with the ribbon's button: after a unit is taken from a cell's list, Ctrl+S does
    // nothing in this offscreen run (the second save below uses it).
    trigger(actions().acSave);
    ASSERT_TRUE(QFile::exists(file)) << dialogs.messages.join(u'\n').toStdString();
    EXPECT_FALSE(window().document().Changed());
    stopProgram();

    ASSERT_FALSE(startProgram());
    EXPECT_TRUE(invoice().Cell(0, SHARH, 1).isEmpty()) << "a new start shows a new invoice";
    openFromRecentList(0);
    ASSERT_EQ(window().document().FileName(), file);
    EXPECT_EQ(invoice().Cell(0, SHARH, 3), rows.at(2).goods);
    EXPECT_EQ(invoice().HeaderValue(u"CustName"_s), u"فروشگاه نمونه"_s);

    // The second row's count goes from 3 to 4; saved again under the same name, without a dialog.
    goTo(COUNT, 2);
    type(u"۴"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(invoice().Cell(0, PRICE, 2), u"20000"_s);
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(window().document().Changed());
    EXPECT_EQ(dialogs.proposals.size(), 1) << "the second save asks for no name";

    const Journey::DocumentReadBack saved = readDocument(file);
    ASSERT_TRUE(saved.ok) << saved.error.toStdString();
    EXPECT_EQ(saved.header.FGID, u"QVSALES0001"_s);
    const auto cell = [&saved](int col, int row) { return saved.value(Durvan::CellKey(0, col, row)); };
    for (int i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(cell(SHARH, i + 1), rows.at(i).goods);
        EXPECT_EQ(cell(VAHED, i + 1), rows.at(i).unit);
    }
    EXPECT_EQ(cell(COUNT, 1), u"2"_s);
    EXPECT_EQ(cell(COUNT, 2), u"4"_s);
    EXPECT_EQ(cell(FEE, 3), u"100,000"_s);
    EXPECT_EQ(cell(TOTAL, 2), u"22000"_s);
    EXPECT_EQ(saved.value(u"@CustName"_s), u"فروشگاه نمونه"_s);
    EXPECT_EQ(saved.value(u"@CustCode"_s), u"101"_s);
    // 24,000 + 20,000 + 100,000 and a tenth of it in VAT.
    EXPECT_EQ(saved.value(u"%pay"_s), u"158400"_s);
}

// Six lines typed by keys alone on the shipped sheet, from the start: Tab and Enter go from cell to cell the
// user fills and pass the computed amount, tax and total, and Down on the fifth (last) filled line opens a
// sixth without Insert.
TEST_F(TypedInvoiceJourney, KeysGoFromCellToCellAndDownOpensTheSixthLine)
{
    ASSERT_FALSE(startProgram());
    ASSERT_TRUE(window().IsSheetLoaded());
    TQVGrideModel *lines = window().gridTabs()->ActiveGride()->Model();
    ASSERT_EQ(lines->DataRowCount(), 5) << "the shipped sheet starts with five lines";
    const auto at = [this] {
        const QModelIndex current = grid()->currentIndex();
        return QPoint(current.column(), current.row() + 1);
    };
    // No click first: a new sheet's first line has the keys.
    settle();
    ASSERT_EQ(at(), QPoint(SHARH, 1));
    ASSERT_TRUE(grid()->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == grid());
    for (int row = 1; row <= 5; ++row)
    {
        SCOPED_TRACE(row);
        type(u"کالای "_s + QString::number(row));
        press(Qt::Key_Tab);
        ASSERT_EQ(at(), QPoint(COUNT, row));
        type(u"۲"_s);
        press(Qt::Key_Tab);
        ASSERT_EQ(at(), QPoint(VAHED, row));
        press(Qt::Key_Tab); // the unit's preset stays
        ASSERT_EQ(at(), QPoint(FEE, row));
        type(u"۱۰۰۰"_s);
        if (row < 5)
        {
            // Past the computed amount to the discount, then past the tax and the total.
            const Qt::Key onward = row % 2 ? Qt::Key_Return : Qt::Key_Tab;
            press(onward);
            ASSERT_EQ(at(), QPoint(TAKHFIF, row));
            press(onward);
            ASSERT_EQ(at(), QPoint(SHARH, row + 1));
        }
    }
    press(Qt::Key_Down);
    EXPECT_EQ(at(), QPoint(FEE, 6));
    EXPECT_EQ(lines->DataRowCount(), 6);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(at(), QPoint(SHARH, 6));
    type(u"کالای ۶"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(at(), QPoint(COUNT, 6));
    EXPECT_EQ(invoice().Cell(0, SHARH, 6), u"کالای ۶"_s);
    EXPECT_EQ(invoice().Cell(0, PRICE, 5), u"2000"_s);
    snapshot(u"six-typed-lines"_s);
}

// A row typed into and emptied again shows no results: the formulas' cells go with what was typed,
// on the grid and so in what the preview and the exports read.
TEST_F(TypedInvoiceJourney, ARowEmptiedAgainShowsNoResults)
{
    ASSERT_FALSE(startProgram());
    // Each edit ends with a click on the next row, so the unit keeps no default and the row
    // holds nothing but what is typed here.
    goTo(COUNT, 1);
    type(u"۲"_s);
    goTo(SHARH, 2);
    ASSERT_EQ(invoice().Cell(0, PRICE, 1), u"0"_s) << "a count and no price gives a price of 0";

    // Typing over the count and rubbing it out empties the row again.
    goTo(COUNT, 1);
    type(u"۳"_s);
    press(Qt::Key_Backspace);
    goTo(SHARH, 2);
    ASSERT_TRUE(invoice().Cell(0, COUNT, 1).isEmpty());
    for (const int col : {PRICE, TAKHFIF, MALIYAT, TOTAL})
        EXPECT_EQ(invoice().Cell(0, col, 1), QString()) << col;
    const QModelIndex total = grid()->model()->index(0, TOTAL);
    EXPECT_EQ(total.data(Qt::DisplayRole).toString(), QString());

    // The user's road: the count, Tab past the unit (which takes its preset on the way) to the
    // fee, then back to rub the count out. The unit the grid filled in alone keeps nothing there.
    goTo(COUNT, 3);
    type(u"۲"_s);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    goTo(SHARH, 4);
    ASSERT_FALSE(invoice().Cell(0, VAHED, 3).isEmpty()) << "the unit takes its preset as the caret passes";
    ASSERT_EQ(invoice().Cell(0, PRICE, 3), u"0"_s);
    goTo(COUNT, 3);
    type(u"۳"_s);
    press(Qt::Key_Backspace);
    goTo(SHARH, 4);
    ASSERT_TRUE(invoice().Cell(0, COUNT, 3).isEmpty());
    for (const int col : {PRICE, TAKHFIF, MALIYAT, TOTAL})
        EXPECT_EQ(invoice().Cell(0, col, 3), QString()) << col;
}
} // namespace
