#include <QLabel>
#include <QTabBar>

#include "JourneyHarness.h"
#include "sheet/Invoice.h"
#include "sheet/ValueResolver.h"
#include "shell/parties/widgets/CustomerPage.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "support/WindowParts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;

class CaptionsJourney : public JourneyTest
{
protected:
    QLabel *label(const QString &name) const { return window().findChild<QLabel *>(name); }
};

// On the shipped sheet, a sheet's caption of a customer or seller field reaches the page that
// shows it, and reads back as written, with the customer window kept out of sight.
TEST_F(CaptionsJourney, ASheetsCaptionsShowOnTheCustomerAndSellerPages)
{
    ASSERT_FALSE(startProgram());
    ValueResolver &names = invoice().Resolver();
    const QString kept = names.Read(u"@CustName.cap"_s);
    EXPECT_FALSE(kept.isEmpty());
    MadePageOf(window(), TfrmDurvanMain::tsCustumer);
    MadePageOf(window(), TfrmDurvanMain::tsShoper);
    EXPECT_EQ(label(u"lblCustName"_s)->text(), kept);

    names.Write(u"@CustName.cap"_s, u"نام مشتری پروژه"_s);
    names.Write(u"@ComTell.cap"_s, u"تلفن دفتر"_s);
    names.Write(u"@CustMobile.cap"_s, u"<Hide>"_s);
    EXPECT_EQ(names.Read(u"@CustName.cap"_s), u"نام مشتری پروژه"_s);
    EXPECT_EQ(names.Read(u"@ComTell.cap"_s), u"تلفن دفتر"_s);
    EXPECT_EQ(label(u"lblCustName"_s)->text(), u"نام مشتری پروژه"_s);
    EXPECT_EQ(label(u"lblComTell"_s)->text(), u"تلفن دفتر"_s);
    EXPECT_TRUE(label(u"lblCustMobile"_s)->isHidden());
    EXPECT_TRUE(label(u"lblCustMobile"_s)->buddy()->isHidden());

    PageTabsOf(window())->setCurrentIndex(TfrmDurvanMain::tsCustumer);
    settle();
    snapshot(u"customer-captions"_s, window().findChild<QWidget *>(u"tsCustumer"_s));
    PageTabsOf(window())->setCurrentIndex(TfrmDurvanMain::tsShoper);
    settle();
    snapshot(u"seller-captions"_s, window().findChild<QWidget *>(u"tsShoper"_s));
}

// The customer page is made when first shown: captions given before then show on it as they
// would have, a hidden field hidden.
TEST_F(CaptionsJourney, CaptionsGivenBeforeTheCustomerPageIsShownShowOnIt)
{
    ASSERT_FALSE(startProgram());
    ValueResolver &names = invoice().Resolver();
    EXPECT_EQ(window().findChild<CustomerPage *>(), nullptr);
    names.Write(u"@CustName.cap"_s, u"نام مشتری پروژه"_s);
    names.Write(u"@CustMobile.cap"_s, u"<Hide>"_s);
    EXPECT_EQ(names.Read(u"@CustName.cap"_s), u"نام مشتری پروژه"_s);

    PageTabsOf(window())->setCurrentIndex(TfrmDurvanMain::tsCustumer);
    settle();
    ASSERT_NE(window().findChild<CustomerPage *>(), nullptr);
    EXPECT_EQ(label(u"lblCustName"_s)->text(), u"نام مشتری پروژه"_s);
    EXPECT_TRUE(label(u"lblCustMobile"_s)->isHidden());
    EXPECT_TRUE(label(u"lblCustMobile"_s)->buddy()->isHidden());
}
} // namespace
