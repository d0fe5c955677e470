/*
 * Binds declared properties of Qt objects to keys of one INI section and moves values both ways.
 * Binding records each property with a default and sets it. Loading reads text from the file and
 * converts it according to the property's type. Saving writes every property as text into a copy
 * of the file, which replaces the original only when all items were stored. Items hold their
 * objects through QPointer, so a destroyed object is skipped on load and its keys are left as they
 * are on save.
 */
#include "foundation/PropertyStore.h"

#include <QFileInfo>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QObject>

#include "foundation/QVIniFile.h"
#include "foundation/SettingsFileUpdate.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// An invalid QMetaProperty comes back when no such property is declared; addItem refuses such
// names, so later lookups for a bound item find the property checked then.
QMetaProperty findProperty(const QObject *object, const QByteArray &name)
{
    const QMetaObject *meta = object->metaObject();
    const int index = meta->indexOfProperty(name.constData());
    return index < 0 ? QMetaProperty() : meta->property(index);
}

// A key names the object it is bound to, or none; never one to be looked up under it.
QObject *findComponent(QObject *root, const QString &name)
{
    // For "ServiceAddresses.AdsPage" the part before the dot must equal root's objectName; the
    // empty part of ".SToken" matches whatever root is named.
    return name.isEmpty() || root->objectName() == name ? root : nullptr;
}
} // namespace

namespace Durvan
{
QString IniListCountKey(const QString &key)
{
    // For example, "Recent" gives "Recent_Count".
    return key + u"_Count"_s;
}

QString IniListLineKey(const QString &key, qsizetype index)
{
    // For example, "Recent" and 2 give "Recent[2]".
    return u"%1[%2]"_s.arg(key).arg(index);
}

std::optional<QStringList> ReadIniList(const TQVIniFiles &ini, const QString &section, const QString &key)
{
    qint32 count = 0;
    // A failed read or a count of zero or less gives nullopt, so loadItem leaves a list property
    // as it was rather than clearing it.
    if (!ini.ReadInteger(section, IniListCountKey(key), 0, count) || count <= 0)
        return std::nullopt;
    QStringList sectionKeys;
    ini.ReadSection(section, sectionKeys);
    // The cap counts every key of the section, the count key included: a count of 50 in a section
    // of 3 keys reads at most 3 lines.
    count = std::min<qint32>(count, static_cast<qint32>(sectionKeys.size()));
    QStringList lines;
    for (qint32 i = 0; i < count; ++i)
    {
        QString line;
        // A missing line key reads as an empty string, so gaps become empty lines.
        ini.ReadString(section, IniListLineKey(key, i), QString(), line);
        lines.append(line);
    }
    return lines;
}

bool WriteIniList(TQVIniFiles &ini, const QString &section, const QString &key, const QStringList &lines)
{
    // The first failed write stops the rest. A shorter list leaves the older, higher-indexed keys
    // in the file; the count written here is what limits how many are read back.
    bool ok = ini.WriteInteger(section, IniListCountKey(key), static_cast<qint32>(lines.size()));
    for (qsizetype i = 0; ok && i < lines.size(); ++i)
        ok = ini.WriteString(section, IniListLineKey(key, i), lines.at(i));
    return ok;
}
} // namespace Durvan

PropertyStore::PropertyStore(QString fileName, QString section)
    : m_fileName(std::move(fileName)), m_section(std::move(section))
{
}

bool PropertyStore::addItem(QObject *component, const QByteArray &property)
{
    if (!component)
        return false;
    const QMetaProperty meta = findProperty(component, property);
    // Load writes the property and save reads it, so a property lacking either ability is refused.
    if (!meta.isValid() || !meta.isReadable() || !meta.isWritable())
        return false;
    // The key starts as "objectName.property" (".property" for an unnamed object), and the default
    // is the value the property holds at binding.
    m_items.append(Item{component, property, component->objectName() + u'.' + QString::fromLatin1(property),
                        meta.read(component)});
    return true;
}

bool PropertyStore::addItem(QObject *component, const QByteArray &property, const Durvan::PropertyStoreKey &key)
{
    if (!addItem(component, property))
        return false;
    // The item just appended is the last one; its key and default are replaced with the table's,
    // and the property is then set to that default.
    Item &item = m_items.last();
    item.key = key.key;
    item.defaultValue = key.defaultValue;
    applyValue(item, key.defaultValue);
    return true;
}

QStringList PropertyStore::addMembers(QObject *settings, const QList<Durvan::PropertyStoreKey> &keys)
{
    QStringList unbound;
    for (const Durvan::PropertyStoreKey &key : keys)
    {
        // The key's name field picks the property; the object's own name plays no part, so the key
        // text is stored exactly as the table gives it.
        if (!addItem(settings, key.name, key))
            unbound.append(key.key);
    }
    return unbound;
}

QStringList PropertyStore::addItems(QObject *root, const QList<Durvan::PropertyStoreKey> &keys)
{
    QStringList unbound;
    for (const Durvan::PropertyStoreKey &entry : keys)
    {
        const qsizetype dot = entry.key.lastIndexOf(u'.');
        // With no dot, dot is -1, so the component is null and the key is reported as unbound;
        // otherwise the key splits at its last dot into object name and property.
        QObject *component = root && dot >= 0 ? findComponent(root, entry.key.left(dot)) : nullptr;
        const QByteArray property = entry.key.mid(dot + 1).toLatin1();
        if (!component || !addItem(component, property))
        {
            unbound.append(entry.key);
            continue;
        }
        // The table, not the object, is where the key's default is written down.
        Item &item = m_items.last();
        item.key = entry.key;
        item.defaultValue = entry.defaultValue;
        applyValue(item, entry.defaultValue);
    }
    return unbound;
}

QStringList PropertyStore::keys() const
{
    // Keys come back in the order they were bound.
    QStringList result;
    for (const Item &item : m_items)
        result.append(item.key);
    return result;
}

void PropertyStore::applyValue(const Item &item, const QVariant &value) const
{
    // A null QPointer means the object is destroyed, so there is nothing to set.
    if (!item.component)
        return;
    const QMetaProperty meta = findProperty(item.component, item.property);
    QVariant converted = value;
    // An integer for an enumeration property is written directly, not through convert; any other
    // value is written only if it converts to the property's type, and is dropped silently when it
    // does not.
    if (meta.isEnumType() && value.typeId() == QMetaType::Int)
    {
        meta.write(item.component, value);
        return;
    }
    if (converted.convert(meta.metaType()))
        meta.write(item.component, converted);
}

void PropertyStore::RestoreDefaults()
{
    // Every bound item returns to the default recorded when it was bound.
    for (const Item &item : m_items)
        applyValue(item, item.defaultValue);
}

Durvan::Result<void> PropertyStore::Load(MissingKeys missing)
{
    TQVIniFiles ini;
    // With no file, the INI stays empty: nothing is read, though RestoreDefault still resets the
    // items. A file that fails to load returns its error and changes no property.
    if (QFileInfo::exists(m_fileName))
    {
        const Durvan::Result<void> loaded = ini.LoadFromFile(m_fileName);
        if (!loaded.ok())
            return loaded;
    }
    LoadFrom(ini, missing);
    return {};
}

void PropertyStore::LoadFrom(const TQVIniFiles &ini, MissingKeys missing)
{
    // Defaults go first, so keys missing from the file end at their default instead of an earlier
    // value; keys that are present then override them. A single item's failure is ignored.
    if (missing == MissingKeys::RestoreDefault)
        RestoreDefaults();
    for (const Item &item : m_items)
        loadItem(item, ini);
}

bool PropertyStore::loadItem(const Item &item, const TQVIniFiles &ini) const
{
    if (!item.component)
        return false;
    const QMetaProperty meta = findProperty(item.component, item.property);
    const int type = meta.metaType().id();
    if (type == QMetaType::QStringList)
    {
        const std::optional<QStringList> list = Durvan::ReadIniList(ini, m_section, item.key);
        // A list absent from the file leaves the property unchanged.
        return list && meta.write(item.component, *list);
    }
    QString text;
    // A missing key returns false and leaves the property as it was.
    if (!ini.ReadString(m_section, item.key, QString(), text))
        return false;
    if (meta.isEnumType())
    {
        const QMetaEnum enumerator = meta.enumerator();
        bool ok = false;
        // Flag types take names joined as valueToKeys writes them; other enumerations take one
        // name. An unknown name is then tried as a number, so "2" still loads.
        int value = meta.isFlagType() ? enumerator.keysToValue(text.toLatin1().constData(), &ok)
                                      : enumerator.keyToValue(text.toLatin1().constData(), &ok);
        if (!ok && !Durvan::IniTextToInt(text, value))
            return false;
        return meta.write(item.component, value);
    }
    switch (type)
    {
    case QMetaType::Bool:
    {
        bool value = false;
        return Durvan::IniTextToBool(text, value) && meta.write(item.component, value);
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    {
        // All four integer types are parsed as signed 32-bit values; the property write converts
        // the result to the declared type.
        qint32 value = 0;
        return Durvan::IniTextToInt(text, value) && meta.write(item.component, value);
    }
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    {
        bool ok = false;
        // 64-bit values are parsed with QString::toLongLong rather than the INI helper.
        const qlonglong value = text.toLongLong(&ok);
        return ok && meta.write(item.component, value);
    }
    case QMetaType::Double:
    case QMetaType::Float:
    {
        double value = 0;
        return Durvan::IniTextToDouble(text, value) && meta.write(item.component, value);
    }
    case QMetaType::QString:
        return meta.write(item.component, text);
    default:
    {
        // Any other type gets its text converted by QVariant; a conversion that fails leaves the
        // property unchanged.
        QVariant value(text);
        return value.convert(meta.metaType()) && meta.write(item.component, value);
    }
    }
}

bool PropertyStore::saveItem(const Item &item, TQVIniFiles &ini) const
{
    if (!item.component)
        return true; // an object that is gone keeps what the file already says
    const QMetaProperty meta = findProperty(item.component, item.property);
    const QVariant value = meta.read(item.component);
    const int type = meta.metaType().id();
    if (type == QMetaType::QStringList)
    {
        // A list is written as a count key plus one key per line, through WriteIniList.
        return Durvan::WriteIniList(ini, m_section, item.key, value.toStringList());
    }
    if (meta.isEnumType())
    {
        const QMetaEnum enumerator = meta.enumerator();
        const int number = value.toInt();
        // A number that matches no enumerator yields an empty name, and is then written as digits,
        // which loadItem reads back through IniTextToInt.
        const QByteArray name =
            meta.isFlagType() ? enumerator.valueToKeys(number) : QByteArray(enumerator.valueToKey(number));
        return ini.WriteString(m_section, item.key,
                               name.isEmpty() ? QString::number(number) : QString::fromLatin1(name));
    }
    switch (type)
    {
    case QMetaType::Bool:
        // Booleans are written as "True" or "False", which is the form IniTextToBool reads back.
        return ini.WriteString(m_section, item.key, value.toBool() ? u"True"_s : u"False"_s);
    case QMetaType::Double:
    case QMetaType::Float:
        return ini.WriteString(m_section, item.key, Durvan::IniDoubleToText(value.toDouble()));
    default:
        return ini.WriteString(m_section, item.key, value.toString());
    }
}

Durvan::Result<void> PropertyStore::SaveTo(TQVIniFiles &ini) const
{
    // Work on a copy so a value that cannot be stored leaves the settings as they were.
    TQVIniFiles changed = ini;
    QStringList refused;
    for (const Item &item : m_items)
    {
        // Every item is tried even after one fails, so the error names every refused key.
        if (!saveItem(item, changed))
            refused.append(item.key);
    }
    if (!refused.isEmpty())
        return Durvan::makeError(1, u"این تنظیمات ذخیره نشد: %1"_s.arg(refused.join(u", "_s)));
    // Only a save with no refused key replaces the caller's settings.
    ini = std::move(changed);
    return {};
}

Durvan::Result<void> PropertyStore::Save() const
{
    // Read again under the lock: another copy of the program may have written the file since it
    // was loaded, and its keys stay as it wrote them.
    return Durvan::UpdateIniFile(m_fileName, [this](TQVIniFiles &ini) { return SaveTo(ini); });
}
