/*
 * Tests the bulk add that turns workbook rows into send packs: the seller checks that run before
 * it, the list of fields a column can map to, one pack per row, and how row problems are reported.
 * The helpers build a sheet whose columns point at targets by field name, and gather the error
 * logs as "field: message" lines. Each test builds a seller and a sheet, calls the function under
 * test, and compares packs or messages.
 */
#include <gtest/gtest.h>

#include "TaxApiTestSupport.h"
#include "TaxQueueTestSupport.h"
#include "support/TypedNumbers.h"
#include "tax/TaxBulkAdd.h"
#include "tax/TaxPrivateKey.h"

using namespace Qt::Literals::StringLiterals;
using namespace TaxQueueTest;

namespace
{
// Returns the position of the target with this field name. On no match it records a non-fatal
// failure and returns 0, the target whose caption is a blank, so the test goes on and fails later
// at the wrong value.
int targetIndex(const QString &field)
{
    const QList<TaxImportTarget> &targets = BulkAddTargets();
    for (int i = 0; i < targets.size(); ++i)
        if (targets.at(i).fieldName == field)
            return i;
    ADD_FAILURE() << "no target " << field.toStdString();
    return 0;
}

// The key reference is the only part callers vary. With a reference the store holds, this seller
// passes every check.
SellerTaxIdentity seller(const QString &key)
{
    return {u"14003778990"_s, u"A1B2C3"_s, 0, u"https://tax.example/req/api/"_s, key};
}

// A sheet of rows by number; the columns are those of `fields`.
TaxImportSheet sheetOf(const QStringList &fields, const QHash<int, QStringList> &rows, int first, int last)
{
    TaxImportSheet sheet;
    sheet.fileName = u"/tmp/rows.xlsx"_s;
    for (const QString &field : fields)
        sheet.map.append(field.isEmpty() ? 1 : targetIndex(field)); // 1: a heading, no field
    sheet.firstRow = first;
    sheet.lastRow = last;
    // The rows are captured by value, so the sheet stays usable after this returns. A missing row
    // or column reads as an empty string.
    sheet.cell = [rows](int row, int column) { return rows.value(row).value(column); };
    return sheet;
}

QStringList errorsOf(const TLCLogs &logs)
{
    QStringList errors;
    // Only error logs count, so other kinds of logs never fail a test that expects no errors.
    for (const TLCLog &log : logs.Items())
        if (log.LogType == TLCLogTypes::ltError)
            errors.append(log.FieldName + u": "_s + log.Msg);
    return errors;
}

// The line's amounts before and after discount and its total come from the workbook.
const QStringList FIELDS{u"inno"_s, u"indatim"_s, u""_s,      u"sstid"_s, u"sstt"_s,  u"am"_s,
                         u"fee"_s,  u"vra"_s,     u"prdis"_s, u"adis"_s,  u"tsstam"_s};
} // namespace

TEST(TaxBulkAdd, SellerChecksInOrderWithTheKeyLookedUpInTheStore)
{
    MemorySecretStore store;
    // valueOr gives an empty text when encoding fails, and the assertion below stops the test
    // there.
    const QString key =
        EncodePrivateKeyText(store, QString::fromLatin1(TaxApiTest::SellerKeys::get().pkcs8Pem)).valueOr(QString());
    ASSERT_FALSE(key.isEmpty());
    struct Case
    {
        SellerTaxIdentity profile;
        std::optional<QString> message;
    };
    SellerTaxIdentity good = seller(key);
    // Each case copies the passing seller and changes one field, so its message can only come from
    // that field's check.
    auto with = [&](auto change) {
        SellerTaxIdentity p = good;
        change(p);
        return p;
    };
    const Case cases[] = {
        {good, std::nullopt},
        {with([](SellerTaxIdentity &p) { p.economicCode = u" 123456789 "_s; }), u"شماره اقتصادی فروشنده الزامی است"_s},
        {with([](SellerTaxIdentity &p) { p.taxMemoryId = u"A1B2"_s; }),
         u"شناسه یکتای حافظه مالیاتی  فروشنده وارد نشده است"_s},
        {with([](SellerTaxIdentity &p) { p.taxMemoryId = u"A1B2C3D4E"_s; }),
         u"شناسه یکتای حافظه مالیاتی  فروشنده اشتباه است"_s},
        // A long text is no key: only what the store holds under the reference counts.
        {with([](SellerTaxIdentity &p) { p.keyReference = QString(80, u'x'); }),
         u"کلید خصوصی ارتباط  فروشنده وارد نشده است"_s},
        {with([](SellerTaxIdentity &p) { p.keyReference = u"secret:tax-key-missing"_s; }),
         u"کلید خصوصی ارتباط  فروشنده وارد نشده است"_s},
        {with([](SellerTaxIdentity &p) { p.sendAddress = u"http"_s; }), u"آدرس ارسال سامانه مالیاتی وارد نشده است"_s},
    };
    // A nullopt expectation means the seller passes every check.
    for (const Case &c : cases)
        EXPECT_EQ(CheckSellerForBulkAdd(c.profile, &store), c.message);
}

TEST(TaxBulkAdd, TargetsAreTheHeaderAndLineFields)
{
    const QList<TaxImportTarget> &targets = BulkAddTargets();
    ASSERT_EQ(targets.size(), 60);
    EXPECT_EQ(targets.at(0).caption, u" "_s);
    EXPECT_TRUE(targets.at(1).fieldName.isEmpty());
    EXPECT_EQ(targets.at(targetIndex(u"inno"_s)).caption, u"شماره فاکتور"_s);
    EXPECT_EQ(targets.at(targetIndex(u"indatim"_s)).caption, u"تاریخ فاکتور"_s);
    // taxid is not a column target: the pack builds it from the seller's memory id, as the next
    // test checks.
    for (const TaxImportTarget &target : targets)
        EXPECT_FALSE(target.fieldName == u"taxid"_s || target.fieldName == u"tbill"_s);
    EXPECT_EQ(targets.last().fieldName, u"tsstam"_s);
}

TEST(TaxBulkAdd, OnePackPerRowWithItsNumberDateAndTaxNumber)
{
    const SellerTaxIdentity profile = seller(u"secret:tax-key-x"_s);
    const QHash<int, QStringList> rows{
        {2,
         {u"۱۰۲"_s, u"1403/05/12"_s, u"ignored"_s, u"2710000138624"_s, u"کالا"_s, u"2"_s, u"1500000"_s, u"10"_s,
          u"3000000"_s, u"3000000"_s, u"3300000"_s}},
        {3,
         {u"103"_s, u"1403/05/13"_s, u""_s, u"2710000138624"_s, u"کالا"_s, u"1"_s, u"1000"_s, u"9"_s, u"1000"_s,
          u"1000"_s, u"1090"_s}},
    };
    // The seller's economic code is passed on its own, besides the identity that holds it.
    const TaxBulkAddResult result = BuildBulkPacks(sheetOf(FIELDS, rows, 2, 3), profile, profile.economicCode);
    EXPECT_TRUE(errorsOf(result.logs).isEmpty()) << errorsOf(result.logs).join(u'\n').toStdString();
    ASSERT_EQ(result.packs.size(), 2);
    const TLCSendPack &first = result.packs.first();
    EXPECT_EQ(first.Invoice.header.inno, u"0000000066"_s); // 102, read from Persian digits
    EXPECT_EQ(first.Invoice.header.tins, u"14003778990"_s);
    ASSERT_TRUE(first.Invoice.header.taxid);
    EXPECT_TRUE(first.Invoice.header.taxid->startsWith(u"A1B2C3"_s));
    EXPECT_EQ(first.Invoice.body.first().mu, u"1627"_s);
    EXPECT_EQ(first.FileName, u"/tmp/rows.xlsx"_s);
    EXPECT_EQ(first.PrivateKey, u"secret:tax-key-x"_s);
    EXPECT_NE(first.Uid, result.packs.last().Uid);
    // 103 is written in hexadecimal and padded to ten digits: 0x67 is 103, just as 0x66 above is
    // 102.
    EXPECT_EQ(result.packs.last().Invoice.header.inno, u"0000000067"_s);
    // The second row's amount after discount is 1000 at rate 9, so its tax is 1000 × 9 / 100 = 90.
    EXPECT_EQ(result.packs.last().Invoice.body.first().vam, 90);
}

TEST(TaxBulkAdd, RowErrorsAreFindingsNeverFailures)
{
    const SellerTaxIdentity profile = seller(u"secret:tax-key-x"_s);
    struct Case
    {
        QStringList cells;
        QString error;
    };
    const Case cases[] = {
        {{u""_s, u"1403/05/12"_s}, u"NO: در سطر 2 :مقداری وارد نشده است."_s},
        {{u"5"_s, u"14030"_s}, u"indatim: در سطر 2 :مقداری وارد نشده است یا مقدار آن صحیح نیست."_s},
        // The right length, but no solar date: a finding of its row, no exception, nothing queued.
        {{u"5"_s, u"1403/13/40"_s}, u"indatim: در سطر 2 :تاریخ وارد شده یک تاریخ شمسی معتبر نیست."_s},
        {{u"99999999999999"_s, u"1403/05/12"_s}, u"NO: رنج شماره وارد شده مجاز نیست"_s},
    };
    for (const Case &c : cases)
    {
        // Only the first two cells vary. The rest are a heading blank and a valid line, so each
        // case's error comes only from its number or date.
        QStringList cells = c.cells;
        cells << QString() << u"2710000138624"_s << u"کالا"_s << u"1"_s << u"1000"_s << u"9"_s << u"1000"_s << u"1000"_s
              << u"1090"_s;
        const TaxBulkAddResult result =
            BuildBulkPacks(sheetOf(FIELDS, {{2, cells}}, 2, 2), profile, profile.economicCode);
        // The build returns normally with the error in its logs instead of throwing.
        EXPECT_TRUE(result.logs.HaveError());
        EXPECT_TRUE(errorsOf(result.logs).contains(c.error)) << errorsOf(result.logs).join(u'\n').toStdString();
    }
}

// A workbook's amounts read as the invoice's grid reads a typed number: "2x3" is 6 and "2e3"
// 2000, never 23 or 122; a text that is no number is a finding of its row.
TEST(TaxBulkAdd, AmountsReadAsTheInvoicesGridReadsThem)
{
    const SellerTaxIdentity profile = seller(u"secret:tax-key-x"_s);
    // Each reading pairs a typed text with the number expected from it, or nullopt when the text
    // is no number.
    for (const auto &[typed, value] : TypedNumbers::Readings())
    {
        SCOPED_TRACE(typed.toStdString());
        const QStringList cells{u"5"_s, u"1403/05/12"_s, QString(), u"2710000138624"_s, u"کالا"_s, u"1"_s,
                                typed,  u"9"_s,          u"1000"_s, u"1000"_s,          u"1090"_s};
        const TaxBulkAddResult result =
            BuildBulkPacks(sheetOf(FIELDS, {{2, cells}}, 2, 2), profile, profile.economicCode);
        // Even an unreadable fee still yields its pack: the fee is left empty and the problem goes
        // to the logs.
        ASSERT_EQ(result.packs.size(), 1);
        EXPECT_EQ(result.packs.first().Invoice.body.first().fee, value);
        // The fee's error must appear exactly when the reading gave no number.
        EXPECT_EQ(errorsOf(result.logs).contains(u"fee: در سطر 2 :"_s + NotANumberMessage(typed)), !value.has_value())
            << errorsOf(result.logs).join(u'\n').toStdString();
    }
}
