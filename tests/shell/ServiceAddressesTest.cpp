#include <gtest/gtest.h>

#include <QUrl>

#include "ShellFakes.h"
#include "shell/ServiceAddresses.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
TEST(ServiceAddresses, OnlyHttpsOrThisMachineIsFetched)
{
    const QList<std::pair<QString, bool>> cases{
        {u"https://ads.quarvelton.ir/durvan/ad.php"_s, true},
        {u"http://ads.quarvelton.ir/durvan/ad.php"_s, false},
        {u"http://127.0.0.1:8080/x"_s, true},
        {u"http://127.8.9.10/x"_s, true},
        {u"http://[::1]:99/x"_s, true},
        {u"http://localhost/x"_s, false},
        {u"http://128.0.0.1/x"_s, false},
        {u"https://user:pass@ads.quarvelton.ir/"_s, false},
        {u"file:///etc/passwd"_s, false},
        {u"ftp://ads.quarvelton.ir/"_s, false},
        {u"https:///nohost"_s, false},
    };
    for (const auto &[address, allowed] : cases)
        EXPECT_EQ(Durvan::IsAllowedServiceUrl(QUrl(address)), allowed) << address.toStdString();
    EXPECT_TRUE(Durvan::IsWebLink(QUrl(u"http://example.org/a"_s)));
    EXPECT_FALSE(Durvan::IsWebLink(QUrl(u"javascript:alert(1)"_s)));
    EXPECT_FALSE(Durvan::IsWebLink(QUrl(u"file:///etc/passwd"_s)));
}

TEST(ServiceAddresses, DefaultsOnTheMakersDomainAndSettingsOverrideThem)
{
    FreshSettingsFolder();
    TServiceAddresses addresses;
    ASSERT_TRUE(addresses.Load().ok());
    EXPECT_EQ(addresses.adsPage(u"quarvelton.ir"_s), QUrl(u"https://ads.quarvelton.ir/durvan/ad.php"_s));
    EXPECT_EQ(addresses.adsProbe(u"quarvelton.com"_s), QUrl(u"https://ads.quarvelton.com/"_s));
    EXPECT_EQ(addresses.introPage(u"quarvelton.ir"_s), QUrl(u"https://quarvelton.ir/product/durvan/intro"_s));
    EXPECT_EQ(Durvan::MakerSiteUrl(u"/privacy"_s), QUrl(u"https://quarvelton.ir/privacy"_s));

    ASSERT_TRUE(WriteMainSetting(u"ServiceAddresses.AdsPage"_s, u"http://127.0.0.1:4321/durvan/ad.php"_s));
    ASSERT_TRUE(WriteMainSetting(u"ServiceAddresses.AdsProbe"_s, u"http://ads.example.org/"_s));
    TServiceAddresses stored;
    ASSERT_TRUE(stored.Load().ok());
    EXPECT_EQ(stored.adsPage(u"quarvelton.ir"_s), QUrl(u"http://127.0.0.1:4321/durvan/ad.php"_s));
    // Plain http to another machine is refused: nothing is fetched from it.
    EXPECT_TRUE(stored.adsProbe(u"quarvelton.ir"_s).isEmpty());
}
} // namespace
