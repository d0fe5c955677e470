/*
 * Tests the theme routines. ApplyThemeToForm must recolour controls by exact class at any depth.
 * SetApplicationTheme must add a single shpFormBorder child to each form in the dark theme and
 * remove it in the light one. A widget named frmDurvanMain and the TfrmCalculator class are left
 * out of this. Expected colours come from ThemeColor via colorFromTColor, and the fixture resets
 * to mtWhite after each test so theme state does not carry over.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>

#include "foundation/widgets/QVStdCtrls.h"
#include "foundation/widgets/QVUI.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

namespace
{
// Converts the theme's colour for role r to a QColor for comparison with palettes.
QColor role(int r)
{
    return colorFromTColor(ThemeColor(r));
}

// An edit of a class derived from ours: the routine goes by exact class, so it is left alone.
class DerivedEdit final : public TQVEdit
{
    Q_OBJECT
public:
    using TQVEdit::TQVEdit;
};

class ThemedPanel final : public QWidget, public IQVTheme
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Records each theme it is given, so the test can check it was called once with mtDark.
    bool ApplyTheme(TQVTheme theme) override
    {
        themes.append(theme);
        return true;
    }
    QList<TQVTheme> themes;
};

// Stands in for the calculator, which keeps its own look.
class TfrmCalculator final : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};

// Counts children named shpFormBorder; a count above one would mean the frame was added twice.
int borderShapes(const QWidget &form)
{
    return static_cast<int>(form.findChildren<QWidget *>(u"shpFormBorder"_s).size());
}

class ThemeRoutines : public ::testing::Test
{
protected:
    void TearDown() override { SetApplicationTheme(TQVTheme::mtWhite); }
};
} // namespace

TEST_F(ThemeRoutines, RecolourControlsByExactClassAtAnyDepth)
{
    setCurrentTheme(TQVTheme::mtDark);
    QWidget form;
    auto *inner = new QWidget(&form);
    auto *edit = new TQVEdit(inner);
    auto *derived = new DerivedEdit(inner);
    auto *plain = new QLineEdit(inner);
    auto *secondary = new QLabel(u"s"_s, inner);
    // SecondaryLabelTag in the Tag property gives this label the secondary text colour.
    secondary->setProperty("Tag", SecondaryLabelTag);
    auto *label = new QLabel(u"l"_s, inner);
    auto *splitter = new QSplitter(inner);
    auto *panel = new ThemedPanel(inner);

    ApplyThemeToForm(&form);

    EXPECT_EQ(form.palette().color(QPalette::Window), role(trForm));
    EXPECT_EQ(edit->palette().color(QPalette::Base), role(trInput));
    EXPECT_EQ(edit->palette().color(QPalette::Text), role(trText));
    EXPECT_EQ(edit->BorderColor(), role(trInputBorder));
    EXPECT_EQ(plain->palette().color(QPalette::Base), role(trInput));
    // DerivedEdit is not TQVEdit by exact class, so its border colour is not set to the input
    // border.
    EXPECT_NE(derived->BorderColor(), role(trInputBorder));
    EXPECT_EQ(secondary->palette().color(QPalette::WindowText), role(trSecondaryText));
    // A plain label gets no colour of its own: it shows the form's font colour.
    EXPECT_FALSE(label->testAttribute(Qt::WA_SetPalette));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), role(trText));
    EXPECT_EQ(splitter->palette().color(QPalette::Window), role(trSplitter));
    EXPECT_EQ(panel->themes, QList<TQVTheme>{TQVTheme::mtDark});
}

TEST_F(ThemeRoutines, DarkThemeFramesAFormOnceAndLightRemovesTheFrame)
{
    QWidget form;
    form.resize(200, 100);
    QWidget main;
    main.setObjectName(u"frmDurvanMain"_s);
    SetApplicationTheme(TQVTheme::mtDark);
    // Applying the dark theme twice must still leave only one frame shape.
    SetApplicationTheme(TQVTheme::mtDark);
    EXPECT_EQ(borderShapes(form), 1);
    // The shape covers the 200 by 100 form from y -1, 101 pixels high.
    EXPECT_EQ(form.findChild<QWidget *>(u"shpFormBorder"_s)->geometry(), QRect(0, -1, 200, 101));
    // The widget named frmDurvanMain gets no frame shape.
    EXPECT_EQ(borderShapes(main), 0);
    SetApplicationTheme(TQVTheme::mtWhite);
    EXPECT_EQ(borderShapes(form), 0);
}

TEST_F(ThemeRoutines, HiddenFormsFollowButTheCalculatorKeepsItsColours)
{
    QWidget hidden;
    TfrmCalculator calculator;
    calculator.show();
    const QColor calculatorColor = calculator.palette().color(QPalette::Window);
    SetApplicationTheme(TQVTheme::mtDark);
    // The form is never shown, yet it still takes the form colour.
    EXPECT_EQ(hidden.palette().color(QPalette::Window), role(trForm));
    EXPECT_EQ(calculator.palette().color(QPalette::Window), calculatorColor);
    EXPECT_EQ(borderShapes(calculator), 0);
}

#include "QVUITest.moc"
