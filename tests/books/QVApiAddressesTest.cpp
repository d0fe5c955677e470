/*
 * Checks how TQVApiAddresses turns a site's two domains and web site into API, log-in, endpoint,
 * status and web page addresses, and how it steps from one domain to the next. It also checks
 * which origins are refused and replaced by the default site, how LoadSite reads a site from an
 * INI file's Service section, and how the request DTOs are serialised to JSON. A bare domain name
 * gets an api. host for the API and the plain host for log-in, while a full origin is used as it
 * stands. Each test builds its own objects, and only the third writes a file, into a temporary
 * folder.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "books/QVApiAddresses.h"
#include "books/QVApiRequestDto.h"
#include "support/QtPrinters.h"

using namespace Qt::Literals::StringLiterals;

TEST(QVApiAddresses, DomainsBecomeTheApiAndLogInAddresses)
{
    // The entries are domain 1 as a bare name, domain 2 as a full loopback origin, and the web
    // site with a path.
    TQVApiAddresses addresses({u"example.ir"_s, u"http://127.0.0.1:8123"_s, u"https://www.example.ir/durvan"_s});
    EXPECT_EQ(addresses.GetApiBaseUrl(), u"https://api.example.ir/"_s);
    EXPECT_EQ(addresses.GetLoginUrl(), u"https://example.ir/api/auth/login"_s);
    EXPECT_EQ(addresses.EndpointUrl(u"sms/send"_s), u"https://api.example.ir/sms/send"_s);
    EXPECT_EQ(addresses.CurrentDomain(), u"example.ir"_s);
    EXPECT_EQ(addresses.CurrentDomainName(), u"example.ir"_s);
    // Domain 2 is an origin rather than a name, so CurrentDomainName is empty and every address is
    // built on the origin plus a slash.
    EXPECT_TRUE(addresses.NextDomain());
    EXPECT_TRUE(addresses.CurrentDomainName().isEmpty());
    EXPECT_EQ(addresses.DomainIndex(), 1);
    EXPECT_EQ(addresses.GetApiBaseUrl(), u"http://127.0.0.1:8123/"_s);
    EXPECT_EQ(addresses.GetLoginUrl(), u"http://127.0.0.1:8123/api/auth/login"_s);
    // The reference is one path segment, whatever it holds.
    EXPECT_EQ(addresses.StatusUrl(u"a/b c?d"_s), u"http://127.0.0.1:8123/sms/sendStatus/a%2Fb%20c%3Fd"_s);
    // With two domains, stepping past the last one returns false and wraps the index back to 0.
    EXPECT_FALSE(addresses.NextDomain());
    EXPECT_EQ(addresses.DomainIndex(), 0);

    // Query values are fully percent-encoded, so the space, ampersand and equals sign stay inside
    // filter_phone; the page path is appended below the web site's own path.
    EXPECT_EQ(addresses.WebPageUrl(u"account/service/sms"_s, {{u"filter_phone"_s, u"0912 &x=1"_s}})
                  .toString(QUrl::FullyEncoded),
              u"https://www.example.ir/durvan/account/service/sms?filter_phone=0912%20%26x%3D1"_s);
}

TEST(QVApiAddresses, OnlySafeOriginsAreTaken)
{
    const TQVApiSiteSettings defaults = TQVApiAddresses::DefaultSite();
    // Each value is used for all three entries, and every one must fall back to the default site.
    // The values cover plain http to a public host, other schemes, user info, a space in the name,
    // a private network address and localhost.
    for (const QString &refused :
         {u"http://example.ir"_s, u"ftp://example.ir"_s, u"javascript:alert(1)"_s, u"https://user:pw@example.ir"_s,
          u"ex ample.ir"_s, u"http://192.168.1.5:80"_s, u"http://localhost:8080"_s})
    {
        TQVApiAddresses addresses({refused, refused, refused});
        EXPECT_EQ(addresses.CurrentDomain(), defaults.Domain1) << refused.toStdString();
        EXPECT_EQ(addresses.WebPageUrl(u"account"_s).toString(), defaults.WebSite + u"account"_s)
            << refused.toStdString();
    }
    // A domain is an origin; the web site may add a path.
    EXPECT_FALSE(TQVApiAddresses::DomainOrigin(u"https://example.ir/path"_s, true));
    // A domain with a path is refused, while the web site keeps its path with a trailing slash
    // added, so page paths are appended below it.
    EXPECT_EQ(TQVApiAddresses::WebSiteOrigin(u"https://example.ir/path"_s)->toString(), u"https://example.ir/path/"_s);
    EXPECT_TRUE(TQVApiAddresses::DomainOrigin(u"https://api.example.ir:8443"_s, true));
    EXPECT_TRUE(TQVApiAddresses::DomainOrigin(u"http://127.0.0.2:9000/"_s, true));
}

TEST(QVApiAddresses, TheSiteIsReadFromTheServiceSection)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(u"Options.ini"_s);
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file sets only Domain2 plus an unrelated key, so Domain1 stays empty after loading.
    file.write("[Service]\r\nQVApi.Domain2=http://127.0.0.1:4000\r\n.SToken=secret:x\r\n");
    file.close();
    const TQVApiSiteSettings site = TQVApiAddresses::LoadSite(ini);
    EXPECT_TRUE(site.Domain1.isEmpty());
    EXPECT_EQ(site.Domain2, u"http://127.0.0.1:4000"_s);
    // The empty Domain1 is replaced by the default site's first domain when the addresses are
    // built.
    TQVApiAddresses addresses(site);
    EXPECT_EQ(addresses.CurrentDomain(), TQVApiAddresses::DefaultSite().Domain1);
}

TEST(QVApiRequestDto, BodiesNameTheirMembersInLowerCamelCase)
{
    TQVApiSendPatSMSRequestDto pattern;
    pattern.Phone = u"09121234567"_s;
    pattern.PatternId = 4000000000u;
    pattern.Parameters = {u"علی"_s, u"1,200"_s};
    EXPECT_EQ(
        pattern.AsJson(),
        u"{\"phone\":\"09121234567\",\"patternId\":4000000000,\"parameters\":[\"\\u0639\\u0644\\u06CC\",\"1,200\"]}"_s);
    // A double quote in a value is escaped with a backslash.
    TQVApiLoginRequestDto login;
    login.Username = u"989351112233"_s;
    login.Password = u"p\"w"_s;
    EXPECT_EQ(login.AsJson(), u"{\"username\":\"989351112233\",\"password\":\"p\\\"w\"}"_s);
    TQVApiAddSMSTemplateDto add;
    add.Name = u"n"_s;
    // A forward slash is escaped as well, as the expected temp value shows.
    add.Temp = u"t/1"_s;
    EXPECT_EQ(add.AsJson(), u"{\"name\":\"n\",\"temp\":\"t\\/1\"}"_s);
}
