#include <gtest/gtest.h>

#include <QSet>

#include "shell/RibbonTipLetters.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Durvan::AssignKeyTips;
using Durvan::KeyTipLetter;

TEST(RibbonTipLetters, CommandsTakeTheirLettersFromTheirNames)
{
    struct Case
    {
        const char *what;
        QStringList names;
        QStringList taken;
        QStringList tips;
    };
    const QList<Case> cases{
        {"capitals first", {u"acNew"_s, u"acOpen"_s, u"acSave"_s, u"acSaveAs"_s}, {}, {u"N"_s, u"O"_s, u"S"_s, u"A"_s}},
        {"then the other letters", {u"actSave"_s, u"actSort"_s}, {}, {u"S"_s, u"O"_s}},
        {"taken letters are left out",
         {u"General"_s, u"Output"_s, u"Settings"_s, u"Files"_s, u"Preview"_s},
         {u"F"_s},
         {u"G"_s, u"O"_s, u"S"_s, u"I"_s, u"P"_s}},
        {"names without Latin letters take the free ones in order",
         {u"acNew"_s, QString(), u"قلم"_s},
         {},
         {u"N"_s, u"A"_s, u"B"_s}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AssignKeyTips(c.names, c.taken), c.tips) << c.what;
}

// However many commands a page has, every one gets a tip of its own that no other tip begins
// with, so typing never stops halfway; and the same page gives the same tips again.
TEST(RibbonTipLetters, TipsStayUniqueAndPrefixFreeOnCrowdedPages)
{
    for (const int count : {1, 25, 26, 27, 30, 51, 52, 80, 300})
    {
        QStringList names;
        for (int i = 0; i < count; ++i)
            names.append(i % 3 ? u"actItem%1"_s.arg(i) : QString());
        const QStringList taken{u"F"_s};
        const QStringList tips = AssignKeyTips(names, taken);
        ASSERT_EQ(tips.size(), count);
        EXPECT_EQ(AssignKeyTips(names, taken), tips) << count;
        EXPECT_EQ(QSet<QString>(tips.begin(), tips.end()).size(), count) << count;
        for (const QString &tip : tips)
        {
            EXPECT_TRUE(tip.size() == 1 || tip.size() == 2) << tip.toStdString();
            EXPECT_FALSE(taken.contains(tip.left(1))) << tip.toStdString();
            for (const QChar c : tip)
                EXPECT_TRUE(c >= u'A' && c <= u'Z') << tip.toStdString();
            for (const QString &other : tips)
                EXPECT_TRUE(other == tip || !other.startsWith(tip)) << tip.toStdString() << " " << other.toStdString();
        }
    }
}

// The same key on a Latin and on a Persian layout, and by its place where neither names it.
TEST(RibbonTipLetters, AKeyIsItsLatinLetterOnEitherLayout)
{
    struct Case
    {
        int key;
        QString text;
        quint32 x11Code;
        QChar letter;
    };
    const QList<Case> cases{
        {Qt::Key_F, u"f"_s, 0, u'F'},
        {Qt::Key_unknown, u"ب"_s, 0, u'F'},
        {0x0628, u"ب"_s, 0, u'F'},
        {Qt::Key_unknown, u"ض"_s, 0, u'Q'},
        {Qt::Key_unknown, u"پ"_s, 0, u'M'},
        {Qt::Key_unknown, u"ی"_s, 0, u'D'},
        {Qt::Key_unknown, u"ي"_s, 0, u'D'},
        {Qt::Key_unknown, u"ا"_s, 0, u'H'},
        {Qt::Key_unknown, u"ظ"_s, 0, u'Z'},
        {Qt::Key_3, u"3"_s, 0, u'3'},
        {Qt::Key_unknown, u"۳"_s, 0, u'3'},
        {Qt::Key_unknown, u"s"_s, 0, u'S'},
        // Letters on keys that hold no tip letter, and other scripts with no known place.
        {Qt::Key_unknown, u"ج"_s, 0, QChar()},
        {Qt::Key_unknown, u"ж"_s, 0, QChar()},
        {Qt::Key_unknown, u"ж"_s, 41, u'F'},
        {Qt::Key_unknown, QString(), 24, u'Q'},
        {Qt::Key_unknown, QString(), 58, u'M'},
        {Qt::Key_unknown, QString(), 19, u'0'},
        {Qt::Key_Escape, QString(), 9, QChar()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KeyTipLetter(c.key, c.text, c.x11Code), c.letter) << c.text.toStdString() << " " << c.x11Code;
}
} // namespace
