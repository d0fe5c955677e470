/*
 * Keeps a sheet's quick-access list as one JSON line per entry and rebuilds it in memory by
 * joining each line to a copy of the warehouse item with the same code. SaveQSBankList and
 * LoadQSBankMem undo each other, and RefreshCopies chains them to take fresh copies. A button's
 * values live in ActionCaptions as one CRLF-joined string; ActionValues splits it and
 * SetActionValue joins it back. The position methods check their bounds and return false rather
 * than change anything.
 */
#include "books/QuickAccess.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

using namespace Qt::Literals::StringLiterals;

namespace
{
const QString LINE_BREAK = u"\r\n"_s;

// A JSON string with the standard escapes; other characters stay as they are.
QString jsonString(const QString &text)
{
    QString out;
    // Two more characters for the opening and closing quote.
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text)
    {
        switch (c.unicode())
        {
        case u'"':
            out += u"\\\""_s;
            break;
        case u'\\':
            out += u"\\\\"_s;
            break;
        case u'\b':
            out += u"\\b"_s;
            break;
        case u'\f':
            out += u"\\f"_s;
            break;
        case u'\n':
            out += u"\\n"_s;
            break;
        case u'\r':
            out += u"\\r"_s;
            break;
        case u'\t':
            out += u"\\t"_s;
            break;
        default:
            if (c.unicode() < 0x20)
                out += u"\\u"_s + QString::number(c.unicode(), 16).rightJustified(4, u'0');
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}
} // namespace

QString TQSBankItem::toJson() const
{
    // Concatenation fixes the key order; a QJsonObject would write its keys sorted.
    return u"{\"ActionField\":"_s + jsonString(ActionField) + u",\"ActionCaptions\":"_s + jsonString(ActionCaptions)
           + u",\"PriceIndex\":"_s + QString::number(PriceIndex) + u",\"Code\":"_s + jsonString(Code) + u'}';
}

std::optional<TQSBankItem> TQSBankItem::fromJson(const QString &line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    TQSBankItem item;
    item.ActionField = object.value(u"ActionField"_s).toString();
    item.ActionCaptions = object.value(u"ActionCaptions"_s).toString();
    // A missing or non-numeric PriceIndex gives 9, the struct's default; missing strings become
    // empty.
    item.PriceIndex = object.value(u"PriceIndex"_s).toInt(9);
    item.Code = object.value(u"Code"_s).toString();
    return item;
}

QStringList TQSBankMemItem::ActionValues() const
{
    // An empty caption string gives no buttons; split would give one empty value.
    return ActionCaptions.isEmpty() ? QStringList() : ActionCaptions.split(LINE_BREAK);
}

namespace Durvan
{
QString NewEntryActionCaptions()
{
    return QStringList({u"2"_s, u"5"_s, u"10"_s}).join(LINE_BREAK);
}

void QuickAccessList::LoadQSBankMem(const QStringList &lines, const QList<TDataMem> &items)
{
    m_entries.clear();
    m_entries.reserve(lines.size());
    for (const QString &line : lines)
    {
        const std::optional<TQSBankItem> stored = TQSBankItem::fromJson(line);
        if (!stored)
            continue;
        // Only the first item with the code is taken, so duplicate codes in items all join to that
        // one.
        const auto found =
            std::find_if(items.cbegin(), items.cend(), [&](const TDataMem &item) { return item.Code == stored->Code; });
        if (found == items.cend())
            continue;
        // The entry holds a copy of the item, so later warehouse changes reach it only through
        // RefreshCopies.
        m_entries.append({stored->ActionField, stored->ActionCaptions, stored->PriceIndex, *found});
    }
}

QStringList QuickAccessList::SaveQSBankList() const
{
    QStringList lines;
    lines.reserve(m_entries.size());
    for (const TQSBankMemItem &entry : m_entries)
        lines.append(TQSBankItem{entry.ActionField, entry.ActionCaptions, entry.PriceIndex, entry.Data.Code}.toJson());
    return lines;
}

void QuickAccessList::RefreshCopies(const QList<TDataMem> &items)
{
    // Going through the saved lines joins each entry to the current item again and drops entries
    // whose goods are gone.
    LoadQSBankMem(SaveQSBankList(), items);
}

bool QuickAccessList::QSBankHasCode(const QString &code) const
{
    return std::any_of(m_entries.cbegin(), m_entries.cend(),
                       [&](const TQSBankMemItem &entry) { return entry.Data.Code == code; });
}

int QuickAccessList::AddOrdered(const QList<TDataMem> &items, int priceIndex)
{
    int added = 0;
    for (const TDataMem &item : items)
    {
        // Each appended entry is seen by the next QSBankHasCode check, so a code twice in items is
        // added once.
        if (item.Count <= 0 || QSBankHasCode(item.Code))
            continue;
        TDataMem copy = item;
        // The copy's order count is set to 0, so the entry does not carry the order it was added
        // from.
        copy.Count = 0;
        m_entries.append({QString::fromUtf16(NEW_ENTRY_ACTION_FIELD), NewEntryActionCaptions(), priceIndex, copy});
        ++added;
    }
    return added;
}

bool QuickAccessList::MoveUp(int position)
{
    if (position <= 0 || position >= m_entries.size())
        return false;
    m_entries.swapItemsAt(position, position - 1);
    return true;
}

bool QuickAccessList::MoveDown(int position)
{
    // For an empty list size() - 1 is -1, so every position is refused.
    if (position < 0 || position >= m_entries.size() - 1)
        return false;
    m_entries.swapItemsAt(position, position + 1);
    return true;
}

bool QuickAccessList::Remove(int position)
{
    if (position < 0 || position >= m_entries.size())
        return false;
    m_entries.removeAt(position);
    return true;
}

bool QuickAccessList::SetActionValue(int position, int button, const QString &value)
{
    if (position < 0 || position >= m_entries.size())
        return false;
    QStringList values = m_entries.at(position).ActionValues();
    // The button line must already exist; this never adds a line.
    if (button < 0 || button >= values.size())
        return false;
    values[button] = value;
    m_entries[position].ActionCaptions = values.join(LINE_BREAK);
    return true;
}
} // namespace Durvan
