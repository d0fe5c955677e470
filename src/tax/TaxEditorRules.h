#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "tax/LevycoreDto.h"
#include "tax/LevycoreValidation.h"
#include "tax/TaxAutoCalc.h"

// The tax invoice editor's rules without its widgets: which header fields show for the chosen
// type, pattern, subject and settlement, and the validation cycle that turns the editor's texts
// into an invoice and its findings.

// The items of a list field ("inty", "inp", "ins", "ft", "tob", "setm"); the value of item i is
// i + 1. Empty for any other name.
QStringList TaxEditorListItems(const QString &field);

// The selections the rules read; indexes from 0, -1 none.
struct TaxEditorChoice
{
    int inty = 0;
    int inp = 0;
    int ins = 0;
    int setm = 0;
    bool autoCalcs = true;
};

// What the rules decide about the header. `shown` holds every header field by name (the invoice
// number is "NO"), carried from one change to the next.
struct TaxEditorVisibility
{
    QHash<QString, bool> shown;
    bool creditEntryShown = false;
    bool inquiryShown = false;
    bool newNumberShown = false;
    bool issueTimeShown = true;

    // Every header field shown: the state before the first rules run.
    static TaxEditorVisibility initial();
    bool isShown(const QString &field) const { return shown.value(field, true); }
};

// The rules for one change. typeAndPattern: the first run, or the type or pattern changed. Returns
// the fields to clear.
QStringList ApplyTaxVisibilityRules(TaxEditorVisibility &state, const TaxEditorChoice &choice, bool typeAndPattern);

// What one validation cycle reads of the editor.
struct TaxEditorValues
{
    // Header field name -> control value (an edit's text; a list's index + 1 or empty).
    QHash<QString, QString> header;
    QString number;    // the text of edtNO
    QString issueDate; // solar date
    std::optional<int> issueHour;
    std::optional<int> issueMinute;
    QString createDate;
    std::optional<int> createHour;
    std::optional<int> createMinute;
    QString clientId;
    bool autoCalcs = true;
    QString creditEntry;
    QList<QStringList> body;     // 30 texts per data row
    QList<QStringList> payments; // 9 texts per data row
};

struct TaxCycleResult
{
    TLCInvoiceDto invoice;
    TLCLogs logs;
    // What the automatic calculation wrote; the editor shows it and, for the header totals,
    // feeds it into the next cycle.
    TaxCalcResult calc;
};

// One validation cycle over the values as they are. A date that is no solar date is a finding on
// "indatim", not an exception.
TaxCycleResult RunTaxValidationCycle(const TaxEditorValues &values);

// Whether applying the calculation changed any text of values (body cells or header totals).
bool ApplyTaxCalculation(TaxEditorValues &values, const TaxCalcResult &calc);

// Cycles until the calculation changes no text any more, so what is sent is what the editor
// shows; values ends as the editor should show it.
TaxCycleResult RunTaxValidationSettled(TaxEditorValues &values);
