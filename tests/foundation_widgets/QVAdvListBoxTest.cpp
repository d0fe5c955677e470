/*
 * Tests TQVAdvListBox with a fixture of three entries whose texts differ in every field, so each
 * filter string hits one entry through a different field. Rows are always named by their index in
 * the whole list, even while a filter hides some. centreOf takes a position among the visible rows
 * and returns a viewport point for mouse events. The OnSelect and OnDblClickSelect signals are
 * recorded in lists, so tests can check their order and count.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "foundation/widgets/QVAdvListBox.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

namespace
{
struct ListFixture
{
    TQVAdvListBox list;
    QList<int> selected;
    QList<int> doubleClicked;

    ListFixture()
    {
        list.resize(360, 400);
        // Only the second entry contains abc, and only the third carries 777 and 3.0. Each filter
        // below therefore leaves exactly one row.
        list.AddItem(u"Alpha sheet"_s, u"1.0"_s, u"plain note"_s, u"t1"_s, u"101"_s, QPixmap());
        list.AddItem(u"Beta"_s, u"2.0"_s, u"xabcx"_s, u"t2"_s, u"102"_s, QPixmap());
        list.AddItem(u"Gamma"_s, u"3.0"_s, u"other"_s, u"t3"_s, u"777"_s, QPixmap());
        QObject::connect(&list, &TQVAdvListBox::OnSelect, [this](int i) { selected.append(i); });
        QObject::connect(&list, &TQVAdvListBox::OnDblClickSelect, [this](int i) { doubleClicked.append(i); });
        list.show();
    }

    // Collects the whole-list indexes for which IsItemShown is true, in ascending order.
    QList<int> shown() const
    {
        QList<int> rows;
        for (int i = 0; i < list.Count(); ++i)
        {
            if (list.IsItemShown(i))
                rows.append(i);
        }
        return rows;
    }

    // The view's model row 0 is the first visible entry, not entry 0. Under the gamma filter,
    // centreOf(0) is the point for entry 2.
    QPoint centreOf(int shownRow) const { return list.visualRect(list.model()->index(shownRow, 0)).center(); }
};
} // namespace

TEST(TQVAdvListBox, FilterLooksInEveryTextWithoutCase)
{
    ListFixture f;
    EXPECT_EQ(f.list.Count(), 3);
    // Uppercase ABC matches the lowercase xabcx inside the second entry's note, so matching
    // ignores case and finds substrings.
    f.list.setFilter(u"ABC"_s);
    EXPECT_EQ(f.shown(), QList<int>{1});
    f.list.setFilter(u"777"_s);
    EXPECT_EQ(f.shown(), QList<int>{2});
    f.list.setFilter(u"3.0"_s);
    EXPECT_EQ(f.shown(), QList<int>{2});
    f.list.setFilter(u"alpha"_s);
    EXPECT_EQ(f.shown(), QList<int>{0});
    // An empty filter shows every entry again and reads back as empty.
    f.list.setFilter(QString());
    EXPECT_EQ(f.shown(), (QList<int>{0, 1, 2}));
    EXPECT_EQ(f.list.Filter(), QString());
}

TEST(TQVAdvListBox, EntriesStackOneHundredPixelsApart)
{
    ListFixture f;
    const QRect first = f.list.visualRect(f.list.model()->index(0, 0));
    const QRect second = f.list.visualRect(f.list.model()->index(1, 0));
    EXPECT_EQ(first.height(), TQVAdvListBox::ItemHeight);
    EXPECT_EQ(second.top() - first.top(), TQVAdvListBox::ItemStep);
}

TEST(TQVAdvListBox, ClickSelectsOneEntryAndDoubleClickReportsIt)
{
    ListFixture f;
    QTest::mouseClick(f.list.viewport(), Qt::LeftButton, {}, f.centreOf(0));
    QTest::mouseClick(f.list.viewport(), Qt::LeftButton, {}, f.centreOf(2));
    EXPECT_EQ(f.selected, (QList<int>{0, 2}));
    EXPECT_EQ(f.list.Selected(), 2);
    // Clicking a second entry drops the first, so exactly one index stays selected.
    EXPECT_EQ(f.list.selectionModel()->selectedIndexes().size(), 1);
    QTest::mouseDClick(f.list.viewport(), Qt::LeftButton, {}, f.centreOf(2));
    EXPECT_EQ(f.doubleClicked, QList<int>{2});

    // Under a filter the click still names the entry by its place in the whole list.
    f.list.setFilter(u"gamma"_s);
    f.selected.clear();
    QTest::mouseClick(f.list.viewport(), Qt::LeftButton, {}, f.centreOf(0));
    EXPECT_EQ(f.selected, QList<int>{2});
    EXPECT_EQ(f.list.Items(2).TagStr, u"t3"_s);

    f.list.Clear();
    EXPECT_EQ(f.list.Count(), 0);
    // After Clear, nothing is selected and Selected reports -1.
    EXPECT_EQ(f.list.Selected(), -1);
}

TEST(TQVAdvListBox, ThemeColoursTheEntries)
{
    ListFixture f;
    f.list.ApplyTheme(TQVTheme::mtDark);
    EXPECT_EQ(f.list.colors().normal, colorFromTColor(0x000000));
    EXPECT_EQ(f.list.colors().selected, colorFromTColor(0x333333));
    EXPECT_EQ(f.list.colors().caption, colorFromTColor(0xE0E0E0));
    f.list.SelectItem(0);
    const QImage image = f.list.viewport()->grab().toImage();
    const QRect first = f.list.visualRect(f.list.model()->index(0, 0));
    const QRect second = f.list.visualRect(f.list.model()->index(1, 0));
    // Sampling 150 px in and 2 px above each row's bottom finds the selected fill on row 0 and the
    // normal fill on row 1. These are the theme colours checked above.
    EXPECT_EQ(image.pixelColor(first.left() + 150, first.bottom() - 2), colorFromTColor(0x333333));
    EXPECT_EQ(image.pixelColor(second.left() + 150, second.bottom() - 2), colorFromTColor(0x000000));
}
