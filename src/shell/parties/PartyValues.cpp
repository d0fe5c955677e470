/*
 * Computes the values that the customer and seller pages expose without the pages having to exist.
 * It builds the customer summary line from the first non-empty name in SummaryNames. It lists the
 * customer caption labels from the field table, with announced overrides. It resolves a field's
 * value from a caption by searching labels under a prefix, after the special seller-name and
 * heading captions are answered first.
 */
#include "shell/parties/PartyValues.h"

#include "shell/parties/PartyTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// These are the label prefixes that GetValueByCaption compares against. Neither contains the
// other, so the two filters never overlap.
const QString SELLER = u"lblCom"_s;
const QString CUSTOMER = u"lblCust"_s;
} // namespace

namespace Durvan
{
QString CustomerSummaryText(const NameReader &read)
{
    for (const QString &name : PartyTexts::SummaryNames().split(u','))
    {
        const QString value = read(name).trimmed();
        if (value.isEmpty())
            continue;
        QString text = PartyTexts::SummaryFormat();
        // For example, a non-empty "@CustAdr" gives read("@CustAdr.cap") + " : " + the trimmed
        // address.
        text.replace(text.indexOf(u"%s"_s), 2, read(name + u".cap"_s));
        text.replace(text.indexOf(u"%s"_s), 2, value);
        return text;
    }
    return {};
}

QList<CaptionLabel> CustomerCaptionLabels(const std::function<std::optional<QString>(const QString &label)> &announced)
{
    QList<CaptionLabel> labels;
    const auto add = [&labels, &announced](const QString &name, const QString &caption) {
        // When announced is empty, or gives nullopt, the label keeps the field's default caption.
        labels.append({name, announced ? announced(name).value_or(caption) : caption});
    };
    for (const PartyTexts::Field &field : PartyTexts::CustomerFields())
        add(u"lbl"_s + field.name.mid(3), field.caption);
    add(u"lblCustBType"_s, PartyTexts::CustomerTypeCaption());
    return labels;
}

bool GetValueByCaption(const QList<CaptionLabel> &labels, const CaptionSpecials &specials, const QString &caption,
                       const QString &prefix, QString &value, const NameReader &read)
{
    // The seller's name and description share one memo, and the printed headings have no label:
    // these captions always mean them.
    if (prefix == SELLER && caption == PartyTexts::NameCaption())
    {
        // value(0) gives an empty string when the memo has no lines, so the call still succeeds.
        value = specials.sellerNameLines.value(0);
        return true;
    }
    if (prefix == SELLER && caption == PartyTexts::DescriptionCaption())
    {
        value = specials.sellerNameLines.value(1);
        return true;
    }
    if (caption == PartyTexts::HeadingCaption() && (prefix == SELLER || prefix == CUSTOMER))
    {
        value = prefix == SELLER ? specials.sellerHeading : specials.customerHeading;
        return true;
    }
    bool found = false;
    for (const CaptionLabel &label : labels)
    {
        // The loop does not break, so each later match overwrites value and the last one wins.
        if (label.caption.compare(caption, Qt::CaseInsensitive) != 0)
            continue;
        if (!prefix.isEmpty() && !label.name.contains(prefix))
            continue;
        // For example, "lblCustTell" reads "@CustTell".
        value = read(u'@' + label.name.mid(3));
        found = true;
    }
    return found;
}
} // namespace Durvan
