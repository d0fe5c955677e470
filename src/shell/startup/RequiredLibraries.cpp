#include "shell/startup/RequiredLibraries.h"

#include <openssl/crypto.h>

#include <QSslSocket>

#include "shell/ShellTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
QList<TLibraryProbe> ProbeRequiredLibraries()
{
    // The version the running library reports, not the one we were built against: a system
    // that swapped in an older libcrypto must be caught here.
    const bool openSsl3 = OpenSSL_version_num() >= 0x30000000UL;
    const bool tls = QSslSocket::availableBackends().contains(u"openssl"_s) && QSslSocket::supportsSsl();
    return {{u"libcrypto.so.3 (OpenSSL 3)"_s, openSsl3}, {u"Qt TLS backend (openssl)"_s, tls}};
}

QStringList MissingLibraries(const QList<TLibraryProbe> &probes)
{
    QStringList missing;
    for (const TLibraryProbe &probe : probes)
    {
        if (!probe.Loaded)
            missing.append(probe.Name);
    }
    return missing;
}

QString MissingLibrariesMessage(const QStringList &missing)
{
    QString text = ShellTexts::MissingLibrariesHeader() + u'\n';
    for (const QString &name : missing)
        text += name + u'\n';
    return text;
}
} // namespace Durvan
