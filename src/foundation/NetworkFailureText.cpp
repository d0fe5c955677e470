/*
 * Turns a request that got no answer into Persian text for the user. A shared helper picks one
 * sentence, first from the response code and then from the system message. The two public
 * functions return that sentence alone, or with the advice line and the system message appended.
 */
#include "foundation/NetworkFailureText.h"

#include <cerrno>

#include "foundation/QVHttpClient.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
QString whatHappened(const TQVHttpResponse &response)
{
    // Errno values and HTTP statuses share this one switch; a code matched here wins even when the
    // message also names an SSL failure.
    switch (response.ResponseCode)
    {
    case ECONNREFUSED:
        return u"ارتباط با سرور برقرار نشد: سرور اتصال را نپذیرفت."_s;
    case EHOSTUNREACH:
        return u"ارتباط با سرور برقرار نشد: نشانی سرور پیدا نشد."_s;
    case ECONNRESET:
        return u"ارتباط با سرور پیش از رسیدن پاسخ قطع شد."_s;
    case ENETDOWN:
        return u"ارتباط با سرور برقرار نشد: شبکه در دسترس نیست."_s;
    case 408:
        return u"سرور در زمان مقرر پاسخ نداد."_s;
    case 403:
        return u"ارتباط با سرور برقرار نشد: دسترسی به شبکه وجود ندارد."_s;
    default:
        break;
    }
    // Only an unmatched code reaches this prefix check; anything else falls through to the generic
    // sentence.
    if (response.Message.startsWith(u"Ssl"_s))
        return u"ارتباط امن با سرور برقرار نشد: گواهی یا رمزنگاری سرور پذیرفته نشد."_s;
    return u"ارتباط با سرور برقرار نشد."_s;
}
} // namespace

QString NetworkFailureReason(const TQVHttpResponse &response)
{
    return whatHappened(response);
}

QString NetworkFailureText(const TQVHttpResponse &response)
{
    QString text =
        whatHappened(response)
        + u"\r\nاتصال اینترنت را بررسی کنید؛ اگر برقرار است، نشانی سرور را در تنظیمات برنامه بررسی نمایید."_s;
    // An empty system message adds no line at all, rather than an empty pair of parentheses.
    if (!response.Message.isEmpty())
        text += u"\r\n(" + response.Message + u')';
    return text;
}
} // namespace Durvan
