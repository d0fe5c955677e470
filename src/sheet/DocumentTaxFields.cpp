/*
 * Maps a field name, in English or Persian, to one of five tax-result fields through one fixed
 * table. It then reads that field from the document's last stored result or gives the field's long
 * caption. Both lookups go through fieldOf, which compares names exactly, letter case included.
 */
#include "sheet/DocumentTaxFields.h"

#include "sheet/DurvanFileOptions.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
enum class TaxField
{
    Taxid,
    IrTaxid,
    Inno,
    Indatim,
    Ins,
};

struct TaxFieldName
{
    QString english;
    QString persian;
    QString caption;
    TaxField field;
};

// fieldOf scans this list in order and takes the first entry whose English or Persian name
// matches.
const TaxFieldName TAX_FIELDS[] = {
    {u"Taxid"_s, u"شماره"_s, u"شماره منحصر به فرد مالیاتی"_s, TaxField::Taxid},
    {u"IrTaxid"_s, u"شماره مرجع"_s, u"شماره منحصر به فرد مالیاتی صورتحساب مرجع"_s, TaxField::IrTaxid},
    {u"Inno"_s, u"سریال"_s, u"سریال صورتحساب داخلی حافظه مالیاتی"_s, TaxField::Inno},
    {u"Indatim"_s, u"تاریخ"_s, u"تاریخ وزمان صدور صورتحساب الکترونیکی"_s, TaxField::Indatim},
    {u"Ins"_s, u"موضوع"_s, u"موضوع صورتحساب"_s, TaxField::Ins},
};

const TaxFieldName *fieldOf(const QString &name)
{
    for (const TaxFieldName &entry : TAX_FIELDS)
    {
        if (entry.english == name || entry.persian == name)
            return &entry;
    }
    return nullptr;
}
} // namespace

namespace Durvan
{
QString DocumentTaxValue(const TDurvanFileOptions *options, const QString &name,
                         const std::function<QString(int code)> &subjectText)
{
    const QString trimmed = name.trimmed();
    // At least three characters, so "<>" is refused; a missing options object or an empty result
    // list also gives an empty text.
    if (!options || options->qtax.isEmpty() || trimmed.size() < 3 || !trimmed.startsWith(u'<')
        || !trimmed.endsWith(u'>'))
        return {};
    // The brackets are stripped: "<Inno>" is looked up as "Inno".
    const TaxFieldName *entry = fieldOf(trimmed.mid(1, trimmed.size() - 2));
    if (!entry)
        return {};
    // Only the newest result is read, and the check above guarantees that one exists.
    const TDurvanFileOptionsQTaxItem &last = options->qtax.last();
    switch (entry->field)
    {
    case TaxField::Taxid:
        return last.taxid;
    case TaxField::IrTaxid:
        return last.irtaxid;
    case TaxField::Inno:
        return last.inno;
    case TaxField::Indatim:
        return last.indatim;
    case TaxField::Ins:
        // Without a subjectText function the subject code comes back as its number in text.
        return subjectText ? subjectText(last.ins) : QString::number(last.ins);
    }
    return {};
}

QString TaxFieldCaption(const QString &name)
{
    const TaxFieldName *entry = fieldOf(name.trimmed());
    return entry ? entry->caption : QString();
}
} // namespace Durvan
