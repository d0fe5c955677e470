/*
 * Holds the customer table's column names in table order, the column lists and Persian captions
 * used by import and export, the kinds of person, and small helpers for phone values and list
 * order. The column order here is what other code reads rows by: the SQL selects "id" and then
 * these names, and the index takes field values and the code, name and kind columns by their
 * position. Phone columns are named once and shared, so the lists and the phone test always agree.
 */
#include "books/CustomerFields.h"

#include "books/CustomerBook.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
const QString TELL = u"CustTell"_s;
const QString MOBILE = u"CustMobile"_s;
} // namespace

const QStringList &CustomerColumnNames()
{
    // Built on first call and kept; reordering it moves every position the index and the SQL read
    // by.
    static const QStringList names = {
        u"CustCode"_s,   u"CustName"_s,   u"CustPName"_s,   u"CustBCode"_s,    u"CustPCode"_s,    TELL,
        MOBILE,          u"CustWeb"_s,    u"CustAdr"_s,     u"CustAdrOstan"_s, u"CustAdrMCity"_s, u"CustAdrCity"_s,
        u"CustSMCode"_s, u"CustSSCode"_s, u"CustEmail"_s,   u"CustFax"_s,      u"CustAcc"_s,      u"CustBDate"_s,
        u"SocialAdr"_s,  u"CustType"_s,   u"CustCompany"_s,
    };
    return names;
}

const QList<CustomerColumn> &CustomerImportFields()
{
    static const QList<CustomerColumn> fields = {
        {u"CustCode"_s, u"کد"_s},
        {u"CustName"_s, u"نام"_s},
        {u"CustPName"_s, u"نام پدر"_s},
        {u"CustBCode"_s, u"شماره اقتصادی"_s},
        {u"CustPCode"_s, u"کد پستی"_s},
        {TELL, u"تلفن"_s},
        {MOBILE, u"همراه"_s},
        {u"CustWeb"_s, u"وب سایت"_s},
        {u"CustBDate"_s, u"تاریخ تولد"_s},
        {u"CustAdr"_s, u"نشانی"_s},
        {u"CustAdrOstan"_s, u"استان"_s},
        {u"CustAdrMCity"_s, u"شهرستان"_s},
        {u"CustAdrCity"_s, u"شهر"_s},
        {u"CustSMCode"_s, u"شماره ثبت/شماره ملی"_s},
        {u"CustSSCode"_s, u"شناسه ملی/شماره شناسنامه"_s},
        {u"CustEmail"_s, u"ایمیل"_s},
        {u"CustFax"_s, u"فکس"_s},
        {u"CustAcc"_s, u"شماره حساب"_s},
    };
    return fields;
}

const QList<CustomerColumn> &CustomerExportFields()
{
    static const QList<CustomerColumn> fields = {
        {u"CustCode"_s, u"شماره / کد اشتراک"_s},
        {u"CustName"_s, u"نام"_s},
        {u"CustPName"_s, u"نام پدر"_s},
        {u"CustPCode"_s, u"کد پستی"_s},
        {TELL, u"تلفن"_s},
        {MOBILE, u"همراه"_s},
        {u"CustBDate"_s, u"تاریخ تولد"_s},
        {u"CustAdr"_s, u"نشانی"_s},
        {u"CustAdrCity"_s, u"شهر"_s},
        {u"CustSMCode"_s, u"شماره ثبت/ شماره ملی"_s},
        {u"CustSSCode"_s, u"شناسه ملی/شماره شناسنامه"_s},
        {u"CustBCode"_s, u"شماره اقتصادی"_s},
        {u"CustEmail"_s, u"ایمیل"_s},
        {u"CustFax"_s, u"فکس"_s},
        {u"CustAcc"_s, u"شماره حساب"_s},
    };
    return fields;
}

QString CustomerDefaultCaption(const QString &column)
{
    // Import captions are looked up first; CustType and CustCompany are not import fields, so they
    // have their own captions, and any other name, such as SocialAdr, gets an empty caption.
    for (const CustomerColumn &field : CustomerImportFields())
    {
        if (field.name == column)
            return field.caption;
    }
    if (column == u"CustType"_s)
        return u"نوع شخص"_s;
    if (column == u"CustCompany"_s)
        return u"شرکت"_s;
    return QString();
}

const QStringList &CustomerKinds()
{
    static const QStringList kinds = {
        u"حقیقی"_s, u"حقوقی"_s, u"مشارکت مدنی"_s, u"اتباع غیر ایرانی"_s, u"مصرف کننده نهایی"_s,
    };
    return kinds;
}

QHash<QString, QString> CustomerHandover(const CustomerRecord &record)
{
    QHash<QString, QString> fields;
    for (const QString &column : CustomerColumnNames())
    {
        const QString value = record.value(column);
        // Only the telephone and mobile columns lose their leading bar; other values pass as
        // stored.
        fields.insert(column, IsPhoneColumn(column) ? ShownPhone(value) : value);
    }
    // Overwrites the CustType value the loop above inserted, so the invoice never sees the old
    // spelling.
    fields.insert(u"CustType"_s, NormalizeCustType(record.CustType));
    return fields;
}

QString NormalizeCustType(const QString &kind)
{
    static const QString oldSpelling = u"مشاکرت مدنی"_s;
    // Only an exact match of the old spelling is replaced by the third kind; any other text, empty
    // included, is returned unchanged.
    return kind == oldSpelling ? CustomerKinds().at(2) : kind;
}

bool IsPhoneColumn(const QString &column)
{
    return column == TELL || column == MOBILE;
}

QString StoredPhone(const QString &typed)
{
    return u'|' + typed;
}

QString ShownPhone(const QString &stored)
{
    // Strips one leading bar only: "||0912" shows as "|0912".
    return stored.startsWith(u'|') ? stored.mid(1) : stored;
}

QString MobileDigits(const QString &stored)
{
    QString digits = stored;
    // Unlike ShownPhone, bars anywhere are removed: "|09|12" becomes "0912".
    digits.remove(u'|');
    return digits;
}

CustomerSort CustomerSortFromTag(int tag)
{
    // Tags follow the enum's order, so converting a sort to its tag and back gives the same sort;
    // a tag such as 7 or -1 gives CodeAscending.
    switch (tag)
    {
    case 1:
        return CustomerSort::CodeDescending;
    case 2:
        return CustomerSort::NameAscending;
    case 3:
        return CustomerSort::NameDescending;
    default:
        return CustomerSort::CodeAscending;
    }
}

int CustomerSortTag(CustomerSort sort)
{
    // The index uses this 0..3 value as the slot of a sort's order in its arrays.
    return static_cast<int>(sort);
}
} // namespace Durvan
