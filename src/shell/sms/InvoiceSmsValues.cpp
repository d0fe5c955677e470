/*
 * Answers the SMS windows' questions about the invoice by caption. A caption that starts with the
 * seller group and a point is looked up among the window's seller controls, one with the customer
 * group in the invoice header, and one with the invoice group reads empty. Any other caption is
 * taken as an end-calculation field caption. Seller values come through controlText, which asks
 * the controls callback afresh each time, so a closed window yields empty text rather than a stale
 * value.
 */
#include "shell/sms/InvoiceSmsValues.h"

#include "books/WebServiceTexts.h"
#include "sheet/Invoice.h"
#include "sheet/NameResolver.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The customer's header values in the order of their captions (WebServiceTexts::CustomerFields).
const QStringList CUSTOMER_FIELDS{
    u"CustCode"_s,    u"CustName"_s,   u"CustPName"_s,  u"CustBCode"_s, u"CustPCode"_s,    u"CustTell"_s,
    u"CustMobile"_s,  u"CustWeb"_s,    u"CustBDate"_s,  u"CustAdr"_s,   u"CustAdrOstan"_s, u"CustAdrMCity"_s,
    u"CustAdrCity"_s, u"CustSMCode"_s, u"CustSSCode"_s, u"CustEmail"_s, u"CustFax"_s,      u"CustAcc"_s,
};
// The seller's fields, named without their "edt" or "lbl" beginning; a label "lbl" + X names the
// control "edt" + X.
const QStringList SELLER_FIELDS{
    u"ComShoper"_s,  u"ComBCode"_s,    u"ComPCode"_s,  u"ComTell"_s,  u"ComMobile"_s,   u"ComFax"_s,
    u"ComWeb"_s,     u"ComEmzaName"_s, u"ComAdr"_s,    u"ComAdr2"_s,  u"ComAdrOstan"_s, u"ComAdrMCity"_s,
    u"ComAdrCity"_s, u"ComSMCode"_s,   u"ComSSCode"_s, u"ComEMail"_s, u"ComAcc"_s,
};
// The seller's name and description are the two lines of one memo.
const QString SELLER_NAME = u"نام"_s;
const QString SELLER_NOTE = u"توضیح"_s;
const QString TITLE = u"عنوان"_s;
} // namespace

QString InvoiceSmsValues::controlText(const QString &name) const
{
    // Empty text comes back when there is no callback, when it gives nullptr, or when no control
    // has this name.
    NamedControls *controls = m_sellerControls ? m_sellerControls() : nullptr;
    if (!controls || !controls->HasControl(name))
        return QString();
    QString text;
    controls->GetSetControlText(name, true, text, QString());
    return text;
}

void InvoiceSmsValues::TakePendingEdit()
{
    m_invoice.TakePendingEdit();
}

QString InvoiceSmsValues::CustomerMobile() const
{
    const QString mobile = m_invoice.HeaderValue(u"CustMobile"_s);
    // A single leading '|' is cut, so "|123" gives "123"; a number without it comes back
    // unchanged.
    return mobile.startsWith(u'|') ? mobile.mid(1) : mobile;
}

QString InvoiceSmsValues::customerValue(const QString &caption) const
{
    if (caption == TITLE)
        return m_invoice.HeaderValue(u"CustCaption"_s);
    // The caption's position in WebServiceTexts::CustomerFields picks the header name at the same
    // position in CUSTOMER_FIELDS; the second caption reads "CustName". An unknown caption, or one
    // past the end of CUSTOMER_FIELDS, gives empty text.
    const qsizetype index = WebServiceTexts::CustomerFields.indexOf(caption);
    return index >= 0 && index < CUSTOMER_FIELDS.size() ? m_invoice.HeaderValue(CUSTOMER_FIELDS.at(index)).trimmed()
                                                        : QString();
}

QString InvoiceSmsValues::sellerValue(const QString &caption) const
{
    if (caption == SELLER_NAME || caption == SELLER_NOTE)
    {
        const QStringList lines = controlText(u"mmoComName"_s).split(u'\n');
        const int line = caption == SELLER_NAME ? 0 : 1;
        return lines.size() > line ? lines.at(line) : QString();
    }
    if (caption == TITLE)
        return m_invoice.HeaderValue(u"ComCaption"_s);
    QString value;
    // Each field's label text is compared with the caption, ignoring case, and a match takes the
    // text of the edit with the same suffix. When several labels match, the last one in
    // SELLER_FIELDS wins; no match gives empty text.
    for (const QString &field : SELLER_FIELDS)
    {
        if (controlText(u"lbl"_s + field).compare(caption, Qt::CaseInsensitive) == 0)
            value = controlText(u"edt"_s + field);
    }
    return value.trimmed();
}

QString InvoiceSmsValues::ResolveDynamicTextEqual(const QString &caption) const
{
    // Everything after the first point is kept, so "Group.Field.X" gives "Field.X".
    const QString rest = caption.section(u'.', 1);
    if (caption.startsWith(WebServiceTexts::GroupSeller + u'.'))
        return sellerValue(rest);
    if (caption.startsWith(WebServiceTexts::GroupCustomer + u'.'))
        return customerValue(rest);
    // The invoice's template variables come with the report values; until then they read empty.
    if (caption.startsWith(WebServiceTexts::GroupInvoice + u'.'))
        return QString();
    // A caption with none of the three group prefixes is looked up among the end-calculation
    // fields as it stands.
    return m_invoice.Fields().GetValueByCaption(caption);
}

QStringList InvoiceSmsValues::EndCalcCaptions() const
{
    QStringList captions;
    const EndCalcFieldList &fields = m_invoice.Fields();
    for (int i = 0; i < fields.Count(); ++i)
    {
        const EndCalcField &field = fields.Item(i);
        // Only visible fields whose caption is not blank are listed, and each caption is returned
        // untrimmed.
        if (field.Visible() && !field.Caption().trimmed().isEmpty())
            captions << field.Caption();
    }
    return captions;
}
