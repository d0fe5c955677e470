#include <gtest/gtest.h>

#include <functional>

#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include "report/ReportBinding.h"
#include "report/ReportEngine.h"
#include "report/ReportExpression.h"
#include "sheet/FormulaFunctions.h"
#include "sheet/Invoice.h"
#include "sheet/InvoiceDocumentScreen.h"
#include "sheet/NameResolver.h"
#include "shell/window_api/WindowNames.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The invoice behind a window whose declared controls are bound as the window binds them; the
// private-key memo and an options control (the SMS gateway address) exist on the form but are not declared.
class NameWritesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(invoice.LoadSheet(QStringLiteral(DURVAN_SALES_SHEET)), TSheetReadOutcome::Read);
        code->setObjectName(u"edtComBCode"_s);
        code->setText(u"4111"_s);
        key->setObjectName(u"mmoComTaxSendPKey"_s);
        key->setPlainText(u"-----BEGIN PRIVATE KEY-----"_s);
        unit->setObjectName(u"edtSMSURL"_s);
        unit->setText(u"https://sms.example"_s);
        label->setObjectName(u"lblNumber"_s);
        EXPECT_TRUE(controls.bind(u"edtComBCode"_s, code));
        EXPECT_FALSE(controls.bind(u"mmoComTaxSendPKey"_s, key));
        EXPECT_FALSE(controls.bind(u"edtSMSURL"_s, unit));
        EXPECT_TRUE(controls.bindLabel(u"Number"_s, label));
        invoice.SetWindowControls(&controls);
    }

    // Each way an outside text writes by name; true when the value was taken.
    bool byFormula(const QString &name, const QString &value)
    {
        Durvan::EvaluateFormulaFunction(invoice.Context(), u"__SET.`"_s + name + u"`.`"_s + value + u"`"_s, {},
                                        QString(), 0);
        return invoice.Resolver().LastWriteTaken();
    }
    bool byScript(const QString &name, const QString &value)
    {
        Durvan::Report::ExpressionContext context;
        context.functions = &engine.functions();
        return Durvan::Report::evaluateScript(u"v_Set('"_s + name + u"', '"_s + value + u"')"_s, context) == u"True"_s;
    }
    bool byDocument(const QString &name, const QString &value)
    {
        InvoiceDocumentScreen screen(invoice);
        screen.SetValue(name, value);
        return screen.GetValue(name) == value;
    }

    QWidget form;
    QLineEdit *code = new QLineEdit(&form);
    QPlainTextEdit *key = new QPlainTextEdit(&form);
    QLineEdit *unit = new QLineEdit(&form);
    QLabel *label = new QLabel(u"Number"_s, &form);
    DeclaredControls controls;
    Invoice invoice;
    TemplateHost window;
    Durvan::Report::ReportValueHost switches;
    Durvan::Report::ReportBinding binding{invoice.Resolver(), &invoice.Names(), window, switches};
    Durvan::Report::ReportEngine engine;
};
} // namespace

TEST_F(NameWritesTest, FormulasScriptsAndDocumentsWriteOnlyTheInvoicesValues)
{
    binding.install(engine);
    using Writer = std::function<bool(const QString &, const QString &)>;
    const Writer writers[] = {[this](const QString &n, const QString &v) { return byFormula(n, v); },
                              [this](const QString &n, const QString &v) { return byScript(n, v); },
                              [this](const QString &n, const QString &v) { return byDocument(n, v); }};
    for (const Writer &writer : writers)
    {
        for (const QString &name : {u"@mmoComTaxSendPKey"_s, u"@ComTaxSendPKey"_s, u"@edtSMSURL"_s, u"@edtComBCode"_s})
            EXPECT_FALSE(writer(name, u"changed"_s)) << name.toStdString();
        EXPECT_TRUE(writer(u"@Number"_s, u"1403-9"_s));
        EXPECT_EQ(invoice.Number(), u"1403-9"_s);
        invoice.SetHeaderValue(u"Number"_s, QString());
    }
    EXPECT_EQ(key->toPlainText(), u"-----BEGIN PRIVATE KEY-----"_s);
    EXPECT_EQ(unit->text(), u"https://sms.example"_s);
    EXPECT_EQ(code->text(), u"4111"_s);
    // Label captions take a value from a formula or a script.
    EXPECT_TRUE(byFormula(u"@Number.cap"_s, u"No."_s));
    EXPECT_EQ(label->text(), u"No."_s);
    EXPECT_TRUE(byScript(u"@lblNumber"_s, u"Invoice No."_s));
    EXPECT_EQ(label->text(), u"Invoice No."_s);
    // Nobody reads the secret, whatever the form holds.
    EXPECT_EQ(invoice.Resolver().Read(u"@mmoComTaxSendPKey"_s, u"@mmoComTaxSendPKey"_s), QString());
}

// The customer window answers for its captions before any label of the main window.
TEST_F(NameWritesTest, CustomerCaptionsComeFromTheCustomerWindowFirst)
{
    QHash<QString, QString> captions{{u"CustName"_s, u"Buyer"_s}};
    controls.setCaptionService([&captions](const QString &name, bool read, QString &value) {
        if (!captions.contains(name))
            return false;
        if (read)
            value = captions.value(name);
        else
            captions.insert(name, value);
        return true;
    });
    EXPECT_EQ(invoice.Resolver().Read(u"@CustName.cap"_s), u"Buyer"_s);
    invoice.Resolver().Write(u"@CustName.cap"_s, u"Client"_s);
    EXPECT_EQ(captions.value(u"CustName"_s), u"Client"_s);
    invoice.Resolver().Write(u"@CustName"_s, u"<Hide>"_s);
    EXPECT_EQ(captions.value(u"CustName"_s), u"<Hide>"_s);
    // Names it does not know still reach the window's own labels.
    EXPECT_EQ(invoice.Resolver().Read(u"@Number.cap"_s), u"Number"_s);
}
