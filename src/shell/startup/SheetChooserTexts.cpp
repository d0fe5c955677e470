/*
 * Returns the fixed texts of the sheet chooser and of the uninstall prompts, each from a literal.
 */
#include "shell/startup/SheetChooserTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::SheetChooserTexts
{
QString WindowCaption()
{
    return u"برگه ها"_s;
}

QString NameLabel()
{
    return u"نام :"_s;
}

QString VersionLabel()
{
    return u"ویرایش :"_s;
}

QString MakerLabel()
{
    return u"سازنده :"_s;
}

QString WebsiteLabel()
{
    return u"وب سایت :"_s;
}

QString GroupLabel()
{
    return u"گروه :"_s;
}

QString PageSizeLabel()
{
    return u"اندازه برگه :"_s;
}

QString EmailLabel()
{
    return u"ایمیل :"_s;
}

QString DescriptionLabel()
{
    return u"توضیحات :"_s;
}

QString IdLabel()
{
    return u"شناسه :"_s;
}

QString MoreSheetsButton()
{
    return u"برگه های بیشتر"_s;
}

QString OpenButton()
{
    return u"فراخوانی"_s;
}

QString OpenMenuItem()
{
    return u"فراخوانی"_s;
}

QString SetDefaultMenuItem()
{
    return u"انتخاب بعنوان برگه پیشفرض"_s;
}

QString UninstallMenuItem()
{
    return u"حذف برگه"_s;
}

QString NothingSelected()
{
    return u"هیچ برگه ای انتخاب نشده است!"_s;
}

QString UninstallCaptionPrefix()
{
    // The trailing space separates the prefix from the id UninstallSheet appends to it.
    return u"حذف برگه با شناسه "_s;
}

QString UninstallQuestion()
{
    // The text breaks its line with "\r\n".
    return u"آیا از حذف این برگه مطمئنید؟\r\nتوجه کنید که با حذف برگه فایلهایی که با آن ذخیره شده اند حذف نخواهند شد، ولی دیگر قابل استفاده نخواهند بود مگر اینکه به برگه ای دیگر وارد کنید یا این برگه را دوباره نصب نمایید"_s;
}

QString UninstallDone()
{
    return u"حذف برگه با موفقیت انجام شد."_s;
}

QString UninstallNotFound()
{
    return u"برگه ای با این شناسه نصب نشده است."_s;
}

QString UninstallFailed()
{
    // Ends in a line break, so the path and error UninstallSheet appends start on a new line.
    return u"فایل برگه حذف نشد:\n"_s;
}

QStringList GroupNames()
{
    // Nine names for groups 1 to 9; SheetGroupNames reads group n at index n - 1, so this order
    // fixes what each number shows.
    return {u"فاکتور"_s, u"نامه"_s, u"گواهی"_s, u"قرارداد"_s, u"برچسب"_s, u"چک"_s, u"محاسبه"_s, u"رسید"_s, u"فرم"_s};
}
} // namespace Durvan::SheetChooserTexts
