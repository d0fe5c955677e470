#pragma once

#include <QString>
#include <QStringList>

// The rules of the document password dialog, apart from its widgets.
namespace Durvan
{
enum class TfrmPassMode
{
    pmLogin,
    pmSetNewPass,
    pmChangePass
};

inline constexpr int PASSWORD_MIN_LENGTH = 4;
inline constexpr int PASSWORD_MAX_LENGTH = 16;
inline constexpr int PASSWORD_MAX_FAILS = 4;

// The characters a password may hold (the edit swallows every other key).
bool IsPasswordChar(QChar c);

// The validation messages of the set and change modes, in order; none in the log-in mode.
QStringList PasswordValidationErrors(TfrmPassMode mode, const QString &pass1, const QString &pass2, bool showPass);

// A change without a usable old password is a first password.
TfrmPassMode EffectivePasswordMode(TfrmPassMode mode, const QString &oldPassword);

// The arithmetic puzzle: its text and the expected answer.
struct PasswordCaptcha
{
    QString Text;
    QString Answer;
};
PasswordCaptcha MakePasswordCaptcha(int a, int b, int c);
PasswordCaptcha NewPasswordCaptcha();
} // namespace Durvan
