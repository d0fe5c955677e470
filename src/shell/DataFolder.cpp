/*
 * Resolves the configured data folder, copies the customer, warehouse and tax databases when that
 * folder moves or resets, and checks the folder at start-up. CopyDataFiles asks about every
 * existing target file first, then creates the target folder and copies file by file, removing its
 * own copies if one fails. MoveDataFolder and ResetDataFolder turn its outcome into a message and
 * the changed flag. CheckDataFolderAtStart asks through IShellPrompts and reports through reset
 * whether the setting goes back to the default.
 */
#include "shell/DataFolder.h"

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "backup/SqliteFile.h"
#include "foundation/DiskFull.h"
#include "foundation/DurvanDefines.h"
#include "foundation/FileFunctions.h"
#include "foundation/WriteFailure.h"
#include "sheet/ShellPrompts.h"
#include "shell/OptionsTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
enum DataFolderError
{
    // Starting at 1 keeps both error codes nonzero.
    Stopped = 1,
    CopyFailed,
};

// A setting of three characters or fewer names no folder.
bool namesFolder(const QString &configured)
{
    // "C:/" has three characters and falls back to the application folder, while "D:/x" names a
    // folder.
    return configured.trimmed().size() > 3;
}

QString withDelimiter(const QString &folder)
{
    // "/data" becomes "/data/", and "/data/" stays as it is.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

bool isDatabase(const QString &name)
{
    return name.endsWith(u".db3"_s, Qt::CaseInsensitive);
}

Result<void> copyFile(const QString &source, const QString &target)
{
    const QString folder = QFileInfo(target).absolutePath();
    QString said;
    if (isDatabase(source))
    {
        // .db3 files go through CopySqliteDatabase, and every other file through a plain file
        // copy.
        if (const Result<void> copied = CopySqliteDatabase(source, target); !copied)
            said = copied.error().message;
    }
    else
    {
        QFile file(source);
        // QFile::copy never replaces a file that is there.
        errno = 0;
        if (!file.copy(target))
            said = RoomOr(file.errorString(), nullptr, folder, file.size());
    }
    if (said.isEmpty())
        return {};
    // The user hears which file, and why in our words: the system's and SQLite's English ("database
    // or disk is full", "Read-only file system") alone said neither.
    return makeError(CopyFailed, OptionsTexts::DataFileNotCopied.arg(QFileInfo(target).fileName()) + u"\r\n"_s
                                     + FolderWriteFailureLine(folder, said));
}

QString failureMessage(const QString &error)
{
    return OptionsTexts::FolderChangeFailed + error + u"\r\n"_s + OptionsTexts::FolderChangeIncomplete;
}
} // namespace

QString DataFolderOf(const QString &configured)
{
    return namesFolder(configured) ? withDelimiter(configured.trimmed()) : GetAppDataFolder();
}

Result<void> CopySqliteDatabase(const QString &source, const QString &target)
{
    return CopyDatabaseInto(source, target);
}

Result<void> CopyDataFiles(const QString &fromFolder, const QString &toFolder, const QStringList &names,
                           const KeepFileAtTarget &keepExisting)
{
    const QString from = withDelimiter(fromFolder);
    const QString to = withDelimiter(toFolder);
    // canonicalFilePath is empty for paths that do not exist, so the exists check keeps two
    // missing folders from counting as the same folder.
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath() && QFileInfo::exists(to))
        return {};
    // Every question first, so that a No leaves the target as it was.
    QStringList toCopy;
    for (const QString &name : names)
    {
        // A file already at the target stops everything unless keepExisting exists and agrees. A
        // kept file is not copied over, and files missing at the source are skipped.
        if (QFileInfo::exists(to + name))
        {
            if (!keepExisting || !keepExisting(to + name))
                return makeError(Stopped, to + name);
            continue;
        }
        if (QFileInfo::exists(from + name))
            toCopy << name;
    }
    errno = 0;
    if (!QDir().mkpath(to))
    {
        const QString said = RoomOr(to, nullptr, to);
        QString parent = to;
        // Walks up to the nearest existing folder for the message, stopping at the root, where
        // absolutePath returns the path itself.
        while (!QFileInfo(parent).isDir() && parent != QFileInfo(parent).absolutePath())
            parent = QFileInfo(SetPathDelimiter(parent, false)).absolutePath();
        // The disk-full text is passed alone. Any other failure names the nearest existing parent
        // folder.
        return makeError(CopyFailed,
                         said == DISK_FULL_TEXT ? said : FolderWriteFailureLine(parent, FolderForReading(to)));
    }
    QStringList copied;
    for (const QString &name : toCopy)
    {
        if (const Result<void> done = copyFile(from + name, to + name); !done)
        {
            // The move did not happen: the copies it made before go, and the folder is as it was.
            for (const QString &made : copied)
                QFile::remove(to + made);
            return done;
        }
        copied << name;
    }
    return {};
}

DataFolderMoveResult MoveDataFolder(const QString &currentSetting, const QString &chosenFolder,
                                    const KeepFileAtTarget &keepExisting)
{
    DataFolderMoveResult result;
    const Result<void> copied = CopyDataFiles(DataFolderOf(currentSetting), chosenFolder,
                                              {CUSTOMER_DB_NAME, WAREHOUSE_NAME, TAX_DB_NAME}, keepExisting);
    if (!copied)
    {
        result.message = failureMessage(copied.error().message);
        return result;
    }
    result.changed = true;
    // The new setting always ends in a delimiter.
    result.newSetting = withDelimiter(chosenFolder);
    result.message = OptionsTexts::FolderChanged;
    return result;
}

DataFolderMoveResult ResetDataFolder(const QString &currentSetting, const KeepFileAtTarget &keepExisting)
{
    DataFolderMoveResult result;
    // With no folder configured, nothing is copied and changed stays false.
    if (!namesFolder(currentSetting))
        return result;
    // The tax queue goes back with the books: left behind, the invoices waiting to be sent and
    // the results already recorded would be lost to the program.
    const Result<void> copied = CopyDataFiles(DataFolderOf(currentSetting), GetAppDataFolder(),
                                              {CUSTOMER_DB_NAME, WAREHOUSE_NAME, TAX_DB_NAME}, keepExisting);
    if (!copied)
    {
        result.message = failureMessage(copied.error().message);
        return result;
    }
    result.changed = true;
    result.message = OptionsTexts::FolderChanged;
    return result;
}

QString CheckDataFolderAtStart(const QString &configured, IShellPrompts &prompts, bool &reset)
{
    reset = false;
    // A setting that names no folder passes through unchanged.
    if (!namesFolder(configured))
        return configured;
    const QString folder = DataFolderOf(configured);
    const QString &caption = OptionsTexts::MissingDatabaseCaption;
    // Without the customer database, a Yes empties the setting and a No keeps it.
    if (!QFileInfo::exists(folder + CUSTOMER_DB_NAME))
    {
        reset = prompts.AskYesNo(OptionsTexts::MissingDatabaseQuestion, caption);
        return reset ? QString() : configured;
    }
    if (QFileInfo::exists(folder + TAX_DB_NAME))
        return configured;
    // When the tax database is missing, the user is offered a copy from the application folder. If
    // that folder has none, nothing is copied. A failed copy is reported, and the setting is kept
    // either way.
    if (prompts.AskYesNo(OptionsTexts::MissingTaxCopyQuestion, caption))
    {
        const QString source = GetAppDataFolder() + TAX_DB_NAME;
        if (QFileInfo::exists(source))
        {
            if (const Result<void> copied = CopySqliteDatabase(source, folder + TAX_DB_NAME); !copied)
                prompts.ShowMessage(OptionsTexts::TaxCopyFailed + copied.error().message,
                                    OptionsTexts::TaxCopyFailedCaption);
        }
        return configured;
    }
    // If the copy is declined, the user is asked whether to go back to the default folder.
    reset = prompts.AskYesNo(OptionsTexts::MissingTaxResetQuestion, caption);
    return reset ? QString() : configured;
}
} // namespace Durvan
