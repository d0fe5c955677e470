/*
 * Keeps a whole INI file in memory as an ordered list of sections, each holding its lines in
 * order. Case-folded hash indexes point at the first section of each name and the first valued
 * line of each key. Loading parses the text into a fresh list and only then swaps it in and
 * rebuilds the section index. Writes update lines in place or append new ones, keeping both
 * indexes in step. Saving writes the list back in order as UTF-8 with a byte-order mark. The
 * Durvan functions convert values to and from text and wrap one-off lookups in a file.
 */
#include "foundation/QVIniFile.h"

#include <cmath>
#include <limits>

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include "foundation/SaveWhole.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The three-byte UTF-8 byte-order mark, stripped on load and written on save.
const QByteArray UTF8_BOM("\xEF\xBB\xBF");

// Names compare without regard to case, as their folded forms.
QString folded(const QString &name)
{
    return name.toCaseFolded();
}

QString decodeUtf8(const QByteArray &bytes)
{
    // Without the mark the bytes are still read as UTF-8; no other encoding is tried.
    if (bytes.startsWith(UTF8_BOM))
        return QString::fromUtf8(bytes.constData() + UTF8_BOM.size(), bytes.size() - UTF8_BOM.size());
    return QString::fromUtf8(bytes);
}
} // namespace

TQVIniFiles::TQVIniFiles(const QString &FileName) : FFileName(FileName)
{
    // An empty name skips loading; the name is kept either way for FileName().
    if (!FileName.isEmpty() && QFileInfo::exists(FileName))
        (void)LoadFromFile(FileName); // an unreadable file starts empty, as a missing one does
}

TQVIniFiles::~TQVIniFiles() = default;

void TQVIniFiles::Clear()
{
    FMemIni.clear();
    FSections.clear();
}

void TQVIniFiles::indexSections()
{
    // Rebuilt from scratch because the index stores list positions. For a repeated name only the
    // first position is kept, so later duplicates stay in the list and are saved, but lookups
    // never see them.
    FSections.clear();
    for (qsizetype i = 0; i < FMemIni.size(); ++i)
    {
        const QString name = folded(FMemIni.at(i).name);
        if (!FSections.contains(name))
            FSections.insert(name, i);
    }
}

void TQVIniFiles::addLine(Section &section, Line line)
{
    // Only the first valued line of a key is indexed; a repeated key keeps its line and is saved,
    // but reads return the first. Lines without "=" are kept but never indexed.
    if (line.hasValue && !section.keys.contains(folded(line.key)))
        section.keys.insert(folded(line.key), section.lines.size());
    section.lines.append(std::move(line));
}

Durvan::Result<void> TQVIniFiles::LoadFromFile(const QString &FileName)
{
    QFile file(FileName);
    // Failure to open returns code 1 and leaves the current content untouched.
    if (!file.open(QIODevice::ReadOnly))
        return Durvan::makeError(1, u"فایل «%1» خوانده نشد: %2"_s.arg(FileName, file.errorString()));
    return LoadFromStream(file);
}

Durvan::Result<void> TQVIniFiles::LoadFromStream(QIODevice &Stream)
{
    // An unreadable device returns code 2 and keeps the old content; otherwise everything left on
    // the device is parsed.
    if (!Stream.isReadable())
        return Durvan::makeError(2, u"خواندن تنظیمات ناموفق بود: %1"_s.arg(Stream.errorString()));
    const QByteArray bytes = Stream.readAll();
    LoadFromBytes(bytes);
    return {};
}

void TQVIniFiles::LoadFromBytes(const QByteArray &Bytes)
{
    LoadFromText(decodeUtf8(Bytes));
}

void TQVIniFiles::LoadFromText(const QString &Text)
{
    QList<Section> sections;
    // Splits on "\n" only; trimming each line then removes a trailing "\r", so CRLF files parse
    // the same.
    const QStringList lines = Text.split(u'\n');
    for (const QString &raw : lines)
    {
        const QString line = raw.trimmed();
        // Blank lines and ";" comments are dropped, so saving after a load loses them.
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        // A bracketed line opens a new section even when the name repeats; "[]" gives a section
        // with an empty name.
        if (line.startsWith(u'[') && line.endsWith(u']') && line.size() >= 2)
        {
            sections.append(Section{line.mid(1, line.size() - 2).trimmed(), {}, {}});
            continue;
        }
        if (sections.isEmpty())
            continue; // lines before the first section have no home
        // Splits at the first "=", so a value may hold "=": "a=b=c" gives key "a" and value "b=c".
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            addLine(sections.last(), Line{line, QString(), false});
        else
            addLine(sections.last(), Line{line.left(eq).trimmed(), line.mid(eq + 1).trimmed(), true});
    }
    // The old content is replaced only here, after the whole text has been parsed.
    FMemIni = std::move(sections);
    indexSections();
}

QString TQVIniFiles::SaveToText() const
{
    QString text;
    for (const Section &section : FMemIni)
    {
        // Each section is followed by a blank line; lines without a value are written back as
        // their bare text.
        text += u'[' + section.name + u"]\n"_s;
        for (const Line &line : section.lines)
        {
            if (line.hasValue)
                text += line.key + u'=' + line.value + u'\n';
            else
                text += line.key + u'\n';
        }
        text += u'\n';
    }
    return text;
}

QByteArray TQVIniFiles::SaveToBytes() const
{
    return UTF8_BOM + SaveToText().toUtf8();
}

Durvan::Result<void> TQVIniFiles::SaveToFile(const QString &FileName) const
{
    // The error keeps the code from SaveFileWhole and adds the file name to its message.
    if (const Durvan::Result<void> saved = Durvan::SaveFileWhole(FileName, SaveToBytes()); !saved)
        return Durvan::makeError(saved.error().code, u"فایل «%1» نوشته نشد: %2"_s.arg(FileName, saved.error().message));
    return {};
}

Durvan::Result<void> TQVIniFiles::SaveToStream(QIODevice &Stream) const
{
    const QByteArray bytes = SaveToBytes();
    // A short write fails with code 2; bytes already written stay on the device.
    if (Stream.write(bytes) != bytes.size())
        return Durvan::makeError(2, u"نوشتن تنظیمات ناموفق بود: %1"_s.arg(Stream.errorString()));
    return {};
}

const TQVIniFiles::Section *TQVIniFiles::findSection(const QString &name) const
{
    const auto found = FSections.constFind(folded(name));
    // The pointer is valid only until the next change to the section list, since the index holds
    // positions.
    return found == FSections.cend() ? nullptr : &FMemIni.at(*found);
}

const TQVIniFiles::Line *TQVIniFiles::findLine(const QString &section, const QString &key) const
{
    const Section *found = findSection(section);
    if (!found)
        return nullptr;
    const auto line = found->keys.constFind(folded(key));
    return line == found->keys.cend() ? nullptr : &found->lines.at(*line);
}

// Values gets the keys of valued lines in file order, duplicates included; it is left untouched
// when the section is missing.
bool TQVIniFiles::ReadSection(const QString &Section, QStringList &Values) const
{
    const TQVIniFiles::Section *found = findSection(Section);
    if (!found)
        return false;
    Values.clear();
    for (const Line &line : found->lines)
    {
        if (line.hasValue)
            Values.append(line.key);
    }
    return true;
}

QStringList TQVIniFiles::Sections() const
{
    QStringList names;
    for (const Section &section : FMemIni)
        names.append(section.name);
    return names;
}

bool TQVIniFiles::ReadString(const QString &Section, const QString &Key, const QString &DefValue, QString &Value) const
{
    const Line *line = findLine(Section, Key);
    // The default is used when the key is missing; the result tells the two cases apart.
    Value = line ? line->value : DefValue;
    return line != nullptr;
}

bool TQVIniFiles::ReadBool(const QString &Section, const QString &Key, bool DefValue, bool &Value) const
{
    const Line *line = findLine(Section, Key);
    // A key that is present but does not convert still returns true, with the default in Value.
    if (!line || !Durvan::IniTextToBool(line->value, Value))
        Value = DefValue;
    return line != nullptr;
}

bool TQVIniFiles::ReadInteger(const QString &Section, const QString &Key, qint32 DefValue, qint32 &Value) const
{
    const Line *line = findLine(Section, Key);
    if (!line || !Durvan::IniTextToInt(line->value, Value))
        Value = DefValue;
    return line != nullptr;
}

bool TQVIniFiles::ReadDouble(const QString &Section, const QString &Key, double DefValue, double &Value) const
{
    const Line *line = findLine(Section, Key);
    if (!line || !Durvan::IniTextToDouble(line->value, Value))
        Value = DefValue;
    return line != nullptr;
}

bool TQVIniFiles::WriteString(const QString &Section, const QString &Key, const QString &Value)
{
    // A key or section name that the reader would cut differently would not come back.
    if (Key.trimmed().isEmpty() || Key.contains(u'=') || Key.contains(u'\n') || Section.contains(u'\n')
        || Section.contains(u']') || Value.contains(u'\n') || Value.contains(u'\r'))
        return false;
    // An existing section is found through the index; otherwise one is appended under the trimmed
    // name and indexed at its new position.
    TQVIniFiles::Section *target = nullptr;
    if (const auto found = FSections.constFind(folded(Section)); found != FSections.cend())
        target = &FMemIni[*found];
    else
    {
        FMemIni.append(TQVIniFiles::Section{Section.trimmed(), {}, {}});
        FSections.insert(folded(Section), FMemIni.size() - 1);
        target = &FMemIni.last();
    }
    if (const auto line = target->keys.constFind(folded(Key)); line != target->keys.cend())
    {
        // Only the first valued line of the key changes; later duplicates keep their old values.
        // Values are stored trimmed, as the reader would produce them from the saved line.
        target->lines[*line].value = Value.trimmed();
        return true;
    }
    addLine(*target, Line{Key.trimmed(), Value.trimmed(), true});
    return true;
}

bool TQVIniFiles::WriteBool(const QString &Section, const QString &Key, bool Value)
{
    // Written as "1" and "0", which IniTextToBool reads back through its number path.
    return WriteString(Section, Key, Value ? u"1"_s : u"0"_s);
}

bool TQVIniFiles::WriteInteger(const QString &Section, const QString &Key, qint32 Value)
{
    return WriteString(Section, Key, QString::number(Value));
}

bool TQVIniFiles::WriteDouble(const QString &Section, const QString &Key, double Value)
{
    return WriteString(Section, Key, Durvan::IniDoubleToText(Value));
}

bool TQVIniFiles::SectionExist(const QString &Section) const
{
    return findSection(Section) != nullptr;
}

bool TQVIniFiles::EraseSection(const QString &Section)
{
    const QString name = folded(Section);
    // Removes every section with that name, not only the indexed first, then rebuilds the index
    // because later positions shift.
    const auto named = [&name](const TQVIniFiles::Section &section) { return folded(section.name) == name; };
    const bool removed = FMemIni.removeIf(named) > 0;
    indexSections();
    return removed;
}

bool TQVIniFiles::KeyExist(const QString &Section, const QString &Key) const
{
    return findLine(Section, Key) != nullptr;
}

namespace Durvan
{
bool IniTextToInt(const QString &text, qint32 &value)
{
    QString digits = text.trimmed();
    bool negative = false;
    // One sign first, then an optional "$" or "0x" prefix: "-$10" gives -16.
    if (digits.startsWith(u'-') || digits.startsWith(u'+'))
    {
        negative = digits.startsWith(u'-');
        digits.remove(0, 1);
    }
    int base = 10;
    if (digits.startsWith(u'$'))
    {
        base = 16;
        digits.remove(0, 1);
    }
    else if (digits.startsWith(u"0x"_s, Qt::CaseInsensitive))
    {
        base = 16;
        digits.remove(0, 2);
    }
    if (digits.isEmpty())
        return false;
    // Only bare digits reach the conversion, so "1 2" or "0x0x1" fail here.
    for (const QChar c : digits)
    {
        const bool isDigit = c >= u'0' && c <= u'9';
        const bool isHex = (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (!isDigit && !(base == 16 && isHex))
            return false;
    }
    bool ok = false;
    const qulonglong magnitude = digits.toULongLong(&ok, base);
    // Also false for digit strings too long for 64 bits.
    if (!ok)
        return false;
    if (base == 16)
    {
        // Colours and flags are written as eight hex digits; they read back as the same 32 bits.
        if (magnitude > 0xFFFFFFFFULL)
            return false;
        // Hex keeps the low 32 bits: "$FFFFFFFF" gives -1 and "$80000000" gives -2147483648.
        const auto bits = static_cast<qint32>(static_cast<quint32>(magnitude));
        value = negative ? -bits : bits;
        return true;
    }
    const qlonglong signedValue = negative ? -static_cast<qlonglong>(magnitude) : static_cast<qlonglong>(magnitude);
    // Decimal values must lie in -2147483648..2147483647: "2147483648" fails and "-2147483648"
    // passes.
    if (magnitude > 0x80000000ULL || signedValue < std::numeric_limits<qint32>::min()
        || signedValue > std::numeric_limits<qint32>::max())
        return false;
    value = static_cast<qint32>(signedValue);
    return true;
}

bool IniTextToBool(const QString &text, bool &value)
{
    const QString word = text.trimmed();
    // Words match whole, in any letter case; "yes" falls to the number path and fails.
    if (word.compare(u"true"_s, Qt::CaseInsensitive) == 0)
    {
        value = true;
        return true;
    }
    if (word.compare(u"false"_s, Qt::CaseInsensitive) == 0)
    {
        value = false;
        return true;
    }
    double number = 0;
    if (!IniTextToDouble(word, number))
        return false;
    // Any nonzero number is true: "0.0" is false, while "2" and "-1" are true.
    value = number != 0;
    return true;
}

bool IniTextToDouble(const QString &text, double &value)
{
    const QString number = text.trimmed();
    for (const QChar c : number)
    {
        // Only plain decimal notation: no digit grouping, no "inf" or "nan".
        if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E'))
            return false;
    }
    bool ok = false;
    const double parsed = number.toDouble(&ok);
    // A result that is not finite is refused as well.
    if (!ok || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

QString IniDoubleToText(double value)
{
    // Example: 0.1 is written as "0.1" and 1e20 as "1e+20".
    return QString::number(value, 'g', 15);
}

bool ReadIniValue(const QString &FileName, const QString &Section, const QString &Key, const QString &Default,
                  QString &Value)
{
    // A missing file is not an error: the empty object hands Default back through ReadString.
    TQVIniFiles ini;
    if (QFileInfo::exists(FileName) && !ini.LoadFromFile(FileName))
        return false;
    ini.ReadString(Section, Key, Default, Value);
    return true;
}

bool IniValueExists(const QString &FileName, const QString &Section, const QString &Key)
{
    TQVIniFiles ini;
    // Unlike ReadIniValue, a missing file makes the open fail, so this returns false.
    if (!ini.LoadFromFile(FileName))
        return false;
    return ini.KeyExist(Section, Key);
}
} // namespace Durvan
