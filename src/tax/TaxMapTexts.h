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
// A tax-rate cell that held no valid rate: the start of the notice, then what was taken instead.
const QString RateNoticeHead =
    u"در انتقال اطلاعات برای ستون نرخ مالیات، ستون مبدا مشخص شده دارای مقداری بود که غیر صحیح تشخیص داده شد"_s;
const QString RateNoticeTakenCommon = u" و نرخ مالیات خود فاکتور، %1 درصد، بجای آن گذاشته شد."_s;
const QString RateNoticeTakenRows = u" و نرخی که مبلغ مالیات همان سطر نشان میدهد بجای آن گذاشته شد: %1."_s;
const QString RateNoticeRowsRate = u"%1 درصد برای سطر %2"_s;
const QString RateNoticeNotFound = u" و نرخی بجای آن پیدا نشد."_s;
// The map gives the tax amount and no rate, and some rows' amounts show none.
const QString RateNoticeNoRate =
    u"ستون نرخ مالیات به ستونی از فاکتور مرتبط نیست و نرخ مالیات بعضی سطرها از مبلغ مالیات آنها خوانده نشد."_s;
const QString RateNoticeEnterRates = u"نرخ مالیات این سطرها را در ویرایشگر وارد کنید: سطر %1."_s;
const QString RateNoticeHint =
    u"توجه کنید که میتوانید بجای مقدار مالیات درصد آن را بصورت \"9%\" در ستون مالیات وارد کنید تا نرم افزار بصورت خودکار محاسبه نماید."_s;
} // namespace TaxMapTexts
