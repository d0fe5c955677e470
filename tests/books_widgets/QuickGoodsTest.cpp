#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include "WidgetTestSupport.h"
#include "books/Warehouse.h"
#include "books/widgets/QVFlowPanel.h"
#include "books/widgets/QVQBankSlider.h"
#include "books/widgets/QuickGoodsPanel.h"
#include "foundation/widgets/QVUI.h"
#include "sheet/NumberReading.h"
#include "support/TempHome.h"
#include "support/TypedNumbers.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

namespace
{
TDataMem goods(const QString &code, const QString &name)
{
    TDataMem item;
    item.Code = code;
    item.Sharh1 = name;
    item.Fe = Currency::fromRaw(15000 * Currency::SCALE);
    item.Price1 = Currency::fromRaw(12000 * Currency::SCALE);
    item.CountEx = 40;
    return item;
}

class QuickGoods : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetTest::useProgramFont();
        warehouse.editItems() = {goods(u"11"_s, u"چای سبز"_s), goods(u"12"_s, u"قهوه"_s), goods(u"13"_s, u"شکر"_s),
                                 goods(u"14"_s, u"نبات"_s)};
        panel = std::make_unique<TQuickGoodsPanel>(warehouse);
        panel->resize(221, 520);
        panel->setOnInsert([this](const QuickGoodsPick &pick) { picks.append(pick); });
        panel->setOnListChanged([this](const QStringList &lines) { stored = lines; });
        panel->show();
    }
    // Orders goods as the warehouse window does and adds them with a price field.
    int order(const QList<int> &positions, int priceIndex)
    {
        for (const int position : positions)
            warehouse.setOrderCount(position, 1);
        const int added = panel->AddOrderedGoods(priceIndex);
        warehouse.ClearBankOrderCounts();
        return added;
    }
    void release(int tile, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(panel->slider()->Items.at(tile), button, Qt::NoModifier, at);
    }
    QPoint buttonCentre(int tile, int index)
    {
        return panel->slider()->Items.at(tile)->layoutActionButtons().at(index).center();
    }

    DurvanTest::TempHome home;
    Warehouse warehouse{home.filePath(u"Data.qkdf"_s)};
    std::unique_ptr<TQuickGoodsPanel> panel;
    QList<QuickGoodsPick> picks;
    QStringList stored;
};

// The hover buttons "2", "5", "10" read in the panel's direction: right to left in Persian.
TEST_F(QuickGoods, HoverButtonsReadInThePanelsDirection)
{
    ASSERT_EQ(order({1}, 7), 1);
    for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight})
    {
        SCOPED_TRACE(direction);
        panel->setLayoutDirection(direction);
        QApplication::processEvents();
        TQVQBankSliderButton *tile = panel->slider()->Items.at(0);
        const QList<QRect> buttons = tile->layoutActionButtons();
        ASSERT_EQ(buttons.size(), 3);
        for (int i = 1; i < buttons.size(); ++i)
        {
            if (direction == Qt::RightToLeft)
                EXPECT_LT(buttons.at(i).right(), buttons.at(i - 1).left());
            else
                EXPECT_GT(buttons.at(i).left(), buttons.at(i - 1).right());
        }
        // A click on the first button drawn (the rightmost in Persian) puts in "2".
        release(0, buttonCentre(0, 0));
        ASSERT_FALSE(picks.isEmpty());
        EXPECT_EQ(picks.last().value, u"2"_s);
    }
}

TEST_F(QuickGoods, ATileOrItsButtonsPutTheGoodsInWithTheirQuantity)
{
    auto *note = panel->findChild<QLabel *>(u"pnlQSNote"_s);
    EXPECT_TRUE(note->isVisibleTo(panel.get()));
    EXPECT_EQ(order({1}, 7), 1);
    EXPECT_FALSE(note->isVisibleTo(panel.get()));
    EXPECT_EQ(stored.size(), 1);
    ASSERT_EQ(panel->slider()->Items.count(), 1);
    TQVQBankSliderButton *tile = panel->slider()->Items.at(0);
    EXPECT_EQ(tile->ActionBtnCaptions(), QStringList({u"2"_s, u"5"_s, u"10"_s}));
    EXPECT_EQ(tile->Caption(), u"قهوه"_s);
    // The buttons a hover shows leave the goods code readable, in a narrow slider and a wide one.
    for (const int width : {221, 420})
    {
        panel->resize(width, 520);
        QApplication::processEvents();
        ASSERT_FALSE(tile->layoutActionButtons().isEmpty());
        for (const QRect &button : tile->layoutActionButtons())
            EXPECT_FALSE(button.intersects(tile->keyArea())) << width;
    }
    panel->resize(221, 520);
    QApplication::processEvents();

    // The price field chosen when the entry was added goes with it, whatever is chosen later.
    EXPECT_EQ(order({1, 2}, 9), 1);
    // Adding an entry fills the slider afresh: its tiles are new.
    ASSERT_EQ(panel->slider()->Items.count(), 2);
    tile = panel->slider()->Items.at(0);
    release(0, QPoint(tile->width() / 2, 12));
    release(0, buttonCentre(0, 1));
    release(1, buttonCentre(1, 0));
    ASSERT_EQ(picks.size(), 3);
    EXPECT_EQ(picks.at(0).value, u"1"_s);
    EXPECT_EQ(picks.at(0).actionField, u"count"_s);
    EXPECT_EQ(picks.at(0).priceIndex, 7);
    EXPECT_EQ(picks.at(0).fields.at(0), u"12"_s);
    EXPECT_EQ(picks.at(0).fields.at(7), u"12000"_s);
    EXPECT_EQ(picks.at(1).value, u"5"_s);
    EXPECT_EQ(picks.at(2).value, u"2"_s);
    EXPECT_EQ(picks.at(2).priceIndex, 9);

    // A right click on a button asks for its new value; the others stay.
    {
        WidgetTest::DialogRecorder script;
        script.answers = {{u"btnOk"_s, u"12"_s}};
        release(0, buttonCentre(0, 1), Qt::RightButton);
    }
    EXPECT_EQ(panel->slider()->Items.at(0)->ActionBtnCaptions(), QStringList({u"2"_s, u"12"_s, u"10"_s}));
    EXPECT_TRUE(stored.first().contains(u"2\\r\\n12\\r\\n10"_s));
}

// A button's value changed to "abc" went into the count cell of every row the button added. The
// value is read as the invoice reads a count: a number or a calculation is kept; any other text,
// and a blank, is refused with a message naming it, and the button keeps its value.
TEST_F(QuickGoods, AButtonTakesOnlyACountTheInvoiceReads)
{
    panel->setCountValue([](const QString &text) { return Durvan::TypedNumberValue(text); });
    ASSERT_EQ(order({1}, 7), 1);
    QList<TypedNumbers::Reading> readings = TypedNumbers::Readings();
    readings.append({u" "_s, std::nullopt});
    for (const auto &[typed, value] : std::as_const(readings))
    {
        SCOPED_TRACE(typed.toStdString());
        const QStringList before = panel->slider()->Items.at(0)->ActionBtnCaptions();
        stored.clear();
        WidgetTest::DialogRecorder script;
        script.answers = {{u"btnOk"_s, typed}};
        release(0, buttonCentre(0, 1), Qt::RightButton);
        const QStringList after = panel->slider()->Items.at(0)->ActionBtnCaptions();
        if (value)
        {
            EXPECT_EQ(after, (QStringList{before.at(0), typed, before.at(2)}));
            EXPECT_EQ(script.messages.size(), 1) << "only the question";
            EXPECT_FALSE(stored.isEmpty());
            continue;
        }
        EXPECT_EQ(after, before);
        EXPECT_TRUE(stored.isEmpty()) << "nothing is kept";
        ASSERT_EQ(script.messages.size(), 2);
        EXPECT_TRUE(script.messages.last().contains(typed.trimmed())) << script.messages.last().toStdString();
    }
}

// With the pointer on a tile its count buttons show, but a click on the tile's face (its middle,
// its caption) still puts in one: the buttons sit between the face's centre and the code, in a
// narrow slider and a wide one, and stay large enough to hit.
TEST_F(QuickGoods, AClickOnTheTilesFaceAddsOne)
{
    ASSERT_EQ(order({1}, 7), 1);
    for (const int width : {221, 420})
    {
        SCOPED_TRACE(width);
        panel->resize(width, 520);
        QApplication::processEvents();
        TQVQBankSliderButton *tile = panel->slider()->Items.at(0);
        const QPoint middle = tile->rect().center();
        QTest::mouseMove(tile, middle);
        QApplication::processEvents();
        const QList<QRect> buttons = tile->layoutActionButtons();
        ASSERT_EQ(buttons.size(), 3);
        for (const QRect &button : buttons)
        {
            EXPECT_GT(button.top(), middle.y());
            EXPECT_FALSE(button.intersects(tile->keyArea()));
            EXPECT_GE(button.width(), 20);
        }
        picks.clear();
        QTest::mouseClick(tile, Qt::LeftButton, Qt::NoModifier, middle);
        QTest::mouseClick(tile, Qt::LeftButton, Qt::NoModifier, QPoint(buttons.at(1).center().x(), middle.y()));
        QTest::mouseClick(tile, Qt::LeftButton, Qt::NoModifier, buttons.at(1).center());
        ASSERT_EQ(picks.size(), 3);
        EXPECT_EQ(picks.at(0).value, u"1"_s);
        EXPECT_EQ(picks.at(1).value, u"1"_s);
        EXPECT_EQ(picks.at(2).value, u"5"_s);
    }
}

TEST_F(QuickGoods, TheTileMenuMovesAndDeletes)
{
    order({0, 1, 2, 3}, 9);
    auto codes = [this] {
        QStringList keys;
        for (int i = 0; i < panel->slider()->Items.count(); ++i)
            keys.append(panel->slider()->Items.at(i)->Key());
        return keys;
    };
    panel->setMenuTile(0);
    panel->mnuMoveUpClick();
    panel->setMenuTile(3);
    panel->mnuMoveDownClick();
    EXPECT_EQ(codes(), QStringList({u"11"_s, u"12"_s, u"13"_s, u"14"_s}));
    {
        WidgetTest::DialogRecorder script;
        script.answers = {{u"btnYes"_s, {}}};
        panel->setMenuTile(1);
        panel->mnuDeleteClick();
    }
    EXPECT_EQ(codes(), QStringList({u"11"_s, u"13"_s, u"14"_s}));
    WidgetTest::DialogRecorder script;
    script.answers = {{u"btnOk"_s, {}}};
    panel->mnuMoveUpClick();
    EXPECT_EQ(script.messages, QStringList({u"موردی انتخاب نشده است!"_s}));

    // The goods' copies follow a change written to the warehouse.
    warehouse.editItems()[0].Sharh1 = u"چای سیاه"_s;
    ASSERT_TRUE(warehouse.SaveBankFile());
    EXPECT_EQ(panel->slider()->Items.at(0)->Caption(), u"چای سیاه"_s);
}

TEST(FlowPanel, CellsFollowTheWidthAndTheHeightCoversTheRows)
{
    TQVFlowPanel panel;
    panel.setLayoutDirection(Qt::LeftToRight);
    QList<QWidget *> children;
    for (int i = 0; i < 5; ++i)
    {
        auto *child = new QWidget(&panel);
        child->setProperty("Tag", 4 - i); // laid out by tag, not by creation
        children.append(child);
    }
    auto *loose = new QWidget(&panel);
    loose->setProperty("Tag", -1);
    loose->setGeometry(1, 2, 3, 4);
    panel.show();
    panel.resize(2 * 210, 50);
    QApplication::processEvents();
    EXPECT_EQ(panel.columnsFor(panel.width()), 2);
    EXPECT_EQ(panel.height(), 3 * 110 + 10 - 10);
    EXPECT_EQ(children.at(4)->geometry(), QRect(5, 5, 200, 100));
    EXPECT_EQ(children.at(3)->geometry(), QRect(210 + 5, 5, 200, 100));
    EXPECT_EQ(children.at(0)->geometry().top(), 5 + 2 * 110);
    EXPECT_EQ(loose->geometry(), QRect(1, 2, 3, 4));
    panel.resize(221, 50);
    QApplication::processEvents();
    EXPECT_EQ(panel.columnsFor(panel.width()), 1);
    EXPECT_EQ(panel.height(), 5 * 110);
}

TEST_F(QuickGoods, PicturesInBothThemes)
{
    order({0, 1, 2, 3}, 9);
    for (const bool dark : {false, true})
    {
        SetApplicationTheme(dark ? TQVTheme::mtDark : TQVTheme::mtWhite);
        ApplyThemeToControls(panel.get());
        panel->ApplyTheme(dark ? TQVTheme::mtDark : TQVTheme::mtWhite);
        // The second tile as the pointer shows its buttons.
        TQVQBankSliderButton *tile = panel->slider()->Items.at(1);
        QTest::mouseMove(tile, QPoint(tile->width() / 2, 20));
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
        QApplication::sendEvent(tile, &enter);
        QApplication::processEvents();
        EXPECT_TRUE(tile->isHovered());
        WidgetTest::picture(*panel, dark ? u"slider-dark"_s : u"slider-light"_s);
    }
    SetApplicationTheme(TQVTheme::mtWhite);
}
} // namespace

// The window colours its pages with a style sheet, set again when the theme changes; the panel's
// caption, note and buttons stay readable on its own background in either theme through that.
TEST(QuickGoodsInAStyledWindow, KeepsItsThemeColoursWhenTheWindowIsRestyled)
{
    WidgetTest::useProgramFont();
    DurvanTest::TempHome home;
    Warehouse warehouse{home.filePath(u"Data.qkdf"_s)};
    QWidget window;
    auto *page = new QWidget(&window);
    page->setObjectName(u"page"_s);
    auto *panel = new TQuickGoodsPanel(warehouse, page);
    window.resize(240, 400);
    page->resize(240, 400);
    panel->resize(221, 380);
    window.show();
    for (const bool dark : {true, false, true})
    {
        SetApplicationTheme(dark ? TQVTheme::mtDark : TQVTheme::mtWhite);
        ApplyThemeToControls(&window);
        // As the window does after a theme change: its own sheet, set after the panels had theirs.
        window.setStyleSheet(dark ? u"QWidget#page { background: #000000; color: #e0e0e0; }"_s
                                  : u"QWidget#page { background: #ffffff; color: #000000; }"_s);
        QApplication::processEvents();
        const QImage picture = panel->grab().toImage();
        auto *caption = panel->findChild<QLabel *>(u"lblQSBankTitle"_s);
        ASSERT_NE(caption, nullptr);
        // The caption's glyphs differ clearly from the panel's background.
        const QRect box = caption->geometry();
        const QColor back = picture.pixelColor(panel->width() / 2, panel->height() / 2);
        int strongest = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
            {
                const QColor c = picture.pixelColor(x, y);
                strongest = std::max(strongest, std::abs(c.lightness() - back.lightness()));
            }
        EXPECT_GT(strongest, 120) << (dark ? "dark" : "light");
        EXPECT_EQ(back.lightness() < 128, dark) << "the panel sits on its theme's background";
    }
    SetApplicationTheme(TQVTheme::mtWhite);
}
