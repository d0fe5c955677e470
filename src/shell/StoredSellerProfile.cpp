/*
 * Reads one saved seller profile from the options ini file, once, in the constructor, into a map
 * from lower-cased control name to text. Later lookups are answered from that map only and never
 * touch the file again. A missing or unreadable file leaves the map empty, so `HasControl` is
 * false for every name.
 */
#include "shell/StoredSellerProfile.h"

#include <QFileInfo>

#include "foundation/QVIniFile.h"
#include "foundation/SettingsKeys.h"

using namespace Qt::Literals::StringLiterals;

StoredSellerProfile::StoredSellerProfile(const QString &optionsFile, int profile)
    : m_profile(profile >= 1 && profile <= 7 ? profile : 1)
{
    TQVIniFiles ini;
    if (!QFileInfo::exists(optionsFile) || !ini.LoadFromFile(optionsFile).ok())
        return;
    const QString section = Durvan::SellerProfileSection(m_profile);
    for (const Durvan::PropertyStoreKey &key : Durvan::SellerProfileKeys(QString()))
    {
        // A key such as "Edit.Text" gives the control name "edit". A key with no dot keeps its
        // whole name, because `QString::left` with -1 returns the entire string.
        const qsizetype dot = key.key.indexOf(u'.');
        const QString control = key.key.left(dot).toLower();
        QString text;
        if (key.key.endsWith(u".Lines"_s))
        {
            // A list: "Key_Count" lines under "Key[i]".
            qint32 count = 0;
            ini.ReadInteger(section, key.key + u"_Count"_s, 0, count);
            QStringList lines;
            // The count is capped at 1000 lines, and a zero or negative count reads none. For
            // example, "Key_Count=2" reads "Key[0]" and "Key[1]" and joins them with "\n".
            for (qint32 i = 0; i < std::min(count, 1000); ++i)
            {
                QString line;
                ini.ReadString(section, key.key + u'[' + QString::number(i) + u']', QString(), line);
                lines.append(line);
            }
            text = lines.join(u'\n');
        }
        else
            ini.ReadString(section, key.key, key.defaultValue.toString(), text);
        m_texts.insert(control, text);
    }
}

bool StoredSellerProfile::HasControl(const QString &name) const
{
    return m_texts.contains(name.toLower());
}

// Only reads are answered: a set call changes nothing, so the map always keeps what the file held
// at construction.
void StoredSellerProfile::GetSetControlText(const QString &name, bool get, QString &result, const QString &)
{
    if (get)
        result = m_texts.value(name.toLower());
}
