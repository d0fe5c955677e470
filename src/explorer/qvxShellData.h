#pragma once

#include <QHash>
#include <QImage>
#include <QString>

// The type name and icon the desktop gives a kind of file.
struct TQVXShellData
{
    QString Description;
    QImage Icon;
};

// Icons and type names per MIME type and icon size, fetched once: folders, files without
// extension and each kind of file get their own. The desktop's icon theme is asked first; where
// it has none, the program draws its own.
class TQVXShellDatas
{
public:
    TQVXShellData GetData(const QString &mimeName, int iconHeight);
    void clear() { m_cache.clear(); }
    qsizetype count() const { return m_cache.size(); }

private:
    QHash<QString, TQVXShellData> m_cache;
};

// The program's own icon for a MIME type: a folder, or a page with a coloured band.
QImage DrawnFileIcon(const QString &mimeName, int size);
