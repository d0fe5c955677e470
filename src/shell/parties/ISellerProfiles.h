#pragma once

#include <QObject>
#include <QStringList>

#include "foundation/SellerProfile.h"

// The seven seller profiles as the other windows see them: the options window's numbering page
// lists them by name and follows the one chosen; the tax send reads the saved profile.
class ISellerProfiles : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ISellerProfiles)

public:
    static constexpr int ProfileCount = 7;

    explicit ISellerProfiles(QObject *parent = nullptr) : QObject(parent) {}
    ~ISellerProfiles() override = default;

    // "1. name" .. "7. name", as the profile box lists them.
    virtual QStringList ProfileNames() const = 0;
    // The chosen profile, 1 .. 7.
    virtual int SelectedCom() const = 0;
    // Chooses profile n (1 .. 7) and loads it; a number outside the list changes nothing.
    virtual void SelectCom(int profile) = 0;
    // The chosen profile's tax identity, as the page shows it, differs from the one saved.
    virtual bool TaxIdentityUnsaved() const { return false; }
    // Saves the chosen profile as the page shows it; false after telling the user why not.
    virtual bool SaveShown() { return true; }
    // Profile n (1 .. 7) as the settings file keeps it, a key missing there read as empty.
    virtual SellerProfile SavedProfile(int profile) const = 0;
    // The chosen profile as it is shown, edits not yet saved included.
    virtual SellerProfile Current() const { return SavedProfile(SelectedCom()); }

signals:
    // A profile was renamed; ProfileNames() gives the new list.
    void profileNamesChanged();
    // Another profile was chosen and loaded.
    void selectedComChanged(int profile);
};
