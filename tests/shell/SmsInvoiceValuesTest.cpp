#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "books/WebServiceTexts.h"
#include "shell/widgets/MainWindowSmsValues.h"
#include "shell/widgets/WindowNames.h"
#include "support/QtPrinters.h"

using namespace Qt::Literals::StringLiterals;
namespace T = WebServiceTexts;

namespace
{
template <typename W>
W *add(QWidget &form, const QString &name, const QString &text)
{
    auto *widget = new W(&form);
    widget->setObjectName(name);
    if constexpr (std::is_same_v<W, QPlainTextEdit>)
        widget->setPlainText(text);
    else
        widget->setText(text);
    return widget;
}
} // namespace

// Placeholders find the parties' fields by the captions of their labels, as the printout does.
TEST(MainWindowSmsValues, PlaceholdersReadThePartiesFieldsByCaption)
{
    QWidget form;
    TFormNamedControls controls(form);
    add<QLabel>(form, u"lblCustName"_s, T::CustomerFields.at(1));
    add<QLineEdit>(form, u"edtCustName"_s, u" رضا رضایی "_s);
    add<QLabel>(form, u"lblCustMobile"_s, T::CustomerFields.at(6));
    add<QLineEdit>(form, u"edtCustMobile"_s, u"|09121234567"_s);
    add<QLabel>(form, u"lblComTell"_s, T::SellerFields.at(4));
    add<QLineEdit>(form, u"edtComTell"_s, u"021-1234"_s);
    add<QPlainTextEdit>(form, u"mmoComName"_s, u"فروشگاه نمونه\nعرضه کالا"_s);
    const TMainWindowSmsValues values([&] { return &controls; }, [] { return nullptr; });

    EXPECT_EQ(values.CustomerMobile(), u"09121234567"_s);
    const auto value = [&](const QString &group, const QString &field) {
        return values.ResolveDynamicTextEqual(group + u'.' + field);
    };
    EXPECT_EQ(value(T::GroupCustomer, T::CustomerFields.at(1)), u"رضا رضایی"_s);
    EXPECT_EQ(value(T::GroupCustomer, T::CustomerFields.at(6)), u"|09121234567"_s);
    EXPECT_EQ(value(T::GroupSeller, T::SellerFields.at(0)), u"فروشگاه نمونه"_s);
    EXPECT_EQ(value(T::GroupSeller, u"توضیح"_s), u"عرضه کالا"_s);
    EXPECT_EQ(value(T::GroupSeller, T::SellerFields.at(4)), u"021-1234"_s);
    EXPECT_EQ(value(T::GroupCustomer, T::CustomerFields.at(4)), QString());
    EXPECT_EQ(value(T::GroupInvoice, T::InvoiceFields.at(1)), QString());
    EXPECT_EQ(values.ResolveDynamicTextEqual(u"جمع کل"_s), QString());
    EXPECT_TRUE(values.EndCalcCaptions().isEmpty());
}
