/*
 * Holds the Persian names of the template variables and the Persian prefixes and kinds that
 * templates write. TemplateVariables maps each FA_ name, next to its English name, onto one
 * variable, so both spellings resolve alike. The three list constants start with '#' or '^', the
 * marker ResolveListItems looks for before splitting the rest at commas.
 */
#pragma once

#include <QString>

// The template variables' names and the lists and captions they stand for, as sheets and
// layouts write them.
namespace Durvan::TemplateTexts
{
using namespace Qt::Literals::StringLiterals;

inline const QString FA_DATE = u"تاریخ"_s;
inline const QString FA_DATESTR = u"تاریخ متنی"_s;
inline const QString FA_NOWDATE = u"تاریخ کنونی"_s;
inline const QString FA_NOWDATESTR = u"تاریخ کنونی متنی"_s;
inline const QString FA_NOWHOUR = u"ساعت کنونی"_s;
inline const QString FA_NOWMINUTE = u"دقیقه کنونی"_s;
inline const QString FA_NOWSECOND = u"ثانیه کنونی"_s;
inline const QString FA_NOWTIME = u"زمان"_s;
inline const QString FA_NOWTIMEFULL = u"زمان کامل"_s;
inline const QString FA_SPACE = u"فاصله"_s;
inline const QString FA_BANKS = u"بانکها"_s;
inline const QString FA_MONTHS = u"ماهها"_s;
inline const QString FA_WEEKDAYS = u"روزها"_s;
inline const QString FA_CRLF = u"خط جدید"_s;
inline const QString FA_PRICEUNIT = u"واحد پول"_s;
inline const QString FA_NUMBER = u"شماره"_s;
inline const QString FA_NOTE = u"توضیحات"_s;
inline const QString FA_TOTAL = u"جمع"_s;
inline const QString FA_TOTALSTR = u"جمع متنی"_s;
// Returned as is by the Banks variable; its first character is the list marker, which stays in
// front when the list is resolved.
inline const QString BANKS_LIST =
    u"# ,ملت,ملی,صادرات,کشاورزی,رفاه,مسکن,سپه,سامان,پارسیان,سینا,پست بانک,انصار,توسعه تعاون,پاسارگاد,تجارت,اقتصاد نوین,صنعت و معدن,توسعه صادرات,شهر,دی,آینده,مهر,کارآفرین,تات,سرمایه"_s;
inline const QString MONTHS_LIST = u"^فروردین,اردیبهشت,خرداد,تیر,مرداد,شهریور,مهر,آبان,آذر,دی,بهمن,اسفند"_s;
inline const QString WEEKDAYS_LIST = u"^شنبه,یکشنبه,دوشنبه,سه شنبه,چهارشنبه,پنج شنبه,جمعه"_s;
// Ends in a dot and is matched as a prefix; a table number and a column caption may follow, split
// at dots.
inline const QString FA_TOTALCOL = u"جمع ستون."_s;
inline const QString FA_VAHED = u"واحد"_s;
inline const QString FA_PAGE = u"صفحه"_s;
inline const QString FA_TOTALPAGES = u"صفحات"_s;
// Ends in a space: the table number follows it, and the name must be longer than the prefix.
inline const QString FA_ROWS_SPACE = u"سطرهای "_s;
inline const QString FA_ROWS = u"سطرها"_s;
// Ends in a space like the row prefix; the tests ask for something after it.
inline const QString FA_GRID_SPACE = u"جدول "_s;
inline const QString FA_GRID_DOT = u"جدول."_s;
// kinds of a formatted value
inline const QString FA_KIND_NUMBER = u"عدد"_s;
inline const QString FA_KIND_MONEY = u"پول"_s;
inline const QString FA_KIND_TEXT = u"حروف"_s;
inline const QString FA_KIND_FIELD = u"فیلد"_s;
// Put between a caption and its value for the Field kind.
inline const QString FIELD_SEPARATOR = u" : "_s;
// prefixes of a dynamic text: seller, customer, invoice, tax answer, formatted value
inline const QString DYNAMIC_SELLER = u"مشخصات."_s;
inline const QString DYNAMIC_CUSTOMER = u"مشتری."_s;
inline const QString DYNAMIC_INVOICE = u"فاکتور."_s;
// What follows this prefix is wrapped in angle brackets before the host looks it up.
inline const QString DYNAMIC_TAX = u"مودیان."_s;
inline const QString DYNAMIC_FORMAT = u"قالب."_s;
} // namespace Durvan::TemplateTexts
