#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "shell/parties/ISellerProfileView.h"

// A seller profile field as the seller page holds it, with the properties the profile keys name.
class ProfileField final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Text MEMBER Text)
    Q_PROPERTY(QStringList Lines MEMBER Lines)
    Q_PROPERTY(int ItemIndex MEMBER ItemIndex)

public:
    ProfileField(const QString &name, QObject *parent);
    QString Text;
    QStringList Lines;
    int ItemIndex = 0;
};

// One field under root for every key of a seller profile.
void MakeProfileFields(QObject &root);

// A seller page stand-in: `shown` is what the page shows; a test edits it as the user would.
class ShownProfile final : public ISellerProfileView
{
public:
    void ShowProfile(const SellerProfile &value) override;
    void ReadProfile(SellerProfile &value) const override;
    SellerProfile shown;
};

// The reference to profile n's private key as the main settings file keeps it, and writing it.
QString SavedKeyReference(int profile);
bool SaveKeyReference(int profile, const QString &reference);
