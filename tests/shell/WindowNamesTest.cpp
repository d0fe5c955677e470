/*
 * Tests that Durvan::GetSetControlValueByName reads and writes controls on one form through
 * TFormNamedControls. A control is reached by its object name or by the name after its type prefix
 * ("Number" for edtNumber). A ".cap" suffix reaches the label whose buddy it is, and a ".N" suffix
 * reaches one line of a plain-text edit. Values such as "<Hide>" change visibility instead of
 * text. The fixture builds one control of each kind, and read and write differ only in the flag
 * they pass.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QWidget>

#include "shell/widgets/TAction.h"
#include "shell/widgets/WindowNames.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// A form holding one control of each kind sheets may name.
class WindowNamesTest : public ::testing::Test
{
protected:
    WindowNamesTest()
    {
        edit->setObjectName(u"edtNumber"_s);
        label->setObjectName(u"lblNumber"_s);
        // The buddy link is what lets "Number.cap" reach this label's text, while "ComName.cap"
        // finds nothing because no label points at the memo.
        label->setBuddy(edit);
        memo->setObjectName(u"mmoComName"_s);
        // Two lines, so "ComName.1" reads "second" (lines count from zero) and "ComName.9" reads
        // empty.
        memo->setPlainText(u"first\nsecond"_s);
        list->setObjectName(u"cmbKind"_s);
        // A non-editable list with only these items, so writing "three" leaves it reading empty.
        list->addItems({u"one"_s, u"two"_s});
        editable->setObjectName(u"cmbTittle"_s);
        editable->setEditable(true);
        check->setObjectName(u"chkRound"_s);
        spin->setObjectName(u"spnCopies"_s);
        spin->setRange(0, 100);
        // Checkable, so "true" checks it; plain is not checkable, so "Help" reads and writes its
        // text instead.
        toggle->setCheckable(true);
        other->setObjectName(u"pnlOther"_s);
    }

    QString read(const QString &name, const QString &value = QString())
    {
        // Seeded with the value so a name that matches nothing hands back what was passed in, as
        // the "NoSuchControl" check expects.
        QString result = value;
        Durvan::GetSetControlValueByName(&controls, name, true, result, value);
        return result;
    }

    QString write(const QString &name, const QString &value)
    {
        // A non-empty seed proves that a write clears the result rather than leaving it untouched.
        QString result = u"garbage"_s;
        Durvan::GetSetControlValueByName(&controls, name, false, result, value);
        return result;
    }

    QWidget form;
    QLineEdit *edit = new QLineEdit(&form);
    QLabel *label = new QLabel(u"Number"_s, &form);
    QPlainTextEdit *memo = new QPlainTextEdit(&form);
    QComboBox *list = new QComboBox(&form);
    QComboBox *editable = new QComboBox(&form);
    QCheckBox *check = new QCheckBox(&form);
    QSpinBox *spin = new QSpinBox(&form);
    TAction *toggle = new TAction(u"actMute"_s, u"Mute"_s, &form);
    TAction *plain = new TAction(u"actHelp"_s, u"Help"_s, &form);
    QWidget *other = new QWidget(&form);
    // Declared last so it is built after every widget above exists, though still before the
    // constructor body gives them their object names.
    TFormNamedControls controls{form};
};
} // namespace

TEST_F(WindowNamesTest, EachKindOfControlReadsAndWritesItsText)
{
    struct Case
    {
        QString name;
        QString written;
        QString readBack;
    };
    const std::vector<Case> cases = {
        {u"Number"_s, u"17"_s, u"17"_s},
        {u"lblNumber"_s, u"No."_s, u"No."_s},
        {u"ComName"_s, u"a\nb"_s, u"a\nb"_s},
        {u"Kind"_s, u"two"_s, u"two"_s},
        {u"Kind"_s, u"three"_s, QString()}, // a fixed list takes only its items
        {u"Tittle"_s, u"Invoice"_s, u"Invoice"_s},
        {u"Round"_s, u"TRUE"_s, u"true"_s},
        {u"Round"_s, u"yes"_s, u"false"_s},
        {u"Copies"_s, u"7"_s, u"7"_s},
        {u"Copies"_s, u"x"_s, u"5"_s},
        {u"Mute"_s, u"true"_s, u"true"_s},
        {u"Help"_s, u"Guide"_s, u"Guide"_s},
        {u"pnlOther"_s, u"x"_s, QString()},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name.toStdString() + " <- " + c.written.toStdString());
        EXPECT_EQ(write(c.name, c.written), QString());
        EXPECT_EQ(read(c.name), c.readBack);
    }
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(read(u"NoSuchControl"_s, u"passed"_s), u"passed"_s);
}

TEST_F(WindowNamesTest, CaptionLabelsAndLines)
{
    EXPECT_EQ(read(u"Number.cap"_s), u"Number"_s);
    // Upper-case "CAP" checks that the suffix is matched in any case.
    write(u"Number.CAP"_s, u"Invoice number"_s);
    EXPECT_EQ(label->text(), u"Invoice number"_s);
    EXPECT_EQ(read(u"ComName.cap"_s), QString()); // no label names the memo
    EXPECT_EQ(read(u"ComName.1"_s), u"second"_s);
    EXPECT_EQ(read(u"ComName.9"_s), QString());

    // QWidget::isVisible is true only once the window is shown, so without this the hide check
    // below could not tell a hidden label from an unshown one.
    form.show();
    write(u"Number"_s, u"<Other>"_s);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(edit->text(), QString());
    write(u"Number"_s, u"<Hide>"_s);
    EXPECT_FALSE(label->isVisible());
}
