#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include "foundation/Result.h"

namespace Durvan
{
// The maker's web domain while the web-service panel has not settled another.
QString MakerDomain();
// A page of the maker's web site, "/" for its home page.
QUrl MakerSiteUrl(const QString &path);
// What the program fetches on its own: https, or http only to this machine (127.0.0.0/8, ::1).
bool IsAllowedServiceUrl(const QUrl &url);
// Same scheme, host and port.
bool IsSameOrigin(const QUrl &a, const QUrl &b);
// What a page may hand to the user's browser: http and https addresses, nothing else.
bool IsWebLink(const QUrl &url);
} // namespace Durvan

// The addresses the strip and the intro page fetch, and the maker's pages the options open, as
// "Options.ini" holds them (the defaults otherwise). An address that is not allowed comes back
// empty, and nothing is fetched or opened.
class TServiceAddresses final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TServiceAddresses)
    Q_PROPERTY(QString AdsPage MEMBER AdsPage)
    Q_PROPERTY(QString AdsProbe MEMBER AdsProbe)
    Q_PROPERTY(QString IntroPage MEMBER IntroPage)
    Q_PROPERTY(QString SmsGatewayExamples MEMBER SmsGatewayExamples)

public:
    explicit TServiceAddresses(QObject *parent = nullptr);

    Durvan::Result<void> Load();
    QUrl adsPage(const QString &domain) const { return resolve(AdsPage, domain); }
    QUrl adsProbe(const QString &domain) const { return resolve(AdsProbe, domain); }
    QUrl introPage(const QString &domain) const { return resolve(IntroPage, domain); }
    // The maker's page of example settings for a gateway of the user's own.
    QUrl smsGatewayExamples(const QString &domain) const { return resolve(SmsGatewayExamples, domain); }
    // An address as held, with the domain filled in: what the user is shown of one not allowed.
    static QString filled(const QString &pattern, const QString &domain);

    QString AdsPage;
    QString AdsProbe;
    QString IntroPage;
    QString SmsGatewayExamples;

private:
    static QUrl resolve(const QString &pattern, const QString &domain);
};
