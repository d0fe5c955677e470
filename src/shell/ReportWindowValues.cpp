/*
 * Answers template and report value queries from the window's optional callbacks in Controls, the
 * injected clock and the referenced MainSettings. Each getter calls its callback again on every
 * request, so a changed control shows in the next report. Unset callbacks give empty text or
 * false, except the remark, which then prints.
 */
#include "shell/ReportWindowValues.h"

#include "shell/MainSettings.h"
#include "shell/OptionsValues.h"

const IOptionsValues *ReportWindowValues::options() const
{
    return m_controls.options ? m_controls.options() : nullptr;
}

QDateTime ReportWindowValues::Now() const
{
    // Falls back to the system clock when no test clock was set.
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

bool ReportWindowValues::ShowsGregorianDates() const
{
    return m_controls.gregorianDates && m_controls.gregorianDates();
}

QString ReportWindowValues::PriceUnit() const
{
    const IOptionsValues *values = options();
    return values ? values->PriceUnit() : QString();
}

QStringList ReportWindowValues::Units() const
{
    const IOptionsValues *values = options();
    return values ? values->Units() : QStringList();
}

QString ReportWindowValues::ValueByCaption(const QString &labelPrefix, const QString &caption) const
{
    return m_controls.valueByCaption ? m_controls.valueByCaption(labelPrefix, caption) : QString();
}

bool ReportWindowValues::PrintRemark() const
{
    // With no callback the remark is printed, unlike the Gregorian-date switch, which is then off.
    return !m_controls.printRemark || m_controls.printRemark();
}

QString ReportWindowValues::NumberColor() const
{
    return m_settings.NumberColor;
}

QString ReportWindowValues::SumAllColor() const
{
    return m_settings.SumAllColor;
}
