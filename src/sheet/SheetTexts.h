#pragma once

#include <QString>

// The texts the sheet engine shows or stores, in one place so every screen uses the same words.
namespace Durvan::SheetTexts
{
using namespace Qt::Literals::StringLiterals;

// Shown in place of an amount too large for the invoice to hold exactly.
inline const QString AmountOutOfRange = u"خارج از محدوده"_s;
// The total in words, and the message shown once, when an amount of the invoice is beyond that.
inline const QString TotalOutOfRangeWords = u"مبلغ قابل پرداخت خارج از محدوده است"_s;
inline const QString TotalOutOfRangeMessage =
    u"مبلغ یک یا چند ردیف بیش از حدی است که فاکتور می تواند نگه دارد، بنابراین مبلغ قابل پرداخت محاسبه نشد. لطفا تعداد یا مبلغ را اصلاح کنید."_s;
inline const QString DefaultSellerCaption = u"فروشنده"_s;
inline const QString DefaultCustomerCaption = u"خریدار"_s;
inline const QString DefaultTableCaption = u"فاکتور"_s;
inline const QString TaxCodeColumnCaption = u"شناسه کالا/خدماتی سامانه مودیان"_s;
inline const QString PackVersionReadError = u"خطای خواندن ویرایش برگ :"_s;
inline const QString PackNewerVersion =
    u"برگه انتخابی قابل خواندن با این ویرایش نیست . لطفا ویرایش جدیدتر نرم افزار را نصب نمایید"_s;
inline const QString DocumentFilter = u"فایل فاکتور |*.qkf"_s;
inline const QString SaveDialogTitle = u"ذخیره"_s;
inline const QString OpenDialogTitle = u"فراخوانی"_s;
inline const QString NewNumberWithNewDocument = u"شماره جدید با پرونده جدید"_s;
inline const QString FieldTooLargeStart = u"محتوای فیلد "_s;
inline const QString FieldTooLargeEnd = u" بیش از اندازه بزرگ است و امکان ذخیره آن نیست."_s;
inline const QString TemplateFilter = u"فایل الگوی فاکتور |*.qvdt"_s;
inline const QString AutoSaveNameExists =
    u"فایلی با همین نام قبلا وجود داشته است ، لطفا نام دیگری برگزینید و یا روی فایل قبلی بازنویسی نمایید"_s;
// Asked before a save writes over a file that is there (its name in %1): Yes replaces it, No
// offers another name, Cancel saves nothing.
inline const QString ReplaceFileQuestion =
    u"فایل %1 قبلا وجود داشته است . آیا مایلید روی فایل قبلی بازنویسی شود؟\r\nبا «خیر» نام دیگری برگزینید."_s;
inline const QString BackupCopyFailed = u"خطایی برای ساخت فایل پشتیبان بوجود آمد:"_s;
inline const QString SaveCreateFailed =
    u"هنگام ذخیره فایل خطایی رخ داد. لطفا توانایی دسترسی به محل فایل مورد نظر را بررسی نمایید"_s;
inline const QString SaveContentFailed = u"خطایی در هنگام ذخیره محتوای فایل بوجود آمد:"_s;
inline const QString ScrambleLoadFailed =
    u"هنگام فراخوانی فایل خطایی رخ داد. لطفا توانایی دسترسی به محل فایل مورد نظر را بررسی نمایید"_s;
inline const QString OldFileLocked =
    u"فایل قبلی را نمیتوانم ویرایش کنم . لطفا بررسی کنید که فایل توسط برنامه ای دیگر باز نباشد و یا در محلی قابل ویرایش باشد"_s;
inline const QString SaveMoveFailed = u"خطا در ذخیره فایل"_s;
// A name typed in the save dialog that the disk refuses for its length.
inline const QString FileNameTooLong =
    u"نام فایل طولانی تر از آن است که روی دیسک ذخیره شود (حداکثر 248 بایت، حدود 120 حرف فارسی با پسوند آن). لطفا نام کوتاه تری انتخاب کنید."_s;
inline const QString OpenFileMissing = u"فایل انتخابی وجود ندارد"_s;
inline const QString OpenLoadFailed = u"خطایی در فراخوانی فایل رخ داده است :"_s;
inline const QString OldTemplateRefused =
    u"الگوی موجود در این فایل یک الگو با فرمت قدیمی است و نمیتوان آن را به فرمت جدید تبدیل کرد، لطفا برای گرفتن آپدیت جدید برگه با قسمت پشتیبانی تماس بگیرید."_s;
inline const QString OldConvertFailed =
    u"نمی توانم فایل این فایل را که از نوع ویرایش های قدیمی تشخیص داده شد به ویرایش جدید تبدیل کنم"_s;
inline const QString ProtectedOpenFailed = u"خطا در بازگشایی فایل دارای پسورد"_s;
inline const QString LoadIntoMemoryFailed = u"خطا در بارگذاری فایل در حافظه"_s;
inline const QString DocumentNewerVersion =
    u"پرونده انتخابی  قابل خواندن با این ویرایش نیست . لطفا ویرایش جدیدتر نرم افزار دوروان را نصب نمایید"_s;
inline const QString SheetNotFoundStart = u"برگه مورد نظر یافت نشد .\r\nکد برگه :\r\n"_s;
inline const QString SheetNotFoundAsk = u"آیا میخواهید آن را دانلود کنید؟"_s;
inline const QString NoSheetSelected = u"هیچ برگه ای انتخاب نشده . لطفا ابتدا یک برگه انتخاب کنید"_s;
inline const QString WrongPasswordOnOpen = u"رمز وارد شده درست نمیباشد"_s;
inline const QString AskSaveChanges = u"پرونده کنونی تغییر کرده است . آیا مایلید ذخیره شود؟"_s;
inline const QString PasswordCaption = u"رمز فایل"_s;
inline const QString OldPasswordLabel = u"رمز قبلی :"_s;
inline const QString PasswordLabel = u"رمز :"_s;
inline const QString ShowPasswordLabel = u"نمایش رمز"_s;
inline const QString AllowedCharsNote = u"کاراکتر های مجاز شامل حروف لاتین، اعداد و کاراکتر های . @ ! $ - _ میباشند."_s;
inline const QString RepeatPasswordLabel = u"تکرار رمز :"_s;
inline const QString RecoveryLabel = u"ایمیل بازیابی رمز :"_s;
inline const QString RecoveryNote =
    u"در صورت فراموشی رمز عبور فقط و فقط از طریق این ایمیل رمز وارد شده قابل بازیابی خواهد بود، لطفا در وارد کردن آن دقت نمایید."_s;
inline const QString CaptchaHint = u"کلیک برای تغییر عبارت"_s;
inline const QString CaptchaLabel = u": پاسخ عبارت امنیتی"_s;
inline const QString ConfirmButton = u"تایید"_s;
inline const QString PasswordChanged = u"رمز فایل با موفقیت تغییر کرد"_s;
inline const QString PasswordInvalid = u"رمز وارد شده معتبر نمیباشد"_s;
inline const QString PasswordLengthError = u"طول مجاز رعایت نشده است"_s;
inline const QString PasswordsDiffer = u"دو رمز باهم متفاوتند"_s;
inline const QString PasswordCharsInvalid = u"کاراکتر های وارد شده معتبر نمیباشند"_s;
inline const QString PasswordWrong = u"رمز وارد شده اشتباه است"_s;
inline const QString OldPasswordWrong = u"رمز قبلی وارد شده اشتباه است"_s;
inline const QString CaptchaWrong = u"عبارت امنیتی صحیح نمیباشد"_s;
inline const QString OptionsSaveFailed = u"ذخیره تنظیمات در فایل زیر موفقیت آمیز نبود"_s;
inline const QString OptionsSaveError = u"خطایی در ذخیره تنظیمات  فایل رخ داده است :"_s;
inline const QString OldTakhfifCaption = u"تخفیف"_s;
inline const QString OldMaliyatCaption = u"مالیات"_s;
inline const QString OldAvarezCaption = u"عوارض"_s;
inline const QString OldConvertError = u"خطا در ذخیره"_s;

// The total in words after a card payment: amount, time, reference code.
inline const QString CardPaymentSentence =
    u"پرداختی با کارت خوان  به مبلغ %2.0f ریال در تاریخ %s با کد پیگیری %s انجام گرفته است"_s;
// The calculation's own messages, in English as the formula engine reports.
inline const QString CalcIndexErrorStart = u"Error in index "_s;
inline const QString CalcIndexErrorEnd = u" in CalcsOrder"_s;
inline const QString CalcErrorCaption = u"Code Error"_s;
inline const QString CalcErrorStart = u"Error in Calculation :"_s;
inline const QString CalcErrorDetails = u"Details :"_s;

// The item of a column filter list that shows every row.
inline const QString FilterAll = u"همه"_s;
} // namespace Durvan::SheetTexts
