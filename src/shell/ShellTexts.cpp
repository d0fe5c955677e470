/*
 * Returns the main window's and start-up's fixed texts, one function per message, each built from
 * a UTF-16 literal through Qt's `_s` operator. The action captions come from one static table
 * keyed by action object name. Only `WithSheetRefusal` and `LeftToRight` compute anything: the
 * first joins a message with an optional reason, and the second wraps text in direction marks.
 * Every other function returns the same text on every call.
 */
#include "shell/ShellTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::ShellTexts
{
QString MissingLibrariesHeader()
{
    // Callers append the list of missing files after this header, so the header itself carries no
    // line break.
    return u"فایلهای زیر در محل نصب نرم افزار وجود ندارند، احتمالا نرم افزار بدرستی نصب نشده است."_s;
}

QString DefaultTemplateQuestion()
{
    return u"آیا مایلید این برگ الگو بصورت پیشفرض انتخاب شود ؟"_s;
}

QString TemplateInstalled()
{
    return u"برگ الگو با موفقیت نصب شد"_s;
}

QString UnsupportedFileType()
{
    return u"فرمت این فایل پشتیبانی نمیشود"_s;
}

QString RibbonTabGeneral()
{
    return u"عمومی"_s;
}

QString RibbonTabOutput()
{
    return u"خروجی"_s;
}

QString RibbonTabSettings()
{
    return u"تنظیمات"_s;
}

QString RibbonTabFiles()
{
    return u"فایلها"_s;
}

QString RibbonTabPreview()
{
    return u"پیش نمایش"_s;
}

QString PageTabEdit()
{
    // The spaces on both sides belong to the tab caption and are returned as they stand; the other
    // page tab texts below keep their own padding in the same way.
    return u"    ویرایش    "_s;
}

QString PageTabCustomer()
{
    return u"    مشتری/متقاضی/پروژه    "_s;
}

QString PageTabFiles()
{
    return u"     فایلها     "_s;
}

QString PageTabSeller()
{
    return u"    مشخصات    "_s;
}

QString FontDefaultEntry()
{
    return u"پیشفرض"_s;
}

// Starts with a space and a dash because it is appended directly after a font name to make the
// sample entry.
QString FontSampleSuffix()
{
    return u" - متن نمونه"_s;
}

QString RecentFilesMenu()
{
    return u"آخرین پرونده ها"_s;
}

QString SettingsNotKept()
{
    // Callers put the write failure's reason on its own line after this text.
    return u"تغییر تنظیمات نگه داشته نشد؛ در اجرای بعدی برنامه تنظیمات پیشین به کار می‌رود."_s;
}

const QHash<QString, QString> &ActionCaptions()
{
    // Built once, on the first call, by C++ static local initialisation, which is thread-safe. It
    // lives until the program exits, so the returned reference stays valid. Some keys share a
    // caption, for example `acOpen` and `actOpenAuto`, and lookups are by exact object name.
    static const QHash<QString, QString> captions{
        {u"acExit"_s, u"خروج"_s},
        {u"acNew"_s, u"جدید"_s},
        {u"acOpen"_s, u"فراخوانی"_s},
        {u"acSave"_s, u"ذخیره"_s},
        {u"acSaveAs"_s, u"ذخیره در ..."_s},
        {u"actBMP"_s, u"BMP"_s},
        {u"actBackupMenu"_s, u"پشتیبان گیری"_s},
        {u"actBank"_s, u"انبار"_s},
        {u"actCalculator"_s, u"ماشین حساب"_s},
        {u"actCalculatorWithEdit"_s, u"نمایش ماشین حساب ویرایشی"_s},
        {u"actCardPayAddDevice"_s, u"افزودن دستگاه کارت خوان"_s},
        {u"actCardPayConverToRial"_s, u"تبدیل به ریال"_s},
        {u"actChangeSetPass"_s, u"رمز فایل"_s},
        {u"actClearCustInfoWithInterface"_s, u"پاک شدن اطلاعات مشتری/متقاضی/پروژه با برگه جدید"_s},
        {u"actCust"_s, u"مشتری متقاضی"_s},
        {u"actDOC"_s, u"RTF"_s},
        {u"actExpExtCAD"_s, u"طراحی"_s},
        {u"actExpExtDoc"_s, u"اسناد"_s},
        {u"actExpExtDurvan"_s, u"فاکتور"_s},
        {u"actExpExtImage"_s, u"تصویر"_s},
        {u"actExpExtMusic"_s, u"صوتی"_s},
        {u"actExpExtVideo"_s, u"ویدئو"_s},
        {u"actExpShowPreview"_s, u"پنل پیشنمایش"_s},
        {u"actExpViewDetails"_s, u"جزئیات"_s},
        {u"actExpViewExLarge"_s, u"خیلی بزرگ"_s},
        {u"actExpViewGalery"_s, u"گالری"_s},
        {u"actExpViewGaleryLarge"_s, u"گالری بزرگ"_s},
        {u"actExpViewList"_s, u"لیست"_s},
        {u"actExpViewMedium"_s, u"متوسط"_s},
        {u"actForcePersianNumberInPDF"_s, u"اجبار به استفاده از اعداد فارسی در خروجی پی دی اف"_s},
        {u"actGIF"_s, u"GIF"_s},
        {u"actHTML"_s, u"HTML"_s},
        {u"actHideCountSum"_s, u"عدم نمایش جمع تعداد"_s},
        {u"actHideTopCustInfo"_s, u"عدم نمایش اطلاعات مختصر مشتری متقاضی در بالای جدول"_s},
        {u"actImportExcel"_s, u"از فایل اکسل"_s},
        {u"actJPG"_s, u"JPG"_s},
        {u"actNewNumberConfirm"_s, u"شماره جدید با تائیدیه"_s},
        {u"actNewNumberExport"_s, u"شماره جدید با صادر کردن"_s},
        {u"actNewNumberForOneFile"_s, u"شماره جدید برای یک فایل ذخیره شده"_s},
        {u"actNewNumberNew"_s, u"شماره جدید با پرونده جدید"_s},
        {u"actNewNumberPrint"_s, u"شماره جدید با چاپ"_s},
        {u"actNewNumberSaveAs"_s, u"شماره جدید با ذخیره فایل"_s},
        {u"actOpenAuto"_s, u"فراخوانی"_s},
        {u"actOpenInterfaceExecute"_s, u"انتخاب برگ"_s},
        {u"actOpenWithoutInterface"_s, u"از برگی دیگر"_s},
        {u"actPDF"_s, u"PDF"_s},
        {u"actPrintRemark"_s, u"چاپ سخنان"_s},
        {u"actPrinterEx"_s, u"پرینت کمکی"_s},
        {u"actQBank"_s, u"انبار سریع"_s},
        {u"actQSBankShow"_s, u"دسترسی سریع"_s},
        {u"actQTaxStatus"_s, u"وضعیت"_s},
        {u"actRotateOutput"_s, u"چرخش خروجی"_s},
        {u"actRoundSums"_s, u"رند کردن محاسبات"_s},
        {u"actSaveAsFilter"_s, u"ذخیره فیلتر در ..."_s},
        {u"actSaveAsInCustFolder"_s, u"ذخیره در پوشه کاربر ..."_s},
        {u"actSaveAsTemplate"_s, u"ذخیره بعنوان الگو ..."_s},
        {u"actSaveAuto"_s, u"ذخیره"_s},
        {u"actSelCurPrintReport"_s, u"برگ جاری"_s},
        {u"actSelOtherPrintReport"_s, u"برگ دیگر"_s},
        {u"actSelPrintReport"_s, u"انتخاب ..."_s},
        {u"actSelectCust"_s, u"انتخاب"_s},
        {u"actServiceSendSMS"_s, u"ارسال پیامک"_s},
        {u"actServiceSendSMSAd"_s, u"ارسال پیامک تبلیغاتی"_s},
        {u"actServiceStatus"_s, u"وضعیت"_s},
        {u"actShowBackRow"_s, u"نمایش رنگ پس زمینه ردیفها"_s},
        {u"actShowComInfo"_s, u"نمایش مشخصات فروشنده/صادر کننده"_s},
        {u"actShowCustInfo"_s, u"نمایش مشخصات مشتری/متقاضی"_s},
        {u"actShowEmptyCustMsg"_s, u"نمایش پیغام انتخاب مشتری/متقاضی/پروژه"_s},
        {u"actShowIntro"_s, u"نمایش راهنمای سریع"_s},
        {u"actTaxSend"_s, u"ارسال فاکتور"_s},
        {u"actTaxStatus"_s, u"وضعیت ارسالها"_s},
        {u"actUseBarcode"_s, u"بارکدخوان"_s},
        {u"actXLS"_s, u"Excel"_s},
    };
    return captions;
}

QString SheetPackUnreadable()
{
    return u"فایل انتخابی قابل بازگشایی بعنوان برگ فاکتور نیست و یا فایل خراب است"_s;
}

QString WithSheetRefusal(const QString &message, const QString &refusal)
{
    // The reason goes on a CRLF-separated line only when there is one. An empty refusal returns
    // the message unchanged; message "A" with refusal "B" gives "A\r\nB".
    return refusal.isEmpty() ? message : message + u"\r\n"_s + refusal;
}

QString SheetVersionLabel()
{
    return u"ویرایش : "_s;
}

QString SheetMakerLabel()
{
    return u"سازنده : "_s;
}

QString SheetPageSizeLabel()
{
    return u"اندازه برگه خروجی : "_s;
}

QString SheetDescriptionLabel()
{
    return u"توضیحات : "_s;
}

QString NewerSheetInstalledQuestion()
{
    return u"ویرایش جدیدتر این برگ فاکتور نصب می باشد . آیا مایلید به نسخه قدیمیتری که انتخاب کرده اید بازگردد ؟"_s;
}

QString SheetInstalledHeader()
{
    // Both install headers end in "\n" so that the sheet's details or the error text start on the
    // next line.
    return u"برگه با مشخصات زیر با موفقیت نصب شد :\n"_s;
}

QString SheetInstallErrorHeader()
{
    return u"خطای زیر در حال نصب اتفاق افتاد :\n"_s;
}

QString ErrorCaption()
{
    return u"خطا"_s;
}

QString ReplaceWarehouseCaption()
{
    return u"جایگزینی؟"_s;
}

QString ReplaceWarehouseQuestion()
{
    return u"یک فایل اطلاعات انبار وجود دارد . آیا مطمئنید که میخواهید جایگزین شود؟"_s;
}

QString CannotMoveOldWarehouse()
{
    return u"نمیتوانم فایل قبلی را پاک کنم"_s;
}

QString CannotCopyWarehouse()
{
    return u"نمیتوانم فایل انتخابی را کپی کنم"_s;
}

// Wraps the text in U+200E left-to-right marks. Without them, a path such as "C:/data/" inside a
// right-to-left message would have its trailing slash drawn at the wrong end.
QString LeftToRight(const QString &text)
{
    // Left-to-right marks on both sides: the slashes and points at the ends take the text's
    // direction, not the message's.
    return QChar(0x200E) + text + QChar(0x200E);
}

QString SheetCopyFailed()
{
    return u"فایل برگه در پوشه برگه ها نوشته نشد."_s;
}

QString NotAWarehouseFile()
{
    return u"فایل انتخابی فایل اطلاعات انبار نیست و یا خراب است."_s;
}

QString BackupRestoreUnavailable()
{
    return u"بازگردانی فایل پشتیبان در این ویرایش هنوز ممکن نیست."_s;
}

QStringList DefaultInvoiceTitles()
{
    // The three titles are returned in this fixed order, and a fresh profile offers them as given.
    return {u"پیش فاکتور"_s, u"فاکتور فروش"_s, u"فاکتور خرید"_s};
}
QString SheetUnreadable()
{
    // This text holds a CRLF, so it shows as two lines in a message box.
    return u"خطا در فراخوانی برگه\r\nمواردی مثل ویرایش برگه انتخابی را بررسی نمایید"_s;
}

QString SheetNeedsNewerProgram()
{
    return u"برای فراخوانی این برگه باید از ویرایش های جدیدتر نرم افزار دوروان استفاده نمایید . لطفا ویرایش جدید را دانلود کرده و نصب نمایید"_s;
}

QString DefaultSellerCaption()
{
    return u"فروشنده"_s;
}

QString DefaultCustomerCaption()
{
    return u"خریدار"_s;
}

QString SearchAllColumns()
{
    return u"همه"_s;
}

} // namespace Durvan::ShellTexts
