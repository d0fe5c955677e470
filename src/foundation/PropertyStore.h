#pragma once

#include <optional>

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "foundation/Result.h"
#include "foundation/SettingsKeys.h"

class QObject;
class TQVIniFiles;

namespace Durvan
{
// A string list as a section of a settings file keeps it: "Key_Count", then the lines
// "Key[0]" .. "Key[n-1]". Nothing when the file gives no positive count; a count promises no
// more lines than the section holds.
QString IniListCountKey(const QString &key);
QString IniListLineKey(const QString &key, qsizetype index);
std::optional<QStringList> ReadIniList(const TQVIniFiles &ini, const QString &section, const QString &key);
bool WriteIniList(TQVIniFiles &ini, const QString &section, const QString &key, const QStringList &lines);
} // namespace Durvan

// Saves and loads chosen properties of named objects into one section of a UTF-8 INI file under
// the keys "Component.Property". Only properties the objects declare (Q_PROPERTY) are reachable.
// Values: integers and indexes in decimal, Booleans and enumerations by name, floating-point
// numbers in general notation, text unchanged, string lists as "Key_Count" and "Key[i]".
class PropertyStore
{
public:
    // What happens to an item whose key is missing from the file.
    enum class MissingKeys
    {
        KeepCurrent,    // the control keeps what it shows
        RestoreDefault, // the control returns to its default first (per-sheet files)
    };

    PropertyStore() = default;
    PropertyStore(QString fileName, QString section);

    const QString &fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    const QString &section() const { return m_section; }
    void setSection(const QString &section) { m_section = section; }

    // Binds one property; the value it holds now is its default. False when the object does not
    // declare a readable and writable property of that name.
    bool addItem(QObject *component, const QByteArray &property);
    // Binds every key of the table to a property of root, which the key names by root's own name
    // ("ServiceAddresses.AdsPage") or by none (".SToken"), and sets each to the table's default.
    // No object is looked up by name under root. Returns the keys it could not bind.
    QStringList addItems(QObject *root, const QList<Durvan::PropertyStoreKey> &keys);
    // Binds one key to a property of an object whatever the object is named (a settings object
    // keeps keys of controls that are not there), and sets it to the key's default.
    bool addItem(QObject *component, const QByteArray &property, const Durvan::PropertyStoreKey &key);
    // Binds each key to the property of the settings object its name names (PropertyStoreKey::name)
    // and sets it to the key's default. Returns the keys the object keeps no property for.
    QStringList addMembers(QObject *settings, const QList<Durvan::PropertyStoreKey> &keys);
    QStringList keys() const;
    qsizetype count() const { return m_items.size(); }

    void RestoreDefaults();

    // Reads the file (a missing file is empty) and applies the keys it holds.
    Durvan::Result<void> Load(MissingKeys missing = MissingKeys::KeepCurrent);
    void LoadFrom(const TQVIniFiles &ini, MissingKeys missing = MissingKeys::KeepCurrent);
    // Rewrites the section's keys in the file, keeping every other section and key.
    Durvan::Result<void> Save() const;
    Durvan::Result<void> SaveTo(TQVIniFiles &ini) const;

private:
    struct Item
    {
        QPointer<QObject> component;
        QByteArray property;
        QString key;
        QVariant defaultValue;
    };

    void applyValue(const Item &item, const QVariant &value) const;
    bool loadItem(const Item &item, const TQVIniFiles &ini) const;
    bool saveItem(const Item &item, TQVIniFiles &ini) const;

    QString m_fileName;
    QString m_section;
    QList<Item> m_items;
};
