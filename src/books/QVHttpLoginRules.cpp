/*
 * Builds the log-in dialog's user name from the entered number, checks the number and password
 * before anything is sent, and words the messages for answers that were no result; NotResultText
 * hands transport failures to NoAnswerText.
 */
#include "books/QVHttpLoginRules.h"

#include "books/WebServiceTexts.h"
#include "foundation/NetworkFailureText.h"

using namespace Qt::Literals::StringLiterals;

namespace QVHttpLogin
{
QString UserName(const QString &number)
{
    // "0123456" becomes "98123456"; a number without a leading "0" only gets the prefix.
    return u"98"_s + (number.startsWith(u'0') ? number.mid(1) : number);
}

QString InputRefusal(const QString &number, const QString &password)
{
    // Eight characters at least; the number is checked before the password, so only the first
    // refusal is shown.
    if (number.size() <= 7)
        return WebServiceTexts::PhoneTooShort;
    if (password.size() < 5)
        return WebServiceTexts::PasswordTooShort;
    return QString();
}

QString NotResultText(const TQVHttpResponse &response)
{
    // A 200 that reaches here is a body that held no result, so no code is shown.
    if (response.ResponseCode == 200)
        return WebServiceTexts::NoProperAnswer;
    // A bare socket number ("خطای 113 اتفاق افتاد") tells the user nothing.
    if (const QString none = NoAnswerText(response); !none.isEmpty())
        return none;
    return WebServiceTexts::ErrorPrefix + QString::number(response.ResponseCode) + WebServiceTexts::HappenedSuffix;
}

QString NoAnswerText(const TQVHttpResponse &response)
{
    if (!response.TransportFailure)
        return QString();
    QString text = Durvan::NetworkFailureReason(response) + u'\n' + WebServiceTexts::LoginCheckConnection;
    // A code of 0 or below adds no detail line.
    if (response.ResponseCode > 0)
        text += u'\n' + WebServiceTexts::ErrorCodeDetail.arg(response.ResponseCode);
    return text;
}
} // namespace QVHttpLogin
