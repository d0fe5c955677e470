#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The libraries the program cannot run without: OpenSSL 3 for the tax packets' signatures and
// Qt's TLS backend for every HTTPS call.
namespace Durvan
{
struct TLibraryProbe
{
    QString Name;
    bool Loaded = false;
};

QList<TLibraryProbe> ProbeRequiredLibraries();
QStringList MissingLibraries(const QList<TLibraryProbe> &probes);
// The start-up's message: its header line, then each missing name on a line of its own.
QString MissingLibrariesMessage(const QStringList &missing);
} // namespace Durvan
