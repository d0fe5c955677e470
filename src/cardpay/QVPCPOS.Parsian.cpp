/*
 * Reads and writes text made of tagged fields, each a two-letter tag, a three-digit length and the
 * value, with the whole message behind a four-digit length. MakeBody wraps four request fields in
 * an RQ envelope, and AnswerState waits until the announced length has arrived. ProceResponse cuts
 * the body to that length and hands it to ReadFields, which accepts a flat list or a single
 * envelope around one. It then requires an amount and a reference number before mapping tags to
 * the result.
 */
#include "cardpay/QVPCPOS.Parsian.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr int TOTAL_LENGTH_DIGITS = 4;
constexpr int FIELD_LENGTH_DIGITS = 3;
// A field's header is its two-letter tag plus its three length digits, 5 characters before the
// value.
constexpr int FIELD_HEADER = 2 + FIELD_LENGTH_DIGITS;
// A refusal is at most a bare envelope; the reader's shortest payment answer is longer.
constexpr int LONGEST_REFUSAL = 22;

QString appendField(const QString &tag, const QString &value)
{
    // For tag AM and value 50000 this gives AM00550000.
    return tag + TQVPCPOS_Parsian::PadLeft(QString::number(value.size()), u'0', FIELD_LENGTH_DIGITS) + value;
}

bool isTag(const QString &text, qsizetype at)
{
    // Callers make sure two characters remain; isLetter alone would accept letters outside ASCII,
    // hence the code-point checks.
    return text.at(at).isLetter() && text.at(at + 1).isLetter() && text.at(at).unicode() < 0x80
           && text.at(at + 1).unicode() < 0x80;
}

// Appends the fields of text from start to end; false when a field does not fit or text is left
// over, and also for empty text. For AM003500PD0011 it gives AM = 500 and PD = 1.
bool readFlat(const QString &text, QList<std::pair<QString, QString>> &fields)
{
    qsizetype at = 0;
    while (at < text.size())
    {
        if (text.size() - at < FIELD_HEADER || !isTag(text, at))
            return false;
        const QString digits = text.mid(at + 2, FIELD_LENGTH_DIGITS);
        if (!Durvan::CardPay::isDigitText(digits))
            return false;
        const int length = digits.toInt();
        // The value must fit in what is left, so a declared length that overruns the text fails
        // the whole list.
        if (text.size() - at - FIELD_HEADER < length)
            return false;
        fields.append({text.mid(at, 2), text.mid(at + FIELD_HEADER, length)});
        at += FIELD_HEADER + length;
    }
    return !fields.isEmpty();
}

[[noreturn]] void refuse()
{
    // Every unsuccessful answer ends with this refusal, carrying code -1.
    throw TQVPCPOSError(u"تراکنش نا موفق"_s, -1);
}
} // namespace

QString TQVPCPOS_Parsian::DefName() const
{
    return u"تجارت الکترونیک پارسیان"_s;
}

QString TQVPCPOS_Parsian::DefKey() const
{
    return u"parsian"_s;
}

QString TQVPCPOS_Parsian::PadLeft(const QString &value, QChar fill, int width)
{
    // Pads only: "42" with width 3 becomes "042", while a longer value is kept whole.
    return value.size() >= width ? value : QString(width - value.size(), fill) + value;
}

bool TQVPCPOS_Parsian::ReadFields(const QString &text, QMap<QString, QString> &fields)
{
    QList<std::pair<QString, QString>> outer;
    if (!readFlat(text, outer))
        return false;
    // An envelope is one field whose value starts like a field; then all of it must be fields.
    QList<std::pair<QString, QString>> inner;
    // readFlat succeeded, so the list has at least one field.
    const QString &single = outer.first().second;
    const bool envelope = outer.size() == 1 && single.size() >= FIELD_HEADER && isTag(single, 0)
                          && Durvan::CardPay::isDigitText(single.mid(2, FIELD_LENGTH_DIGITS));
    // Once the value looks like an envelope it must parse in full; there is no fallback to the
    // outer field.
    if (envelope && !readFlat(single, inner))
        return false;
    const QList<std::pair<QString, QString>> &list = envelope ? inner : outer;
    // The caller's map is cleared only after parsing has succeeded, so a failed read leaves it
    // unchanged.
    fields.clear();
    // The first of a repeated tag counts, as the reader lists its fields once.
    for (const auto &[tag, value] : list)
    {
        // QMap::insert would replace an earlier value, hence the contains test.
        if (!fields.contains(tag))
            fields.insert(tag, value);
    }
    return true;
}

QByteArray TQVPCPOS_Parsian::MakeBody(const TQVPCPOSPayData &APayData) const
{
    // For amount 50000 the four fields take 11 + 10 + 8 + 6 = 35 characters, the envelope RQ035
    // with them makes 40, and the prefix 0040 with the envelope makes 44 bytes.
    const QString fields = appendField(u"PR"_s, u"000000"_s) + appendField(u"AM"_s, QString::number(APayData.Amount))
                           + appendField(u"CU"_s, u"364"_s) + appendField(u"PD"_s, u"1"_s);
    const QString envelope = u"RQ"_s + PadLeft(QString::number(fields.size()), u'0', FIELD_LENGTH_DIGITS) + fields;
    return Durvan::CardPay::toAsciiBytes(PadLeft(QString::number(envelope.size()), u'0', TOTAL_LENGTH_DIGITS)
                                         + envelope);
}

IQVPCPOSTerminal::TAnswerState TQVPCPOS_Parsian::AnswerState(const QByteArray &AReceived) const
{
    // Each of the first four bytes that has arrived must be a digit; this is checked before the
    // size, so a bad prefix is refused without waiting for more.
    for (qsizetype i = 0; i < qMin<qsizetype>(AReceived.size(), TOTAL_LENGTH_DIGITS); ++i)
    {
        if (AReceived.at(i) < '0' || AReceived.at(i) > '9')
            return TAnswerState::Complete; // no length prefix: refuse it now
    }
    if (AReceived.size() < TOTAL_LENGTH_DIGITS)
        return TAnswerState::NeedMore;
    const int length = AReceived.left(TOTAL_LENGTH_DIGITS).toInt();
    // A prefix of 0040 needs 44 bytes; bytes beyond that do not delay completion.
    return AReceived.size() >= TOTAL_LENGTH_DIGITS + length ? TAnswerState::Complete : TAnswerState::NeedMore;
}

TQVPCPOSResponseData TQVPCPOS_Parsian::ProceResponse(const QString &AData, const QByteArray &,
                                                     const TQVPCPOSPayData &APayData)
{
    if (AData.size() <= LONGEST_REFUSAL)
        refuse();
    const QString lengthText = AData.left(TOTAL_LENGTH_DIGITS);
    if (!Durvan::CardPay::isDigitText(lengthText))
        throw TQVPCPOSError(Durvan::CardPay::textUnreadableAnswer(), -1);
    const int length = lengthText.toInt();
    QMap<QString, QString> fields;
    // Only the announced length after the prefix is read, so trailing characters are ignored, and
    // an answer shorter than its prefix says is unreadable.
    if (AData.size() < TOTAL_LENGTH_DIGITS + length || !ReadFields(AData.mid(TOTAL_LENGTH_DIGITS, length), fields))
        throw TQVPCPOSError(Durvan::CardPay::textUnreadableAnswer(), -1);

    // Without the amount and a reference number the answer is no proof of a payment.
    if (!fields.contains(u"AM"_s) || fields.value(u"RN"_s).trimmed().isEmpty())
        refuse();
    // The answer's AM must match what was asked before any result is built; the result's amount is
    // then taken from the request.
    Durvan::CardPay::requireAskedAmount(fields.value(u"AM"_s), APayData.Amount);

    TQVPCPOSResponseData result;
    // Track, reference, terminal, card, time and id come from TR, RN, TM, PN, TI and PD; a missing
    // tag gives empty text.
    result.TrackNum = fields.value(u"TR"_s);
    result.RefNum = fields.value(u"RN"_s);
    result.TerminalId = fields.value(u"TM"_s);
    result.Card = fields.value(u"PN"_s);
    result.Amount = APayData.Amount;
    result.DateTime = fields.value(u"TI"_s);
    result.Id = fields.value(u"PD"_s);
    return result;
}
