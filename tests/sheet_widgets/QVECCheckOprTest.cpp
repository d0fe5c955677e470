#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QWidgetAction>

#include "sheet/widgets/QVECCheckOpr.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
void clickAt(TQVECCheckOpr &selector, int x)
{
    QTest::mouseClick(&selector, Qt::LeftButton, Qt::NoModifier, QPoint(x, 13));
}
} // namespace

TEST(QVECCheckOpr, SplitsIntoOperatorAndPercentParts)
{
    TQVECCheckOpr selector;
    selector.show();
    EXPECT_EQ(selector.width(), 75);
    EXPECT_EQ(selector.MiddleWidth(), 28);
    QSignalSpy changes(&selector, &TQVECCheckOpr::OnChange);

    clickAt(selector, 40);
    EXPECT_TRUE(selector.Checked());
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FALSE(selector.OprMenu()->isVisible());

    clickAt(selector, 20);
    EXPECT_TRUE(selector.OprMenu()->isVisible());
    selector.OprMenu()->close();
    EXPECT_EQ(changes.count(), 1);
}

TEST(QVECCheckOpr, EqualOperatorLocksThePercentToggleButNotTheMenu)
{
    TQVECCheckOpr selector;
    selector.setSelectedOpr(TOpratorType::otEqual);
    selector.show();
    QSignalSpy changes(&selector, &TQVECCheckOpr::OnChange);
    clickAt(selector, 40);
    EXPECT_FALSE(selector.Checked());
    EXPECT_EQ(changes.count(), 0);
    clickAt(selector, 20);
    EXPECT_TRUE(selector.OprMenu()->isVisible());
    selector.OprMenu()->close();

    selector.setDisableOpr(true);
    clickAt(selector, 20);
    EXPECT_FALSE(selector.OprMenu()->isVisible());
    selector.setSelectedOpr(TOpratorType::otPlus);
    selector.setDisableCheck(true);
    clickAt(selector, 40);
    EXPECT_FALSE(selector.Checked());
}

TEST(QVECCheckOpr, MenuListsTheEightOperatorsAndPicksOne)
{
    TQVECCheckOpr selector;
    QSignalSpy changes(&selector, &TQVECCheckOpr::OnChange);
    const QList<QAction *> actions = selector.OprMenu()->actions();
    ASSERT_EQ(actions.size(), 8);
    QAction *mul = nullptr;
    for (QAction *action : actions)
    {
        if (action->text().endsWith(u"ضرب"_s))
            mul = action;
    }
    ASSERT_NE(mul, nullptr);
    EXPECT_EQ(mul->data().toInt(), 3);
    mul->trigger();
    EXPECT_EQ(selector.SelectedOpr(), TOpratorType::otMul);
    EXPECT_EQ(selector.SelectedOprChar(), u"x"_s);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(actions.at(6)->text(), QString(QChar(0x01A6)) + u' ' + u"باقیمانده"_s);
}

TEST(QVECCheckOpr, EverySymbolHasAGlyphInTheSymbolFont)
{
    const QFont font = TQVECCheckOpr::symbolFont(18);
    for (const char16_t code : {u' ', u'+', u'-', u'x', char16_t(0x00F7), u'=', char16_t(0x01A6), char16_t(0x0609)})
    {
        bool found = false;
        for (const QString &family : font.families())
        {
            QFont single(family);
            if (QFontInfo(single).family().compare(family, Qt::CaseInsensitive) == 0
                && QFontMetrics(single).inFontUcs4(code))
                found = true;
        }
        EXPECT_TRUE(found) << "U+" << std::hex << int(code);
    }
}
