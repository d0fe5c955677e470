/*
 * Keeps the seller page's labels, one for each entry of SellerFields in the same order. Each label
 * carries its label name, its control name and its caption. Lookup by label name ignores letter
 * case. captionLabels gives the (name, text) pairs that GetValueByCaption searches.
 */
#include "shell/parties/SellerLabels.h"

#include "shell/parties/PartyTexts.h"

using namespace Qt::Literals::StringLiterals;

SellerLabels::SellerLabels()
{
    const QList<Durvan::PartyTexts::Field> &fields = Durvan::PartyTexts::SellerFields();
    for (qsizetype i = 0; i < fields.size(); ++i)
    {
        const Durvan::PartyTexts::Field &field = fields.at(i);
        // The last is the private key's: the key itself is never a control of the page.
        const bool named = i + 1 < fields.size();
        m_labels.append({Durvan::SellerLabelName(field.name), named ? field.name : QString(), field.caption,
                         std::nullopt, std::nullopt});
    }
}

SellerLabel *SellerLabels::find(const QString &name)
{
    for (SellerLabel &label : m_labels)
    {
        if (label.name.compare(name, Qt::CaseInsensitive) == 0)
            return &label;
    }
    return nullptr;
}

const SellerLabel *SellerLabels::find(const QString &name) const
{
    // The non-const find does not modify anything, so casting away const only serves to share one
    // loop.
    return const_cast<SellerLabels *>(this)->find(name);
}

QList<Durvan::CaptionLabel> SellerLabels::captionLabels() const
{
    QList<Durvan::CaptionLabel> list;
    for (const SellerLabel &label : m_labels)
        list.append({label.name, label.text});
    return list;
}

namespace Durvan
{
QString SellerLabelName(const QString &field)
{
    // For example, "edtComTell" gives "lblComTell". Cutting three letters off "txtimgArm" would
    // give "lblimgArm", so it is mapped to "lblImgArm" by hand.
    return field == u"txtimgArm"_s ? u"lblImgArm"_s : u"lbl"_s + field.mid(3);
}
} // namespace Durvan
