#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

#include "shell/widgets/LazyStyleIcons.h"
#include "shell/widgets/TQVRibbon.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
TEST(Ribbon, PagesLeaveAndRejoinTheTabRowAtItsEnd)
{
    TQVRibbon ribbon;
    QWidget *a = ribbon.addPage(u"pgA"_s, u"A"_s);
    QWidget *b = ribbon.addPage(u"pgB"_s, u"B"_s);
    QWidget *c = ribbon.addPage(u"pgC"_s, u"C"_s);
    EXPECT_EQ(ribbon.tabCaptions(), (QStringList{u"A"_s, u"B"_s, u"C"_s}));

    ribbon.setCurrentTab(2);
    ribbon.removePageTab(b);
    EXPECT_EQ(ribbon.tabCaptions(), (QStringList{u"A"_s, u"C"_s}));
    // The page that was showing stays showing.
    EXPECT_EQ(ribbon.pageAt(ribbon.currentTab()), c);

    ribbon.removePageTab(c);
    EXPECT_EQ(ribbon.pageAt(ribbon.currentTab()), a);
    ribbon.showPageTab(b);
    ribbon.showPageTab(b);
    EXPECT_EQ(ribbon.tabCaptions(), (QStringList{u"A"_s, u"B"_s}));
    EXPECT_TRUE(ribbon.hasPageTab(b));
    EXPECT_FALSE(ribbon.hasPageTab(c));
}

TEST(Ribbon, SmallButtonsStackThreeToAColumn)
{
    TQVRibbon ribbon;
    QWidget *page = ribbon.addPage(u"pg"_s, u"P"_s);
    TQVRibbonGroup *group = ribbon.addGroup(page, u"G"_s);
    QAction large(u"Large"_s);
    QToolButton *big = group->addLargeButton(&large);
    QList<QAction *> actions;
    QList<QToolButton *> smalls;
    for (int i = 0; i < 4; ++i)
    {
        actions.append(new QAction(u"S%1"_s.arg(i), &ribbon));
        smalls.append(group->addSmallButton(actions.last()));
    }
    ribbon.resize(600, 160);
    ribbon.show();
    EXPECT_EQ(big->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(smalls.at(0)->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    // The first three share a column; the fourth starts the next one.
    EXPECT_EQ(smalls.at(0)->x(), smalls.at(2)->x());
    EXPECT_LT(smalls.at(0)->y(), smalls.at(1)->y());
    EXPECT_NE(smalls.at(3)->x(), smalls.at(0)->x());
    EXPECT_EQ(smalls.at(3)->y(), smalls.at(0)->y());
    EXPECT_EQ(group->caption(), u"G"_s);
}

TEST(Ribbon, QuickAccessNamesSkipSeparators)
{
    TQVRibbon ribbon;
    QAction save(u"S"_s);
    save.setObjectName(u"acSave"_s);
    QAction print(u"P"_s);
    print.setObjectName(u"acPrint"_s);
    ribbon.quickAccessBar()->addAction(&save);
    ribbon.quickAccessBar()->addSeparator();
    ribbon.quickAccessBar()->addAction(&print);
    EXPECT_EQ(ribbon.quickAccessNames(), (QStringList{u"acSave"_s, u"acPrint"_s}));
}
// The ribbon's icons read their pictures when first drawn; drawn, they must look as the style's
// own, and one picture asked for twice is one icon.
TEST(Ribbon, IconsReadWhenDrawnMatchTheStyles)
{
    LazyStyleIcons icons;
    for (const QStyle::StandardPixmap picture : {QStyle::SP_FileIcon, QStyle::SP_DialogSaveButton, QStyle::SP_DirIcon})
    {
        const QIcon lazy = icons.icon(picture);
        EXPECT_FALSE(lazy.isNull());
        EXPECT_EQ(lazy.cacheKey(), icons.icon(picture).cacheKey());
        const QImage drawn = lazy.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage own = QApplication::style()->standardIcon(picture).pixmap(32, 32).toImage().convertToFormat(
            QImage::Format_ARGB32);
        ASSERT_FALSE(drawn.isNull());
        EXPECT_EQ(drawn, own) << picture;

        const auto painted = [](const QIcon &icon) {
            QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            icon.paint(&painter, image.rect());
            return image;
        };
        EXPECT_EQ(painted(lazy), painted(QApplication::style()->standardIcon(picture))) << picture;
    }
    EXPECT_NE(icons.icon(QStyle::SP_FileIcon).cacheKey(), icons.icon(QStyle::SP_DirIcon).cacheKey());
}
} // namespace
