/*
 * Tests the text rules behind sending SMS that need no network. These are part counting,
 * placeholder templates, refusals of recipients, messages and templates, log-in user names and
 * error texts, and the helpers that parse, format and merge phone-number lines. Each test calls a
 * static helper with literal input and compares the result with strings from WebServiceTexts.
 * Placeholders are built with SmsMessage::Placeholder from the group and field tables, and a
 * TResolver lambda maps each caption to its value.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include <QHash>

#include "books/QVHttpLoginRules.h"
#include "books/SmsMessage.h"
#include "books/SmsNumbers.h"
#include "books/WebServiceTexts.h"
#include "sheet/TemplateTexts.h"
#include "support/QtPrinters.h"

using namespace Qt::Literals::StringLiterals;
namespace T = WebServiceTexts;

namespace
{
// Builds the placeholders through Placeholder rather than typing them, so the tests follow
// whatever delimiters it produces. The caption a placeholder resolves by is the group and the
// field joined by '.'.
const QString CUSTOMER_NAME = SmsMessage::Placeholder(T::GroupCustomer, T::CustomerFields.at(1));
const QString SELLER_NAME = SmsMessage::Placeholder(T::GroupSeller, T::SellerFields.at(0));

// The lambda copies the hash, so the resolver stays valid after the caller's hash is gone. An
// unknown caption yields an empty string, as QHash::value gives for a missing key.
SmsMessage::TResolver resolverOf(const QHash<QString, QString> &values)
{
    return [values](const QString &caption) { return values.value(caption); };
}
} // namespace

TEST(SmsParts, CountsPartsAndCharactersLeftAtTheBoundaries)
{
    struct Case
    {
        int length;
        int parts;
        int left;
    };
    // One part holds 70 characters, and each further part adds 66. Two parts therefore end at 136
    // and three at 202, so 71, 137 and 203 each leave 65. An empty text still counts as one part
    // with 70 left.
    for (const Case &c : {Case{0, 1, 70}, Case{70, 1, 0}, Case{71, 2, 65}, Case{136, 2, 0}, Case{137, 3, 65},
                          Case{202, 3, 0}, Case{203, 4, 65}})
    {
        const SmsMessage::TSmsParts parts = SmsMessage::PartsOf(c.length);
        EXPECT_EQ(parts.parts, c.parts) << c.length;
        EXPECT_EQ(parts.left, c.left) << c.length;
    }
    // The label is "SMS", the part count and the characters left, separated by three spaces.
    EXPECT_EQ(SmsMessage::InfoLabel(QString(71, u'ب')), u"SMS 2   65"_s);
    EXPECT_EQ(SmsMessage::InfoLabel(QString(70, u'ب')), u"SMS 1   0"_s);
}

TEST(SmsPlaceholders, PreviewAndParametersFollowTheTemplateInOrder)
{
    const QString customer = T::GroupCustomer + u'.' + T::CustomerFields.at(1);
    const QHash<QString, QString> values{{customer, u"رضا"_s}, {u"جمع کل"_s, u"1,200"_s}};
    const QString text = u"سلام "_s + CUSTOMER_NAME + u"\r\nجمع: ==جمع کل== ریال ==نامعلوم== ==a=b=="_s;

    // Both placeholders are replaced and CRLF becomes LF. The unknown caption and "a=b" resolve to
    // empty, which leaves the two trailing spaces.
    EXPECT_EQ(SmsMessage::Preview(text, resolverOf(values)), u"سلام رضا\nجمع: 1,200 ریال  "_s);
    // Captions come in template order, one per placeholder, including those the resolver doesn't
    // know. A caption may contain a single '='.
    EXPECT_EQ(SmsMessage::PlaceholderCaptions(text), (QStringList{customer, u"جمع کل"_s, u"نامعلوم"_s, u"a=b"_s}));
    // Parameters gives one value per caption in the same order, empty where a caption is
    // unresolved.
    EXPECT_EQ(SmsMessage::Parameters(text, resolverOf(values)),
              (QStringList{u"رضا"_s, u"1,200"_s, QString(), QString()}));
    // A template made of the customer's name alone: the name is both the parameter and the text.
    EXPECT_EQ(SmsMessage::Parameters(CUSTOMER_NAME, resolverOf(values)), QStringList{u"رضا"_s});
    EXPECT_EQ(SmsMessage::Preview(CUSTOMER_NAME, resolverOf(values)), u"رضا"_s);
}

TEST(SmsRules, SendAndTemplateRefusals)
{
    const QString message = u"پیام آزمایشی کافی"_s;
    // In ssmSMS a 9-digit recipient is refused and 10 digits pass. In ssmSMSAd the short numbers
    // in the list are refused even though the single recipient is long enough. ssmRemoteSMSAd
    // accepts the same kind of list with an empty recipient.
    EXPECT_EQ(SmsMessage::SendRefusal(TSendSMSMode::ssmSMS, u"091212345"_s, {}, message), T::RecipientTooShort);
    EXPECT_EQ(SmsMessage::SendRefusal(TSendSMSMode::ssmSMS, u"0912123456"_s, {}, message), QString());
    EXPECT_EQ(SmsMessage::SendRefusal(TSendSMSMode::ssmSMSAd, u"09121234567"_s, {u"0912"_s, u"0935"_s}, message),
              T::RecipientTooShort);
    EXPECT_EQ(SmsMessage::SendRefusal(TSendSMSMode::ssmRemoteSMSAd, QString(), {u"09121"_s, u"0935"_s}, message),
              QString());
    // A 9-character message is refused as too short.
    EXPECT_EQ(SmsMessage::SendRefusal(TSendSMSMode::ssmSMS, u"09121234567"_s, {}, u"123456789"_s), T::MessageTooShort);

    // All problems are reported together, in a fixed order, joined by newlines. A 3-letter name
    // fails and 4 passes, and the template is judged after trimming: ten characters fail, fifteen
    // pass. The seller's name is required in ssmSMS but not in ssmSMSAd.
    EXPECT_EQ(SmsMessage::TemplateRefusal(TSendSMSMode::ssmSMS, u"abc"_s, u"   short text   "_s),
              QStringList({T::NameTooShort, T::TemplateTooShort, T::SellerNameMissing}).join(u'\n'));
    EXPECT_EQ(SmsMessage::TemplateRefusal(TSendSMSMode::ssmSMSAd, u"abcd"_s, u"fifteen chars!!"_s), QString());
    EXPECT_EQ(SmsMessage::TemplateRefusal(TSendSMSMode::ssmSMS, u"abcd"_s, u"fifteen chars!!"_s), T::SellerNameMissing);
    EXPECT_EQ(SmsMessage::TemplateRefusal(TSendSMSMode::ssmSMS, u"abcd"_s, SELLER_NAME + u" fifteen"_s), QString());
}

TEST(HttpLoginRules, UserNamesAndRefusals)
{
    // A leading 0 is replaced by 98, and a number without one simply gets 98 in front. With "00"
    // only the first 0 is replaced.
    EXPECT_EQ(QVHttpLogin::UserName(u"09351112233"_s), u"989351112233"_s);
    EXPECT_EQ(QVHttpLogin::UserName(u"9351112233"_s), u"989351112233"_s);
    EXPECT_EQ(QVHttpLogin::UserName(u"009351112233"_s), u"9809351112233"_s);

    // Seven digits of phone number are refused and eight pass; a 4-character password is refused
    // and five pass.
    EXPECT_EQ(QVHttpLogin::InputRefusal(u"0935111"_s, u"secret"_s), T::PhoneTooShort);
    EXPECT_EQ(QVHttpLogin::InputRefusal(u"09351112"_s, u"secret"_s), QString());
    EXPECT_EQ(QVHttpLogin::InputRefusal(u"09351112"_s, u"1234"_s), T::PasswordTooShort);
    EXPECT_EQ(QVHttpLogin::InputRefusal(u"09351112"_s, u"12345"_s), QString());

    TQVHttpResponse response;
    response.ResponseCode = 401;
    // Without a transport failure, 401 gets the generic error text with its number, while 200 gets
    // NoProperAnswer.
    EXPECT_EQ(QVHttpLogin::NotResultText(response), T::ErrorPrefix + u"401"_s + T::HappenedSuffix);
    response.ResponseCode = 200;
    EXPECT_EQ(QVHttpLogin::NotResultText(response), T::NoProperAnswer);
    EXPECT_EQ(QVHttpLogin::NoAnswerText(response), QString()) << "an answer came";
}

// A request that got no answer said only "خطای 113 اتفاق افتاد" in the log-in and in both template
// windows. It says in words that the server was not reached, and keeps the number as a detail.
TEST(SmsRules, NoAnswerSaysTheServerWasNotReached)
{
    struct Case
    {
        int code;
        QString reason;
        bool detail;
    };
    // Socket error numbers and 408 keep their number as a detail line, and -1 gets none. Neither
    // text shows the response Message.
    const Case cases[] = {
        {EHOSTUNREACH, u"ارتباط با سرور برقرار نشد: نشانی سرور پیدا نشد."_s, true},
        {ECONNREFUSED, u"ارتباط با سرور برقرار نشد: سرور اتصال را نپذیرفت."_s, true},
        {ENETDOWN, u"ارتباط با سرور برقرار نشد: شبکه در دسترس نیست."_s, true},
        {408, u"سرور در زمان مقرر پاسخ نداد."_s, true},
        // A failure Qt names no socket number for: no number to keep.
        {-1, u"ارتباط با سرور برقرار نشد."_s, false},
    };
    for (const Case &c : cases)
    {
        TQVHttpResponse response;
        response.TransportFailure = true;
        response.ResponseCode = c.code;
        response.Message = u"Host api.example.ir not found"_s;
        QString expected = c.reason + u'\n' + T::LoginCheckConnection;
        if (c.detail)
            expected += u'\n' + T::ErrorCodeDetail.arg(c.code);
        // With TransportFailure set, NoAnswerText and NotResultText must give the same text.
        EXPECT_EQ(QVHttpLogin::NoAnswerText(response), expected) << c.code;
        EXPECT_EQ(QVHttpLogin::NotResultText(response), expected) << c.code;
    }
}

TEST(SmsNumbers, NumberLinesAndTheirBlocks)
{
    struct Case
    {
        QString line;
        QString phone;
        QString name;
    };
    // "1234" is not taken as a phone, so both fields stay empty. An 11-digit line is a phone with
    // no name. The first '|' separates phone from name, and any later '|' stays in the name.
    for (const Case &c : {Case{u"1234"_s, {}, {}}, Case{u"09121234567"_s, u"09121234567"_s, {}},
                          Case{u"0912|Ali"_s, u"0912"_s, u"Ali"_s}, Case{u"0912|A|B"_s, u"0912"_s, u"A|B"_s}})
    {
        const TPairedNumerName pair = TPairedNumerName::GetNamePhone(c.line);
        EXPECT_EQ(pair.Phone, c.phone) << c.line.toStdString();
        EXPECT_EQ(pair.Name, c.name) << c.line.toStdString();
    }
    // Eleven digits are grouped 4-3-4 with spaces, and a 9-digit number is left as it is.
    EXPECT_EQ(SmsNumbers::PhoneBlocks(u"09121234567"_s), u"0912 123 4567"_s);
    EXPECT_EQ(SmsNumbers::PhoneBlocks(u"123456789"_s), u"123456789"_s);
    // A number is refused when a line holds it anywhere.
    EXPECT_TRUE(SmsNumbers::ContainsPhone({u"09351112233|Ali"_s}, u"0935111"_s));
    EXPECT_FALSE(SmsNumbers::ContainsPhone({u"09351112233|Ali"_s}, u"0912"_s));
    // The number is quoted between NumberWord and NumberExists.
    EXPECT_EQ(SmsNumbers::DuplicateMessage(u"0935111"_s), T::NumberWord + u" \"0935111\" "_s + T::NumberExists);
}

TEST(SmsNumbers, PastedTextSplitsAtAnyLineBreakOrComma)
{
    struct Case
    {
        QString text;
        QStringList lines;
        QString refusal;
    };
    // A 9-digit paste is refused as too short, and a 13-digit run with no separator as
    // unsplittable. A tab between number and name becomes '|', and spaces around the pieces are
    // trimmed.
    const QList<Case> cases{
        {u"09121234567,09351112233"_s, {u"09121234567"_s, u"09351112233"_s}, {}},
        {u"09121234567"_s, {u"09121234567"_s}, {}},
        // Windows line ends leave no carriage return behind, and blank lines vanish.
        {u"09121234567\r\n09351112233\r\n\r\n"_s, {u"09121234567"_s, u"09351112233"_s}, {}},
        {u"09121234567\r09351112233"_s, {u"09121234567"_s, u"09351112233"_s}, {}},
        {u" 09121234567\tAli \n09351112233\tSara"_s, {u"09121234567|Ali"_s, u"09351112233|Sara"_s}, {}},
        {u"091212345"_s, {}, T::PasteTooShort},
        {u"0912123456789"_s, {}, T::PasteUnsplittable},
    };
    for (const Case &c : cases)
    {
        const SmsNumbers::TPaste paste = SmsNumbers::SplitPasted(c.text);
        EXPECT_EQ(paste.lines, c.lines) << c.text.toStdString();
        EXPECT_EQ(paste.refusal, c.refusal) << c.text.toStdString();
    }
}

TEST(SmsNumbers, CustomerBookLinesFillNamesAndReportDuplicates)
{
    // A listed number with an empty name takes the incoming name, while one that has a name keeps
    // it. Both count as duplicates, reported in input order. Only the new number counts as added,
    // and it is appended at the end.
    QStringList group{u"09351112233|"_s, u"09121111111|Reza"_s};
    const SmsNumbers::TCustomerAdd result =
        SmsNumbers::AddCustomerLines(group, {u"09351112233|Ali"_s, u"09121111111|Other"_s, u"09190000000|New"_s});
    EXPECT_EQ(result.added, 1);
    EXPECT_TRUE(result.changed);
    EXPECT_EQ(result.duplicates, (QStringList{u"09351112233"_s, u"09121111111"_s}));
    EXPECT_EQ(group, (QStringList{u"09351112233|Ali"_s, u"09121111111|Reza"_s, u"09190000000|New"_s}));
    // Duplicates follow the DuplicatesBelow heading on one line, separated by " ,".
    EXPECT_EQ(SmsNumbers::CustomerAddMessage(result), T::DuplicatesBelow + u"\n09351112233 ,09121111111"_s);

    // Only a name filled in: nothing was added, yet the group changed and must be stored.
    QStringList named{u"09351112233|"_s};
    const SmsNumbers::TCustomerAdd filled = SmsNumbers::AddCustomerLines(named, {u"09351112233|Ali"_s});
    EXPECT_EQ(filled.added, 0);
    EXPECT_TRUE(filled.changed);
    // When nothing was added, NothingToAdd comes first and the duplicates follow. With no
    // duplicates at all, only NothingToAdd and a newline remain.
    EXPECT_EQ(SmsNumbers::CustomerAddMessage(filled),
              T::NothingToAdd + u'\n' + T::DuplicatesBelow + u"\n09351112233"_s);
    QStringList empty;
    EXPECT_EQ(SmsNumbers::CustomerAddMessage(SmsNumbers::AddCustomerLines(empty, {})), T::NothingToAdd + u'\n');
}

// The summary lists the numbers queued, the first ten and how many more, and the lines that held
// no number; when something was queued it ends with where the list of messages opens.
TEST(SmsRules, SendSummaryListsQueuedNumbersAndLinesWithoutOne)
{
    // Twelve numbers, so the summary must stop after ten and report 2 more.
    QStringList many;
    for (int i = 0; i < 12; ++i)
        many << u"0912000000"_s + QString::number(i);
    struct Case
    {
        QStringList queued;
        QStringList without;
        QString summary;
    };
    const QString where = u"\n\n"_s + WebServiceTexts::SentSummaryWhere;
    const Case cases[] = {
        {{u"09121234567"_s}, {}, WebServiceTexts::SentSummaryQueued + u"\n09121234567"_s + where},
        {{u"09121234567"_s},
         {u"abc"_s},
         WebServiceTexts::SentSummaryQueued + u"\n09121234567\n\n"_s + WebServiceTexts::SentSummaryNoNumber + u"\nabc"_s
             + where},
        {many,
         {},
         WebServiceTexts::SentSummaryQueued + u'\n' + many.mid(0, 10).join(u'\n') + u'\n'
             + WebServiceTexts::SentSummaryMore.arg(2) + where},
        // Nothing queued: no list to look at.
        {{}, {u"abc"_s}, WebServiceTexts::SentSummaryNoNumber + u"\nabc"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SmsMessage::SendSummary(c.queued, c.without), c.summary);
}

// The template window offers the invoice's values by the names the message's variables are
// resolved by: a misspelt name would go out as the name itself.
TEST(SmsTemplateFields, TheTimeOfDayNamesAreTheTemplateVariables)
{
    // Each time-of-day variable name must appear among the invoice fields offered.
    for (const QString &name : {Durvan::TemplateTexts::FA_NOWHOUR, Durvan::TemplateTexts::FA_NOWMINUTE,
                                Durvan::TemplateTexts::FA_NOWSECOND, Durvan::TemplateTexts::FA_NOWDATE})
        EXPECT_TRUE(T::InvoiceFields.contains(name)) << name.toStdString();
}
