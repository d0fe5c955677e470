/*
 * Runs the two ribbon SMS commands. Each command first commits the invoice's pending edit, makes a
 * send window through the factory and fills in the customer's mobile. It then hands sendThrough
 * the window, a mode, and a callback that queues the message in the web-service panel. The SMS-API
 * option chooses between a pattern message and a remote text, or between the two advertisement
 * modes.
 */
#include "shell/sms/ServiceSmsActions.h"

#include "shell/OptionsValues.h"

TServiceSmsActions::TServiceSmsActions(IWebServicePanel &panel, const IOptionsValues &options,
                                       ISmsInvoiceValues &values, TFormFactory createForm)
    : m_panel(panel), m_options(options), m_values(values), m_createForm(std::move(createForm))
{
}

void TServiceSmsActions::actServiceSendSMSExecute()
{
    // This runs before the mobile is read, so a number still being typed into the invoice is
    // included.
    m_values.TakePendingEdit();
    const std::unique_ptr<ISendSmsForm> form = m_createForm ? m_createForm() : nullptr;
    if (!form)
        return;
    form->SetPhone(m_values.CustomerMobile());
    // With the API on, the window is shown as ssmSMS but the message is queued as a pattern;
    // otherwise both the window and the queue use ssmRemoteSMS.
    const bool api = m_options.SmsApiChecked();
    ISendSmsForm &window = *form;
    sendThrough(window, api ? TSendSMSMode::ssmSMS : TSendSMSMode::ssmRemoteSMS, [this, api, &window] {
        if (api)
            return m_panel.SendPatternSMS(window.GetPhone(false), window.PatternId(), window.Parameters());
        return m_panel.SendSMSAd(window.GetPhone(false), window.GetText(), TSendSMSMode::ssmRemoteSMS);
    });
}

void TServiceSmsActions::actServiceSendSMSAdExecute()
{
    m_values.TakePendingEdit();
    const std::unique_ptr<ISendSmsForm> form = m_createForm ? m_createForm() : nullptr;
    if (!form)
        return;
    form->SetPhone(m_values.CustomerMobile());
    const TSendSMSMode mode = m_options.SmsApiChecked() ? TSendSMSMode::ssmSMSAd : TSendSMSMode::ssmRemoteSMSAd;
    ISendSmsForm &window = *form;
    sendThrough(window, mode,
                [this, mode, &window] { return m_panel.SendSMSAd(window.GetPhone(false), window.GetText(), mode); });
}

void TServiceSmsActions::sendThrough(ISendSmsForm &form, TSendSMSMode mode, const std::function<bool()> &queue)
{
    // The window queues the message itself, to tell what it queued before it closes; one that
    // does not leaves it to be queued here once it is confirmed.
    bool asked = false;
    // The sender marks asked whenever the window calls it, and passes back the queue's result.
    form.SetSender([&asked, &queue] {
        asked = true;
        return queue();
    });
    // The message is queued here only when Show confirms and the window never called the sender;
    // the queue's result is then ignored.
    if (form.Show(mode) && !asked)
        queue();
}
