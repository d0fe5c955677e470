#include "books/QVHttpLoginRules.h"

#include "books/WebServiceTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace QVHttpLogin
{
QString UserName(const QString &number)
{
    return u"98"_s + (number.startsWith(u'0') ? number.mid(1) : number);
}

QString InputRefusal(const QString &number, const QString &password)
{
    if (number.size() <= 7)
        return WebServiceTexts::PhoneTooShort;
    if (password.size() < 5)
        return WebServiceTexts::PasswordTooShort;
    return QString();
}

QString NotResultText(const TQVHttpResponse &response)
{
    if (response.ResponseCode == 200)
        return WebServiceTexts::NoProperAnswer;
    return WebServiceTexts::ErrorPrefix + QString::number(response.ResponseCode) + WebServiceTexts::HappenedSuffix;
}
} // namespace QVHttpLogin
