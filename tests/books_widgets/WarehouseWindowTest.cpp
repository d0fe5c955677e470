/*
 * Tests the goods window TfrmBank against a Warehouse whose data file lies in a temporary home.
 * open() puts the given items in the warehouse and builds the window from a TBankWindowHost. The
 * host points at that warehouse, a sheet id, an ini in the home, the barcode menu switch and the
 * sheet's barcode setting; open() then refreshes the search menus and captions and shows the
 * window. Most rules run as named cases on one fixture, each opening its own window, which is
 * dropped afterwards. codes() reads the warehouse's storage order, while listed() reads the rows
 * the window shows.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "WidgetTestSupport.h"
#include "books/BankFile.h"
#include "books/Warehouse.h"
#include "books/WarehouseExport.h"
#include "books/WarehouseListModel.h"
#include "books/widgets/UnitfrmBank.h"
#include "foundation/DurvanDefines.h"
#include "foundation/QVDialogRules.h"
#include "foundation/SettingSwitch.h"
#include "foundation/widgets/HelpLauncher.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/QVUI.h"
#include "support/MenuClicks.h"
#include "support/TempHome.h"
#include "support/UrlOpeners.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

namespace
{
// One item whose description is a fixed prefix followed by the code, so messages that name goods
// can be matched by code. The stock goes to CountEx, the price is rounded into a Currency, and the
// ordered Count keeps its default.
TDataMem goods(const QString &code, float stock, double fe = 1000, bool unlimited = false)
{
    TDataMem item;
    item.Code = code;
    item.Sharh1 = u"کالای "_s + code;
    item.CountEx = stock;
    item.Fe = Currency::fromDoubleRounded(fe).value();
    item.Unlimited = unlimited;
    item.Vahed = u"عدد"_s;
    return item;
}

// The sheet's barcode setting as the program keeps it: a member with its change signal.
class BarcodeSetting final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool UseBarcode MEMBER UseBarcode NOTIFY useBarcodeChanged)

public:
    // Off by default. Cases turn it on with Durvan::WriteSwitch, which also emits the change
    // signal the window follows, and turn it back off because the fixture keeps it across cases.
    bool UseBarcode = false;

signals:
    // Emitted on change so that the SettingSwitch bound in open() can tell the window.
    void useBarcodeChanged();
};

class WarehouseWindow : public ::testing::Test
{
public:
    // The program's font keeps the sizes that the clipped-text and picture checks rely on. The
    // menu switch is made checkable so cases can check it, and the warehouse starts with the
    // default names.
    void SetUp() override
    {
        WidgetTest::useProgramFont();
        barcode.setCheckable(true);
        warehouse.names() = DefaultWarehouseNames();
    }
    // Clears the modal answerer, so one left set by a case that stopped early cannot answer
    // another test's window.
    void TearDown() override { TfrmBank::setModalAnswerer({}); }

    void open(const QList<TDataMem> &items, bool singleSelect = false)
    {
        // Replaces every item, so each case starts from its own list.
        warehouse.editItems() = items;
        TBankWindowHost host;
        host.warehouse = &warehouse;
        host.sheetId = u"SHEET1"_s;
        // The ini keeps the sheet's choices, so a second window in the same test reads them back;
        // the default price field is checked this way.
        host.settingsPath = home.filePath(u"sheet.ini"_s);
        host.barcodeReader = &barcode;
        host.useBarcode = SettingSwitch(setting, &BarcodeSetting::UseBarcode, &BarcodeSetting::useBarcodeChanged);
        // Making a new window destroys the one before.
        window = std::make_unique<TfrmBank>(host);
        window->setSingleSelect(singleSelect);
        window->RefreshFilterSearchMenus();
        window->UpdateCaptions();
        // Shown so that visibility, focus and key checks behave as they would for a user.
        window->show();
    }
    template <typename T>
    T *child(const QString &name) const
    {
        // A missing child fails the test with its name but is still returned as nullptr.
        T *found = window->findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    void click(const QString &button) { emit child<TQVColorButton>(button)->OnClick(); }
    // Each click raises the selected item's ordered Count by one, within the limits the cases
    // test.
    void up(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            child<QToolButton>(u"ud1Up"_s)->click();
    }
    void selectCode(const QString &code)
    {
        // FindCode gives the item's storage position, and rowOf maps it to the shown row, so
        // selection follows the list's own order.
        const int position = FindCode(warehouse.items(), code);
        window->selectRow(window->listModel().rowOf(position));
    }
    // The ordered Count, not the stock CountEx.
    float countOf(const QString &code) const { return warehouse.items().at(FindCode(warehouse.items(), code)).Count; }
    QStringList codes() const
    {
        QStringList all;
        for (const TDataMem &item : warehouse.items())
            all.append(item.Code);
        return all;
    }
    // The shown rows in shown order, each mapped back to its stored item's code.
    QStringList listed() const
    {
        QStringList shown;
        for (const int position : window->listModel().rows())
            shown.append(warehouse.items().at(position).Code);
        return shown;
    }

    DurvanTest::TempHome home;
    // Declared after home, since members are made in declaration order and the data file's path
    // comes from home.
    Warehouse warehouse{home.filePath(u"Data.qkdf"_s)};
    // The menu's switch, bound to no setting here: the window reads the setting.
    QAction barcode;
    BarcodeSetting setting;
    std::unique_ptr<TfrmBank> window;
};

TEST_F(WarehouseWindow, TheWindowsRulesCaseByCase)
{
    struct Case
    {
        const char *what;
        std::function<void(WarehouseWindow &)> run;
    };
    // Each case opens its own window on the shared fixture, and the loop below drops that window
    // after the case runs.
    const Case cases[] = {
        {"a code differing only in letter case is refused",
         [](WarehouseWindow &t) {
             // The stored code is A1, so a1 differs only by case; it is refused with the message,
             // and the list still holds A1 alone.
             t.open({goods(u"A1"_s, 1)});
             t.click(u"btnNew"_s);
             t.child<QLineEdit>(u"edtCode"_s)->setText(u"a1"_s);
             t.child<QPlainTextEdit>(u"edtSharh"_s)->setPlainText(u"تکراری"_s);
             t.child<QLineEdit>(u"edtFe"_s)->setText(u"5"_s);
             t.child<QLineEdit>(u"edtCountEx"_s)->setText(u"1"_s);
             WidgetTest::DialogRecorder script;
             script.answers = {{u"btnOk"_s, {}}};
             t.click(u"btnADD"_s);
             EXPECT_EQ(script.messages, QStringList({u"این کد وجود دارد!"_s}));
             EXPECT_EQ(t.codes(), QStringList({u"A1"_s}));
         }},
        {"Save asks only for the fields the sheet has a place for",
         [](WarehouseWindow &t) {
             t.open({});
             // With the description hidden, a price and a stock are enough to enable Save;
             // clearing the price disables it again.
             t.window->HideField(u"sharh"_s);
             t.click(u"btnNew"_s);
             t.child<QLineEdit>(u"edtFe"_s)->setText(u"5"_s);
             t.child<QLineEdit>(u"edtCountEx"_s)->setText(u"1"_s);
             EXPECT_TRUE(t.child<TQVColorButton>(u"btnADD"_s)->isEnabled()) << "no description to give";
             t.child<QLineEdit>(u"edtFe"_s)->clear();
             EXPECT_FALSE(t.child<TQVColorButton>(u"btnADD"_s)->isEnabled()) << "a price is still asked for";
         }},
        {"New proposes the next numeric code and Save adds the item to this sheet and warehouse",
         [](WarehouseWindow &t) {
             // The largest numeric code is 12, so New proposes 13; 7x and abc are not numbers and
             // are skipped. The list is disabled while the new record is edited.
             t.open({goods(u"12"_s, 1), goods(u"7x"_s, 1), goods(u"abc"_s, 1)});
             t.window->setSelectedWarehouse(2);
             t.click(u"btnNew"_s);
             EXPECT_EQ(t.child<QLineEdit>(u"edtCode"_s)->text(), u"13"_s);
             EXPECT_FALSE(t.child<QWidget>(u"lv1"_s)->isEnabled());
             t.child<QPlainTextEdit>(u"edtSharh"_s)->setPlainText(u"تازه"_s);
             t.child<QLineEdit>(u"edtFe"_s)->setText(u"2500"_s);
             t.child<QCheckBox>(u"chkUnlimited"_s)->setChecked(true);
             EXPECT_TRUE(t.child<TQVColorButton>(u"btnADD"_s)->isEnabled());
             // The saved item takes warehouse 2, the sheet id as its PID and the unlimited flag,
             // and BankItemSaved reports the save.
             t.click(u"btnADD"_s);
             ASSERT_EQ(t.codes().size(), 4);
             const TDataMem &added = t.warehouse.items().last();
             EXPECT_EQ(added.Code, u"13"_s);
             EXPECT_EQ(added.Index, 2);
             EXPECT_EQ(added.PID, u"SHEET1"_s);
             EXPECT_TRUE(added.Unlimited);
             EXPECT_EQ(added.Fe.toDouble(), 2500);
             EXPECT_TRUE(TfrmBank::BankItemSaved());
             // Written to the file at once.
             EXPECT_EQ(LoadBankFile(t.warehouse.path()).value().WarehouseItems.size(), 4);
         }},
        {"the stock caps the order count unless the goods are unlimited",
         [](WarehouseWindow &t) {
             // A stock of 2 caps three up clicks at 2, which the count box also shows. The
             // unlimited item goes on to 3, and a down click brings it back to 2.
             t.open({goods(u"1"_s, 2), goods(u"2"_s, 2, 1000, true)});
             t.selectCode(u"1"_s);
             t.up(3);
             EXPECT_EQ(t.countOf(u"1"_s), 2.0f);
             EXPECT_EQ(t.child<QLineEdit>(u"edtCount"_s)->text(), u"2"_s);
             t.selectCode(u"2"_s);
             t.up(3);
             EXPECT_EQ(t.countOf(u"2"_s), 3.0f);
             t.child<QToolButton>(u"ud1Down"_s)->click();
             EXPECT_EQ(t.countOf(u"2"_s), 2.0f);
         }},
        {"a typed count never runs a calculation's digits together",
         [](WarehouseWindow &t) {
             // A count reads as the invoice's cells read it; any other text, and a count below
             // zero, is refused with a message and changes nothing.
             t.open({goods(u"1"_s, 50)});
             t.selectCode(u"1"_s);
             auto *count = t.child<QLineEdit>(u"edtCount"_s);
             // The steps run in order on one item. 2x3 reads as 6 with no message, both refused
             // texts leave 6, and 12 is taken. -7 is refused with the below-zero message and
             // leaves 12. The expected messages wrap the typed text in a Unicode isolate closed by
             // the pop mark: left-to-right for the Latin expression and right-to-left for the
             // Persian text.
             const struct
             {
                 QString typed;
                 float counted;
                 QString said;
             } cases[] = {{u"2x3"_s, 6, QString()},
                          {u"(1+2)*2"_s, 6, u"«\u2066(1+2)*2\u2069» عدد نیست"_s},
                          {u"۱۲ عدد"_s, 6, u"«\u2067۱۲ عدد\u2069» عدد نیست"_s},
                          {u"12"_s, 12, QString()},
                          {u"-7"_s, 12, u"کمتر از صفر"_s}};
             for (const auto &c : cases)
             {
                 SCOPED_TRACE(c.typed.toStdString());
                 WidgetTest::DialogRecorder script;
                 count->setText(c.typed);
                 // Emitting returnPressed enters the text as the Enter key would.
                 emit count->returnPressed();
                 EXPECT_EQ(t.countOf(u"1"_s), c.counted);
                 EXPECT_EQ(script.messages.size(), c.said.isEmpty() ? 0 : 1);
                 EXPECT_TRUE(script.messages.join(u'|').contains(c.said)) << script.messages.join(u'|').toStdString();
             }
         }},
        {"a count typed and not entered is what the window's commands order",
         [](WarehouseWindow &t) {
             // The box showed 2 while the invoice got the 1 of the up button, and the stock moved
             // by 1.
             t.open({goods(u"1"_s, 50)});
             t.selectCode(u"1"_s);
             t.up();
             auto *count = t.child<QLineEdit>(u"edtCount"_s);
             count->selectAll();
             // The 2 is typed over the 1 but not entered, and closing with OK still orders 2.
             QTest::keyClicks(count, u"2"_s);
             t.window->closeWith(mrOk);
             EXPECT_EQ(t.window->result(), mrOk);
             EXPECT_EQ(t.countOf(u"1"_s), 2.0f);

             // A text that is no number is refused with the message, and the window stays open.
             for (const int command : {mrOk, mrYes, TfrmBank::mrWithoutPrice})
             {
                 t.open({goods(u"1"_s, 50)});
                 t.selectCode(u"1"_s);
                 t.up();
                 count = t.child<QLineEdit>(u"edtCount"_s);
                 count->selectAll();
                 QTest::keyClicks(count, u"abc"_s);
                 WidgetTest::DialogRecorder script;
                 // Each close command is refused with one message. The window stays shown, and the
                 // count keeps the 1 from the up click.
                 t.window->closeWith(command);
                 EXPECT_TRUE(t.window->isVisible()) << command;
                 EXPECT_EQ(script.messages.size(), 1);
                 EXPECT_TRUE(script.messages.join(u'|').contains(u"عدد نیست"_s))
                     << script.messages.join(u'|').toStdString();
                 EXPECT_EQ(t.countOf(u"1"_s), 1.0f);
             }
         }},
        {"an order the stock cannot keep is refused before anything moves",
         [](WarehouseWindow &t) {
             // Item 2 is ordered once. Item 1 gets a count of 1e10, which the count field accepts,
             // far above its stock of 1000.
             t.open({goods(u"1"_s, 1000), goods(u"2"_s, 5)});
             t.selectCode(u"2"_s);
             t.up();
             t.selectCode(u"1"_s);
             auto *count = t.child<QLineEdit>(u"edtCount"_s);
             count->setText(u"1e10"_s);
             emit count->returnPressed();
             EXPECT_EQ(t.countOf(u"1"_s), 1e10f);
             {
                 WidgetTest::DialogRecorder script;
                 // Closing with OK is refused with one message naming item 1's description, and
                 // its stock stays 1000.
                 t.window->closeWith(mrOk);
                 EXPECT_TRUE(t.window->isVisible());
                 ASSERT_EQ(script.messages.size(), 1);
                 EXPECT_TRUE(script.messages.first().contains(u"کالای 1"_s)) << script.messages.first().toStdString();
             }
             EXPECT_EQ(t.warehouse.items().at(0).CountEx, 1000.0f);
             // Added without touching the stock, the same order goes.
             WidgetTest::DialogRecorder script;
             // mrYes closes without a message even though the order is the same.
             t.window->closeWith(mrYes);
             EXPECT_EQ(t.window->result(), mrYes);
             EXPECT_TRUE(script.messages.isEmpty());
         }},
        {"with a single selection a second item's count resets the first",
         [](WarehouseWindow &t) {
             // With a single selection, two up clicks leave item 1 at 1, and ordering item 2
             // resets item 1 to 0.
             t.open({goods(u"1"_s, 5), goods(u"2"_s, 5)}, true);
             t.selectCode(u"1"_s);
             t.up(2);
             EXPECT_EQ(t.countOf(u"1"_s), 1.0f);
             t.selectCode(u"2"_s);
             t.up();
             EXPECT_EQ(t.countOf(u"1"_s), 0.0f);
             EXPECT_EQ(t.countOf(u"2"_s), 1.0f);
         }},
        {"the bulk change's six operators on the search results",
         [](WarehouseWindow &t) {
             // Operators 0 to 5 with the value 10 on a price of 1000: 0 gives 10, 1 gives 1000 +
             // 10 = 1010, 2 gives 1000 − 10 = 990, 3 gives 1000 × 10 = 10000, 4 gives 1000 + 10% =
             // 1100 and 5 gives 1000 − 10% = 900.
             const std::pair<int, double> expected[] = {{0, 10}, {1, 1010}, {2, 990}, {3, 10000}, {4, 1100}, {5, 900}};
             for (const auto &[op, price] : expected)
             {
                 t.open({goods(u"x1"_s, 1, 1000), goods(u"y2"_s, 1, 1000)});
                 t.window->SetSearchMode(TfrmBank::TAdvSearchMode::amChangePrice);
                 // Only x1 matches, so y2 keeps 1000, and a Yes answer confirms each change.
                 t.child<QLineEdit>(u"edtSearch"_s)->setText(u"x1"_s);
                 t.child<QComboBox>(u"cmbASOpratorSet"_s)->setCurrentIndex(op);
                 t.child<QLineEdit>(u"edtASPriceNewValue"_s)->setText(u"10"_s);
                 WidgetTest::DialogRecorder script;
                 script.answers = {{u"btnYes"_s, {}}};
                 t.window->btnASSetPriceClick();
                 EXPECT_EQ(t.warehouse.items().at(0).Fe.toDouble(), price) << op;
                 EXPECT_EQ(t.warehouse.items().at(1).Fe.toDouble(), 1000) << op;
             }
             // Nothing found: told so, nothing asked.
             t.child<QLineEdit>(u"edtSearch"_s)->setText(u"zzz"_s);
             // The last window is still in price mode. A search with no match gives only the
             // nothing-to-change message, which is answered with OK.
             WidgetTest::DialogRecorder script;
             script.answers = {{u"btnOk"_s, {}}};
             t.window->btnASSetPriceClick();
             EXPECT_EQ(
                 script.messages,
                 QStringList(
                     {u"هیچ موردی برای تغییر وجود ندارد! توجه کنید که لیست مواردی که میتوانند با فیلتر اعمال شده تنظیم شوند در لیست جستجو می آیند."_s}));
         }},
        {"the bulk change takes its value as the invoice reads it",
         [](WarehouseWindow &t) {
             // "1/2" read loosely set every price found to 12.
             t.open({goods(u"x1"_s, 1, 1000)});
             t.window->SetSearchMode(TfrmBank::TAdvSearchMode::amChangePrice);
             t.child<QLineEdit>(u"edtSearch"_s)->setText(u"x1"_s);
             t.child<QComboBox>(u"cmbASOpratorSet"_s)->setCurrentIndex(0);
             auto *value = t.child<QLineEdit>(u"edtASPriceNewValue"_s);
             // 1/2 reads as 0.5, and operator 0 sets the price to it.
             value->setText(u"1/2"_s);
             {
                 WidgetTest::DialogRecorder script;
                 script.answers = {{u"btnYes"_s, {}}};
                 t.window->btnASSetPriceClick();
             }
             EXPECT_EQ(t.warehouse.items().at(0).Fe.toDouble(), 0.5);
             // A value that is no number is told before anything is asked, and changes nothing.
             value->setText(u"(1+2)*2"_s);
             WidgetTest::DialogRecorder script;
             t.window->btnASSetPriceClick();
             ASSERT_EQ(script.messages.size(), 1);
             EXPECT_TRUE(script.messages.first().contains(u"عدد نیست"_s)) << script.messages.first().toStdString();
             EXPECT_EQ(t.warehouse.items().at(0).Fe.toDouble(), 0.5);
         }},
        {"sorting reorders every item and writes the file",
         [](WarehouseWindow &t) {
             t.open({goods(u"10"_s, 1), goods(u"2"_s, 1), goods(u"1"_s, 1)});
             // Numeric order puts 10 after 2, while plain code order compares text and gives 1,
             // 10, 2. The shown list follows the stored order, and the file is rewritten.
             t.window->SortBy(BankSort::NumericCodeAscending);
             EXPECT_EQ(t.codes(), QStringList({u"1"_s, u"2"_s, u"10"_s}));
             EXPECT_EQ(t.listed(), t.codes());
             t.window->SortBy(BankSort::CodeAscending);
             EXPECT_EQ(t.codes(), QStringList({u"1"_s, u"10"_s, u"2"_s}));
             EXPECT_EQ(LoadBankFile(t.warehouse.path()).value().WarehouseItems.at(1).Code, u"10"_s);
         }},
        {"a scanned code adds one on Enter and the next key starts a new code",
         [](WarehouseWindow &t) {
             t.open({goods(u"A-1"_s, 5), goods(u"a-10"_s, 5)});
             // Turns the sheet's barcode setting on. The reader then waits for Enter before
             // searching, so typing alone leaves tab 0.
             Durvan::WriteSwitch(t.setting, &BarcodeSetting::useBarcodeChanged, true);
             auto *search = t.child<QLineEdit>(u"edtSearch"_s);
             QTest::keyClicks(search, u"a-1"_s);
             EXPECT_EQ(t.window->currentTab(), 0); // the reader waits for Enter
             // Enter lists only the item whose whole code matches regardless of case, A-1 and not
             // a-10, and orders one; another Enter orders a second.
             QTest::keyClick(search, Qt::Key_Return);
             EXPECT_EQ(t.listed(), QStringList({u"A-1"_s}));
             EXPECT_EQ(t.countOf(u"A-1"_s), 1.0f);
             QTest::keyClick(search, Qt::Key_Return);
             EXPECT_EQ(t.countOf(u"A-1"_s), 2.0f);
             // After an entered code, the next key starts a new text rather than extending a-1.
             QTest::keyClicks(search, u"a"_s);
             EXPECT_EQ(search->text(), u"a"_s);
             // Turned back off because the setting lives on the fixture across cases.
             Durvan::WriteSwitch(t.setting, &BarcodeSetting::useBarcodeChanged, false);
         }},
        {"the reader waits for Enter by the sheet's setting, never by the menu's switch alone",
         [](WarehouseWindow &t) {
             t.open({goods(u"A-1"_s, 5), goods(u"B-2"_s, 5)});
             // Only the menu switch is on. With the setting off, typing searches at once, and b-2
             // lists B-2.
             t.barcode.setChecked(true);
             auto *search = t.child<QLineEdit>(u"edtSearch"_s);
             QTest::keyClicks(search, u"b-2"_s);
             EXPECT_EQ(t.listed(), QStringList({u"B-2"_s})) << "searched as typed";
             t.barcode.setChecked(false);
         }},
        {"Cancel closes without touching counts or stock",
         [](WarehouseWindow &t) {
             t.open({goods(u"1"_s, 5)});
             // The answerer runs while the window is modal: it orders two and presses Escape,
             // which must return mrCancel and leave the stock at 5. Pressing F7 must return
             // mrWithoutPrice.
             TfrmBank::setModalAnswerer([&t](TfrmBank &shown) {
                 t.selectCode(u"1"_s);
                 t.up(2);
                 QTest::keyClick(&shown, Qt::Key_Escape);
             });
             EXPECT_EQ(t.window->ShowModal(), mrCancel);
             EXPECT_EQ(t.warehouse.items().at(0).CountEx, 5.0f);
             TfrmBank::setModalAnswerer([](TfrmBank &shown) { QTest::keyClick(&shown, Qt::Key_F7); });
             EXPECT_EQ(t.window->ShowModal(), TfrmBank::mrWithoutPrice);
             // Cleared so that later cases' windows get no answerer.
             TfrmBank::setModalAnswerer({});
         }},
        {"typed stock above 32767 becomes 32767",
         [](WarehouseWindow &t) {
             t.open({});
             auto *stock = t.child<QLineEdit>(u"edtCountEx"_s);
             // The stock box caps typed values at 32767 and shows decimals with a thousands
             // separator.
             stock->setText(u"40000"_s);
             EXPECT_EQ(stock->text(), u"32767"_s);
             stock->setText(u"1234.5"_s);
             EXPECT_EQ(stock->text(), u"1,234.5"_s);
         }},
        {"moving an item to all warehouses gives it no warehouse",
         [](WarehouseWindow &t) {
             QList<TDataMem> items = {goods(u"1"_s, 1)};
             items[0].Index = 2;
             t.open(items);
             t.selectCode(u"1"_s);
             WidgetTest::DialogRecorder script;
             // The move dialog is answered with warehouse 0, meaning all warehouses. The item then
             // has Index 0 and no longer shows under warehouse 2.
             script.answers = {{u"btnOk"_s, u"0"_s}};
             t.window->mnuMoveClick();
             EXPECT_EQ(t.warehouse.items().at(0).Index, 0);
             t.window->setSelectedWarehouse(2);
             EXPECT_TRUE(t.listed().isEmpty());
         }},
        {"the chosen tab lists counts of one or more",
         [](WarehouseWindow &t) {
             QList<TDataMem> items = {goods(u"1"_s, 5), goods(u"2"_s, 5)};
             // Tab 1 lists items with a Count of one or more, so the item with 0.5 is left out.
             items[0].Count = 0.5f;
             items[1].Count = 1;
             t.open(items);
             t.window->setCurrentTab(1);
             EXPECT_EQ(t.listed(), QStringList({u"2"_s}));
         }},
        {"searching in the selected warehouse or in all of them",
         [](WarehouseWindow &t) {
             QList<TDataMem> items = {goods(u"k1"_s, 1), goods(u"k2"_s, 1)};
             items[0].Index = 1;
             items[1].Index = 2;
             t.open(items);
             t.window->setSelectedWarehouse(2);
             // Searching only the selected warehouse 2 finds k2. With all warehouses checked and
             // the search run again, k1 from warehouse 1 shows too.
             t.child<QAction>(u"mnuFilterAllWarehouses"_s)->setChecked(false);
             t.child<QLineEdit>(u"edtSearch"_s)->setText(u"k"_s);
             EXPECT_EQ(t.listed(), QStringList({u"k2"_s}));
             t.child<QAction>(u"mnuFilterAllWarehouses"_s)->setChecked(true);
             t.window->RunSearch();
             EXPECT_EQ(t.listed(), QStringList({u"k1"_s, u"k2"_s}));
         }},
        {"the hundred and eleventh warehouse is refused",
         [](WarehouseWindow &t) {
             t.open({});
             // The names are filled up to MAX_WAREHOUSE_NAMES. One more is refused with a message
             // naming 110, and the count of names stays the same.
             while (t.warehouse.names().size() < MAX_WAREHOUSE_NAMES)
                 t.warehouse.names().append(DefaultWarehouseName(static_cast<int>(t.warehouse.names().size())));
             WidgetTest::DialogRecorder script;
             script.answers = {{u"btnOk"_s, {}}};
             t.window->mnuNewWarehouseClick();
             ASSERT_EQ(script.messages.size(), 1);
             EXPECT_TRUE(script.messages.first().contains(u"110"_s));
             EXPECT_EQ(t.warehouse.names().size(), MAX_WAREHOUSE_NAMES);
         }},
    };
    // The fixture, and with it the warehouse's names and the barcode setting, is shared by all
    // cases; only the window is dropped between them.
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        c.run(*this);
        window.reset();
    }
}

// Ctrl pressed and released alone in the stock box, as a hand does it.
void ctrlAlone(QWidget *target)
{
    // The press carries the Control modifier and the release carries none, as a real key press and
    // release report them. The stock box opens its addition panel on this.
    QTest::sendKeyEvent(QTest::Press, target, Qt::Key_Control, QString(), Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Release, target, Qt::Key_Control, QString(), Qt::NoModifier);
}

// The addition panel adds what was typed in it once it is left: by "ذخیره", by another box, by
// Enter or its "+"; a typed 10 never vanishes behind a save that keeps the old stock.
TEST_F(WarehouseWindow, TheStockAdditionAddsWhatWasTypedWhenItIsLeft)
{
    struct Case
    {
        const char *what;
        std::function<void(WarehouseWindow &)> leave;
        float stored;
    };
    // Each case leaves the panel a different way; all expect 50 + 10 = 60 to be shown and stored.
    const Case cases[] = {
        {"left by Save",
         [](WarehouseWindow &t) { QTest::mouseClick(t.child<TQVColorButton>(u"btnADD"_s), Qt::LeftButton); }, 60},
        {"left for the code box, then saved",
         [](WarehouseWindow &t) {
             // Clicking the code box hides the panel and shows 60 even before Save.
             QTest::mouseClick(t.child<QLineEdit>(u"edtCode"_s), Qt::LeftButton);
             EXPECT_FALSE(t.child<QWidget>(u"pnlCountExAdd"_s)->isVisible());
             EXPECT_EQ(t.child<QLineEdit>(u"edtCountEx"_s)->text(), u"60"_s);
             QTest::mouseClick(t.child<TQVColorButton>(u"btnADD"_s), Qt::LeftButton);
         },
         60},
        {"Enter, then saved",
         [](WarehouseWindow &t) {
             // Enter goes to the addition box, which holds the focus.
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
             QTest::mouseClick(t.child<TQVColorButton>(u"btnADD"_s), Qt::LeftButton);
         },
         60},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        open({goods(u"7"_s, 50)});
        // The window must be active for clicks to move focus, so the test waits for it.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        selectCode(u"7"_s);
        auto *stock = child<QLineEdit>(u"edtCountEx"_s);
        ASSERT_EQ(stock->text(), u"50"_s);
        QTest::mouseClick(stock, Qt::LeftButton);
        // The stock box must hold focus for Ctrl alone to open the panel, which then takes the
        // focus itself.
        ASSERT_EQ(QApplication::focusWidget(), stock);
        ctrlAlone(stock);
        auto *panel = child<QWidget>(u"pnlCountExAdd"_s);
        ASSERT_TRUE(panel->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), child<QLineEdit>(u"edtCountExAdd"_s));
        QTest::keyClicks(QApplication::focusWidget(), u"10"_s);
        c.leave(*this);
        EXPECT_FALSE(panel->isVisible());
        EXPECT_EQ(stock->text(), u"60"_s);
        EXPECT_EQ(warehouse.items().at(FindCode(warehouse.items(), u"7"_s)).CountEx, c.stored);
        window.reset();
    }
}

// Pasted past the keys that keep x and / out, "1/2" was saved as a price of 12, "2x3" as a stock
// of 23, and "2x3" added 23 to the stock. The edits' numbers read as the invoice reads them; a
// text that is no number is refused with a message and the goods keep what they had.
TEST_F(WarehouseWindow, PastedNumbersReadAsTheInvoiceReadsThem)
{
    open({goods(u"7"_s, 50)});
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    selectCode(u"7"_s);
    auto *stock = child<QLineEdit>(u"edtCountEx"_s);
    auto *panel = child<QWidget>(u"pnlCountExAdd"_s);
    auto *added = child<QLineEdit>(u"edtCountExAdd"_s);
    // Opens the panel with Ctrl alone and enters the amount as the Enter key would.
    const auto addToStock = [&](const QString &amount) {
        QTest::mouseClick(stock, Qt::LeftButton);
        ctrlAlone(stock);
        EXPECT_TRUE(panel->isVisible());
        added->setText(amount);
        emit added->returnPressed();
    };
    // 2x3 reads as 6, so 50 + 6 = 56, and the panel closes.
    addToStock(u"2x3"_s);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(stock->text(), u"56"_s);
    {
        WidgetTest::DialogRecorder script;
        // abc is refused with one message; the panel stays open and the box keeps 56.
        addToStock(u"abc"_s);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(stock->text(), u"56"_s);
        ASSERT_EQ(script.messages.size(), 1);
        EXPECT_TRUE(script.messages.first().contains(u"عدد نیست"_s)) << script.messages.first().toStdString();
        // Save does not take a stock with an amount it could not add.
        click(u"btnADD"_s);
        // Save refuses while the panel holds an amount it could not add, so the stored stock is
        // still 50.
        EXPECT_EQ(warehouse.items().at(0).CountEx, 50.0f);
        // Entering 0 closes the panel without changing the stock.
        added->setText(u"0"_s);
        emit added->returnPressed();
    }

    // Save reads 1/2 as a price of 0.5 and 2x3 as a stock of 6.
    child<QLineEdit>(u"edtFe"_s)->setText(u"1/2"_s);
    stock->setText(u"2x3"_s);
    click(u"btnADD"_s);
    EXPECT_EQ(warehouse.items().at(0).Fe.toDouble(), 0.5);
    EXPECT_EQ(warehouse.items().at(0).CountEx, 6.0f);

    WidgetTest::DialogRecorder script;
    // A price that is no number is refused with one message quoting it, and the stored price stays
    // 0.5.
    child<QLineEdit>(u"edtFe"_s)->setText(u"(1+2)*2"_s);
    click(u"btnADD"_s);
    ASSERT_EQ(script.messages.size(), 1);
    EXPECT_TRUE(script.messages.first().contains(u"(1+2)*2"_s)) << script.messages.first().toStdString();
    EXPECT_EQ(warehouse.items().at(0).Fe.toDouble(), 0.5);
}

// "حذف" offers itself only while goods are shown: with none it could remove nothing.
TEST_F(WarehouseWindow, DeleteIsDisabledWithoutGoodsShown)
{
    open({});
    auto *remove = child<TQVColorButton>(u"btnDelete"_s);
    EXPECT_FALSE(remove->isEnabled()) << "an empty warehouse";
    window.reset();

    open({goods(u"1"_s, 3), goods(u"2"_s, 4)});
    remove = child<TQVColorButton>(u"btnDelete"_s);
    selectCode(u"1"_s);
    EXPECT_TRUE(remove->isEnabled());
    // A search that finds nothing leaves no record to delete.
    QTest::keyClicks(child<QLineEdit>(u"edtSearch"_s), u"zzz"_s);
    ASSERT_EQ(window->listModel().rowCount(), 0);
    EXPECT_FALSE(remove->isEnabled()) << "a search that finds nothing";
    WidgetTest::DialogRecorder script;
    // Clicking the disabled button shows nothing and removes nothing.
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_TRUE(script.messages.isEmpty());
    EXPECT_EQ(codes(), (QStringList{u"1"_s, u"2"_s}));

    child<QLineEdit>(u"edtSearch"_s)->clear();
    // Clearing the search and refilling the list brings the goods back.
    window->FillItemList(true);
    selectCode(u"2"_s);
    EXPECT_TRUE(remove->isEnabled());
    // The first New click starts an unsaved record and disables Delete; the second returns to the
    // selected goods.
    QTest::mouseClick(child<TQVColorButton>(u"btnNew"_s), Qt::LeftButton);
    EXPECT_FALSE(remove->isEnabled()) << "a new record not saved yet";
    QTest::mouseClick(child<TQVColorButton>(u"btnNew"_s), Qt::LeftButton);
    EXPECT_TRUE(remove->isEnabled()) << "back on the selected goods";
}

// The search's choices are only reached through the "▾" beside the search box: each one a user
// picks there changes what "ab" finds.
TEST_F(WarehouseWindow, TheFilterButtonsMenuChangesWhatTheSearchFinds)
{
    // abc holds "ab" at the start of its code and xabc holds it inside, while k2 holds it only at
    // the start of its description. abc lies in warehouse 1 and the other two in warehouse 2.
    QList<TDataMem> items = {goods(u"abc"_s, 1), goods(u"xabc"_s, 1), goods(u"k2"_s, 1)};
    items[0].Sharh1 = u"pen"_s;
    items[1].Sharh1 = u"pencil"_s;
    items[2].Sharh1 = u"abacus"_s;
    items[0].Index = 1;
    items[1].Index = 2;
    items[2].Index = 2;
    open(items);
    child<QLineEdit>(u"edtSearch"_s)->setText(u"ab"_s);
    auto *button = child<QToolButton>(u"btnFilterMenu"_s);
    struct Step
    {
        const char *what;
        QString entry; // empty: nothing chosen
        int warehouse;
        QStringList found;
    };
    // The steps build on each other, since each menu entry toggles a choice that stays. The second
    // pick of mnuFilterOnlyStrartWith turns starts-with off again, and mnuFilterAllWarehouses
    // turns the all-warehouse search off.
    const Step steps[] = {
        {"anywhere in any field of every warehouse", {}, 0, {u"abc"_s, u"xabc"_s, u"k2"_s}},
        {"only what starts with the text", u"mnuFilterOnlyStrartWith"_s, 0, {u"abc"_s, u"k2"_s}},
        {"starting in the code alone", u"mnuFilterField0"_s, 0, {u"abc"_s}},
        {"anywhere in the code alone", u"mnuFilterOnlyStrartWith"_s, 0, {u"abc"_s, u"xabc"_s}},
        {"in the description alone", u"mnuFilterField1"_s, 0, {u"k2"_s}},
        {"in every field again", u"mnuFilterAllFields"_s, 0, {u"abc"_s, u"xabc"_s, u"k2"_s}},
        {"in the selected warehouse alone, from the next search on",
         u"mnuFilterAllWarehouses"_s,
         2,
         {u"xabc"_s, u"k2"_s}},
    };
    for (const Step &step : steps)
    {
        SCOPED_TRACE(step.what);
        if (!step.entry.isEmpty())
        {
            const QMenu *opened = DurvanTest::ClickMenuEntry(button, [&step](const QAction *entry) {
                return entry->objectName() == step.entry;
            });
            ASSERT_TRUE(opened) << "the button opens the search's menu";
            ASSERT_EQ(opened->objectName(), u"pmFilter"_s);
        }
        // Warehouse 0 is passed in every step but the last, which selects warehouse 2.
        window->setSelectedWarehouse(step.warehouse);
        EXPECT_EQ(listed(), step.found);
        EXPECT_EQ(window->currentTab(), 2) << "the search's tab";
    }
    // The last step leaves the all-warehouse choice unchecked.
    EXPECT_FALSE(child<QAction>(u"mnuFilterAllWarehouses"_s)->isChecked());
}

TEST_F(WarehouseWindow, TheMainWindowsSetUp)
{
    open({goods(u"1"_s, 1)});
    // With true the caption is read and with false it is set; the field name matches regardless of
    // case.
    EXPECT_EQ(window->GetSetFieldsCaption(u"unlimited"_s, true, QString()), u"موجودی نامحدود"_s);
    window->GetSetFieldsCaption(u"FE"_s, false, u"بها"_s);
    EXPECT_EQ(window->GetSetFieldsCaption(u"fe"_s, true, QString()), u"بها"_s);
    // The count field cannot be hidden, and HideField says so by returning false. vahed can be
    // hidden, and its unit box then hides.
    EXPECT_FALSE(window->HideField(u"count"_s));
    EXPECT_TRUE(window->HideField(u"vahed"_s));
    EXPECT_TRUE(child<QWidget>(u"cmbVahed"_s)->isHidden());
    // HideAfterField(4) keeps descriptions up to Sharh4. HideAfterField(0) hides Sharh2 too and
    // makes Tax the last shown field.
    window->HideAfterField(4);
    EXPECT_EQ(window->LastShowItem(), bankFieldNumber(BankField::Sharh4));
    EXPECT_FALSE(child<QWidget>(u"edtSharh4"_s)->isHidden());
    EXPECT_TRUE(child<QWidget>(u"edtSharh5"_s)->isHidden());
    window->HideAfterField(0);
    EXPECT_EQ(window->LastShowItem(), bankFieldNumber(BankField::Tax));
    EXPECT_TRUE(child<QWidget>(u"edtSharh2"_s)->isHidden());
    window->UpdateCaptions();
    EXPECT_EQ(window->listModel().headerData(WarehouseListModel::SalePrice, Qt::Horizontal).toString(), u"بها"_s);
    // F10 picks the partner price; the choice is kept with the sheet.
    QTest::keyClick(window.get(), Qt::Key_F10);
    EXPECT_EQ(window->DefaultPriceField(), 7);
    // Closing with Cancel and opening again reads 7 back from the sheet's ini.
    window->closeWith(mrCancel);
    open({});
    EXPECT_EQ(window->DefaultPriceField(), 7);
    // The exported fields: code to tax always, the rest when shown.
    window->HideAfterField(3);
    // This is one field more than the export test below, which shows descriptions only up to 2 and
    // gets 15.
    EXPECT_EQ(window->ExportedFields().size(), 16);
}

// The "?" beside the tax code opens the tax administration's look-up of goods ids; where no
// browser opens it, the user is told so with the address to copy, not left with a dead button.
TEST_F(WarehouseWindow, TheGoodsIdLookUpOpensOrTellsItsAddress)
{
    open({goods(u"1"_s, 1)});
    // The look-up address, which is opened in both passes.
    const QUrl lookUp(u"https://stuffid.tax.gov.ir/"_s);
    for (const bool browser : {true, false})
    {
        SCOPED_TRACE(browser ? "a browser" : "no browser");
        WidgetTest::DialogRecorder boxes;
        DurvanTest::OpenedUrls().clear();
        // With a browser opener the address opens and nothing is said. With NoBrowser the open is
        // still tried, and a message gives the address.
        setUrlOpener(browser ? &DurvanTest::OpenInBrowser : &DurvanTest::NoBrowser);
        child<QToolButton>(u"btnSearchTaxCode"_s)->click();
        EXPECT_EQ(DurvanTest::OpenedUrls(), QList<QUrl>{lookUp});
        EXPECT_EQ(boxes.messages, browser ? QStringList() : QStringList{WebPageNotOpenedMessage(lookUp.toString())});
    }
    // The opener is cleared so that later tests do not use this test's openers.
    setUrlOpener(nullptr);
}

namespace
{
// The rows a worksheet would give, without the dialog.
class ScriptedImport final : public ISpreadsheetImport
{
public:
    // Records the caption and the target list and returns the preset rows. An empty answer imports
    // nothing, as the test below expects.
    std::optional<SpreadsheetImportRows> ImportRows(QWidget *, const QString &caption,
                                                    const QStringList &targets) override
    {
        captions.append(caption);
        lastTargets = targets;
        return answer;
    }

    std::optional<SpreadsheetImportRows> answer;
    QStringList captions;
    QStringList lastTargets;
};
} // namespace

TEST_F(WarehouseWindow, ImportAndExportGoThroughTheProgramsDialogs)
{
    ScriptedImport import;
    warehouse.editItems() = {goods(u"1"_s, 1)};
    // A host with only the warehouse, the import and an export callback that keeps the table and
    // the sheet name; the window is not shown here.
    TBankWindowHost host;
    host.warehouse = &warehouse;
    host.spreadsheetImport = &import;
    WarehouseExportTable exported;
    QString sheetName;
    host.exportItems = [&](QWidget *, const WarehouseExportTable &table, const QString &name) {
        exported = table;
        sheetName = name;
    };
    window = std::make_unique<TfrmBank>(host);
    // Imported items go to warehouse 2, and the export takes that warehouse's items.
    window->setSelectedWarehouse(2);

    // Worksheet rows 2 to 5, only the code mapped: four items of warehouse 2, the empty one too.
    SpreadsheetImportRows rows;
    // Only target 0, the code, is mapped, and firstRow 2 places the first row at worksheet row 2.
    rows.mappedTargets = {0};
    rows.firstRow = 2;
    for (const QString &code : {u"A"_s, u""_s, u"C"_s, u"D"_s})
    {
        QStringList row(BANK_FIELD_COUNT, QString());
        row[0] = code;
        rows.rows.append(row);
    }
    import.answer = rows;
    window->mnuImportFromExcelClick();
    // The dialog is offered one more target than there are bank fields.
    EXPECT_EQ(import.lastTargets.size(), 1 + BANK_FIELD_COUNT);
    // All four rows are added in order, the empty code too, each in warehouse 2, and the file then
    // holds five items.
    EXPECT_EQ(codes(), QStringList({u"1"_s, u"A"_s, u""_s, u"C"_s, u"D"_s}));
    EXPECT_EQ(warehouse.items().last().Index, 2);
    EXPECT_EQ(LoadBankFile(warehouse.path()).value().WarehouseItems.size(), 5);

    // A stock the file cannot hold refuses the whole import and names the worksheet row.
    rows.mappedTargets = {0, bankFieldNumber(BankField::CountEx)};
    // Row index 1 is worksheet row 2 + 1 = 3. 99999 is above the 32767 a stock can hold, so the
    // message must name row 3, and no row is imported.
    rows.rows[1][bankFieldNumber(BankField::CountEx)] = u"99999"_s;
    import.answer = rows;
    {
        WidgetTest::DialogRecorder script;
        window->mnuImportFromExcelClick();
        ASSERT_EQ(script.messages.size(), 1);
        EXPECT_TRUE(script.messages.first().contains(u"3"_s));
    }
    EXPECT_EQ(codes().size(), 5);
    import.answer.reset();
    // With no answer, nothing is imported.
    window->mnuImportFromExcelClick();
    EXPECT_EQ(codes().size(), 5);

    // The export takes the selected warehouse's items under its name, code to tax always.
    window->HideAfterField(2);
    // With descriptions shown only up to 2, 15 fields go out.
    window->mnuExportToCSVClick();
    // Warehouse 2's name is names().at(1). The four imported items go out, but not the first item,
    // whose Index was never set.
    EXPECT_EQ(sheetName, warehouse.names().at(1));
    EXPECT_EQ(exported.rows.size(), 4);
    EXPECT_EQ(exported.fields.size(), 15); // code to tax; descriptions 3 to 11 are hidden
    EXPECT_EQ(exported.captions.size(), exported.fields.size());
    for (const QStringList &row : exported.rows)
        EXPECT_EQ(row.size(), exported.fields.size());
}

TEST_F(WarehouseWindow, PicturesInBothThemes)
{
    QList<TDataMem> items;
    // Twelve items with growing stock and prices rising by 12500 each step. Every fifth is
    // unlimited, the descriptions alternate between two kinds, and every third has an order of 2.
    for (int i = 1; i <= 12; ++i)
    {
        TDataMem item = goods(QString::number(1000 + i), static_cast<float>(i * 3), 12500 * i, i % 5 == 0);
        item.Sharh1 = (i % 2 ? u"پیچ و مهره شماره "_s : u"کابل برق افشان "_s) + QString::number(i);
        item.Count = i % 3 == 0 ? 2 : 0;
        items.append(item);
    }
    for (const bool dark : {false, true})
    {
        // Each theme gets its own window. processEvents lets the layout finish before the
        // clipped-text check and the pictures, taken once on the plain list and once in
        // price-change mode searching one description.
        SetApplicationTheme(dark ? TQVTheme::mtDark : TQVTheme::mtWhite);
        open(items);
        window->resize(1100, 720);
        window->HideAfterField(5);
        window->RefreshFilterSearchMenus();
        window->UpdateCaptions();
        window->selectRow(1);
        QApplication::processEvents();
        EXPECT_EQ(WidgetTest::clippedTexts(window.get()), QStringList());
        WidgetTest::picture(*window, dark ? u"warehouse-dark"_s : u"warehouse-light"_s);
        window->SetSearchMode(TfrmBank::TAdvSearchMode::amChangePrice);
        child<QLineEdit>(u"edtSearch"_s)->setText(u"پیچ"_s);
        QApplication::processEvents();
        WidgetTest::picture(*window, dark ? u"warehouse-search-dark"_s : u"warehouse-search-light"_s);
        window.reset();
    }
    // Back to the light theme so that later tests start in it.
    SetApplicationTheme(TQVTheme::mtWhite);
}
} // namespace

#include "WarehouseWindowTest.moc"
