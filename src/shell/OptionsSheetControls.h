#pragma once

#include <functional>

#include "sheet/CalculationDriver.h"
#include "sheet/NameResolver.h"

class IOptionsValues;

namespace Durvan
{
// What an invoice is calculated with, from the options' values: their decimals, the rounding
// step of the final amount and the price unit (a document opened has set these two to its own
// through OptionsSheetControls), and whether sums are shown as whole numbers. The window and
// durvan-tool calculate an invoice with it alike.
CalculationOptions CalculationOptionsOf(const IOptionsValues &options, bool roundSums);
} // namespace Durvan

// The options' boxes that names reach: the rounding step of the final amount (cmbRound) and the
// price unit (cmbPriceUnit). Sheets and formulas only read them; a document opened sets them
// (they are part of what the document keeps), and `changed` then lets the window calculate with
// them. Nothing else of the options is reachable.
class OptionsSheetControls final : public NamedControls
{
public:
    OptionsSheetControls(IOptionsValues &options, std::function<void()> changed);

    bool HasControl(const QString &name) const override;
    void GetSetControlText(const QString &name, bool get, QString &result, const QString &value) override;
    QString GetSetLabelCaption(const QString &name, bool get, const QString &value) override;
    void HideLabel(const QString &name) override;
    bool CanWrite(const QString &name) const override;

private:
    IOptionsValues &m_options;
    std::function<void()> m_changed;
};
