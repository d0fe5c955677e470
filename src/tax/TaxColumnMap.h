#pragma once

#include <array>

#include <QList>
#include <QString>
#include <QStringList>

#include "tax/ITaxServices.h"

// The choice, for each of the 30 body fields of a tax invoice, of the invoice column that feeds
// it: the state behind the column map dialog, without its widgets. An index k > 0 takes source
// column k-1; 0 is the blank entry and -1 no selection, both meaning "not mapped".
class TaxColumnMap
{
public:
    static constexpr int FieldCount = 30;

    TaxColumnMap();

    QList<TLCMapSourceInfo> &sources() { return m_sources; }
    const QList<TLCMapSourceInfo> &sources() const { return m_sources; }
    // The combo list every row offers: a blank item, then each source column's caption.
    QStringList sourceItems() const;
    // After the sources changed: every row loses its selection.
    void clearSelections();

    int itemIndex(int field) const { return m_index.at(static_cast<size_t>(field)); }
    // An index the row's list does not hold leaves the row without a selection.
    void setItemIndex(int field, int index);

    // Maps every unmapped field by name and caption, in 11 passes: first every field's own name
    // and caption, then its alternatives one by one. A field takes every matching free column of
    // a pass and keeps the last; taken columns are not offered again.
    void resolveByMap();
    int resolvedCount() const;
    // Every row to the blank entry, then a fresh guess.
    void reset();

    // The 30 indexes as comma text, e.g. "2,3,4,0,...".
    QString mapText() const;
    // Missing and non-numeric items unmap their field.
    void setMapText(const QString &text);

    // The source column a mapped field reads, or nullptr.
    const TLCMapSourceInfo *sourceOf(int field) const;

private:
    QList<TLCMapSourceInfo> m_sources;
    std::array<int, FieldCount> m_index{};
};

// Field j of the body, in the editor's column order, with the other names and captions it takes.
struct TaxMapField
{
    QString name;
    QString caption;
    QStringList altNames;
    QStringList altCaptions;
};
const QList<TaxMapField> &TaxMapFields();
