#pragma once

#include <QString>

class IShellPrompts;

namespace Durvan
{
// The customer check before an output, as printing and every export ask it: a customer name is
// required; without one the user is asked whether to go on when the option asks for the
// message, and the output goes on anyway when it does not.
bool CustEnteredForOutput(const QString &customerName, bool showMessage, IShellPrompts &prompts);
// The question asked, for the tests and for callers with other needs.
QString CustomerMissingText(bool requireName, bool requireCode, bool askToIgnore);
QString CustomerMissingCaption();
} // namespace Durvan
