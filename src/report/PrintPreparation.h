#pragma once

#include <functional>

#include <QByteArray>
#include <QString>

#include "foundation/Result.h"
#include "report/PageSetup.h"

namespace Durvan::Report
{
class ReportEngine;

// The output sheet: where its layout and fonts come from.
class IPrintSheet
{
public:
    virtual ~IPrintSheet() = default;
    // The layout as the pack holds it, so that no change of an earlier run remains.
    virtual QByteArray reportLayout() const = 0;
    // Makes the sheet's fonts known before the layout is measured.
    virtual void prepareOutput() = 0;
};

// The invoice's tables as the report reads them: one data set per table.
class IInvoiceTables
{
public:
    virtual ~IInvoiceTables() = default;
    virtual int tableCount() const = 0;
    virtual QString dataSetName(int table) const = 0;
    virtual int dataRowCount(int table) const = 0;
    // Sets the tables' read cursors back to their first row.
    virtual void resetTableAccess() = 0;
};

// The program's part of a run: its answer for every name a memo or script asks for, and its
// script functions.
class IReportHooks
{
public:
    virtual ~IReportHooks() = default;
    // Puts the hooks on a freshly loaded engine; beforeRun must run at the start of every run.
    virtual void install(ReportEngine &engine, std::function<void()> beforeRun) = 0;
};

// What the print ribbon and the seller profile say about the next output.
struct PrintSettings
{
    PageSetup page;
    bool showBackRow = true;
    bool hideCountSum = false;
    bool showCustInfo = true;
    bool showComInfo = true;
    QString fontName;     // "Default" or empty: the layout's fonts
    QString fontSizeStep; // the font-size box's text: "+2", "-1", or the default item
    QString logoPath;
    QString signaturePath;
    // The report's own name, which the print job, the HTML page and the RTF document carry, and
    // which the print dialog offers as the file a PDF goes to; empty: the program's.
    QString name;
};

// The memo that shows the maker's web address keeps its font whatever the font settings say.
inline constexpr char16_t MAKER_WEB_ADDRESS[] = u"www.quarvelton.ir";
// The highest number tried after a numbered object name ("imgArm1" ...).
inline constexpr int MAX_NUMBERED_OBJECTS = 200;

// Gets an engine ready before every preview, print and export: the layout read afresh, the
// record counts, the hooks, the seller's pictures, the row shading, the count total, the page
// setup of every page, the font settings, the customer and seller blocks, author and name.
class PrintPreparation
{
public:
    PrintPreparation(IPrintSheet &sheet, IInvoiceTables &tables, IReportHooks &hooks);

    Result<void> PrepairPreview(ReportEngine &engine, const PrintSettings &settings);

    // The size step of the font-size box; 0 for the default item or anything not a number.
    static double fontSizeStep(const QString &text);

private:
    IPrintSheet &m_sheet;
    IInvoiceTables &m_tables;
    IReportHooks &m_hooks;
};
} // namespace Durvan::Report
