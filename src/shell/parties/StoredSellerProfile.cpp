/*
 * Reads one seller profile once, when built, and answers control-name lookups with its field
 * texts; writes, label captions and label hiding do nothing.
 */
#include "shell/parties/StoredSellerProfile.h"

#include "shell/parties/SellerProfileStore.h"

using namespace Qt::Literals::StringLiterals;

StoredSellerProfile::StoredSellerProfile(const SellerProfileStore &store, int profile)
    : m_profile(profile >= 1 && profile <= SellerProfileStore::ProfileCount ? profile : 1)
{
    const Durvan::Result<SellerProfile> read = store.Read(m_profile);
    // A failed read leaves m_seller default and m_texts empty, so HasControl is false for every
    // name.
    if (!read)
        return;
    m_seller = read.value();
    const SellerProfile &seller = m_seller;
    for (const Durvan::SellerProfileField &field : Durvan::SellerProfileFields())
    {
        // The control name is the key's part before the first dot, lower-cased; a key without a
        // dot is taken whole, as left(-1) returns the full string.
        const QString control = field.key.left(field.key.indexOf(u'.')).toLower();
        if (field.lines)
            m_texts.insert(control, (seller.*field.lines).join(u'\n'));
        else if (field.text)
            m_texts.insert(control, seller.*field.text);
        else
            m_texts.insert(control, QString::number(seller.*field.number));
    }
}

bool StoredSellerProfile::HasControl(const QString &name) const
{
    return m_texts.contains(name.toLower());
}

void StoredSellerProfile::GetSetControlText(const QString &name, bool get, QString &result, const QString &)
{
    if (get)
        result = m_texts.value(name.toLower());
}
