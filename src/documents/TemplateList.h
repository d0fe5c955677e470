#pragma once

#include <functional>
#include <optional>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "foundation/Result.h"

// The templates of one sheet, as "Templates.ini" in the templates folder lists them: a section
// per sheet id with the default's index, the names and the file names (joined by ","). The file
// is UTF-8 without a byte-order mark and is always written whole, other sheets' sections kept.
class TemplateList
{
public:
    // Saves the current invoice as a template file under that full path; false once it has told
    // the user why it could not (the document's save names a full disk itself).
    using TemplateSaver = std::function<bool(const QString &path)>;
    using Clock = std::function<QDateTime()>;

    enum class Refusal
    {
        None,
        NameLength,     // empty after trimming, or longer than MaxNameLength
        NameCharacters, // "," or "=", which the list's format cannot hold, or a control character
        NameTaken,
        NotSaved,
        // The saver failed and has told the user why: RefusalText is empty, nothing more is said.
        SaverTold,
        NothingSelected,
        FileMissing,
        ListNotWritten,
    };
    static constexpr qsizetype MaxNameLength = 30;

    TemplateList(QString folder, QString sheetId, Clock clock = &QDateTime::currentDateTime);

    // Reads the sheet's section again (another program may have changed it). A missing file is an
    // empty list.
    void ReadList();
    Durvan::Result<void> WriteList() const;

    const QStringList &names() const { return m_names; }
    int defaultIndex() const { return m_default; }
    // The popup's lines: "*" before the default, " " and the name; one line saying there are
    // none for an empty list.
    QStringList lines() const;
    // The template file of an entry, or nothing when its stored name is not a plain file name.
    std::optional<QString> filePath(int index) const;
    // The file of the default template when it exists.
    std::optional<QString> defaultFile() const;

    // Adds the current invoice under a new name. The message for a refusal is RefusalText().
    Refusal NewTemplate(const QString &name, const TemplateSaver &save);
    // The file a template opens from; FileMissing when it is gone.
    Refusal FileOf(int index, QString &path) const;
    // Makes an entry the default, or clears the default when it already is.
    Refusal ToggleDefault(int index);
    // Removes an entry and its file, which must lie in the templates folder.
    Refusal Remove(int index);

    static QString RefusalText(Refusal refusal);
    QString listPath() const { return m_listPath; }
    // Another list file than the folder's own (durvan-tool reads any file it is given).
    void setListPath(const QString &path) { m_listPath = path; }

private:
    bool validIndex(int index) const;

    QString m_folder;
    QString m_sheetId;
    QString m_listPath;
    Clock m_clock;
    int m_default = -1;
    QStringList m_names;
    QStringList m_files;
};

namespace Durvan
{
// The default template file of a sheet, when there is one and its file exists. Nothing is
// shown and nothing written.
std::optional<QString> GetDefaultTemplateFile(const QString &templatesFolder, const QString &sheetId);
} // namespace Durvan
