/*
 * Supplies the editor window's fixed captions, page names, log filters, hints and messages, each
 * function building its string from a literal on every call. Only NumberNotKept takes an argument.
 */
#include "tax/TaxEditorTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace TaxEditorTexts
{
QString FormCaption()
{
    return u"ارسال به سامانه مودیان"_s;
}

QString SendCaption()
{
    return u"ارسال"_s;
}

// The same text as TaxMapTexts::ShowMapMenu.
QString ShowMapCaption()
{
    return u"تنظیم ارتباط بین ستونها ..."_s;
}

QString AutoCalcsCaption()
{
    return u"محاسبات خودکار"_s;
}

QString PageInfo()
{
    return u"اطلاعات"_s;
}

QString PageParties()
{
    return u"اطلاعات فروشنده و خریدار"_s;
}

QString PageTotals()
{
    return u"اطلاعات اقلام فاکتور"_s;
}

QString PageItems()
{
    return u"اقلام فاکتور"_s;
}

QString PagePayments()
{
    return u"پرداخت ها"_s;
}

QString SellerHeading()
{
    return u"فروشنده"_s;
}

QString BuyerHeading()
{
    return u"خریدار"_s;
}

QString LogAll()
{
    return u"همه"_s;
}

QString LogErrors()
{
    return u"خطاها"_s;
}

QString LogWarnings()
{
    return u"هشدارها"_s;
}

// The same text as PageInfo(), so both the log filter and the first page read alike.
QString LogNotes()
{
    return u"اطلاعات"_s;
}

// Carries a %d placeholder for the count and four spaces on each side; the three count texts below
// follow the same pattern.
QString LogAllCount()
{
    return u"    (%d) همه    "_s;
}

QString LogErrorsCount()
{
    return u"    (%d) خطا    "_s;
}

QString LogWarningsCount()
{
    return u"    (%d) هشدار    "_s;
}

QString LogNotesCount()
{
    return u"    (%d) اطلاعات    "_s;
}

QString BuyerCodeTooShort()
{
    return u"طول شماره اقتصادی خریدار صحیح نمیباشد."_s;
}

QString InquiryFailed()
{
    return u"مقدار وارد شده قابل استعلام در سامانه نیست، توجه کنید که در قانون جدید شماره اقتصادی و شناسه ملی ادغام شده اند و میبایست از شناسه ملی برای کد اقتصادی استفاده نمایید"_s;
}

QString InquiryGroup()
{
    return u" اطلاعات خریدار در سامانه مودیان : "_s;
}

QString InquiryHint()
{
    return u"برای دریافت اطلاعات پس از نوشتن شماره اقتصادی خریدار بر روی گزینه \"؟\" در جلو آن کلیک نمایید."_s;
}

QString NewNumberCaption()
{
    return u"شماره جدید"_s;
}

QString NewNumberHint()
{
    return u"تولید شماره جدید برای مواردی مثل ابطال یا اصلاح"_s;
}

QString IranClock()
{
    return u"به وقت تهران"_s;
}

QString IranClockHint()
{
    return u"تاریخ و ساعت به وقت ایران (تهران) است، هر منطقه زمانی که رایانه داشته باشد"_s;
}

QString NumberOnSave()
{
    return u"فاکتور هنوز ذخیره نشده است و هنگام ذخیره شماره میگیرد"_s;
}

QString NumberingOff()
{
    return u"شماره گذاری خودکار در تنظیمات خاموش است؛ شماره ای بنویسید که فاکتور دیگری ندارد"_s;
}

QString DocumentNumber()
{
    return u"شماره خود فاکتور است و همان به سامانه مودیان میرود"_s;
}

// The message, then a CRLF line break, then the file name on a line of its own.
QString NumberNotKept(const QString &fileName)
{
    return u"صورتحساب با این شماره به صف ارسال رفت، اما شماره در فایل زیر نوشته نشد؛ آن را در فاکتور وارد و ذخیره کنید:"_s
           + u"\r\n"_s + fileName;
}

QString ColsDefault()
{
    return u"ستونهای پیشفرض"_s;
}

QString ColsWithValue()
{
    return u"ستونهای دارای مقدار"_s;
}

QString ColsAll()
{
    return u"همه ستونها"_s;
}

QString ShowColumns()
{
    return u"نمایش ستونها"_s;
}

QString AddRow()
{
    return u"افزودن"_s;
}

QString DeleteRow()
{
    return u"حذف"_s;
}

QString DeleteQuestion()
{
    return u"آیا از حذف سطر انتخاب شده مطمئنید؟"_s;
}

QString DeleteTitle()
{
    return u"حذف سطر"_s;
}

QString ImportFromWorkbook()
{
    return u"ورود اطلاعات از فایل اکسل"_s;
}

QString CloseTypedQuestion()
{
    return u"اطلاعاتی که در این پنجره وارد کرده اید هنوز ارسال نشده است و با باز شدن فاکتور بعدی از بین میرود. آیا پنجره بسته شود؟"_s;
}

} // namespace TaxEditorTexts
