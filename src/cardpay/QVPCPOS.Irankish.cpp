/*
 * Builds the Irankish request record and reads its answer. MakeBody lays caller fields, fixed
 * values and the amount between STX and EOT, AnswerState waits for EOT, and ProceResponse splits
 * the record by AnswerLayout. It returns payment data only for an approved answer that has the
 * asked amount and a reference number.
 */
#include "cardpay/QVPCPOS.Irankish.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr char16_t STX = 0x02;
constexpr char16_t EOT = 0x04;
const QString FIXED_TAIL =
    u"000000000000000000|01|0|01|0|00|0|00|00000000000000000000|00000000000000000000|00||00||00||00||00"_s;

void AppendPaddedField(QString &request, const QString &value, int width, bool separator)
{
    // Values shorter than width are left-padded with zeros and longer ones are kept whole, so
    // "123" at width 12 becomes "000000000123", and width 0 appends the value as is.
    QString clean = value;
    if (clean.size() < width)
        clean.prepend(QString(width - clean.size(), u'0'));
    request += clean;
    if (separator)
        request += u'|';
}

// A separator, STX or EOT inside the caller's value would shift every field after it.
QString callerField(const QString &value)
{
    QString clean = value;
    clean.remove(u'|');
    clean.remove(QChar(STX));
    clean.remove(QChar(EOT));
    return clean;
}

QString refusalText(const QString &code)
{
    return u"کارتخوان پرداخت را نپذیرفت (کد %1)."_s.arg(code);
}
} // namespace

QString TQVPCPOS_Irankish::DefName() const
{
    return u"ایران کیش"_s;
}

QString TQVPCPOS_Irankish::DefKey() const
{
    return u"irankish"_s;
}

QByteArray TQVPCPOS_Irankish::MakeBody(const TQVPCPOSPayData &APayData) const
{
    QString request{QChar(STX)};
    // Fields go out in this order: serial number, the fixed "12", acceptor id, terminal id, "0",
    // the amount padded to 12 digits (50000 as "000000050000"), then FIXED_TAIL unchanged and EOT.
    AppendPaddedField(request, callerField(APayData.SerialNo), 12, true);
    AppendPaddedField(request, u"12"_s, 0, true);
    AppendPaddedField(request, callerField(APayData.AcceptorId), 12, true);
    AppendPaddedField(request, callerField(APayData.TerminalId), 8, true);
    AppendPaddedField(request, u"0"_s, 0, true);
    AppendPaddedField(request, QString::number(APayData.Amount), 12, true);
    AppendPaddedField(request, FIXED_TAIL, 0, false);
    request += QChar(EOT);
    return Durvan::CardPay::toAsciiBytes(request);
}

IQVPCPOSTerminal::TAnswerState TQVPCPOS_Irankish::AnswerState(const QByteArray &AReceived) const
{
    // A buffer that does not open with STX is handed over at once so that ProceResponse refuses
    // it, while an empty buffer waits for more.
    if (!AReceived.isEmpty() && AReceived.at(0) != STX)
        return TAnswerState::Complete;
    return AReceived.contains(static_cast<char>(EOT)) ? TAnswerState::Complete : TAnswerState::NeedMore;
}

TQVPCPOSResponseData TQVPCPOS_Irankish::ProceResponse(const QString &AData, const QByteArray &,
                                                      const TQVPCPOSPayData &APayData)
{
    using L = AnswerLayout;
    const qsizetype end = AData.indexOf(QChar(EOT));
    if (!AData.startsWith(QChar(STX)) || end < 0)
        throw TQVPCPOSError(Durvan::CardPay::textUnreadableAnswer(), -1);
    // Only the text between STX and the first EOT is split, so anything after EOT is ignored;
    // fewer than FieldCount fields is unreadable, and extra fields are ignored.
    const QStringList fields = AData.mid(1, end - 1).split(u'|');
    if (fields.size() < L::FieldCount)
        throw TQVPCPOSError(Durvan::CardPay::textUnreadableAnswer(), -1);
    const QString code = fields.at(L::ResponseCode).trimmed();
    // The trimmed response code must equal "00" exactly; any other code, an empty one included, is
    // shown in the refusal text.
    if (code != QLatin1StringView(L::ApprovedCode))
        throw TQVPCPOSError(refusalText(code), -1);
    Durvan::CardPay::requireAskedAmount(fields.at(L::Amount), APayData.Amount);
    if (!Durvan::CardPay::isPositiveDigitText(fields.at(L::ReferenceNo).trimmed()))
        throw TQVPCPOSError(Durvan::CardPay::textUnreadableAnswer(), -1);

    TQVPCPOSResponseData result;
    // The result carries the asked amount, not the answer's amount text.
    result.Amount = APayData.Amount;
    result.Card = fields.at(L::Card).trimmed();
    result.TrackNum = fields.at(L::TraceNo).trimmed();
    result.RefNum = fields.at(L::ReferenceNo).trimmed();
    result.DateTime = fields.at(L::DateTime).trimmed();
    result.TerminalId = fields.at(L::TerminalId).trimmed();
    result.MerchantId = fields.at(L::AcceptorId).trimmed();
    result.Id = fields.at(L::SerialNo).trimmed();
    return result;
}
