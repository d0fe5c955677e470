/*
 * Validates the document password dialog's input and builds its arithmetic puzzle.
 * PasswordValidationErrors collects every message that applies, not just the first, checking
 * characters against IsPasswordChar. EffectivePasswordMode turns a change into a first-time set
 * when no usable old password exists. NewPasswordCaptcha draws random operands and passes them to
 * MakePasswordCaptcha, which gives the same puzzle for the same numbers.
 */
#include "sheet/PasswordRules.h"

#include <QRandomGenerator>

#include "sheet/SheetTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
bool IsPasswordChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'!' || u == u'$'
           || u == u'-' || u == u'.' || u == u'@' || u == u'_';
}

QStringList PasswordValidationErrors(TfrmPassMode mode, const QString &pass1, const QString &pass2, bool showPass)
{
    QStringList errors;
    if (mode == TfrmPassMode::pmLogin)
        return errors;
    // An empty password is not flagged for length; 1 to 3 characters, or more than 16, are.
    if ((pass1.size() >= 1 && pass1.size() < PASSWORD_MIN_LENGTH) || pass1.size() > PASSWORD_MAX_LENGTH)
        errors.append(SheetTexts::PasswordLengthError);
    // While the password is shown, the confirmation field is not compared.
    if (!showPass && pass1 != pass2)
        errors.append(SheetTexts::PasswordsDiffer);
    // Characters are checked only once the length minimum is met, and only one message is added
    // however many characters are bad.
    if (pass1.size() >= PASSWORD_MIN_LENGTH)
        for (const QChar c : pass1)
            if (!IsPasswordChar(c))
            {
                errors.append(SheetTexts::PasswordCharsInvalid);
                break;
            }
    return errors;
}

TfrmPassMode EffectivePasswordMode(TfrmPassMode mode, const QString &oldPassword)
{
    if (mode == TfrmPassMode::pmChangePass && oldPassword.size() < PASSWORD_MIN_LENGTH)
        return TfrmPassMode::pmSetNewPass;
    return mode;
}

PasswordCaptcha MakePasswordCaptcha(int a, int b, int c)
{
    // An odd first operand subtracts the third: 3, 4, 2 gives "3 + 4 - 2" with answer "5", while
    // 4, 4, 2 gives "4 + 4 + 2" with answer "10".
    if (a % 2 != 0)
        return {u"%1 + %2 - %3"_s.arg(a).arg(b).arg(c), QString::number(a + b - c)};
    return {u"%1 + %2 + %3"_s.arg(a).arg(b).arg(c), QString::number(a + b + c)};
}

PasswordCaptcha NewPasswordCaptcha()
{
    QRandomGenerator *random = QRandomGenerator::global();
    // The upper bounds are exclusive: a is 1 to 20, b is 1 to 10 and c is 1 to 5. A subtraction
    // can therefore give a negative answer, for example 1 + 1 - 5 = -3.
    return MakePasswordCaptcha(random->bounded(1, 21), random->bounded(1, 11), random->bounded(1, 6));
}
} // namespace Durvan
