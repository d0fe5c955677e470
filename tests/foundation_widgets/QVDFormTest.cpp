/*
 * Checks that TQVDForm draws its own frame: it sets FramelessWindowHint and lays out a 28-pixel
 * title bar, a close button and a one-pixel bottom line. It also recolours the title bar when the
 * window gains or loses activation. A subclass that asks for a system dialog border is still shown
 * frameless, with its caption in the title bar's label.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "foundation/widgets/QVDForm.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

namespace
{
// Reads the title bar's Window palette role, the colour the activation test compares.
QColor titleColor(const TQVDForm &form)
{
    return form.titleBar()->palette().color(QPalette::Window);
}
} // namespace

TEST(TQVDForm, BuildsItsOwnFrameWithoutTheSystemOne)
{
    TQVDForm form;
    form.resize(300, 200);
    form.show();
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(form.titleBar()->geometry(), QRect(0, 0, 300, 28));
    EXPECT_EQ(form.closeButton()->geometry(), QRect(7, 1, 35, 21));
    // For a 300 by 200 form the bottom line is the last row, y 199, at full width.
    EXPECT_EQ(form.bottomLine()->geometry(), QRect(0, 199, 300, 1));
    EXPECT_FALSE(form.closeButton()->isHidden());

    form.setCaption(u"Title"_s);
    EXPECT_EQ(form.windowTitle(), u"Title"_s);
    EXPECT_EQ(form.Caption(), u"Title"_s);

    // With only biSystemMenu among the border icons, the close button is hidden.
    form.setBorderIcons(TQVDForm::biSystemMenu);
    EXPECT_TRUE(form.closeButton()->isHidden());
}

TEST(TQVDForm, CloseButtonClosesTheForm)
{
    TQVDForm form;
    form.show();
    form.closeButton()->click();
    EXPECT_FALSE(form.isVisible());
    // Closing through the button leaves the dialog result as Rejected.
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST(TQVDForm, TitleAndFrameFollowTheActivation)
{
    setCurrentTheme(TQVTheme::mtWhite);
    TQVDForm form;
    form.show();
    form.activateWindow();
    // Activation arrives asynchronously, so the test waits for it before reading the colour.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(tcolorFromColor(titleColor(form)), 0x222222);

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(tcolorFromColor(titleColor(form)), 0xAAAAAA);
    // The bottom line's pen follows the title bar colour in the inactive state as well.
    EXPECT_EQ(form.bottomLine()->penColor(), titleColor(form));
}

namespace
{
// A form whose design asks for the system's dialog border.
class DesignedForm final : public TQVDForm
{
public:
    DesignedForm()
    {
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        setCaption(u"Designed"_s);
    }
};
} // namespace

TEST(TQVDForm, DesignedFormWithASystemBorderShowsBorderless)
{
    DesignedForm form;
    form.show();
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.titleBar()->findChild<QLabel *>()->text(), u"Designed"_s);
}
