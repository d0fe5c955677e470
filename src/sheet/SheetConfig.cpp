/*
 * Reads single config values out of an ini file by fixed rules (trimmed text, numbered multi-key
 * text, and integers and Booleans that fall back to a default), and turns the column scripts of
 * auto tables into index pairs. Name lookups go through IndexIn, which FillScript and
 * SetExchangeDistinct use against source and destination column names, throwing SheetConfigError
 * that quotes the script. ConfigText, ConfigMulti and ConfigInt all go through ConfigTextExists,
 * so a missing key and its default are handled in one place.
 */
#include "sheet/SheetConfig.h"

#include "foundation/CurrencyFunctions.h"
#include "foundation/QVIniFile.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
// Trims and lower-cases both sides, so " Price" finds "price"; the first match wins and -1 means
// no match.
int IndexIn(const QStringList &names, const QString &name)
{
    const QString wanted = TrimText(name).toLower();
    for (int i = 0; i < names.size(); ++i)
        if (TrimText(names.at(i)).toLower() == wanted)
            return i;
    return -1;
}

QString Quoted(const QString &text)
{
    return u'"' + text + u'"';
}
} // namespace

// Scans a copy of the list. An entry counts only with exactly four dot-separated parts, a last
// part equal to the field name in any case, and a first part that reads as a non-negative integer
// once trimmed; the first entry passing all three gives the answer.
int RefrenceIndexOf(const TQKStrings &refrences, const QString &fieldName)
{
    TQKStrings list = refrences;
    const QStringList items = list.GetArray();
    for (const QString &item : items)
    {
        const QStringList parts = item.split(u'.');
        if (parts.size() != 4 || parts.at(3).compare(fieldName, Qt::CaseInsensitive) != 0)
            continue;
        bool ok = false;
        const int index = TrimText(parts.at(0)).toInt(&ok);
        if (ok && index >= 0)
            return index;
    }
    return -1;
}

// The value is the file's text only when the key exists and the default otherwise, trimmed either
// way; the flag lets callers tell a missing key from one set to blank.
bool ConfigTextExists(const TQVIniFiles &ini, const QString &section, const QString &key, QString &value,
                      const QString &def)
{
    const bool exists = ini.KeyExist(section, key);
    QString raw;
    ini.ReadString(section, key, def, raw);
    value = TrimText(exists ? raw : def);
    return exists;
}

QString ConfigText(const TQVIniFiles &ini, const QString &section, const QString &key, const QString &def)
{
    QString value;
    ConfigTextExists(ini, section, key, value, def);
    return value;
}

// Reads key, then key_1 up to key_100, so at most 101 pieces. Given Calcs, Calcs_1 and Calcs_3,
// only the first two are joined, because the missing Calcs_2 ends the scan; a piece that trims to
// blank ends it too.
QString ConfigMulti(const TQVIniFiles &ini, const QString &section, const QString &key, const QString &delimiter)
{
    QStringList pieces;
    for (int i = 0; i <= 100; ++i)
    {
        const QString name = i == 0 ? key : key + u'_' + QString::number(i);
        if (!ini.KeyExist(section, name))
            break;
        const QString piece = ConfigText(ini, section, name);
        if (piece.isEmpty())
            break;
        pieces.append(piece);
    }
    return pieces.join(delimiter);
}

// A missing key yields the default's own digits, and text IniTextToInt cannot read also gives back
// the default.
qint32 ConfigInt(const TQVIniFiles &ini, const QString &section, const QString &key, qint32 def)
{
    qint32 value = def;
    if (!IniTextToInt(ConfigText(ini, section, key, QString::number(def)), value))
        return def;
    return value;
}

bool ConfigBool(const TQVIniFiles &ini, const QString &section, const QString &key, bool def)
{
    bool value = def;
    ini.ReadBool(section, key, def, value);
    return value;
}
} // namespace Durvan

using namespace Durvan;

namespace
{
// Both forms of the column script; without source columns every pair's source stays 0.
bool FillScript(TAutoDistinctData &data, const QString &iScript, const QStringList *iSrcCols,
                const QStringList &iDstCols)
{
    // An empty script returns false and leaves every list as it was.
    const QString script = TrimText(iScript);
    if (script.isEmpty())
        return false;
    // Comma groups fill, in order, the distinct, merge-sum and merge-text pairs: "a.b,c" gives two
    // distinct pairs and one merge-sum pair, leaves MergeStrCols as it was, and a fourth group is
    // never read.
    const QStringList groups = script.split(u',');
    TDistinctSrcDstArray *targets[] = {&data.DistinctCols, &data.MergeSumCols, &data.MergeStrCols};
    for (int g = 0; g < std::min<int>(3, static_cast<int>(groups.size())); ++g)
    {
        TDistinctSrcDstArray pairs;
        for (const QString &name : groups.at(g).split(u'.'))
        {
            const int src = iSrcCols ? IndexIn(*iSrcCols, name) : 0;
            if (src < 0)
                throw SheetConfigError(u"Source Column "_s + Quoted(name) + u" dos not exist in AutoDistinctScript "_s
                                       + Quoted(iScript) + u'.');
            const int dst = IndexIn(iDstCols, name);
            if (dst < 0)
                throw SheetConfigError(u"Destination Column "_s + Quoted(name)
                                       + u" dos not exist in AutoDistinctScript "_s + Quoted(iScript) + u'.');
            pairs.append({src, dst});
        }
        *targets[g] = pairs;
    }
    return true;
}
} // namespace

bool TAutoDistinctData::SetScript(const QString &iScript, const QStringList &iSrcCols, const QStringList &iDstCols)
{
    return FillScript(*this, iScript, &iSrcCols, iDstCols);
}

bool TAutoDistinctData::SetScript(const QString &iScript, const QStringList &iDstCols)
{
    return FillScript(*this, iScript, nullptr, iDstCols);
}

// Blank text returns false and keeps the previous list. Otherwise the list is rebuilt in the
// text's order, and a throw leaves in it the names read before the bad one.
bool TAutoDistinctData::SetExchangeDistinct(const QString &iText, const QStringList &iDstCols)
{
    const QString text = TrimText(iText);
    if (text.isEmpty())
        return false;
    ExchangeDistinct.clear();
    for (const QString &name : text.split(u','))
    {
        const int dst = IndexIn(iDstCols, name);
        if (dst < 0)
            throw SheetConfigError(u"Destination Column "_s + Quoted(name)
                                   + u" dos not exist in ExchangeDistinctScript "_s + Quoted(iText) + u'.');
        ExchangeDistinct.append(dst);
    }
    return true;
}

// Unlike IndexIn, this lower-cases but does not trim, so a padded name finds nothing.
int TConfigDataTable::GetColIndexByName(const QString &name) const
{
    TQKStrings names = ColsName;
    const QStringList items = names.GetArray();
    const QString wanted = name.toLower();
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i).toLower() == wanted)
            return i;
    return -1;
}

int TConfigDataTable::GetTableColRefrenceIndex(const QString &fieldName) const
{
    return RefrenceIndexOf(Refrences, fieldName);
}

QString TConfigDataEndCalcs::GetAttrib(int index) const
{
    TQKStrings attrib(Attrib);
    return attrib.GetItem(index);
}

int TConfigDataEndCalcs::GetTableColRefrenceIndex(const QString &fieldName) const
{
    return RefrenceIndexOf(Refrences, fieldName);
}
