/*
 * Returns each fixed Persian text of the card-reader settings dialog, the card-pay button and its
 * messages as a QString built on each call; the three functions that take arguments build their
 * text around them.
 */
#include "cardpay/CardPayTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::CardPayTexts
{
QString SettingsCaption()
{
    return u"تنظیمات دستگاه کارت خوان"_s;
}

QString IpLabel()
{
    return u"آی پی :"_s;
}

QString PortLabel()
{
    return u"پورت :"_s;
}

QString HelpHint()
{
    return u"نمایش راهنما"_s;
}

QString OkCaption()
{
    return u"تایید"_s;
}

QString SettingsNote()
{
    return u"* توجه کنید که تنها ارتباط بصورت شبکه پشتیبانی میشود، پس میبایست دستگاه کارت خوان و این سیستم در یک شبکه محلی باشند.\n\n* مواردی که با \"ارتباط مسقیم\" عنوان شده اند به این معنی است که نرم افزار بصورت مستقیم با دستگاه ارتباط برقرار میکند و نیازی به نصب درایور یا سرویس دستگاه نیست و میبایست آی پی خود دستگاه وارد گردد."_s;
}

QString NoSettingsYet()
{
    return u"هنوز تنظیماتی برای این دستگاه انجام نشده است، پنجره تنظیمات دستگاه باز خواهد شد، لطفا اطلاعات مورد نیاز اتصال را وارد نمایید."_s;
}

QString NoSettingsCaption()
{
    return u"نبود تنظیمات"_s;
}

QString DirectConnection()
{
    return u"(ارتباط مستقیم)"_s;
}

QString NoDeviceChosen()
{
    return u"دستگاه کارت خوانی تنظیم نشده است"_s;
}

QString PayHint()
{
    return u"انجام تراکنش توسط کارت خوان (F12)"_s;
}

QString RefreshDevices()
{
    return u"جستجوی دستگاه جدید"_s;
}

QString HelpItem()
{
    return u"راهنما"_s;
}

QString SettingsButtonHint()
{
    return u"نمایش تنظیمات شماره زنی"_s;
}

QString NoNewDevice()
{
    return u"هیچ دستگاه جدیدی شناسایی نشد"_s;
}

QString NoDevices()
{
    return u"دستگاه کارت خوانی وجود ندارد."_s;
}

QString PreviousPayRunning()
{
    return u"دستور پرداخت قبلی هنوز پایان نیافته است، آیا لغو شود؟"_s;
}

QString PreviousPayCaption()
{
    return u"وجود دستور قبلی"_s;
}

QString AmountInvalid()
{
    return u"مبلغ نا معتبر یا بسیار کم است"_s;
}

QString PayErrorPrefix()
{
    return u"خطای زیر در پرداخت رخ داد :"_s;
}

QString PayCaption()
{
    return u"پرداخت"_s;
}

QString NotPaid()
{
    return u"پرداخت موفقیت آمیز نبود."_s;
}

QString NotPaidCaption()
{
    return u"پرداخت با کارت خوان"_s;
}

QString NoSuchTerminal(const QString &key)
{
    // The key follows the fixed text between double quotation marks, and an empty key still gives
    // the two marks.
    return u"چنین درگاهی یافت نشد : "_s + u"\""_s + key + u"\""_s;
}

// The limits in this text match isValidPort's range of 1 to 65535.
QString PortOutOfRange()
{
    return u"شماره پورت باید عددی از 1 تا 65535 باشد."_s;
}

QString SettingsNotSaved(const QString &reason)
{
    // The reason is appended, unchanged, after the fixed prefix's colon and space.
    return u"تنظیمات دستگاه ذخیره نشد: "_s + reason;
}

QString CancelPayment()
{
    return u"لغو پرداخت"_s;
}

QString PaidForClosedInvoice(qint64 amount, const QString &invoiceNumber, const QString &reference)
{
    // The amount fills %1 first. The invoice number and reference then fill %2 and %3 in one
    // multi-argument call, so a "%" sequence inside the invoice number is never taken for a
    // placeholder.
    return u"پرداخت %1 ریال برای فاکتور شماره «%2» با کد پیگیری %3 انجام شد، اما آن فاکتور دیگر باز نیست و پرداخت در فاکتور فعلی ثبت نشد. پرداخت را در فاکتور خودش ثبت کنید."_s
        .arg(amount)
        .arg(invoiceNumber, reference);
}
} // namespace Durvan::CardPayTexts
