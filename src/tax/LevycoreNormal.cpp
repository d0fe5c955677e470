#include "tax/LevycoreNormal.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QJsonArray>

#include "foundation/QVBaseDto.h"
#include "tax/LevycoreTypes.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Leaves = QHash<QString, QJsonValue>;

QString childKey(const QString &parent, const QString &name)
{
    return parent.isEmpty() ? name : parent + u'.' + name;
}

void flatten(const QString &key, const QJsonValue &value, Leaves &leaves)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            flatten(childKey(key, it.key()), it.value(), leaves);
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            flatten(childKey(key, u'E' + QString::number(i)), array.at(i), leaves);
    } else {
        leaves.insert(key, value);
    }
}

QString valueText(const QJsonValue &value)
{
    QString text;
    switch (value.type()) {
    case QJsonValue::Bool:
        text = value.toBool() ? u"true"_s : u"false"_s;
        break;
    case QJsonValue::String:
        text = value.toString();
        break;
    case QJsonValue::Double:
        // The same digits the request carries on the wire.
        text = TQVBaseDto::JsonValueToText(value);
        break;
    default:
        break;
    }
    if (text.isEmpty() || text == u"#")
        return u"#"_s;
    return text.replace(u"#"_s, u"##"_s);
}

char16_t foldAscii(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
}
} // namespace

bool NormalKeyLess(const QString &ALeft, const QString &ARight)
{
    const qsizetype n = std::min(ALeft.size(), ARight.size());
    for (qsizetype i = 0; i < n; ++i) {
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
    if (AHeaders) {
        for (auto it = AHeaders->begin(); it != AHeaders->end(); ++it) {
            if (it.key() == u"Authorization") {
                if (it.value().size() >= 8)
                    merged.insert(it.key(), it.value().mid(7));
            } else {
                merged.insert(it.key(), it.value());
            }
        }
    }
    if (AObject) {
        for (auto it = AObject->begin(); it != AObject->end(); ++it)
            merged.insert(it.key(), it.value());
    }
    Leaves leaves;
    flatten(QString(), merged, leaves);
    std::vector<std::pair<QString, QJsonValue>> ordered;
    ordered.reserve(static_cast<size_t>(leaves.size()));
    for (auto it = leaves.cbegin(); it != leaves.cend(); ++it)
        ordered.emplace_back(it.key(), it.value());
    std::sort(ordered.begin(), ordered.end(), [](const auto &a, const auto &b) {
        // Keys equal but for case keep a fixed order, so a signature never depends on hashing.
        if (NormalKeyLess(a.first, b.first))
            return true;
        if (NormalKeyLess(b.first, a.first))
            return false;
        return a.first < b.first;
    });
    QString result;
    for (const auto &[key, value] : ordered)
        result += valueText(value) + u'#';
    result.chop(1);
    return result;
}
