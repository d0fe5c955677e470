/*
 * Exposes two option values, the rounding step and the price unit, to name lookups through the
 * NamedControls interface. Box names match without regard to case. Reads return the current
 * option; writes store a new value and call the changed callback only when the value differs.
 */
#include "shell/OptionsSheetControls.h"

#include "shell/OptionsValues.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
enum class Box
{
    None,
    Round,
    PriceUnit,
};

Box boxOf(const QString &name)
{
    if (name.compare(u"cmbRound"_s, Qt::CaseInsensitive) == 0)
        return Box::Round;
    if (name.compare(u"cmbPriceUnit"_s, Qt::CaseInsensitive) == 0)
        return Box::PriceUnit;
    return Box::None;
}
} // namespace

namespace Durvan
{
CalculationOptions CalculationOptionsOf(const IOptionsValues &options, bool roundSums)
{
    // Only roundSums comes from the caller. The decimals, rounding step and price unit are read
    // from the options at the moment of the call.
    return CalculationOptions::fromOptions(options.DecimalPlaces(), options.RoundUnit(), roundSums,
                                           options.PriceUnit());
}
} // namespace Durvan

OptionsSheetControls::OptionsSheetControls(IOptionsValues &options, std::function<void()> changed)
    : m_options(options), m_changed(std::move(changed))
{
}

bool OptionsSheetControls::HasControl(const QString &name) const
{
    return boxOf(name) != Box::None;
}

void OptionsSheetControls::GetSetControlText(const QString &name, bool get, QString &result, const QString &value)
{
    const Box box = boxOf(name);
    if (box == Box::None)
        return;
    if (get)
    {
        result = box == Box::Round ? m_options.RoundUnit() : m_options.PriceUnit();
        return;
    }
    // An unchanged value returns before the callback, so writing the same unit again causes no
    // recalculation.
    if ((box == Box::Round ? m_options.RoundUnit() : m_options.PriceUnit()) == value)
        return;
    if (box == Box::Round)
        m_options.SetRoundUnit(value);
    else
        m_options.SetPriceUnit(value);
    if (m_changed)
        m_changed();
}

// No labels are reachable through these names: captions read as empty, and hiding does nothing.
QString OptionsSheetControls::GetSetLabelCaption(const QString &, bool, const QString &)
{
    return {};
}

void OptionsSheetControls::HideLabel(const QString &)
{
}

bool OptionsSheetControls::CanWrite(const QString &) const
{
    // A formula does not change how every later invoice is rounded.
    return false;
}
