/*
 * Holds the options window's fixed texts and choice lists: page captions, messages and prompts,
 * SMS and condition captions, price units and file-name patterns. Each is an inline const at
 * namespace scope, so every file including this header shares one object per name, built from a
 * literal. Messages ending in a line break or a colon are followed at run time by the text they
 * introduce.
 */
#pragma once

#include <QString>
#include <QStringList>

#include "foundation/WriteFailure.h"

// What the options window says and offers; copied from the program's own texts.
namespace Durvan::OptionsTexts
{
// These are the page captions, PageGeneral to PageSMS.
inline const QString PageGeneral = QStringLiteral("عمومی");
inline const QString PageDefaults = QStringLiteral("پیشفرض ها");
inline const QString PageSaveOpen = QStringLiteral("ذخیره و بازیابی");
inline const QString PageCalculates = QStringLiteral("محاسبات");
inline const QString PagePrintPreview = QStringLiteral("چاپ و پیشنمایش");
inline const QString PageUI = QStringLiteral("ظاهر و نمایش");
inline const QString PageNumbering = QStringLiteral("شماره زنی");
inline const QString PageExport = QStringLiteral("خروجی");
inline const QString PageSMS = QStringLiteral("سرویس پیامک");
inline const QString MissingDatabaseCaption = QStringLiteral("نبود فایل دیتابیس");
inline const QString MissingDatabaseQuestion = QStringLiteral(
    "در محل تعیین شده برای ذخیره فایلهای دیتابیس فایل مورد نظر وجود ندارد، آیا مایلید تنظیمات به حالت پیشفرض تغییر کند؟");
// The text is split into two lines by its "\r\n".
inline const QString MissingTaxCopyQuestion = QStringLiteral(
    "در محل تعیین شده برای ذخیره فایلهای دیتابیس مودیان فایل مورد نظر وجود ندارد، آیا مایلید از محل پیشفرض کپی گردد؟\r\nاگر  به تازگی نرم افزار را آپدیت کرده اید و این پیام را دریافت میکنید بله را انتخاب کنید.");
inline const QString MissingTaxResetQuestion = QStringLiteral(
    "در محل تعیین شده برای ذخیره فایلهای دیتابیس مودیان فایل مورد نظر وجود ندارد، آیا مایلید تنظیمات به حالت پیشفرض تغییر کند؟");
// It ends with "\r\n", so the copy error's own text starts on the next line.
inline const QString TaxCopyFailed = QStringLiteral("در زمان کپی فایل دیتابیس مودیان خطایی رخ داد:\r\n");
inline const QString TaxCopyFailedCaption = QStringLiteral("خطا هنگام کپی فایل");
inline const QString NextNumber = QStringLiteral("شماره بعدی");
inline const QString NewUnitPrompt = QStringLiteral("واحد جدید را وارد کنید");
inline const QString NewTitlePrompt = QStringLiteral("عنوان جدید را وارد کنید");
inline const QString SaveFolderTitle = QStringLiteral("آدرس پوشه اصلی فایلهای مشتری/متقاضی/پروژه");
inline const QString DatabaseFolderTitle = QStringLiteral("انتخاب فولدر مکان ذخیره اطلاعات");
inline const QString FolderChanged =
    QStringLiteral("عملیات با موفقیت انجام شد. برای اعمال تغییرات میبایست برنامه را بسته و دوباره باز نمایید.");
// Like TaxCopyFailed, it ends with "\r\n", and the error description follows on its own line.
inline const QString FolderChangeFailed = QStringLiteral("عملیات تغییر آدرس موفقیت آمیز نبود. شرح خطا:\r\n");
inline const QString FolderChangeIncomplete = QStringLiteral(
    "عملیات تغییر آدرس کامل نشد، لطفا فایل راهنمای نرم افزار دوروان را برای اطلاعات بیشتر مطالعه نمایید.");
// Our own: which data file the move could not write, and why, in place of the system's words.
inline const QString DataFileNotCopied = QStringLiteral("فایل %1 در پوشه مقصد نوشته نشد.");
// It takes FOLDER_NOT_WRITABLE_TEXT, so this page shows the same words as the other writers that
// use that text.
inline const QString FolderNotWritable = FOLDER_NOT_WRITABLE_TEXT;
inline const QString SmsApi = QStringLiteral("سرویس پیامک نرم افزاری کوارولتون");
inline const QString SmsRemote = QStringLiteral("سرویس اختصاصی");
inline const QString TestSend = QStringLiteral("ارسال آزمایشی");
inline const QString TestNumberPrompt = QStringLiteral("لطفا یک شماره  موبایل وارد نمایید:");
inline const QString TestNumberCaption = QStringLiteral("ارسال پیامک تست");
inline const QString ExampleSettings = QStringLiteral("نمونه تنظیمات");
// It ends with a colon, and the folder's address is shown after it.
inline const QString BackupFolderNotOpened = QStringLiteral("پوشه پشتیبان فایلها باز نشد. این پوشه در این نشانی است:");
// A page whose address the program does not open: only https leaves this machine.
inline const QString WebPageNotHttps = QStringLiteral("صفحه وب باز نشد: نشانی آن باید با https آغاز شود:");
// There is one caption per test, seven in all: containment, then equal, less and more for the
// text's length, then the same three for a number.
inline const QString CondContains = QStringLiteral("شامل متن");
inline const QString CondLengthEqual = QStringLiteral("طول متن مساوی");
inline const QString CondLengthLess = QStringLiteral("طول متن کمتر از");
inline const QString CondLengthMore = QStringLiteral("طول متن بیشتر از");
inline const QString CondNumberEqual = QStringLiteral("عدد مساوی");
inline const QString CondNumberLess = QStringLiteral("عدد کمتر از");
inline const QString CondNumberMore = QStringLiteral("عدد بیشتر از");
inline const QString DeleteDefaultSheet = QStringLiteral("حذف");
inline const QString PasswordPlaceholder = QStringLiteral("470815");
// This one flat list mixes unit names, symbols and three-letter codes. SetPriceUnit stores any
// text, so a unit outside this list is also kept.
inline const QStringList PriceUnits = {
    QStringLiteral("ریال"),   QStringLiteral("تومان"), QStringLiteral("دلار"), QStringLiteral("یورو"),
    QStringLiteral("ین"),     QStringLiteral("پوند"),  QStringLiteral("درهم"), QStringLiteral("فلس"),
    QStringLiteral("افغانی"), QStringLiteral("$"),     QStringLiteral("£"),    QStringLiteral("€"),
    QStringLiteral("¢"),      QStringLiteral("¥"),     QStringLiteral("IRR"),  QStringLiteral("USD"),
    QStringLiteral("GBP"),    QStringLiteral("EUR"),   QStringLiteral("AFA"),  QStringLiteral("SEK"),
    QStringLiteral("CNY"),    QStringLiteral("RUB"),   QStringLiteral("OMR"),  QStringLiteral("INR"),
    QStringLiteral("TRY"),    QStringLiteral("PKR"),   QStringLiteral("QAR"),  QStringLiteral("AED")};
// Each pattern is one or more fields, each written between "==" pairs and separated by spaces.
// DefaultFileNameItems puts an empty entry before these patterns.
inline const QStringList FileNamePatterns = {
    QStringLiteral("==فاکتور.شماره== ==مشتری.نام=="), QStringLiteral("==فاکتور.شماره== ==مشتری.نام== ==مشتری.تلفن=="),
    QStringLiteral("==فاکتور.شماره== ==مشتری.تلفن=="),
    QStringLiteral("==فاکتور.شماره== ==مشتری.نام== ==فاکتور.تاریخ=="), QStringLiteral("==فاکتور.تاریخ== ==مشتری.کد==")};
} // namespace Durvan::OptionsTexts
