#pragma once

#include <QString>

// The texts of printing, the printers panel and the exports.
namespace Durvan::OutputTexts
{
using namespace Qt::Literals::StringLiterals;

inline const QString PrinterMissing = u"پرینتر با نام زیر وجود ندارد! :"_s;
inline const QString PrintFailedBefore = u"خطای زیر در ارسال دستور پرینتر به چاپگر "_s;
inline const QString PrintFailedAfter = u" بوجود آمد :"_s;
inline const QString PrintersUnreadable = u"خطای زیر در دسترسی به پرینتر ها بوجود آمد:"_s;
inline const QString NoPrinterInstalled = u"پرینتری در سیستم شما نصب نشده است!"_s;
inline const QString NothingSelected = u"چیزی انتخاب نشده است!، لطفا ابتدا یک پرینتر انتخاب نمایید."_s;
inline const QString DefaultPrinterItem = u"< پرینتر پیشفرض >"_s;
// Our own: the exports and the printers panel report what went wrong.
inline const QString ExportFailed = u"فایل خروجی نوشته نشد:"_s;
inline const QString PrintFailed = u"چاپ انجام نشد:"_s;
inline const QString NoPrinter = u"هیچ چاپگری در دسترس نیست."_s;
} // namespace Durvan::OutputTexts
