#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "shell/parties/PartyValues.h"

// One caption label of the seller page as the page shows it.
struct SellerLabel
{
    QString name;  // "lblComTell"
    QString field; // the control it names ("edtComTell"); empty for the key's label
    QString text;
    // Set once something showed or hid the label or its field; until then the page's own.
    std::optional<bool> shown;
    std::optional<bool> fieldShown;
};

// The seller page's caption labels, in the page's order, while the page is not made: what each
// would show and whether it would show. Sheets, the customer book's captions and report texts
// read and change them here as they would the page's labels; the page takes them when made.
class SellerLabels
{
public:
    SellerLabels();

    const QList<SellerLabel> &all() const { return m_labels; }
    // nullptr for a name the page has no label of (letter case ignored).
    SellerLabel *find(const QString &name);
    const SellerLabel *find(const QString &name) const;
    QList<Durvan::CaptionLabel> captionLabels() const;

private:
    QList<SellerLabel> m_labels;
};

namespace Durvan
{
// The label of a seller field: "lbl" and the field's name without its kind ("lblComTell" for
// edtComTell); the logo's is "lblImgArm".
QString SellerLabelName(const QString &field);
} // namespace Durvan
