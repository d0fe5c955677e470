/*
 * Keeps goods ids in one JSON object holding two maps, byCode and byName, each from a trimmed key
 * to an id. Find and Keep both read the whole file on every call. Keep merges the new ids into the
 * maps and writes the file whole only when an entry changed.
 */
#include "tax/TaxGoodsIds.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "foundation/SaveWhole.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const QString BY_CODE = u"byCode"_s;
const QString BY_NAME = u"byName"_s;
// A file this size is no list of goods ids; it is not read.
constexpr qint64 MAX_FILE_SIZE = 16 * 1024 * 1024;

// A file that cannot be opened, is larger than the limit or holds no JSON object gives an empty
// object, so Find finds nothing.
QJsonObject readAll(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MAX_FILE_SIZE)
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}
} // namespace

TaxGoodsIds::TaxGoodsIds(QString fileName) : m_fileName(std::move(fileName))
{
}

// A code entry is used only when its id is non-empty; otherwise the description is looked up, so a
// code mapped to "" falls through to the name.
QString TaxGoodsIds::Find(const QString &code, const QString &description) const
{
    const QJsonObject all = readAll(m_fileName);
    if (!code.trimmed().isEmpty())
    {
        const QString byCode = all.value(BY_CODE).toObject().value(code.trimmed()).toString();
        if (!byCode.isEmpty())
            return byCode;
    }
    if (description.trimmed().isEmpty())
        return {};
    return all.value(BY_NAME).toObject().value(description.trimmed()).toString();
}

Durvan::Result<void> TaxGoodsIds::Keep(const QList<TaxGoodsId> &ids) const
{
    QJsonObject all = readAll(m_fileName);
    QJsonObject byCode = all.value(BY_CODE).toObject();
    QJsonObject byName = all.value(BY_NAME).toObject();
    bool changed = false;
    for (const TaxGoodsId &goods : ids)
    {
        const QString id = goods.id.trimmed();
        if (id.isEmpty())
            continue;
        // An entry is written only when its id differs, so an unchanged list leaves the file
        // untouched, and a later id in the list overrides an earlier one for the same key.
        if (const QString code = goods.code.trimmed(); !code.isEmpty() && byCode.value(code).toString() != id)
        {
            byCode.insert(code, id);
            changed = true;
        }
        if (const QString name = goods.description.trimmed(); !name.isEmpty() && byName.value(name).toString() != id)
        {
            byName.insert(name, id);
            changed = true;
        }
    }
    if (!changed)
        return {};
    all.insert(BY_CODE, byCode);
    all.insert(BY_NAME, byName);
    // A failed save is returned as error 1 carrying the save's own message.
    if (const Durvan::Result<void> saved = Durvan::SaveFileWhole(m_fileName, QJsonDocument(all).toJson()); !saved)
        return Durvan::makeError(1, saved.error().message);
    return {};
}
