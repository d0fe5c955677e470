/*
 * Holds the fixed texts of the customer and seller pages: field tables pairing control names with
 * default captions, button and dialog texts, file filters, and messages. The field tables are
 * built once on first use and returned by reference. Other code depends on their order and shape.
 * Label names are derived by cutting the first three letters off each control name. SellerLabels
 * treats the last seller entry as the private key. CustomerSummaryText splits SummaryNames and
 * fills SummaryFormat.
 */
#include "shell/parties/PartyTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::PartyTexts
{
const QList<Field> &CustomerFields()
{
    // The list is built once and returned by reference. Every name begins with a three-letter
    // prefix, which CustomerCaptionLabels replaces with "lbl".
    static const QList<Field> fields{
        {u"edtCustCode"_s, u"کد"_s},
        {u"edtCustName"_s, u"نام"_s},
        {u"edtCustPName"_s, u"نام پدر"_s},
        {u"edtCustBCode"_s, u"شماره اقتصادی"_s},
        {u"edtCustPCode"_s, u"کد پستی"_s},
        {u"edtCustTell"_s, u"تلفن"_s},
        {u"edtCustMobile"_s, u"همراه"_s},
        {u"edtCustFax"_s, u"فکس"_s},
        {u"edtCustEmail"_s, u"ایمیل"_s},
        {u"edtCustWeb"_s, u"وب سایت"_s},
        {u"edtCustAcc"_s, u"شماره حساب"_s},
        {u"edtCustAdr"_s, u"نشانی"_s},
        {u"edtCustAdrOstan"_s, u"استان"_s},
        {u"edtCustAdrMCity"_s, u"شهرستان"_s},
        {u"edtCustAdrCity"_s, u"شهر"_s},
        {u"edtCustSMCode"_s, u"شماره ثبت/شماره ملی"_s},
        {u"edtCustSSCode"_s, u"شناسه ملی/شماره شناسنامه"_s},
        {u"edtCustBDate"_s, u"تاریخ تولد"_s},
        {u"edtCustCompany"_s, u"شرکت"_s},
    };
    return fields;
}

const QList<Field> &SellerFields()
{
    // The order is load-bearing: SellerLabels gives the last entry no control name, so the private
    // key must stay last. The logo entry "txtimgArm" is the one name SellerLabelName maps without
    // cutting its prefix.
    static const QList<Field> fields{
        {u"edtComBCode"_s, u"شماره اقتصادی"_s},
        {u"edtComPCode"_s, u"کد پستی"_s},
        {u"mmoComName"_s, u"نام و توضیح شرکت/سازمان صادر کننده"_s},
        {u"edtComTell"_s, u"تلفن"_s},
        {u"txtimgArm"_s, u"لوگو"_s},
        {u"edtComAdr"_s, u"نشانی"_s},
        {u"edtComMobile"_s, u"همراه"_s},
        {u"edtComFax"_s, u"فکس"_s},
        {u"edtComWeb"_s, u"وب سایت"_s},
        {u"edtComAdrOstan"_s, u"استان"_s},
        {u"edtComAdrMCity"_s, u"شهرستان"_s},
        {u"edtComAdrCity"_s, u"شهر"_s},
        {u"edtComSMCode"_s, u"شماره ثبت/شماره ملی"_s},
        {u"edtComEMail"_s, u"ایمیل"_s},
        {u"edtComAcc"_s, u"شماره حساب"_s},
        {u"edtComSSCode"_s, u"شناسه ملی"_s},
        {u"edtComShoper"_s, u"فروشنده/متصدی"_s},
        {u"txtComEmza"_s, u"تصویر مهر و امضاء"_s},
        {u"edtComEmzaName"_s, u"امضا کننده"_s},
        {u"edtComAdr2"_s, u"نشانی دوم"_s},
        {u"edtComTaxId"_s, u"شناسه یکتای مالیاتی"_s},
        {u"cmbComTaxSendMode"_s, u"نحوه ارسال"_s},
        {u"cmbComTaxSendAdr"_s, u"آدرس ارسال"_s},
        {u"mmoComTaxSendPKey"_s, u"کلید خصوصی ارتباط"_s},
    };
    return fields;
}

QStringList TaxSendModes()
{
    return {u"مودی"_s, u"شرکت معتمد"_s};
}

QString CustomerTypeCaption()
{
    return u"نوع شخص"_s;
}

QString CustomerCaptionCaption()
{
    return u"عنوان"_s;
}

QString CustomerTabCaption()
{
    return u"مشتری/متقاضی/پروژه"_s;
}

QString SellerTabCaption()
{
    return u"مشخصات"_s;
}

QString ShowBlock()
{
    return u"نمایش"_s;
}

QString QuickSearchHint()
{
    return u"انتخاب سریع توسط شماره/کد اشتراک     Enter"_s;
}

QString SelectCustomer()
{
    return u"انتخاب"_s;
}

QString ManageCustomers()
{
    return u"مشتری متقاضی"_s;
}

QString SaveProfile()
{
    return u"ذخیره تغییرات"_s;
}

QString RenameCaption()
{
    return u"تغییر عنوان"_s;
}

QString RenamePrompt()
{
    return u"عنوان جدید را وارد نمایید :"_s;
}

QString RenameTitle()
{
    return u"تغییر عنوان فیلد "_s;
}

QString LoadKey()
{
    return u"بارگذاری کلید خصوصی"_s;
}

QString GetKeys()
{
    return u"دریافت کلیدها"_s;
}

QString KeyGuidePath()
{
    return u"/product/durvan/csr"_s;
}

QString KeyIsSet()
{
    return u"<کلید خصوصی تنظیم شده است، برای تنظیم کلید خصوصی جدید مجدد بارگذاری نمایید>"_s;
}

QString KeyFileFilter()
{
    // Keys come as .pem or .key files as often as .txt; the dialog must not hide them.
    return u"فایل کلید خصوصی|*.pem;*.key;*.txt|همه فایلها|*.*"_s;
}

QString KeyFileTitle()
{
    return u"بارگذاری کلید خصوصی ارتباط به سامانه مودیان"_s;
}

QString NotAKeyFile()
{
    return u"فایل انتخابی فایل کلید خصوصی نیست،"_s;
}

QString DoesNotBeginWith()
{
    return u"فایل با متن زیر شروع نشده است:"_s;
}

QString DoesNotEndWith()
{
    return u"فایل با متن زیر ختم نشده است:"_s;
}

QString TooShort()
{
    return u"اندازه محتوای فایل بسیار کم است"_s;
}

QString KeyError()
{
    return u"خطای زیر اتفاق افتاد :"_s;
}

QString PictureFilter()
{
    // This filter offers three extensions, while GoodsPictureFilter also takes jpeg, gif and webp.
    return u"تصاویر(bmp,jpg,png)|*.bmp;*.png;*.jpg"_s;
}

QString GoodsPictureFilter()
{
    return u"تصاویر|*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.webp"_s;
}

QString PictureTitle()
{
    return u"تصویر جدیدی برای لوگو انتخاب کنید"_s;
}

QString ClearFieldQuestion()
{
    return u"آیا از پاک کردن این فیلد مطمئنید؟"_s;
}

QString ClearFieldCaption()
{
    return u"پاک کردن"_s;
}

QString ProfileNotKept()
{
    return u"مشخصات فروشنده در فایل تنظیمات نوشته نشد."_s;
}
QString SettingsLocked()
{
    // The text ends in ": " so that the error text can follow on the same line.
    return u"امکان دسترسی و ویرایش فایل تنظیمات وجود ندارد، ممکن است توسط نرم افزار دیگری یا پنجره دیگری از نرم افزار دوروان در حال استفاده باشد، آنها را ببندید و مجدد تلاش کنید : "_s;
}

QString ErrorHappened()
{
    return u"خطای زیر اتفاق افتاد : "_s;
}

QString SummaryNames()
{
    // The names are separated by commas without spaces, because CustomerSummaryText splits on ','
    // and reads each piece as it stands, first to last.
    return u"@CustAdr,@CustPName,@CustWeb,@CustMobile,@CustTell"_s;
}

QString SummaryFormat()
{
    // Each "%s" is replaced in turn, first by the caption and then by the value, so the text must
    // hold exactly two.
    return u"%s : %s"_s;
}

// This is the same text as the customer name's caption. GetValueByCaption only gives it special
// meaning when the prefix is the seller's.
QString NameCaption()
{
    return u"نام"_s;
}

QString DescriptionCaption()
{
    return u"توضیح"_s;
}

QString HeadingCaption()
{
    // This is the same text as CustomerCaptionCaption. GetValueByCaption answers it with a heading
    // whenever the prefix is the seller's or the customer's.
    return u"عنوان"_s;
}

} // namespace Durvan::PartyTexts
