#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "foundation/Result.h"

class IShellPrompts;

// Where the customer book, the tax send queue and the warehouse file live, and moving them: the
// folder the options name, or the application-data folder when they name none. A new folder
// counts from the next start; the books keep working on the files they opened.
namespace Durvan
{
inline const QString CUSTOMER_DB_NAME = QStringLiteral("qdata.db3");
inline const QString TAX_DB_NAME = QStringLiteral("qtax.db3");
inline const QString WAREHOUSE_NAME = QStringLiteral("Data.qkdf");

// The configured folder with a trailing "/", or the application-data folder when it names none
// (three characters or fewer).
QString DataFolderOf(const QString &configured);

// Asked for each file that already lies in the target folder: true keeps that file as the data
// to use from now on, false stops the move before anything was copied.
using KeepFileAtTarget = std::function<bool(const QString &targetFile)>;

// Copies the named data files from one folder into another. SQLite databases are copied through
// "VACUUM INTO", a consistent picture even while another connection has the file open; other
// files by a plain copy. A file at the target is never written over: keepExisting decides first,
// for every such file, before anything is copied. A source that does not exist is skipped.
Result<void> CopyDataFiles(const QString &fromFolder, const QString &toFolder, const QStringList &names,
                           const KeepFileAtTarget &keepExisting);
// One SQLite database into a file that does not exist yet.
Result<void> CopySqliteDatabase(const QString &source, const QString &target);

// What the options' database-folder buttons do. The folder setting changes only when the copies
// succeeded; the message to show (success or failure) comes back.
struct DataFolderMoveResult
{
    bool changed = false;
    QString newSetting;
    QString message;
};
// To a chosen folder: the customer book, then the warehouse file, then the tax queue.
DataFolderMoveResult MoveDataFolder(const QString &currentSetting, const QString &chosenFolder,
                                    const KeepFileAtTarget &keepExisting);
// Back to the application-data folder: the customer book, the warehouse file and the tax queue.
DataFolderMoveResult ResetDataFolder(const QString &currentSetting, const KeepFileAtTarget &keepExisting);

// The start-up check of a configured database folder: when its customer book or tax queue is
// missing the user is asked to go back to the default folder or to copy the tax queue there.
// Gives the setting to use (empty for the default); `reset` tells whether it changed.
QString CheckDataFolderAtStart(const QString &configured, IShellPrompts &prompts, bool &reset);
} // namespace Durvan
