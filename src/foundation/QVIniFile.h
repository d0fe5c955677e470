#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "foundation/Result.h"

class QIODevice;

// A whole INI file kept in memory, always UTF-8. Single values are read and written with a
// Boolean result instead of an exception; whole files and streams report failure as a Result.
// Nothing reaches the disk before SaveToFile or SaveToStream.
class TQVIniFiles
{
public:
    // Reads FileName when it exists (a missing or unreadable file starts empty).
    explicit TQVIniFiles(const QString &FileName = QString());
    ~TQVIniFiles();
    TQVIniFiles(const TQVIniFiles &) = default;
    TQVIniFiles &operator=(const TQVIniFiles &) = default;

    const QString &FileName() const { return FFileName; }
    void Clear();

    // Loading replaces the whole content; a failed load keeps the old content.
    Durvan::Result<void> LoadFromFile(const QString &FileName);
    Durvan::Result<void> LoadFromStream(QIODevice &Stream);
    void LoadFromBytes(const QByteArray &Bytes);
    void LoadFromText(const QString &Text);

    // The file is replaced whole or not at all; UTF-8 with a byte-order mark.
    Durvan::Result<void> SaveToFile(const QString &FileName) const;
    Durvan::Result<void> SaveToStream(QIODevice &Stream) const;
    QByteArray SaveToBytes() const;
    QString SaveToText() const;

    bool ReadSection(const QString &Section, QStringList &Values) const;
    QStringList Sections() const;
    bool ReadString(const QString &Section, const QString &Key, const QString &DefValue, QString &Value) const;
    bool ReadBool(const QString &Section, const QString &Key, bool DefValue, bool &Value) const;
    bool ReadInteger(const QString &Section, const QString &Key, qint32 DefValue, qint32 &Value) const;
    bool ReadDouble(const QString &Section, const QString &Key, double DefValue, double &Value) const;

    bool WriteString(const QString &Section, const QString &Key, const QString &Value);
    bool WriteBool(const QString &Section, const QString &Key, bool Value);
    bool WriteInteger(const QString &Section, const QString &Key, qint32 Value);
    bool WriteDouble(const QString &Section, const QString &Key, double Value);

    bool SectionExist(const QString &Section) const;
    // Removes the section with all its keys; false when there was none.
    bool EraseSection(const QString &Section);
    bool KeyExist(const QString &Section, const QString &Key) const;

private:
    struct Line
    {
        QString key;
        QString value;
        bool hasValue = true; // false for a line without "=", kept as it stood
    };
    struct Section
    {
        QString name;
        QList<Line> lines;
        // The first valued line of each key, by its case-folded name: a sheet asks for thousands
        // of keys of one section, and a scan per key would make that quadratic.
        QHash<QString, qsizetype> keys;
    };

    const Section *findSection(const QString &name) const;
    const Line *findLine(const QString &section, const QString &key) const;
    void indexSections();
    static void addLine(Section &section, Line line);

    QString FFileName;
    QList<Section> FMemIni;
    // The first section of each name, case-folded.
    QHash<QString, qsizetype> FSections;
};

namespace Durvan
{
// The text conversions the INI reader uses, shared with the settings stores.
// A decimal integer, or hexadecimal after "$" or "0x"; eight hex digits wrap to a negative value.
bool IniTextToInt(const QString &text, qint32 &value);
// A number (0 is false, any other true) or "True"/"False" in any letter case.
bool IniTextToBool(const QString &text, bool &value);
// A decimal number with "." as the decimal separator.
bool IniTextToDouble(const QString &text, double &value);
// General notation, up to 15 significant digits, "." as the decimal separator.
QString IniDoubleToText(double value);

// One value straight from a file; a missing file reads as empty. False (Value unchanged) only
// when the file exists but cannot be read.
bool ReadIniValue(const QString &FileName, const QString &Section, const QString &Key, const QString &Default,
                  QString &Value);
bool IniValueExists(const QString &FileName, const QString &Section, const QString &Key);
} // namespace Durvan
