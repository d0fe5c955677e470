/*
 * Puts the explorer's prompt interface onto Durvan::ShowMessageDialog, choosing the button set by
 * a numeric code and turning the dialog's result into a bool or an Answer.
 */
#include "explorer/widgets/ExplorerPrompts.h"

#include "foundation/QVDialogRules.h"
#include "foundation/widgets/DurvanDialogs.h"

namespace
{
constexpr int BUTTONS_OK = 0;
constexpr int BUTTONS_YES_NO_CANCEL = 3;
constexpr int BUTTONS_YES_NO = 4;
} // namespace

void TQVXDialogPrompts::ShowError(const QString &text, const QString &caption)
{
    Durvan::ShowMessageDialog(text, caption, BUTTONS_OK);
}

bool TQVXDialogPrompts::AskYesNo(const QString &text, const QString &caption)
{
    // Only mrYes gives true; every other result reads as No.
    return Durvan::ShowMessageDialog(text, caption, BUTTONS_YES_NO) == Durvan::mrYes;
}

IExplorerPrompts::Answer TQVXDialogPrompts::AskYesNoCancel(const QString &text, const QString &caption)
{
    switch (Durvan::ShowMessageDialog(text, caption, BUTTONS_YES_NO_CANCEL))
    {
    case Durvan::mrYes:
        return Answer::Yes;
    case Durvan::mrNo:
        return Answer::No;
    // Any result other than mrYes or mrNo falls to Cancel.
    default:
        return Answer::Cancel;
    }
}
