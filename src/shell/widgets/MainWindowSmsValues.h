#pragma once

#include <functional>

#include "books/IBooksServices.h"

class NamedControls;
class TQVECList;

// What the SMS windows read of the invoice on screen, through the window's named controls and its
// end-calculation fields. The customer's values move to the invoice object once it holds them.
class TMainWindowSmsValues final : public ISmsInvoiceValues
{
public:
    // The window's named controls and its end-calculation fields, as they stand when asked.
    TMainWindowSmsValues(std::function<NamedControls *()> controls, std::function<TQVECList *()> fields)
        : m_controls(std::move(controls)), m_fields(std::move(fields))
    {
    }

    QString CustomerMobile() const override;
    QString ResolveDynamicTextEqual(const QString &caption) const override;
    QStringList EndCalcCaptions() const override;

private:
    QString controlText(const QString &name) const;
    QString valueByCaption(const QString &caption, bool seller) const;

    std::function<NamedControls *()> m_controls;
    std::function<TQVECList *()> m_fields;
};
