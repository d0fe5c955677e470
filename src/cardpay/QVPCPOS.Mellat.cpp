/*
 * Talks to a network service with one JSON object each way. MakeBody writes the request as text
 * with the amount and the caller's id, escaping the id so it cannot break out of its string.
 * AnswerState scans incoming bytes, counting brackets outside strings, until the first top-level
 * object closes. ProceResponse checks the text's shape, parses it with QJsonDocument and reads
 * members through intMember and textMember, which accept numbers or strings and throw one
 * undecodable error for anything else. Return code 100 yields the result, 109 with a known reason
 * throws that reason's text, and every other outcome throws a generic error carrying the return
 * code.
 */
#include "cardpay/QVPCPOS.Mellat.h"

#include <cmath>
#include <limits>

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include "foundation/QVStringTools.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The return code of a completed payment; only this one makes ProceResponse build a result.
constexpr int RETURN_PAID = 100;
// The return code of a refusal whose ReasonCode selects a row of reasonRows.
constexpr int RETURN_REFUSED_WITH_REASON = 109;

// Rows for reason codes 1 to 99, each present once, built on first use and read by ReasonText.
const QList<Durvan::CardPay::CodeText> &reasonRows()
{
    static const QList<Durvan::CardPay::CodeText> rows = {
        {1, u"به صادر کننده کارت ارجاع گردد"_s},
        {2, u"تراکنش اصلاحیه قبلی با موفقیت انجام شد"_s},
        {3, u"پذیرنده کارت نامعتبر است"_s},
        {4, u"شماره مرجع تراکنش تکراری است"_s},
        {5, u"تراکنش نامعتبر است"_s},
        {6, u"خطای داخلی سوییچ صادر کننده کارت"_s},
        {7, u"شناسه قبض نادرست است"_s},
        {8, u"شناسه پرداخت نادرست است"_s},
        {9, u"درخواست قبلی در حال انجام است"_s},
        {10, u"تراکنش اصلی در سیستم موجود نمی باشد"_s},
        {11, u"کد پردازش تراکنش اصلی معتبر نمی باشد"_s},
        {12, u"رمز مورد نیاز است"_s},
        {13, u"مبلغ نامعتبر است"_s},
        {14, u"شماره کارت نامعتبر است"_s},
        {15, u"سرویس درخواستی موجود نمی باشد"_s},
        {16, u"شماره کارت با شماره کارت تراکنش اصلی یکسان نمیباشد"_s},
        {17, u"انجام تراکنش توسط کاربر لغو شد"_s},
        {18, u"در حال حاضر ارائه سرویس امکان پذیر نمی باشد"_s},
        {19, u"تراکنش را دوباره انجام دهید"_s},
        {20, u"سیستم دچار اشکال شده است"_s},
        {21, u"عملی انجام نشد"_s},
        {22, u"خطای امنیتی رخ داده است"_s},
        {23, u"مبلغ کارمزد نامعتبر است"_s},
        {24, u"امکان اجرای تراکنش برگشت وجود ندارد تراکنش اصلی به صورت سیستمی برگشت خورده است"_s},
        {25, u"تراکنش مرجع موجود نیست"_s},
        {26, u"جمع مبلغ تراکنشهای برگشتی از تراکنش اصلی بیشتر میباشد"_s},
        {27, u"مبلغ تراکنش اصلاحیه با تراکنش اصلی یکسان نمی باشد"_s},
        {28, u"تراکنش اصلی قبلا به صورت سیستمی برگشت خورده است"_s},
        {29, u"امکان انجام تراکنش اصلاحیه وجود ندارد"_s},
        {30, u"زمان درخواست خارج از بازه زمانی اجرای عملیات می باشد"_s},
        {31, u"صادر کننده کارت نامعتبر است"_s},
        {32, u"تراکنشی با این شماره تسویه و شماره مشتری پیدا نشد"_s},
        {33, u"تاریخ انقضای کارت گذشته است"_s},
        {34, u"مشتری تراکنش برگشت با مشتری تراکنش اصلی یکسان نمی باشد"_s},
        {35, u"پذیرنده با بانک تماس بگیرید"_s},
        {36, u"کارت محدود شده است"_s},
        {37, u"نیازی به شناسه واریز نمی باشد"_s},
        {38, u"تعداد دفعات وارد کردن رمز بیش از حد مجاز است"_s},
        {39, u"حساب نامعتبر است"_s},
        {40, u"شناسه واریز تراکنش اصلی موجود نمی باشد"_s},
        {41, u"کارت نامعتبر است"_s},
        {42, u"برای این hash code از طرف دارنده کارت تراکنش صورت نگرفت"_s},
        {43, u"زمان ارسال تراکنش از سمت پذیرنده همگون نیست"_s},
        {44, u"مشتری در سامانه متمرکز معتبر نمی باشد"_s},
        {45, u"شناسه واریز اجباری است و مقدار ندارد"_s},
        {46, u"حساب فروشنده مجوز برداشت غیر حضوری ندارد"_s},
        {47, u"نوع حساب مجوز واریز و یا برداشت ندارد"_s},
        {48, u"حساب مجوز واریز و یا برداشت ندارد"_s},
        {49, u"حساب فروشنده معتبر نمی باشد"_s},
        {50, u"تاریخ تراکنش اصلاحیه با تاریخ تراکنش اصلی متفاوت است"_s},
        {51, u"موجودی حساب کافی نیست"_s},
        {52, u"فرمت تاریخ تسویه اشتباه می باشد"_s},
        {53, u"مشتری تراکنش اصلاحیه با مشتری تراکنش اصلی یکسان نمی باشد"_s},
        {54, u"مبلغ واریز از مینیمم مبلغ افتتاح حساب کمتر است"_s},
        {55, u"رمز نادرست است"_s},
        {56, u"امکان حذف اطلاعات مشتری وجود ندارد"_s},
        {57, u"دارنده کارت مجاز به انجام این تراکنش نیست"_s},
        {58, u"پایانه مجاز به انجام این تراکنش نیست"_s},
        {59, u"رمز شارژ با مبلغ مورد نظر موجود نیست"_s},
        {60, u"خطای داخلی در استخراج رمز شارژ"_s},
        {61, u"مبلغ برداشت وجه بیش از حد مجاز است"_s},
        {62, u"کد کالا نامعتبر است"_s},
        {63, u"خطای داخلی"_s},
        {64, u"اطلاعات تماس مشتری تعریف نشده است"_s},
        {65, u"دفعات برداشت وجه بیش از حد مجاز است"_s},
        {66, u"شعبه مشتری تعریف نشده است"_s},
        {67, u"حواله ای موجود نمی باشد"_s},
        {68, u"پاسخی از صادر کننده کارت دریافت نشد"_s},
        {69, u"شماره حساب/کارت مقصد نامعتبر است"_s},
        {70, u"کد کاربری یا رمز عبور نامعتبر است"_s},
        {71, u"فرمت پیام اشتباه می باشد"_s},
        {72, u"مبلغ تراکنش از مبلغ کارمزد کوچکتر است"_s},
        {73, u"نوع مشتری حقیقی یا حقوقی نمی باشد"_s},
        {74, u"شرایط حساب فروشنده معتبر نمی باشد"_s},
        {75, u"کد رزرو تکراری است"_s},
        {76, u"شماره پیگیری تکراری است"_s},
        {77, u"تاریخ روزکاری نامعتبر است"_s},
        {78, u"شماره حساب/کارت مبداء با مقصد یکسان است"_s},
        {79, u"کارت غیر فعال است"_s},
        {80, u"حساب پذیرنده تعریف نشده است"_s},
        {81, u"اصلاحیه انتقال وجه قابل انجام نمی باشد"_s},
        {82, u"حساب اصلی کارت، حساب متصل به پایانه نمی باشد"_s},
        {83, u"صادر کننده کارت غیر فعال است"_s},
        {84, u"شناسه واریز صحیح نمی باشد"_s},
        {85, u"تراکنش صادر کننده نامعتبر است"_s},
        {86, u"سازمان صادر کننده قبض نامعتبر است"_s},
        {87, u"با بانک صادرکننده تماس بگیرید"_s},
        {88, u"پایانه نامعتبر است"_s},
        {89, u"بانک پذیرنده نامعتبر است"_s},
        {90, u"سیستم در حال انجام عملیات پایان روز کاری است , بعدا سعی نمایید"_s},
        {91, u"صادر کننده کارت در وضعیت عملیاتی نمی باشد"_s},
        {92, u"MAC نادرست است"_s},
        {93, u"خطا در تطابق MA"_s},
        {94, u"تراکنش تکراری است"_s},
        {95, u"خطا در تطابق اطلاعات"_s},
        {96, u"کلیدهای ارتباطی موجود نمی باشد"_s},
        {97, u"خطا در تطابق کلیدهای رمزگذاری"_s},
        {98, u"خطای سیستمی ، دوباره سعی کنید"_s},
        {99, u"با پشتیبانی تماس بگیرید"_s},
    };
    return rows;
}

// The request is JSON: a quote or backslash in the caller's id must not end its string early.
QString jsonEscaped(const QString &text)
{
    QString out;
    for (const QChar c : text)
    {
        // A quote or backslash gets a backslash before it, so the id ab"c goes out as ab\"c.
        if (c == u'"' || c == u'\\')
            out += u'\\';
        if (c.unicode() < 0x20)
            out += u"\\u%1"_s.arg(static_cast<uint>(c.unicode()), 4, 16, QChar(u'0'));
        else
            out += c;
    }
    return out;
}

// Every decoding failure of an answer ends here with the same text and error code 0.
[[noreturn]] void throwUndecodable()
{
    throw TQVPCPOSError(u"محتوای پاسخ دستگاه کارت خوان قابل دیسریالایز نیست"_s, 0);
}

int intMember(const QJsonObject &object, const QString &name)
{
    const QJsonValue value = object.value(name);
    // A missing or null member counts as 0, so an answer without ReturnCode falls through to the
    // generic error.
    if (value.isUndefined() || value.isNull())
        return 0;
    // A JSON number must be whole and fit in int: 100 or 100.0 pass, while 1.5 or 3e10 throw.
    if (value.isDouble())
    {
        const double number = value.toDouble();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()
            || number != std::trunc(number))
            throwUndecodable();
        return static_cast<int>(number);
    }
    if (value.isString())
    {
        // A string is trimmed first, so " 109 " reads as 109; text that is not an integer throws.
        bool ok = false;
        const int number = value.toString().trimmed().toInt(&ok);
        if (!ok)
            throwUndecodable();
        return number;
    }
    // Booleans, arrays and objects reach this throw.
    throwUndecodable();
}

QString textMember(const QJsonObject &object, const QString &name)
{
    const QJsonValue value = object.value(name);
    // A missing or null member gives empty text rather than an error.
    if (value.isUndefined() || value.isNull())
        return QString();
    if (value.isString())
        return value.toString();
    // A number is written back as whole digits, so 123456 gives "123456"; toInteger returns its
    // default 0 for a number that is not whole, which becomes "0".
    if (value.isDouble())
        return QString::number(value.toInteger());
    // Booleans, arrays and objects are refused here too.
    throwUndecodable();
}
} // namespace

QString TQVPCPOS_Mellat::DefName() const
{
    return u"به پرداخت ملت"_s;
}

QString TQVPCPOS_Mellat::DefKey() const
{
    return u"mellat"_s;
}

QString TQVPCPOS_Mellat::ReasonText(int reasonCode)
{
    // Codes outside the table, including 0 when ReasonCode was absent, give empty text.
    return Durvan::CardPay::findCodeText(reasonRows(), reasonCode);
}

QByteArray TQVPCPOS_Mellat::MakeBody(const TQVPCPOSPayData &APayData) const
{
    // The amount fills %1 before the escaped id fills %2; arg does not rescan inserted text, so a
    // percent sign in the id goes in as it is.
    return Durvan::CardPay::toAsciiBytes(u"{\"ServiceCode\" :\"1\",\"Amount\":\"%1\",\"PcID\":\"%2\"}"_s
                                             .arg(APayData.Amount)
                                             .arg(jsonEscaped(APayData.Id)));
}

IQVPCPOSTerminal::TAnswerState TQVPCPOS_Mellat::AnswerState(const QByteArray &AReceived) const
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    bool started = false;
    for (const char c : AReceived)
    {
        // Leading spaces and control bytes are skipped; the first other byte decides whether this
        // is JSON at all.
        if (!started)
        {
            if (static_cast<uchar>(c) <= 0x20)
                continue;
            if (c != '{')
                return TAnswerState::Complete; // not JSON: refuse it now
            // After the opening brace is seen, control falls through, so that same brace is
            // counted below and depth becomes 1.
            started = true;
        }
        // Inside a string only quotes and escapes matter, so a brace in a value such as "a}" does
        // not change depth.
        if (inString)
        {
            // An escaped character, including an escaped quote, never ends the string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        // Braces and brackets share one counter; their kinds are not matched against each other.
        if (c == '"')
            inString = true;
        else if (c == '{' || c == '[')
            ++depth;
        else if (c == '}' || c == ']')
        {
            // The reply is complete when the outermost bracket closes, so for {"a":{"b":1}} only
            // the last brace brings depth back to 0; anything after it is not scanned.
            if (--depth == 0)
                return TAnswerState::Complete;
        }
    }
    // Empty or unfinished input keeps waiting.
    return TAnswerState::NeedMore;
}

TQVPCPOSResponseData TQVPCPOS_Mellat::ProceResponse(const QString &AData, const QByteArray &,
                                                    const TQVPCPOSPayData &APayData)
{
    const QString text = Durvan::TrimText(AData);
    // After TrimText the text must start with '{', end with '}' and be longer than 20 characters;
    // anything else is refused before parsing, with its own message and error code 0.
    if (!text.startsWith(u'{') || !text.endsWith(u'}') || text.size() <= 20)
        throw TQVPCPOSError(u"محتوای پاسخ دستگاه کارت خوان صحیح نیست"_s, 0);

    QJsonParseError parseError;
    // The checked text is parsed as UTF-8, and the top level must be an object, not an array.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        throwUndecodable();
    const QJsonObject object = document.object();
    TQVPCPOS_RESP_Mellat answer;
    // Every member is read before the return code is looked at, so a member of the wrong type
    // throws the undecodable error even on a paid answer.
    answer.ReturnCode = intMember(object, u"ReturnCode"_s);
    answer.ReasonCode = intMember(object, u"ReasonCode"_s);
    answer.IDReq = textMember(object, u"IDReq"_s);
    answer.SerialTransaction = textMember(object, u"SerialTransaction"_s);
    answer.TraceNumber = textMember(object, u"TraceNumber"_s);
    answer.TerminalNo = textMember(object, u"TerminalNo"_s);
    answer.TransactionDate = textMember(object, u"TransactionDate"_s);
    answer.TransactionTime = textMember(object, u"TransactionTime"_s);
    answer.PAN = textMember(object, u"PAN"_s);
    answer.BIN = textMember(object, u"BIN"_s);
    answer.AccountNo = textMember(object, u"AccountNo"_s);
    answer.PcID = textMember(object, u"PcID"_s);

    if (answer.ReturnCode == RETURN_PAID)
    {
        TQVPCPOSResponseData result;
        // The service reports no amount: it charged what we asked for.
        result.Amount = APayData.Amount;
        result.TrackNum = answer.TraceNumber;
        // The service's serial number becomes RefNum and its trace number TrackNum.
        result.RefNum = answer.SerialTransaction;
        result.TerminalId = answer.TerminalNo;
        result.Card = answer.PAN;
        result.Id = answer.PcID;
        // Date and time are joined with one space as they arrive, without reformatting.
        result.DateTime = answer.TransactionDate + u" "_s + answer.TransactionTime;
        return result;
    }
    // A refusal whose reason code is outside the table falls through to the generic error below.
    if (answer.ReturnCode == RETURN_REFUSED_WITH_REASON)
    {
        const QString reason = ReasonText(answer.ReasonCode);
        // Here the reason code, not the return code, becomes the error code.
        if (!reason.isEmpty())
            throw TQVPCPOSError(reason, answer.ReasonCode);
    }
    // Every other return code, including 0 when the member is absent, is reported with its number
    // in the text and as the error code.
    throw TQVPCPOSError(u"خطای کارت خوان "_s + QString::number(answer.ReturnCode) + u" اتفاق افتاد"_s,
                        answer.ReturnCode);
}
