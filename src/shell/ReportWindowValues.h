#pragma once

#include <functional>

#include "report/ReportValues.h"
#include "sheet/TemplateVariables.h"

class IOptionsValues;
class MainSettings;

// The window's answers to template variables and report values: the colours and dates of its
// settings, the options' price unit and units, and the seller's and customer's fields by the
// captions of their labels. Read when asked, so a change shows in the next report.
class ReportWindowValues final : public TemplateHost, public Durvan::Report::ReportValueHost
{
public:
    // What only the window's controls know.
    struct Controls
    {
        std::function<bool()> gregorianDates; // actMiladiDate
        std::function<bool()> printRemark;    // actPrintRemark
        // The field whose label, among those named prefix + field, carries the caption.
        std::function<QString(const QString &prefix, const QString &caption)> valueByCaption;
        // The options as they stand (the window changes them once the options window exists).
        std::function<const IOptionsValues *()> options;
    };

    ReportWindowValues(const MainSettings &settings, Controls controls)
        : m_settings(settings), m_controls(std::move(controls))
    {
    }

    // The clock of the "Now…" variables; the real one unless set.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // TemplateHost
    QDateTime Now() const override;
    bool ShowsGregorianDates() const override;
    QString PriceUnit() const override;
    QStringList Units() const override;
    QString ValueByCaption(const QString &labelPrefix, const QString &caption) const override;

    // ReportValueHost
    bool PrintRemark() const override;
    QString NumberColor() const override;
    QString SumAllColor() const override;

private:
    const IOptionsValues *options() const;

    const MainSettings &m_settings;
    Controls m_controls;
    std::function<QDateTime()> m_clock;
};
