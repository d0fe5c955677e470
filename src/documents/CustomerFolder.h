#pragma once

#include <functional>

#include <QString>

class IShellPrompts;

// The folder of the invoice's customer: the customers' root folder of the options plus the
// customer code. The files tab goes there and colours its button by whether it shows it.
class ICustomerFolder
{
public:
    virtual ~ICustomerFolder() = default;
    // The customer's folder, created when missing, with a trailing "/". False when there is no
    // root folder or no customer code (nothing is said), or when the folder cannot be made (the
    // user is told).
    virtual bool GetCurRootFolder(QString &folder) = 0;
    // Whether the tree's folder is the customer's folder.
    virtual bool CheckRootFlder(const QString &treeFolder) = 0;
};

// The program's own customer folder until the document commands settle it: the root folder and
// the customer code come from the functions it is given.
class TCustomerFolder final : public ICustomerFolder
{
public:
    using TextSource = std::function<QString()>;

    TCustomerFolder(TextSource rootFolder, TextSource customerCode, IShellPrompts &prompts);

    bool GetCurRootFolder(QString &folder) override;
    bool CheckRootFlder(const QString &treeFolder) override;

private:
    // The folder the customer's files belong in, or empty when there is none to speak of.
    QString customerFolder(bool tellUnsafeCode) const;

    TextSource m_rootFolder;
    TextSource m_customerCode;
    IShellPrompts &m_prompts;
};

namespace Durvan
{
// The root of the files tab: the customers' folder of the options (the one the first-run wizard
// asks for), made when missing, with a trailing "/". `fallback` when the options name none, or
// none that is a full path here, or it cannot be made.
QString FilesTabRootFolder(const QString &customersRoot, const QString &fallback);

// The parent of a folder: "/a/b" gives "/a/", "/a" gives "/".
QString ParentFolder(const QString &folder);

enum class NewFolderName
{
    Accepted,
    Empty,
    Reserved, // the folder saving into a customer's folder makes by itself
    Unsafe,   // "..", a leading "/" or a control character
};
// The name typed for a new folder, trimmed. It may name missing levels ("a/b").
NewFolderName CheckNewFolderName(const QString &name);
// A new name for a file or folder stays in its folder: a plain name only.
bool IsAcceptableRename(const QString &name);
} // namespace Durvan
