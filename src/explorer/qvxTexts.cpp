/*
 * Returns the explorer's fixed user-facing texts as Persian string literals built with the _s
 * literal, so each call builds its QString directly with no translation lookup. The caption lists
 * keep the order the header declares, so inserting or reordering an entry shifts the meaning of
 * every position after it.
 */
#include "explorer/qvxTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::ExplorerTexts
{
QStringList ViewModeCaptions()
{
    return QStringList{u"جزئیات"_s, u"لیست"_s, u"متوسط"_s, u"بزرگ"_s, u"خیلی بزرگ"_s, u"گالری"_s, u"گالری بزرگ"_s};
}

QStringList ColumnCaptions()
{
    return QStringList{u"نام"_s, u"نوع"_s, u"اندازه"_s, u"آخرین تغییر"_s, u"آخرین دسترسی"_s, u"زمان ایجاد"_s};
}

QStringList FilterCaptions()
{
    return QStringList{u"همه"_s, u"فاکتور"_s, u"اسناد"_s, u"تصویر"_s, u"صوتی"_s, u"ویدئو"_s, u"طراحی"_s};
}

QString EditCopy()
{
    return u"رونوشت"_s;
}

QString EditPaste()
{
    return u"چسباندن"_s;
}

QString EditSelectAll()
{
    return u"انتخاب همه"_s;
}

QString EditDelete()
{
    return u"حذف"_s;
}

QString TargetFolderMissing()
{
    return u"پوشه مقصد وجود ندارد!"_s;
}

QString SourceIsTarget()
{
    return u"مبدا و مقصد نمیتوانند یکی باشند."_s;
}

QString OverwriteFileLabel()
{
    return u"فایل :"_s;
}

QString OverwriteQuestion()
{
    return u"وجود دارد، آیا بازنویسی شود؟"_s;
}

QString CopyFailed()
{
    return u"به دلایلی امکان کپی وجود ندارد."_s;
}

QString DeleteQuestion()
{
    return u"آیا از حذف مطمئنید؟"_s;
}

QString DeleteCaption()
{
    return u"حذف فایل"_s;
}

QString DeleteProblemStart()
{
    return u"مشکلی در حذف فایل"_s;
}

QString DeleteProblemEnd()
{
    return u"پیش آمد."_s;
}

QString DeleteGoOn()
{
    return u"آیا ادامه میدهید؟"_s;
}
// The file name is substituted for %1 by QString::arg and ends up between the guillemets.
QString TrashRefusedQuestion(const QString &fileName)
{
    return u"«%1» به سطل زباله منتقل نشد. برای همیشه حذف شود؟"_s.arg(fileName);
}

QString OpenCommand()
{
    return u"باز کردن"_s;
}

QString OpenRefused()
{
    return u"این فایل اجرا شدنی است و برای امنیت شما از اینجا باز نمی شود."_s;
}

QString OpenFailed()
{
    return u"برنامه ای برای باز کردن این فایل پیدا نشد."_s;
}
} // namespace Durvan::ExplorerTexts
