#pragma once

#include <QList>
#include <QString>

#include "foundation/Result.h"

// A goods id typed in the tax editor, with the goods it belongs to.
struct TaxGoodsId
{
    // The warehouse code of the goods, when the invoice row had one.
    QString code;
    QString description;
    QString id;

    bool operator==(const TaxGoodsId &) const = default;
};

// The goods ids the seller typed in the tax editor, kept for the goods they belong to, so that
// the next invoice of the same goods carries them: by goods code where the row had one, and by
// the row's description. One small JSON file, read afresh on every look-up.
class TaxGoodsIds
{
public:
    explicit TaxGoodsIds(QString fileName);

    // The id kept for the goods: by code first, then by description; empty when none is kept.
    QString Find(const QString &code, const QString &description) const;
    // Keeps the ids, a later one for the same goods replacing an earlier one.
    Durvan::Result<void> Keep(const QList<TaxGoodsId> &ids) const;

private:
    QString m_fileName;
};
