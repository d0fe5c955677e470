#pragma once

#include <QHash>
#include <QString>

#include "foundation/SellerProfile.h"
#include "sheet/NameResolver.h"

class SellerProfileStore;

// One seller profile as the main settings file keeps it ("Com1" .. "Com7"), reachable by the
// names of the seller page's controls ("edtComBCode", "mmoComName", "txtimgArm", ...), for an
// invoice no window shows. Read only; the private key is no field of it.
class StoredSellerProfile final : public NamedControls
{
public:
    // profile: 1 .. 7; any other number reads profile 1. A missing file gives empty fields.
    StoredSellerProfile(const SellerProfileStore &store, int profile);

    bool HasControl(const QString &name) const override;
    void GetSetControlText(const QString &name, bool get, QString &result, const QString &value) override;
    QString GetSetLabelCaption(const QString &, bool, const QString &) override { return {}; }
    void HideLabel(const QString &) override {}
    bool CanWrite(const QString &) const override { return false; }
    int SelectedCom() const override { return m_profile; }
    // The profile as read; empty when the file could not be read.
    const SellerProfile &profile() const { return m_seller; }

private:
    int m_profile = 1;
    SellerProfile m_seller;
    QHash<QString, QString> m_texts; // by the control's name in lower case
};
