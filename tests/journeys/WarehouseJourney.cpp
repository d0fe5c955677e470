#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "JourneyHarness.h"
#include "books/BankFile.h"
#include "books/Warehouse.h"
#include "books/WarehouseListModel.h"
#include "books/WarehouseRules.h"
#include "books/widgets/QVQBankSlider.h"
#include "books/widgets/QuickGoodsPanel.h"
#include "books/widgets/UnitfrmBank.h"
#include "books/widgets/WarehouseService.h"
#include "foundation/ColorUtils.h"
#include "foundation/CurrencyFunctions.h"
#include "foundation/DurvanDefines.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/QVUI.h"
#include "sheet/Invoice.h"
#include "sheet/NumberReading.h"
#include "sheet/widgets/QVGride.h"
#include "sheet/widgets/QVGrideTab.h"
#include "shell/books/widgets/MainWindowBooks.h"
#include "shell/quickgoods/widgets/QuickGoodsDropDown.h"
#include "shell/quickgoods/widgets/QuickGoodsEditing.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/TAction.h"
#include "support/MenuClicks.h"
#include "support/TypedNumbers.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;

// The shipped sheet's columns: description, count, unit, unit price, total, and the goods' code,
// which the sheet keeps without showing it.
constexpr int SHARH = 1;
constexpr int COUNT = 2;
constexpr int VAHED = 3;
constexpr int FEE = 4;
constexpr int TOTAL = 8;
constexpr int CODE = 9;

class WarehouseJourney : public JourneyTest
{
protected:
    void TearDown() override
    {
        TfrmBank::setModalAnswerer({});
        JourneyTest::TearDown();
    }

    template <typename T>
    static T *child(const QWidget &window, const QString &name)
    {
        T *found = window.findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    static void typeInto(QWidget *edit, const QString &text)
    {
        edit->setFocus();
        type(text, edit);
    }
    // New goods typed into the warehouse window's edits and saved.
    static void addGoods(TfrmBank &bank, const QString &code, const QString &name, const QString &unit,
                         const QString &price, const QString &stock)
    {
        emit child<TQVColorButton>(bank, u"btnNew"_s)->OnClick();
        auto *codeEdit = child<QLineEdit>(bank, u"edtCode"_s);
        codeEdit->clear();
        typeInto(codeEdit, code);
        typeInto(child<QPlainTextEdit>(bank, u"edtSharh"_s), name);
        child<QComboBox>(bank, u"cmbVahed"_s)->setEditText(unit);
        typeInto(child<QLineEdit>(bank, u"edtFe"_s), price);
        typeInto(child<QLineEdit>(bank, u"edtCountEx"_s), stock);
        auto *save = child<TQVColorButton>(bank, u"btnADD"_s);
        ASSERT_TRUE(save->isEnabled()) << "Save takes goods the sheet has a place for";
        emit save->OnClick();
    }
    // The order count of the goods of that code raised as often as its up button is pressed.
    void order(TfrmBank &bank, const QString &code, int count) const
    {
        const QList<TDataMem> &items = session().warehouse()->warehouse().items();
        bank.selectRow(bank.listModel().rowOf(Durvan::FindCode(items, code)));
        for (int i = 0; i < count; ++i)
            child<QToolButton>(bank, u"ud1Up"_s)->click();
    }
    void goTo(int col, int row) const
    {
        // Back in the main window once the warehouse window has gone.
        window().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window()));
        QTableView *view = window().gridTabs()->ActiveGride()->View();
        view->setFocus();
        view->setCurrentIndex(view->model()->index(row - 1, col));
    }
    // The codes of the goods the window lists, in their order.
    QStringList listedCodes(const TfrmBank &bank) const
    {
        const QList<TDataMem> &items = session().warehouse()->warehouse().items();
        QStringList codes;
        for (const int position : bank.listModel().rows())
            codes.append(items.at(position).Code);
        return codes;
    }
    // The stock the warehouse file holds, read back with our own reader.
    static double storedStock(const QString &code)
    {
        const Durvan::Result<Durvan::WarehouseData> stored = Durvan::LoadBankFile(Durvan::WarehouseFilePath());
        EXPECT_TRUE(stored.ok());
        if (!stored.ok())
            return -1;
        const QList<TDataMem> &items = stored.value().WarehouseItems;
        const int at = Durvan::FindCode(items, code);
        return at < 0 ? -1 : items.at(at).CountEx;
    }
    // The order count of the goods with the code typed and entered; what the count box then shows.
    QString typeOrderCount(TfrmBank &bank, const QString &code, const QString &typed) const
    {
        const QList<TDataMem> &items = session().warehouse()->warehouse().items();
        bank.selectRow(bank.listModel().rowOf(Durvan::FindCode(items, code)));
        auto *count = child<QLineEdit>(bank, u"edtCount"_s);
        QTest::mouseClick(count, Qt::LeftButton);
        count->selectAll();
        type(typed, count);
        press(Qt::Key_Return, Qt::NoModifier, count);
        return count->text();
    }
    QStringList row(int number) const
    {
        return {invoice().Cell(0, CODE, number), invoice().Cell(0, SHARH, number), invoice().Cell(0, COUNT, number),
                invoice().Cell(0, VAHED, number), invoice().Cell(0, FEE, number)};
    }
    // Ctrl held around one key, each event going where the focus is at that moment, as from a
    // keyboard; with no key, Ctrl pressed and released alone.
    static void withCtrl(Qt::Key key = Qt::Key_unknown)
    {
        QTest::sendKeyEvent(QTest::Press, QApplication::focusWidget(), Qt::Key_Control, QString(), Qt::ControlModifier);
        if (key != Qt::Key_unknown)
        {
            QTest::sendKeyEvent(QTest::Press, QApplication::focusWidget(), key, QString(), Qt::ControlModifier);
            QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), key, QString(), Qt::ControlModifier);
        }
        QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), Qt::Key_Control, QString(), Qt::NoModifier);
        settle(0);
    }
    // Whether the code box is marked as holding a wrong code.
    static bool markedWrong(const QLineEdit &code)
    {
        return code.palette().color(QPalette::Base) == Durvan::colorFromTColor(Durvan::ThemeColor(Durvan::trFailure));
    }
    void checkOn(TAction *action)
    {
        if (!action->isChecked())
            trigger(action);
        ASSERT_TRUE(action->isChecked()) << action->objectName().toStdString();
    }
};

// Goods made in the warehouse window go on the invoice from the window, from the quick-goods
// drop-down of a cell and from a quick-access tile; each row holds the goods' code, description,
// unit and price, also in the saved document, and the warehouse file's stock is down by what the
// window and the drop-down put on the invoice (a tile leaves the stock alone).
TEST_F(WarehouseJourney, GoodsGoOnTheInvoiceAndComeOffTheStock)
{
    ASSERT_FALSE(startProgram());

    // The warehouse window (F5): two goods made, two of the first put on the invoice and the stock.
    TfrmBank::setModalAnswerer([this](TfrmBank &bank) {
        EXPECT_FALSE(child<QWidget>(bank, u"edtSharh"_s)->isHidden()) << "the sheet has a description";
        EXPECT_FALSE(child<QWidget>(bank, u"cmbVahed"_s)->isHidden()) << "and a unit";
        addGoods(bank, u"101"_s, u"خودکار آبی"_s, u"عدد"_s, u"5000"_s, u"10"_s);
        addGoods(bank, u"102"_s, u"دفتر ۱۰۰ برگ"_s, u"بسته"_s, u"42000"_s, u"5"_s);
        order(bank, u"101"_s, 2);
        for (const bool dark : {false, true})
        {
            Durvan::SetApplicationTheme(dark ? TQVTheme::mtDark : TQVTheme::mtWhite);
            Durvan::ApplyThemeToForm(&bank);
            settle();
            snapshot(dark ? u"warehouse-dark"_s : u"warehouse-light"_s, &bank);
        }
        Durvan::SetApplicationTheme(TQVTheme::mtWhite);
        press(Qt::Key_F5, Qt::NoModifier, &bank);
    });
    trigger(actions().actBank);
    EXPECT_EQ(row(1), QStringList({u"101"_s, u"خودکار آبی"_s, u"2"_s, u"عدد"_s, u"5000"_s}));
    EXPECT_EQ(storedStock(u"101"_s), 8);
    EXPECT_EQ(storedStock(u"102"_s), 5);

    // The quick-goods drop-down of a description cell: three of the second goods.
    checkOn(actions().actQBank);
    QuickGoodsDropDown *dropDown = windowHelpers().books->quickGoodsEditing()->dropDown();
    goTo(SHARH, 2);
    type(u"دفتر"_s);
    ASSERT_TRUE(dropDown->isVisible());
    press(Qt::Key_Down);
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Plus, Qt::KeypadModifier);
    press(Qt::Key_Return);
    EXPECT_EQ(row(2), QStringList({u"102"_s, u"دفتر ۱۰۰ برگ"_s, u"3"_s, u"بسته"_s, u"42000"_s}));
    EXPECT_EQ(storedStock(u"102"_s), 2);

    // A quick-access tile: the first goods picked for the slider with its "+", then one click.
    checkOn(actions().actQSBankShow);
    auto *quickGoods = window().findChild<TQuickGoodsPanel *>();
    ASSERT_NE(quickGoods, nullptr);
    TfrmBank::setModalAnswerer([this](TfrmBank &bank) {
        order(bank, u"101"_s, 1);
        press(Qt::Key_F5, Qt::NoModifier, &bank);
    });
    child<QToolButton>(*quickGoods, u"btnQSBankAddItem"_s)->click();
    settle();
    const QList<TQVQBankSliderButton *> tiles = quickGoods->findChildren<TQVQBankSliderButton *>();
    ASSERT_EQ(tiles.size(), 1);
    QTest::mouseClick(tiles.first(), Qt::LeftButton, {}, QPoint(tiles.first()->width() / 2, 10));
    settle();
    EXPECT_EQ(row(3), QStringList({u"101"_s, u"خودکار آبی"_s, u"1"_s, u"عدد"_s, u"5000"_s}));
    EXPECT_EQ(storedStock(u"101"_s), 8);

    EXPECT_EQ(Durvan::StrToFloatLoose(invoice().Cell(0, TOTAL, 1), 0), 11000)
        << "the rows are calculated: 2 × 5,000 and 10 %, " << invoice().Cell(0, TOTAL, 1).toStdString();
    // Saved, the document holds the goods' code beside what the rows show.
    dialogs.saveNames = {homeFile(u"goods.qkf"_s)};
    trigger(actions().acSave);
    const Journey::DocumentReadBack saved = readDocument(homeFile(u"goods.qkf"_s));
    ASSERT_TRUE(saved.ok) << saved.error.toStdString();
    EXPECT_EQ(QStringList({saved.value(u"#J1"_s), saved.value(u"#J2"_s), saved.value(u"#J3"_s)}),
              QStringList({u"101"_s, u"102"_s, u"101"_s}));
    EXPECT_EQ(saved.value(u"#B2"_s), u"دفتر ۱۰۰ برگ"_s);
    EXPECT_EQ(saved.value(u"#D2"_s), u"بسته"_s);
    EXPECT_EQ(saved.value(u"#E2"_s), u"42000"_s);

    snapshot(u"invoice-goods-light"_s);
    trigger(actions().actDarkMode);
    snapshot(u"invoice-goods-dark"_s);
}

// The order count read "2x3" as 23: 23 of the goods went on the invoice and off the stock. A
// calculation typed there is its result, as in the invoice's count cells.
TEST_F(WarehouseJourney, ACountTypedAsACalculationOrdersItsResult)
{
    ASSERT_FALSE(startProgram());
    struct Case
    {
        QString typed;
        QString onInvoice;
        double stockLeft;
    };
    const Case cases[] = {
        {u"2x3"_s, u"6"_s, 94},
        {u"۱.۵*۲"_s, u"3"_s, 91},
        {u"4"_s, u"4"_s, 87},
    };
    bool made = false;
    int rowNumber = 0;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.typed.toStdString());
        TfrmBank::setModalAnswerer([&](TfrmBank &bank) {
            if (!made)
                addGoods(bank, u"301"_s, u"کاغذ"_s, u"بسته"_s, u"1000"_s, u"100"_s);
            made = true;
            EXPECT_EQ(typeOrderCount(bank, u"301"_s, c.typed), c.onInvoice);
            press(Qt::Key_F5, Qt::NoModifier, &bank);
        });
        trigger(actions().actBank);
        ++rowNumber;
        EXPECT_EQ(row(rowNumber), QStringList({u"301"_s, u"کاغذ"_s, c.onInvoice, u"بسته"_s, u"1000"_s}));
        EXPECT_EQ(storedStock(u"301"_s), c.stockLeft);
    }
}

// "(1+2)*2" in the order count ordered 122 and "2×3" (the × sign) 23, silently, and "1e400" took
// the stock to -32,768 in the file. Every text a user may type for a number reads there as the
// invoice's cells read it; one that is no number, or a count below zero (which put goods back into
// the stock and nothing on the invoice), is refused with a message and orders nothing; a count the
// stock cannot give within what the file keeps (1e10 of 5,000) is refused at F5, before anything
// moves.
TEST_F(WarehouseJourney, EveryTypedOrderCountReadsOnceOrIsRefused)
{
    ASSERT_FALSE(startProgram());
    double stock = 5000;
    int rows = 0;
    bool made = false;
    for (const auto &[typed, value] : TypedNumbers::Readings())
    {
        SCOPED_TRACE(typed.toStdString());
        const bool counted = value && *value >= 0;
        const bool taken = counted && Durvan::StockFits(stock - *value);
        const qsizetype said = boxes().size();
        TfrmBank::setModalAnswerer([&](TfrmBank &bank) {
            if (!made)
                addGoods(bank, u"401"_s, u"روغن"_s, u"عدد"_s, u"1000"_s, u"5000"_s);
            made = true;
            typeOrderCount(bank, u"401"_s, typed);
            if (counted)
                press(Qt::Key_F5, Qt::NoModifier, &bank);
            if (bank.isVisible())
                press(Qt::Key_Escape, Qt::NoModifier, &bank);
        });
        trigger(actions().actBank);
        if (taken)
        {
            ++rows;
            stock -= *value;
            EXPECT_NEAR(Durvan::NumberCellValue(row(rows).value(2)), *value, 0.01)
                << row(rows).join(u'|').toStdString();
            EXPECT_EQ(boxes().size(), said);
        }
        else
        {
            ASSERT_EQ(boxes().size(), said + 1);
            const QString why = counted                          ? u"روغن"_s
                                : value                          ? u"کمتر از صفر"_s
                                : Durvan::IsBeyondAmounts(typed) ? u"بزرگ‌تر است"_s
                                                                 : u"عدد نیست"_s;
            EXPECT_TRUE(boxes().last().contains(why)) << boxes().last().toStdString();
        }
        EXPECT_EQ(invoice().Cell(0, CODE, rows + 1), QString()) << "no other row";
        EXPECT_NEAR(storedStock(u"401"_s), stock, 0.01);
    }
}

// An item with a stock of 1,000 ordered "1e400" put a row of count 0 on the invoice, showed its
// stock as 0 and wrote -32,768 into the warehouse file. Refused at Enter and again at F5, such an
// order moves nothing: no row, and the stock 1,000 in the window and in the file.
TEST_F(WarehouseJourney, AnOrderNoAmountHoldsMovesNothing)
{
    ASSERT_FALSE(startProgram());
    for (const QString &typed : {u"1e400"_s, u"1234567890123456789012345"_s})
    {
        SCOPED_TRACE(typed.toStdString());
        const qsizetype said = boxes().size();
        QString shownStock;
        bool open = false;
        TfrmBank::setModalAnswerer([&](TfrmBank &bank) {
            if (Durvan::FindCode(session().warehouse()->warehouse().items(), u"501"_s) < 0)
                addGoods(bank, u"501"_s, u"برنج"_s, u"کیسه"_s, u"1000"_s, u"1000"_s);
            typeOrderCount(bank, u"501"_s, typed);
            press(Qt::Key_F5, Qt::NoModifier, &bank);
            open = bank.isVisible();
            const int position = Durvan::FindCode(session().warehouse()->warehouse().items(), u"501"_s);
            shownStock =
                bank.listModel()
                    .data(bank.listModel().index(bank.listModel().rowOf(position), Durvan::WarehouseListModel::Stock))
                    .toString();
            snapshot(u"warehouse-order-refused"_s, &bank);
            press(Qt::Key_Escape, Qt::NoModifier, &bank);
        });
        trigger(actions().actBank);
        EXPECT_TRUE(open) << "F5 leaves the window open";
        ASSERT_EQ(boxes().size(), said + 2) << "told at Enter and at F5";
        EXPECT_TRUE(boxes().last().contains(
            u"از بزرگ‌ترین مبلغی که فاکتور نگه می‌دارد بزرگ‌تر است"_s))
            << boxes().last().toStdString();
        EXPECT_EQ(shownStock, u"1,000"_s);
        EXPECT_EQ(invoice().Cell(0, CODE, 1), QString()) << "no row";
        EXPECT_EQ(storedStock(u"501"_s), 1000);
    }
}

// A count typed into «تعداد سفارش» without Enter was dropped by F5: the box showed 2, the invoice
// got the 1 of the up button and the stock moved by 1. What is typed is what is ordered; a typed
// text that is no number is refused with the message, and nothing moves.
TEST_F(WarehouseJourney, ACountTypedWithoutEnterIsWhatF5Orders)
{
    ASSERT_FALSE(startProgram());
    struct Case
    {
        QString typed;
        bool taken;
        double stockLeft;
    };
    const Case cases[] = {{u"2"_s, true, 998}, {u"abc"_s, false, 998}, {u"2x3"_s, true, 992}};
    bool made = false;
    int rows = 0;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.typed.toStdString());
        const qsizetype said = boxes().size();
        TfrmBank::setModalAnswerer([&](TfrmBank &bank) {
            if (!made)
                addGoods(bank, u"601"_s, u"شکر"_s, u"کیسه"_s, u"1000"_s, u"1000"_s);
            made = true;
            order(bank, u"601"_s, 1);
            auto *count = child<QLineEdit>(bank, u"edtCount"_s);
            ASSERT_EQ(count->text(), u"1"_s);
            QTest::mouseClick(count, Qt::LeftButton);
            count->selectAll();
            type(c.typed, count);
            press(Qt::Key_F5, Qt::NoModifier, &bank);
            if (bank.isVisible())
                press(Qt::Key_Escape, Qt::NoModifier, &bank);
        });
        trigger(actions().actBank);
        if (c.taken)
        {
            ++rows;
            EXPECT_EQ(Durvan::NumberCellValue(invoice().Cell(0, COUNT, rows)), Durvan::NumberCellValue(c.typed));
            EXPECT_EQ(boxes().size(), said);
        }
        else
        {
            ASSERT_EQ(boxes().size(), said + 1);
            EXPECT_TRUE(boxes().last().contains(u"عدد نیست"_s)) << boxes().last().toStdString();
        }
        EXPECT_EQ(invoice().Cell(0, CODE, rows + 1), QString()) << "no other row";
        EXPECT_EQ(storedStock(u"601"_s), c.stockLeft);
    }
}

// The stock box keeps the editing keys: Ctrl+A and Ctrl+V replace the stock with the pasted number
// and open nothing; only Ctrl pressed and released alone opens the stock addition, whose amount is
// added on its "+" or Enter and dropped when the user leaves it. New drops a record never saved,
// and an emptied code box (after New again, after a save) is not marked as a wrong code.
TEST_F(WarehouseJourney, EditingKeysInTheStockBoxNeverAddStock)
{
    ASSERT_FALSE(startProgram());
    TfrmBank::setModalAnswerer([this](TfrmBank &bank) {
        child<QTimer>(bank, u"tmrValidate"_s)->setInterval(0);
        auto *code = child<QLineEdit>(bank, u"edtCode"_s);
        auto *name = child<QPlainTextEdit>(bank, u"edtSharh"_s);
        auto *stock = child<QLineEdit>(bank, u"edtCountEx"_s);
        auto *addition = child<QWidget>(bank, u"pnlCountExAdd"_s);
        auto *newButton = child<TQVColorButton>(bank, u"btnNew"_s);
        auto *save = child<TQVColorButton>(bank, u"btnADD"_s);

        // A record begun and left with New again is gone.
        QTest::mouseClick(newButton, Qt::LeftButton);
        typeInto(name, u"ناتمام"_s);
        QTest::mouseClick(newButton, Qt::LeftButton);
        settle();
        EXPECT_TRUE(name->toPlainText().isEmpty());
        EXPECT_TRUE(code->text().isEmpty());
        EXPECT_FALSE(markedWrong(*code)) << "no record is being edited";

        addGoods(bank, u"201"_s, u"چای"_s, u"بسته"_s, u"1000"_s, u"50"_s);
        settle();
        EXPECT_TRUE(code->text().isEmpty());
        EXPECT_FALSE(markedWrong(*code)) << "the saved record is no wrong code";

        bank.selectRow(bank.listModel().rowOf(Durvan::FindCode(session().warehouse()->warehouse().items(), u"201"_s)));
        ASSERT_EQ(stock->text(), u"50"_s);
        QTest::mouseClick(stock, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), stock);
        QGuiApplication::clipboard()->setText(u"10"_s);
        withCtrl(Qt::Key_A);
        withCtrl(Qt::Key_V);
        EXPECT_EQ(stock->text(), u"10"_s);
        EXPECT_FALSE(addition->isVisible());
        for (const Qt::Key key : {Qt::Key_C, Qt::Key_X, Qt::Key_Z})
        {
            withCtrl(key);
            EXPECT_FALSE(addition->isVisible()) << key;
        }
        stock->setText(u"10"_s);

        // Ctrl alone opens the addition: an amount pasted there is added once the panel is
        // left for another box, one typed there once Enter is pressed or "ذخیره" clicked.
        QTest::mouseClick(stock, Qt::LeftButton);
        withCtrl();
        ASSERT_TRUE(addition->isVisible());
        withCtrl(Qt::Key_A);
        withCtrl(Qt::Key_V);
        QTest::mouseClick(code, Qt::LeftButton);
        settle();
        EXPECT_FALSE(addition->isVisible());
        EXPECT_EQ(stock->text(), u"20"_s);
        QTest::mouseClick(stock, Qt::LeftButton);
        withCtrl();
        ASSERT_TRUE(addition->isVisible());
        type(u"5"_s);
        press(Qt::Key_Return);
        EXPECT_EQ(stock->text(), u"25"_s);
        withCtrl();
        ASSERT_TRUE(addition->isVisible());
        type(u"10"_s);

        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_FALSE(addition->isVisible());
        EXPECT_EQ(stock->text(), u"35"_s);
        press(Qt::Key_Escape, Qt::NoModifier, &bank);
    });
    trigger(actions().actBank);
    EXPECT_EQ(storedStock(u"201"_s), 35);
}

// The "▾" beside the search box opens the search's menu, and "فقط مواردی که با متن جستجو شروع می شوند"
// chosen there makes "ab" find "abc" but no longer "xabc".
TEST_F(WarehouseJourney, TheSearchsMenuFindsByTheStartOfTheText)
{
    ASSERT_FALSE(startProgram());
    QStringList anywhere;
    QStringList fromTheStart;
    QString menu;
    TfrmBank::setModalAnswerer([&](TfrmBank &bank) {
        addGoods(bank, u"abc"_s, u"مداد"_s, u"عدد"_s, u"1000"_s, u"5"_s);
        addGoods(bank, u"xabc"_s, u"خودکار"_s, u"عدد"_s, u"2000"_s, u"5"_s);
        typeInto(child<QLineEdit>(bank, u"edtSearch"_s), u"ab"_s);
        anywhere = listedCodes(bank);
        QMenu *opened =
            DurvanTest::ClickMenuEntry(child<QToolButton>(bank, u"btnFilterMenu"_s), [](const QAction *entry) {
                return entry->objectName() == u"mnuFilterOnlyStrartWith"_s;
            });
        menu = opened ? opened->objectName() : QString();
        fromTheStart = listedCodes(bank);
        snapshot(u"warehouse-search-from-the-start"_s, &bank);
        press(Qt::Key_Escape, Qt::NoModifier, &bank);
    });
    trigger(actions().actBank);
    EXPECT_EQ(menu, u"pmFilter"_s) << "the button opens the search's menu";
    EXPECT_EQ(anywhere, QStringList({u"abc"_s, u"xabc"_s}));
    EXPECT_EQ(fromTheStart, QStringList({u"abc"_s}));
}
} // namespace
