/*
 * Drives the program's message, input and choice dialogs without a user. A hook installed through
 * setDialogAnswerer receives each box as it opens, records its caption, button order, size, label
 * geometry and close button, and then acts on it by clicking or sending keys. The return value of
 * each Show call, and any value handed back, is then checked against the expected modal result.
 * The tests cover every button set from 0 to 5, the focus order reached by Tab, Enter and Escape,
 * and the sizing of short and long texts.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVDForm.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

namespace
{
// Answers every box by pressing the named button, and remembers what the box looked like.
struct BoxSeen
{
    // The state of the last box the hook saw.
    QString caption;
    QStringList buttons;
    QSize clientSize;
    // The message label's geometry inside the box.
    QRect label;
    bool closeButtonShown = true;
};

class DialogsTest : public ::testing::Test
{
protected:
    // The hook captures this fixture, so it is cleared before the fixture goes away, and later
    // tests start without it.
    void TearDown() override { setDialogAnswerer({}); }

    // Installs a hook that records the box and then runs act on it in place of a user.
    void answerWith(const std::function<void(TQVDForm &)> &act)
    {
        setDialogAnswerer([this, act](TQVDForm &box) {
            seen.caption = box.Caption();
            seen.buttons.clear();
            for (const QPushButton *b : box.findChildren<QPushButton *>())
            {
                // The close button is among the box's children but not one of the answer buttons.
                if (b != box.closeButton())
                    seen.buttons.append(b->objectName());
            }
            // Left to right, as the user reads the row.
            std::sort(seen.buttons.begin(), seen.buttons.end(), [&box](const QString &a, const QString &b) {
                // Each button is found again by its object name, so every answer button is
                // expected to have a distinct name.
                return box.findChild<QPushButton *>(a)->x() < box.findChild<QPushButton *>(b)->x();
            });
            seen.clientSize = box.size();
            // The label is found by its shared object name.
            seen.label = box.findChild<QLabel *>(QString::fromUtf16(DialogLabelName))->geometry();
            seen.closeButtonShown = !box.closeButton()->isHidden();
            act(box);
        });
    }

    // The assertion returns only from the hook, so a missing button fails the test and leaves the
    // box unanswered.
    void press(const QString &button)
    {
        answerWith([button](TQVDForm &box) {
            QPushButton *b = box.findChild<QPushButton *>(button);
            ASSERT_NE(b, nullptr) << button.toStdString();
            b->click();
        });
    }

    BoxSeen seen;
};
} // namespace

TEST_F(DialogsTest, EveryButtonOfEverySetAnswersItsResult)
{
    // Each button must answer its own modalResult. The on-screen order, left to right, must match
    // the order MessageDialogButtons returns.
    for (int set = 0; set <= 5; ++set)
    {
        const QList<DialogButton> buttons = MessageDialogButtons(set);
        QStringList names;
        for (const DialogButton &b : buttons)
            names.append(DialogButtonName(b.modalResult));
        for (const DialogButton &b : buttons)
        {
            press(DialogButtonName(b.modalResult));
            EXPECT_EQ(ShowMessageDialog(u"x"_s, u"c"_s, set), b.modalResult) << set;
            EXPECT_EQ(seen.buttons, names) << set;
        }
    }
}

TEST_F(DialogsTest, ButtonCaptionsFollowTheSet)
{
    QStringList captions;
    answerWith([&captions](TQVDForm &box) {
        // Set 3 is expected to hold buttons named btnYes, btnNo and btnCancel, in that order of
        // the set's list.
        for (const char *name : {"btnYes", "btnNo", "btnCancel"})
            captions.append(box.findChild<QPushButton *>(QString::fromLatin1(name))->text());
    });
    ShowMessageDialog(u"x"_s, u"c"_s, 3);
    const QList<DialogButton> set = MessageDialogButtons(3);
    EXPECT_EQ(captions, (QStringList{set.at(0).caption, set.at(1).caption, set.at(2).caption}));
}

// The keys a user answers with: Tab from the button the box opens on to the wanted one, then
// Enter; Escape leaves the question. Every key goes to the widget that has the focus, as the
// keyboard's keys do.
void keyToFocus(TQVDForm &box, Qt::Key key)
{
    // When nothing in the box has focus, the key goes to the box itself.
    QWidget *to = box.focusWidget() ? box.focusWidget() : &box;
    QTest::keyClick(to, key);
}

TEST_F(DialogsTest, EnterPressesTheFocusedButtonOfEveryQuestion)
{
    for (int set = 0; set <= 5; ++set)
    {
        const QList<DialogButton> buttons = MessageDialogButtons(set);
        // With n presses of Tab the focus must land on the button at index n. This means the box
        // opens on the first button, and Tab follows the order of the list.
        for (qsizetype tabs = 0; tabs < buttons.size(); ++tabs)
        {
            for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter})
            {
                answerWith([tabs, enter](TQVDForm &box) {
                    box.show();
                    for (qsizetype i = 0; i < tabs; ++i)
                        keyToFocus(box, Qt::Key_Tab);
                    keyToFocus(box, enter);
                });
                EXPECT_EQ(ShowMessageDialog(u"x"_s, QString(), set), buttons.at(tabs).modalResult)
                    << "set " << set << ", " << tabs << " tabs";
            }
        }
    }
}

// Even with the focus on the text, Enter answers with the first button of the set.
TEST_F(DialogsTest, EnterWithTheFocusOnTheTextPressesTheFirstButton)
{
    for (int set = 0; set <= 5; ++set)
    {
        answerWith([](TQVDForm &box) {
            box.show();
            // A click on the text, to select some of it, takes the focus there.
            QLabel *label = box.findChild<QLabel *>(QString::fromUtf16(DialogLabelName));
            label->setFocus(Qt::MouseFocusReason);
            keyToFocus(box, Qt::Key_Return);
        });
        EXPECT_EQ(ShowMessageDialog(u"x"_s, QString(), set), MessageDialogButtons(set).first().modalResult) << set;
    }
}

// Every set answers Escape with mrCancel and closes the box, whether the focus is on the first or
// the second button.
TEST_F(DialogsTest, EscapeAnswersCancelInEveryBox)
{
    for (int set = 0; set <= 5; ++set)
    {
        for (qsizetype tabs = 0; tabs < 2; ++tabs)
        {
            bool closed = false;
            answerWith([tabs, &closed](TQVDForm &box) {
                box.show();
                for (qsizetype i = 0; i < tabs; ++i)
                    keyToFocus(box, Qt::Key_Tab);
                keyToFocus(box, Qt::Key_Escape);
                closed = !box.isVisible();
            });
            EXPECT_EQ(ShowMessageDialog(u"x"_s, QString(), set), mrCancel) << set;
            EXPECT_TRUE(closed) << set << ": Escape left the box open";
        }
    }
    // The input box answers Escape with Cancel too.
    QString value = u"a"_s;
    answerWith([](TQVDForm &box) {
        box.show();
        keyToFocus(box, Qt::Key_Escape);
    });
    EXPECT_EQ(ShowInputDialog(u"p"_s, value, QString()), mrCancel);
}

// The edit has the focus first, so two presses of Tab reach Cancel.
TEST_F(DialogsTest, EnterInTheInputBoxPressesOkAndOnCancelCancels)
{
    answerWith([](TQVDForm &box) {
        box.show();
        keyToFocus(box, Qt::Key_Tab); // from the edit to OK
        keyToFocus(box, Qt::Key_Tab); // to Cancel
        keyToFocus(box, Qt::Key_Return);
    });
    QString value = u"a"_s;
    EXPECT_EQ(ShowInputDialog(u"p"_s, value, QString()), mrCancel);
}

TEST_F(DialogsTest, EnterPressesOk)
{
    answerWith([](TQVDForm &box) {
        box.show();
        QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, Qt::Key_Return);
    });
    QString value = u"a"_s;
    EXPECT_EQ(ShowInputDialog(u"p"_s, value, QString()), mrOk);
}

// An empty caption falls back to DefaultDialogCaption, and the close button stays hidden.
TEST_F(DialogsTest, NoCloseButtonAndTheDefaultCaption)
{
    press(u"btnOk"_s);
    ShowMessageDialog(u"x"_s, QString(), 0);
    EXPECT_EQ(seen.caption, DefaultDialogCaption());
    EXPECT_FALSE(seen.closeButtonShown);
    ShowMessageDialog(u"x"_s, u"Own"_s, 0);
    EXPECT_EQ(seen.caption, u"Own"_s);
}

// A short text gets a 400-wide label in a 460-wide box. Sixty words wrap into a 500-wide label in
// a 560-wide box, which also grows taller. Both widths are 60 wider than the label.
TEST_F(DialogsTest, ShortTextGivesTheNarrowBoxAndLongTextWrapsAndGrows)
{
    press(u"btnOk"_s);
    ShowMessageDialog(u"word"_s, QString(), 0);
    EXPECT_EQ(seen.label.width(), 400);
    EXPECT_EQ(seen.clientSize.width(), 460);
    const int shortHeight = seen.clientSize.height();

    QString longText;
    for (int i = 0; i < 60; ++i)
        longText += u"word "_s;
    ShowMessageDialog(longText, QString(), 0);
    EXPECT_EQ(seen.label.width(), 500);
    EXPECT_EQ(seen.clientSize.width(), 560);
    EXPECT_GT(seen.clientSize.height(), shortHeight);
}

// The typed text is written back even when the answer is Cancel.
TEST_F(DialogsTest, InputBoxHandsBackTheTextEvenOnCancel)
{
    answerWith([](TQVDForm &box) {
        auto *edit = box.findChild<QLineEdit *>(QString::fromUtf16(DialogEditName));
        EXPECT_EQ(edit->text(), u"old"_s);
        edit->setText(u"typed"_s);
        box.findChild<QPushButton *>(u"btnCancel"_s)->click();
    });
    QString value = u"old"_s;
    EXPECT_EQ(ShowInputDialog(u"p"_s, value, QString()), mrCancel);
    EXPECT_EQ(value, u"typed"_s);
}

TEST_F(DialogsTest, ChoiceBoxSelectsTheGivenItemAndHandsBackTheChosenOne)
{
    int shownIndex = -2;
    int count = 0;
    answerWith([&](TQVDForm &box) {
        auto *combo = box.findChild<QComboBox *>(QString::fromUtf16(DialogComboName));
        shownIndex = combo->currentIndex();
        count = combo->count();
        combo->setCurrentIndex(2);
        box.findChild<QPushButton *>(u"btnOk"_s)->click();
    });
    // The index goes in to select the shown item and comes back as the chosen one.
    int index = 1;
    EXPECT_EQ(ShowChoiceDialog(u"p"_s, {u"a"_s, u"b"_s, u"c"_s}, index, QString()), mrOk);
    EXPECT_EQ(shownIndex, 1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(index, 2);

    // Closed without an answer: Cancel, and the index as the box held it.
    answerWith([](TQVDForm &) {});
    // With one item, index 7 cannot be selected, so the box holds -1. A box closed with no button
    // pressed reports Cancel and hands back that -1.
    index = 7;
    EXPECT_EQ(ShowChoiceDialog(u"p"_s, {u"a"_s}, index, QString()), mrCancel);
    EXPECT_EQ(index, -1);
}
