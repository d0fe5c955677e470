/*
 * Supplies the fixed Persian user-interface texts of the files tab, one function per message. Each
 * returns a constant string literal, except NewFolderFailed, which inserts the given reason into
 * its template.
 */
#include "explorer/ExplorerTabTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::ExplorerTabTexts
{
QString SearchHint()
{
    return u"جستجو"_s;
}

QString GoUpHint()
{
    return u"رفتن به پوشه قبلی"_s;
}

QString RefreshHint()
{
    return u"نمایش مجدد فایلها"_s;
}

QString CustomerFolderHint()
{
    return u"نمایش و تایید محل پوشه مخصوص مشتری/متقاضی/پروژه انتخاب شده"_s;
}

QString FilterAll()
{
    return u"همه"_s;
}

QString ViewLarge()
{
    return u"بزرگ"_s;
}

QString NewFolder()
{
    return u"پوشه جدید"_s;
}

QString Rename()
{
    return u"تغییر نام"_s;
}

QString NewFolderPrompt()
{
    return u"یک نام برای گروه انتخاب نمایید:"_s;
}

QString NewFolderCaption()
{
    return u"افزودن گروه جدید"_s;
}

QString WrongName()
{
    return u"نام وارد شده اشتباه است."_s;
}

QString NewFolderMessageCaption()
{
    return u"گروه جدید"_s;
}

QString ReservedName()
{
    return u"شما نمیتوانید از نام های پیشفرض استفاده نمایید، این نام بصورت خودکار ایجاد می شود."_s;
}

QString RenamePrompt()
{
    return u"نام جدید فایل را وارد نمایید:"_s;
}

QString RenameCaption()
{
    return u"تغییر نام فایل"_s;
}

QString RenameFailed()
{
    return u"مشکلی در تغییر نام فایل پیش آمد."_s;
}

QString CustomerFolderFailed()
{
    return u"خطایی در ایجاد پوشه پیشفرض فاکتور ها بوجود آمد، دسترسی برنامه به پوشه اصلی را بررسی کنید."_s;
}

QString NewFolderFailed(const QString &reason)
{
    // The reason replaces %1 as given, so an empty reason leaves only the fixed text and its
    // colon.
    return u"پوشه ساخته نشد: %1"_s.arg(reason);
}
} // namespace Durvan::ExplorerTabTexts
