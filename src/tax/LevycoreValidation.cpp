/*
 * Builds the field attribute tables, looks up attributes by name, keeps the findings of a
 * validation, and checks and recalculates an invoice. Verify sends each header field, each line's
 * fields and each payment's fields through VerifyField. VerifyField reads the value with
 * TryGetValue and hands its text to CheckField, with the requirement for the invoice's type and
 * pattern. Verify then applies the rules that span several fields. Calculate fills in a line's
 * rate or tax from the other, then sums the lines into the header totals. TLCLogs::Add looks up a
 * caption by field name, so every name logged without a caption must be in one of the tables.
 */
#include "tax/LevycoreValidation.h"

#include <algorithm>
#include <cmath>

#include "foundation/CurrencyFunctions.h"
#include "foundation/DurvanDefines.h"
#include "foundation/QVStringTools.h"
#include "sheet/ECAmount.h"
#include "sheet/NumberReading.h"
#include "tax/LevycoreDto.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr auto R = TLCFieldRequireType::rtReq;
constexpr auto O = TLCFieldRequireType::rtOpt;
constexpr auto S = TLCFieldRequireType::rtSeq;
constexpr auto I = TLCFieldRequireType::rtIgn;

#include "tax/LevycoreValidationTables.inc"

// Copies a fixed array into a QList; N is deduced from the array, so a table's rows need no
// separate count.
template <std::size_t N>
QList<TLCFieldAttrib> listOf(const TLCFieldAttrib (&table)[N])
{
    return QList<TLCFieldAttrib>(std::begin(table), std::end(table));
}

// Exact, case-sensitive match; the first matching row wins. The pointer points into a
// function-static table, so it stays valid for the whole run.
const TLCFieldAttrib *findIn(const QList<TLCFieldAttrib> &table, const QString &name)
{
    for (const TLCFieldAttrib &attrib : table)
    {
        if (attrib.Name == name)
            return &attrib;
    }
    return nullptr;
}

// Ours: an amount beyond what an invoice holds (its own grid shows the out-of-range text there).
const QString MSG_AMOUNT_OUT_OF_RANGE =
    u"مبلغ بیش از حدی است که فاکتور می تواند نگه دارد؛ لطفا تعداد یا مبلغ را اصلاح کنید."_s;

// Ours: the brackets and the × sign are no arithmetic of the invoice's grid, and their digits are
// never run together into one number.
const QString MSG_NOT_A_NUMBER =
    u"«%1» عدد نیست؛ عددی یا محاسبه‌ای ساده مانند 2x3 بنویسید."_s;

// Only tmtDouble and tmtInt count as amounts; tmtNumber and the other types get no range check.
bool isAmountField(const TLCFieldAttrib &attrib)
{
    return attrib.DType == TLCDataTypes::tmtDouble || attrib.DType == TLCDataTypes::tmtInt;
}
} // namespace

QColor GetLogTypeColor(TLCLogTypes type)
{
    // Every enumerator has a case, so the invalid colour after the switch is reached only for a
    // value outside the enum.
    switch (type)
    {
    case TLCLogTypes::ltError:
        return QColor(0xED, 0xAA, 0xA1);
    case TLCLogTypes::ltWarning:
        return QColor(0xED, 0xD2, 0x99);
    case TLCLogTypes::ltInfo:
        return QColor(0xD3, 0xE6, 0xED);
    }
    return QColor();
}

// Maps type and pattern to a slot: type 1 with pattern p (1 to 7) gives Require[p-1], type 2 with
// pattern 3 gives Require[8], and type 3 gives Require[9] whatever its pattern. Any other pair
// counts as required; for example, type 2 with pattern 2 gives rtReq.
TLCFieldRequireType TLCFieldAttrib::GetRequireType(int AInty, int AInp) const
{
    if (AInty == 1 && AInp >= 1 && AInp <= 7)
        return Require[AInp - 1];
    if (AInty == 2 && AInp == 1)
        return Require[7];
    if (AInty == 2 && AInp == 3)
        return Require[8];
    if (AInty == 3)
        return Require[9];
    return TLCFieldRequireType::rtReq;
}

const QList<TLCFieldAttrib> &HeaderFieldAttribs()
{
    // Built once, on the first call, and kept for the program's life, so the references and
    // pointers handed out by the look-ups stay valid.
    static const QList<TLCFieldAttrib> table = listOf(HEADER_FIELDS);
    return table;
}

const QList<TLCFieldAttrib> &BodyFieldAttribs()
{
    static const QList<TLCFieldAttrib> table = listOf(BODY_FIELDS);
    return table;
}

const QList<TLCFieldAttrib> &PaymentFieldAttribs()
{
    static const QList<TLCFieldAttrib> table = listOf(PAYMENT_FIELDS);
    return table;
}

const QStringList &CancellationFields()
{
    static const QStringList names = {u"irtaxid"_s, u"ins"_s, u"tins"_s};
    return names;
}

const TLCFieldAttrib &GetFieldAttribByName(const QString &AName)
{
    // The name is lowercased before the search, so only lowercase table names can match. The
    // header table is searched first, so a name that is also in another table gets the header's
    // attribute.
    const QString name = AName.toLower();
    for (const QList<TLCFieldAttrib> *table : {&HeaderFieldAttribs(), &BodyFieldAttribs(), &PaymentFieldAttribs()})
    {
        if (const TLCFieldAttrib *found = findIn(*table, name))
            return *found;
    }
    throw TLCException(u"Filed '%1' Not Found."_s.arg(name));
}

// Unlike GetFieldAttribByName, this compares case-sensitively and searches only AArray. An absent
// name gives ADefIndex.
int GetAttribIndexByName(const QString &AName, const QList<TLCFieldAttrib> &AArray, int ADefIndex)
{
    for (int i = 0; i < AArray.size(); ++i)
    {
        if (AArray.at(i).Name == AName)
            return i;
    }
    return ADefIndex;
}

void TLCLogs::Add(TLCLogTypes ALogType, const QString &AFieldName, const std::optional<QString> &ACaption,
                  const QString &AMsg, int AIndex)
{
    // The look-up runs only when no caption is given; a name in no table throws here and stops the
    // whole Verify call.
    const QString caption = ACaption ? *ACaption : GetFieldAttribByName(AFieldName).Caption;
    m_items.append(TLCLog{ALogType, AFieldName, caption, AMsg, AIndex});
}

bool TLCLogs::HaveError() const
{
    // Only ltError entries count; warnings and info entries never make this true.
    return std::any_of(m_items.cbegin(), m_items.cend(),
                       [](const TLCLog &log) { return log.LogType == TLCLogTypes::ltError; });
}

// ---- validation of an invoice -----------------------------------------------------------

QString AmountOutOfRangeMessage()
{
    return MSG_AMOUNT_OUT_OF_RANGE;
}

QString NotANumberMessage(const QString &text)
{
    // A figure is a number all the same: what is wrong with it is its size.
    if (Durvan::IsBeyondAmounts(text))
        return MSG_AMOUNT_OUT_OF_RANGE;
    return MSG_NOT_A_NUMBER.arg(Durvan::IsolatedLeftToRight(text.trimmed()));
}

bool IsTaxAmountField(const TLCFieldAttrib &AAttrib)
{
    return isAmountField(AAttrib);
}

namespace
{
QString valueText(const QVariant &value)
{
    // A null value gives an empty text, which CheckField treats as no value. Doubles go through
    // FloatToGeneralText, so the length bounds are measured on that text.
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Double)
        return Durvan::FloatToGeneralText(value.toDouble());
    return value.toString();
}

double numberOf(const std::optional<double> &value)
{
    // An absent value counts as 0 in every rule and sum that uses it.
    return value.value_or(0);
}
} // namespace

// Returns true whatever it finds; the outcome is in ALog. It is not const: for a type 3 invoice it
// clears header.inp.
bool TLCInvoiceDto::Verify(TLCLogs &ALog, const QString &APreMsg)
{
    const auto error = [&](const QString &field, const QString &message, int index,
                           const std::optional<QString> &caption = std::nullopt) {
        ALog.Add(TLCLogTypes::ltError, field, caption, APreMsg + message, index);
    };
    const auto info = [&](const QString &field, const QString &message) {
        ALog.Add(TLCLogTypes::ltInfo, field, std::nullopt, APreMsg + message, -1);
    };

    // A missing body is an error unless ins is 3; an absent ins counts as not 3.
    if (body.isEmpty() && header.ins.value_or(0) != 3)
        error(u"[body]"_s, MSG_BODY_REQUIRED, -1, MSG_BODY_CAPTION);

    const bool cancelling = header.ins.value_or(1) == 3;
    for (const TLCFieldAttrib &attrib : HeaderFieldAttribs())
    {
        // taxid is always skipped. A cancelling invoice (ins 3) has only irtaxid, ins and tins
        // checked.
        if (attrib.Name == u"taxid"_s || (cancelling && !CancellationFields().contains(attrib.Name)))
            continue;
        VerifyField(attrib, ALog, TLCInvoicePart::ipHeader, -1, APreMsg);
    }
    // Index i makes each line's message begin with the line prefix and i + 1.
    for (int i = 0; i < body.size(); ++i)
    {
        for (const TLCFieldAttrib &attrib : BodyFieldAttribs())
            VerifyField(attrib, ALog, TLCInvoicePart::ipBody, i, APreMsg);
    }
    for (int j = 0; j < payments.size(); ++j)
    {
        for (const TLCFieldAttrib &attrib : PaymentFieldAttribs())
            VerifyField(attrib, ALog, TLCInvoicePart::ipPayment, j, APreMsg);
    }

    const qint64 now = TLCUtils::UnixTimeInMilliseconds();
    // The now value is in milliseconds, so indatim and indati2m must be in milliseconds too.
    if (header.indatim && *header.indatim > now)
        error(u"Indatim"_s, MSG_DATE_IN_FUTURE, -1);
    if (header.indati2m && *header.indati2m > now)
        error(u"indati2m"_s, MSG_DATE_IN_FUTURE, -1);

    // When setm is 3, cap and insp must each be strictly below tbill. With tbill 1000, a cap of
    // 1000 logs one error, and a cap of 1200 logs both the below-total and the above-total errors.
    // An absent tbill counts as 0, so any cap is flagged.
    if (header.setm == 3)
    {
        const double cap = numberOf(header.cap);
        const double insp = numberOf(header.insp);
        const double tbill = numberOf(header.tbill);
        if (cap >= tbill)
            error(u"cap"_s, MSG_MUST_BE_BELOW_TOTAL, -1);
        if (insp >= tbill)
            error(u"insp"_s, MSG_MUST_BE_BELOW_TOTAL, -1);
        if (cap > tbill)
            error(u"cap"_s, MSG_CASH_ABOVE_TOTAL, -1);
        if (insp > tbill)
            error(u"insp"_s, MSG_CREDIT_ABOVE_TOTAL, -1);
    }

    if (header.inty == 2 || header.inty == 3)
    {
        const int pattern = header.inp.value_or(0);
        // Type 2 accepts only patterns 1 and 3; an absent pattern counts as 0 and is rejected.
        if (header.inty == 2 && pattern != 1 && pattern != 3)
            error(u"inp"_s, MSG_TYPE2_PATTERN, -1);
        // GetRequireType ignores the pattern for type 3, so clearing it after the field checks
        // changes none of their results.
        if (header.inty == 3)
            header.inp.reset();
        const std::pair<QString, const std::optional<QString> *> buyerIds[] = {
            {u"tinb"_s, &header.tinb}, {u"bid"_s, &header.bid}, {u"bpc"_s, &header.bpc}};
        // Types 2 and 3 must carry no tinb, bid or bpc; each one present gets its own error.
        for (const auto &[name, value] : buyerIds)
        {
            if (value->has_value())
                error(name, MSG_TYPE23_NOT_NEEDED, -1);
        }
    }

    if (header.inty == 1 || header.inty == 3)
    {
        // Type 1 must have no payment with iinn; the error points at the first payment that has
        // one. Type 3 needs at least one such payment; that error is filed under index 0.
        const auto withSwitch = std::find_if(payments.cbegin(), payments.cend(),
                                             [](const TLCInvoicePaymentDto &p) { return p.iinn.has_value(); });
        if (header.inty == 1 && withSwitch != payments.cend())
            error(u"iinn"_s, MSG_SWITCH_NOT_NEEDED, static_cast<int>(withSwitch - payments.cbegin()));
        if (header.inty == 3 && withSwitch == payments.cend())
            error(u"iinn"_s, MSG_SWITCH_MISSING, 0);
    }

    // For type 1 with tob 1 or 4, bid and bpc must both be present or both be absent.
    if (header.inty.value_or(0) == 1 && (header.tob == 1 || header.tob == 4)
        && header.bid.has_value() != header.bpc.has_value())
        error(u"bid"_s, MSG_BID_AND_BPC_TOGETHER, -1);

    const auto length = [](const std::optional<QString> &value) { return value ? value->size() : 0; };
    // For tob 1 these are info entries, not errors. An absent tinb is not reported, but an absent
    // bid or bpc has length 0 and is reported.
    if (header.tob == 1)
    {
        if (header.tinb && header.tinb->size() != 14)
            info(u"tinb"_s, MSG_NATURAL_TINB_14);
        if (length(header.bid) != 10)
            info(u"bid"_s, MSG_NATURAL_BID_10);
        if (length(header.bpc) != 10)
            info(u"bpc"_s, MSG_NATURAL_BID_10);
    }
    // An absent bid has length 0, so tob 3 and tob 4 need bid present with exactly 11 and 12
    // characters.
    if (header.tob == 3 && length(header.bid) != 11)
        error(u"bid"_s, MSG_BID_11, -1);
    if (header.tob == 4 && length(header.bid) != 12)
        error(u"bid"_s, MSG_BID_12, -1);
    return true;
}

bool TLCInvoiceDto::VerifyField(const TLCFieldAttrib &AAttrib, TLCLogs &ALog, TLCInvoicePart APart, int AIndex,
                                const QString &APreMsg) const
{
    // An absent type or pattern counts as 1, so the A1 requirement applies.
    const int type = header.inty.value_or(1);
    const int pattern = header.inp.value_or(1);
    QVariant value;
    // Returns false without logging anything when TryGetValue cannot supply the field.
    if (!TryGetValue(AAttrib.Name, value, APart, AIndex))
        return false;
    CheckField(valueText(value), AAttrib, AAttrib.GetRequireType(type, pattern), ALog, AIndex, APreMsg);
    // A null value skips the range check. The message prefix is built the same way as in
    // CheckField.
    if (isAmountField(AAttrib) && !value.isNull() && !Durvan::FitsAmount(value.toDouble()))
        ALog.Add(TLCLogTypes::ltError, AAttrib.Name, AAttrib.Caption,
                 APreMsg + (AIndex >= 0 ? MSG_LINE_PREFIX + QString::number(AIndex + 1) + u' ' : QString())
                     + MSG_AMOUNT_OUT_OF_RANGE,
                 AIndex);
    return true;
}

// Only rtReq and rtIgn produce findings; rtOpt and rtSeq never log anything. An empty required
// value gets only the no-value error and no length error.
void TLCInvoiceDto::CheckField(const QString &AStrValue, const TLCFieldAttrib &AAttrib, TLCFieldRequireType AReq,
                               TLCLogs &ALog, int AIndex, const QString &APreMsg)
{
    const qsizetype n = AStrValue.size();
    QString prefix = APreMsg;
    if (AIndex >= 0)
        prefix += MSG_LINE_PREFIX + QString::number(AIndex + 1) + u' ';
    const auto add = [&](TLCLogTypes kind, const QString &message) {
        ALog.Add(kind, AAttrib.Name, AAttrib.Caption, prefix + message, AIndex);
    };

    if (AReq == TLCFieldRequireType::rtReq)
    {
        if (n == 0)
            add(TLCLogTypes::ltError, MSG_NO_VALUE);
        else
        {
            // A bound of 0 is off. With Min 10, the value "12345" logs the minimum-length message
            // with 10 in it. Lengths count QChar units.
            if (AAttrib.Min > 0 && n < AAttrib.Min)
                add(TLCLogTypes::ltError, MSG_MIN_LENGTH + QString::number(AAttrib.Min) + MSG_LENGTH_SUFFIX);
            if (AAttrib.Max > 0 && n > AAttrib.Max)
                add(TLCLogTypes::ltError, MSG_MAX_LENGTH + QString::number(AAttrib.Max) + MSG_LENGTH_SUFFIX);
        }
    }
    else if (AReq == TLCFieldRequireType::rtIgn && n > 0)
        add(TLCLogTypes::ltInfo, MSG_NOT_NEEDED);
}

// The flag is unused and the result is always false.
bool TLCInvoiceDto::Calculate(bool)
{
    const std::optional<qint32> pattern = header.inp;
    for (TLCInvoiceBodyDto &line : body)
    {
        const double vam = numberOf(line.vam);
        const double vra = numberOf(line.vra);
        // A derived rate is rounded, not truncated: 8.99995 is a rate of 9, which the tax system
        // accepts. A derivation whose divisor is 0 is skipped: the line keeps what it had and
        // validation reports what is missing.
        const auto deriveRate = [&](double numerator, double divisor) {
            if (divisor != 0)
                line.vra = static_cast<double>(Durvan::RoundHalfAwayFromZero(numerator / divisor));
        };
        // A line with tax but no rate gets a derived rate, and a line with a rate gets its tax
        // recomputed and truncated. The base is fee for pattern 6, prdis plus nine percent of
        // tcpbs for pattern 3, and adis otherwise. An absent pattern compares unequal to 6 and 3,
        // so it uses adis. With adis 1000 and vam 90, the rate is 9.
        if (vam > 0 && vra == 0)
        {
            if (pattern == 6)
                deriveRate(vam * 100, numberOf(line.fee));
            else if (pattern == 3)
                deriveRate(vam * 100 - numberOf(line.tcpbs) * 9, numberOf(line.prdis));
            else
                deriveRate(vam * 100, numberOf(line.adis));
        }
        else if (vra > 0)
        {
            if (pattern == 6)
                line.vam = std::trunc(vra * numberOf(line.fee) / 100);
            else if (pattern == 3)
                line.vam = std::trunc(numberOf(line.tcpbs) * 9 / 100 + vra * numberOf(line.prdis) / 100);
            else
                line.vam = std::trunc(vra * numberOf(line.adis) / 100);
        }
    }

    // An absent setm counts as 1, so cap and insp are cleared.
    if (header.setm.value_or(1) != 3)
    {
        header.cap.reset();
        header.insp.reset();
    }

    double prdis = 0, dis = 0, adis = 0, vam = 0, od = 0, ol = 0, tsstam = 0;
    for (const TLCInvoiceBodyDto &line : body)
    {
        prdis += numberOf(line.prdis);
        dis += numberOf(line.dis);
        adis += numberOf(line.adis);
        vam += numberOf(line.vam);
        od += numberOf(line.odam);
        ol += numberOf(line.olam);
        tsstam += numberOf(line.tsstam);
    }
    // Each total is truncated toward zero after summing, not line by line.
    header.tprdis = std::trunc(prdis);
    header.tdis = std::trunc(dis);
    header.tadis = std::trunc(adis);
    header.tvam = std::trunc(vam);
    // todam is left as it was when the pattern is absent or is 6.
    if (pattern && *pattern != 6)
        header.todam = std::trunc(od + ol);
    if (pattern == 7)
        header.tbill = std::trunc(*header.tvam + od + ol);
    else
        header.tbill = std::trunc(tsstam);
    return false;
}
