#pragma once

#include <QString>

#include "foundation/DatabaseDamage.h"

// The texts of the backup and restore, as the user reads them.
namespace Durvan::BackupTexts
{
inline const QString Caption = QStringLiteral("پشتیبان گیری");
inline const QString IntroLine1 = QStringLiteral(
    "با این ابزار می توانید از قسمتهای مختلف نرم افزار فایل پشتیبان تهیه کرده و در مواقع لزوم آن را برگردانید .");
inline const QString IntroLine2 = QStringLiteral("برای شروع عملیات مورد نظر خود را انتخاب کرده و به مرحله بعد بروید .");
inline const QString IntroNote = QStringLiteral(
    "تذکر : در صورت بازگرداندن ، اطلاعات فعلی انتخابی جایگزین موارد جدید میشوند . همچنین برنامه در پایان انجام مراحل بسته خواهد شد");
inline const QString ChooseBackup = QStringLiteral("پشتیبان گیری از اطلاعات");
inline const QString ChooseRestore = QStringLiteral("بازگرداندن فایل پشتیبان");
inline const QString GroupSettings = QStringLiteral("تنظیمات");
inline const QString GroupBank = QStringLiteral("انبار و اطلاعات مشتری/متقاضی");
inline const QString GroupTemplates = QStringLiteral("الگو ها");
inline const QString GroupSheetSettings = QStringLiteral("تنظیمات برگه ها");
inline const QString LocationPrompt = QStringLiteral("در این مرحله محل و نام فایل پشتیبان را مشخص کنید");
inline const QString Cancel = QStringLiteral("بازگشت");
inline const QString Back = QStringLiteral("قبلی");
inline const QString Next = QStringLiteral("بعدی");
inline const QString NoAccess =
    QStringLiteral("عدم دسترسی به فایل، از طریق منوی اصلی نرم افزار این کار را امتحان نمایید :");
inline const QString BackupDone = QStringLiteral("پشتیبانگیری با موفقیت انجام شد");
inline const QString CannotWriteTarget = QStringLiteral("نمیتوان فایل مقصد را نوشت");
inline const QString BackupFailed = QStringLiteral("پشتیبان گیری با شکست مواجه شد");
inline const QString PackUnreadable = QStringLiteral("فایل پشتیبان قابل دسترسی نیست");
inline const QString RestoreFailed = QStringLiteral("بازگردانی پشتیبان با شکست مواجه شد");
inline const QString SettingsRestored = QStringLiteral("تنظیمات برگردانده شد");
inline const QString SettingsNotRestored = QStringLiteral("تنظیمات برگردانده نشد");
// A backup takes only the files the profile has made: an entry a pack lacks is a file the
// profile did not have when the backup was taken, which is no failure. (Said as missing from the
// pack, it read as a loss next to the line that says the restore succeeded.)
inline const QString SettingsNotInProfile = QStringLiteral("فایل تنظیمات هنگام پشتیبان گیری وجود نداشت");
inline const QString SmsRestored = QStringLiteral("تنظیمات سرویس پیامک برگردانده شد");
inline const QString SmsNotRestored = QStringLiteral("تنظیمات سرویس پیامک برگردانده نشد");
inline const QString SmsNotInProfile = QStringLiteral("فایل تنظیمات سرویس پیامک هنگام پشتیبان گیری وجود نداشت");
inline const QString WarehouseRestored = QStringLiteral("انبار برگردانده شد");
inline const QString WarehouseNotRestored = QStringLiteral("انبار برگردانده نشد");
inline const QString WarehouseNotInProfile = QStringLiteral("فایل انبار هنگام پشتیبان گیری وجود نداشت");
inline const QString CustomersRestored = QStringLiteral("دیتابیس برگردانده شد");
inline const QString CustomersNotRestored = QStringLiteral("دیتابیس برگردانده نشد");
inline const QString CustomersNotInProfile = QStringLiteral("فایل دیتابیس هنگام پشتیبان گیری وجود نداشت");
inline const QString TaxRestored = QStringLiteral("دیتابیس سامانه مودیان برگردانده شد");
inline const QString TaxNotRestored = QStringLiteral("دیتابیس سامانه مودیان برگردانده نشد");
inline const QString TaxNotInProfile = QStringLiteral("فایل دیتابیس سامانه مودیان هنگام پشتیبان گیری وجود نداشت");
inline const QString TemplatesRestoring = QStringLiteral("در حال بازگرداندن الگوها ...");
inline const QString TemplatesNotRestored = QStringLiteral("الگو برگردانده نشد");
inline const QString TemplatesNotInProfile = QStringLiteral("فایل الگو هنگام پشتیبان گیری وجود نداشت");
inline const QString TemplatesDone = QStringLiteral("بازگردانی الگوها به پایان رسید");
inline const QString NoTemplates = QStringLiteral("الگویی برای بازگردانی پیدا نشد");
inline const QString RestoreDone = QStringLiteral("عملیات بازگرداندن فایل پشتیبان با موفقیت انجام شد");
inline const QString Filter = QStringLiteral("فایل پشتیبان|*.qvdb");
inline const QString SaveTitle = QStringLiteral("انتخاب محل و نام ذخیره فایل پشتیبان");
inline const QString OpenTitle = QStringLiteral("انتخاب فایل پشتیبان برای بازگردانی");
inline const QString BadLocation = QStringLiteral("محل انتخاب شده صحیح نمیباشد و یا وجود ندارد");
inline const QString ProgramWillClose = QStringLiteral("برای تکمیل روند بازگردانی برنامه بسته خواهد شد");
} // namespace Durvan::BackupTexts

// Our own lines, for what the steps above do not cover.
namespace Durvan::BackupTexts
{
// A pack entry whose name would write outside its folder.
inline const QString UnsafeEntrySkipped = QStringLiteral("ورودی با نام نامعتبر کنار گذاشته شد : ");
inline const QString SecretsRestored = QStringLiteral("کلیدها و رمزهای ذخیره شده برگردانده شد");
inline const QString SecretsNotRestored = QStringLiteral("کلیدها و رمزهای ذخیره شده برگردانده نشد");
inline const QString SecretsNoAccess = QStringLiteral("عدم دسترسی به کلیدها و رمزهای ذخیره شده : ");
// The tax queue's rows name the seller keys its invoices are sent with.
inline const QString QueueKeysUnreadable =
    QStringLiteral("نام کلیدهای فروشنده در صف ارسال سامانه مودیان خوانده نشد : ");
// What a pack holds, said before the user picks where it goes.
inline const QString PackHoldsSecrets =
    QStringLiteral("فایل پشتیبان شامل تنظیمات، انبار و دیتابیس مشتریان و سامانه مودیان است.\n"
                   "این فایل فقط برای کاربر فعلی قابل خواندن ذخیره میشود؛ آن را در جای امن نگه دارید.");
// The secrets go in only on request, sealed with a passphrase.
inline const QString IncludeSecrets = QStringLiteral("کلید خصوصی فروشندگان و رمزهای ذخیره شده هم در فایل پشتیبان باشد");
inline const QString PassphrasePrompt = QStringLiteral("رمز عبور برای قفل کردن کلیدها و رمزها:");
inline const QString PassphraseRepeat = QStringLiteral("تکرار رمز عبور:");
inline const QString PassphraseNote = QStringLiteral(
    "بدون این رمز عبور، کلیدها و رمزها از فایل پشتیبان برنمیگردند. آن را جدا از فایل پشتیبان نگه دارید.");
inline const QString PassphraseTooShort = QStringLiteral("رمز عبور باید دست کم ۸ نویسه باشد");
inline const QString PassphraseMismatch = QStringLiteral("رمز عبور و تکرار آن یکسان نیستند");
inline const QString RestorePassphrasePrompt =
    QStringLiteral("اگر کلیدها و رمزها با رمز عبور در فایل پشتیبان گذاشته شده اند، رمز عبور آن را وارد کنید "
                   "(بدون آن، بقیه موارد برگردانده میشوند):");
inline const QString SecretsUnavailable = QStringLiteral("کلیدها و رمزهای ذخیره شده خوانده نشدند : ");
// Lines of the log.
inline const QString SecretsLeftOut =
    QStringLiteral("کلیدها و رمزهای ذخیره شده در این فایل پشتیبان نیستند و پس از بازگرداندن باید دوباره وارد شوند");
inline const QString SecretsSealed = QStringLiteral("کلیدها و رمزهای ذخیره شده با رمز عبور در فایل پشتیبان قفل شدند");
inline const QString SecretsToEnterAgain = QStringLiteral("این موارد برگردانده نشدند و باید دوباره وارد شوند : ");
// The restored settings refer to these, the pack did not carry them, and this computer holds one
// under the same name: that one stays in use, and may not be the one the settings were made with.
inline const QString SecretsKeptFromThisComputer = QStringLiteral(
    "این موارد در فایل پشتیبان نبودند و همانی که روی این رایانه ذخیره شده است به کار میرود؛ اگر فایل پشتیبان از رایانه یا کاربر دیگری است، آنها را دوباره وارد کنید : ");
inline const QString WrongPassphrase = QStringLiteral("رمز عبور کلیدها و رمزها نادرست است؛ چیزی برگردانده نشد");
inline const QString EntryTooLarge = QStringLiteral("فایل پشتیبان پذیرفته نشد : ");
inline const QString NotAFile = QStringLiteral("Not a file");
// Said at start when a restore stopped between its renames.
inline const QString InterruptedRestoreFinished =
    QStringLiteral("بازگرداندن فایل پشتیبان که نیمه کاره مانده بود کامل شد");
inline const QString InterruptedRestoreUndone =
    QStringLiteral("بازگرداندن فایل پشتیبان که نیمه کاره مانده بود برگشت داده شد و فایلهای پیشین سر جای خود هستند");
// Said before InterruptedRestoreUndone for each file whose new content was found cut short.
inline const QString InterruptedRestoreNotWhole = QStringLiteral("فایل آماده شده برای بازگرداندن کامل نبود : ");
inline const QString InterruptedRestoreSecretsBack =
    QStringLiteral("کلیدها و رمزهای ذخیره شده پیشین هم سر جای خود برگردانده شدند");
// Said when a restore that was putting its files in place failed and took them back.
inline const QString RestoreUndone =
    QStringLiteral("بازگرداندن فایل پشتیبان برگشت داده شد و فایلهای پیشین سر جای خود هستند");
inline const QString RestoreUndoneAtNextStart =
    QStringLiteral("بازگرداندن فایل پشتیبان برگشت داده میشود؛ اجرای بعدی برنامه آن را کامل میکند");
// Said by the window after a restore that was undone, in place of ProgramWillClose: the program
// let go of its databases for the restore.
inline const QString ProgramClosesAfterUndo = QStringLiteral("برنامه بسته خواهد شد؛ آن را دوباره باز کنید");
// Said when a restore stopped while it was still writing its files, before it changed anything.
inline const QString InterruptedRestoreCleared = QStringLiteral(
    "بازگرداندن فایل پشتیبان پیش از جایگزینی فایلها متوقف شده بود؛ فایلهای نیمه کاره آن پاک شد و اطلاعات فعلی دست نخورده است");
// The goods ids typed in the tax editor.
inline const QString TaxGoodsIdsRestored = QStringLiteral("شناسه های مالیاتی کالاها برگردانده شد");
inline const QString TaxGoodsIdsNotRestored = QStringLiteral("شناسه های مالیاتی کالاها برگردانده نشد");
// The error text of a file that is not there.
inline const QString FileNotFound = QStringLiteral("File not found");
// A database that fails SQLite's check: a backup leaves the whole pack unwritten, a restore puts
// nothing back. SQLite's own words follow as a detail.
inline const QString DatabaseDamagedNotTaken =
    QStringLiteral("فایل دیتابیس آسیب دیده است و پشتیبان گیری از آن ممکن نیست : ");
// A database of the profile that SQLite could not read for want of room beside it; the
// full-disk words follow.
inline const QString DatabaseNotRead = QStringLiteral("فایل دیتابیس خوانده نشد : ");
inline const QString DatabaseDamagedInPack =
    QStringLiteral("فایل دیتابیس در این فایل پشتیبان آسیب دیده است و چیزی برگردانده نشد : ");
// Said after DatabaseDamagedInPack: the other groups still come back without this one.
inline const QString LeaveOutDamagedGroup =
    QStringLiteral("برای بازگرداندن بقیه موارد، گزینه «%1» را انتخاب نکنید").arg(GroupBank);
// A file a restore writes beside its target before putting it in place.
inline const QString StagedNotWritten = QStringLiteral("فایل برای بازگرداندن نوشته نشد : ");
// What the system or SQLite said, under a Persian line that says what it means.
inline const QString &FailureDetail = Durvan::FAILURE_DETAIL_TEXT;
} // namespace Durvan::BackupTexts
