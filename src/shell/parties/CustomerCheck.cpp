/*
 * Checks that a customer name or code is present before output goes on, and builds the message for
 * when it is not. CustEntered decides from the CustomerCheck flags whether to say nothing, show
 * the message and refuse, or ask yes/no and follow the answer. OutputCustEntered applies the
 * output preset with the caller's switch for showing the message.
 */
#include "shell/parties/CustomerCheck.h"

#include "sheet/ShellPrompts.h"

namespace Durvan
{
namespace
{
const QString NONE_CHOSEN = QStringLiteral("هیچ مشتری/متقاضی/پروژه ای انتخاب نشده است");
const QString AT_LEAST = QStringLiteral("، میبایست حداقل ");
const QString NAME_AND_CODE = QStringLiteral("نام و کد");
const QString NAME = QStringLiteral("نام");
const QString CODE = QStringLiteral("کد");
const QString ENTER = QStringLiteral(" را وارد نمایید");
const QString END = QStringLiteral(".");
const QString IGNORE = QStringLiteral("آیا نادیده گرفته شود؟");
const QString CAPTION = QStringLiteral("مشتری وارد نشده است");
} // namespace

QString CustomerCheckMessage(const CustomerCheck &check)
{
    QString text = NONE_CHOSEN;
    // The "at least" clause appears only when something is required. It names the name, the code,
    // or both.
    if (check.requireName || check.requireCode)
    {
        text += AT_LEAST
                + (check.requireName && check.requireCode ? NAME_AND_CODE
                   : check.requireName                    ? NAME
                                                          : CODE)
                + ENTER;
    }
    text += END;
    if (check.askToIgnore)
        text += QLatin1Char('\n') + IGNORE;
    return text;
}

bool CustEntered(const QString &name, const QString &code, const CustomerCheck &check, IShellPrompts &prompts)
{
    // A field only counts as missing when it is required and blank after trimming. For example, a
    // name of "  " with requireName set is missing.
    const bool entered =
        (!check.requireName || !name.trimmed().isEmpty()) && (!check.requireCode || !code.trimmed().isEmpty());
    if (!entered && check.showMessage)
    {
        if (!check.askToIgnore)
        {
            prompts.ShowMessage(CustomerCheckMessage(check), CAPTION);
            return false;
        }
        // When the user may ignore the missing field, their Yes/No answer decides.
        return prompts.AskYesNo(CustomerCheckMessage(check), CAPTION);
    }
    // Without a message, a missing field still passes if ignoring is allowed. For example, the
    // output check with showMessage off and a blank name returns true.
    return entered || check.askToIgnore;
}

QString CustomerMissingCaption()
{
    return CAPTION;
}

bool OutputCustEntered(const QString &name, bool showMessage, IShellPrompts &prompts)
{
    // The check is copied from the preset, so showMessage can be overridden without changing the
    // shared constant.
    CustomerCheck check = OUTPUT_CUSTOMER_CHECK;
    check.showMessage = showMessage;
    // The empty code does no harm here, because the output check does not require a code.
    return CustEntered(name, QString(), check, prompts);
}
} // namespace Durvan
