#include <gtest/gtest.h>

#include <QHash>

#include "books/WebServiceTexts.h"
#include "sheet/Invoice.h"
#include "sheet/NameResolver.h"
#include "shell/sms/InvoiceSmsValues.h"
#include "support/QtPrinters.h"

using namespace Qt::Literals::StringLiterals;
namespace T = WebServiceTexts;

namespace
{
// The seller page's controls as the window declares them: texts by name.
class SellerControls final : public NamedControls
{
public:
    bool HasControl(const QString &name) const override { return texts.contains(name.toLower()); }
    void GetSetControlText(const QString &name, bool get, QString &result, const QString &) override
    {
        if (get)
            result = texts.value(name.toLower());
    }
    QString GetSetLabelCaption(const QString &, bool, const QString &) override { return {}; }
    void HideLabel(const QString &) override {}

    void set(const QString &name, const QString &text) { texts.insert(name.toLower(), text); }
    QHash<QString, QString> texts;
};
} // namespace

// Placeholders read the customer from the invoice's header by the field's caption, the seller by
// the captions of the seller page's labels, and the fields by their captions.
TEST(InvoiceSmsValues, PlaceholdersReadTheInvoiceAndTheSellerPage)
{
    Invoice invoice;
    ASSERT_EQ(invoice.LoadSheet(QStringLiteral(DURVAN_SALES_SHEET)), TSheetReadOutcome::Read);
    invoice.SetHeaderValue(u"CustName"_s, u" رضا رضایی "_s);
    invoice.SetHeaderValue(u"CustMobile"_s, u"|09121234567"_s);
    invoice.SetHeaderValue(u"CustCaption"_s, u"خریدار"_s);
    SellerControls seller;
    seller.set(u"lblComTell"_s, T::SellerFields.at(4));
    seller.set(u"edtComTell"_s, u"021-1234"_s);
    seller.set(u"mmoComName"_s, u"فروشگاه نمونه\nعرضه کالا"_s);
    bool windowOpen = true;
    const InvoiceSmsValues values(invoice, [&]() -> NamedControls * { return windowOpen ? &seller : nullptr; });

    EXPECT_EQ(values.CustomerMobile(), u"09121234567"_s);
    const auto value = [&](const QString &group, const QString &field) {
        return values.ResolveDynamicTextEqual(group + u'.' + field);
    };
    EXPECT_EQ(value(T::GroupCustomer, T::CustomerFields.at(1)), u"رضا رضایی"_s);
    EXPECT_EQ(value(T::GroupCustomer, T::CustomerFields.at(6)), u"|09121234567"_s);
    EXPECT_EQ(value(T::GroupCustomer, u"عنوان"_s), u"خریدار"_s);
    EXPECT_EQ(value(T::GroupCustomer, T::CustomerFields.at(4)), QString());
    EXPECT_EQ(value(T::GroupCustomer, u"no such caption"_s), QString());
    EXPECT_EQ(value(T::GroupSeller, T::SellerFields.at(0)), u"فروشگاه نمونه"_s);
    EXPECT_EQ(value(T::GroupSeller, u"توضیح"_s), u"عرضه کالا"_s);
    EXPECT_EQ(value(T::GroupSeller, T::SellerFields.at(4)), u"021-1234"_s);
    EXPECT_EQ(value(T::GroupInvoice, T::InvoiceFields.at(1)), QString());

    // The fields are the invoice's: their captions, and their values once calculated.
    const QStringList captions = values.EndCalcCaptions();
    ASSERT_FALSE(captions.isEmpty());
    invoice.Recalculate();
    EXPECT_EQ(values.ResolveDynamicTextEqual(captions.first()), invoice.Fields().GetValueByCaption(captions.first()));

    // With the window gone the seller reads empty; the invoice still answers.
    windowOpen = false;
    EXPECT_EQ(value(T::GroupSeller, T::SellerFields.at(4)), QString());
    EXPECT_EQ(values.CustomerMobile(), u"09121234567"_s);
}
