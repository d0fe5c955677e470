/*
 * Shows the shell's notes and yes/no questions through the program's message dialog. In log-only
 * mode it writes them to the shell log instead and never shows a dialog.
 */
#include "shell/widgets/TShellMessageBoxes.h"

#include "foundation/Logging.h"
#include "foundation/QVDialogRules.h"
#include "foundation/widgets/DurvanDialogs.h"

namespace
{
// The button sets of the program's message box.
constexpr int BUTTONS_OK = 0;
constexpr int BUTTONS_YES_NO = 4;
} // namespace

void TShellMessageBoxes::ShowMessage(const QString &text, const QString &caption)
{
    if (m_logOnly)
    {
        qCInfo(lcShell).noquote() << "message:" << caption << text;
        return;
    }
    Durvan::ShowMessageDialog(text, caption, BUTTONS_OK);
}

bool TShellMessageBoxes::AskYesNo(const QString &text, const QString &caption)
{
    if (m_logOnly)
    {
        qCInfo(lcShell).noquote() << "question answered No:" << caption << text;
        return false;
    }
    // Only an mrYes result counts as Yes; any other dialog result returns false.
    return Durvan::ShowMessageDialog(text, caption, BUTTONS_YES_NO) == Durvan::mrYes;
}
