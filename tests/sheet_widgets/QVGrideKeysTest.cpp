/*
 * Drives a right-to-left invoice grid with synthetic keys and clicks and checks where the current
 * cell lands and what each cell holds afterwards. The fixture builds goods, unit-list, quantity,
 * price and computed amount columns, and recomputes every amount in one batch whenever cells
 * change. A message handler installed in SetUp collects view warnings about closing or foreign
 * editors, and TearDown fails the test if any appeared. The helpers send each key to whatever
 * widget holds the focus at that moment, so the first key opens a cell's editor and later keys
 * land in it.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include "foundation/CurrencyFunctions.h"
#include "sheet/ValueResolver.h"
#include "sheet/widgets/QVGride.h"

using namespace Qt::Literals::StringLiterals;

// A shop-keeper's invoice typed with real keys: the grid must keep every keystroke in the
// current cell and move in reading order.
namespace
{
// Collected warning texts; cleared in each SetUp so one test's warnings never fail another.
QStringList g_viewWarnings;
// Kept so every message is still forwarded and the handler can be restored in TearDown.
QtMessageHandler g_previousHandler = nullptr;

// Records only the two kinds of view warning checked in TearDown, then passes every message on, so
// normal log output is kept.
void catchViewWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(u"closeEditor"_s) || message.contains(u"does not belong to this view"_s))
        g_viewWarnings.append(message);
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// Columns are numbered from 1, so ColCount is 6 and column 0 is left unused by the tests; the
// attribute string below has six entries to match.
enum Col
{
    Goods = 1,
    Unit,
    Quantity,
    Price,
    Amount,
    ColCount
};

// Goods, a unit list with a preset, two number columns and an amount a "formula" writes as the
// invoice's calculation does: in one batch after every change.
class GrideKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_viewWarnings.clear();
        g_previousHandler = qInstallMessageHandler(catchViewWarnings);
        TQVGrideModel *model = grid.Model();
        model->setResolver(&resolver);
        model->setColCount(ColCount);
        model->SetAttribs(u"n,n,l,f,f,f"_s);
        // The tests expect "عدد" as the cell's preset and "بسته" one Down away in the list, then
        // "کیلو".
        model->ColsAttrib[Unit].DefValue = u"#عدد,بسته,کیلو"_s;
        // One empty row, so typing starts at row 1.
        model->SetDataRows({{}});
        // Every row's amount is the product of quantity and price, parsed loosely with 0 for blank
        // or unreadable text. For example, "۲" × "۱۲۳٬۰۰۰" gives 246000, shown as "246,000". A
        // product of exactly 0 writes an empty string, so a blank row shows no "0".
        QObject::connect(model, &TQVGrideModel::CellsChanged, &grid, [model] {
            // The flag stops the SetCell writes below from starting the calculation again if they
            // raise CellsChanged themselves.
            if (m_calculating)
                return;
            m_calculating = true;
            model->BeginUpdate();
            for (int r = 1; r <= model->DataRowCount(); ++r)
            {
                const double amount = Durvan::StrToFloatLoose(model->Cell(Quantity, r), 0)
                                      * Durvan::StrToFloatLoose(model->Cell(Price, r), 0);
                model->SetCell(Amount, r, amount == 0 ? QString() : Durvan::FloatToMoneyText(amount, 2));
            }
            model->EndUpdate();
            m_calculating = false;
        });
        // Combined with &&, so a refusal from any other handler still stands; only Amount is
        // refused here.
        QObject::connect(&grid, &TQVGride::CanEditCell, &grid,
                         [](int col, int, bool &canEdit) { canEdit = canEdit && col != Amount; });
        grid.setLayoutDirection(Qt::RightToLeft);
        grid.resize(800, 300);
        grid.show();
        grid.activateWindow();
        // Keys are sent to QApplication::focusWidget, which needs the window to be active; without
        // this wait they could go nowhere.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
        grid.View()->setFocus();
        // Model rows are 0-based while current() reports 1-based rows, so this is cell (Goods, 1).
        grid.View()->setCurrentIndex(model->index(0, Goods));
    }

    void TearDown() override
    {
        // Restored before checking, so the failure text below goes out through the previous
        // handler.
        qInstallMessageHandler(g_previousHandler);
        EXPECT_TRUE(g_viewWarnings.isEmpty()) << g_viewWarnings.join(u'\n').toStdString();
    }

    static QWidget *focused() { return QApplication::focusWidget(); }
    // One key per character, to whichever widget has the focus then (the first key opens the
    // cell's editor). Persian letters go as the keyboard sends them: text without a key code.
    static void type(const QString &text)
    {
        for (const QChar c : text)
        {
            // Qt key codes for ASCII letters equal the upper-case code, so 'a' becomes Qt::Key_A.
            // Anything at or above 128, such as "۲" or "ب", goes as Key_unknown carrying only its
            // text.
            const Qt::Key key = c.unicode() < 128 ? static_cast<Qt::Key>(c.toUpper().unicode()) : Qt::Key_unknown;
            // focused() is looked up again for each press and release, because the first press
            // opens the editor and moves the focus into it.
            QTest::sendKeyEvent(QTest::Press, focused(), key, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, focused(), key, QString(c), Qt::NoModifier);
        }
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(focused(), key, modifiers);
    }
    QPoint current() const
    {
        const QModelIndex at = grid.View()->currentIndex();
        // Returned as (column, 1-based row) to match the QPoint(col, row) expectations.
        return {at.column(), at.row() + 1};
    }
    QString cell(int col, int row) const { return grid.Model()->Cell(col, row); }

    // Members are built in declaration order: resolver needs values, and grid takes &table. The
    // order must stay, so that table outlives grid.
    Durvan::TCalcValues values;
    MemoryValueResolver resolver{values};
    TQVGrideModel table;
    TQVGride grid{&table};
    // Static, because the CellsChanged lambda captures only model.
    static inline bool m_calculating = false;
};

TEST_F(GrideKeysTest, ThreeRowsTypedWithTabAndEnterLandInTheirCells)
{
    struct Line
    {
        QString goods;
        QString quantity;
        QString price;
        QString amount;
    };
    // Digits come in Persian, Arabic-Indic and Latin forms with their own separators. The amounts
    // are 2×123000=246000, 1.5×1000=1500 and 3×25=75.
    const Line lines[] = {
        {u"مداد"_s, u"۲"_s, u"۱۲۳٬۰۰۰"_s, u"246,000"_s},
        {u"دفتر"_s, u"۱٫۵"_s, u"1000"_s, u"1,500"_s},
        {u"پاک کن"_s, u"3"_s, u"٢٥"_s, u"75"_s},
    };
    int row = 1;
    for (const Line &line : lines)
    {
        // Each Return on the price must pass the read-only amount and land on the next row's
        // goods; this assert checks that at the start of every pass.
        ASSERT_EQ(current(), QPoint(Goods, row));
        type(line.goods);
        press(Qt::Key_Tab); // over the unit: its preset stays
        ASSERT_EQ(current(), QPoint(Unit, row));
        press(Qt::Key_Tab);
        ASSERT_EQ(current(), QPoint(Quantity, row));
        type(line.quantity);
        press(Qt::Key_Tab);
        ASSERT_EQ(current(), QPoint(Price, row));
        type(line.price);
        // The amount is computed: Enter passes it and starts the next line.
        press(Qt::Key_Return);
        ++row;
    }
    for (int r = 1; r <= 3; ++r)
    {
        const Line &line = lines[r - 1];
        EXPECT_EQ(cell(Goods, r), line.goods) << r;
        EXPECT_EQ(cell(Amount, r), line.amount) << r;
    }
    // Stored values are normalised: "۱٫۵" becomes "1.5" and "۱۲۳٬۰۰۰" becomes "123,000".
    EXPECT_EQ(cell(Quantity, 2), u"1.5"_s);
    EXPECT_EQ(cell(Price, 1), u"123,000"_s);
}

TEST_F(GrideKeysTest, AnEditInTheMiddleOfARowMovesOnAndShiftTabGoesBack)
{
    // The second row has only goods, so it stays a row in the table.
    grid.Model()->SetDataRows({{u"قلم"_s, u"عدد"_s, u"1"_s, u"10"_s}, {u"کاغذ"_s}});
    grid.View()->setCurrentIndex(grid.Model()->index(0, Quantity));
    type(u"4"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(current(), QPoint(Price, 1));
    type(u"5"_s);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(current(), QPoint(Quantity, 1));
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(current(), QPoint(Unit, 1));
    // The next key lands in the current cell, never in another row's text.
    press(Qt::Key_Tab);
    // Three Tabs from the unit go Quantity, Price, then past Amount to row 2's goods.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    EXPECT_EQ(current(), QPoint(Goods, 2));
    type(u"ی"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(cell(Quantity, 1), u"4"_s);
    EXPECT_EQ(cell(Price, 1), u"5"_s);
    // 4 × 5 from the two edits, so both edits were committed before the focus moved on.
    EXPECT_EQ(cell(Amount, 1), u"20"_s);
    EXPECT_EQ(cell(Goods, 1), u"قلم"_s);
    EXPECT_EQ(cell(Goods, 2), u"ی"_s);
}

// The keys that move on pass the computed amount, which refuses typing, and Down past a filled
// last row starts a new one as Enter does; an empty last row, or a table without new rows, stays.
TEST_F(GrideKeysTest, MovingKeysPassComputedCellsAndDownOnAFilledLastRowAddsOne)
{
    struct Case
    {
        const char *what;
        // Rows are 1-based in from and to, so with 5 rows and emptyLast the empty row is row 6.
        int rows; // filled rows; one empty row follows when `emptyLast`
        bool emptyLast;
        QPoint from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool refuseRows;
        QPoint to;
        int rowsAfter;
    };
    const Case cases[] = {
        {"Tab passes the amount", 2, false, {Price, 1}, Qt::Key_Tab, {}, false, {Goods, 2}, 2},
        {"Shift+Tab passes it back", 2, false, {Goods, 2}, Qt::Key_Backtab, Qt::ShiftModifier, false, {Price, 1}, 2},
        {"Shift+Tab stays on the first cell",
         2,
         false,
         {Goods, 1},
         Qt::Key_Backtab,
         Qt::ShiftModifier,
         false,
         {Goods, 1},
         2},
        {"Enter on the last row's price adds a row", 2, false, {Price, 2}, Qt::Key_Return, {}, false, {Goods, 3}, 3},
        {"Tab on the last row's price adds a row", 2, false, {Price, 2}, Qt::Key_Tab, {}, false, {Goods, 3}, 3},
        {"Enter where rows are refused stays", 2, false, {Price, 2}, Qt::Key_Return, {}, true, {Price, 2}, 2},
        {"Down on a filled last row adds one", 5, false, {Quantity, 5}, Qt::Key_Down, {}, false, {Quantity, 6}, 6},
        {"Down on an empty last row stays", 5, true, {Quantity, 6}, Qt::Key_Down, {}, false, {Quantity, 6}, 6},
        {"Down right after typing on an empty last row adds one",
         5,
         true,
         {Goods, 6},
         Qt::Key_Down,
         {},
         false,
         {Goods, 7},
         7},
        {"Down where rows are refused stays", 5, false, {Quantity, 5}, Qt::Key_Down, {}, true, {Quantity, 5}, 5},
        {"Shift+Down only selects", 5, false, {Quantity, 5}, Qt::Key_Down, Qt::ShiftModifier, false, {Quantity, 5}, 5},
        {"Down in the middle moves", 5, false, {Goods, 2}, Qt::Key_Down, {}, false, {Goods, 3}, 5},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        // c.rows copies of one filled row.
        QList<QStringList> rows(c.rows, {u"قلم"_s, u"عدد"_s, u"1"_s, u"10"_s});
        if (c.emptyLast)
            rows.append(QStringList());
        grid.Model()->SetDataRows(rows);
        // Connected per case and disconnected before the next one, so a refusal never leaks
        // forward; the reference to c is valid only inside this iteration.
        const QMetaObject::Connection refuse =
            QObject::connect(&grid, &TQVGride::CanAddRow, &grid, [&c](bool &allow) { allow = allow && !c.refuseRows; });
        grid.View()->setFocus();
        grid.View()->setCurrentIndex(grid.Model()->index(c.from.y() - 1, c.from.x()));
        // From an open editor, as after typing.
        press(Qt::Key_F2);
        ASSERT_NE(focused(), grid.View());
        // Only the "after typing" case fills the empty last row before Down, so it counts as
        // filled and a row is added.
        if (c.from == QPoint(Goods, 6))
            type(u"قلم"_s);
        press(c.key, c.modifiers);
        EXPECT_EQ(current(), c.to);
        EXPECT_EQ(grid.Model()->DataRowCount(), c.rowsAfter);
        QObject::disconnect(refuse);
        // Escape drops the open edit, so the next case starts from the view.
        press(Qt::Key_Escape);
    }
}

TEST_F(GrideKeysTest, AUnitChosenFromTheListStaysAndTypingReplacesIt)
{
    // Making the unit cell current is enough to give it a combo box as its index widget.
    grid.View()->setCurrentIndex(grid.Model()->index(0, Unit)); // opens the list's editor
    auto *combo = qobject_cast<QComboBox *>(grid.View()->indexWidget(grid.View()->currentIndex()));
    ASSERT_NE(combo, nullptr);
    // The drop-down must be at least as wide as the column, within one pixel.
    EXPECT_GE(combo->view()->minimumWidth(), grid.View()->columnWidth(Unit) - 1);
    combo->showPopup();
    // Down from the preset "عدد" highlights "بسته", and Return takes it.
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    // The window manager gives the window back its activation once the list is gone.
    grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    EXPECT_EQ(cell(Unit, 1), u"بسته"_s);
    // Return must keep the chosen unit, not reset it to the preset, and move to the quantity.
    press(Qt::Key_Return);
    EXPECT_EQ(cell(Unit, 1), u"بسته"_s);
    EXPECT_EQ(current(), QPoint(Quantity, 1));

    press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(current(), QPoint(Unit, 1));
    // Typed text replaces the chosen unit outright.
    type(u"کیلو"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(cell(Unit, 1), u"کیلو"_s);
}

TEST_F(GrideKeysTest, TabInTheOpenUnitListTakesTheHighlightedUnitAndMovesOn)
{
    grid.View()->setCurrentIndex(grid.Model()->index(0, Unit));
    // QPointer, because the combo and its popup may be deleted when the edit ends; the checks then
    // accept a null pointer as closed.
    QPointer<QComboBox> combo = qobject_cast<QComboBox *>(grid.View()->indexWidget(grid.View()->currentIndex()));
    ASSERT_NE(combo, nullptr);
    QPointer<QWidget> popup = combo->view()->window();
    combo->showPopup();
    ASSERT_TRUE(popup->isVisible());
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Tab);
    EXPECT_TRUE(!popup || !popup->isVisible());
    EXPECT_EQ(cell(Unit, 1), u"بسته"_s);
    ASSERT_EQ(current(), QPoint(Quantity, 1));
    type(u"3"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(cell(Quantity, 1), u"3"_s);
    EXPECT_EQ(cell(Unit, 1), u"بسته"_s);

    // Shift+Tab in the list goes back instead.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    // The Tab at 298 moved to the price, so two Shift+Tabs are needed to return to the unit.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(current(), QPoint(Unit, 1));
    combo = qobject_cast<QComboBox *>(grid.View()->indexWidget(grid.View()->currentIndex()));
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    QTest::keyClick(combo->view(), Qt::Key_Down);
    // From "بسته", Down highlights "کیلو", and Shift+Tab takes it and moves back to the goods.
    QTest::keyClick(combo->view(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(cell(Unit, 1), u"کیلو"_s);
    EXPECT_EQ(current(), QPoint(Goods, 1));
}

TEST_F(GrideKeysTest, APressOutsideTheOpenUnitListLandsInTheCellItWasAimedAt)
{
    grid.Model()->SetDataRows({{}, {}});
    grid.View()->setCurrentIndex(grid.Model()->index(0, Unit));
    auto *combo = qobject_cast<QComboBox *>(grid.View()->indexWidget(grid.View()->currentIndex()));
    ASSERT_NE(combo, nullptr);
    QPointer<QWidget> popup = combo->view()->window();
    combo->showPopup();
    ASSERT_TRUE(popup->isVisible());
    // As the desktop delivers it: to the list, which holds the mouse while it is open.
    const QModelIndex aim = grid.Model()->index(1, Goods);
    const QPoint global = grid.View()->viewport()->mapToGlobal(grid.View()->visualRect(aim).center());
    ASSERT_FALSE(QRect(popup->mapToGlobal(QPoint(0, 0)), popup->size()).contains(global));
    // The press goes to the popup in its own coordinates, even though the point lies on the grid's
    // (Goods, 2) cell outside it.
    QTest::mousePress(popup, Qt::LeftButton, {}, popup->mapFromGlobal(global));
    // The window manager gives the window back its activation once the list is gone.
    grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    QApplication::processEvents();
    EXPECT_TRUE(!popup || !popup->isVisible());
    ASSERT_EQ(current(), QPoint(Goods, 2));
    // The keys that follow go into that cell, not into the unit's list.
    type(u"قلم"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(cell(Goods, 2), u"قلم"_s);
    // The unit stays at its preset, so the outside press chose nothing from the list.
    EXPECT_EQ(cell(Unit, 1), u"عدد"_s);
}

TEST_F(GrideKeysTest, TheUnitListTellsAScreenReaderTheUnitItShows)
{
    grid.View()->setCurrentIndex(grid.Model()->index(0, Unit));
    auto *combo = qobject_cast<QComboBox *>(grid.View()->indexWidget(grid.View()->currentIndex()));
    ASSERT_NE(combo, nullptr);
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(combo);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->text(QAccessible::Value), u"عدد"_s);
    combo->showPopup();
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    // The accessible value must follow the choice, not stay at the preset.
    EXPECT_EQ(reader->text(QAccessible::Value), u"بسته"_s);
    EXPECT_EQ(reader->text(QAccessible::Value), combo->currentText());
}

// Where the ink of an editor's text lies, in its own pixels: the first and last column that
// differ from the editor's background.
std::pair<int, int> inkColumns(QWidget *editor)
{
    // The editor's background is sampled at the top middle, just inside the frame, where no text
    // is expected.
    const QImage picture = editor->grab().toImage();
    // Inside the frame a line editor draws.
    constexpr int frame = 3;
    const QRgb background = picture.pixel(picture.width() / 2, frame);
    // Starts out of range: with no ink, first stays at width and last stays -1, which the test
    // rejects.
    int first = picture.width();
    int last = -1;
    for (int x = frame; x < picture.width() - frame; ++x)
        for (int y = frame; y < picture.height() - frame; ++y)
            if (picture.pixel(x, y) != background)
            {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

TEST_F(GrideKeysTest, EditorsHoldTheirTextAtTheRightEdgeAsTheCellShowsIt)
{
    const struct
    {
        int col;
        QString text;
    } cases[] = {{Goods, u"قلم"_s}, {Goods, u"Pen"_s}, {Price, u"۱۲۳"_s}, {Quantity, u"12"_s}};
    for (const auto &c : cases)
    {
        grid.View()->setCurrentIndex(grid.Model()->index(0, c.col));
        type(c.text);
        QWidget *editor = focused();
        ASSERT_NE(editor, grid.View()) << c.text.toStdString();
        auto *lines = qobject_cast<QPlainTextEdit *>(editor);
        // A plain-text editor paints its text on its viewport, so that surface is grabbed instead
        // of the frame.
        QWidget *surface = lines ? lines->viewport() : editor;
        const auto [first, last] = inkColumns(surface);
        ASSERT_GE(last, 0) << c.text.toStdString();
        // For right-to-left layout, ink must start in the right half and end within 16 pixels of
        // the right edge. This holds for Latin "Pen" as well as Persian text and digits.
        EXPECT_GT(first, surface->width() / 2) << c.text.toStdString();
        EXPECT_GT(last, surface->width() - 16) << c.text.toStdString();
        // Escape discards the typed text, so every case starts from an empty cell in row 1.
        press(Qt::Key_Escape);
    }
}

TEST_F(GrideKeysTest, NumberColumnsRefuseLetters)
{
    grid.View()->setCurrentIndex(grid.Model()->index(0, Price));
    // Only the digits survive: "1a2ب3" becomes "123".
    type(u"1a2ب3"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(cell(Price, 1), u"123"_s);
}

TEST_F(GrideKeysTest, EscapeClosesTheHeaderFilterList)
{
    grid.Model()->SetDataRows({{u"قلم"_s}, {u"کاغذ"_s}});
    grid.ShowFilterList(Goods);
    // QPointer, because the list may be deleted rather than hidden when it closes.
    QPointer<QListWidget> list = grid.FilterList();
    ASSERT_TRUE(list && list->isVisible());
    QTest::keyClick(list, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(!list || !list->isVisible());

    // A click elsewhere in the window closes it too.
    grid.ShowFilterList(Goods);
    list = grid.FilterList();
    ASSERT_TRUE(list && list->isVisible());
    // Through the window, as the desktop delivers a click, far from the list under the goods
    // column's header.
    const QPoint elsewhere(5, grid.height() - 5);
    ASSERT_FALSE(QRect(list->mapToGlobal(QPoint(0, 0)), list->size()).contains(grid.mapToGlobal(elsewhere)));
    // Sent through the window handle, so the click takes the window-system path instead of going
    // straight to a widget.
    QTest::mouseClick(grid.windowHandle(), Qt::LeftButton, {}, elsewhere);
    QApplication::processEvents();
    EXPECT_TRUE(!list || !list->isVisible());
}
} // namespace
