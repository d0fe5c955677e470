/*
 * Holds the texts that the document commands, the numbering, the templates, and the grid's search
 * panel and context menus show to the user, as inline constant QStrings shared by every unit that
 * includes the header. Nothing here computes; each text is used where its name is referenced.
 * NumberingKindNames has nineteen entries, the same count as the kinds GetNumberingValue handles,
 * so that list's index is meant to be a kind's value.
 */
#pragma once

#include <QString>
#include <QStringList>

// What the document commands, the numbering and the templates say to the user.
namespace Durvan::DocumentTexts
{
inline const QString RecentMenu = QStringLiteral("آخرین پرونده ها");
inline const QString PasswordChanged = QStringLiteral("رمز فایل با موفقیت تغییر کرد");
inline const QString PasswordInvalid = QStringLiteral("رمز وارد شده معتبر نمیباشد");
inline const QString NewNumberButton = QStringLiteral("شماره جدید");
// Ends with a line break, so a further text joined after it starts on its own line.
inline const QString DefaultFolderInaccessible = QStringLiteral("فولدر پیشفرض قابل دسترسی نمی باشد\r\n");
// FolderPrefix and FolderInaccessibleSuffix go around a folder path: the prefix ends with a space
// and the suffix begins with one, so prefix + path + suffix keeps the path apart from the words.
inline const QString FolderPrefix = QStringLiteral("فولدر ");
inline const QString FolderInaccessibleSuffix = QStringLiteral(" قابل دسترسی نمی باشد");
inline const QString CustomerFolderFailed =
    QStringLiteral("خطایی در ایجاد پوشه پیشفرض فاکتور ها بوجود آمد، دسترسی برنامه به پوشه اصلی را بررسی کنید.");

// The caption and question of the yes/no prompt that DrawNumber may ask before raising a counter;
// a No answer composes the number without raising.
inline const QString NewNumberCaption = QStringLiteral("ایجاد شماره جدید؟");
inline const QString NewNumberQuestion = QStringLiteral("آیا با ایجاد شماره جدید موافقید؟");
// Returned as error 2 by the counter check when a counter part has reached the limit a draw can
// raise; the draw then gives no number at all.
inline const QString CounterCannotGrow = QStringLiteral(
    "شمارنده شماره فاکتور به بیشترین مقدار خود رسیده است و شماره جدید ساخته نمی شود. لطفا شمارنده را در تنظیمات شماره گذاری کوچکتر کنید.");
// A seller profile without numbering parts of its own: its invoices take no number, and another
// profile's parts are not lent to it (two invoices would take one number).
inline const QString NumberingUnsetHint = QStringLiteral("شماره گذاری ندارد");
// NumberingUnsetWindow and NumberingUnsetOptions are two longer forms of NumberingUnsetHint, for
// the two places named in their keys.
inline const QString NumberingUnsetWindow = QStringLiteral(
    "برای پروفایل فروشنده انتخاب شده شماره گذاری تعیین نشده است و فاکتورهای آن شماره نمی گیرند. شماره گذاری آن را در "
    "تنظیمات، صفحه «شماره زنی»، تعیین و ذخیره کنید؛ شماره گذاری پروفایل دیگری به آن داده نمی شود تا دو فاکتور یک "
    "شماره نگیرند.");
inline const QString NumberingUnsetOptions = QStringLiteral(
    "این پروفایل شماره گذاری ندارد و فاکتورهایش شماره نمی گیرند. بخش های شماره را تعیین کنید و «ذخیره» را بزنید؛ "
    "شماره گذاری پروفایل دیگری به آن داده نمی شود تا دو فاکتور یک شماره نگیرند.");
// The kinds of the six number parts, in the order of their values.
inline const QStringList NumberingKindNames = {
    QStringLiteral("هیچ"),          QStringLiteral("عدد افزایشی"), QStringLiteral("روز"),
    QStringLiteral("ماه"),          QStringLiteral("سال"),         QStringLiteral("تاریخ"),
    QStringLiteral("روز میلادی"),   QStringLiteral("ماه میلادی"),  QStringLiteral("سال میلادی"),
    QStringLiteral("تاریخ میلادی"), QStringLiteral("ساعت"),        QStringLiteral("دقیقه"),
    QStringLiteral("ثانیه"),        QStringLiteral("میلی ثانیه"),  QStringLiteral("خط تیره"),
    QStringLiteral("نقطه"),         QStringLiteral("اسلش"),        QStringLiteral("بک اسلش"),
    QStringLiteral("متن")};

// Labels of the template menu and the actions on a template: add, open, append, make default and
// delete.
inline const QString TemplateAction = QStringLiteral("الگو");
inline const QString TemplateNameHint = QStringLiteral("عنوان الگو");
inline const QString TemplateAdd = QStringLiteral("افزودن");
inline const QString TemplateOpen = QStringLiteral("فراخوانی");
inline const QString TemplateAppend = QStringLiteral("الحاق");
inline const QString TemplateDefault = QStringLiteral("پیشفرض");
inline const QString TemplateDelete = QStringLiteral("حذف");
// Shown when a search or list has nothing to show.
inline const QString NothingFound = QStringLiteral("هیچ موردی یافت نشد");
// The three refusals of a chosen template name: a length that is not allowed, characters that are
// not allowed, and a name already in use.
inline const QString TemplateNameLength = QStringLiteral("نام انتخابی دارای طول غیر مجاز می باشد");
inline const QString TemplateNameCharacters = QStringLiteral("این نام شامل حروف غیر مجاز است");
inline const QString TemplateNameTaken = QStringLiteral("الگو ای با این نام وجود دارد .");
// Shown when the template file could not be written; it asks the user to check that the program
// has full access.
inline const QString TemplateNotSaved =
    QStringLiteral("نتوانستم فایل الگو را ذخیره کنم ! لطفا بررسی کنید برنامه دسترسی کامل را داشته باشد");
inline const QString TemplateFileMissing = QStringLiteral("فایل این الگو یافت نشد!");
// A yes/no question asked before a template is deleted.
inline const QString TemplateDeleteQuestion = QStringLiteral("آیا از حذف این الگو مطمئنید؟");

// The grid's search panel.
inline const QString SearchCaption = QStringLiteral("جستجو");
// Asked as a yes/no question when a search reaches the end; a Yes starts the search again from the
// beginning.
inline const QString SearchRestart =
    QStringLiteral("جستجو به پایان رسید، آیا قصد دارید مجددا از ابتدا جستجو انجام گردد؟");

// The grid's context menus.
inline const QString MenuCopy = QStringLiteral("کپی");
inline const QString MenuCut = QStringLiteral("برش");
inline const QString MenuPaste = QStringLiteral("چسباندن");
inline const QString MenuSelectAll = QStringLiteral("انتخاب همه");
inline const QString MenuGroupFill = QStringLiteral("مقداردهی گروهی ...");
inline const QString MenuInsertRow = QStringLiteral("درج سطر");
// MenuRowBefore and MenuRowAfter name where a row is inserted relative to the current row.
inline const QString MenuRowBefore = QStringLiteral("قبل از سطر جاری");
inline const QString MenuRowAfter = QStringLiteral("بعد از سطر جاری");
inline const QString MenuMoveFirst = QStringLiteral("انتقال به ابتدا");
inline const QString MenuMoveUp = QStringLiteral("یک سطر بالاتر");
inline const QString MenuMoveDown = QStringLiteral("یک سطر پایین تر");
inline const QString MenuMoveLast = QStringLiteral("انتقال به انتها");
inline const QString MenuDeleteRow = QStringLiteral("حذف سطر");
inline const QString MenuAutoHeight = QStringLiteral("ارتفاع خودکار سطر ها");
inline const QString MenuSortAZ = QStringLiteral("مرتب سازی صعودی (الف تا ی)");
inline const QString MenuSortZA = QStringLiteral("مرتب سازی نزولی (ی تا الف)");
inline const QString MenuAutoSizeCols = QStringLiteral("اندازه خودکار ستون ها");
} // namespace Durvan::DocumentTexts
