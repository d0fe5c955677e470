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
constexpr int RETURN_PAID = 100;
constexpr int RETURN_REFUSED_WITH_REASON = 109;

const QList<Durvan::CardPay::CodeText> &reasonRows()
{
    static const QList<Durvan::CardPay::CodeText> rows = {
        {1, u"به صادر کننده کارت ارجاع گردد"_s},
        {2, u"تراکنش اصلاحیه قبلي با موفقیت انجام شد"_s},
        {3, u"پذيرنده کارت نامعتبر است"_s},
        {4, u"شماره مرجع تراکنش تكراری است"_s},
        {5, u"تراکنش نامعتبر است"_s},
        {6, u"خطای داخلي سويیچ صادر کننده کارت"_s},
        {7, u"شناسه قبض نادرست است"_s},
        {8, u"شناسه پرداخت نادرست است"_s},
        {9, u"درخواست قبلي در حال انجام است"_s},
        {10, u"تراکنش اصلي در سیستم موجود نمي باشد"_s},
        {11, u"کد پردازش تراکنش اصلي معتبر نمي باشد"_s},
        {12, u"رمز مورد نیاز است"_s},
        {13, u"مبلغ نامعتبر است"_s},
        {14, u"شماره کارت نامعتبر است"_s},
        {15, u"سرويس درخواستي موجود نمي باشد"_s},
        {16, u"شماره کارت با شماره کارت تراکنش اصلي يكسان نميباشد"_s},
        {17, u"انجام تراکنش توسط کاربر لغو شد"_s},
        {18, u"در حال حاضر ارائه سرويس امكان پذير نمي باشد"_s},
        {19, u"تراکنش را دوباره انجام دهید"_s},
        {20, u"سیستم دچار اشكال شده است"_s},
        {21, u"عملي انجام نشد"_s},
        {22, u"خطای امنیتي رخ داده است"_s},
        {23, u"مبلغ کارمزد نامعتبر است"_s},
        {24, u"امكان اجرای تراکنش برگشت وجود ندارد تراکنش اصلي به صورت سیستمي برگشت خورده است"_s},
        {25, u"تراکنش مرجع موجود نیست"_s},
        {26, u"جمع مبلغ تراکنشهای برگشتي از تراکنش اصلي بیشترميباشد"_s},
        {27, u"مبلغ تراکنش اصلاحیه با تراکنش اصلي يكسان نمي باشد"_s},
        {28, u"تراکنش اصلي قبلا به صورت سیستمي برگشت خورده است"_s},
        {29, u"امكان انجام تراکنش اصلاحیه وجود ندارد"_s},
        {30, u"زمان درخواست خارج از بازه زماني اجرای عملیات مي باشد"_s},
        {31, u"صادر کننده کارت نامعتبر است"_s},
        {32, u"تراکنشي با اين شماره تسويه و شماره مشتری پیدا نشد"_s},
        {33, u"تاريخ انقضای کارت گذشته است"_s},
        {34, u"مشتری تراکنش برگشت با مشتری تراکنش اصلي يكسان نمي باشد"_s},
        {35, u"پذيرنده با بانک تماس بگیريد"_s},
        {36, u"کارت محدود شده است"_s},
        {37, u"نیازی به شناسه واريزنمي باشد"_s},
        {38, u"تعداد دفعات وارد کردن رمز بیش از حد مجاز است"_s},
        {39, u"حساب نامعتبر است"_s},
        {40, u"شناسه واريزتراکنش اصلي موجود نمي باشد"_s},
        {41, u"کارت نامعتبر است"_s},
        {42, u"برای اين  hash codeاز طرف دارنده کارت تراکنش صورت نگرفت"_s},
        {43, u"زمان ارسال تراکنش از سمت پذيرنده همگون نیست"_s},
        {44, u"مشتری در سامانه متمرکز معتبر نمي باشد"_s},
        {45, u"شناسه واريزاجباری است و مقدار ندارد"_s},
        {46, u"حساب فروشنده مجوز برداشت غیر حضوری ندارد"_s},
        {47, u"نوع حساب مجوز واريز و يا برداشت ندارد"_s},
        {48, u"حساب مجوز واريز و يا برداشت ندارد"_s},
        {49, u"حساب فروشنده معتبر نمي باشد"_s},
        {50, u"تاريخ تراکنش اصلاحیه باتاريخ تراکنش اصلي متفاوت است"_s},
        {51, u"موجودی حساب کافي نیست"_s},
        {52, u"فرمت تاريخ تسويه اشتباه مي باشد"_s},
        {53, u"مشتری تراکنش اصلاحیه با مشتری تراکنش اصلي يكسان نمي باشد"_s},
        {54, u"مبلغ واريز از مینیمم مبلغ افتتاح حساب کمتر است"_s},
        {55, u"رمز نادرست است"_s},
        {56, u"امكان حذف اطلاعات مشتری وجود ندارد"_s},
        {57, u"دارنده کارت مجاز به انجام اين تراکنش نیست"_s},
        {58, u"پايانه مجاز به انجام اين تراکنش نیست"_s},
        {59, u"رمز شارژ با مبلغ مورد نظر موجود نیست"_s},
        {60, u"خطای داخلي در استخراج رمز شارژ"_s},
        {61, u"مبلغ برداشت وجه بیش از حد مجاز است"_s},
        {62, u"کد کالا نامعتبر است"_s},
        {63, u"خطای داخلي"_s},
        {64, u"اطلاعات تماس مشتری تعريف نشده است"_s},
        {65, u"دفعات برداشت وجه بیش از حد مجاز است"_s},
        {66, u"شعبه مشتری تعريف نشده است"_s},
        {67, u"حواله ای موجود نمي باشد"_s},
        {68, u"پاسخي از صادر کننده کارت دريافت نشد"_s},
        {69, u"شماره حساب/کارت مقصد نامعتبر است"_s},
        {70, u"کد کاربری يا رمز عبور نامعتبر است"_s},
        {71, u"فرمت پیام اشتباه مي باشد"_s},
        {72, u"مبلغ تراکنش از مبلغ کارمزد کوچكتراست"_s},
        {73, u"نوع مشتری حقیقي يا حقوقي نمي باشد"_s},
        {74, u"شرايط حساب فروشنده معتبر نمي باشد"_s},
        {75, u"کد رزرو تكراری است"_s},
        {76, u"شماره پیگیری تكراری است"_s},
        {77, u"تاريخ روزکاری نامعتبر است"_s},
        {78, u"شماره حساب/کارت مبداء با مقصد يكسان است"_s},
        {79, u"کارت غیر فعال است"_s},
        {80, u"حساب پذيرنده تعريف نشده است"_s},
        {81, u"اصلاحیه انتقال وجه قابل انجام نمي باشد"_s},
        {82, u"حساب اصلي کارت، حساب متصل به پايانه نمي باشد"_s},
        {83, u"صادر کننده کارت غیر فعال است"_s},
        {84, u"شناسه واريز صحیح نمي باشد"_s},
        {85, u"تراکنش صادر کننده نامعتبر است"_s},
        {86, u"سازمان صادر کننده قبض نامعتبر است"_s},
        {87, u"با بانک صادرکننده تماس بگیريد"_s},
        {88, u"پايانه نامعتبر است"_s},
        {89, u"بانک پذيرنده نامعتبر است"_s},
        {90, u"سیستم در حال انجام عملیات پايان روز کاری است , بعدا سعي نمايید"_s},
        {91, u"صادر کننده کارت در وضعیت عملیاتي نمي باشد"_s},
        {92, u"MAC نادرست است"_s},
        {93, u"خطا در تطابق MA"_s},
        {94, u"تراکنش تكراری است"_s},
        {95, u"خطا در تطابق اطلاعات"_s},
        {96, u"کلیدهای ارتباطي موجود نمي باشد"_s},
        {97, u"خطا در تطابق کلیدهای رمزگذاری"_s},
        {98, u"خطای سیستمي ، دوباره سعي کنید"_s},
        {99, u"با پشتیباني تماس بگیريد"_s},
    };
    return rows;
}

// The request is JSON: a quote or backslash in the caller's id must not end its string early.
QString jsonEscaped(const QString &text)
{
    QString out;
    for (const QChar c : text)
    {
        if (c == u'"' || c == u'\\')
            out += u'\\';
        if (c.unicode() < 0x20)
            out += u"\\u%1"_s.arg(static_cast<uint>(c.unicode()), 4, 16, QChar(u'0'));
        else
            out += c;
    }
    return out;
}

[[noreturn]] void throwUndecodable()
{
    throw TQVPCPOSError(u"محتوای پاسخ دستگاه کارت خوان قابل دیسریالایز نیست"_s, 0);
}

int intMember(const QJsonObject &object, const QString &name)
{
    const QJsonValue value = object.value(name);
    if (value.isUndefined() || value.isNull())
        return 0;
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
        bool ok = false;
        const int number = value.toString().trimmed().toInt(&ok);
        if (!ok)
            throwUndecodable();
        return number;
    }
    throwUndecodable();
}

QString textMember(const QJsonObject &object, const QString &name)
{
    const QJsonValue value = object.value(name);
    if (value.isUndefined() || value.isNull())
        return QString();
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toInteger());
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
    return Durvan::CardPay::findCodeText(reasonRows(), reasonCode);
}

QByteArray TQVPCPOS_Mellat::MakeBody(const TQVPCPOSPayData &APayData) const
{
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
        if (!started)
        {
            if (static_cast<uchar>(c) <= 0x20)
                continue;
            if (c != '{')
                return TAnswerState::Complete; // not JSON: refuse it now
            started = true;
        }
        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '{' || c == '[')
            ++depth;
        else if (c == '}' || c == ']')
        {
            if (--depth == 0)
                return TAnswerState::Complete;
        }
    }
    return TAnswerState::NeedMore;
}

TQVPCPOSResponseData TQVPCPOS_Mellat::ProceResponse(const QString &AData, const QByteArray &,
                                                    const TQVPCPOSPayData &APayData)
{
    const QString text = Durvan::TrimText(AData);
    if (!text.startsWith(u'{') || !text.endsWith(u'}') || text.size() <= 20)
        throw TQVPCPOSError(u"محتوای پاسخ دستگاه کارت خوان صحیح نیست"_s, 0);

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        throwUndecodable();
    const QJsonObject object = document.object();
    TQVPCPOS_RESP_Mellat answer;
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
        result.RefNum = answer.SerialTransaction;
        result.TerminalId = answer.TerminalNo;
        result.Card = answer.PAN;
        result.Id = answer.PcID;
        result.DateTime = answer.TransactionDate + u" "_s + answer.TransactionTime;
        return result;
    }
    if (answer.ReturnCode == RETURN_REFUSED_WITH_REASON)
    {
        const QString reason = ReasonText(answer.ReasonCode);
        if (!reason.isEmpty())
            throw TQVPCPOSError(reason, answer.ReasonCode);
    }
    throw TQVPCPOSError(u"خطای کارت خوان "_s + QString::number(answer.ReturnCode) + u" اتفاق افتاد"_s,
                        answer.ReturnCode);
}
