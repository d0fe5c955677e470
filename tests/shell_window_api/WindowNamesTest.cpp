#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include "shell/SheetControlNames.h"
#include "shell/window_api/TAction.h"
#include "shell/window_api/WindowNames.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// A form with controls of each kind, bound as a window binds its declared ones.
class WindowNamesTest : public ::testing::Test
{
protected:
    WindowNamesTest()
    {
        code->setObjectName(u"edtComBCode"_s);
        code->setText(u"4111"_s);
        name->setObjectName(u"mmoComName"_s);
        name->setPlainText(u"first\nsecond"_s);
        label->setObjectName(u"lblNumber"_s);
        remark->setCheckable(true);
        remark->setChecked(true);
        sendAddress->setObjectName(u"cmbComTaxSendAdr"_s);
        EXPECT_TRUE(controls.bind(u"edtComBCode"_s, code));
        EXPECT_TRUE(controls.bind(u"mmoComName"_s, name));
        EXPECT_TRUE(controls.bind(u"actPrintRemark"_s, remark));
        EXPECT_TRUE(controls.bindLabel(u"Number"_s, label));
    }

    QString read(const QString &control, const QString &value = QString())
    {
        QString result = value;
        Durvan::GetSetControlValueByName(&controls, control, true, result, value);
        return result;
    }

    QString write(const QString &control, const QString &value)
    {
        QString result = u"garbage"_s;
        Durvan::GetSetControlValueByName(&controls, control, false, result, value);
        return result;
    }

    QWidget form;
    QLineEdit *code = new QLineEdit(&form);
    QPlainTextEdit *name = new QPlainTextEdit(&form);
    QLabel *label = new QLabel(u"Number"_s, &form);
    TAction *remark = new TAction(u"actPrintRemark"_s, u"Remark"_s, &form);
    QComboBox *sendAddress = new QComboBox(&form);
    DeclaredControls controls;
};
} // namespace

TEST_F(WindowNamesTest, OnlyListedControlsAreReachedAndOnlyCaptionsWritten)
{
    // Neither a secret nor a tax-send setting is on the list, so neither can be bound.
    for (const QString &secret : {u"mmoComTaxSendPKey"_s, u"cmbComTaxSendAdr"_s, u"cmbComTaxSendMode"_s,
                                  u"edtComTaxId"_s, u"edtSMSParamPass"_s})
    {
        EXPECT_EQ(Durvan::FindSheetControlName(secret), nullptr) << secret.toStdString();
        EXPECT_FALSE(controls.bind(secret, sendAddress)) << secret.toStdString();
    }
    EXPECT_EQ(read(u"ComTaxSendAdr"_s, u"passed"_s), u"passed"_s);

    struct Case
    {
        QString name;
        QString readBack;
    };
    const Case cases[] = {
        {u"ComBCode"_s, u"4111"_s},    {u"edtComBCode"_s, u"4111"_s}, {u"ComName"_s, u"first\nsecond"_s},
        {u"ComName.1"_s, u"second"_s}, {u"ComName.9"_s, QString()},   {u"PrintRemark"_s, u"true"_s},
        {u"lblNumber"_s, u"Number"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(read(c.name), c.readBack) << c.name.toStdString();
    // The window's values stay the window's.
    EXPECT_EQ(write(u"ComBCode"_s, u"0"_s), QString());
    EXPECT_EQ(code->text(), u"4111"_s);
    write(u"PrintRemark"_s, u"false"_s);
    EXPECT_TRUE(remark->isChecked());
}

TEST_F(WindowNamesTest, LabelsAreRenamedAndHiddenThroughWhatTheyName)
{
    EXPECT_EQ(controls.GetSetLabelCaption(u"number"_s, true, QString()), u"Number"_s);
    controls.GetSetLabelCaption(u"Number"_s, false, u"Invoice number"_s);
    EXPECT_EQ(label->text(), u"Invoice number"_s);
    write(u"lblNumber"_s, u"No."_s);
    EXPECT_EQ(label->text(), u"No."_s);
    form.show();
    controls.HideLabel(u"Number"_s);
    EXPECT_FALSE(label->isVisible());
}

// A page not made yet answers through stand-ins, as its controls would; once a control is bound
// under the name, the control answers and the stand-in is no longer asked.
TEST_F(WindowNamesTest, StandInsAnswerUntilTheControlIsBound)
{
    DeclaredControls late;
    QString caption = u"Tell"_s;
    bool hidden = false;
    EXPECT_TRUE(late.bindStandIn(u"edtComTell"_s, {[] { return u"021-777"_s; }, {}, {}}));
    EXPECT_TRUE(late.bindStandIn(u"lblComTell"_s,
                                 {[&caption] { return caption; }, [&caption](const QString &text) { caption = text; },
                                  [&hidden] { hidden = true; }}));
    late.bindStandInLabel(u"edtComTell"_s, u"lblComTell"_s);
    late.bindStandInLabel(u"ComTell"_s, u"lblComTell"_s);
    EXPECT_FALSE(late.bindStandIn(u"edtComTaxId"_s, {[] { return u"secret"_s; }, {}, {}})) << "not on the list";
    EXPECT_FALSE(late.HasControl(u"edtComTaxId"_s));

    const auto readLate = [&late](const QString &name) {
        QString result;
        Durvan::GetSetControlValueByName(&late, name, true, result, QString());
        return result;
    };
    const auto writeLate = [&late](const QString &name, const QString &value) {
        QString result;
        Durvan::GetSetControlValueByName(&late, name, false, result, value);
    };
    EXPECT_EQ(readLate(u"ComTell"_s), u"021-777"_s);
    EXPECT_FALSE(late.CanWrite(u"edtComTell"_s)) << "a field is only read";
    EXPECT_TRUE(late.CanWrite(u"lblComTell"_s));
    EXPECT_EQ(readLate(u"ComTell.cap"_s), u"Tell"_s);
    writeLate(u"ComTell.cap"_s, u"Phone"_s);
    EXPECT_EQ(caption, u"Phone"_s);
    writeLate(u"lblComTell"_s, u"Office phone"_s);
    EXPECT_EQ(readLate(u"edtComTell.cap"_s), u"Office phone"_s);
    late.HideLabel(u"ComTell"_s);
    EXPECT_TRUE(hidden);

    // The page is made: its controls answer.
    QLineEdit tell;
    tell.setObjectName(u"edtComTell"_s);
    tell.setText(u"021-888"_s);
    QLabel tellLabel(u"On the page"_s);
    tellLabel.setObjectName(u"lblComTell"_s);
    EXPECT_TRUE(late.bind(u"edtComTell"_s, &tell));
    EXPECT_TRUE(late.bindLabel(u"edtComTell"_s, &tellLabel));
    EXPECT_TRUE(late.bindLabel(u"ComTell"_s, &tellLabel));
    EXPECT_EQ(readLate(u"ComTell"_s), u"021-888"_s);
    EXPECT_EQ(readLate(u"ComTell.cap"_s), u"On the page"_s);
    writeLate(u"ComTell.cap"_s, u"Phone"_s);
    EXPECT_EQ(tellLabel.text(), u"Phone"_s);
    EXPECT_EQ(caption, u"Office phone"_s);
}
