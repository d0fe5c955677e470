#pragma once

#include <QString>

// The texts of the column map and of the hand-over of an invoice to the tax invoice editor.
namespace TaxMapTexts
{
using namespace Qt::Literals::StringLiterals;

const QString MapCaption = u"ارتباط بین ستونها"_s;
const QString MapOk = u"تائید"_s;
const QString MapInstruction = u"در جدول زیر ستون متناظر در فاکتور را برای هر ستون در سامانه مودیان مشخص نمایید:"_s;
const QString MapReset = u"بازگرداندن به تنظیمات اولیه"_s;
const QString ShowMapMenu = u"تنظیم ارتباط بین ستونها ..."_s;
const QString RateNotice = u"در انتقال اطلاعات برای ستون نرخ مالیات، ستون مبدا مشخص شده دارای مقداری بود که غیر صحیح تشخیص داده شد و بصورت خودکار به مقدار 9 تنظیم شد.\n\nبرای سامانه مودیان در برگه هایی که در زیر جدول فیلد درصد مشترک مالیات و عوارض دارند این فیلد را صفر قرار داده و درصد مالیات را برای هر سطر بصورت مستقل وارد کنید.\n\nتوجه کنید که میتوانید بجای مقدار مالیات درصد آن را بصورت \"9%\" در ستون مالیات وارد کنید تا نرم افزار بصورت خودکار محاسبه نماید."_s;
} // namespace TaxMapTexts
