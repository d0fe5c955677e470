/*
 * Renders each web-service window with sample data in the light and the dark theme against a fake
 * web service, and checks that each rendered image has content. Every test runs twice through the
 * bool parameter. SetUp picks the theme, starts the fake, makes a session and waits for its
 * domain. name() tags each picture with the theme, and expectDrawn() samples the image for
 * colours. WidgetTest::picture saves the pictures only when DURVAN_PICTURES is set.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>

#include "WebServiceTestSupport.h"
#include "WidgetTestSupport.h"
#include "books/QVApiStack.h"
#include "books/SmsStore.h"
#include "books/WebServiceTexts.h"
#include "books/widgets/QVApi.Services.h"
#include "books/widgets/SmsListBox.h"
#include "books/widgets/UnitfrmAddSMSTemplate.h"
#include "books/widgets/UnitfrmQVHttpLogin.h"
#include "books/widgets/UnitfrmSendSMS.h"
#include "foundation/widgets/QVUI.h"

using namespace Qt::Literals::StringLiterals;
namespace T = WebServiceTexts;

namespace
{
// Fixed invoice values for the send and template windows: a customer mobile, one of two names
// chosen by whether the caption begins with the customer group, and one end-of-calculation
// caption.
class SampleValues final : public ISmsInvoiceValues
{
public:
    QString CustomerMobile() const override { return u"09121234567"_s; }
    QString ResolveDynamicTextEqual(const QString &caption) const override
    {
        return caption.startsWith(T::GroupCustomer) ? u"رضا رضایی"_s : u"فروشگاه نمونه"_s;
    }
    QStringList EndCalcCaptions() const override { return {u"جمع کل"_s}; }
};

// Each window in the light and the dark theme, at the size it opens with. The pictures are
// looked at (DURVAN_PICTURES keeps them); the test checks that each is drawn and not blank.
class WebServicePictures : public WebTest::WebServiceFixture, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        WidgetTest::useProgramFont();
        Durvan::SetApplicationTheme(GetParam() ? TQVTheme::mtDark : TQVTheme::mtWhite);
        // Scripts three answers for the send call, as many as the requests ServicePanel sends.
        startFake({{u"send"_s, QJsonArray{QJsonObject{{u"ref"_s, u"R1"_s}}, u"OK"_s, u"HTTP500"_s}}});
        makeSession();
        // The domain is selected asynchronously; the ASSERT ends SetUp with a failure if
        // DomainSelected does not turn true within waitUntil.
        session->SelectDomain();
        ASSERT_TRUE(FakeWeb::waitUntil([&] { return session->DomainSelected(); }));
    }
    // Puts the white theme back, so a dark run leaves the shared application in the light theme
    // for the next test.
    void TearDown() override { Durvan::SetApplicationTheme(TQVTheme::mtWhite); }

    // For example, "login" becomes "login-dark" in the dark run, so the two runs keep separate
    // files.
    QString name(const QString &window) const { return window + (GetParam() ? u"-dark"_s : u"-light"_s); }

    // Samples every seventh pixel in both directions and needs more than 8 distinct colours. A 500
    // by 560 panel gives 72 by 80 samples. A null image fails the check and returns from this
    // helper only, not from the test.
    static void expectDrawn(const QImage &image)
    {
        ASSERT_FALSE(image.isNull());
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 7)
        {
            for (int x = 0; x < image.width(); x += 7)
                colours.insert(image.pixel(x, y));
        }
        EXPECT_GT(colours.size(), 8) << "more than a blank face";
    }

    SampleValues values;
};
} // namespace

TEST_P(WebServicePictures, ServicePanel)
{
    session->LogIn(WebTest::TOKEN, u"فروشگاه آزمون"_s);
    TQVApiService panel(*session);
    panel.resize(500, 560);
    panel.ApplyTheme(Durvan::CurrentTheme());
    panel.SendPatternSMS(u"09121234567"_s, 10, {u"رضا رضایی"_s, u"1,250,000"_s});
    panel.SendSMSAd(u"09121234567,09351112233"_s, u"تخفیف ویژه این هفته برای مشتریان گرامی"_s, TSendSMSMode::ssmSMSAd);
    panel.SendPatternSMS(u"09190000000"_s, 11, {u"سفارش شما آماده است"_s});
    for (int i = 0; i < 3; ++i)
    {
        // One tick per queued request, each followed by a wait until that item is no longer
        // asDoing, so all three have an outcome before the picture is taken.
        panel.stack().TimerTick();
        ASSERT_TRUE(FakeWeb::waitUntil([&] { return panel.stack().Item(i).Status != TQVApiStackItemStatus::asDoing; }));
    }
    panel.findChild<QListView *>(u"lstRequests"_s)
        ->setCurrentIndex(panel.findChild<QListView *>()->model()->index(1, 0));
    expectDrawn(WidgetTest::picture(panel, name(u"service-panel"_s)));
    // The same panel in the remote mode gives the second picture.
    panel.SetMode(TQVApiServiceMode::asmRemote);
    expectDrawn(WidgetTest::picture(panel, name(u"service-panel-own-gateway"_s)));
}

TEST_P(WebServicePictures, LogInDialog)
{
    TfrmQVHttpLogin dialog(*session);
    dialog.findChild<QLineEdit *>(u"edtPhone"_s)->setText(u"0935111"_s);
    dialog.findChild<QLineEdit *>(u"edtPassword"_s)->setText(u"secret"_s);
    // The click handler is called directly; the picture shows the dialog after its login attempt
    // with the typed phone and password.
    dialog.btnLoginClick();
    expectDrawn(WidgetTest::picture(dialog, name(u"login"_s)));
}

TEST_P(WebServicePictures, SendWindowInEachMode)
{
    const QString ini = home.filePath(u"Service.SMS.ini"_s);
    const QStringList modes{u"pattern"_s, u"advertising"_s, u"own-gateway"_s, u"own-gateway-advertising"_s};
    // The loop index is cast to TSendSMSMode and also indexes modes for the picture name, so the
    // list must follow the enum's first four values in order.
    for (int mode = 0; mode < 4; ++mode)
    {
        // The window takes its context by move, so each mode builds a fresh one. The lambda
        // supplies three numbers in "phone|name" form, the last with no name.
        TSendSmsContext context{session.get(), &values,
                                [] {
                                    return Durvan::Result<QStringList>(QStringList{
                                        u"09121234567|رضا رضایی"_s, u"09351112233|سارا"_s, u"09190000000|"_s});
                                },
                                ini};
        TfrmSendSMS window(std::move(context));
        window.Prepare(static_cast<TSendSMSMode>(mode));
        window.SetPhone(u"09121234567"_s);
        auto *templates = window.findChild<TSmsListBox *>(u"lstTemplates"_s);
        // setCurrentRow does not emit a click, so the click handler is called by hand to load the
        // first template.
        templates->setCurrentRow(0);
        window.lstTemplatesClick();
        // Groups are filled only in modes where their list is visible; there the first group is
        // opened and its second number is checked.
        if (auto *groups = window.findChild<TSmsListBox *>(u"lstGroups"_s); groups->isVisibleTo(&window))
        {
            groups->setCurrentRow(0);
            window.lstGroupsClick();
            window.findChild<TSmsListBox *>(u"lstAllNumbers"_s)->item(1)->setCheckState(Qt::Checked);
        }
        expectDrawn(WidgetTest::picture(window, name(u"send-sms-"_s + modes.at(mode))));
    }
}

TEST_P(WebServicePictures, TemplateDialog)
{
    TfrmAddSMSTemplate dialog(*session, &values, SmsStore::SampleTemplates());
    dialog.Prepare(TSendSMSMode::ssmSMS);
    dialog.findChild<QLineEdit *>(u"edtName"_s)->setText(u"آماده"_s);
    dialog.findChild<QPlainTextEdit *>(u"mmoTemplate"_s)->setPlainText(u"==مشتری.نام== عزیز، سفارش شما آماده است"_s);
    expectDrawn(WidgetTest::picture(dialog, name(u"template-pattern"_s)));
    // The same dialog is prepared again in the remote advertising mode and renamed for the second
    // picture.
    dialog.Prepare(TSendSMSMode::ssmRemoteSMSAd);
    dialog.findChild<QLineEdit *>(u"edtName"_s)->setText(u"تخفیف پاییز"_s);
    expectDrawn(WidgetTest::picture(dialog, name(u"template-own-gateway"_s)));
}

// The bool parameter becomes the Light or Dark suffix of each test name.
INSTANTIATE_TEST_SUITE_P(Themes, WebServicePictures, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Dark" : "Light"; });
