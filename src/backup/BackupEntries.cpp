#include "backup/BackupEntries.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "backup/BackupTexts.h"
#include "backup/SqliteFile.h"
#include "foundation/CappedFileRead.h"
#include "foundation/DiskFull.h"
#include "foundation/DurvanDefines.h"
#include "foundation/QVFilePack.h"
#include "foundation/SafeName.h"
#include "foundation/SecretStore.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::BackupEntries
{
namespace
{
const QString TEMPLATE_PREFIX = u"QVDT"_s;
const QString TEMPLATE_EXTENSION = u".qvdt"_s;
const QString SETTINGS_EXTENSION = u".ini"_s;

// A pack keeps names as single-byte text of at most 20 characters, trimmed when read back, and
// finds them without regard to case.
bool fitsEntryName(const QString &name, const QSet<QString> &used)
{
    if (name.size() > TQVFilePack::NAME_SIZE || name.trimmed() != name || used.contains(name.toLower()))
        return false;
    for (const QChar c : name)
    {
        if (c.unicode() < 0x20 || c.unicode() > 0xFF)
            return false;
    }
    return true;
}

FileEntry entryFor(const QString &fileName, const QString &id, const QString &ending, QSet<QString> &used)
{
    FileEntry entry{fileName, id + ending, false};
    if (!fitsEntryName(entry.entryName, used))
    {
        entry.inManifest = true;
        int n = 1;
        do
            entry.entryName = u'~' + QString::number(n++) + ending;
        while (used.contains(entry.entryName.toLower()));
    }
    used.insert(entry.entryName.toLower());
    return entry;
}

QStringList plainFiles(const QString &folder, const QString &pattern)
{
    // Sorted by name, so two backups of the same profile hold their entries alike.
    QStringList names = QDir(folder).entryList({pattern}, QDir::Files | QDir::Readable, QDir::Name);
    names.removeIf([](const QString &name) { return name.startsWith(u'.') || !SafeName::isValid(name); });
    return names;
}

// The entry name without its ending, when it has it (in any case).
QString idOf(const QString &entryName, const QString &ending)
{
    if (entryName.size() <= ending.size() || !entryName.endsWith(ending, Qt::CaseInsensitive))
        return {};
    return entryName.left(entryName.size() - ending.size());
}
} // namespace

QList<ProfileFile> ProfileFiles(const BackupPaths &paths)
{
    namespace T = BackupTexts;
    const auto entry = [](const QString &name, const QString &path, Group group, bool database, const QString &restored,
                          const QString &notRestored, const QString &missing) {
        return ProfileFile{Carried::Entry, path, name, group, database, restored, notRestored, missing};
    };
    const auto family = [](Carried carried, const QString &pattern) {
        ProfileFile file;
        file.carried = carried;
        file.path = pattern;
        return file;
    };
    const auto leftOut = [&family](const QString &pattern) { return family(Carried::LeftOut, pattern); };
    const QString &data = paths.appDataFolder;
    QList<ProfileFile> table{
        entry(u"Options.ini"_s, data + u"Options.ini"_s, Group::Settings, false, T::SettingsRestored,
              T::SettingsNotRestored, T::SettingsNotInProfile),
        entry(u"Service.SMS.ini"_s, data + u"Service.SMS.ini"_s, Group::Settings, false, T::SmsRestored,
              T::SmsNotRestored, T::SmsNotInProfile),
        entry(u"Data.qkdf"_s, paths.warehouseFile, Group::WarehouseAndCustomers, false, T::WarehouseRestored,
              T::WarehouseNotRestored, T::WarehouseNotInProfile),
        entry(u"qdata.db3"_s, paths.customerDb, Group::WarehouseAndCustomers, true, T::CustomersRestored,
              T::CustomersNotRestored, T::CustomersNotInProfile),
        entry(TAX_QUEUE_ENTRY, paths.taxDb, Group::WarehouseAndCustomers, true, T::TaxRestored, T::TaxNotRestored,
              T::TaxNotInProfile),
        // The goods ids typed in the tax editor belong with the goods. Packs of older builds and
        // profiles that never used the editor have none, which is nothing to say.
        entry(TAX_GOODS_IDS_FILE, data + TAX_GOODS_IDS_FILE, Group::WarehouseAndCustomers, false,
              T::TaxGoodsIdsRestored, T::TaxGoodsIdsNotRestored, {}),
        family(Carried::SheetSettings, paths.settingsFolder + u"*.ini"_s),
        entry(u"Templates.ini"_s, paths.templatesFolder + u"Templates.ini"_s, Group::Templates, false,
              T::TemplatesRestoring, T::TemplatesNotRestored, T::TemplatesNotInProfile),
        family(Carried::Templates, paths.templatesFolder + TEMPLATE_PREFIX + u'*' + TEMPLATE_EXTENSION),
        // The sheets: installed by the program itself, or brought by their own packs.
        leftOut(data + u"Durvans/*"_s),
        leftOut(data + u"tmp/*"_s),
        // A restore's own journal, what it keeps to undo itself, and its files on their way in
        // or out.
        leftOut(data + u"Restore.journal"_s),
        leftOut(data + u"Restore.secrets*"_s),
        leftOut(data + u"*.restore-new"_s),
        leftOut(data + u"*.restore-old"_s),
    };
    for (const QString &database : {paths.customerDb, paths.taxDb})
    {
        // What SQLite keeps beside a database is in the consistent copy the backup reads.
        for (const QString &side : {u"-wal"_s, u"-shm"_s, u"-journal"_s})
            table.append(leftOut(database + side));
    }
    // Whose program holds the queue: the running one's alone.
    table.append(leftOut(paths.taxDb + u".lock"_s));
    return table;
}

const ProfileFile *ProfileFileOf(const QList<ProfileFile> &table, const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    for (const ProfileFile &row : table)
    {
        if (row.path.isEmpty())
            continue;
        const QString pattern = QDir::cleanPath(row.path);
        // "*" stands for any text, "/" included; everything else is itself.
        const bool matches =
            pattern.contains(u'*')
                ? QRegularExpression(QRegularExpression::anchoredPattern(
                                         QRegularExpression::escape(pattern).replace(u"\\*"_s, u".*"_s)))
                      .match(clean)
                      .hasMatch()
                : pattern == clean;
        if (matches)
            return &row;
    }
    return nullptr;
}

QList<NamedEntry> NamedEntries(const BackupPaths &paths)
{
    QList<NamedEntry> named = ProfileFiles(paths);
    named.removeIf([](const ProfileFile &file) { return file.carried != Carried::Entry; });
    return named;
}

bool Chosen(Group group, const RestoreChoice &choice)
{
    switch (group)
    {
    case Group::Settings:
        return choice.settings;
    case Group::WarehouseAndCustomers:
        return choice.warehouseAndCustomers;
    case Group::Templates:
        return choice.templates;
    case Group::SheetSettings:
        return choice.sheetSettings;
    }
    return false;
}

QList<FileEntry> SheetSettingsFiles(const QString &folder, QSet<QString> &usedNames)
{
    QList<FileEntry> entries;
    for (const QString &name : plainFiles(folder, u"*.ini"_s))
        entries.append(entryFor(name, idOf(name, SETTINGS_EXTENSION), SHEET_SETTINGS_ENDING, usedNames));
    return entries;
}

QList<FileEntry> TemplateFiles(const QString &folder, QSet<QString> &usedNames)
{
    QList<FileEntry> entries;
    for (const QString &name : plainFiles(folder, TEMPLATE_PREFIX + u'*' + TEMPLATE_EXTENSION))
    {
        const QString id = idOf(name, TEMPLATE_EXTENSION).mid(TEMPLATE_PREFIX.size());
        entries.append(entryFor(name, id, TEMPLATE_ENDING, usedNames));
    }
    return entries;
}

QString SheetSettingsFileOf(const QString &entryName, const QHash<QString, QString> &manifest)
{
    const QString id = idOf(entryName, SHEET_SETTINGS_ENDING);
    const QString name = manifest.contains(entryName) ? manifest.value(entryName) : id + SETTINGS_EXTENSION;
    // A hidden name never comes from a backup, which passes such files over.
    if (id.isEmpty() || !name.endsWith(SETTINGS_EXTENSION) || name.size() <= SETTINGS_EXTENSION.size()
        || name.startsWith(u'.') || !SafeName::isValid(name))
        return {};
    return name;
}

QString TemplateFileOf(const QString &entryName, const QHash<QString, QString> &manifest)
{
    const QString id = idOf(entryName, TEMPLATE_ENDING);
    const QString name =
        manifest.contains(entryName) ? manifest.value(entryName) : TEMPLATE_PREFIX + id + TEMPLATE_EXTENSION;
    if (id.isEmpty() || !name.startsWith(TEMPLATE_PREFIX) || !name.endsWith(TEMPLATE_EXTENSION)
        || !SafeName::isValid(name))
        return {};
    return name;
}

QByteArray ManifestBytes(const QList<FileEntry> &entries)
{
    QByteArray bytes;
    for (const FileEntry &entry : entries)
    {
        if (entry.inManifest)
            bytes += entry.entryName.toUtf8() + '\t' + entry.fileName.toUtf8() + '\n';
    }
    return bytes;
}

QHash<QString, QString> ParseManifest(const QByteArray &bytes)
{
    QHash<QString, QString> manifest;
    for (const QByteArray &line : bytes.split('\n'))
    {
        const qsizetype tab = line.indexOf('\t');
        if (tab > 0)
            manifest.insert(QString::fromUtf8(line.left(tab)), QString::fromUtf8(line.mid(tab + 1)));
    }
    return manifest;
}

qint64 EntryLimit(const QString &entryName)
{
    const QString name = entryName.toLower();
    // The warehouse holds at most 250,000 goods of at most 2,840 bytes each.
    if (name == u"data.qkdf"_s)
        return 768 * MEGABYTE;
    if (name == u"qdata.db3"_s || name == u"qtax.db3"_s)
        return BACKUP_PACK_SIZE_LIMIT;
    if (name.endsWith(TEMPLATE_ENDING))
        return DOCUMENT_SIZE_LIMIT;
    if (name == MANIFEST_ENTRY.toLower())
        return MEGABYTE;
    // Settings files, the secrets, and anything a later build may add.
    return SETTINGS_ENTRY_LIMIT;
}

QSet<QString> SecretNamesIn(const QByteArray &iniBytes)
{
    QSet<QString> names;
    for (const QString &line : QString::fromUtf8(iniBytes).split(u'\n'))
    {
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString value = line.mid(equals + 1).trimmed();
        if (IsSecretReference(value))
            names.insert(SecretNameOfReference(value));
    }
    return names;
}

QByteArray WithoutSecretReferences(const QByteArray &iniBytes, const QSet<QString> &names)
{
    QList<QByteArray> lines = iniBytes.split('\n');
    for (QByteArray &line : lines)
    {
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QString value = QString::fromUtf8(line.mid(equals + 1)).trimmed();
        if (IsSecretReference(value) && names.contains(SecretNameOfReference(value)))
            line = line.left(equals + 1) + (line.endsWith('\r') ? QByteArray("\r") : QByteArray());
    }
    return lines.join('\n');
}

Result<QSet<QString>> SecretNamesInQueue(const QByteArray &databaseImage)
{
    // Each row's data is the queued pack as JSON; only its key field names a secret, whatever
    // the invoice's own texts hold. SQLite picks that field out of each row itself, several times
    // quicker than reading every pack whole here; a row that is no JSON at all stops it, and then
    // the rows are read one by one.
    Result<QList<QByteArray>> keys =
        QueryDatabaseImage(databaseImage, "SELECT DISTINCT json_extract(CAST(data AS TEXT), '$.PrivateKey') FROM sends",
                           "sends");
    if (!keys)
    {
        const Result<QList<QByteArray>> rows = QueryDatabaseImage(databaseImage, "SELECT data FROM sends", "sends");
        if (!rows)
            return rows.error();
        QList<QByteArray> found;
        for (const QByteArray &row : rows.value())
            found.append(QJsonDocument::fromJson(row).object().value(u"PrivateKey"_s).toString().toUtf8());
        keys = found;
    }
    QSet<QString> names;
    for (const QByteArray &value : keys.value())
    {
        const QString key = QString::fromUtf8(value);
        if (IsSecretReference(key) && IsValidSecretName(SecretNameOfReference(key)))
            names.insert(SecretNameOfReference(key));
    }
    return names;
}

QByteArray SecretsBytes(const QHash<QString, QByteArray> &secrets)
{
    QJsonObject object;
    for (auto it = secrets.cbegin(); it != secrets.cend(); ++it)
        object.insert(it.key(), QString::fromLatin1(it.value().toBase64()));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QHash<QString, QByteArray> ParseSecrets(const QByteArray &bytes)
{
    QHash<QString, QByteArray> secrets;
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
    {
        if (IsValidSecretName(it.key()) && it.value().isString())
            secrets.insert(it.key(), QByteArray::fromBase64(it.value().toString().toLatin1()));
    }
    return secrets;
}

QString DatabaseNotTaken(const QString &fileName, const Error &failure, const QString &otherwise)
{
    if (IsDatabaseDamaged(failure))
        return BackupTexts::DatabaseDamagedNotTaken + fileName + u'\n' + FailureDetailLine(failure.message);
    if (failure.message == DISK_FULL_TEXT)
        return BackupTexts::DatabaseNotRead + fileName + u'\n' + DISK_FULL_TEXT;
    return otherwise + failure.message;
}

bool LiesIn(const QString &path, const QString &folder)
{
    const QFileInfo info(path);
    return !info.fileName().isEmpty()
           && QDir::cleanPath(info.absolutePath()) == QDir::cleanPath(QDir(folder).absolutePath());
}
} // namespace Durvan::BackupEntries
