#include <gtest/gtest.h>

#include <cstdlib>

#include <QRegularExpression>
#include <QSet>

#include "support/MachineZone.h"
#include "tax/LevycoreDto.h"
#include "tax/LevycoreTypes.h"
#include "tax/TaxCalendar.h"
#include "tax/TaxMapTransfer.h"

using namespace Qt::Literals::StringLiterals;

TEST(TaxNumber, IsBuiltFromMemoryIdDayAndSerial)
{
    EXPECT_EQ(TLCUtils::GetTaxId(u"ABC123"_s, 19000, 1), u"ABC12304A3800000000014"_s);
    EXPECT_EQ(TLCUtils::GetTaxId(u"ABC123"_s, 19000, 1).size(), 22);
    // Wider values widen their fields instead of being cut.
    EXPECT_EQ(TLCUtils::GetTaxId(u"A"_s, 0x123456, 0).left(7), u"A123456"_s);
}

TEST(TaxNumber, VerhoeffCheckDigit)
{
    EXPECT_EQ(TLCUtils::VerhoeffCheckDigit(u"236"_s), u'3');
    EXPECT_NO_THROW(TLCUtils::VerhoeffValidateCheckDigit(u"2363"_s));
    EXPECT_THROW(TLCUtils::VerhoeffValidateCheckDigit(u"2364"_s), TLCException);
    // Every single-digit error and every neighbour swap is caught.
    const QString base = u"6566671230190000000000001"_s;
    const QString valid = base + TLCUtils::VerhoeffCheckDigit(base);
    ASSERT_TRUE(TLCUtils::VerhoeffIsValid(valid));
    for (int i = 0; i < valid.size(); ++i)
    {
        QString changed = valid;
        changed[i] = QChar(u'0' + (valid.at(i).unicode() - u'0' + 1) % 10);
        EXPECT_FALSE(TLCUtils::VerhoeffIsValid(changed)) << i;
        if (i + 1 < valid.size() && valid.at(i) != valid.at(i + 1))
        {
            QString swapped = valid;
            std::swap(swapped[i], swapped[i + 1]);
            EXPECT_FALSE(TLCUtils::VerhoeffIsValid(swapped)) << i;
        }
    }
}

TEST(TaxUtils, XorArrayRepeatsTheShorterAndDropsTrailingZeros)
{
    EXPECT_EQ(TLCUtils::XorArray(QByteArray("\x01\x02\x03\x04\x05", 5), QByteArray("\x01\x02", 2)),
              QByteArray("\x00\x00\x02\x06\x04", 5));
    EXPECT_EQ(TLCUtils::XorArray(QByteArray("\x01\x02", 2), QByteArray("\x01\x02", 2)), QByteArray());
    EXPECT_EQ(TLCUtils::XorArray(QByteArray("\x01\x02", 2), QByteArray("\x01\x02\x03", 3)),
              QByteArray("\x00\x00\x02", 3));
    EXPECT_EQ(TLCUtils::String2Hex(QByteArray("\x0a\xff", 2)), u"0AFF"_s);
}

TEST(TaxUtils, UnitsAndPaymentMethods)
{
    quint16 code = 0;
    EXPECT_TRUE(TLCUtils::TryGetUnitCodeByName(u"عدد"_s, code));
    EXPECT_EQ(code, 1627);
    EXPECT_TRUE(TLCUtils::TryGetUnitCodeByName(u"کیلوگرم"_s, code));
    EXPECT_EQ(code, 164);
    code = 7;
    // The same word with the Arabic yeh is another word to the tax system.
    EXPECT_FALSE(TLCUtils::TryGetUnitCodeByName(u"کيلوگرم"_s, code));
    EXPECT_EQ(code, 7);
    EXPECT_EQ(TLCUtils::InvoiceUnits().size(), 92);
    QString name;
    EXPECT_TRUE(TLCUtils::TryGetUnitNameByCode(1627, name));
    EXPECT_EQ(name, u"عدد"_s);
    EXPECT_FALSE(TLCUtils::TryGetUnitNameByCode(1, name));

    EXPECT_TRUE(TLCUtils::TryGetPmtByName(u"POS"_s, code));
    EXPECT_EQ(code, 4);
    QString text = u"unchanged"_s;
    GetPaymentMethodText(9, text);
    EXPECT_EQ(text, u"unchanged"_s);
    GetPaymentMethodText(4, text);
    EXPECT_EQ(text, u"pos"_s);
    GetInvoiceSubjectText(0, text);
    EXPECT_EQ(text, u"pos"_s);
}

TEST(TaxUtils, CorrectValueReadsWordsOfTheField)
{
    const struct
    {
        QString name;
        QString value;
        QString expected;
    } cases[] = {
        {u"inty"_s, u"نوع سوم"_s, u"3"_s},
        {u"inty"_s, u"نوع دوم"_s, u"2"_s},
        {u"inty"_s, u"نوع اول"_s, u"1"_s},
        {u"setm"_s, u"نقد/نسیه"_s, u"3"_s},
        {u"setm"_s, u"نسیه"_s, u"2"_s},
        {u"setm"_s, u"نقد"_s, u"1"_s},
        {u"inp"_s, u"صورتحساب طلا، جواهر و پلاتین"_s, u"3"_s},
        {u"inp"_s, u"فروش ارزی"_s, u"2"_s},
        {u"inp"_s, u"بلیت هواپیما"_s, u"6"_s},
        {u"inp"_s, u"صادرات"_s, u"1"_s},
        {u"ins"_s, u"برگشت از فروش"_s, u"4"_s},
        {u"ft"_s, u"پرواز خارجی"_s, u"2"_s},
        {u"sstid"_s, u"any text"_s, u"any text"_s},
        {u"INTY"_s, u"3"_s, u"3"_s}, // names are case-sensitive: unchanged
    };
    for (const auto &c : cases)
        EXPECT_EQ(TLCUtils::CorrectValue(c.name, c.value), c.expected) << c.value.toStdString();
}

TEST(TaxUtils, RandomTextsAndIds)
{
    const QRegularExpression uid(u"^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"_s);
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i)
    {
        const QString id = TLCUtils::GenerateUID();
        EXPECT_TRUE(uid.match(id).hasMatch()) << id.toStdString();
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 200);
    const QString text = TLCUtils::GenerateRandomString(64, u"ab"_s);
    EXPECT_EQ(text.size(), 64);
    EXPECT_TRUE(text.contains(u'a') && text.contains(u'b'));
    EXPECT_THROW(TLCUtils::GenerateRandomString(3, QString()), TLCException);
}

TEST(TaxTime, SolarDatesBecomeUnixTimesInTehran)
{
    // 1403/12/30 is 2025-03-20, a real day of the official calendar; noon in Tehran is 08:30 UTC.
    const qint64 seconds = TLCUtils::UnixUTCDateTime(u" 1403/12/30 "_s, 12, 0, 0, TUnixDateTimeMode::dtmDateTime);
    EXPECT_EQ(seconds, QDateTime(QDate(2025, 3, 20), QTime(8, 30), QTimeZone::utc()).toSecsSinceEpoch());
    EXPECT_EQ(TLCUtils::UnixUTCDateTime(u"1403/12/30"_s, 12, 0, 0, TUnixDateTimeMode::dtmMilisecond), seconds * 1000);
    EXPECT_EQ(TLCUtils::UnixUTCDateTime(u"1403/12/30"_s, 12, 0, 0, TUnixDateTimeMode::dtmDate), seconds / 86400);
    EXPECT_THROW(TLCUtils::UnixUTCDateTime(u"1404/12/30"_s, 0, 0, 0, TUnixDateTimeMode::dtmDate), TLCException);
    EXPECT_THROW(TLCUtils::UnixUTCDateTime(u"garbage"_s, 0, 0, 0, TUnixDateTimeMode::dtmDate), TLCException);

    EXPECT_EQ(TLCUtils::UnixUTCToLocalFDateTime(seconds, true), u"12:00  1403/12/30"_s);
    EXPECT_EQ(TLCUtils::UnixUTCToLocalFDateTime(seconds * 1000, false), u"1403/12/30"_s);
    EXPECT_EQ(TLCUtils::UnixUTCToLocalDateTime(seconds), TLCUtils::UnixUTCToLocalDateTime(seconds * 1000));

    EXPECT_EQ(TLCUtils::UnixTimeInMilliseconds() % 1000, 0);
    EXPECT_EQ(TLCUtils::GetUnixDateTimeModeFromUnixMilisecond(86399999, TUnixDateTimeMode::dtmDate), 0);
    EXPECT_EQ(TLCUtils::GetUnixDateTimeModeFromUnixMilisecond(86400000, TUnixDateTimeMode::dtmDate), 1);
}

// The seller picks a day and a time on Iran's calendar and clock; the instant sent is that moment,
// whatever zone the machine is set to. The day inside the tax number is the whole UTC days of that
// instant, as the tax system counts it: from 00:00 to 03:30 Tehran time that is the day before
// the one on Iran's calendar, and a tax number with Iran's day can be refused.
TEST(TaxTime, TheTaxNumbersDayIsTheUtcDayOfTheIssueInstantOnEveryMachine)
{
    struct Case
    {
        QString solarDate;
        int hour, minute;
        QDateTime tehran; // the moment the seller means
        qint64 day;       // whole UTC days since 1970-01-01
    };
    const QTimeZone tehranZone("Asia/Tehran");
    // 1403/05/12 is 2024-08-02, day 19937 since 1970-01-01; 03:30 in Tehran is UTC midnight.
    const Case cases[] = {
        {u"1403/05/12"_s, 23, 59, QDateTime(QDate(2024, 8, 2), QTime(23, 59), tehranZone), 19937},
        {u"1403/05/13"_s, 0, 1, QDateTime(QDate(2024, 8, 3), QTime(0, 1), tehranZone), 19937},
        {u"1403/05/13"_s, 0, 10, QDateTime(QDate(2024, 8, 3), QTime(0, 10), tehranZone), 19937},
        {u"1403/05/13"_s, 3, 29, QDateTime(QDate(2024, 8, 3), QTime(3, 29), tehranZone), 19937},
        {u"1403/05/13"_s, 3, 31, QDateTime(QDate(2024, 8, 3), QTime(3, 31), tehranZone), 19938},
    };
    for (const char *zone : MachineZone::Zones)
    {
        const MachineZone machine(zone);
        for (const Case &c : cases)
        {
            const std::string what = std::string(zone) + " " + c.solarDate.toStdString() + " " + std::to_string(c.hour)
                                     + ":" + std::to_string(c.minute);
            TLCInvoiceDto invoice;
            ASSERT_TRUE(invoice.SetNO(7));
            invoice.SetDateAndTaxid(u"A1B2C3"_s, c.solarDate, c.hour, c.minute);
            ASSERT_TRUE(invoice.header.indatim) << what;
            // The seconds are the clock's: the minute is the seller's.
            EXPECT_EQ(*invoice.header.indatim / 60000, c.tehran.toMSecsSinceEpoch() / 60000) << what;
            EXPECT_EQ(*invoice.header.indatim / 86400000, c.day) << what;
            EXPECT_EQ(invoice.header.taxid.value_or(QString()), TLCUtils::GetTaxId(u"A1B2C3"_s, c.day, 7)) << what;
            EXPECT_EQ(TLCUtils::UnixUTCDateTime(c.solarDate, c.hour, c.minute, 0, TUnixDateTimeMode::dtmDate), c.day)
                << what;
            // What the queue window shows for it reads as the seller typed it.
            EXPECT_EQ(TLCUtils::UnixUTCToLocalFDateTime(static_cast<quint64>(*invoice.header.indatim), true),
                      c.tehran.toString(u"HH:mm"_s) + u"  "_s + c.solarDate)
                << what;
        }
        // Now, on Iran's clock, is the same instant as the machine's now.
        EXPECT_LE(std::abs(TLCUtils::TaxNow().toMSecsSinceEpoch() - QDateTime::currentMSecsSinceEpoch()), 1000);
        EXPECT_EQ(TLCUtils::TaxNow().offsetFromUtc(), 12600) << zone;
    }
}

// Memory id A1B2C3, serial 7, issued 1403/05/13 00:01 Tehran time (indatim 1722630663000): day
// 19937 (4DE1), not Iran's 19938.
TEST(TaxTime, TheTaxNumberOfAnInvoiceIssuedJustAfterTehransMidnight)
{
    EXPECT_EQ(TLCUtils::GetTaxId(u"A1B2C3"_s, TLCUtils::TaxDayNumber(1722630663000), 7), u"A1B2C304DE100000000072"_s);
    for (const char *zone : MachineZone::Zones)
    {
        const MachineZone machine(zone);
        TLCInvoiceDto invoice;
        ASSERT_TRUE(invoice.SetNO(7));
        invoice.SetDateAndTaxid(u"A1B2C3"_s, u"1403/05/13"_s, 0, 1);
        EXPECT_EQ(invoice.header.taxid.value_or(QString()), u"A1B2C304DE100000000072"_s) << zone;
    }
}

TEST(SendStatus, NamesTextsAndDelays)
{
    EXPECT_EQ(SendStatusFromName(u"NOT_FOUND"_s, TLCSendStatus::ssQueue), TLCSendStatus::ssNot_Found);
    EXPECT_EQ(SendStatusFromName(u"success"_s, TLCSendStatus::ssQueue), TLCSendStatus::ssSuccess);
    EXPECT_EQ(SendStatusFromName(u"nonsense"_s, TLCSendStatus::ssFailed), TLCSendStatus::ssFailed);
    EXPECT_EQ(GetSendStatusPollDelay(TLCSendStatus::ssSuccess), -1);
    EXPECT_EQ(GetSendStatusPollDelay(TLCSendStatus::ssPending), 600);
    EXPECT_FALSE(GetSendStatusColor(TLCSendStatus::ssQueue).isValid());
    EXPECT_EQ(GetSendStatusColor(TLCSendStatus::ssFailed), QColor(0xEB, 0x84, 0x84));
    EXPECT_FALSE(GetSendStatusText(TLCSendStatus::ssSended).isEmpty());
}

// The invoice's date is today on the machine's calendar, the issue time is read on Iran's clock:
// where the machine's zone stands on another day than Iran, the two together named a moment a day
// off. At any moment one of the two outer zones stands on another day than Iran.
TEST(TaxTime, AnInvoiceDatedTodayIsIssuedOnIransToday)
{
    for (const char *zone : {"Pacific/Pago_Pago", "Pacific/Kiritimati", "UTC", "Asia/Tehran", "America/New_York"})
    {
        const MachineZone machine(zone);
        const QDate machineToday = QDate::currentDate();
        const auto headerDated = [](const QString &date) {
            return ReadTaxEditorHeader([&date](const QString &name) { return name == u"@Date"_s ? date : QString(); },
                                       {});
        };
        EXPECT_EQ(headerDated(Durvan::Tax::dateToSolarText(machineToday)).date,
                  Durvan::Tax::dateToSolarText(TLCUtils::TaxNow().date()))
            << zone;
        // Any other day is the seller's own.
        const QString earlier = Durvan::Tax::dateToSolarText(machineToday.addDays(-3));
        EXPECT_EQ(headerDated(earlier).date, earlier) << zone;
        EXPECT_EQ(headerDated(QString()).date, QString()) << zone;
    }
}

// With the window's Gregorian dates on, the invoice's date box holds a Gregorian date: the editor's
// solar picker showed "2026/12/16" as a solar day nine centuries ahead and refused to send. It
// takes the invoice's day in solar dates, whatever the box shows, and an invoice of today is issued
// on Iran's today as above.
TEST(TaxTime, TheEditorTakesTheInvoicesDayInSolarDatesWhateverTheWindowShows)
{
    const MachineZone machine("America/New_York");
    const auto headerOf = [](const QString &date, const QString &gregorian) {
        return ReadTaxEditorHeader(
            [&](const QString &name) {
                return name == u"@Date"_s ? date : name == u"@MiladiDate"_s ? gregorian : QString();
            },
            {});
    };
    struct Case
    {
        QString box;
        QString gregorian;
        QString solar;
    };
    const Case cases[] = {
        {u"2024/03/20"_s, u"True"_s, u"1403/01/01"_s},
        {u"2024/12/21"_s, u"true"_s, u"1403/10/01"_s},
        {u"2024/3/20"_s, u"True"_s, u"1403/01/01"_s},
        // Solar dates, or an invoice that never said, stay as typed.
        {u"1403/01/01"_s, u"False"_s, u"1403/01/01"_s},
        {u"1403/10/01"_s, QString(), u"1403/10/01"_s},
        // A Gregorian box that holds no date gives the editor none to take for a solar one.
        {u"2024/02/30"_s, u"True"_s, QString()},
        {QString(), u"True"_s, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(headerOf(c.box, c.gregorian).date, c.solar) << c.box.toStdString();
    const QDate today = QDate::currentDate();
    EXPECT_EQ(headerOf(today.toString(u"yyyy/MM/dd"_s), u"True"_s).date,
              Durvan::Tax::dateToSolarText(TLCUtils::TaxNow().date()));
}

// With Gregorian dates shown, the date box takes a typed year before 1800 for a solar date, as the
// date records tell the calendars apart. The editor read 1405/09/26, which is also a Gregorian day
// as written, as one and showed 0784/07/04 (a wrong tax id, and «ارسال» kept off over the invoice
// number). It takes the solar date as typed; one that is no solar date reaches the editor as typed,
// whose finding then names the date.
TEST(TaxTime, ASolarDateTypedUnderGregorianDatesIsNotReadAsAGregorianDay)
{
    const MachineZone machine("UTC");
    struct Case
    {
        QString box;
        QString solar;
    };
    const Case cases[] = {
        {u"1405/09/26"_s, u"1405/09/26"_s},
        {u"1403/01/01"_s, u"1403/01/01"_s},
        {u" 1399/12/30 "_s, u"1399/12/30"_s},
        {u"1800/01/01"_s, u"1800/01/01"_s},
        {u"1403/13/01"_s, u"1403/13/01"_s},
        // Past 1800 the year is Gregorian.
        {u"1801/01/01"_s, Durvan::Tax::dateToSolarText(QDate(1801, 1, 1))},
        {u"2026/12/17"_s, u"1405/09/26"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Durvan::Tax::invoiceSolarDate(c.box, true), c.solar) << c.box.toStdString();
}
