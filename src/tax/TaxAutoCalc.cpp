/*
 * Recomputes an invoice grid's derived cells and totals from the cells' texts, in exact integer
 * arithmetic on ten-thousandths held in 128-bit integers. CalculateTaxInvoice copies the body and
 * pads each row to TaxBodyField::Count cells. When autoCalcs is set it runs RowCalc on each row.
 * It then writes the body and payment column totals and, for inty 0 to 2, the header totals. A
 * value beyond what an invoice holds travels as nullopt and ends as the out-of-range text, never
 * as a figure held at the limit.
 */
#include "tax/TaxAutoCalc.h"

#include <limits>
#include <optional>

#include "foundation/CurrencyFunctions.h"
#include "sheet/ECAmount.h"
#include "sheet/FormulaValue.h"
#include "sheet/NumberReading.h"
#include "sheet/SheetTexts.h"

using namespace Qt::Literals::StringLiterals;
using Durvan::ECAmount;
using Durvan::FitsAmount;
using Durvan::IsOutOfRangeText;
namespace SheetTexts = Durvan::SheetTexts;

namespace
{
// Wider than qint64, so the product of two scaled amounts is formed before any range check.
__extension__ typedef __int128 Wide;
constexpr qint64 SCALE = ECAmount::SCALE;
// The largest whole amount an invoice holds, and the same in ten-thousandths: beyond it a cell
// shows the out-of-range text as the invoice's own grid does, never a figure held at the limit.
constexpr Wide MAX_WHOLE = static_cast<Wide>(Durvan::MAX_AMOUNT_VALUE);
constexpr Wide MAX_RAW = MAX_WHOLE * SCALE;

// A value in ten-thousandths, or nothing when it is beyond what an invoice holds.
using Amount = std::optional<Wide>;

Wide magnitude(Wide value)
{
    return value < 0 ? -value : value;
}

// numerator / denominator rounded to the nearest whole, halves to even.
Wide divideRounded(Wide numerator, Wide denominator)
{
    // Moving the sign onto the numerator lets the rounding step go away from zero by the
    // numerator's sign alone.
    if (denominator < 0)
    {
        numerator = -numerator;
        denominator = -denominator;
    }
    Wide quotient = numerator / denominator;
    Wide remainder = numerator % denominator;
    if (remainder < 0)
        remainder = -remainder;
    const Wide twice = remainder * 2;
    // 7/2: quotient 3, remainder 1, twice equals 2 and 3 is odd, giving 4. 5/2 stays 2. -7/2:
    // quotient -3, giving -4.
    if (twice > denominator || (twice == denominator && quotient % 2 != 0))
        quotient += numerator < 0 ? -1 : 1;
    return quotient;
}

Amount readRaw(const QString &text)
{
    // An out-of-range cell yields nullopt, so any sum or product it enters is out of range too.
    if (IsOutOfRangeText(text))
        return std::nullopt;
    // A cell reads as the invoice's grid reads it ("2x3" is 6, never 23); one that holds no
    // number counts as 0 here, and the validation reports it.
    const Durvan::NumberReading reading = Durvan::ReadNumberText(text);
    const double value = reading.isNumber() ? reading.value : 0;
    if (!FitsAmount(value))
        return std::nullopt;
    // The value is rounded to the nearest ten-thousandth.
    return ECAmount::fromFloatRounded(value).raw();
}

QString groupDigits(Wide whole)
{
    const bool negative = whole < 0;
    if (negative)
        whole = -whole;
    QString digits;
    do
    {
        digits.prepend(QChar(u'0' + static_cast<int>(whole % 10)));
        whole /= 10;
    } while (whole > 0);
    // 1234567 gets commas before indexes 4 and 1, giving 1,234,567.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return negative ? u'-' + digits : digits;
}

// Sums and products of amounts that may be out of range: one out of range makes all of it so.
Amount operator+(Amount a, Amount b)
{
    return a && b ? Amount(*a + *b) : std::nullopt;
}
Amount operator-(Amount a, Amount b)
{
    return a && b ? Amount(*a - *b) : std::nullopt;
}
Amount operator*(Amount a, Amount b)
{
    return a && b ? Amount(*a * *b) : std::nullopt;
}

// A value held as numerator / denominator ten-thousandths, written as amount or truncated.
QString asAmount(Amount numerator, Wide denominator)
{
    if (!numerator)
        return SheetTexts::AmountOutOfRange;
    // Rounded to the nearest ten-thousandth, halves to even, then shown to two decimals by
    // TaxAmountText.
    const Wide raw = divideRounded(*numerator, denominator);
    return magnitude(raw) > MAX_RAW ? SheetTexts::AmountOutOfRange : TaxAmountText(static_cast<qint64>(raw));
}

QString truncated(Amount numerator, Wide denominator)
{
    if (!numerator)
        return SheetTexts::AmountOutOfRange;
    // Integer division truncates toward zero to whole amounts, checked against MAX_WHOLE rather
    // than MAX_RAW.
    const Wide whole = *numerator / (denominator * SCALE);
    return magnitude(whole) > MAX_WHOLE ? SheetTexts::AmountOutOfRange : groupDigits(whole);
}

class RowCalc
{
public:
    RowCalc(QStringList &cells, int pattern) : m_cells(cells), m_pattern(pattern) {}

    // The order matters: each raw() re-reads a cell's text, so prdis, tcpbs, adis and vam must be
    // written before the steps that read them, and those steps work from the written text.
    void run()
    {
        using namespace TaxBodyField;
        // Empty dis and vra cells are written back as 0.
        for (const int f : {dis, vra})
            if (m_cells[f].trimmed().isEmpty())
                m_cells[f] = u"0"_s;
        m_cells[prdis] = asAmount(raw(am) * raw(fee), SCALE);
        if (m_pattern == 3)
        {
            m_cells[tcpbs] = truncated(raw(consfee) + raw(spro) + raw(bros), 1);
            m_cells[adis] = asAmount(raw(prdis) + raw(tcpbs) - raw(dis), 1);
        }
        else
        {
            // Only pattern 3 keeps tcpbs; for any other pattern it is emptied.
            m_cells[tcpbs].clear();
            m_cells[adis] = asAmount(raw(prdis) - raw(dis), 1);
        }
        // Rates are percent: x × rate / 100, both factors in ten-thousandths.
        const Wide rateDenominator = Wide(100) * SCALE;
        // With adis 1000 and vra 9, vam is 1000 × 9 / 100 = 90, truncated. Pattern 3 also adds
        // nine percent of tcpbs.
        if (m_pattern == 6)
            m_cells[vam] = truncated(raw(fee) * raw(vra), rateDenominator);
        else if (m_pattern == 3)
            m_cells[vam] = truncated(raw(prdis) * raw(vra) + raw(tcpbs) * Amount(9 * SCALE), rateDenominator);
        else
            m_cells[vam] = truncated(raw(adis) * raw(vra), rateDenominator);
        if (m_pattern == 6)
            m_cells[tsstam] = truncated(raw(fee) + raw(vam), 1);
        else if (m_pattern == 7)
            m_cells[tsstam] = truncated(raw(ssrv) + raw(vam) + raw(odam) + raw(olam), 1);
        else
            m_cells[tsstam] = truncated(raw(adis) + raw(vam) + raw(odam) + raw(olam), 1);
    }

private:
    Amount raw(int field) const { return readRaw(m_cells.at(field)); }

    QStringList &m_cells;
    int m_pattern;
};

Amount columnSum(const QList<QStringList> &rows, int field)
{
    // A missing cell reads as an empty text, and one out-of-range cell makes the whole sum
    // nullopt.
    Amount sum = 0;
    for (const QStringList &row : rows)
        sum = sum + readRaw(row.value(field));
    return sum;
}

void writeTotals(const QList<QStringList> &rows, std::initializer_list<int> fields, QStringList &totals)
{
    // Column totals are rounded to hundredths for display, while header totals are truncated to
    // whole amounts.
    for (const int f : fields)
        totals[f] = asAmount(columnSum(rows, f), 1);
}

// Patterns 6 and 7 get no tprdis, tdis or tadis entries, and pattern 6's todam is 0.
QList<QPair<QString, QString>> headerTotals(const TaxCalcInput &input, const QList<QStringList> &body)
{
    using namespace TaxBodyField;
    const auto S = [&body](int field) { return columnSum(body, field); };
    const auto text = [](Amount raw) { return truncated(raw, 1); };
    QList<QPair<QString, QString>> header;
    if (input.inp != 6 && input.inp != 7)
    {
        header.append({u"tprdis"_s, text(S(prdis))});
        header.append({u"tdis"_s, text(S(dis))});
        header.append({u"tadis"_s, text(S(adis))});
    }
    header.append({u"tvam"_s, text(S(vam))});
    const Amount others = input.inp == 6 ? Amount(0) : S(odam) + S(olam);
    header.append({u"todam"_s, text(others)});
    const Amount bill = input.inp == 7 ? S(ssrv) + S(vam) + S(odam) + S(olam) : S(tsstam);
    header.append({u"tbill"_s, text(bill)});
    if (input.setm == 3)
    {
        // insp is the credit entry, and cap is what remains: with bill 1090, others 0, vam 90 and
        // credit 400, cap is 600.
        const Amount credit = readRaw(input.creditEntry);
        header.append({u"cap"_s, text(bill - others - S(vam) - credit)});
        header.append({u"insp"_s, text(credit)});
    }
    return header;
}
} // namespace

QString TaxAmountText(qint64 raw)
{
    // Hundredths, half away from zero, then the decimals that are not zero.
    const Wide magnitude = raw < 0 ? -Wide(raw) : Wide(raw);
    // raw 123456 gives 1235 hundredths, shown as "12.35". raw 125000 gives "12.5". raw -40 rounds
    // to 0 hundredths and is shown as "0" without a sign.
    const Wide hundredths = (magnitude + 50) / 100;
    QString text = groupDigits(hundredths / 100);
    const int cents = static_cast<int>(hundredths % 100);
    if (cents != 0)
    {
        text += u'.' + QString::number(cents / 10);
        if (cents % 10 != 0)
            text += QString::number(cents % 10);
    }
    return raw < 0 && hundredths != 0 ? u'-' + text : text;
}

TaxCalcResult CalculateTaxInvoice(const TaxCalcInput &input)
{
    TaxCalcResult result;
    result.body = input.body;
    // With no positive pattern, nothing is computed and ran stays false.
    if (input.inp <= 0)
        return result;
    result.ran = true;
    for (QStringList &row : result.body)
    {
        while (row.size() < TaxBodyField::Count)
            row.append(QString());
        if (input.autoCalcs)
            RowCalc(row, input.inp).run();
    }
    using namespace TaxBodyField;
    // Columns that are not summed keep empty texts.
    result.bodyTotals = QStringList(TaxBodyField::Count);
    writeTotals(result.body, {am, nw, ssrv, sscv, prdis, dis, adis, vam, odam, olam, tcpbs, tsstam}, result.bodyTotals);
    result.paymentTotals = QStringList(TaxPaymentField::Count);
    writeTotals(input.payments, {TaxPaymentField::pv}, result.paymentTotals);
    // Header totals come only with autoCalcs and an inty of 0, 1 or 2.
    if (input.autoCalcs && (input.inty == 0 || input.inty == 1 || input.inty == 2))
        result.header = headerTotals(input, result.body);
    return result;
}
