/*
 * Tests the password rules and the TfrmPassword dialog. The rule functions are called directly.
 * The dialog is driven through ShowPasswordDialog with an answerer from setPasswordDialogAnswerer,
 * which gets the dialog, fills its boxes by object name and calls Confirm. Message boxes raised
 * meanwhile go to the answerer set in SetUp, which records each box's label text in `shown`.
 * TearDown resets both answerers, so no answerer from one test reaches the next.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVDForm.h"
#include "sheet/SheetTexts.h"
#include "sheet/widgets/DocumentDialogs.h"
#include "sheet/widgets/PasswordDialog.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan;

namespace
{
class PasswordDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Records each message box's label text and presses nothing. The tests compare `shown`
        // with the SheetTexts messages.
        setDialogAnswerer([this](TQVDForm &box) {
            if (auto *label = box.findChild<QLabel *>(QString::fromUtf16(DialogLabelName)))
                shown.append(label->text());
        });
    }
    void TearDown() override
    {
        setDialogAnswerer({});
        setPasswordDialogAnswerer({});
    }

    // Finds a child widget by object name and type, or nullptr when the dialog has none.
    template <typename T>
    static T *Child(TfrmPassword &dialog, const QString &name)
    {
        return dialog.findChild<T *>(name);
    }

    QStringList shown;
};
} // namespace

TEST(PasswordRules, Validation)
{
    struct Case
    {
        TfrmPassMode mode;
        QString pass1, pass2;
        bool showPass;
        QStringList errors;
    };
    // Login mode applies no rule. In the set and change modes two empty boxes pass, and 3 or 17
    // letters fail while 4 pass. The boxes must match unless the password is shown, and a space or
    // non-ASCII letters are refused. When several errors apply, the mismatch error comes before
    // the invalid-characters error.
    const Case cases[] = {
        {TfrmPassMode::pmLogin, u"a"_s, u"b"_s, false, {}},
        {TfrmPassMode::pmSetNewPass, QString(), QString(), false, {}},
        {TfrmPassMode::pmSetNewPass, u"abc"_s, u"abc"_s, false, {SheetTexts::PasswordLengthError}},
        {TfrmPassMode::pmSetNewPass, u"abcd"_s, u"abce"_s, false, {SheetTexts::PasswordsDiffer}},
        {TfrmPassMode::pmSetNewPass, u"abcd"_s, u"other"_s, true, {}},
        {TfrmPassMode::pmChangePass, u"ab cd"_s, u"ab cd"_s, false, {SheetTexts::PasswordCharsInvalid}},
        {TfrmPassMode::pmChangePass,
         u"رمزعبور"_s,
         QString(),
         false,
         {SheetTexts::PasswordsDiffer, SheetTexts::PasswordCharsInvalid}},
        {TfrmPassMode::pmSetNewPass, QString(17, u'a'), QString(17, u'a'), false, {SheetTexts::PasswordLengthError}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PasswordValidationErrors(c.mode, c.pass1, c.pass2, c.showPass), c.errors) << c.pass1.toStdString();
    // Changing a stored password shorter than 4 letters is treated as setting a new one, which is
    // why SettingAndChanging finds the old-password box hidden for "abc".
    EXPECT_EQ(EffectivePasswordMode(TfrmPassMode::pmChangePass, u"abc"_s), TfrmPassMode::pmSetNewPass);
    EXPECT_EQ(EffectivePasswordMode(TfrmPassMode::pmChangePass, u"abcd"_s), TfrmPassMode::pmChangePass);
    // The puzzle text shows the three numbers as written. The answers are checked only for these
    // fixed inputs.
    EXPECT_EQ(MakePasswordCaptcha(7, 3, 2).Text, u"7 + 3 - 2"_s);
    EXPECT_EQ(MakePasswordCaptcha(7, 3, 2).Answer, u"8"_s);
    EXPECT_EQ(MakePasswordCaptcha(8, 3, 2).Answer, u"13"_s);
}

TEST_F(PasswordDialog, LoginNeedsTheRightPasswordAndPuzzle)
{
    // The only judge of a login password here; just "Open.Me1" passes.
    const auto check = [](const QString &typed) { return typed == u"Open.Me1"_s; };
    setPasswordDialogAnswerer([](TfrmPassword &dialog) {
        Child<QLineEdit>(dialog, u"edtPass1"_s)->setText(u"Open.Me1"_s);
        // CaptchaAnswer gives the expected answer, so the test passes the puzzle without solving
        // it.
        Child<QLineEdit>(dialog, u"edtCaptcha"_s)->setText(dialog.CaptchaAnswer());
        dialog.Confirm();
    });
    QString password, recovery = u"r@x.ir"_s;
    EXPECT_TRUE(ShowPasswordDialog(TfrmPassMode::pmLogin, password, recovery, QString(), check));
    EXPECT_EQ(password, u"Open.Me1"_s);

    // five wrong puzzle answers close the dialog even with the right password
    int fails = 0;
    setPasswordDialogAnswerer([&fails](TfrmPassword &dialog) {
        Child<QLineEdit>(dialog, u"edtPass1"_s)->setText(u"Open.Me1"_s);
        // Stops once the dialog has a result. Five failures and five CaptchaWrong messages show it
        // was the fifth wrong answer that closed the dialog.
        for (int i = 0; i < 5 && dialog.result() == 0; ++i)
        {
            Child<QLineEdit>(dialog, u"edtCaptcha"_s)->setText(dialog.CaptchaAnswer() + u"9"_s);
            dialog.Confirm();
        }
        fails = dialog.Fails();
    });
    EXPECT_FALSE(ShowPasswordDialog(TfrmPassMode::pmLogin, password, recovery, QString(), check));
    EXPECT_EQ(fails, 5);
    EXPECT_EQ(shown.count(SheetTexts::CaptchaWrong), 5);

    // a wrong password is refused with its own message
    shown.clear();
    setPasswordDialogAnswerer([](TfrmPassword &dialog) {
        Child<QLineEdit>(dialog, u"edtPass1"_s)->setText(u"nope1234"_s);
        Child<QLineEdit>(dialog, u"edtCaptcha"_s)->setText(dialog.CaptchaAnswer());
        dialog.Confirm();
    });
    EXPECT_FALSE(ShowPasswordDialog(TfrmPassMode::pmLogin, password, recovery, QString(), check));
    // Exactly one message and no puzzle message, since the puzzle answer was right.
    EXPECT_EQ(shown, QStringList{SheetTexts::PasswordWrong});
}

TEST_F(PasswordDialog, SettingAndChanging)
{
    // setting a first password with both boxes empty confirms with no password
    setPasswordDialogAnswerer([](TfrmPassword &dialog) {
        // A stored "abc" turns change mode into set-new mode, so the old-password box is hidden.
        // Confirming with both new boxes empty then leaves the password empty.
        EXPECT_TRUE(Child<QLineEdit>(dialog, u"edtOldPass"_s)->isHidden());
        Child<QLineEdit>(dialog, u"edtCaptcha"_s)->setText(dialog.CaptchaAnswer());
        dialog.Confirm();
    });
    QString password, recovery;
    EXPECT_TRUE(ShowPasswordDialog(TfrmPassMode::pmChangePass, password, recovery, u"abc"_s));
    EXPECT_TRUE(password.isEmpty());

    // different repeat blocks the confirmation until "show password" is ticked
    setPasswordDialogAnswerer([](TfrmPassword &dialog) {
        Child<QLineEdit>(dialog, u"edtOldPass"_s)->setText(u"old.pass"_s);
        Child<QLineEdit>(dialog, u"edtPass1"_s)->setText(u"new.pass"_s);
        Child<QLineEdit>(dialog, u"edtPass2"_s)->setText(u"different"_s);
        // The OK button and the error label follow the boxes as they change, before any Confirm.
        // Ticking show password then lifts the match rule, as in the rule table.
        EXPECT_FALSE(Child<QPushButton>(dialog, u"btnOK"_s)->isEnabled());
        EXPECT_EQ(Child<QLabel>(dialog, u"lblErrors"_s)->text(), SheetTexts::PasswordsDiffer);
        Child<QCheckBox>(dialog, u"chkShowPass"_s)->setChecked(true);
        EXPECT_TRUE(Child<QPushButton>(dialog, u"btnOK"_s)->isEnabled());
        Child<QLineEdit>(dialog, u"edtRecovery"_s)->setText(u"me@x.ir"_s);
        Child<QLineEdit>(dialog, u"edtCaptcha"_s)->setText(dialog.CaptchaAnswer());
        dialog.Confirm();
    });
    EXPECT_TRUE(ShowPasswordDialog(TfrmPassMode::pmChangePass, password, recovery, u"old.pass"_s));
    EXPECT_EQ(password, u"new.pass"_s);
    EXPECT_EQ(recovery, u"me@x.ir"_s);
}

TEST_F(PasswordDialog, SpaceKeyIsSwallowed)
{
    // Built directly rather than through ShowPasswordDialog, so real key clicks reach the box and
    // the space is dropped as it is typed.
    TfrmPassword dialog(TfrmPassMode::pmSetNewPass, QString(), QString(), {});
    auto *edit = Child<QLineEdit>(dialog, u"edtPass1"_s);
    dialog.show();
    QTest::keyClicks(edit, u"ab cd!"_s);
    EXPECT_EQ(edit->text(), u"abcd!"_s);
}

TEST_F(PasswordDialog, RendersForLooking)
{
    // Renders both modes. The pictures are saved only when DURVAN_PNG_DIR is set; otherwise the
    // test only checks that rendering gives a picture.
    for (const auto &[mode, file] : {std::pair{TfrmPassMode::pmChangePass, "password-change.png"},
                                     std::pair{TfrmPassMode::pmLogin, "password-login.png"}})
    {
        TfrmPassword dialog(mode, u"old.pass"_s, u"me@x.ir"_s, {});
        dialog.adjustSize();
        const QPixmap picture = dialog.grab();
        EXPECT_FALSE(picture.isNull());
        const QString out = qEnvironmentVariable("DURVAN_PNG_DIR");
        if (!out.isEmpty())
            picture.save(out + u'/' + QString::fromLatin1(file));
    }
}

TEST_F(PasswordDialog, DocumentQuestionsUseTheOwnBoxes)
{
    TDurvanDocumentDialogs dialogs;
    // Each tuple holds the button the box answerer clicks, whether Cancel is offered and the
    // expected answer. No clicked button, and No without Cancel, both give No.
    for (const auto &[button, withCancel, expected] : {std::tuple{mrYes, true, IDurvanDocumentUi::Answer::Yes},
                                                       {mrNo, true, IDurvanDocumentUi::Answer::No},
                                                       {mrCancel, true, IDurvanDocumentUi::Answer::Cancel},
                                                       {mrNo, false, IDurvanDocumentUi::Answer::No},
                                                       {mrNone, false, IDurvanDocumentUi::Answer::No}})
    {
        setDialogAnswerer([button](TQVDForm &box) {
            // For mrNone nothing is clicked, so the answer is whatever the box gives when no
            // button is pressed.
            auto *pressed = button == mrNone ? nullptr : box.findChild<QAbstractButton *>(DialogButtonName(button));
            if (pressed)
                pressed->click();
        });
        EXPECT_EQ(dialogs.Ask(SheetTexts::AskSaveChanges, withCancel), expected) << button;
    }
}
