/*
 * Turns the tax editor's texts into an invoice with its findings, and decides which header fields
 * the editor shows. RunTaxValidationCycle copies the header, number and dates into a fresh
 * invoice. It then runs the automatic calculation, copies the calculated body and the payments
 * unless the subject is cancellation, and adds findings for amounts out of range or not numbers
 * before the invoice verifies itself. RunTaxValidationSettled repeats the cycle, feeding the
 * calculation's texts back through ApplyTaxCalculation. ApplyTaxVisibilityRules updates a
 * TaxEditorVisibility kept between changes and returns the fields it hid.
 */
#include "tax/TaxEditorRules.h"

#include "foundation/CurrencyFunctions.h"
#include "sheet/ECAmount.h"
#include "sheet/NumberReading.h"
#include "tax/LevycoreTypes.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// One list field as the included table gives it: the field's name and its items, where item i has
// the value i + 1.
struct ListField
{
    QString name;
    QStringList items;
};

// Filled at compile time from the included table; TaxEditorListItems scans it in order and takes
// the first matching name.
const ListField LIST_FIELDS[] = {
#include "tax/TaxEditorLists.inc"
};

namespace Texts
{
const QString NumberCaption = u"شماره فاکتور"_s;
const QString NumberEmpty = u"مقداری وارد نشده است."_s;
const QString NumberRange = u"رنج شماره وارد شده مجاز نیست"_s;
const QString TaxIdTooLong =
    u"مقدار وارد شده شناسه یکتای مالیاتی اشتباه است یا شماره فاکتور از یک عدد 13 رقمی بیشتر است"_s;
const QString ReferenceRequired = u"در این موضوع صورتحساب الزامی است"_s;
const QString NotInTable = u"مقدار وارد شده جزو موارد معتبر سامانه نیست"_s;
// Ours: the issue date is checked here rather than left to throw out of the cycle.
const QString NoSolarDate = u"تاریخ وارد شده یک تاریخ شمسی معتبر نیست."_s;
// The validation's own words before a line's findings.
const QString LinePrefix = u"برای کالا/خدمات "_s;
} // namespace Texts

// Settlement "نقد/نسیه", subject "اصلی" and "ابطالی", type "نوع سوم" by their positions.
constexpr int CASH_AND_CREDIT = 2;
// Indexes from 0, as TaxEditorChoice holds them; the header's list values are index + 1, so
// listValue results are compared with these plus one (cancellation is the value 3).
constexpr int MAIN_SUBJECT = 0;
constexpr int CANCELLATION = 2;
constexpr int THIRD_TYPE = 2;
// Cycles that keep changing the totals are stopped after this many; one or two settle any sheet.
constexpr int MAX_SETTLING_CYCLES = 8;

// Records a field's visibility; a hidden field is added to cleared only once, however many rules
// hide it, and a later call that shows it does not take it out again.
void show(TaxEditorVisibility &state, const QString &field, bool shown, QStringList &cleared)
{
    state.shown[field] = shown;
    if (!shown && !cleared.contains(field))
        cleared.append(field);
}

// A list's header text read as an integer with 0 as the fallback; since values are index + 1, 0
// means nothing is selected.
int listValue(const TaxEditorValues &values, const QString &field)
{
    return Durvan::StrToIntLoose(values.header.value(field), 0);
}

// Copies the header attributes by name as the editor typed them. The skipped names are not taken
// from the texts; the tax id and the issue date are set by copyNumberAndDates. A cancellation
// carries only irtaxid, ins and tins.
void copyHeader(const TaxEditorValues &values, TLCInvoiceDto &invoice)
{
    const bool cancellation = listValue(values, u"ins"_s) == CANCELLATION + 1;
    static const QStringList skipped{u"taxid"_s, u"indatim"_s, u"indati2m"_s, u"inno"_s, u"cdcd"_s};
    for (const TLCFieldAttrib &field : HeaderFieldAttribs())
    {
        if (skipped.contains(field.Name))
            continue;
        if (cancellation && field.Name != u"irtaxid"_s && field.Name != u"ins"_s && field.Name != u"tins"_s)
            continue;
        // Row -1 addresses the header part rather than an item.
        invoice.TrySetValue(field.Name, values.header.value(field.Name), TLCInvoicePart::ipHeader, -1);
    }
}

// Adds the invoice number, the dates and the tax id made from them, with findings for an empty or
// unaccepted number, a non-solar date, a tax id longer than 22 characters and a missing reference
// id. When SetDateAndTaxid throws, SetDate2 is skipped as well. With no subject selected,
// listValue gives 0, which is not 1, so irtaxid is required then too.
void copyNumberAndDates(const TaxEditorValues &values, TLCInvoiceDto &invoice, TLCLogs &logs)
{
    if (values.number.trimmed().isEmpty())
        logs.Add(TLCLogTypes::ltError, u"NO"_s, Texts::NumberCaption, Texts::NumberEmpty, -1);
    else if (!invoice.SetNO(static_cast<quint64>(Durvan::DigitsToInt64(values.number, 0))))
        logs.Add(TLCLogTypes::ltError, u"NO"_s, Texts::NumberCaption, Texts::NumberRange, -1);
    try
    {
        invoice.SetDateAndTaxid(values.clientId, values.issueDate, values.issueHour, values.issueMinute);
        invoice.SetDate2(values.createDate, values.createHour, values.createMinute);
    }
    catch (const TLCException &)
    {
        logs.Add(TLCLogTypes::ltError, u"indatim"_s, std::nullopt, Texts::NoSolarDate, -1);
    }
    if (invoice.header.taxid.value_or(QString()).trimmed().size() > 22)
        logs.Add(TLCLogTypes::ltError, u"NO"_s, Texts::NumberCaption, Texts::TaxIdTooLong, -1);
    if (listValue(values, u"ins"_s) != MAIN_SUBJECT + 1 && values.header.value(u"irtaxid"_s).trimmed().isEmpty())
        logs.Add(TLCLogTypes::ltError, u"irtaxid"_s, std::nullopt, Texts::ReferenceRequired, -1);
}

// More than one row always counts as data, even if blank; a single row counts only when a cell
// holds non-blank text, and no rows count as none. One blank row therefore leaves the invoice
// without items.
bool holdsData(const QList<QStringList> &rows)
{
    if (rows.size() > 1)
        return true;
    for (const QStringList &row : rows)
        for (const QString &cell : row)
            if (!cell.trimmed().isEmpty())
                return true;
    return false;
}

// A name from a table's list as its code; a name the table does not hold becomes the fallback
// code and an error on the row.
using CodeLookup = bool (*)(const QString &, quint16 &);
// On a hit, the looked-up code is returned as decimal text. On a miss, the fallback is still
// returned, so the invoice gets a code, and the row is marked in error. For example, an unknown
// unit name becomes "1627" with a finding on mu.
QString codeOf(const QString &name, CodeLookup lookup, const QString &fallback, const QString &field, int row,
               TLCLogs &logs)
{
    quint16 code = 0;
    if (lookup(name, code))
        return QString::number(code);
    logs.Add(TLCLogTypes::ltError, field, std::nullopt, Texts::NotInTable, row);
    return fallback;
}

// One item per row of the grid; convert turns a trimmed cell of field j into the value the
// invoice takes.
template <typename Convert>
void copyRows(const QList<QStringList> &rows, const QList<TLCFieldAttrib> &fields, TLCInvoicePart part,
              const Convert &convert)
{
    // A row shorter than the field list gives empty text for its missing cells, and the converter
    // is still called for every field.
    for (int r = 0; r < rows.size(); ++r)
        for (int j = 0; j < fields.size(); ++j)
            convert(r, j, rows.at(r).value(j).trimmed(), fields.at(j).Name, part);
}

// All items are added first so that TrySetValue with index r has an item to write into.
void copyBody(const QList<QStringList> &rows, TLCInvoiceDto &invoice, TLCLogs &logs)
{
    for (int r = 0; r < rows.size(); ++r)
        invoice.AddBody();
    copyRows(rows, BodyFieldAttribs(), TLCInvoicePart::ipBody,
             [&](int r, int j, QString text, const QString &name, TLCInvoicePart part) {
                 // Only a non-empty unit name is turned into a code; empty text passes through as
                 // it is.
                 if (j == TaxBodyField::mu && !text.isEmpty())
                     text = codeOf(text, &TLCUtils::TryGetUnitCodeByName, u"1627"_s, u"mu"_s, r, logs);
                 invoice.TrySetValue(name, text, part, r);
             });
}

// A cell or total showing the out-of-range text reads as no number at all, so the invoice would
// carry 0 there: it is a finding of its row instead, and the invoice cannot be sent.
void findOutOfRange(const QList<QStringList> &rows, const QList<TLCFieldAttrib> &fields, TLCLogs &logs)
{
    // The message numbers rows from 1, while the finding's row index stays from 0.
    for (int r = 0; r < rows.size(); ++r)
        for (int j = 0; j < fields.size(); ++j)
            if (IsTaxAmountField(fields.at(j)) && Durvan::IsOutOfRangeText(rows.at(r).value(j)))
                logs.Add(TLCLogTypes::ltError, fields.at(j).Name, fields.at(j).Caption,
                         Texts::LinePrefix + QString::number(r + 1) + u' ' + AmountOutOfRangeMessage(), r);
}

// A number cell that holds neither a number nor a calculation the invoice's grid works out reads
// as no number at all: a finding of its row, so that nothing is sent in its place.
void findNonNumbers(const QList<QStringList> &rows, const QList<TLCFieldAttrib> &fields, TLCLogs &logs)
{
    for (int r = 0; r < rows.size(); ++r)
        for (int j = 0; j < fields.size(); ++j)
        {
            const QString text = rows.at(r).value(j);
            // Out-of-range text is excluded here because findOutOfRange already reports it, so
            // each cell gets one finding.
            if (IsTaxAmountField(fields.at(j)) && !Durvan::IsOutOfRangeText(text) && !Durvan::TypedNumberValue(text))
                logs.Add(TLCLogTypes::ltError, fields.at(j).Name, fields.at(j).Caption,
                         Texts::LinePrefix + QString::number(r + 1) + u' ' + NotANumberMessage(text), r);
        }
}

// Header amounts have no row, so findings use -1.
void findOutOfRange(const QHash<QString, QString> &header, TLCLogs &logs)
{
    for (const TLCFieldAttrib &field : HeaderFieldAttribs())
        if (IsTaxAmountField(field) && Durvan::IsOutOfRangeText(header.value(field.Name)))
            logs.Add(TLCLogTypes::ltError, field.Name, field.Caption, AmountOutOfRangeMessage(), -1);
}

void copyPayments(const QList<QStringList> &rows, TLCInvoiceDto &invoice, TLCLogs &logs)
{
    // Taken once, so every payment date in this cycle gets the same time of day.
    const QTime now = TLCUtils::TaxNow().time();
    for (int r = 0; r < rows.size(); ++r)
        invoice.AddPayment();
    copyRows(rows, PaymentFieldAttribs(), TLCInvoicePart::ipPayment,
             [&](int r, int j, QString text, const QString &name, TLCInvoicePart part) {
                 if (j == TaxPaymentField::pmt && !text.isEmpty())
                     text = codeOf(text, &TLCUtils::TryGetPmtByName, u"1"_s, u"pmt"_s, r, logs);
                 else if (j == TaxPaymentField::pdt && !text.isEmpty())
                 {
                     try
                     {
                         // A solar payment date becomes Unix time in milliseconds, at the current
                         // hour, minute and second.
                         text = QString::number(TLCUtils::UnixUTCDateTime(text, now.hour(), now.minute(), now.second(),
                                                                          TUnixDateTimeMode::dtmMilisecond));
                     }
                     catch (const TLCException &)
                     {
                         logs.Add(TLCLogTypes::ltError, u"pdt"_s, std::nullopt, Texts::NoSolarDate, r);
                         // The bad text is dropped so that the date field is set empty instead.
                         text.clear();
                     }
                 }
                 invoice.TrySetValue(name, text, part, r);
             });
}
} // namespace

// Matches the name exactly, case included; an unknown name gives an empty list.
QStringList TaxEditorListItems(const QString &field)
{
    for (const ListField &list : LIST_FIELDS)
        if (list.name == field)
            return list.items;
    return {};
}

// Both the header attributes and "NO" start shown, as isShown does for any name missing from the
// map.
TaxEditorVisibility TaxEditorVisibility::initial()
{
    TaxEditorVisibility state;
    for (const TLCFieldAttrib &field : HeaderFieldAttribs())
        state.shown.insert(field.Name, true);
    state.shown.insert(u"NO"_s, true);
    return state;
}

// Several results (inquiryShown, issueTimeShown) read visibilities set earlier in this call, so
// the type and pattern rules must run before them. irtaxid and indati2m are set directly rather
// than through show, so hiding them never adds them to cleared. With ins -1 (none), irtaxid and
// the new-number button both show.
QStringList ApplyTaxVisibilityRules(TaxEditorVisibility &state, const TaxEditorChoice &choice, bool typeAndPattern)
{
    QStringList cleared;
    state.shown[u"irtaxid"_s] = choice.ins != MAIN_SUBJECT;
    if (typeAndPattern)
    {
        for (const TLCFieldAttrib &field : HeaderFieldAttribs())
        {
            if (field.Name == u"irtaxid"_s || field.Name == u"inty"_s || field.Name == u"inp"_s)
                continue;
            // A field is hidden only when its requirement for this type and pattern (values index
            // + 1) is rtIgn; any other requirement shows it.
            const bool ignored = field.GetRequireType(choice.inty + 1, choice.inp + 1) == TLCFieldRequireType::rtIgn;
            show(state, field.Name, !ignored, cleared);
        }
    }
    show(state, u"inp"_s, choice.inty != THIRD_TYPE, cleared);
    const bool cashAndCredit = choice.setm == CASH_AND_CREDIT;
    show(state, u"insp"_s, cashAndCredit, cleared);
    show(state, u"cap"_s, cashAndCredit, cleared);
    // The credit entry needs both the cash-and-credit settlement and the automatic calculations.
    state.creditEntryShown = cashAndCredit && choice.autoCalcs;
    state.inquiryShown = state.isShown(u"tinb"_s);
    state.newNumberShown = choice.ins != MAIN_SUBJECT;
    state.issueTimeShown = state.isShown(u"indatim"_s);
    state.shown[u"indati2m"_s] = false;
    return cleared;
}

// The order matters: the calculation reads the type and pattern from the copied header, the body
// copied is the calculated one, and Verify runs last so it sees all copied parts.
TaxCycleResult RunTaxValidationCycle(const TaxEditorValues &values)
{
    TaxCycleResult result;
    TLCInvoiceDto &invoice = result.invoice;
    invoice.header.Clear();
    copyHeader(values, invoice);
    copyNumberAndDates(values, invoice, result.logs);

    TaxCalcInput calc;
    // Type and pattern come from the invoice header after copying, as 0 when they were not set.
    calc.inty = invoice.header.inty.value_or(0);
    calc.inp = invoice.header.inp.value_or(0);
    calc.setm = listValue(values, u"setm"_s);
    calc.autoCalcs = values.autoCalcs;
    calc.creditEntry = values.creditEntry;
    calc.body = values.body;
    calc.payments = values.payments;
    result.calc = CalculateTaxInvoice(calc);
    const QList<QStringList> &body = result.calc.body;

    const bool cancellation = listValue(values, u"ins"_s) == CANCELLATION + 1;
    if (holdsData(body) && !cancellation)
        copyBody(body, invoice, result.logs);
    else
        invoice.body.clear();
    // Payments are copied from the editor's texts, not from the calculation.
    if (holdsData(values.payments) && !cancellation)
        copyPayments(values.payments, invoice, result.logs);
    else
        invoice.payments.clear();
    if (!cancellation)
    {
        findOutOfRange(body, BodyFieldAttribs(), result.logs);
        findOutOfRange(values.payments, PaymentFieldAttribs(), result.logs);
        findNonNumbers(body, BodyFieldAttribs(), result.logs);
        findNonNumbers(values.payments, PaymentFieldAttribs(), result.logs);
        // The editor's header texts, overlaid with the totals the calculation wrote, so the range
        // check sees what will be sent.
        QHash<QString, QString> totals = values.header;
        for (const auto &[field, text] : result.calc.header)
            totals[field] = text;
        findOutOfRange(totals, result.logs);
    }
    invoice.Verify(result.logs, QString());
    return result;
}

// A calculation that did not run changes nothing and returns false. The body is replaced as a
// whole when any cell differs, while only the header fields the calculation wrote are compared.
bool ApplyTaxCalculation(TaxEditorValues &values, const TaxCalcResult &calc)
{
    if (!calc.ran)
        return false;
    bool changed = false;
    if (calc.body != values.body)
    {
        values.body = calc.body;
        changed = true;
    }
    for (const auto &[field, text] : calc.header)
    {
        // Equal text is no change, so that cycles come to rest.
        if (values.header.value(field) == text)
            continue;
        values.header[field] = text;
        changed = true;
    }
    return changed;
}

// Runs at most eight cycles. If cycle 1 on v0 changes values to v1, cycle 2 runs on v1, and when
// that changes nothing the loop stops. At the cap, the condition i < 8 fails before
// ApplyTaxCalculation is called, so the returned result always belongs to values as they end.
TaxCycleResult RunTaxValidationSettled(TaxEditorValues &values)
{
    TaxCycleResult result = RunTaxValidationCycle(values);
    for (int i = 1; i < MAX_SETTLING_CYCLES && ApplyTaxCalculation(values, result.calc); ++i)
        result = RunTaxValidationCycle(values);
    return result;
}
