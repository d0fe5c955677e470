#include "sheet/CalculationDriver.h"

#include <cmath>
#include <exception>
#include <limits>

#include <QSet>

#include "foundation/CurrencyFunctions.h"
#include "foundation/DurvanDefines.h"
#include "foundation/Logging.h"
#include "foundation/QVStringTools.h"
#include "foundation/UnitNumberToStr.h"
#include "sheet/ECAmount.h"
#include "sheet/FormulaValue.h"
#include "sheet/Invoice.h"
#include "sheet/QVGrideModel.h"
#include "sheet/SheetTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
bool isAsciiDigits(const QString &text)
{
    for (const QChar c : text)
    {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// The card payment's sentence: its "%2.0f" takes the amount, its two "%s" the time and the code.
QString paymentSentence(const TPaymentInfo &payment)
{
    QString text = Durvan::SheetTexts::CardPaymentSentence;
    const QString amount = QString::number(static_cast<double>(payment.Amount), 'f', 0).rightJustified(2, u' ');
    text.replace(text.indexOf(u"%2.0f"_s), 5, amount);
    for (const QString &value : {payment.PayTime, payment.RefrenceCode})
    {
        const qsizetype at = text.indexOf(u"%s"_s);
        if (at >= 0)
            text.replace(at, 2, value);
    }
    return text;
}

// The field that gives the list its result (else the one that took the folded total) shows the
// payable, and the print and the tax hand-over read it there: once the total was rounded to the
// unit or shown whole, it says what the total label and its words say. A field that does not hold
// the total (a table folded in after the fields) shows something else and keeps it.
void ShowPayableInField(EndCalcFieldList &fields, double total, const QString &totalText)
{
    const int index = fields.FES >= 0 ? fields.FES : fields.FIS;
    if (index < 0 || index >= fields.Count())
        return;
    EndCalcField &field = fields.Item(index);
    const ECAmount shown = Durvan::AmountOfText(field.Text());
    if (shown != ECAmount::fromFloatRounded(total) || shown == Durvan::AmountOfText(totalText))
        return;
    field.setText(totalText);
}

// The stand-in when nobody listens: the log.
class LoggedMessages final : public ICalculationMessages
{
public:
    void ShowPlainMessage(const QString &text) override { qCWarning(lcSheet).noquote() << text; }
    void ShowCodeError(const QString &caption, const QString &text) override
    {
        qCWarning(lcSheet).noquote() << caption << text;
    }
};
} // namespace

CalculationOptions CalculationOptions::fromOptions(int decimals, const QString &roundUnit, bool roundSums,
                                                   const QString &priceUnit)
{
    CalculationOptions options;
    bool ok = false;
    options.decimals = decimals;
    // The whole number, as wide as it comes: a unit of 100,000 rounds to hundred-thousands.
    const qint64 unit = roundUnit.trimmed().toLongLong(&ok);
    options.roundUnit = ok ? unit : 0;
    options.roundSums = roundSums;
    options.priceUnit = priceUnit;
    return options;
}

CalculationDriver::CalculationDriver(Invoice &invoice, const CalculationOptions &options,
                                     ICalculationMessages *messages)
    : m_invoice(invoice), m_options(options), m_messages(messages)
{
}

void CalculationDriver::CalcAll()
{
    static LoggedMessages logged;
    if (!m_messages)
        m_messages = &logged;
    for (int t = 0; t < m_invoice.TableCount(); ++t)
        m_invoice.Table(t)->BeginUpdate();
    try
    {
        // One budget for all the text the run's formulas make, whatever their number.
        const Durvan::TCalcValues::TextBudget budget(m_invoice.Context().values);
        run();
    }
    catch (const std::exception &error)
    {
        // Cells and labels already written keep their new values; the others their old ones.
        m_messages->ShowCodeError(Durvan::SheetTexts::CalcErrorCaption, Durvan::SheetTexts::CalcErrorStart + u"\n\n"_s
                                                                            + Durvan::SheetTexts::CalcErrorDetails
                                                                            + u'\n' + QString::fromUtf8(error.what()));
    }
    for (int t = 0; t < m_invoice.TableCount(); ++t)
        m_invoice.Table(t)->EndUpdate();
}

void CalculationDriver::run()
{
    TQVDurvan &sheet = m_invoice.Sheet();
    const TConfigDataSettings &settings = sheet.ConfigDataSettings;
    // This invoice's texts show the decimals of its own options; another invoice keeps its own.
    m_invoice.SetMoneyDecimals(std::clamp(m_options.decimals, 0, 255));
    m_total = 0;
    m_outOfRange = false;
    m_opr = TOpratorType::otPlus;

    TQKStrings entries(settings.CalcsOrder);
    m_total = Durvan::StrToFloatLoose(m_invoice.Resolver().Read(settings.initCalcsValue), 0);
    if (const Durvan::Result<void> pre = sheet.preCalcs->CalculateECList(m_invoice.Context(), m_invoice.Fields()); !pre)
        throw Durvan::DurvanException(pre.error().message);

    const QStringList items = entries.GetArray();
    for (const QString &item : items)
    {
        const QString entry = Durvan::TrimText(item);
        m_opr = Durvan::OperatorInText(entry, TOpratorType::otNone);
        const QString rest = Durvan::RemoveOperatorChars(entry);
        if (rest.contains(u'e'))
            CalcEndCalcs();
        else if (isAsciiDigits(rest))
            CalcTable(Durvan::StrToIntLoose(rest, -1));
    }
    finishTotal();
}

void CalculationDriver::finishTotal()
{
    if (m_outOfRange || !Durvan::FitsAmount(m_total))
    {
        // No figure at all rather than a smaller one, and the user is told once, when the
        // invoice first goes beyond what it can hold, not on every edit after that.
        const bool already = m_invoice.TotalOutOfRange();
        m_invoice.SetTotals(std::numeric_limits<double>::quiet_NaN(), Durvan::SheetTexts::AmountOutOfRange,
                            Durvan::SheetTexts::TotalOutOfRangeWords, false);
        if (!already)
            m_messages->ShowPlainMessage(Durvan::SheetTexts::TotalOutOfRangeMessage);
        return;
    }
    const double total = Durvan::RoundToUnit(m_total, m_options.roundUnit);
    const int decimals = m_invoice.Money().decimals;
    const QString text =
        m_options.roundSums
            ? Durvan::FloatToMoneyText(static_cast<double>(Durvan::RoundHalfAwayFromZero(total)), decimals)
            : Durvan::FloatToMoneyText(total, decimals);
    ShowPayableInField(m_invoice.Fields(), m_total, text);
    const TPaymentInfo &payment = m_invoice.PaymentInfo();
    if (payment.RefrenceCode.size() >= 3)
    {
        m_invoice.SetTotals(total, text, paymentSentence(payment), true);
        return;
    }
    const QString words =
        Durvan::TotalInWords(text, m_invoice.Sheet().ConfigDataSettings.Language.LanguageType, m_options.priceUnit);
    m_invoice.SetTotals(total, text, words, false);
}

void CalculationDriver::showPlain(const QString &text)
{
    m_messages->ShowPlainMessage(text);
}

void CalculationDriver::CalcEndCalcs()
{
    const bool beyond = m_outOfRange || !Durvan::FitsAmount(m_total);
    const ECAmount amount = beyond ? ECAmount::OutOfRange() : ECAmount::fromFloatRounded(m_total);
    const Durvan::Result<ECAmount> result = m_invoice.Fields().CalculateAll(amount, amount);
    if (!result)
        throw Durvan::DurvanException(result.error().message);
    // The fields decide from here: a field list that replaces the total may bring it back.
    m_outOfRange = result.value().outOfRange();
    m_total = result.value().toDouble();
}

void CalculationDriver::CalcTable(int index)
{
    if (index < 0 || index >= m_invoice.TableCount() || index >= m_invoice.Sheet().TableCount())
    {
        showPlain(Durvan::SheetTexts::CalcIndexErrorStart + u'"' + QString::number(index) + u'"'
                  + Durvan::SheetTexts::CalcIndexErrorEnd);
        return;
    }
    TQVGrideModel &grid = *m_invoice.Table(index);
    const TConfigDataTable &table = m_invoice.Sheet().ConfigDataTable.at(static_cast<std::size_t>(index));
    if (table.TableType == TTableType::ttAutoDistinct)
    {
        TQVGrideModel *source = m_invoice.Table(table.TableSource.value(0, -1));
        if (source && source != &grid)
            Durvan::CalculateAutoDistinct(*source, grid, table.DistinctData);
    }
    else if (table.TableType == TTableType::ttAutoFromTables)
    {
        rebuildAutoTable(index);
    }

    auto check = [](const Durvan::Result<void> &step) {
        if (!step)
            throw Durvan::DurvanException(step.error().message);
    };
    check(table.PreCalculation->CalculateECList(m_invoice.Context(), m_invoice.Fields()));
    const int rows = grid.DataRowCount();
    const EmptyRowTest empty(m_invoice, index);
    TIFCalcs &ifCalcs = *table.IFCalcs;
    // A set that evaluates nothing (an empty list still parses as one empty formula) would only
    // copy the row into the buffer. Before IF-calcs that copy is what their conditions read, so
    // it is made; after them, only the copy of the last row is left for the steps after this
    // table, so it is made once, for that row.
    const bool calculation =
        table.Calculation->Evaluates() || (ifCalcs.Count() > 0 && table.Calculation->FormulsCount() > 0);
    const bool afterIf = table.CalculationAfterIf->Evaluates();
    TRowCalculations *lastCopy = nullptr;
    if (table.CalculationAfterIf->FormulsCount() > 0)
        lastCopy = afterIf ? nullptr : table.CalculationAfterIf.get();
    else if (ifCalcs.Count() == 0 && table.Calculation->FormulsCount() > 0 && !calculation)
        lastCopy = table.Calculation.get();
    // A row the user emptied again shows no results: what the formulas wrote while it held
    // something goes with it. A row never calculated keeps what it was given.
    const QSet<int> calculatedBefore = m_invoice.CalculatedRows(index);
    QSet<int> calculatedNow;
    QList<int> computed;
    if (table.TableType == TTableType::ttNormal)
    {
        auto gather = [&computed, &grid](const TRowCalculations &calc) {
            for (const int col : calc.DestCols.Items)
            {
                if (col >= 1 && col < grid.ColCount() && !computed.contains(col))
                    computed.append(col);
            }
        };
        gather(*table.Calculation);
        gather(*table.CalculationAfterIf);
        for (int k = 0; k < ifCalcs.Count(); ++k)
            gather(ifCalcs.Item(k).CalcFormul);
    }
    int lastRow = 0;
    for (int r = 1; r <= rows; ++r)
    {
        if (empty(r))
        {
            if (calculatedBefore.contains(r))
            {
                for (const int col : std::as_const(computed))
                {
                    if (!grid.Cell(col, r).isEmpty())
                        grid.SetCell(col, r, QString());
                }
            }
            continue;
        }
        calculatedNow.insert(r);
        m_invoice.SetLastCalculatedRow(index, r);
        lastRow = r;
        if (calculation)
            check(table.Calculation->CalculateRow(m_invoice.Context(), grid, r, index));
        for (int k = 0; k < ifCalcs.Count(); ++k)
        {
            TIFCalc &entry = ifCalcs.Item(k);
            if (!entry.LogicExp.CalcResult(m_invoice.Resolver()))
                continue;
            check(entry.CalcFormul.CalculateRow(m_invoice.Context(), grid, r, index));
            if (ifCalcs.IfBreak)
                break;
        }
        if (afterIf)
            check(table.CalculationAfterIf->CalculateRow(m_invoice.Context(), grid, r, index));
    }
    m_invoice.SetCalculatedRows(index, std::move(calculatedNow));
    if (lastCopy && lastRow > 0)
        check(lastCopy->CalculateRow(m_invoice.Context(), grid, lastRow, index));
    writeSums(grid, index);
}

void CalculationDriver::rebuildAutoTable(int index)
{
    TQVGrideModel &grid = *m_invoice.Table(index);
    const TConfigDataTable &table = m_invoice.Sheet().ConfigDataTable.at(static_cast<std::size_t>(index));
    // Built again from nothing on every run, so rows never pile up from one run to the next.
    grid.ClearDataRows();
    QSet<int> gathered;
    for (qsizetype k = 0; k < table.TableSource.size(); ++k)
    {
        const int sourceIndex = table.TableSource.at(k);
        TQVGrideModel *source = m_invoice.Table(sourceIndex);
        // Only rows the user wrote are gathered, each once: not the table itself, not a table the
        // sheet builds too (its rows came from another table already), not a source named twice.
        if (!source || sourceIndex == index || source->TableType() != TTableType::ttNormal
            || gathered.contains(sourceIndex) || k >= static_cast<qsizetype>(table.AutoCalcs.size()))
            continue;
        gathered.insert(sourceIndex);
        TRowCalculations &calc = *table.AutoCalcs.at(static_cast<std::size_t>(k));
        const int rows = source->DataRowCount();
        const EmptyRowTest empty(m_invoice, sourceIndex);
        for (int r = 1; r <= rows; ++r)
        {
            if (empty(r))
                continue;
            m_invoice.SetLastCalculatedRow(index, r);
            if (const Durvan::Result<void> step = calc.CalculateRow(m_invoice.Context(), *source, r, index); !step)
                throw Durvan::DurvanException(step.error().message);
        }
    }
    grid.UpdateRadif();
}

QString CalculationDriver::sumText(double sum) const
{
    if (!Durvan::FitsAmount(sum))
        return Durvan::SheetTexts::AmountOutOfRange;
    return m_options.roundSums ? QString::number(Durvan::RoundHalfAwayFromZero(sum))
                               : Durvan::FloatToMoneyText(sum, m_invoice.Money().decimals);
}

double CalculationDriver::columnSum(const TQVGrideModel &grid, int col, int rows) const
{
    // A cell that holds the out-of-range text would be left out of the sum as no number: the sum
    // is beyond the range too.
    for (int r = 1; r <= rows; ++r)
    {
        if (Durvan::IsOutOfRangeText(grid.Cell(col, r)))
            return std::numeric_limits<double>::infinity();
    }
    return grid.ColumnSum(col, 1, rows);
}

void CalculationDriver::writeSums(TQVGrideModel &grid, int index)
{
    const TConfigDataTable &table = m_invoice.Sheet().ConfigDataTable.at(static_cast<std::size_t>(index));
    const int rows = grid.DataRowCount();
    // Without a footer row there is nowhere to write: the sums still count.
    const bool footer = grid.FooterVisible();
    const int footerRow = grid.RowCount() - 1;
    auto inside = [&grid](int col) { return col >= 1 && col < grid.ColCount(); };

    if (footer && table.radif >= 0 && table.radif < grid.ColCount())
        grid.SetCell(table.radif, footerRow, QString::number(rows));

    TQKStrings items = table.CS;
    for (int i = 0; i < items.GetCount(); ++i)
    {
        const int c = items.GetItem(i, 1);
        if (!inside(c))
            continue;
        const TColumnType type = table.ColumnsType.value(c, TColumnType::ctNormal);
        if (type != TColumnType::ctCS && type != TColumnType::ctCalc)
            continue;
        const double sum = columnSum(grid, c, rows);
        int target = c;
        const TSumPosition position = table.SumPosition.value(c, TSumPosition::spNormal);
        if (position == TSumPosition::spNext)
            target = c + 1;
        else if (position == TSumPosition::spPrv)
            target = c - 1;
        if (footer && inside(target))
            grid.SetCell(target, footerRow, sumText(sum));
    }

    if (table.ES >= 1 && inside(table.ES))
    {
        const double sum = columnSum(grid, table.ES, rows);
        const bool folded = m_opr != TOpratorType::otNone && m_opr != TOpratorType::otEqual;
        if (folded && !Durvan::FitsAmount(sum))
            m_outOfRange = true;
        else
            m_total = Durvan::ApplyNumericOperator(m_opr, sum, m_total);
        if (footer)
            grid.SetCell(table.ES, footerRow, sumText(sum));
    }
}

namespace Durvan
{
double RoundToUnit(double total, qint64 unit)
{
    // A total past the whole numbers has no multiple to round to; it stays as it is.
    const std::optional<qint64> whole = RoundedToInt64(total);
    if (unit <= 0 || !whole)
        return total;
    // The remainder comes off the rounded total, not the raw one: taken off a total ending in .5
    // it would leave a half that rounds once more, away from the multiple (200.5 to 1000 gave -1).
    const qint64 remainder = *whole % unit;
    long double rounded = static_cast<long double>(*whole - remainder);
    if (remainder > unit / 2)
        rounded += static_cast<long double>(unit);
    return static_cast<double>(rounded);
}

QString TotalInWords(const QString &totalText, TQVLanguageType language, const QString &priceUnit)
{
    const qint64 units = ECAmount::fromFloatRounded(StrToFloatLoose(totalText, 0)).raw();
    // The words of a round number end in a blank; one blank stands before the unit.
    QString words = NumberToWords(CurrencyUnitsToText(units), WordsLanguage(language));
    while (words.endsWith(u' '))
        words.chop(1);
    return words + u' ' + priceUnit;
}
} // namespace Durvan
