/*
 * Saves the home and XDG variables, then points them at subfolders of a fresh temporary folder;
 * the subfolders are made first so code that opens them finds them there. The destructor writes
 * the saved values back.
 */
#include "support/TempHome.h"

#include <QDir>
#include <QStandardPaths>

namespace DurvanTest
{
TempHome::TempHome()
    : m_oldHome(qgetenv("HOME")), m_oldDataHome(qgetenv("XDG_DATA_HOME")), m_oldConfigHome(qgetenv("XDG_CONFIG_HOME")),
      m_oldDocuments(qgetenv("XDG_DOCUMENTS_DIR"))
{
    const QByteArray root = QFile::encodeName(m_dir.path());
    QDir(m_dir.path()).mkpath(QStringLiteral(".local/share"));
    QDir(m_dir.path()).mkpath(QStringLiteral(".config"));
    QDir(m_dir.path()).mkpath(QStringLiteral("Documents"));
    qputenv("HOME", root);
    qputenv("XDG_DATA_HOME", root + "/.local/share");
    qputenv("XDG_CONFIG_HOME", root + "/.config");
    qputenv("XDG_DOCUMENTS_DIR", root + "/Documents");
}

TempHome::~TempHome()
{
    // This runs before m_dir is destroyed, since members are destroyed only after the destructor
    // body.
    qputenv("HOME", m_oldHome);
    qputenv("XDG_DATA_HOME", m_oldDataHome);
    qputenv("XDG_CONFIG_HOME", m_oldConfigHome);
    qputenv("XDG_DOCUMENTS_DIR", m_oldDocuments);
}
} // namespace DurvanTest
