/*
 * Builds the missing-customer question and decides whether an output may go on.
 */
#include "shell/CustomerCheck.h"

#include "shell/ShellPrompts.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
QString CustomerMissingText(bool requireName, bool requireCode, bool askToIgnore)
{
    QString text = u"هیچ مشتری/متقاضی/پروژه ای انتخاب نشده است"_s;
    // The required part names the name and code, the name, or the code alone, depending on which
    // are required.
    if (requireName || requireCode)
        text += u"، میبایست حداقل "_s
                + (requireName && requireCode ? u"نام و کد"_s
                   : requireName              ? u"نام"_s
                                              : u"کد"_s)
                + u" را وارد نمایید"_s;
    text += u'.';
    if (askToIgnore)
        text += u'\n' + u"آیا نادیده گرفته شود؟"_s;
    return text;
}

QString CustomerMissingCaption()
{
    return u"مشتری وارد نشده است"_s;
}

bool CustEnteredForOutput(const QString &customerName, bool showMessage, IShellPrompts &prompts)
{
    // A non-blank name, or showMessage being false, lets the output go on without asking.
    // Otherwise the user's Yes decides.
    if (!customerName.trimmed().isEmpty() || !showMessage)
        return true;
    return prompts.AskYesNo(CustomerMissingText(true, false, true), CustomerMissingCaption());
}
} // namespace Durvan
