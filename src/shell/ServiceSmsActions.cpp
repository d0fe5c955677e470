/*
 * Two actions that send an SMS through the web-service panel. Each makes a send form through the
 * injected factory, fills in the invoice customer's mobile, and shows the form in a mode chosen by
 * whether the options' SMS API is checked. When the form is accepted, its phone and content go to
 * the panel. The form lives only for the one action.
 */
#include "shell/ServiceSmsActions.h"

#include "shell/OptionsValues.h"

TServiceSmsActions::TServiceSmsActions(IWebServicePanel &panel, const IOptionsValues &options,
                                       const ISmsInvoiceValues &values, TFormFactory createForm)
    : m_panel(panel), m_options(options), m_values(values), m_createForm(std::move(createForm))
{
}

void TServiceSmsActions::actServiceSendSMSExecute()
{
    const std::unique_ptr<ISendSmsForm> form = m_createForm ? m_createForm() : nullptr;
    if (!form)
        return;
    form->SetPhone(m_values.CustomerMobile());
    // With the API checked, a pattern message goes with its id and parameters; otherwise the typed
    // text goes as a remote SMS.
    if (m_options.SmsApiChecked())
    {
        if (form->Show(TSendSMSMode::ssmSMS))
            m_panel.SendPatternSMS(form->GetPhone(false), form->PatternId(), form->Parameters());
        return;
    }
    if (form->Show(TSendSMSMode::ssmRemoteSMS))
        m_panel.SendSMSAd(form->GetPhone(false), form->GetText(), TSendSMSMode::ssmRemoteSMS);
}

void TServiceSmsActions::actServiceSendSMSAdExecute()
{
    const std::unique_ptr<ISendSmsForm> form = m_createForm ? m_createForm() : nullptr;
    if (!form)
        return;
    form->SetPhone(m_values.CustomerMobile());
    const TSendSMSMode mode = m_options.SmsApiChecked() ? TSendSMSMode::ssmSMSAd : TSendSMSMode::ssmRemoteSMSAd;
    if (form->Show(mode))
        m_panel.SendSMSAd(form->GetPhone(false), form->GetText(), mode);
}
