/*
 * Keeps, for each body field, which invoice source column feeds it, and guesses that choice by
 * matching names and captions. The included table of alternatives is in the same order as
 * BodyFieldAttribs; TaxMapFields pairs the two once and asserts that their names agree. Indexes
 * are stored one-based, so 0 can stand for the blank combo entry. setItemIndex, setMapText and
 * reset all pass through the same range check, and resolveByMap fills only fields whose index is
 * not positive.
 */
#include "tax/TaxColumnMap.h"

#include "foundation/CurrencyFunctions.h"
#include "tax/LevycoreValidation.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// One row of the included table: the body field's name, then the other names and captions it may
// appear under, in pass order.
struct Alternatives
{
    QString name;
    QStringList names;
    QStringList captions;
};

const Alternatives ALTERNATIVES[] = {
#include "tax/TaxColumnMapTables.inc"
};

// Sheet designers write column names in any case; Persian captions must match letter for letter.
bool sameText(const QString &a, const QString &b)
{
    // Texts of different lengths never match; only ASCII letters fold case, so "Am" matches "aM"
    // but Persian captions must be identical.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
    {
        QChar x = a.at(i);
        QChar y = b.at(i);
        if (x.unicode() < 128)
            x = x.toLower();
        if (y.unicode() < 128)
            y = y.toLower();
        if (x != y)
            return false;
    }
    return true;
}
} // namespace

const QList<TaxMapField> &TaxMapFields()
{
    // Built once on first call; it reads FieldCount body attributes, so BodyFieldAttribs must hold
    // at least that many, in the table's order.
    static const QList<TaxMapField> fields = [] {
        QList<TaxMapField> list;
        const QList<TLCFieldAttrib> &body = BodyFieldAttribs();
        for (int j = 0; j < TaxColumnMap::FieldCount; ++j)
        {
            const Alternatives &alt = ALTERNATIVES[j];
            Q_ASSERT(body.at(j).Name == alt.name);
            list.append({body.at(j).Name, body.at(j).Caption, alt.names, alt.captions});
        }
        return list;
    }();
    return fields;
}

TaxColumnMap::TaxColumnMap()
{
    m_index.fill(-1);
}

QStringList TaxColumnMap::sourceItems() const
{
    // The empty item is entry 0, so source k sits at entry k+1, matching the stored indexes.
    QStringList items{QString()};
    for (const TLCMapSourceInfo &source : m_sources)
        items.append(source.Caption);
    return items;
}

void TaxColumnMap::clearSelections()
{
    m_index.fill(-1);
}

void TaxColumnMap::setItemIndex(int field, int index)
{
    if (field < 0 || field >= FieldCount)
        return;
    // Valid indexes run from 0 to the number of sources; with 4 sources, 5 or -2 becomes -1.
    m_index.at(static_cast<size_t>(field)) = index >= 0 && index <= m_sources.size() ? index : -1;
}

void TaxColumnMap::resolveByMap()
{
    const QList<TaxMapField> &fields = TaxMapFields();
    QList<bool> taken(m_sources.size(), false);
    // Pass -1 tries the field's own name and caption; passes 0 to 9 try alternative p, and value()
    // gives an empty text past a list's end, which matches nothing.
    for (int pass = -1; pass < 10; ++pass)
    {
        for (int j = 0; j < FieldCount; ++j)
        {
            // Fields already mapped, by hand or by an earlier pass, are never changed.
            if (itemIndex(j) > 0)
                continue;
            const TaxMapField &field = fields.at(j);
            const QString name = pass < 0 ? field.name : field.altNames.value(pass);
            const QString caption = pass < 0 ? field.caption : field.altCaptions.value(pass);
            for (qsizetype k = 0; k < m_sources.size(); ++k)
            {
                if (taken.at(k))
                    continue;
                const TLCMapSourceInfo &source = m_sources.at(k);
                const bool byName = !name.isEmpty() && sameText(name, source.Name);
                const bool byCaption = !caption.isEmpty() && sameText(caption, source.Caption);
                if (!byName && !byCaption)
                    continue;
                // The column is marked taken as it is assigned and the loop goes on, so a later
                // match in the same pass replaces it.
                taken[k] = true;
                m_index.at(static_cast<size_t>(j)) = static_cast<int>(k) + 1;
            }
        }
    }
}

int TaxColumnMap::resolvedCount() const
{
    int count = 0;
    for (const int index : m_index)
        count += index > 0 ? 1 : 0;
    return count;
}

void TaxColumnMap::reset()
{
    // Setting every index to 0 first makes resolveByMap treat every field as unmapped.
    for (int j = 0; j < FieldCount; ++j)
        setItemIndex(j, 0);
    resolveByMap();
}

QString TaxColumnMap::mapText() const
{
    QStringList items;
    for (const int index : m_index)
        items.append(QString::number(index));
    return items.join(u',');
}

void TaxColumnMap::setMapText(const QString &text)
{
    // Items past the 30th are ignored. Each item goes through setItemIndex, so an index above the
    // current source count is dropped; the sources must be set before the text is applied.
    const QStringList items = text.split(u',');
    for (int j = 0; j < FieldCount; ++j)
        setItemIndex(j, j < items.size() ? Durvan::StrToIntLoose(items.at(j), -1) : -1);
}

const TLCMapSourceInfo *TaxColumnMap::sourceOf(int field) const
{
    const int index = itemIndex(field);
    // Index k reads source k-1; 0, -1 and an index past the sources give nullptr.
    return index > 0 && index <= m_sources.size() ? &m_sources.at(index - 1) : nullptr;
}
