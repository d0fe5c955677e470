/*
 * Keeps one sheet's template entries in memory and in the list file that all sheets share.
 * ReadList loads the sheet's section. The editing methods change the members and then call
 * WriteList, which reloads the whole file, replaces only this sheet's three keys and saves it
 * whole, so the other sections survive. A change that cannot be written is rolled back in memory,
 * and NewTemplate also deletes the file it had saved. Names and file names are parallel
 * comma-joined lists, and a file name is checked with SafeName before it becomes a path.
 */
#include "documents/TemplateList.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "documents/DocumentTexts.h"
#include "foundation/QVDateTimeUtils.h"
#include "foundation/QVIniFile.h"
#include "foundation/SafeName.h"
#include "foundation/SaveWhole.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const QString LIST_FILE = u"Templates.ini"_s;
const QString DEFAULT_KEY = u"Default"_s;
const QString NAMES_KEY = u"Names"_s;
const QString FILES_KEY = u"Files"_s;
const QString EXTENSION = u".qvdt"_s;
const QChar SEPARATOR = u',';

QStringList splitList(const QString &text)
{
    // An empty value gives an empty list rather than a list holding one empty entry.
    return text.isEmpty() ? QStringList() : text.split(SEPARATOR);
}

bool hasForbiddenCharacter(const QString &name)
{
    // Commas and equals signs would break the stored list or its key, and control characters
    // (below 32, and 127) are refused as well.
    return std::any_of(name.cbegin(), name.cend(),
                       [](QChar c) { return c == u',' || c == u'=' || c.unicode() < 32 || c.unicode() == 127; });
}

Durvan::Result<void> loadList(const QString &path, TQVIniFiles &ini)
{
    // A missing list is empty; an unreadable one must not be replaced by one sheet's section.
    if (!QFile::exists(path))
        return {};
    return ini.LoadFromFile(path);
}
} // namespace

TemplateList::TemplateList(QString folder, QString sheetId, Clock clock)
    : m_folder(std::move(folder)), m_sheetId(std::move(sheetId)), m_clock(std::move(clock))
{
    // A trailing "/" is added so that file names can be appended directly. An empty folder stays
    // empty, and the list path is then the bare file name.
    if (!m_folder.isEmpty() && !m_folder.endsWith(u'/'))
        m_folder += u'/';
    m_listPath = m_folder + LIST_FILE;
}

void TemplateList::ReadList()
{
    TQVIniFiles ini;
    (void)loadList(listPath(), ini); // an unreadable list shows as empty
    QString names;
    QString files;
    (void)ini.ReadInteger(m_sheetId, DEFAULT_KEY, -1, m_default);
    (void)ini.ReadString(m_sheetId, NAMES_KEY, QString(), names);
    (void)ini.ReadString(m_sheetId, FILES_KEY, QString(), files);
    // Names and files may differ in length when the file was edited by hand; filePath and
    // NewTemplate allow for a shorter files list.
    m_names = splitList(names);
    m_files = splitList(files);
}

Durvan::Result<void> TemplateList::WriteList() const
{
    // The folder is made first so that the save can create the list file in it.
    if (!QDir().mkpath(m_folder))
        return Durvan::makeError(1, u"folder %1 cannot be made"_s.arg(m_folder));
    TQVIniFiles ini;
    // The file is read fresh rather than reused from ReadList, so sections changed since by
    // another popup or program keep their current content. A load error is returned as it is, and
    // the file is then not overwritten.
    if (Durvan::Result<void> loaded = loadList(listPath(), ini); !loaded)
        return loaded;
    (void)ini.WriteInteger(m_sheetId, DEFAULT_KEY, m_default);
    (void)ini.WriteString(m_sheetId, NAMES_KEY, m_names.join(SEPARATOR));
    (void)ini.WriteString(m_sheetId, FILES_KEY, m_files.join(SEPARATOR));
    // Errors are numbered 1 for the folder and 2 for the save; a failed load keeps its own error.
    if (const Durvan::Result<void> saved = Durvan::SaveFileWhole(listPath(), ini.SaveToText().toUtf8()); !saved)
        return Durvan::makeError(2, saved.error().message);
    return {};
}

QStringList TemplateList::lines() const
{
    if (m_names.isEmpty())
        return {Durvan::DocumentTexts::NothingFound};
    QStringList result;
    for (int i = 0; i < m_names.size(); ++i)
        result.append((i == m_default ? u"*"_s : QString()) + u' ' + m_names.at(i));
    return result;
}

bool TemplateList::validIndex(int index) const
{
    return index >= 0 && index < m_names.size();
}

std::optional<QString> TemplateList::filePath(int index) const
{
    // value() yields an empty string instead of failing for an index beyond the files list, as
    // when the list holds fewer files than names.
    const QString file = m_files.value(index).trimmed();
    // The list is outside input: an entry names a file in the templates folder or nothing.
    if (!validIndex(index) || !SafeName::isValid(file))
        return std::nullopt;
    return m_folder + file + EXTENSION;
}

std::optional<QString> TemplateList::defaultFile() const
{
    // A default of -1, or one past the end after outside edits, fails the index check inside
    // filePath.
    const std::optional<QString> path = filePath(m_default);
    if (!path || !QFileInfo(*path).isFile())
        return std::nullopt;
    return path;
}

TemplateList::Refusal TemplateList::NewTemplate(const QString &name, const TemplateSaver &save)
{
    const QString trimmed = name.trimmed();
    // The length is counted after trimming, so "  ab  " counts as two characters.
    if (trimmed.isEmpty() || trimmed.size() > MaxNameLength)
        return Refusal::NameLength;
    if (hasForbiddenCharacter(trimmed))
        return Refusal::NameCharacters;
    // The comparison ignores case and spaces around stored names, so "Offer" is refused when
    // "offer " is listed.
    const bool taken = std::any_of(m_names.cbegin(), m_names.cend(), [&trimmed](const QString &other) {
        return other.trimmed().compare(trimmed, Qt::CaseInsensitive) == 0;
    });
    if (taken)
        return Refusal::NameTaken;
    // The file name is built from the clock, not from the user's name, so the name's characters
    // never reach the path.
    const QString file = Durvan::MakeTimestampName(u"QVDT"_s, m_clock());
    const QString path = m_folder + file + EXTENSION;
    // A missing saver counts as not saved and gets the general message.
    if (!QDir().mkpath(m_folder) || !save)
        return Refusal::NotSaved;
    // A second message after the saver's own (about access, after one that said the disk is
    // full) would only contradict it.
    if (!save(path))
        return Refusal::SaverTold;
    m_names.append(trimmed);
    // A list that lost entries of its own may hold fewer files than names: the new file goes
    // beside its name.
    while (m_files.size() < m_names.size() - 1)
        m_files.append(QString());
    m_files.append(file);
    // Undoing the append and deleting the saved file leaves memory and disk as they were before
    // the call.
    if (!WriteList())
    {
        m_names.removeLast();
        m_files.removeLast();
        QFile::remove(path);
        return Refusal::ListNotWritten;
    }
    return Refusal::None;
}

TemplateList::Refusal TemplateList::FileOf(int index, QString &path) const
{
    if (!validIndex(index))
        return Refusal::NothingSelected;
    const std::optional<QString> file = filePath(index);
    if (!file || !QFileInfo(*file).isFile())
        return Refusal::FileMissing;
    path = *file;
    return Refusal::None;
}

TemplateList::Refusal TemplateList::ToggleDefault(int index)
{
    if (!validIndex(index))
        return Refusal::NothingSelected;
    const int before = m_default;
    // Toggling the current default clears it to -1.
    m_default = m_default == index ? -1 : index;
    if (!WriteList())
    {
        m_default = before;
        return Refusal::ListNotWritten;
    }
    return Refusal::None;
}

TemplateList::Refusal TemplateList::Remove(int index)
{
    if (!validIndex(index))
        return Refusal::NothingSelected;
    const std::optional<QString> file = filePath(index);
    // The copies restore every member if the write fails.
    const QStringList names = m_names;
    const QStringList files = m_files;
    const int before = m_default;
    m_names.removeAt(index);
    // The files list may be shorter than the names list, so it loses an entry only when it has one
    // at that index.
    if (index < m_files.size())
        m_files.removeAt(index);
    // The default follows its entry: removing index 1 while the default is 3 makes it 2, and
    // removing the default itself clears it.
    if (m_default == index)
        m_default = -1;
    else if (m_default > index)
        --m_default;
    if (!WriteList())
    {
        m_names = names;
        m_files = files;
        m_default = before;
        return Refusal::ListNotWritten;
    }
    // The file goes only once the list no longer names it.
    if (file && QFileInfo(*file).isFile())
        QFile::remove(*file);
    return Refusal::None;
}

QString TemplateList::RefusalText(Refusal refusal)
{
    using namespace Durvan::DocumentTexts;
    switch (refusal)
    {
    case Refusal::None:
    // The saver has already told the user why it failed, so no text is added.
    case Refusal::SaverTold:
        return {};
    case Refusal::NameLength:
        return TemplateNameLength;
    case Refusal::NameCharacters:
        return TemplateNameCharacters;
    case Refusal::NameTaken:
        return TemplateNameTaken;
    case Refusal::NotSaved:
    case Refusal::ListNotWritten:
        return TemplateNotSaved;
    case Refusal::NothingSelected:
        return NothingFound;
    case Refusal::FileMissing:
        return TemplateFileMissing;
    }
    // Reached only for a value outside the enum.
    return {};
}

namespace Durvan
{
std::optional<QString> GetDefaultTemplateFile(const QString &templatesFolder, const QString &sheetId)
{
    // Without a sheet id there is no section to read.
    if (sheetId.isEmpty())
        return std::nullopt;
    TemplateList list(templatesFolder, sheetId);
    list.ReadList();
    return list.defaultFile();
}
} // namespace Durvan
