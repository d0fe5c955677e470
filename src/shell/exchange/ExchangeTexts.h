#pragma once

#include <QString>

// The texts of the spreadsheet import and export, as the user reads them.
namespace Durvan::ImportTexts
{
inline const QString Caption = QStringLiteral("وارد کردن از اکسل");
inline const QString ActionCaption = QStringLiteral("از فایل اکسل");
inline const QString OpenFile = QStringLiteral("انتخاب فایل");
inline const QString FromRow = QStringLiteral("از سطر :");
inline const QString ToRow = QStringLiteral("تا :");
inline const QString TableColumn = QStringLiteral("ستون جدول:");
inline const QString Import = QStringLiteral("وارد کردن");
inline const QString Cancel = QStringLiteral("انصراف");
// CSV files import too; the patterns come in both cases, since names on Linux keep theirs.
inline const QString Filter = QStringLiteral("اکسل فایل|*.xlsx;*.xls;*.csv;*.XLSX;*.XLS;*.CSV");
inline const QString FileAccessError = QStringLiteral("خطا در دسترسی به فایل");
inline const QString FileReadError = QStringLiteral("خطا در خواندن فایل");
// Our own second lines under the read error: why the file was not read.
inline const QString TooLargeDetail = QStringLiteral(
    "این فایل بزرگ‌تر از اندازه‌ای است که برنامه می‌خواند.");
inline const QString CellTooLongDetail = QStringLiteral(
    "متن یکی از خانه‌های این فایل از ۳۲٬۷۶۷ نویسه، بیشترین اندازه یک خانه صفحه گسترده، بلندتر است.");
inline const QString ReaderStoppedDetail = QStringLiteral(
    "خواندن این فایل نیمه‌کاره ماند؛ شاید فایل آسیب دیده باشد. برنامه آسیبی ندیده است.");
inline const QString NoSheetLoaded =
    QStringLiteral("هیچ برگه ای انتخاب نشده است . لطفا ابتدا یک برگه را انتخاب نمایید.");
// Asked before rows that came out below zero stay in the invoice; %1 lists the rows.
inline const QString NegativeRowsQuestion = QStringLiteral(
    "با ستون‌هایی که انتخاب شده، این ردیف‌های فاکتور مبلغ منفی می‌گیرند: %1\n"
    "شاید ستونی از فایل به جای ستون دیگری گرفته شده است (مثلاً قیمت به جای تخفیف).\n\n"
    "ردیف‌ها با همین ستون‌ها وارد شوند؟ با «خیر» چیزی وارد نمی‌شود و می‌توانید ستون‌ها را درست کنید.");
} // namespace Durvan::ImportTexts

namespace Durvan::ExportTexts
{
inline const QString FieldsCaption = QStringLiteral("خروجی گرفتن از اطلاعات مشتری/متقاضی ها");
inline const QString FieldsPrompt = QStringLiteral("فیلدهایی که میخواهید در خروجی وجود داشته باشند را انتخاب نمایید");
inline const QString Ok = QStringLiteral("تایید");
inline const QString Cancel = QStringLiteral("انصراف");
inline const QString FileAccessError = QStringLiteral("خطای دسترسی به فایل");
inline const QString Number = QStringLiteral("شماره");
inline const QString Title = QStringLiteral("عنوان");
inline const QString Date = QStringLiteral("تاریخ");
inline const QString Percent = QStringLiteral("درصد");
inline const QString GrandTotal = QStringLiteral("جمع نهایی");
inline const QString Done = QStringLiteral("خروجی با موفقیت ساخته شد");
inline const QString Sum = QStringLiteral("مجموع");
inline const QString PercentSuffix = QStringLiteral(" درصد");
inline const QString FinalAmount = QStringLiteral("مبلغ نهایی");
inline const QString Note = QStringLiteral("توضیحات");
inline const QString CustomerSheet = QStringLiteral("اطلاعات مشتری");
inline const QString NothingChosen = QStringLiteral("هیچ موردی انتخاب نشده است");
// The Excel kind writes ".xlsx"; the names of the kinds are those the user knows.
inline const QString FileFilter = QStringLiteral("Excel File(*.xlsx)|*.xlsx;*.XLSX|CSV File (*.csv)|*.csv;*.CSV");
} // namespace Durvan::ExportTexts
