/*
 * Checks that a combo whose completer is made only on its first focus cannot be told apart from
 * one made editable directly by Qt. Each case builds a pair of identical combos that differ only
 * in how they become editable. It compares everything visible before any focus, then sends a
 * focus-in event to both and compares the completers and their effect on the combo. It also checks
 * that a second focus reuses the first completer. The style, the combo class, the layout direction
 * and whether the size was set before editing are all varied.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QStyle>
#include <QStyleFactory>

#include "foundation/widgets/ComboCompleterOnFocus.h"
#include "foundation/widgets/ProgramStyle.h"
#include "foundation/widgets/QVStdCtrls.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

namespace
{
// Persian and Latin entries, with two Latin entries that share the prefix "alp" in different case,
// so case handling and prefix matching are both exercised.
const QStringList ENTRIES = {u"نقدی"_s, u"نسیه"_s, u"Alpha"_s, u"alphabet"_s, u"Beta"_s};

// The same combo twice: made editable by Qt itself, and with its completer left to the first focus.
struct Pair
{
    std::unique_ptr<QComboBox> byQt;
    std::unique_ptr<QComboBox> onFocus;
};

// Both combos get the same class, style, direction, items and optional size in the same order.
// Only the final step differs, so any later difference comes from SetEditableCompletingOnFocus.
Pair makePair(QStyle *style, bool ours, Qt::LayoutDirection direction, bool resizedFirst)
{
    Pair pair;
    for (std::unique_ptr<QComboBox> *made : {&pair.byQt, &pair.onFocus})
    {
        *made = ours ? std::make_unique<TQVComboBox>() : std::make_unique<QComboBox>();
        // Without a style the combo keeps the application's style.
        if (style)
            (*made)->setStyle(style);
        (*made)->setLayoutDirection(direction);
        (*made)->addItems(ENTRIES);
        if (resizedFirst)
            (*made)->resize(180, 28);
    }
    pair.byQt->setEditable(true);
    SetEditableCompletingOnFocus(*pair.onFocus);
    return pair;
}

// The list the combo drops down, as drawn.
QImage popupPicture(QComboBox &combo)
{
    // The drop-down list exists only while shown. Its window is the popup frame, so grabbing that
    // captures the frame as well as the view. Hiding it afterwards leaves the combo closed for the
    // next call.
    combo.showPopup();
    QWidget *popup = combo.view()->window();
    const QImage picture = popup->grab().toImage();
    combo.hidePopup();
    return picture;
}

void focus(QComboBox &combo)
{
    // Sends the focus-in event synchronously, so the completer is made without the window needing
    // real keyboard focus.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&combo, &in);
}
} // namespace

// Everything a user or a caller can see of the two combos is the same, before the first focus
// and after it: size, policies, the item delegate, the pixels, and the completer's behaviour.
TEST(ComboCompleterOnFocus, BehavesAsAComboMadeEditableByQt)
{
    // The program's style draws Fusion's drop-down list as a menu; the test's own does not.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(u"Fusion"_s));
    // Three styles, two combo classes, two directions and two sizing orders make 24 pairs.
    ProgramStyle program(u"Fusion"_s);
    for (QStyle *style : {static_cast<QStyle *>(nullptr), fusion.get(), static_cast<QStyle *>(&program)})
        for (const bool ours : {false, true})
        {
            for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight})
            {
                for (const bool resizedFirst : {false, true})
                {
                    SCOPED_TRACE(testing::Message()
                                 << "style " << (style ? style->name().toStdString() : "default") << " ours " << ours
                                 << " rtl " << (direction == Qt::RightToLeft) << " resized first " << resizedFirst);
                    Pair pair = makePair(style, ours, direction, resizedFirst);
                    QComboBox &qt = *pair.byQt;
                    QComboBox &lazy = *pair.onFocus;
                    // Everything up to the popup comparison happens before any focus, while the
                    // lazy combo still has no completer of its own.
                    ASSERT_TRUE(lazy.isEditable());
                    EXPECT_EQ(lazy.size(), qt.size());
                    EXPECT_EQ(lazy.sizeHint(), qt.sizeHint());
                    EXPECT_EQ(lazy.focusPolicy(), qt.focusPolicy());
                    EXPECT_STREQ(lazy.itemDelegate()->metaObject()->className(),
                                 qt.itemDelegate()->metaObject()->className());
                    EXPECT_EQ(lazy.view()->verticalScrollBarPolicy(), qt.view()->verticalScrollBarPolicy());
                    EXPECT_EQ(lazy.lineEdit()->text(), qt.lineEdit()->text());
                    // The same size on both, so the grabbed pixels can be compared exactly.
                    lazy.resize(180, 28);
                    qt.resize(180, 28);
                    EXPECT_EQ(lazy.grab().toImage(), qt.grab().toImage());
                    lazy.show();
                    qt.show();
                    EXPECT_EQ(popupPicture(lazy), popupPicture(qt));

                    // Qt's combo already has its completer from setEditable. The lazy one must
                    // make its completer now.
                    focus(qt);
                    focus(lazy);
                    QCompleter *expected = qt.completer();
                    QCompleter *made = lazy.completer();
                    ASSERT_NE(made, nullptr);
                    // The new completer must work on the combo's own item model and complete into
                    // the combo itself.
                    EXPECT_EQ(made->model(), lazy.model());
                    EXPECT_EQ(made->widget(), &lazy);
                    EXPECT_EQ(made->completionMode(), expected->completionMode());
                    EXPECT_EQ(made->caseSensitivity(), expected->caseSensitivity());
                    EXPECT_EQ(made->filterMode(), expected->filterMode());
                    EXPECT_EQ(made->completionColumn(), expected->completionColumn());
                    EXPECT_EQ(made->completionRole(), expected->completionRole());
                    // One prefix matches in Latin, one in Persian and one matches nothing.
                    for (const QString &prefix : {u"alp"_s, u"ن"_s, u"x"_s})
                    {
                        made->setCompletionPrefix(prefix);
                        expected->setCompletionPrefix(prefix);
                        EXPECT_EQ(made->completionCount(), expected->completionCount()) << prefix.toStdString();
                        EXPECT_EQ(made->currentCompletion(), expected->currentCompletion()) << prefix.toStdString();
                    }
                    // A completion chosen from the list becomes the combo's current entry.
                    emit expected->activated(expected->completionModel()->index(0, 0));
                    emit made->activated(made->completionModel()->index(0, 0));
                    EXPECT_EQ(lazy.currentIndex(), qt.currentIndex());
                    EXPECT_EQ(lazy.currentText(), qt.currentText());
                    // A second focus keeps the completer made on the first.
                    focus(lazy);
                    EXPECT_EQ(lazy.completer(), made);
                }
            }
        }
}
