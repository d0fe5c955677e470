#include "tax/LevycoreNormal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>
#include <utility>
#include <vector>

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include "foundation/QVBaseDto.h"
#include "tax/LevycoreTypes.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// One value of the flattened object, with its key folded once for sorting.
struct Leaf
{
    QString key;
    QString folded;
    QJsonValue value;
};

char16_t foldAscii(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
}

QString foldKey(const QString &key)
{
    QString folded = key;
    for (QChar &c : folded)
        c = QChar(foldAscii(c.unicode()));
    return folded;
}

QString childKey(const QString &parent, const QString &name)
{
    return parent.isEmpty() ? name : parent + u'.' + name;
}

void flatten(const QString &key, const QJsonValue &value, std::vector<Leaf> &leaves)
{
    if (value.isObject())
    {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            flatten(childKey(key, it.key()), it.value(), leaves);
    }
    else if (value.isArray())
    {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            flatten(childKey(key, u'E' + QString::number(i)), array.at(i), leaves);
    }
    else
    {
        leaves.push_back({key, foldKey(key), value});
    }
}

// A leaf's value as it enters the text: JSON true and false as words, null as nothing, a string
// as itself, a number as its JSON digits.
QString leafText(const QJsonValue &value)
{
    switch (value.type())
    {
    case QJsonValue::Bool:
        return value.toBool() ? u"true"_s : u"false"_s;
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        // The same digits the request carries on the wire.
        return TQVBaseDto::JsonValueToText(value);
    default:
        return {};
    }
}

void appendValueText(QString &out, const QString &text)
{
    if (text.isEmpty() || text == u"#")
        out += u'#';
    else if (text.contains(u'#'))
        out += QString(text).replace(u"#"_s, u"##"_s);
    else
        out += text;
}

// Orders the leaves and joins their values. The folded keys order them; keys equal but for case
// keep a fixed order, so a signature never depends on how the object was built. The sort is
// stable, so of two equal keys the later comes last and is the one kept.
QString joinLeaves(std::vector<std::pair<Leaf, QString>> &leaves)
{
    std::stable_sort(leaves.begin(), leaves.end(), [](const auto &a, const auto &b) {
        if (a.first.folded != b.first.folded)
            return a.first.folded < b.first.folded;
        return a.first.key < b.first.key;
    });
    QString result;
    result.reserve(static_cast<qsizetype>(leaves.size()) * 12);
    for (size_t i = 0; i < leaves.size(); ++i)
    {
        if (i + 1 < leaves.size() && leaves[i + 1].first.key == leaves[i].first.key)
            continue;
        appendValueText(result, leaves[i].second);
        result += u'#';
    }
    result.chop(1);
    return result;
}

// Walks a data object's fields as the JSON writer would, collecting the texts of the leaves in
// the order they are met, and, when asked, their keys. The shape notes everything that decides
// which keys there are (the lengths of lists, which objects are there), so that objects of one
// shape share one order of their leaves.
class LeafCollector final : public TQVDtoFields
{
public:
    explicit LeafCollector(bool withKeys) : m_withKeys(withKeys) {}

    std::vector<QString> texts;
    std::vector<QString> keys;
    QString shape;
    // A member holding a JSON array or object: its keys depend on its content, not on the shape.
    bool freeForm = false;

    void collect(const QString &prefix, TQVBaseDto &object)
    {
        const QString outer = std::exchange(m_prefix, prefix);
        object.DeclareFields(*this);
        m_prefix = outer;
    }

    void add(const QString &key, QString text)
    {
        texts.push_back(std::move(text));
        if (m_withKeys)
            keys.push_back(key);
    }

protected:
    void stringField(QStringView name, QString *plain, std::optional<QString> *optional) override
    {
        add(key(name), plain ? *plain : optional->value_or(QString()));
    }
    void integerField(QStringView name, qint64 *plain, std::optional<qint64> *optional) override
    {
        const std::optional<qint64> value = plain ? std::optional<qint64>(*plain) : *optional;
        add(key(name), value ? QString::number(*value) : QString());
    }
    void doubleField(QStringView name, double *plain, std::optional<double> *optional) override
    {
        const std::optional<double> value = plain ? std::optional<double>(*plain) : *optional;
        // A number JSON cannot hold is written as null.
        const bool written = value && std::isfinite(*value);
        add(key(name), written ? TQVBaseDto::DoubleToJsonText(*value) : QString());
    }
    void boolField(QStringView name, bool *plain, std::optional<bool> *optional) override
    {
        const std::optional<bool> value = plain ? std::optional<bool>(*plain) : *optional;
        add(key(name), value ? (*value ? u"true"_s : u"false"_s) : QString());
    }
    void objectField(QStringView name, TQVBaseDto &object, bool *isPresent) override
    {
        const bool present = !isPresent || *isPresent;
        shape += present ? u'o' : u'n';
        if (present)
            collect(key(name), object);
        else
            add(key(name), QString());
    }
    void rawField(QStringView name, QJsonValue &value) override
    {
        if (value.isArray() || value.isObject())
        {
            freeForm = true;
            std::vector<Leaf> flat;
            flatten(key(name), value, flat);
            for (Leaf &leaf : flat)
                add(leaf.key, leafText(leaf.value));
            return;
        }
        add(key(name), leafText(value));
    }
    void anyField(QStringView name, TQVAnyJson &value) override
    {
        // Only read: no copy to compare afterwards (a packet's data is a long text).
        QJsonValue json = value.value();
        rawField(name, json);
    }
    void enumField(QStringView name, const QMetaEnum &meta, int &value) override
    {
        const char *valueKey = meta.valueToKey(value);
        add(key(name), valueKey ? QString::fromLatin1(valueKey) : QString::number(value));
    }
    void listField(QStringView name, const ListAccess &access) override
    {
        // An item of the list is visited with an empty name and becomes the leaf of its index.
        const QString listKey = m_withKeys ? key(name) : QString();
        const QString outer = m_prefix;
        const qsizetype count = access.count();
        shape += u'[' + QString::number(count) + u']';
        for (qsizetype i = 0; i < count; ++i)
        {
            if (m_withKeys)
                m_item = childKey(listKey, u'E' + QString::number(i));
            else
                m_item = QString();
            access.visitItem(i, {});
        }
        m_item.reset();
        m_prefix = outer;
    }

private:
    QString key(QStringView name)
    {
        if (name.isEmpty() && m_item)
        {
            QString item = std::move(*m_item);
            m_item.reset();
            return item;
        }
        return m_withKeys ? childKey(m_prefix, name.toString()) : QString();
    }

    bool m_withKeys;
    QString m_prefix;
    std::optional<QString> m_item;
};

struct Header
{
    QString name;
    QString text;
};

// The headers that enter the text, by name: the bearer token without its word, and only when
// there is one.
std::vector<Header> headerLeaves(const std::optional<QHash<QString, QString>> &AHeaders)
{
    std::vector<Header> headers;
    if (!AHeaders)
        return headers;
    for (auto it = AHeaders->begin(); it != AHeaders->end(); ++it)
    {
        if (it.key() == u"Authorization")
        {
            if (it.value().size() >= 8)
                headers.push_back({it.key(), it.value().mid(7)});
        }
        else
        {
            headers.push_back({it.key(), it.value()});
        }
    }
    std::sort(headers.begin(), headers.end(), [](const Header &a, const Header &b) { return a.name < b.name; });
    return headers;
}

// Which texts the normalised text takes, in which order: sorted by key, a header left out where a
// member of the object has its name, of equal keys the last.
std::vector<int> leafOrder(const std::vector<QString> &keys, qsizetype objectLeaves)
{
    QSet<QString> members;
    for (qsizetype i = 0; i < objectLeaves; ++i)
        members.insert(keys[static_cast<size_t>(i)].section(u'.', 0, 0));
    std::vector<std::pair<QString, int>> folded;
    folded.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
    {
        if (static_cast<qsizetype>(i) >= objectLeaves && members.contains(keys[i]))
            continue;
        folded.push_back({foldKey(keys[i]), static_cast<int>(i)});
    }
    std::stable_sort(folded.begin(), folded.end(), [&keys](const auto &a, const auto &b) {
        if (a.first != b.first)
            return a.first < b.first;
        return keys[static_cast<size_t>(a.second)] < keys[static_cast<size_t>(b.second)];
    });
    std::vector<int> order;
    order.reserve(folded.size());
    for (size_t i = 0; i < folded.size(); ++i)
    {
        const bool overwritten =
            i + 1 < folded.size()
            && keys[static_cast<size_t>(folded[i + 1].second)] == keys[static_cast<size_t>(folded[i].second)];
        if (!overwritten)
            order.push_back(folded[i].second);
    }
    return order;
}

// A value as it enters the text, see appendValueText; "#" alone stands for an empty value.
bool standsForEmpty(const QString &text)
{
    return text.isEmpty() || (text.size() == 1 && text.front() == u'#');
}

// How many "#" a value has; most have none, which the library's search finds fastest.
qsizetype hashCount(const QString &text)
{
    const qsizetype first = text.indexOf(u'#');
    if (first < 0)
        return 0;
    qsizetype count = 0;
    const auto *const begin = reinterpret_cast<const char16_t *>(text.constData());
    for (const char16_t *c = begin + first; c != begin + text.size(); ++c)
        count += *c == u'#';
    return count;
}

QString joinTexts(const std::vector<QString> &texts, const std::vector<int> &order)
{
    if (order.empty())
        return {};
    // The length first, so the text is made in one piece: an invoice has hundreds of values.
    qsizetype length = 0;
    for (const int index : order)
    {
        const QString &text = texts[static_cast<size_t>(index)];
        length += standsForEmpty(text) ? 2 : text.size() + hashCount(text) + 1;
    }
    QString result(length - 1, Qt::Uninitialized);
    char16_t *o = reinterpret_cast<char16_t *>(result.data());
    for (const int index : order)
    {
        const QString &text = texts[static_cast<size_t>(index)];
        if (standsForEmpty(text))
        {
            *o++ = u'#';
        }
        else if (!text.contains(u'#'))
        {
            std::memcpy(o, text.constData(), static_cast<size_t>(text.size()) * sizeof(char16_t));
            o += text.size();
        }
        else
        {
            for (const QChar c : text)
            {
                *o++ = c.unicode();
                if (c == u'#')
                    *o++ = u'#';
            }
        }
        if (o - reinterpret_cast<char16_t *>(result.data()) < length - 1)
            *o++ = u'#';
    }
    return result;
}
} // namespace

bool NormalKeyLess(const QString &ALeft, const QString &ARight)
{
    const qsizetype n = std::min(ALeft.size(), ARight.size());
    for (qsizetype i = 0; i < n; ++i)
    {
        const char16_t a = foldAscii(ALeft.at(i).unicode());
        const char16_t b = foldAscii(ARight.at(i).unicode());
        if (a != b)
            return a < b;
    }
    return ALeft.size() < ARight.size();
}

QString NormalJson(const std::optional<QJsonObject> &AObject, const std::optional<QHash<QString, QString>> &AHeaders)
{
    if (!AObject && !AHeaders)
        throw TLCException(u"Error: obj and header cannot both be nil."_s);
    QJsonObject merged;
    if (AHeaders)
    {
        for (auto it = AHeaders->begin(); it != AHeaders->end(); ++it)
        {
            if (it.key() == u"Authorization")
            {
                if (it.value().size() >= 8)
                    merged.insert(it.key(), it.value().mid(7));
            }
            else
            {
                merged.insert(it.key(), it.value());
            }
        }
    }
    if (AObject)
    {
        for (auto it = AObject->begin(); it != AObject->end(); ++it)
            merged.insert(it.key(), it.value());
    }
    std::vector<Leaf> flat;
    flat.reserve(256);
    flatten(QString(), merged, flat);
    std::vector<std::pair<Leaf, QString>> leaves;
    leaves.reserve(flat.size());
    for (Leaf &leaf : flat)
        leaves.push_back({leaf, leafText(leaf.value)});
    return joinLeaves(leaves);
}

QString NormalDto(const TQVBaseDto &AObject, const std::optional<QHash<QString, QString>> &AHeaders)
{
    // Invoices of one shape (so many lines, so many payments) put their leaves in one order;
    // it is worked out once and kept, so the keys are neither built nor sorted again.
    thread_local QHash<QString, std::vector<int>> orders;
    constexpr qsizetype MAX_ORDERS = 256;

    // The collector only reads the fields; DeclareFields takes them by reference for readers.
    TQVBaseDto &object = const_cast<TQVBaseDto &>(AObject);
    const std::vector<Header> headers = headerLeaves(AHeaders);
    LeafCollector fast(false);
    fast.texts.reserve(256);
    fast.collect(QString(), object);
    QString shape = QString::fromLatin1(typeid(AObject).name()) + u'|' + fast.shape;
    for (const Header &header : headers)
        shape += u'|' + header.name;
    const qsizetype objectLeaves = static_cast<qsizetype>(fast.texts.size());
    for (const Header &header : headers)
        fast.texts.push_back(header.text);

    if (!fast.freeForm)
    {
        const auto known = orders.constFind(shape);
        if (known != orders.constEnd())
            return joinTexts(fast.texts, *known);
    }
    LeafCollector slow(true);
    slow.keys.reserve(256);
    slow.collect(QString(), object);
    for (const Header &header : headers)
        slow.keys.push_back(header.name);
    const std::vector<int> order = leafOrder(slow.keys, objectLeaves);
    if (!fast.freeForm)
    {
        if (orders.size() >= MAX_ORDERS)
            orders.clear();
        orders.insert(shape, order);
    }
    return joinTexts(fast.texts, order);
}
