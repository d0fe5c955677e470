/*
 * Checks a seller profile before a bulk add, builds the list of targets the import dialog's column
 * boxes offer, and turns each sheet row into a send pack holding one invoice. BuildBulkPacks reads
 * BulkAddTargets at the index each sheet column's map entry chooses, so both sides must agree on
 * that list's order; entries with an empty field name (the blank and the headings) feed nothing.
 * The invoice number and date texts carry over from row to row. Each row's cells are corrected and
 * set on its invoice; the invoice is then numbered, dated, given unit codes, calculated and
 * verified. Every finding is logged against its row.
 */
#include "tax/TaxBulkAdd.h"

#include <algorithm>

#include "foundation/CurrencyFunctions.h"
#include "foundation/QVStringTools.h"
#include "foundation/SecretStore.h"
#include "sheet/NumberReading.h"
#include "tax/LevycoreCrypto.h"
#include "tax/LevycoreDto.h"
#include "tax/TaxPrivateKey.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The seller check messages, returned by CheckSellerForBulkAdd in the same order its checks run.
const QString NO_ECONOMIC_CODE = u"شماره اقتصادی فروشنده الزامی است"_s;
const QString NO_TAX_ID = u"شناسه یکتای حافظه مالیاتی  فروشنده وارد نشده است"_s;
const QString WRONG_TAX_ID = u"شناسه یکتای حافظه مالیاتی  فروشنده اشتباه است"_s;
const QString NO_KEY = u"کلید خصوصی ارتباط  فروشنده وارد نشده است"_s;
const QString NO_ADDRESS = u"آدرس ارسال سامانه مالیاتی وارد نشده است"_s;

// Target entries with no field name: a sheet column mapped to one of them is skipped.
const QString BLANK_ENTRY = u" "_s;
const QString HEADER_HEADING = u"------- مشخصات -------"_s;
const QString NUMBER_CAPTION = u"شماره فاکتور"_s;
const QString DATE_CAPTION = u"تاریخ فاکتور"_s;
const QString BODY_HEADING = u"------- کالا/ خدمات -------"_s;

// Texts of the row findings; ROW_PREFIX and ROW_JOIN wrap the row number, so row 5 reads
// ROW_PREFIX, then "5 :", then the message.
const QString NUMBER_FIELD = u"NO"_s;
const QString ROW_PREFIX = u"در سطر "_s;
const QString ROW_JOIN = u" :"_s;
const QString NO_NUMBER = u"مقداری وارد نشده است."_s;
const QString DATE_FIELD = u"indatim"_s;
const QString BAD_DATE = u"مقداری وارد نشده است یا مقدار آن صحیح نیست."_s;
const QString NUMBER_OUT_OF_RANGE = u"رنج شماره وارد شده مجاز نیست"_s;
// The unit name tried for a line whose unit is not set at all.
const QString DEFAULT_UNIT = u"عدد"_s;
const QString VERIFY_JOIN = u" : "_s;
// Ours: a date of the right length that is no solar date.
const QString NOT_A_SOLAR_DATE = u"تاریخ وارد شده یک تاریخ شمسی معتبر نیست."_s;

// Header fields left out of the targets, so no sheet column can be mapped to them.
const QStringList LEFT_OUT_HEADER_FIELDS{u"taxid"_s, u"indati2m"_s, u"tprdis"_s, u"tdis"_s, u"tadis"_s,
                                         u"tvam"_s,  u"todam"_s,    u"tbill"_s,  u"torv"_s, u"tocv"_s};

// Every row finding has the same shape: the field, its caption, and the message after the row
// number.
void logRowError(TLCLogs &logs, const QString &field, const QString &caption, int row, const QString &message)
{
    logs.Add(TLCLogTypes::ltError, field, caption, ROW_PREFIX + QString::number(row) + ROW_JOIN + message, -1);
}
} // namespace

// The checks run in a fixed order and stop at the first failure: an economic code of at least 10
// characters, a tax memory id of 5 to 8, a key the store decodes into text that parses as an RSA
// private key, and a send address of at least 5. The lengths are of trimmed text, so "  1234  "
// counts as 4 and gives NO_TAX_ID.
std::optional<QString> CheckSellerForBulkAdd(const SellerTaxIdentity &seller, ISecretStore *store)
{
    if (seller.economicCode.trimmed().size() < 10)
        return NO_ECONOMIC_CODE;
    const qsizetype taxIdLength = seller.taxMemoryId.trimmed().size();
    if (taxIdLength < 5)
        return NO_TAX_ID;
    if (taxIdLength > 8)
        return WRONG_TAX_ID;
    // The key is looked up where it lives, not judged by the length of a text.
    const QString reference = seller.keyReference.trimmed();
    // A null store fails the same way as an empty reference, before any lookup.
    if (!store || reference.isEmpty())
        return NO_KEY;
    const Durvan::Result<QByteArray> key = DecodePrivateKeyText(*store, reference);
    if (!key || TLCRsaKey::PrivateFromText(key.value()).isNull())
        return NO_KEY;
    if (seller.sendAddress.trimmed().size() < 5)
        return NO_ADDRESS;
    return std::nullopt;
}

const QList<TaxImportTarget> &BulkAddTargets()
{
    // Built once on first call and shared afterwards; the dialog and BuildBulkPacks both index
    // into this list.
    static const QList<TaxImportTarget> targets = [] {
        // Index 0 is the blank entry and 1 the header heading, so the first offered header field
        // sits at index 2.
        QList<TaxImportTarget> list{{BLANK_ENTRY, {}}, {HEADER_HEADING, {}}};
        for (const TLCFieldAttrib &field : HeaderFieldAttribs())
        {
            if (LEFT_OUT_HEADER_FIELDS.contains(field.Name))
                continue;
            // Only the number and the date get the bulk-add captions, the same ones their row
            // findings use; other header fields keep the attribute caption.
            const QString caption = field.Name == u"inno"_s      ? NUMBER_CAPTION
                                    : field.Name == u"indatim"_s ? DATE_CAPTION
                                                                 : field.Caption;
            list.append({caption, field.Name});
        }
        list.append({BODY_HEADING, {}});
        for (const TLCFieldAttrib &field : BodyFieldAttribs())
            list.append({field.Caption, field.Name});
        return list;
    }();
    return targets;
}

TaxBulkAddResult BuildBulkPacks(const TaxImportSheet &sheet, const SellerTaxIdentity &seller,
                                const QString &sellerEconomicCode)
{
    TaxBulkAddResult result;
    const QList<TaxImportTarget> &targets = BulkAddTargets();
    // The number and the date carry over from one row to the next, as the sheet's rows are read.
    QString numberText;
    QString dateText;
    // firstRow to lastRow inclusive; when lastRow is below firstRow, no pack is made.
    for (int r = sheet.firstRow; r <= sheet.lastRow; ++r)
    {
        // Each pack starts from defaults with one body line, the given economic code, the seller's
        // profile and a fresh uid, so cells only overwrite the fields the sheet maps.
        TLCSendPack pack;
        pack.Invoice.InitByDefaultValue();
        pack.Invoice.AddBody().InitByDefaultValue();
        pack.Invoice.header.tins = sellerEconomicCode;
        FillPackSeller(pack, seller);
        pack.FileName = sheet.fileName;
        pack.Uid = TLCUtils::GenerateUID();

        for (int c = 0; c < sheet.map.size(); ++c)
        {
            const int choice = sheet.map.at(c);
            // Columns mapped to nothing, to a heading or to an index past the list are skipped.
            if (choice < 0 || choice >= targets.size() || targets.at(choice).fieldName.isEmpty())
                continue;
            const QString field = targets.at(choice).fieldName;
            // A sheet without a cell reader gives empty cells, which still go through the checks
            // below.
            const QString cell = sheet.cell ? sheet.cell(r, c) : QString();
            // Persian digits become Latin and the text is trimmed before the field's correction,
            // so every check below sees the corrected value.
            const QString value = TLCUtils::CorrectValue(field, Durvan::PersianDigitsToLatin(cell).trimmed());
            if (field == u"inno"_s)
            {
                // A filled number cell replaces the carried number; an empty one logs a finding
                // and keeps the previous row's number.
                if (!value.trimmed().isEmpty())
                    numberText = value;
                else
                    logRowError(result.logs, NUMBER_FIELD, NUMBER_CAPTION, r, NO_NUMBER);
            }
            else if (field == u"indatim"_s)
            {
                // Only lengths 8 to 10 pass here, e.g. "1402/1/5" (8) or "1402/01/05" (10);
                // whether the text is a real date is decided when the date is set.
                if (value.size() >= 8 && value.size() <= 10)
                    dateText = value;
                else
                    logRowError(result.logs, DATE_FIELD, DATE_CAPTION, r, BAD_DATE);
            }
            else if (!value.isEmpty() && IsTaxAmountField(GetFieldAttribByName(field))
                     && !Durvan::TypedNumberValue(value))
                // Named as the sheet shows it, Persian digits and all.
                logRowError(result.logs, field, targets.at(choice).caption, r, NotANumberMessage(cell));
            // Every mapped value is set on the invoice, the number and date included, whether or
            // not it was logged.
            pack.Invoice.TrySetValue(field, value, TLCInvoicePart::ipAll, 0);
        }

        // A negative number is raised to 0 before the unsigned cast, so it never wraps to a huge
        // value.
        if (!pack.Invoice.SetNO(static_cast<quint64>(std::max<qint64>(0, Durvan::DigitsToInt64(numberText, 0)))))
            result.logs.Add(TLCLogTypes::ltError, NUMBER_FIELD, NUMBER_CAPTION, NUMBER_OUT_OF_RANGE, -1);
        // A date of the right length may still be no solar date: a finding of its row, never a
        // failure of the whole add.
        try
        {
            pack.Invoice.SetDateAndTaxid(pack.ClientId, dateText, 0, 1);
        }
        catch (const TLCException &)
        {
            logRowError(result.logs, DATE_FIELD, DATE_CAPTION, r, NOT_A_SOLAR_DATE);
        }
        // A line without a unit tries DEFAULT_UNIT; a name with no known code leaves mu as it was.
        for (TLCInvoiceBodyDto &line : pack.Invoice.body)
        {
            quint16 unit = 0;
            if (TLCUtils::TryGetUnitCodeByName(line.mu.value_or(DEFAULT_UNIT), unit))
                line.mu = QString::number(unit);
        }
        // Calculation runs only once the number, date and units are in place, and verification
        // after it, each finding prefixed with the row, e.g. ROW_PREFIX then "3 : ".
        pack.Invoice.Calculate(true);
        pack.Invoice.Verify(result.logs, ROW_PREFIX + QString::number(r) + VERIFY_JOIN);
        // A row's pack is appended even when the row logged errors; the caller decides by the log.
        result.packs.append(pack);
    }
    return result;
}
