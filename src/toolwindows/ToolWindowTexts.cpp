/*
 * Returns each fixed Persian text of the tool windows from its own function, building it from a
 * UTF-16 literal on every call. The calculator, wizard, intro and about code call these functions
 * rather than holding the words themselves. AboutLinks alone builds its list once and hands out
 * that same list on every call.
 */
#include "toolwindows/ToolWindowTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::ToolWindowTexts
{
QString CalculatorCaption()
{
    return u"ماشین حساب"_s;
}

QString CalculatorMenuButton()
{
    // A single symbol, used as the text of the calculator's menu button.
    return u"♡"_s;
}

QString KeyClearEntryHint()
{
    // This and the next three key hints become tooltips on the CE, C, parentheses and triple-zero
    // keys.
    return u"کلید Delete"_s;
}

QString KeyClearAllHint()
{
    return u"کلید Delete + Shift"_s;
}

QString KeyParenthesesHint()
{
    return u"کلید های پرانتز یا PageUp و یا PageDown"_s;
}

QString KeyThousandHint()
{
    return u"کلید Ctrl یا Space"_s;
}

QString MenuAutoHeight()
{
    return u"ارتفاع خودکار"_s;
}

QString MenuQuickHelp()
{
    return u"راهنمای سریع"_s;
}

QString MenuHelp()
{
    return u"راهنما"_s;
}

QString MenuAbout()
{
    return u"درباره نرم افزار ..."_s;
}

QString MenuExit()
{
    return u"خروج"_s;
}

QString CalculatorQuickHelp()
{
    // Lines break with \r\n here; the calculator's quick-help action turns these into \n before
    // showing the text.
    return u"راهنمای سریع و کلیدهای میانبر :\r\n\r\nباز و بسته کردن پرانتز:\r\n(, ), PageUp, PageDown\r\n\r\nسه صفر:\r\nSpace, Ctrl\r\n\r\nCE , پاک کردن همین عدد:\r\nDelete\r\n\r\nC, پاک کردن همه:\r\nShift+Delete"_s;
}

QString CalculatorVersion()
{
    return u"0.2 Beta"_s;
}

QString CalculatorError()
{
    return u"خطا"_s;
}

QString WelcomeHeading()
{
    return u"به نرم افزار دوروان خوش آمدید :)"_s;
}

QString WelcomeBodyStyle()
{
    // A CSS declaration list rather than shown text, with fallback font families tried in order.
    return u"font-family:QVNazanin,QVYekan,Tahoma,Arial;background-color:#eee;color:#777;margin:0;padding-top:10px;overflow:hidden"_s;
}

QString UpdateTitle()
{
    return u"آپدیت جدید"_s;
}

QString UpdateText()
{
    return u"ویرایش جدید عرضه شده است . توصیه میشود برای بهبود عملکرد برنامه و همچنین استفاده از امکانات جدید از ویرایش جدیدتر استفاده نمایید . هم اکنون می توانید آن را بصورت رایگان دانلود نمایید"_s;
}

QString UpdateQuestion()
{
    return u"آیا هم اکنون قصد آپدیت دارید؟"_s;
}

QString UpdateLink()
{
    return u"دانلود"_s;
}

QString SpeakerGod()
{
    return u"خدا"_s;
}

QString SpeakerAli()
{
    return u"علی (ع)"_s;
}

QString SpeakerProphet()
{
    return u"رسول خدا (ص)"_s;
}

QString RequestsCaption()
{
    return u"پیش نیازها"_s;
}

QString IntroCaption()
{
    return u"شروع به کار"_s;
}

QString IntroDontShow()
{
    return u"عدم نمایش در شروع"_s;
}

QString AboutCaption()
{
    return u"درباره نرم افزار"_s;
}

// This and WizardFinish are the two captions RequestsWizard::status puts on the wizard's Next
// button.
QString WizardNext()
{
    return u"بعدی"_s;
}

QString WizardFinish()
{
    return u"پایان"_s;
}

QString WizardBack()
{
    return u"قبلی"_s;
}

QString ThemeLight()
{
    return u"حالت روشن"_s;
}

QString ThemeDark()
{
    return u"حالت تیره"_s;
}

QString ThemeNote()
{
    // Multi-line text, again broken with \r\n.
    return u"لطفا یکی از حالتهای نمایش نرم افزار را انتخاب نمایید،\r\nتوصیه میشود در محیط های با نور کم برای کاهش فشار بر چشم حالت تاریک را فعال نمایید.\r\nتغییر این گزینه در قسمت تنظیمات نیز قابل دسترس میباشد"_s;
}

QString FolderLabel()
{
    return u"آدرس پوشه اصلی فایلهای\r\nمشتری/متقاضی/پروژه"_s;
}

QString FolderDialogTitle()
{
    return u"آدرس پوشه اصلی فایلهای مشتری/متقاضی/پروژه"_s;
}

QString IntroClose()
{
    return u"بستن"_s;
}

QString AboutInfo()
{
    return u"برای مشاهده نسخه جدید، پشتیبانی و همچنین راهنمای نرم افزار لطفا به آدرس اینترنتی نرم افزاری کوارولتون مراجعه کنید.\r\nتوجه داشته باشید که پشتیبانی نرم افزار فقط از طریق تیکت (در لینک زیر) میباشد.\r\n"_s;
}

QString ProgramName()
{
    return u"دوروان"_s;
}

const QList<AboutLink> &AboutLinks()
{
    // A function-local static, built on the first call, so the returned reference stays valid for
    // the program's life. Each path is relative, with no host part.
    static const QList<AboutLink> links{
        {u"راهنمای آنلاین"_s, u"/docs/durvan/"_s},
        {u"پشتیبانی"_s, u"/account/tickets"_s},
        {u"شرایط استفاده"_s, u"/privacy"_s},
        {u"دانلود برگه های بیشتر"_s, u"/search/"_s},
        {u"بلاگ"_s, u"/blog/"_s},
        {u"حمایت"_s, u"/donate/"_s},
        {u"سایت نرم افزاری کوارولتون"_s, u"/"_s},
    };
    return links;
}
} // namespace Durvan::ToolWindowTexts
