#include "shell/startup/FileTypeHandlers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>

#include "books/BankFile.h"
#include "foundation/DiskFull.h"
#include "foundation/DurvanDefines.h"
#include "foundation/FileFunctions.h"
#include "foundation/Logging.h"
#include "foundation/QVDateTimeUtils.h"
#include "foundation/Result.h"
#include "foundation/SafeName.h"
#include "foundation/SaveWhole.h"
#include "foundation/SettingsKeys.h"
#include "foundation/TrackedSaveFile.h"
#include "report/SheetReportLayout.h"
#include "sheet/InvoiceLoading.h"
#include "sheet/QVDurvan.h"
#include "sheet/ShellPrompts.h"
#include "shell/OptionsValues.h"
#include "shell/ShellTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const QString SHEET_EXTENSION = u".qvd"_s;
const QString WAREHOUSE_FILE_NAME = u"Data.qkdf"_s;
const QString PREVIOUS_WAREHOUSE_SUFFIX = u".old"_s;
// A found sheet file shorter than this is no real path.
constexpr qsizetype MIN_SHEET_PATH_LENGTH = 6;
// A stored database folder this short names none.
constexpr qsizetype MAX_UNSET_FOLDER_LENGTH = 3;
constexpr qint64 COPY_CHUNK = 1 << 20;

// The whole of source becomes target, or target stays as it was. The target's folder is made
// when missing.
Durvan::Result<void> copyWhole(QFile &source, const QString &target)
{
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder))
        return Durvan::makeError(1, u"cannot create %1"_s.arg(folder));
    Durvan::TrackedSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return Durvan::makeError(1, u"cannot write %1: %2"_s.arg(target, out.errorString()));
    while (!source.atEnd())
    {
        const QByteArray chunk = source.read(COPY_CHUNK);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
            return Durvan::makeError(1, u"cannot read %1: %2"_s.arg(source.fileName(), source.errorString()));
        if (out.write(chunk) != chunk.size())
            return Durvan::CannotWrite(target, {1, Durvan::RoomOr(out.errorString(), &out, folder, chunk.size())});
    }
    if (const Durvan::Result<void> saved = Durvan::CommitWhole(out); !saved)
        return Durvan::CannotWrite(target, saved.error());
    return {};
}

Durvan::Result<void> copyWhole(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return Durvan::makeError(1, u"cannot read %1: %2"_s.arg(source, in.errorString()));
    return copyWhole(in, target);
}
} // namespace

std::optional<TSheetPackInfo> TSheetPackFileReader::ReadSheetPack(const QString &path)
{
    const QFileInfo file(path);
    if (!file.isFile())
    {
        m_read.remove(path);
        return std::nullopt;
    }
    const qint64 size = file.size();
    const QDateTime changed = file.lastModified();
    if (const auto known = m_read.constFind(path);
        known != m_read.cend() && known->size == size && known->changed == changed)
        return known->info;
    ReadPack &read = m_read[path];
    read = ReadPack{size, changed, std::nullopt};
    TQVDurvan sheet;
    if (!sheet.ReadFromFile(path, true))
        return std::nullopt;
    const TConfigDataInfo &info = sheet.ConfigDataInfo;
    read.info =
        TSheetPackInfo{info.GID,     sheet.PageVersion, info.Name,  info.Aouther, info.PageSize,   info.Disc,
                       info.Version, info.Website,      info.Email, info.Groups,  sheet.LogoPng(), sheet.PreviewPng()};
    return read.info;
}

std::optional<TSheetPackProblem> TSheetPackFileReader::WholePackProblem(const QString &path)
{
    // The environment the program opens its sheets in: the print layout is parsed, not kept as
    // bytes, and the fonts are handed to Qt.
    const SheetEnvironment environment = Durvan::Report::SheetEnvironmentWithLayouts();
    TQVDurvan sheet(environment);
    if (Durvan::ReadSheetPack(sheet, path) == TSheetReadOutcome::Unreadable)
        return TSheetPackProblem{sheet.LoadError().isEmpty() ? u"the pack does not read whole"_s : sheet.LoadError(),
                                 sheet.RefusalMessage()};
    // Fonts go to the font database of a graphical process only; a process without one never
    // shows the sheet.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && !sheet.InstallFonts())
        return TSheetPackProblem{u"a font of the pack does not load"_s, {}};
    return std::nullopt;
}

bool TProgramStarter::StartAgain(const QStringList &arguments)
{
    return QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments);
}

namespace Durvan
{
bool UsableSheetId(const QString &gid)
{
    return SafeName::isValid(gid) && gid.trimmed() == gid;
}

std::optional<TInstalledSheet> FindInstalledSheet(ISheetPackReader &reader, const QString &gid)
{
    const QDir folder(GetSheetsFolder());
    const QStringList names = folder.entryList({u"*"_s + SHEET_EXTENSION}, QDir::Files, QDir::Name);
    for (const QString &name : names)
    {
        const QString path = folder.filePath(name);
        const std::optional<TSheetPackInfo> info = reader.ReadSheetPack(path);
        if (info && UsableSheetId(info->GID) && info->GID.compare(gid, Qt::CaseInsensitive) == 0)
            return TInstalledSheet{path, info->PageVersion};
    }
    return std::nullopt;
}

QString SheetPackDescription(const TSheetPackInfo &info)
{
    return info.Name + u'\n' + ShellTexts::SheetVersionLabel() + QString::number(info.PageVersion) + u'\n'
           + ShellTexts::SheetMakerLabel() + info.Aouther + u'\n' + ShellTexts::SheetPageSizeLabel() + info.PageSize
           + u'\n' + ShellTexts::SheetDescriptionLabel() + info.Disc;
}

QString ConfiguredWarehouseFile()
{
    TStoredOptions options;
    const Result<void> loaded = options.Load();
    if (!loaded.ok())
        qCWarning(lcShell) << "reading the options failed:" << loaded.error().message;
    const QString folder = options.DatabaseFolder().trimmed();
    const QString base = folder.size() > MAX_UNSET_FOLDER_LENGTH ? SetPathDelimiter(folder, true) : GetAppDataFolder();
    return base + WAREHOUSE_FILE_NAME;
}

bool ReadsAsWarehouseFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    // The reader takes whatever whole records it finds; a file of ours has nothing else, and
    // every record of it reads as goods.
    const Result<void> checked = CheckBankFile(path);
    if (!checked)
        qCWarning(lcShell) << checked.error().message;
    return checked.ok();
}
} // namespace Durvan

TFileTypeHandlers::TFileTypeHandlers(ISheetPackReader &reader, IProgramStarter &starter, IShellPrompts &prompts,
                                     IBackupWindow *backup)
    : m_reader(reader), m_starter(starter), m_prompts(prompts), m_backup(backup)
{
}

bool TFileTypeHandlers::InstallSheetFile(const QString &path, bool silent)
{
    namespace Texts = Durvan::ShellTexts;
    const std::optional<TSheetPackInfo> info = m_reader.ReadSheetPack(path);
    // The header alone does not make a sheet: a pack whose configuration is over a bound, or
    // whose layout or fonts do not load, would install and then fail every time it is opened.
    const std::optional<TSheetPackProblem> problem = m_reader.WholePackProblem(path);
    if (problem)
        qCWarning(lcShell) << "sheet pack refused:" << path << problem->detail;
    // The id names the sheet's settings file and is what every lookup and "/fgid:" go by (they
    // trim it): a pack without a usable one is as damaged as an unreadable one.
    if (!info || !Durvan::UsableSheetId(info->GID) || problem)
    {
        m_prompts.ShowMessage(Texts::WithSheetRefusal(Texts::SheetPackUnreadable(),
                                                      problem ? problem->refusal : QString()));
        return false;
    }
    const QString description = Durvan::SheetPackDescription(*info);

    const std::optional<Durvan::TInstalledSheet> installed = Durvan::FindInstalledSheet(m_reader, info->GID);
    if (installed && installed->PageVersion > info->PageVersion && !silent
        && !m_prompts.AskYesNo(Texts::NewerSheetInstalledQuestion()))
        return false;

    // An installed sheet is replaced in place; a new one gets a name that means nothing.
    const QString target = installed && installed->FileName.size() >= MIN_SHEET_PATH_LENGTH
                               ? installed->FileName
                               : Durvan::GetSheetsFolder()
                                     + Durvan::DateTimeToHexStamp(QDateTime::currentDateTime()).toLower()
                                     + SHEET_EXTENSION;
    // The installed copy itself, opened from the sheets folder: it is in place already, and its
    // settings stay the user's.
    const bool alreadyInPlace = QFileInfo(path).canonicalFilePath() == QFileInfo(target).canonicalFilePath();
    if (!alreadyInPlace)
    {
        const Durvan::Result<void> copied = copyWhole(path, target);
        if (!copied.ok())
        {
            qCWarning(lcShell) << "installing a sheet failed:" << copied.error().message;
            m_prompts.ShowMessage(Texts::SheetInstallErrorHeader() + Texts::SheetCopyFailed() + u'\n'
                                      + (Durvan::IsDiskFull(copied.error())
                                             ? copied.error().message
                                             : Texts::LeftToRight(copied.error().message)),
                                  Texts::ErrorCaption());
            return false;
        }
        // The sheet starts from its own defaults again. Removed only once the new sheet is in
        // place, so a failed install leaves the user's settings of the old one.
        const Durvan::Result<QString> settings = Durvan::SheetSettingsPath(info->GID);
        if (settings.ok() && QFileInfo::exists(settings.value()) && !QFile::remove(settings.value()))
            qCWarning(lcShell) << "could not remove the sheet's settings:" << settings.value();
    }

    if (!silent)
    {
        m_prompts.ShowMessage(Texts::SheetInstalledHeader() + description);
        if (!m_starter.StartAgain({u"/fgid:"_s + info->GID}))
            qCWarning(lcShell) << "could not start the program again for sheet" << info->GID;
    }
    return true;
}

void TFileTypeHandlers::OpenBackupForRestore(const QString &path)
{
    if (m_backup)
    {
        m_backup->ShowRestore(path);
        return;
    }
    namespace Texts = Durvan::ShellTexts;
    qCWarning(lcShell) << "no backup window to restore" << path;
    m_prompts.ShowMessage(Texts::BackupRestoreUnavailable() + u'\n' + Texts::LeftToRight(path));
}

void TFileTypeHandlers::ReplaceWarehouseData(const QString &path)
{
    namespace Texts = Durvan::ShellTexts;
    // Before anything is asked or moved: a file that is no warehouse would leave the user with
    // an empty or unreadable one.
    if (!Durvan::ReadsAsWarehouseFile(path))
    {
        qCWarning(lcShell) << "not a warehouse file:" << path;
        m_prompts.ShowMessage(Texts::NotAWarehouseFile());
        return;
    }
    // The file the program reads, wherever the options keep the databases.
    const QString target = Durvan::ConfiguredWarehouseFile();
    const bool hadOne = QFileInfo::exists(target);
    if (hadOne && !m_prompts.AskYesNo(Texts::ReplaceWarehouseQuestion(), Texts::ReplaceWarehouseCaption()))
        return;

    // Opened before anything moves, so an unreadable file changes nothing and the current file
    // itself can be given.
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
    {
        qCWarning(lcShell) << "cannot read the warehouse file" << path << source.errorString();
        m_prompts.ShowMessage(Texts::CannotCopyWarehouse());
        return;
    }

    const QString previous = target + PREVIOUS_WAREHOUSE_SUFFIX;
    if (hadOne)
    {
        // One previous file is kept: the one being replaced now.
        if ((QFileInfo::exists(previous) && !QFile::remove(previous)) || !QFile::rename(target, previous))
        {
            m_prompts.ShowMessage(Texts::CannotMoveOldWarehouse());
            return;
        }
    }
    const Durvan::Result<void> copied = copyWhole(source, target);
    if (!copied.ok())
    {
        qCWarning(lcShell) << "replacing the warehouse file failed:" << copied.error().message;
        // The user keeps a warehouse: the previous file goes back into its place.
        if (hadOne && !QFile::rename(previous, target))
            qCWarning(lcShell) << "could not put the previous warehouse file back:" << previous;
        m_prompts.ShowMessage(Durvan::WithDiskFull(Texts::CannotCopyWarehouse(), copied.error()));
    }
}
