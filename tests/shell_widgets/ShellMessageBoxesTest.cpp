/*
 * Checks the shell's message boxes without anyone answering them: press installs a dialog answerer
 * that, for the next box, records its label text and sorted button names, leaving out the close
 * button, then clicks the button for the given modal result. A question must offer two buttons and
 * return what was pressed; a note must offer only Ok. TearDown removes the answerer, so no later
 * test inherits it.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "foundation/QVDialogRules.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVDForm.h"
#include "shell/widgets/TShellMessageBoxes.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
class ShellMessageBoxes : public ::testing::Test
{
protected:
    void TearDown() override { Durvan::setDialogAnswerer({}); }

    // Presses the named button of the next box and remembers what the box offered.
    void press(int modalResult)
    {
        Durvan::setDialogAnswerer([this, modalResult](TQVDForm &box) {
            buttons.clear();
            for (const QPushButton *button : box.findChildren<QPushButton *>())
            {
                if (button != box.closeButton())
                    buttons.append(button->objectName());
            }
            // Sorted, so comparisons do not depend on child creation order.
            buttons.sort();
            text = box.findChild<QLabel *>(QString::fromUtf16(Durvan::DialogLabelName))->text();
            // The button is found through the same name mapping the boxes use, so the box returns
            // this result.
            box.findChild<QPushButton *>(Durvan::DialogButtonName(modalResult))->click();
        });
    }

    QStringList buttons;
    QString text;
};

TEST_F(ShellMessageBoxes, QuestionsOfferYesAndNo)
{
    TShellMessageBoxes boxes;
    press(Durvan::mrYes);
    EXPECT_TRUE(boxes.AskYesNo(u"آیا؟"_s));
    EXPECT_EQ(buttons.size(), 2);
    EXPECT_EQ(text, u"آیا؟"_s);
    press(Durvan::mrNo);
    EXPECT_FALSE(boxes.AskYesNo(u"آیا؟"_s));
}

TEST_F(ShellMessageBoxes, NotesOfferOnlyOk)
{
    TShellMessageBoxes boxes;
    press(Durvan::mrOk);
    boxes.ShowMessage(u"پیام"_s);
    EXPECT_EQ(buttons, QStringList{Durvan::DialogButtonName(Durvan::mrOk)});
    EXPECT_EQ(text, u"پیام"_s);
}
} // namespace
