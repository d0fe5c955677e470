/*
 * Text tools. TQKStrings keeps one delimited text and scans it again on every item request,
 * recording in LastDelimiterPos where the last scan stopped. It can take a list marker off the
 * front and can skip delimiters that lie inside open tags. TQVStrings splits its text once into a
 * list and applies later edits to that list only. The Durvan free functions handle bidirectional
 * isolation, trimming, number parsing with defaults, digit and line-break conversion, and a
 * reversible hex scrambling driven by a running 16-bit key.
 */
#include "foundation/QVStringTools.h"

#include <QFont>
#include <QFontMetrics>
#include <QLocale>

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

namespace
{
// The program's own key-step constants of ScrambleTextHex; stored tokens depend on them.
constexpr quint16 SCRAMBLE_MULTIPLIER = 52845;
constexpr quint16 SCRAMBLE_ADDEND = 22719;

// The chain step, kept to 16 bits. Worked in unsigned 32-bit numbers: the 16-bit words would
// otherwise be promoted to int, whose product of two large words overflows.
quint16 nextScrambleKey(quint16 running, quint8 scrambled, quint16 multiplier, quint16 addend)
{
    // Unsigned arithmetic wraps modulo 2^32, which leaves the low 16 bits unchanged. Even the
    // largest sum times the largest multiplier therefore truncates to the exact result.
    return static_cast<quint16>((quint32(running) + scrambled) * quint32(multiplier) + addend);
}

int hexDigitValue(QChar c)
{
    // Only upper-case digits are recognised, so callers upper-case the text first; -1 marks any
    // other character.
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}
} // namespace

// ---- TQKStrings -------------------------------------------------------------------------

TQKStrings::TQKStrings(const QString &text)
{
    // The list marker is checked only if FCheckIsList is already set when the object is built.
    SetText(text);
}

TQKStrings &TQKStrings::operator=(const QString &text)
{
    // An assigned text is never read for a list marker; only Init turns that check on, for later
    // SetText calls.
    FCheckIsList = false;
    SetText(text);
    return *this;
}

void TQKStrings::Init(QChar iDelimiter, bool iCheckIsList)
{
    // Init empties the text, so SetText must follow it.
    Clear();
    FDelimiter = iDelimiter;
    FSetedDelimiter = true;
    FCheckIsList = iCheckIsList;
}

void TQKStrings::SetText(const QString &text)
{
    Clear();
    FText = text;
    if (FCheckIsList)
        CheckListMarker();
}

void TQKStrings::CheckListMarker()
{
    // A one-character text such as "^" is kept as written and is not a list.
    if (FText.size() <= 1)
        return;
    // "^a,b" becomes a constant list with text "a,b"; "#a,b" becomes a list that is not constant.
    if (FText.startsWith(u'^'))
    {
        FIsList = true;
        FIsConst = true;
        FText.remove(0, 1);
    }
    else if (FText.startsWith(u'#'))
    {
        FIsList = true;
        FIsConst = false;
        FText.remove(0, 1);
    }
}

void TQKStrings::Clear()
{
    FText.clear();
    FIsList = false;
    FIsConst = false;
}

void TQKStrings::settleDelimiter()
{
    // A comma is used only when no delimiter was chosen before. GetCount, Delete, Contains and
    // GetArray skip this step and use FDelimiter as it stands.
    if (!FSetedDelimiter)
    {
        FDelimiter = u',';
        FSetedDelimiter = true;
    }
}

int TQKStrings::GetCount() const
{
    if (FText.isEmpty())
        return 0;
    // The count is the number of delimiters plus one, so "a,,b" gives 3 and "a," gives 2, while an
    // empty text gives 0.
    return static_cast<int>(FText.count(FDelimiter)) + 1;
}

// Walks the text character by character, collecting the current item until a delimiter closes it.
// For "a,b,c" and index 1, the comma at 3 closes "b" and LastDelimiterPos becomes 4. For index 2,
// no delimiter follows, so "c" is taken and LastDelimiterPos becomes 5, the text length. Index 3
// or a negative index gives the default.
QString TQKStrings::GetItem(int iIndex, const QString &iDefValue, bool iTrim)
{
    settleDelimiter();
    LastDelimiterPos = 0;
    if (FText.isEmpty())
        return iDefValue;

    QString result = iDefValue;
    if (iIndex >= 0)
    {
        QString current;
        int counter = -1;
        bool found = false;
        for (qsizetype i = 0; i < FText.size(); ++i)
        {
            const QChar c = FText.at(i);
            if (c == FDelimiter)
            {
                LastDelimiterPos = static_cast<qint32>(i + 1);
                ++counter;
                if (counter == iIndex)
                {
                    result = current;
                    found = true;
                    break;
                }
                current.clear();
            }
            else
                current += c;
        }
        if (!found && counter + 1 == iIndex)
        {
            result = current;
            LastDelimiterPos = static_cast<qint32>(FText.size());
        }
    }
    // The default is trimmed as well when iTrim is set.
    return iTrim ? TrimText(result) : result;
}

QString TQKStrings::GetItem(int iIndex, const QString &iDefValue, QChar iDelimiter)
{
    // The delimiter stays set for every later call on this object.
    FDelimiter = iDelimiter;
    FSetedDelimiter = true;
    return GetItem(iIndex, iDefValue, true);
}

double TQKStrings::GetItem(int iIndex, double iDefValue)
{
    // The default is written with the C locale and 15 significant digits so that it parses back to
    // nearly the same number. An item that does not parse, such as "x", returns iDefValue itself.
    const QString defText = QLocale::c().toString(iDefValue, 'g', 15);
    return StrToFloatDef(GetItem(iIndex, defText, true), iDefValue);
}

qint32 TQKStrings::GetItem(int iIndex, qint32 iDefValue)
{
    return StrToIntDef(GetItem(iIndex, QString::number(iDefValue), true), iDefValue);
}

double TQKStrings::GetItem(int iIndex, double iDefValue, QChar iDelimiter)
{
    FDelimiter = iDelimiter;
    FSetedDelimiter = true;
    return GetItem(iIndex, iDefValue);
}

qint32 TQKStrings::GetItem(int iIndex, qint32 iDefValue, QChar iDelimiter)
{
    FDelimiter = iDelimiter;
    FSetedDelimiter = true;
    return GetItem(iIndex, iDefValue);
}

void TQKStrings::Add(const QString &iItem)
{
    settleDelimiter();
    // An empty item is stored as one space so that it still takes a slot; GetArray trims it back
    // to empty.
    const QString item = iItem.isEmpty() ? QStringLiteral(" ") : iItem;
    if (FText.isEmpty())
        FText = item;
    else
        FText += FDelimiter + item;
}

void TQKStrings::Add(const QString &iItem, QChar iDelimiter)
{
    FDelimiter = iDelimiter;
    FSetedDelimiter = true;
    Add(iItem);
}

bool TQKStrings::Delete(int iIndex)
{
    // The text is rebuilt from the trimmed items, so spaces around every remaining item are lost.
    const QStringList items = GetArray();
    if (iIndex < 0 || iIndex >= items.size())
        return false;
    QStringList kept = items;
    kept.removeAt(iIndex);
    FText = kept.join(FDelimiter);
    return true;
}

int TQKStrings::Contains(const QString &iItem, bool iMatchCase) const
{
    // Both sides are trimmed, and the index of the first equal item is returned.
    const QString wanted = TrimText(iItem);
    const QStringList items = GetArray();
    for (int i = 0; i < items.size(); ++i)
    {
        const bool equal = iMatchCase ? items.at(i) == wanted : items.at(i).toLower() == wanted.toLower();
        if (equal)
            return i;
    }
    return -1;
}

QStringList TQKStrings::GetArray() const
{
    if (FText.isEmpty())
        return {};
    // Empty parts are kept, so "a,,b" gives three items.
    QStringList items = FText.split(FDelimiter);
    for (QString &item : items)
        item = TrimText(item);
    return items;
}

namespace
{
// The depths of the tags while a text is walked. A tag's first character opens it and its
// other characters close it; a one-character tag, or one whose first two characters are equal,
// toggles. Depths are 8-bit: a close at depth 0 wraps to 255 and the tag then counts as open.
class TagDepths
{
public:
    // Holds a reference to tags, so that list must outlive the object. For tags {"()"}, '(' raises
    // the depth and ')' lowers it. A tag like "''" toggles instead.
    TagDepths(const QStringList &tags, bool priority) : m_tags(tags), m_depth(tags.size(), 0), m_priority(priority) {}

    void step(QChar c)
    {
        for (qsizetype t = 0; t < m_tags.size(); ++t)
        {
            const QString &tag = m_tags.at(t);
            if (tag.isEmpty() || !tag.contains(c))
                continue;
            // With priority, a character of a later tag changes nothing while an earlier tag is
            // open. With tags {"''", "()"}, for example, a '(' inside quotes opens nothing.
            if (m_priority && anyOpenBefore(t))
                return; // earlier tags shield later ones
            const bool toggling = tag.size() == 1 || tag.at(0) == tag.at(1);
            if (toggling)
                m_depth[t] = m_depth.at(t) == 0 ? 1 : 0;
            else if (c == tag.at(0))
                m_depth[t] = static_cast<quint8>(m_depth.at(t) + 1);
            else
                m_depth[t] = static_cast<quint8>(m_depth.at(t) - 1);
            return;
        }
    }

    bool allClosed() const { return !anyOpenBefore(m_depth.size()); }

private:
    bool anyOpenBefore(qsizetype end) const
    {
        for (qsizetype i = 0; i < end; ++i)
        {
            if (m_depth.at(i) != 0)
                return true;
        }
        return false;
    }

    const QStringList &m_tags;
    QList<quint8> m_depth;
    bool m_priority;
};
} // namespace

// Serves three modes: with all, every item is collected; with count, delimiters are only counted;
// otherwise the item at wantedIndex is returned. For "a(b,c),d" with delimiter ',' and tags
// {"()"}, the first comma lies at depth 1 and is skipped, so the items are "a(b,c)" and "d".
QString TQKStrings::splitSkippingTags(int wantedIndex, const QList<QChar> &delimiters, const QStringList &tags,
                                      bool priority, const QString &defValue, int *count, QStringList *all)
{
    LastDelimiterPos = 0;
    if (FText.isEmpty())
    {
        if (count)
            *count = 0;
        return defValue;
    }

    TagDepths depths(tags, priority);
    QString current;
    int counter = -1;
    for (qsizetype i = 0; i < FText.size(); ++i)
    {
        const QChar c = FText.at(i);
        depths.step(c);
        if (delimiters.contains(c) && depths.allClosed())
        {
            LastDelimiterPos = static_cast<qint32>(i + 1);
            ++counter;
            if (all)
                all->append(TrimText(current));
            else if (!count && counter == wantedIndex)
                return TrimText(current);
            current.clear();
        }
        else
            current += c;
    }

    if (all)
    {
        all->append(TrimText(current));
        return QString();
    }
    // counter ends one below the number of delimiters found, so adding 2 gives items: "a,b" ends
    // at counter 0 and counts 2, and text without a delimiter counts 1.
    if (count)
    {
        *count = counter + 2;
        return QString();
    }
    if (counter + 1 == wantedIndex)
    {
        LastDelimiterPos = static_cast<qint32>(FText.size());
        return TrimText(current);
    }
    // Past the last item, the default comes back trimmed.
    return TrimText(defValue);
}

QString TQKStrings::GetItemSkipBetwenTags(int iIndex, const QStringList &iTags, bool iPriority,
                                          const QString &iDefValue, QChar iDelimiter)
{
    return splitSkippingTags(iIndex, {iDelimiter}, iTags, iPriority, iDefValue, nullptr);
}

QString TQKStrings::GetItemSkipBetwenTagsByDelimiters(int iIndex, const QList<QChar> &iDelimiters,
                                                      const QStringList &iTags, bool iPriority,
                                                      const QString &iDefValue)
{
    return splitSkippingTags(iIndex, iDelimiters, iTags, iPriority, iDefValue, nullptr);
}

int TQKStrings::GetCountSkipBetwenTagsByDelimiters(const QList<QChar> &iDelimiters, const QStringList &iTags,
                                                   bool iPriority)
{
    int count = 0;
    splitSkippingTags(-1, iDelimiters, iTags, iPriority, QString(), &count);
    return count;
}

QStringList TQKStrings::GetItemsSkipBetwenTags(const QStringList &iTags, bool iPriority, QChar iDelimiter)
{
    QStringList items;
    splitSkippingTags(-1, {iDelimiter}, iTags, iPriority, QString(), nullptr, &items);
    return items;
}

// Returns the 1-based position of the first symbol outside all tags, or 0 when there is none. For
// "f(a,b),c" with ',' and tags {"()"}, it returns 7.
int TQKStrings::PosSkipBetwenTagsByDelimiters(const QList<QChar> &iSymbols, const QStringList &iTags, bool iPriority)
{
    LastDelimiterPos = 0;
    TagDepths depths(iTags, iPriority);
    for (qsizetype i = 0; i < FText.size(); ++i)
    {
        const QChar c = FText.at(i);
        depths.step(c);
        if (iSymbols.contains(c) && depths.allClosed())
        {
            LastDelimiterPos = static_cast<qint32>(i + 1);
            break;
        }
    }
    return LastDelimiterPos;
}

// ---- TQVStrings -------------------------------------------------------------------------

TQVStrings::TQVStrings(const QString &iText, QChar iDeleimiter) : FText(iText), FDelimiter(iDeleimiter)
{
    Split();
}

void TQVStrings::setText(const QString &text)
{
    FText = text;
    Split();
}

void TQVStrings::setDelimiter(QChar delimiter)
{
    FDelimiter = delimiter;
    Split();
}

void TQVStrings::Split()
{
    FItems.clear();
    // An empty text gives no items rather than one empty item.
    if (!FText.isEmpty())
        FItems = FText.split(FDelimiter);
}

void TQVStrings::Add(const QString &iItem)
{
    FItems.append(iItem);
}

void TQVStrings::Clear()
{
    FItems.clear();
}

QString TQVStrings::GetItem(int Index) const
{
    // An index out of range gives an empty string.
    return (Index >= 0 && Index < Count()) ? FItems.at(Index) : QString();
}

QString TQVStrings::GetItemDef(int Index, const QString &iDefValue) const
{
    return (Index >= 0 && Index < Count()) ? FItems.at(Index) : iDefValue;
}

qint32 TQVStrings::GetItemDef(int Index, qint32 iDefValue) const
{
    // An item that does not parse as a 32-bit integer gives the default.
    return (Index >= 0 && Index < Count()) ? StrToIntDef(FItems.at(Index), iDefValue) : iDefValue;
}

double TQVStrings::GetItemDef(int Index, double iDefValue) const
{
    return (Index >= 0 && Index < Count()) ? StrToFloatDef(FItems.at(Index), iDefValue) : iDefValue;
}

void TQVStrings::SetItem(int Index, const QString &Value)
{
    if (Index >= 1 && Index < Count())
        FItems[Index] = Value;
}

bool TQVStrings::Remove(const QString &iItem)
{
    for (qsizetype i = 0; i < FItems.size(); ++i)
    {
        // Only the first match, ignoring letter case, is removed.
        if (FItems.at(i).compare(iItem, Qt::CaseInsensitive) == 0)
        {
            FItems.removeAt(i);
            return true;
        }
    }
    return false;
}

bool TQVStrings::RemoveIndex(int iIndex)
{
    if (iIndex < 1 || iIndex >= Count())
        return false;
    FItems.removeAt(iIndex);
    return true;
}

// ---- free functions ---------------------------------------------------------------------

namespace Durvan
{
// An empty text gets no marks, so it stays empty.
QString IsolatedLeftToRight(const QString &text)
{
    // Left-to-right isolate and its pop.
    return text.isEmpty() ? text : QChar(0x2066) + text + QChar(0x2069);
}

QString IsolatedInItsOwnDirection(const QString &text)
{
    // The first strong letter chooses the isolate here rather than a first-strong isolate: Qt's
    // layout gives one without a strong letter ("(1+2)*2") the line's direction, not left to right.
    for (const QChar c : text)
    {
        // The scan stops at the first strong character. Right-to-left and Arabic letters choose
        // the right-to-left isolate, while a left-to-right letter or no strong letter at all
        // chooses the left-to-right one.
        const QChar::Direction direction = c.direction();
        if (direction == QChar::DirR || direction == QChar::DirAL)
            return QChar(0x2067) + text + QChar(0x2069);
        if (direction == QChar::DirL)
            break;
    }
    return IsolatedLeftToRight(text);
}

// Every character with a code up to 32 counts as blank, so all control characters go while a
// non-breaking space stays. "\t a \n" gives "a", and an all-blank text gives an empty string.
QString TrimText(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size() - 1;
    while (first <= last && text.at(first).unicode() <= 32)
        ++first;
    while (last >= first && text.at(last).unicode() <= 32)
        --last;
    return text.mid(first, last - first + 1);
}

double StrToFloatDef(const QString &text, double defValue)
{
    bool ok = false;
    // The C locale makes '.' the decimal point whatever the user's locale is.
    const double value = QLocale::c().toDouble(TrimText(text), &ok);
    return ok ? value : defValue;
}

qint32 StrToIntDef(const QString &text, qint32 defValue)
{
    bool ok = false;
    // Base 10; a value outside the qint32 range fails and gives the default.
    const qint32 value = TrimText(text).toInt(&ok);
    return ok ? value : defValue;
}

QString PersianDigitsToLatin(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
    {
        // Only U+06F0 to U+06F9 are mapped, to '0' to '9'; digits from U+0660 stay as they are.
        if (c.unicode() >= 0x06F0 && c.unicode() <= 0x06F9)
            c = QChar(u'0' + (c.unicode() - 0x06F0));
    }
    return result;
}

bool TextInArray(const QString &text, const QStringList &items)
{
    // The match is exact and case-sensitive.
    return items.contains(text, Qt::CaseSensitive);
}

int TextPixelWidth(const QString &text, const QFont &font)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

QString LineBreaksToLF(const QString &text)
{
    QString result = text;
    // A lone "\r" stays as it is.
    result.replace(u"\r\n"_s, u"\n"_s);
    return result;
}

QString LineBreaksToCRLF(const QString &text)
{
    // Normalising first keeps an existing "\r\n" from becoming "\r\r\n".
    QString result = LineBreaksToLF(text);
    result.replace(u"\n"_s, u"\r\n"_s);
    return result;
}

QString RemoveSpacesOutsideBackquotes(const QString &text)
{
    QString result;
    bool quoted = false;
    for (const QChar c : text)
    {
        // A backquote flips the quoted state and is itself kept. Only U+0020 spaces are removed,
        // so "a b `c d` e" gives "ab`c d`e".
        if (c == u'`')
            quoted = !quoted;
        if (c == u' ' && !quoted)
            continue;
        result += c;
    }
    return result;
}

QString ScrambleTextHexEx(const QString &text, quint16 key, quint16 multiplier, quint16 addend)
{
    // The text is processed as UTF-8 bytes, and each scrambled byte becomes two upper-case hex
    // digits. With key 0x1234, a first byte 'A' (0x41) is XORed with 0x12 and gives 0x53, written
    // "53".
    const QByteArray bytes = text.toUtf8();
    QByteArray scrambled;
    scrambled.reserve(bytes.size());
    quint16 running = key;
    for (const char plain : bytes)
    {
        const auto out = static_cast<quint8>(static_cast<quint8>(plain) ^ (running >> 8));
        scrambled.append(static_cast<char>(out));
        // The key advances from the scrambled byte, not the plain one, so unscrambling can rebuild
        // the same chain from its input alone.
        running = nextScrambleKey(running, out, multiplier, addend);
    }
    return QString::fromLatin1(scrambled.toHex().toUpper());
}

QString UnscrambleTextHexEx(const QString &hex, quint16 key, quint16 multiplier, quint16 addend)
{
    const QString upper = hex.toUpper();
    QByteArray plain;
    quint16 running = key;
    // Lower-case hex is accepted because of the upper-casing. A trailing odd character is ignored,
    // and any non-hex pair makes the whole result empty.
    for (qsizetype i = 0; i + 1 < upper.size(); i += 2)
    {
        const int high = hexDigitValue(upper.at(i));
        const int low = hexDigitValue(upper.at(i + 1));
        if (high < 0 || low < 0)
            return QString();
        const auto scrambled = static_cast<quint8>(high * 16 + low);
        plain.append(static_cast<char>(scrambled ^ (running >> 8)));
        running = nextScrambleKey(running, scrambled, multiplier, addend);
    }
    return QString::fromUtf8(plain);
}

QString ScrambleTextHex(const QString &text, quint16 key)
{
    // Fixes the step constants, so a text scrambled here unscrambles only with UnscrambleTextHex
    // and the same key.
    return ScrambleTextHexEx(text, key, SCRAMBLE_MULTIPLIER, SCRAMBLE_ADDEND);
}

QString UnscrambleTextHex(const QString &hex, quint16 key)
{
    return UnscrambleTextHexEx(hex, key, SCRAMBLE_MULTIPLIER, SCRAMBLE_ADDEND);
}
} // namespace Durvan
