/*
 * Each function returns one of the send queue's fixed words as a new QString made from a UTF-16
 * literal, so callers build their messages from these pieces and never write the texts inline.
 */
#include "tax/TaxQueueTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace TaxQueueTexts
{
QString SwitchOn()
{
    return u"فعال"_s;
}
QString SwitchOff()
{
    return u"متوقف"_s;
}
QString NoSellerId()
{
    return u"در فیلد کداقتصادی فروشنده مقداری وارد نکرده اید"_s;
}
// Ends with a space, so whatever is appended after it stays apart from the word.
QString ManualSend()
{
    return u"ارسال دستی "_s;
}
// A bare joiner placed between the pieces of a manual send's label.
QString ManualSendJoin()
{
    return u"_"_s;
}
QString InsertFailed()
{
    return u"خطای زیر در اضافه کردن به دیتا بیس اتفاق افتاد"_s;
}
QString BackgroundDbError()
{
    return u"خطای زیر در کار با دیتابیس رخ داد :"_s;
}
QString ForegroundDbError()
{
    return u"خطای زیر در کار با دیتا بیس اتفاق افتاد"_s;
}
QString Sending()
{
    return u"در حال ارسال صورتحساب ..."_s;
}
QString Inquiring()
{
    return u"در حال استعلام وضعیت ..."_s;
}
QString Sent()
{
    return u"صورتحساب ارسال شد"_s;
}
// Ends with a colon, so the failure's own detail can follow it.
QString SendFailed()
{
    return u"ارسال صورتحساب با شکست مواجه شد :"_s;
}
QString NotFoundResend()
{
    return u"ارسال قبلی موفقیت آمیز نبوده است، مجدد ارسال خواهد شد."_s;
}
QString Inquired()
{
    return u"استعلام وضعیت صورتحساب انجام شد."_s;
}
QString InquiryFailed()
{
    return u"استعلام وضعیت صورتحساب با شکست مواجه شد. :"_s;
}
QString DocumentFailed()
{
    return u"خطایی در فراخوانی فایل رخ داده است :"_s;
}
// A separator with a space on each side, for joining log pieces.
QString LogJoin()
{
    return u" . "_s;
}

// The "\r\n" puts the closing question on a line of its own, below the statement about the invoice
// under way.
QString EndWhileSending()
{
    return u"یک صورتحساب در حال ارسال به سامانه مودیان است. اگر برنامه بسته شود، وضعیت آن در اجرای بعدی برنامه استعلام میشود.\r\nآیا برنامه بسته شود؟"_s;
}

QString TakenOver()
{
    return u"اجرای قبلی برنامه بدون رها کردن صف ارسال بسته شده بود؛ این برنامه صف را تحویل گرفت و ارسالها را ادامه میدهد."_s;
}

QString LockedByAnother()
{
    return u"برنامه دیگری از همین صف ارسال میکند؛ ارسال در این برنامه متوقف ماند."_s;
}
QString UnreadablePack()
{
    return u"اطلاعات ذخیره شده این سطر خوانا نیست و ارسال نمیشود."_s;
}
QString NoUid()
{
    return u"این سطر شناسه یکتا (UID) ندارد و ارسال نمیشود."_s;
}
QString KeyNotKept()
{
    return u"کلید خصوصی فروشنده در انبار رمزها نگهداری نشد."_s;
}
QString DatabaseDamaged()
{
    // Ends with a colon and a space, so the file's name reads straight after it.
    return u"فایل دیتابیس صف ارسال سامانه مودیان آسیب دیده است : "_s;
}
QString RowInFlight()
{
    return u"این سطر هم اکنون در حال ارسال است و حذف نمیشود."_s;
}
QString AnswerWithoutUid()
{
    return u"پاسخ سامانه شناسه صورتحساب را نداشت؛ وضعیت آن استعلام خواهد شد."_s;
}
// Ends with a colon and a space, so the status the tax system sent can be appended to it.
QString UnknownInquiryStatus()
{
    return u"وضعیت ناشناخته از سامانه: "_s;
}

QString RecordedOnOpen()
{
    return u"ثبت شد. فایل فاکتور رمز دارد و شماره منحصر به فرد مالیاتی هنگامی در آن نوشته میشود که فایل با رمز خود باز شود."_s;
}

QString KeptResultsRecorded()
{
    return u"نتیجه ثبت این فاکتور در سامانه مودیان، که هنگام بسته بودن فایل رسیده بود، اکنون در فایل نوشته شد. شماره منحصر به فرد مالیاتی:"_s;
}
} // namespace TaxQueueTexts
