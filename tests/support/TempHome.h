#pragma once

#include <QString>
#include <QTemporaryDir>

namespace DurvanTest
{
// Points HOME, XDG_DATA_HOME, XDG_CONFIG_HOME and the documents folder at a fresh temporary
// folder for as long as it lives, and puts the old values back afterwards.
class TempHome
{
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome &) = delete;
    TempHome &operator=(const TempHome &) = delete;

    QString path() const { return m_dir.path(); }
    // A path inside the temporary folder.
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome;
    QByteArray m_oldDataHome;
    QByteArray m_oldConfigHome;
    QByteArray m_oldDocuments;
};
} // namespace DurvanTest
