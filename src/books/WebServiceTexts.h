/*
 * Holds, as inline constants shared by every includer, the Persian texts of the web-service panel,
 * the log-in dialog, the SMS windows and the own-gateway settings. Most are whole messages or
 * captions. Some are pieces meant to be joined with other text, which is why they carry leading or
 * trailing spaces, a %1 place, or line breaks. The three lists at the end hold field names, and
 * SellerNamePlaceholder is built the same way from GroupSeller and one of SellerFields' names.
 */
#pragma once

#include <QString>
#include <QStringList>

// The texts the web-service panel, the log-in dialog, the SMS windows and the own gateway show.
namespace WebServiceTexts
{
using namespace Qt::Literals::StringLiterals;

inline const QString StatusQueue = u"در صف"_s;
// Ends in a colon because the queued numbers follow it; SentSummaryNoNumber does the same for the
// lines that had no number.
inline const QString SentSummaryQueued = u"پیامک برای این شماره ها در صف ارسال قرار گرفت:"_s;
// Where the list of messages and their states opens: the ribbon's button of that name, in its
// group and on its tab.
inline const QString SentSummaryWhere =
    u"وضعیت ارسال را در فهرست پیامک ها ببینید: دکمه «وضعیت» در گروه «سرویس پیامک» از زبانه «خروجی»."_s;
inline const QString SentSummaryNoNumber = u"این خطوط شماره ای ندارند و پیامکی برایشان ارسال نشد:"_s;
// %1 takes the count of entries left out of a shortened list; for example, arg(7) puts 7 in its
// place.
inline const QString SentSummaryMore = u"و %1 مورد دیگر"_s;
inline const QString StatusDoing = u"درحال درخواست"_s;
inline const QString StatusRequested = u"درخواست شده"_s;
inline const QString StatusDone = u"انجام شد"_s;
inline const QString StatusError = u"خطا"_s;
inline const QString StatusErrorAutoRetry = u"خطا، منتظر تلاش مجدد"_s;
// Has the same text as StatusError.
inline const QString StatusErrorCanRetry = u"خطا"_s;
// One of two texts for a failed authorisation: this one is a state that needs a new log-in, and
// StatusErrorUnAuthHappened names the event.
inline const QString StatusErrorUnAuth = u"نیازمند ورود مجدد به حساب کاربری"_s;
inline const QString StatusErrorUnAuthHappened = u"خطای احراز هویت"_s;
inline const QString SendSmsTo = u"ارسال پیامک به"_s;
// Message and caption of one wait notice, shown together.
inline const QString DomainWait = u"در حال بهینه سازی ارتباط هستم، لطفا کمی صبر کنید..."_s;
inline const QString DomainWaitCaption = u"بهینه سازی ارتباط"_s;
inline const QString NoProperAnswer = u"پاسخ مناسبی از سمت سرور دریافت نشد"_s;
inline const QString NeedsLogin = u"نیاز به ورود به سیستم دارد"_s;
// The space at the end of ErrorPrefix and at the start of ServerErrorSuffix let a code sit between
// them, as in ErrorPrefix + code + ServerErrorSuffix.
inline const QString ErrorPrefix = u"خطای "_s;
inline const QString ServerErrorSuffix = u" در ارتباط با سرور"_s;
inline const QString StatusButton = u"وضعیت/شارژ سرویس"_s;
inline const QString OwnGatewayPanelNote =
    u"* شما در حالت ارسال از طریق خدمات دهنده اختصاصی خودتان هستید، برای شارژ و مشاهده پیامهای ارسال شده به سایت خدمات دهنده مراجعه نمایید و با در صورت تنظیم آدرس پنل در تنظیمات از گزینه زیر استفاده نمایید."_s;
inline const QString LoginButton = u"ورود به حساب کاربری"_s;
inline const QString LogoutMenu = u"خروج از حساب کاربری"_s;
inline const QString NoPanelAddress =
    u"درقسمت \"آدرس پنل مدیریت پیامک\" در بخش سرویس پیامک از پنجره تنظیمات آدرس پنل پیامک وارد نشده است. میتوانید با تنظیم این گزینه براحتی وارد پنل مدیریت پیامکتان شوید."_s;
inline const QString CustomerSmsDetails = u"جزئیات پیامک مشتری"_s;
inline const QString CustomerAdSmsDetails = u"جزئیات پیامک تبلیغاتی مشتری"_s;
inline const QString NoCustomerMobile =
    u"شماره موبایل مشتری انتخابی وجود ندارد! در قسمت مشخصات مشتری/متقاضی/پروژه شماره موبایل را وارد نمایید."_s;
inline const QString MenuSenders = u"افزودن/مدیریت صادر کننده ها"_s;
inline const QString MenuPatterns = u"مشاهده/مدیریت الگوهای پیام"_s;
inline const QString ShowDetails = u"نمایش جزئیات"_s;
inline const QString DetailsLine = u"جزئیات :"_s;
inline const QString MessageLine = u"پیغام :"_s;
inline const QString Delete = u"حذف"_s;
inline const QString Retry = u"تلاش مجدد"_s;
inline const QString NothingSelected = u"موردی انتخاب نشده است!"_s;
inline const QString CannotRetry = u"این گزینه شرایط تلاش مجدد را ندارد"_s;
inline const QString LoginCaption = u"ورود به حساب کاربری"_s;
inline const QString LoginIntro = u"ورود به حساب کاربری نرم افزاری کوارولتون"_s;
inline const QString LoginUserLabel = u"نام کاربری(شماره تلفن)"_s;
inline const QString LoginPasswordLabel = u"رمز عبور"_s;
inline const QString LoginOk = u"ورود"_s;
inline const QString LoginForgot = u"بازیابی رمز عبور"_s;
inline const QString LoginRegister = u"ثبت نام"_s;
inline const QString PhoneTooShort = u"طول شماره تلفن کم است!"_s;
inline const QString PasswordTooShort = u"طول رمز عبور کم است!"_s;
inline const QString LoggingIn = u"در حال ورود..."_s;
inline const QString LoginDone = u"با موفقیت وارد شدید"_s;
// Begins with a space so it can follow an error text directly.
inline const QString HappenedSuffix = u" اتفاق افتاد"_s;
// A log-in that got no answer at all: what happened comes first, the socket's code last.
inline const QString LoginCheckConnection = u"اتصال اینترنت را بررسی کنید و دوباره تلاش کنید."_s;
// %1 takes the error code; the parentheses let it trail a sentence.
inline const QString ErrorCodeDetail = u"(کد خطا: %1)"_s;
// Captions of the field groups; GroupSeller is also the first part of SellerNamePlaceholder.
inline const QString GroupInvoice = u"فاکتور"_s;
inline const QString GroupCustomer = u"مشتری"_s;
inline const QString GroupSeller = u"مشخصات"_s;
inline const QString GroupEndFields = u"فیلدهای پایانی برگه"_s;
inline const QString GroupTemplates = u"الگوهای موجود"_s;
inline const QString AdCaption = u"ارسال پیامک تبلیغاتی"_s;
inline const QString NoteHead = u"توجه :"_s;
// The notes start with "* " so they read as a list under NoteHead.
inline const QString AdNote1 = u"* از این سرویس برای ارسال پیامک تبلیغاتی بصورت تکی و عمده استفاده میشود."_s;
inline const QString AdNote2 = u"* ارسال هر گونه پیامک تهدید آمیز و تند و جریمه شدن ممنوع میباشد."_s;
inline const QString AdNote3 =
    u"* پیامهای ارسالی طبق قانون پیامکهای تبلیغاتی به کاربرانی که این نمونه پیامها را محدود کرده اند ارسال نمیشود."_s;
inline const QString OwnGatewayNote =
    u"* شما در حالت ارسال از طریق خدمات دهنده اختصاصی خودتان هستید و میبایست تمام شرایط و قوانین ارسال خدمات دهنده پیامک انتخابیتان را رعایت نمایید."_s;
inline const QString UnreadableLine = u"محتوای گروه بهم ریخته است و قابل خواندن نیست."_s;
inline const QString ErrorBelow = u"خطای زیر اتفاق افتاد:"_s;
inline const QString RecipientTooShort = u"طول شماره تلفن گیرنده کم است"_s;
inline const QString MessageTooShort = u"طول پیام کم است"_s;
inline const QString NewGroupPrompt = u"لطفا یک عنوان برای گروه جدید انتخاب کنید"_s;
inline const QString NewGroupCaption = u"گروه جدید"_s;
inline const QString NotSaved = u"ذخیره انجام نشد!"_s;
inline const QString RenameGroupPrompt = u"لطفا یک عنوان جدید برای گروه انتخاب کنید"_s;
inline const QString RenameGroupCaption = u"تغییر نام گروه"_s;
inline const QString DeleteGroupQuestion = u"آیا از حذف گروه انتخاب شده مطمئنید؟"_s;
inline const QString DeleteGroupCaption = u"حذف گروه"_s;
inline const QString ChooseGroupFirst = u"ابتدا یک گروه انتخاب کنید و یا یک گروه جدید اضافه کنید."_s;
// NumberWord and NumberExists wrap a number to say that it already exists.
inline const QString NumberWord = u"شماره"_s;
inline const QString NumberExists = u"وجود دارد."_s;
// DeleteNumberHead and DeleteNumberTail wrap the number to be deleted, with the question word
// last.
inline const QString DeleteNumberHead = u"آیا از حذف"_s;
inline const QString DeleteNumberTail = u"مطمئنید؟"_s;
inline const QString DeleteNumberCaption = u"حذف شماره"_s;
// Keeps the English word in parentheses beside the Persian one.
inline const QString PasteMenu = u"چسباندن (Paste)"_s;
inline const QString PasteTooShort = u"مقدار وارد شده کم است"_s;
inline const QString PasteUnsplittable = u"مقادیر بسیار طولانی هستند و یا قابل تفکیک نیستند"_s;
inline const QString AddToGroupHint = u"افزودن به شماره های گروه"_s;
inline const QString NothingToAdd = u"موردی برای افزودن نبود!"_s;
inline const QString DuplicatesBelow = u"موارد زیر تکراری بودند:"_s;
inline const QString Search = u"جستجو"_s;
inline const QString NoTemplateSelected = u"عنوان الگو انتخاب نشده است"_s;
inline const QString RenameTemplatePrompt = u"لطفا یک عنوان جدید برای الگو انتخاب کنید"_s;
inline const QString RenameTemplateCaption = u"تغییر نام الگو"_s;
inline const QString DeleteTemplateQuestion = u"آیا از حذف الگوی انتخاب شده مطمئنید؟"_s;
inline const QString DeleteTemplateCaption = u"حذف الگو"_s;
inline const QString ReloadTemplates = u"بازخوانی لیست الگو ها از سرور"_s;
inline const QString ReloadTooSoon = u"بتازگی این درخواست را انجام داده اید، لطفا کمی بعد سعی کنید"_s;
inline const QString NothingFound = u"موردی وجود نداشت"_s;
inline const QString AddingFailed = u"خطایی در افزودن موارد ایجاد شد"_s;
inline const QString LoginFirst = u"لطفا ابتدا وارد حساب کاربری خود شوید"_s;
inline const QString BlackList = u"بررسی وضعیت بلک لیست"_s;
inline const QString AddAdTemplateCaption = u"افزودن الگوی جدید پیامک تبلیغاتی"_s;
inline const QString AddButton = u"افزودن"_s;
inline const QString AddTemplateCaption = u"افزودن الگوی جدید پیامک"_s;
inline const QString SendRequest = u"ارسال درخواست"_s;
inline const QString Back = u"بازگشت"_s;
inline const QString NameTooShort = u"طول نام کم است"_s;
// The minimum of 15 is written into the text, so it stays true only while the check that shows it
// also uses 15.
inline const QString TemplateTooShort = u"طول الگو میبایست حداقل 15 کاراکتر باشد"_s;
// Built as GroupSeller, a dot, and the name field of SellerFields, wrapped in ==.
// SellerNameMissing quotes the same token inside its text, so the two must change together.
inline const QString SellerNamePlaceholder = u"==مشخصات.نام=="_s;
inline const QString SellerNameMissing = u"در پیام میبایست نام صادر کننده باشد. از \"==مشخصات.نام== استفاده کنید."_s;
inline const QString Sending = u"در حال ارسال..."_s;
inline const QString SendButton = u"ارسال"_s;
inline const QString GatewayPhonesTooShort = u"طول شماره تلفن کم است و یا شماره تلفنی وجود ندارد!"_s;
inline const QString GatewayTextTooShort = u"طول متن پیام کم است !!"_s;
inline const QString GatewayNoAddress = u"فیلد \"آدرس درخواست ارسال پیامک\" در پنجره تنظیمات خالیست!"_s;
// The own gateway's address: it carries the user name and password, so it must keep them from
// other eyes on the way.
inline const QString GatewayAddressNoHost =
    u"نشانی درگاه پیامک (\"آدرس درخواست ارسال پیامک\") نام سرور ندارد؛ نشانی کامل درگاه را با نام سرور آن وارد کنید."_s;
// Explains the refusal of a plain http address; together with GatewayAddressNoHost it covers both
// ways an address can be rejected.
inline const QString GatewayAddressNotSecure =
    u"نشانی درگاه پیامک باید امن (https) باشد تا نام کاربری و رمز عبور رمزنگاری شده فرستاده شوند؛ نشانی ناامن (http) فقط برای سروری روی همین رایانه پذیرفته میشود."_s;
// The trailing space lets a name or number be appended; GatewayAdCaption and TestSendText end the
// same way for the same reason.
inline const QString GatewayServiceCaption = u"ارسال پیامک به "_s;
inline const QString GatewayAdCaption = u"ارسال پیامک تبلیغاتی به "_s;
inline const QString TestSendText = u"پیامک آزمایشی در ساعت "_s;
inline const QString SendSmsCaption = u"ارسال پیامک"_s;
// Uses \r\n breaks; it ends in one so that TestTrue or TestFalse follows on its own line.
inline const QString TestAnswerHead =
    u"پاسخ از سمت سرور دریافت شد و نتیجه آن به شرح زیر است :\r\n\r\nنتیجه بررسی شرط صحت :\r\n"_s;
inline const QString TestTrue = u"صحیح"_s;
inline const QString TestFalse = u"غلط"_s;
// Says the server's answer has also been copied to the clipboard, so the answer text follows this
// line.
inline const QString TestAnswerTail = u"پاسخ دریافتی از سرور : (به حافظه موقت نیز کپی شد)"_s;
// Ends in \r\n so the error description starts on a new line.
inline const QString TestFailureHead = u"ارسال درخواست موفقیت آمیز نبود. شرح خطا:\r\n"_s;
inline const QString TestUnauthorised =
    u"خطای عدم دسترسی اتفاق افتاد، ممکن است رمز عبور یا پسورد  و یا توکن شما صحیح نباشد"_s;
// Fourteen invoice field names, the last being the rows.
inline const QStringList InvoiceFields{
    u"واحد پول"_s,   u"شماره"_s,       u"تاریخ"_s,       u"تاریخ متنی"_s,  u"توضیحات"_s,
    u"جمع"_s,        u"جمع متنی"_s,    u"زمان"_s,        u"تاریخ کنونی"_s, u"تاریخ کنونی متنی"_s,
    u"ساعت کنونی"_s, u"دقیقه کنونی"_s, u"ثانیه کنونی"_s, u"سطرها"_s};
// Eighteen customer field names.
inline const QStringList CustomerFields{
    u"کد"_s,    u"نام"_s,     u"نام پدر"_s,   u"شماره اقتصادی"_s,       u"کدپستی"_s,
    u"تلفن"_s,  u"همراه"_s,   u"وب سایت"_s,   u"تاریخ تولد"_s,          u"نشانی"_s,
    u"استان"_s, u"شهرستان"_s, u"شهر"_s,       u"شماره ثبت/شماره ملی"_s, u"شناسه ملی/شماره شناسنامه"_s,
    u"ایمیل"_s, u"فکس"_s,     u"شماره حساب"_s};
// Eighteen seller field names; the name field here is the one SellerNamePlaceholder uses.
inline const QStringList SellerFields{
    u"نام"_s,     u"فروشنده/متصدی"_s, u"شماره اقتصادی"_s,       u"کد پستی"_s,   u"تلفن"_s,      u"همراه"_s,
    u"فکس"_s,     u"وب سایت"_s,       u"امضا کننده"_s,          u"نشانی"_s,     u"نشانی دوم"_s, u"استان"_s,
    u"شهرستان"_s, u"شهر"_s,           u"شماره ثبت/شماره ملی"_s, u"شناسه ملی"_s, u"ایمیل"_s,     u"شماره حساب"_s};
} // namespace WebServiceTexts
