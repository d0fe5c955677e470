#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Who the seller is to the tax system: the fields of a profile a tax pack is filled from and the
// tax send checks, under the profile's own names.
struct SellerTaxIdentity
{
    QString economicCode;
    QString taxMemoryId;
    // 0: the seller sends itself, 1: through a trusted company.
    int sendMode = 0;
    QString sendAddress;
    // The reference of the private key in the secret store, never the key.
    QString keyReference;

    bool operator==(const SellerTaxIdentity &) const = default;
};

// One seller profile ("Com1" .. "Com7" of the main settings file): who sells, as the printout
// names them, and the tax identity the tax send uses. The private key is kept in the secret
// store; the profile holds only its reference.
struct SellerProfile
{
    QString economicCode;
    QString postCode;
    // The name, then a description.
    QStringList nameLines;
    QString phone;
    // The picture files the printout carries.
    QString logo;
    QString address;
    QString mobile;
    QString fax;
    QString web;
    QString province;
    QString county;
    QString city;
    QString registrationNumber;
    QString email;
    QString account;
    QString nationalId;
    QString shopper;
    QString signature;
    QString signer;
    QString address2;
    QString taxMemoryId;
    // 0: the seller sends itself, 1: through a trusted company.
    int sendMode = 0;
    QString sendAddress;
    QString keyReference;

    // The tax identity this profile holds.
    SellerTaxIdentity TaxIdentity() const { return {economicCode, taxMemoryId, sendMode, sendAddress, keyReference}; }

    bool operator==(const SellerProfile &) const = default;
};

namespace Durvan
{
// A profile field under its settings key ("Control.Property", the seller page's control that
// shows it), exactly one of the three members set, after the kind of value the key holds.
struct SellerProfileField
{
    QString key;
    // The seller page's control showing the field ("edtComBCode" for "edtComBCode.Text"), and
    // the property it shows it by.
    QString control() const { return key.left(key.indexOf(u'.')); }
    QByteArray property() const { return key.mid(key.indexOf(u'.') + 1).toLatin1(); }
    QString SellerProfile::*text = nullptr;
    QStringList SellerProfile::*lines = nullptr;
    int SellerProfile::*number = nullptr;
};

// Every field of a profile but the key's reference, in the order the files have always had them.
const QList<SellerProfileField> &SellerProfileFields();
// The key under which a profile keeps its private key's reference, as a list of one line.
QString SellerProfileKeyReferenceKey();
} // namespace Durvan
