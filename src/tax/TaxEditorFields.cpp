/*
 * Describes the tax invoice editor's fields in one static table and offers lookups over it. Each
 * row pairs a field name with its caption and its control's object name, followed by a kind, a
 * party and further settings whose meanings the struct's declaration gives. The control name also
 * yields the label's name. Find searches the table by field name, and ListValue and ListIndex turn
 * a combo selection into the stored text and read that text back as a number.
 */
#include "tax/TaxEditorFields.h"

using namespace Qt::Literals::StringLiterals;

// The label's name is the control's name with its first three letters replaced, so "edtTins" gives
// "lblTins" and "cmbInp" gives "lblInp".
QString TaxEditorField::label() const
{
    return u"lbl"_s + control.mid(3);
}

namespace TaxEditorFieldTable
{
// Built once on first call, so the pointers Find returns stay valid for the rest of the run. The
// last row has no field name: Find never returns it, and only a walk over Fields() reaches it.
const QList<TaxEditorField> &Fields()
{
    using Kind = TaxEditorField::Kind;
    using Party = TaxEditorField::Party;
    // One field a row, each on one line past the column limit: wrapped, its eleven values are hard to read.
    // clang-format off
    static const QList<TaxEditorField> fields = {
    {u"indatim"_s, u"تاریخ و زمان صدور صورتحساب"_s, u"edtIndatim"_s, Kind::Date, 0, Party::None, 0, false, false, false, QString()},
    {u"indati2m"_s, u"تاریخ و زمان ایجاد صورتحساب"_s, u"edtIndati2m"_s, Kind::Date, 0, Party::None, 0, false, false, false, QString()},
    {u"inty"_s, u"نوع صورتحساب"_s, u"cmbInty"_s, Kind::List, 0, Party::None, 0, false, false, true, QString()},
    {u"NO"_s, u"شماره فاکتور(عدد تا 13 رقم)"_s, u"edtNO"_s, Kind::Text, 0, Party::None, 13, true, false, false, u"100"_s},
    {u"inp"_s, u"الگوی صورتحساب"_s, u"cmbInp"_s, Kind::List, 0, Party::None, 0, false, false, true, QString()},
    {u"ins"_s, u"موضوع صورتحساب"_s, u"cmbIns"_s, Kind::List, 0, Party::None, 0, false, false, true, QString()},
    {u"ft"_s, u"نوع پرواز"_s, u"cmbFt"_s, Kind::List, 0, Party::None, 0, false, false, false, QString()},
    {u"scln"_s, u"شماره پروانه گمرکی"_s, u"edtScln"_s, Kind::Identifier, 0, Party::None, 14, true, false, false, QString()},
    {u"scc"_s, u"کد گمرک محل اظهار"_s, u"edtScc"_s, Kind::Identifier, 0, Party::None, 5, true, false, false, QString()},
    {u"billid"_s, u"شماره اشتراک/شناسه قبض بهره بردار"_s, u"edtBillid"_s, Kind::Identifier, 0, Party::None, 0, false, false, false, QString()},
    {u"cdcn"_s, u"شماره کوتاژ اظهارنامه گمرکی"_s, u"edtCdcn"_s, Kind::Identifier, 0, Party::None, 0, false, false, false, QString()},
    {u"cdcd"_s, u"تاریخ کوتاژ اظهارنامه گمرکی"_s, u"edtCdcd"_s, Kind::Date, 0, Party::None, 0, false, false, false, QString()},
    {u"irtaxid"_s, u"شماره منحصر به فرد مالیاتی صورتحساب مرجع"_s, u"edtIrtaxid"_s, Kind::Text, 0, Party::None, 28, false, false, false, QString()},
    {u"tins"_s, u"شماره اقتصادی"_s, u"edtTins"_s, Kind::Identifier, 1, Party::Seller, 14, false, true, false, QString()},
    {u"sbc"_s, u"کد شعبه"_s, u"edtSbc"_s, Kind::Identifier, 1, Party::Seller, 10, true, false, false, QString()},
    {u"crn"_s, u"شناسه یکتای ثبت قرارداد"_s, u"edtCrn"_s, Kind::Identifier, 1, Party::Seller, 0, false, false, false, QString()},
    {u"tinb"_s, u"شناسه ملی/کداقتصادی"_s, u"edtTinb"_s, Kind::Identifier, 1, Party::Buyer, 14, true, false, false, QString()},
    {u"bid"_s, u"شماره/شناسه ملی/مشارکت مدنی/کد فراگیر"_s, u"edtBid"_s, Kind::Identifier, 1, Party::Buyer, 12, true, false, false, QString()},
    {u"bpc"_s, u"کد پستی"_s, u"edtBpc"_s, Kind::Identifier, 1, Party::Buyer, 10, true, false, false, QString()},
    {u"tob"_s, u"نوع شخص"_s, u"cmbTob"_s, Kind::List, 1, Party::Buyer, 0, false, false, false, QString()},
    {u"bpn"_s, u"شماره گذرنامه"_s, u"edtBpn"_s, Kind::Text, 1, Party::Buyer, 0, false, false, false, QString()},
    {u"bbc"_s, u"کد شعبه"_s, u"edtBbc"_s, Kind::Identifier, 1, Party::Buyer, 10, true, false, false, QString()},
    {u"tprdis"_s, u"مجموع مبلغ قبل از کسر تخفیف"_s, u"edtTprdis"_s, Kind::Decimal, 2, Party::None, 0, false, false, false, QString()},
    {u"tdis"_s, u"مجموع تخفیفات"_s, u"edtTdis"_s, Kind::Decimal, 2, Party::None, 0, false, false, false, QString()},
    {u"tadis"_s, u"مجموع مبلغ پس از کسر تخفیف"_s, u"edtTadis"_s, Kind::Decimal, 2, Party::None, 0, false, false, false, QString()},
    {u"tvam"_s, u"مجموع مالیات برارزش افزوده"_s, u"edtTvam"_s, Kind::Decimal, 2, Party::None, 0, false, false, false, QString()},
    {u"todam"_s, u"مجموع سایر مالیات، عوارض و وجوه قانونی"_s, u"edtTodam"_s, Kind::Decimal, 2, Party::None, 0, false, false, false, QString()},
    {u"tbill"_s, u"مجموع صورتحساب"_s, u"edtTbill"_s, Kind::Decimal, 2, Party::None, 0, false, false, false, QString()},
    {u"tvop"_s, u"مجموع سهم مالیات بر ارزش افزوده از پرداخت"_s, u"edtTvop"_s, Kind::Decimal, 2, Party::None, 0, false, false, false, QString()},
    {u"tax17"_s, u"مالیات موضوع ماده 17"_s, u"edtTax17"_s, Kind::Decimal, 2, Party::None, 0, false, false, false, QString()},
    {u"cap"_s, u"مبلغ پرداخت نقدی"_s, u"edtCap"_s, Kind::Decimal, 2, Party::None, 0, false, false, false, u"0"_s},
    {u"insp"_s, u"مبلغ پرداخت نسیه"_s, u"edtInsp"_s, Kind::Decimal, 2, Party::None, 0, false, false, false, u"0"_s},
    {u"setm"_s, u"روش تسویه"_s, u"cmbSetm"_s, Kind::List, 2, Party::None, 0, false, false, true, QString()},
    {u"torv"_s, u"مجموع ارزش ریالی"_s, u"edtTorv"_s, Kind::Decimal, 2, Party::None, 0, false, false, false, QString()},
    {u"tocv"_s, u"مجموع ارزش ارزی"_s, u"edtTocv"_s, Kind::Decimal, 2, Party::None, 0, false, false, false, QString()},
    {u"tonw"_s, u"مجموع وزن خالص"_s, u"edtTonw"_s, Kind::Decimal, 2, Party::None, 0, false, false, false, QString()},
    {QString(), u"مبلغ نسیه"_s, u"edtInspEnter"_s, Kind::Identifier, 2, Party::None, 0, false, false, false, u"0"_s},
    };
    // clang-format on
    return fields;
}

const TaxEditorField *Find(const QString &field)
{
    // An empty name stops here, so it cannot match the unnamed last row.
    if (field.isEmpty())
        return nullptr;
    for (const TaxEditorField &row : Fields())
    {
        // Names compare without case, so "no" finds the NO row; the first match wins.
        if (row.field.compare(field, Qt::CaseInsensitive) == 0)
            return &row;
    }
    return nullptr;
}

// Lists store one-based values: selection 0 gives "1", and no selection (-1) gives an empty text.
QString ListValue(int selectedIndex)
{
    return selectedIndex < 0 ? QString() : QString::number(selectedIndex + 1);
}

int ListIndex(const QString &value)
{
    // Surrounding spaces are trimmed before the number is read.
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    // Empty or non-numeric text gives -1; a number comes back unchanged, e.g. " 3 " gives 3, the
    // value ListValue writes for selection 2.
    return ok ? n : -1;
}
} // namespace TaxEditorFieldTable
