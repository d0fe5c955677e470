#pragma once

#include <functional>
#include <memory>

#include "books/IBooksServices.h"

class IOptionsValues;

// The ribbon's SMS commands: one message to the invoice's customer, or one to many numbers,
// prepared in the send window and queued in the web-service panel through the service the
// options choose.
class TServiceSmsActions
{
public:
    using TFormFactory = std::function<std::unique_ptr<ISendSmsForm>()>;

    TServiceSmsActions(IWebServicePanel &panel, const IOptionsValues &options, ISmsInvoiceValues &values,
                       TFormFactory createForm);

    void actServiceSendSMSExecute();
    void actServiceSendSMSAdExecute();

private:
    void sendThrough(ISendSmsForm &form, TSendSMSMode mode, const std::function<bool()> &queue);

    IWebServicePanel &m_panel;
    const IOptionsValues &m_options;
    ISmsInvoiceValues &m_values;
    TFormFactory m_createForm;
};
