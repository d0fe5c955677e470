/*
 * Returns the tax queue window's fixed Persian texts: captions, menu items, messages and
 * questions, one function each. Each call builds a new string from literals and reads no state.
 */
#include "tax/widgets/UnitfrmQTaxTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace TaxQueueWindowTexts
{
QString Caption()
{
    return u"سامانه مودیان"_s;
}
QString HelpHint()
{
    return u"نمایش راهنما"_s;
}
QString HelpKeyword()
{
    // A keyword for help lookup rather than a displayed text.
    return u"qtax.qtax"_s;
}
QString AddManualy()
{
    return u"وارد کردن مورد جدید بصورت دستی"_s;
}
QString AddFromExcel()
{
    return u"افزودن گروهی از اکسل"_s;
}
QString Delete()
{
    return u"حذف"_s;
}
QString RowsPerPage()
{
    return u"تعداد سطر در صفحه :"_s;
}
QString Progress()
{
    // %v and %m are QProgressBar's format placeholders for the current value and the maximum.
    return u"%v از %m ارسال شد"_s;
}
QStringList RowsPerPageItems()
{
    // The row-count choices are plain numbers held as text.
    return {u"10"_s, u"20"_s, u"50"_s, u"100"_s, u"200"_s, u"500"_s};
}
QString PreviousPage()
{
    return u"< صفحه قبل"_s;
}
QString NextPage()
{
    return u"صفحه بعد >"_s;
}
QString ShowStatus()
{
    return u"مشاهده وضعیت ..."_s;
}
QString CopyTaxid()
{
    return u"کپی شماره منحصر به فرد مالیاتی"_s;
}
QString CopyStatusMsg()
{
    return u"کپی شرح وضعیت"_s;
}
QString SendByNewUid()
{
    return u"ارسال مجدد با UID جدید ..."_s;
}
QString Cancellation()
{
    return u"صدور درخواست ابطال ..."_s;
}
QString DeleteAll()
{
    return u"حذف همه درخواست ها و اطلاعات فایل"_s;
}
QString NothingSelected()
{
    return u"موردی انتخاب نشده است!"_s;
}
QString NotFound()
{
    return u"موردی یافت نشد!"_s;
}
QString DeleteRowTitle()
{
    return u"حذف سطر"_s;
}
QString DeleteRowQuestion()
{
    return u"آیا از حذف سطر انتخاب شده مطمئنید؟"_s;
}
QString DeleteFailed()
{
    return u"عملیات حذف موفقیت آمیز نبود!"_s;
}
QString NoGroupSelected()
{
    // Returns the same text as NothingSelected.
    return u"موردی انتخاب نشده است!"_s;
}
QString DeleteAllTitle()
{
    return u"حذف کل اطلاعات فایل"_s;
}
QString DeleteAllQuestion()
{
    return u"آیا از حذف کل سوابق و درخواست های فایل زیر مطمئنید؟"_s;
}
QString WrongState(const QString &statusText)
{
    // The status text is placed in quotes between the two fixed halves of the sentence.
    return u"مورد انتخابی در وضعیت"_s + u" \""_s + statusText + u"\" "_s + u"قرار ندارد."_s;
}
QString SuccessText()
{
    return u"ثبت موفق"_s;
}
QString PendingText()
{
    return u"صف پردازش سامانه"_s;
}
QString ResendQuestion()
{
    // The question is built from separate lines joined by "\r\n", ending with the confirmation
    // line.
    return u" این گزینه برای ارسال مجدد صورتحساب ارسال شده که در وضعیت بررسی سامانه مانده است میباشد و تنها بخاطر مشکلات موجود سامانه مودیان اضافه شده است."_s
           + u"\r\n"_s
           + u"با انتخاب این گزینه صورتحساب انتخاب شده با شناسه جدید و با همان اطلاعات قبلی مجدد ارسال میشود، در این حالت اگر یکی از موارد ارسال شده موفقیت آمیز بود سایر ارسال ها با خطای "_s
           + u"\r\n"_s
           + u"\"فیلد «شماره مالیاتی صورتحساب»\" روبرو خواهند شد چون اطلاعات فاکتور مانند شماره و تاریخ یکسانند."_s
           + u"\r\n"_s
           + u"توصیه میشود از این گزینه بعد از حداقل یک روز ماندن در وضعیت پردازش سامانه استفاده کنید و از ارسال تعداد زیاد آن بپرهیزید."_s
           + u"\r\n"_s + u"آیا از انجام آن مطمئنید؟"_s;
}

QString NextInquiry(const QString &when)
{
    // %1 takes the given time, and the trailing dash separates it from whatever text follows.
    return u"استعلام بعدی: %1 — "_s.arg(when);
}

QString NextSend(const QString &when)
{
    // Built like NextInquiry, with the same placeholder and trailing separator.
    return u"ارسال دوباره: %1 — "_s.arg(when);
}
} // namespace TaxQueueWindowTexts
