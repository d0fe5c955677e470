#pragma once

#include "foundation/SellerProfile.h"

// What shows the chosen seller profile to the user and lets them edit it: the seller page. The
// profiles put a value on it when one is loaded and take the edits back whenever the value is
// asked for.
class ISellerProfileView
{
public:
    virtual ~ISellerProfileView() = default;

    // Shows every field of value; the key's reference is never shown.
    virtual void ShowProfile(const SellerProfile &value) = 0;
    // Copies the fields as shown, edits included, into value; its key's reference stays.
    virtual void ReadProfile(SellerProfile &value) const = 0;
};
