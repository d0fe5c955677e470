/*
 * Works out a customer's document folder from two text sources, the root folder and the customer
 * code, creating it on request and checking whether a tree folder is the same one. The code
 * becomes a path segment only after SafeName::make accepts it, and the user is told only when a
 * folder is really asked for. Free functions in Durvan pick the files tab's root folder, step up
 * to a parent folder, and screen names typed for new folders and renames.
 */
#include "documents/CustomerFolder.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

#include "explorer/ExplorerTabTexts.h"
#include "foundation/FileFunctions.h"
#include "foundation/SafeName.h"
#include "sheet/ShellPrompts.h"

using namespace Qt::Literals::StringLiterals;

TCustomerFolder::TCustomerFolder(TextSource rootFolder, TextSource customerCode, IShellPrompts &prompts)
    : m_rootFolder(std::move(rootFolder)), m_customerCode(std::move(customerCode)), m_prompts(prompts)
{
}

QString TCustomerFolder::customerFolder(bool tellUnsafeCode) const
{
    // An unset source counts as empty text, which the check below turns into "no folder".
    const QString root = Durvan::SetPathDelimiter(m_rootFolder ? m_rootFolder().trimmed() : QString(), true);
    const QString code = m_customerCode ? m_customerCode().trimmed() : QString();
    // A root of two characters or fewer, a root that is not an existing folder, or a blank code
    // all give an empty result with nothing said.
    if (root.size() <= 2 || !QFileInfo(root).isDir() || code.isEmpty())
        return {};
    // The code comes from the customer book: it becomes a folder only as a plain name.
    const Durvan::Result<SafeName> name = SafeName::make(code);
    if (!name.ok())
    {
        // Only GetCurRootFolder asks for the message; CheckRootFlder runs quietly.
        if (tellUnsafeCode)
            m_prompts.ShowMessage(name.error().message);
        return {};
    }
    return root + name.value().text() + u'/';
}

bool TCustomerFolder::GetCurRootFolder(QString &folder)
{
    const QString target = customerFolder(true);
    if (target.isEmpty())
        return false;
    // mkpath also succeeds when the folder already exists, so only a real failure to create it
    // reaches the message.
    if (!QDir().mkpath(target))
    {
        m_prompts.ShowMessage(Durvan::ExplorerTabTexts::CustomerFolderFailed());
        return false;
    }
    folder = target;
    return true;
}

bool TCustomerFolder::CheckRootFlder(const QString &treeFolder)
{
    const QString target = customerFolder(false);
    // The same folder reached by another way (a link, "..") is the same folder; letter case
    // makes another one.
    const auto canonical = [](const QString &path) {
        const QString resolved = QFileInfo(path).canonicalFilePath();
        // canonicalFilePath is empty for a path that does not exist, so cleanPath is used instead;
        // both drop a trailing "/", so "/x/c/" and "/x/c" compare equal.
        return resolved.isEmpty() ? QDir::cleanPath(path) : resolved;
    };
    // The comparison is case-sensitive, and a folder that is missing on disk never matches.
    return !target.isEmpty() && QFileInfo(target).isDir() && canonical(target) == canonical(treeFolder);
}

namespace Durvan
{
QString FilesTabRootFolder(const QString &customersRoot, const QString &fallback)
{
    const QString root = customersRoot.trimmed();
    // A folder written on another system ("D:\DurvanDocs") or a relative one would land wherever
    // the program was started.
    if (root.isEmpty() || !QDir::isAbsolutePath(root) || !QDir().mkpath(root))
        return fallback;
    // mkpath above has already created a missing root, so the path returned exists.
    return SetPathDelimiter(QDir::cleanPath(root), true);
}

QString ParentFolder(const QString &folder)
{
    QString path = folder;
    // Trailing slashes are removed first, so "/a/b/" gives "/a/" as "/a/b" does; a lone "/" is
    // kept.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(u'/');
    // No slash, or only a leading one: "a" and "/a" both give "/".
    if (slash <= 0)
        return u"/"_s;
    // Keeps the slash, so a relative "a/b" gives "a/".
    return path.left(slash + 1);
}

namespace
{
bool hasControlCharacter(const QString &name)
{
    // Characters below 32 and DEL (127) count as control characters.
    return std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 32 || c.unicode() == 127; });
}

bool namesParent(const QString &name)
{
    // Only a whole segment ".." counts: "a/../b" is caught, "a..b" is not.
    const QStringList parts = name.split(u'/');
    return parts.contains(u".."_s);
}
} // namespace

NewFolderName CheckNewFolderName(const QString &name)
{
    // Empty is checked before Reserved and Unsafe, so each name gets exactly one result.
    if (name.isEmpty())
        return NewFolderName::Empty;
    if (name.compare(u"durvan"_s, Qt::CaseInsensitive) == 0)
        return NewFolderName::Reserved;
    if (name.startsWith(u'/') || namesParent(name) || hasControlCharacter(name))
        return NewFolderName::Unsafe;
    return NewFolderName::Accepted;
}

bool IsAcceptableRename(const QString &name)
{
    return !name.isEmpty() && name != u"."_s && name != u".."_s && !name.contains(u'/') && !hasControlCharacter(name);
}
} // namespace Durvan
