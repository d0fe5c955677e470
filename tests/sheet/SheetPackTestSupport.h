#pragma once

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "foundation/QVFilePack.h"
#include "foundation/QVIniFile.h"
#include "sheet/QVDurvan.h"

using namespace Qt::Literals::StringLiterals;

// Small sheet packs made by the tests themselves.
namespace SheetPackTest
{
inline QByteArray TinyPng()
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The three entries every pack needs, then the given ones.
inline QByteArray PackWithEntries(const QString &config, const QList<std::pair<QString, QByteArray>> &entries,
                                  const QString &header = SHEET_PACK_HEADER)
{
    TQVFilePack pack;
    pack.setHeader(header);
    pack.AddFile(u"config.ini"_s, config.toUtf8());
    pack.AddFile(u"logo"_s, TinyPng());
    pack.AddFile(u"preview"_s, TinyPng());
    for (const auto &[name, bytes] : entries)
        pack.AddFile(name, bytes);
    return pack.SaveToBytes();
}

// `base` with one entry replaced, or added when it has none of that name.
inline QByteArray WithEntry(const QByteArray &base, const QString &name, const QByteArray &bytes)
{
    TQVFilePack pack;
    if (!pack.LoadFromBytes(base))
        return {};
    if (const int index = pack.GetFileIndex(name); index >= 0)
        pack.FileItems[index].Stream = bytes;
    else
        pack.AddFile(name, bytes);
    return pack.SaveToBytes();
}

struct ConfigKey
{
    QString section, key, value;
};

// `base` with some keys of its configuration set.
inline QByteArray WithConfigKeys(const QByteArray &base, const QList<ConfigKey> &keys)
{
    TQVFilePack pack;
    if (!pack.LoadFromBytes(base))
        return {};
    const int index = pack.GetFileIndex(u"config.ini"_s);
    if (index < 0)
        return {};
    TQVIniFiles config;
    config.LoadFromBytes(pack.FileItems.at(index).Stream);
    for (const ConfigKey &k : keys)
        config.WriteString(k.section, k.key, k.value);
    pack.FileItems[index].Stream = config.SaveToBytes();
    return pack.SaveToBytes();
}

// Writes a pack into the folder; its path, or empty when it could not be written.
inline QString WritePack(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

inline QByteArray PackBytes(const QString &config, bool withReport = true, const QString &header = SHEET_PACK_HEADER)
{
    if (!withReport)
        return PackWithEntries(config, {}, header);
    return PackWithEntries(config, {{u"report"_s, QByteArray("<report/>")}}, header);
}

inline void WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A sheet of one table (radif, sharh, count) and two end fields, for the document tests.
inline const QString DOCUMENT_SHEET = uR"([Info]
GID=TESTSHEET1
Groups=2
[Table]
Cols=3
name0=radif
name1=sharh
name2=count
[Table1]
Caption=second
Cols=2
name0=radif
name1=code
[EndCalcs]
Count=2
name0=takhfif
name1=pay
)"_s;
} // namespace SheetPackTest
