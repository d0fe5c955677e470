#pragma once

#include <QString>

class IShellPrompts;

// Whether the invoice names a customer, as printing, exports and saving into the customer's
// folder ask before they go on.
namespace Durvan
{
struct CustomerCheck
{
    bool showMessage = true;
    bool requireName = false;
    bool requireCode = false;
    // The message offers to go on without (Yes/No/Cancel) instead of OK alone.
    bool askToIgnore = false;
};

// "no customer ...", what must be entered, and the offer to ignore it.
QString CustomerCheckMessage(const CustomerCheck &check);
// False when a required name or code is missing and the user did not choose to ignore it.
bool CustEntered(const QString &name, const QString &code, const CustomerCheck &check, IShellPrompts &prompts);
// The check printing and the exports make: a name is required, and the user may go on without.
inline constexpr CustomerCheck OUTPUT_CUSTOMER_CHECK{true, true, false, true};
// The check printing and the exports make, the message shown as the window's switch says.
bool OutputCustEntered(const QString &name, bool showMessage, IShellPrompts &prompts);
// The caption of the check's message.
QString CustomerMissingCaption();
} // namespace Durvan
