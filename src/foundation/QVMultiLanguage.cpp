/*
 * Reads INI-style language files and translates keys through their sections. readFile takes the
 * [Info] header (display name, version, font, direction). Unless only the header is wanted, it
 * also rebuilds FSections with a Default section at index 0, followed by every other section in
 * file order. Translate looks a key up in the named section and then in Default.
 * ReplacePlaceholders runs each "__key__" of a text through Translate for the current form.
 * LoadLanguageList reads only the headers, each through a temporary instance, to list the folder's
 * files.
 */
#include "foundation/QVMultiLanguage.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "foundation/QVIniFile.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

TQVLANGSection readSection(const TQVIniFiles &ini, const QString &name)
{
    TQVLANGSection section{name, {}};
    QStringList keys;
    ini.ReadSection(name, keys);
    for (const QString &key : keys)
    {
        QString value;
        ini.ReadString(name, key, QString(), value);
        // Keys are cut to KEY_LENGTH characters here; values are kept whole.
        section.Keys.append(TQVLANGKey{key.left(TQVMultiLanguage::KEY_LENGTH), value});
    }
    return section;
}
} // namespace

bool TQVLANGSection::Translate(QString &Key) const
{
    for (const TQVLANGKey &entry : Keys)
    {
        if (sameName(entry.Key, Key))
        {
            Key = entry.Value;
            return true;
        }
    }
    return false;
}

TQVMultiLanguage::TQVMultiLanguage(QObject *parent)
    : QObject(parent), FRegex(u"_{2}([a-zA-Z0-9][a-zA-Z0-9_]+[a-zA-Z0-9])_{2}"_s)
{
}

TQVMultiLanguage::~TQVMultiLanguage() = default;

bool TQVMultiLanguage::LoadLanguageList(const QString &iDir)
{
    LangList.clear();
    const QDir dir(iDir);
    // Sorted by name, so the options show the same order on every file system.
    const QFileInfoList files = dir.entryInfoList({u"*.qvl"_s}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &file : files)
    {
        if (file.isHidden())
            continue;
        TQVMultiLanguage header;
        // A file whose INI text cannot be loaded is left out of the list.
        if (!header.readFile(file.absoluteFilePath(), true))
            continue;
        LangList.append(TQVLANGFileInfo{iDir + file.fileName(), header.DisplayName(), header.Version(),
                                        header.BidiMode() == Qt::RightToLeft ? u"rtl"_s : u"ltr"_s});
    }
    // True whenever a .qvl file was found, even if every one was hidden or unreadable and LangList
    // stays empty.
    return !files.isEmpty();
}

void TQVMultiLanguage::LoadLanguageDataFromFile(const QString &iFileAdr, bool iOnlyHeader)
{
    (void)readFile(iFileAdr, iOnlyHeader);
}

bool TQVMultiLanguage::readFile(const QString &iFileAdr, bool iOnlyHeader)
{
    if (!QFileInfo::exists(iFileAdr))
        return false;
    TQVIniFiles ini;
    if (!ini.LoadFromFile(iFileAdr).ok())
        return false;
    if (!iOnlyHeader)
        FSections = {TQVLANGSection{u"Default"_s, {}}};
    for (const QString &name : ini.Sections())
    {
        if (sameName(name, u"Info"_s))
        {
            ini.ReadString(name, u"DisplayName"_s, QFileInfo(iFileAdr).fileName(), FDisplayName);
            ini.ReadString(name, u"Version"_s, u"1.0"_s, FVersion);
            ini.ReadString(name, u"FontName"_s, u"Tahoma"_s, FFontName);
            ini.ReadInteger(name, u"FontSize"_s, 9, FFontSize);
            QString direction;
            ini.ReadString(name, u"Direction"_s, u"rtl"_s, direction);
            // Translators write "RTL" as often as "rtl"; both mean right-to-left.
            FBidiMode = sameName(direction.trimmed(), u"rtl"_s) ? Qt::RightToLeft : Qt::LeftToRight;
        }
        else if (iOnlyHeader)
            continue;
        else if (sameName(name, u"Default"_s))
            FSections[0] = readSection(ini, name);
        else
            FSections.append(readSection(ini, name));
    }
    // A header-only read sets this as well.
    FLoaded = true;
    return true;
}

QString TQVMultiLanguage::Translate(const QString &vKey, const QString &vSection, const QString &vDef) const
{
    if (!FLoaded || FSections.isEmpty())
        return vDef;
    QString text = vKey;
    if (!sameName(vSection, u"Default"_s))
    {
        // Index 0 is always Default, so the search starts at 1. The first section with a matching
        // name is used, and a key missing there falls through to Default. For example,
        // Translate("Save", "MainForm", "?") gives Default's text for Save when MainForm lacks it,
        // and "?" when neither has it.
        for (qsizetype i = 1; i < FSections.size(); ++i)
        {
            if (sameName(FSections.at(i).Name, vSection))
            {
                if (FSections.at(i).Translate(text))
                    return text;
                break;
            }
        }
    }
    return FSections.constFirst().Translate(text) ? text : vDef;
}

QString TQVMultiLanguage::ReplacePlaceholders(const QString &text) const
{
    QString result;
    qsizetype copied = 0;
    // In "Press __btnOk__", the key is "btnOk". Keys need at least three characters that begin and
    // end with a letter or digit, so "__ok__" stays as written.
    QRegularExpressionMatchIterator matches = FRegex.globalMatch(text);
    while (matches.hasNext())
    {
        const QRegularExpressionMatch match = matches.next();
        result += QStringView(text).mid(copied, match.capturedStart() - copied);
        result += Translate(match.captured(1), FCurForm, QString());
        copied = match.capturedEnd();
    }
    // With no placeholder, the original string is returned without building a copy.
    if (copied == 0)
        return text;
    result += QStringView(text).mid(copied);
    return result;
}
