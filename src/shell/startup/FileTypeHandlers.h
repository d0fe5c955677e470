#pragma once

#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "backup/IBackupWindow.h"
#include "shell/startup/FileDispatcher.h"

class IShellPrompts;

// What a sheet pack says about itself in its header.
struct TSheetPackInfo
{
    QString GID;
    double PageVersion = 1;
    QString Name;
    QString Aouther;
    QString PageSize;
    QString Disc;
    QString Version;
    QString Website;
    QString Email;
    // Numbers 1 to 9 (invoice, letter, ...).
    QList<quint8> Groups;
    // The pack's pictures as it holds them (PNG), decoded by whoever shows them.
    QByteArray LogoPng;
    QByteArray PreviewPng;
};

// Why a whole sheet pack does not open: the reason for the log, and for a sheet over one of its
// bounds the user's message naming the sheet and what is wrong.
struct TSheetPackProblem
{
    QString detail;
    QString refusal;
};

// Reads the header of a sheet pack; nothing when the file is no readable sheet.
class ISheetPackReader
{
public:
    virtual ~ISheetPackReader() = default;
    virtual std::optional<TSheetPackInfo> ReadSheetPack(const QString &path) = 0;
    // Why the whole pack (configuration, print layout, fonts) would not open as the program
    // opens it; nothing when it does. Readers that only know headers find nothing wrong.
    virtual std::optional<TSheetPackProblem> WholePackProblem(const QString &path)
    {
        Q_UNUSED(path)
        return {};
    }
};

// Reads sheet packs from their files. A start asks for the same packs several times (the
// bundled sheets, the default sheet's lookup): a file read once is read again only when its
// size or time of change differs.
class TSheetPackFileReader final : public ISheetPackReader
{
public:
    std::optional<TSheetPackInfo> ReadSheetPack(const QString &path) override;
    std::optional<TSheetPackProblem> WholePackProblem(const QString &path) override;

private:
    struct ReadPack
    {
        qint64 size = -1;
        QDateTime changed;
        std::optional<TSheetPackInfo> info;
    };
    QHash<QString, ReadPack> m_read;
};

// Starts another run of this program.
class IProgramStarter
{
public:
    virtual ~IProgramStarter() = default;
    virtual bool StartAgain(const QStringList &arguments) = 0;
};

// Starts this program's own file again, detached.
class TProgramStarter final : public IProgramStarter
{
public:
    bool StartAgain(const QStringList &arguments) override;
};

namespace Durvan
{
struct TInstalledSheet
{
    QString FileName;
    double PageVersion = 1;
};

// An id a sheet can be installed, listed and found by: it names the sheet's settings file, so it
// is a safe file name, and the lookups trim it, so it carries no blanks around it.
bool UsableSheetId(const QString &gid);

// The installed sheet with that id (compared without regard to case) among the ".qvd" files of
// the sheets folder; the first in name order when several carry it.
std::optional<TInstalledSheet> FindInstalledSheet(ISheetPackReader &reader, const QString &gid);

// The lines the user reads about a sheet pack before and after installing it.
QString SheetPackDescription(const TSheetPackInfo &info);

// The warehouse file the program works on: "Data.qkdf" in the database folder the options name
// (a setting of more than 3 characters), else in the application-data folder.
QString ConfiguredWarehouseFile();

// True when the file holds a warehouse this program reads: a known header and whole records.
bool ReadsAsWarehouseFile(const QString &path);
} // namespace Durvan

// The file types that are handled at start-up without the main window: a sheet pack is copied
// into the sheets folder, a warehouse file replaces the one the program works on, and a backup
// pack goes to the backup window (while there is none, the user is told so).
class TFileTypeHandlers final : public IFileTypeHandlers
{
public:
    TFileTypeHandlers(ISheetPackReader &reader, IProgramStarter &starter, IShellPrompts &prompts,
                      IBackupWindow *backup = nullptr);

    bool InstallSheetFile(const QString &path, bool silent) override;
    void OpenBackupForRestore(const QString &path) override;
    void ReplaceWarehouseData(const QString &path) override;

private:
    ISheetPackReader &m_reader;
    IProgramStarter &m_starter;
    IShellPrompts &m_prompts;
    IBackupWindow *m_backup;
};
